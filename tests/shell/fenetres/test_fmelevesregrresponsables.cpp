// The students editor's guardian pages, its guardian commands and its
// groupings list, on a copy of the demonstration set.
#include "principaledemotest.h"

#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/reglesbase.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/commandesresponsables.h"
#include "shell/fenetres/fmelevesregr.h"

#include "tables/fenetres/grillestring.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ElevesRegrResponsablesTest : public qvtest::PrincipaleDemoTest
{
protected:
    void TearDown() override
    {
        if (fenetre)
            if (auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()))
                delete cadre;
        PrincipaleDemoTest::TearDown();
    }
    TfmElevesRegr* Ouvrir()
    {
        principale->mnElevesRegrClick();
        fenetre = qobject_cast<TfmElevesRegr*>(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
        return fenetre.data();
    }
    // The row of the first student whose record the demo set fills.
    int LigneAvecResponsables() const
    {
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r) {
            const int32_t id = fenetre->IdEleveLigne(r);
            if (id > 0 && ChercherResponsablesParCle(ListeParents, GetCleResponsablesEleve(id)))
                return r;
        }
        return -1;
    }
    void Choisir(int Ligne)
    {
        fenetre->sgrListEleves->SetRow(Ligne);
        fenetre->SelectionnerLigne(Ligne);
    }
    QPointer<TfmElevesRegr> fenetre;
};

TEST_F(ElevesRegrResponsablesTest, TheSelectedStudentsGuardiansFillBothPages)
{
    ASSERT_TRUE(Ouvrir());
    const int ligne = LigneAvecResponsables();
    ASSERT_GT(ligne, 0);
    Choisir(ligne);
    const auto p = ChercherResponsablesParCle(ListeParents, GetCleResponsablesEleve(fenetre->IdEleveLigne(ligne)));
    EXPECT_EQ(fenetre->edNoResp->text(), QString(p->Cle));
    EXPECT_EQ(fenetre->edResp1[0]->text(), QString(p->Nom1));
    EXPECT_EQ(fenetre->edResp1[5]->text(), QString(p->Ville1));
    EXPECT_EQ(fenetre->edResp2[1]->text(), QString(p->Prenom2));
    EXPECT_FALSE(fenetre->edResp1[0]->isEnabled());
    EXPECT_EQ(fenetre->rbMMmeR1->text(), QStringLiteral("M. et Mme"));
    // The new-student row clears them, "M. et Mme" ticked.
    Choisir(0);
    EXPECT_EQ(fenetre->edNoResp->text(), QStringLiteral("*****"));
    EXPECT_TRUE(fenetre->edResp1[0]->text().isEmpty());
    EXPECT_TRUE(fenetre->rbMMmeR1->isChecked());
    EXPECT_TRUE(fenetre->rbMMmeR2->isChecked());
}

TEST_F(ElevesRegrResponsablesTest, AGuardianKeyedForAStudentWithoutOneIsSavedUnderANewKeyThenEdited)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    int ligne = -1;
    for (int r = 1; r < fenetre->sgrListEleves->RowCount() && ligne < 0; ++r)
        if (fenetre->IdEleveLigne(r) > 0 && GetCleResponsablesEleve(fenetre->IdEleveLigne(r)) == "*****")
            ligne = r;
    if (ligne < 0) {
        ligne = 1;
        ChercherParId(ListeEleves, fenetre->IdEleveLigne(1))->CleResponsables = QStringLiteral("*****");
    }
    const int32_t id = fenetre->IdEleveLigne(ligne);
    Choisir(ligne);
    EXPECT_TRUE(fenetre->rbMMmeR2->isChecked());
    fenetre->sgrListElevesDblClick();
    ASSERT_TRUE(fenetre->Edition());
    fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsResponsable1);
    fenetre->rbMmeR1->setChecked(true);
    fenetre->edResp1[0]->setText(QStringLiteral("LAMBERT"));
    fenetre->edResp1[1]->setText(QStringLiteral("Claire"));
    fenetre->edResp1[5]->setText(QStringLiteral("Nantes"));
    fenetre->pnDetailEleveExit();
    EXPECT_FALSE(fenetre->Edition());
    ListeBase<TEleve> eleves;
    ListeBase<TParent> parents;
    ASSERT_TRUE(LireFichierEleves(eleves));
    ASSERT_TRUE(LireFichierResponsables(parents));
    const QString cle = ChercherParId(eleves, id)->CleResponsables;
    ASSERT_NE(cle, QStringLiteral("*****"));
    const auto p = ChercherResponsablesParCle(parents, cle);
    ASSERT_TRUE(p);
    EXPECT_EQ(QString(p->Nom1), QStringLiteral("LAMBERT"));
    EXPECT_EQ(p->Civilite1, 1);
    EXPECT_EQ(p->Civilite2, 3);

    // Edited again: the same record takes the change.
    fenetre->sgrListEleves->SetRow(ligne);
    fenetre->SelectionnerLigne(ligne);
    fenetre->sgrListElevesDblClick();
    fenetre->edResp1[5]->setText(QStringLiteral("Angers"));
    fenetre->pnDetailEleveExit();
    ASSERT_TRUE(LireFichierResponsables(parents));
    EXPECT_EQ(QString(ChercherResponsablesParCle(parents, cle)->Ville1), QStringLiteral("Angers"));
    EXPECT_EQ(std::count_if(parents.begin(), parents.end(), [&](const auto& x) { return QString(x->Cle) == cle; }),
              1);
}

TEST_F(ElevesRegrResponsablesTest, GuardianTwoNeedsGuardianOneWhileEditing)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {},
                      QPoint(5, fenetre->sgrListEleves->CellRect(0, 0).Top + 5));
    fenetre->sgrListEleves->SetRow(0);
    fenetre->SelectionnerLigne(0);
    fenetre->sgrListElevesDblClick();
    ASSERT_TRUE(fenetre->Edition());
    fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsResponsable2);
    EXPECT_EQ(messages->Textes().value(0), QStringLiteral("Action impossible : vous devez d'abord renseigner le "
                                                          "responsable 1 avant de passer au responsable 2. "));
    EXPECT_EQ(fenetre->pcDetailEleve->currentWidget(), fenetre->tsResponsable1);
}

TEST_F(ElevesRegrResponsablesTest, CtrlF8OnTheListRefusesWhileAFileIsInUseThenClearsTheKey)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const int ligne = LigneAvecResponsables();
    ASSERT_GT(ligne, 0);
    Choisir(ligne);
    const int32_t id = fenetre->IdEleveLigne(ligne);
    const QString chemin = ResoudreChemin(CheminBase + kFichierResponsables);
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(messages->Textes().value(0), MessageResponsablesUtilises(0));
    EXPECT_NE(GetCleResponsablesEleve(id), QStringLiteral("*****"));
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(messages->Textes().value(0).startsWith(
        QStringLiteral("ATTENTION! Vous allez supprimer les responsables de l'élève ")));
    EXPECT_EQ(GetCleResponsablesEleve(id), QStringLiteral("*****"));
}

TEST_F(ElevesRegrResponsablesTest, TheGroupingsListShowsEachGroupingWithItsMembersAndTheStudentsPage)
{
    ASSERT_TRUE(Ouvrir());
    EXPECT_EQ(fenetre->sgrRegr->Cells(0, 0), QStringLiteral("        < Nouveau >"));
    ASSERT_EQ(fenetre->sgrRegr->RowCount(), std::max<int>(2, static_cast<int>(ListeRgpments.size()) + 1));
    for (size_t i = 0; i < ListeRgpments.size(); ++i) {
        EXPECT_EQ(fenetre->sgrRegr->Cells(0, static_cast<int>(i) + 1), QString(ListeRgpments[i]->Nom));
        EXPECT_EQ(fenetre->sgrRegr->Cells(1, static_cast<int>(i) + 1),
                  QString::number(CompterElevesRegroupement(ListeRgpments[i]->Id)));
    }
    ASSERT_FALSE(ListeElevesRgr.empty());
    const int32_t membre = ListeElevesRgr.front()->EleveId;
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r) {
        if (fenetre->IdEleveLigne(r) != membre)
            continue;
        Choisir(r);
        fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsRegroupements);
        EXPECT_EQ(fenetre->sgrRgrEleve->Cells(0, 1), GetNomRegroupement(ListeElevesRgr.front()->RgpmentId));
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_regroupements.png"));
        fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsResponsable1);
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_responsable1.png"));
        return;
    }
    FAIL() << "the member is listed";
}

} // namespace
