// The students editor's guardian pages, its guardian commands and its
// groupings list, on a copy of the demonstration set.
#include "commun/attentes.h"
#include "principaledemotest.h"

#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/reglesbase.h"
#include "base/outils.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/commandesregroupements.h"
#include "shell/commandesresponsables.h"
#include "shell/commandeslisteeleves.h"
#include "base/fichiersbase.h"
#include "shell/fenetres/fmelevesregr.h"
#include "shell/fenetres/fmenrliselev.h"
#include "shell/fenetres/fmpatientez.h"
#include "printing/bulletins/lancementimpression.h"
#include "tables/tableauxpartages.h"
#include "platform/fichiertexte.h"

#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QPushButton>
#include <QApplication>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Drives the real editor through the main window, and checks it against the program's shared lists
// and the files read back from disk. A test calls Ouvrir() first, since the helpers use `fenetre`
// without testing it. Rows are then found by student id and loaded with Choisir(), after which the
// test acts on the widgets or their handlers and compares texts, lists and files. Row 0 of the
// students list is the new-student row, so searches for a student start at row 1.
class ElevesRegrResponsablesTest : public qvtest::PrincipaleDemoTest
{
protected:
    // The frame goes before the base fixture is torn down, so the editor is destroyed while what
    // the base set up still exists. Deleting the QMdiSubWindow deletes the editor inside it, as
    // its child. When the window is already gone, or sits in no such frame, there is nothing to
    // delete here.
    void TearDown() override
    {
        if (fenetre)
            if (auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()))
                delete cadre;
        PrincipaleDemoTest::TearDown();
    }
    // Goes through the main window's own command, then finds the child window by its name. The
    // result is null when no such child exists or when it is of another type, which is why callers
    // wrap the call in ASSERT_TRUE before touching `fenetre`.
    TfmElevesRegr* Ouvrir()
    {
        principale->mnElevesRegrClick();
        fenetre = qobject_cast<TfmElevesRegr*>(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
        return fenetre.data();
    }
    // The row of the first student whose record the demo set fills.
    int LigneAvecResponsables() const
    {
        // A key alone is not enough: the student counts only if that key leads to a record in
        // ListeParents. The result is -1 when no row qualifies, so callers check that it is
        // greater than 0 before selecting it.
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r) {
            const int32_t id = fenetre->IdEleveLigne(r);
            if (id > 0 && ChercherResponsablesParCle(ListeParents, GetCleResponsablesEleve(id)))
                return r;
        }
        return -1;
    }
    // Moves the grid's current row, then asks the editor to load that row into its pages. Both
    // calls are made because the tests look at the pages as well as at the current row.
    void Choisir(int Ligne)
    {
        fenetre->sgrListEleves->SetRow(Ligne);
        fenetre->SelectionnerLigne(Ligne);
    }
    // A QPointer turns null by itself when the window is destroyed, so TearDown() cannot delete
    // through a dangling pointer if a test or the program closed the editor first.
    QPointer<TfmElevesRegr> fenetre;

private:
    // Both modes are program-wide flags, not members of the window, so one left on would outlive
    // the editor that switched it on.
    qvtest::Garder<bool> ajout_{ModeAjoutRegroupement};
    qvtest::Garder<bool> retrait_{ModeRetraitRegroupement};
};

// The expected texts come from the guardians' record in memory, found by the student's key, so the
// test holds whichever student the demonstration set offers first. In the field arrays, index 0 is
// the surname, 1 the first name and 5 the town.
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
    // Outside editing the fields only show the record: they stay disabled until a double click on
    // the list starts an edit.
    EXPECT_FALSE(fenetre->edResp1[0]->isEnabled());
    EXPECT_EQ(fenetre->rbMMmeR1->text(), QStringLiteral("M. et Mme"));
    // The new-student row clears them, "M. et Mme" ticked.
    Choisir(0);
    EXPECT_EQ(fenetre->edNoResp->text(), QStringLiteral("*****"));
    EXPECT_TRUE(fenetre->edResp1[0]->text().isEmpty());
    EXPECT_TRUE(fenetre->rbMMmeR1->isChecked());
    EXPECT_TRUE(fenetre->rbMMmeR2->isChecked());
}

// Covers both paths of a guardian save: a student whose key is "*****" must receive a new key and
// a new record, while a student who already has a key must have that same record changed.
TEST_F(ElevesRegrResponsablesTest, AGuardianKeyedForAStudentWithoutOneIsSavedUnderANewKeyThenEdited)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // The first student without guardians is wanted. The `ligne < 0` condition stops the loop at
    // the first match, so a later one cannot replace it.
    int ligne = -1;
    for (int r = 1; r < fenetre->sgrListEleves->RowCount() && ligne < 0; ++r)
        if (fenetre->IdEleveLigne(r) > 0 && GetCleResponsablesEleve(fenetre->IdEleveLigne(r)) == "*****")
            ligne = r;
    // When each listed student has guardians, the one on row 1 is made to have none, in memory
    // only. This must come before Choisir(), which fills the page from that key.
    if (ligne < 0) {
        ligne = 1;
        ChercherParId(ListeEleves, fenetre->IdEleveLigne(1))->CleResponsables = QStringLiteral("*****");
    }
    const int32_t id = fenetre->IdEleveLigne(ligne);
    Choisir(ligne);
    EXPECT_TRUE(fenetre->rbMMmeR2->isChecked());
    fenetre->sgrListElevesDblClick();
    ASSERT_TRUE(fenetre->Edition());
    // The guardian page is made current before its fields are filled, as a user would have it, and
    // the student's own fields are left alone. Only the guardian part of the save is then under
    // test.
    fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsResponsable1);
    fenetre->rbMmeR1->setChecked(true);
    fenetre->edResp1[0]->setText(QStringLiteral("LAMBERT"));
    fenetre->edResp1[1]->setText(QStringLiteral("Claire"));
    fenetre->edResp1[5]->setText(QStringLiteral("Nantes"));
    // Leaving the detail panel is what validates the entry: it saves and ends the editing state.
    // No button is pressed.
    fenetre->pnDetailEleveExit();
    EXPECT_FALSE(fenetre->Edition());
    ListeBase<TEleve> eleves;
    ListeBase<TParent> parents;
    // The check reads both files again into fresh lists. Looking at the lists in memory would not
    // show that anything had reached the disk.
    ASSERT_TRUE(LireFichierEleves(eleves));
    ASSERT_TRUE(LireFichierResponsables(parents));
    ASSERT_TRUE(ChercherParId(eleves, id));
    const QString cle = ChercherParId(eleves, id)->CleResponsables;
    ASSERT_NE(cle, QStringLiteral("*****"));
    const auto p = ChercherResponsablesParCle(parents, cle);
    ASSERT_TRUE(p);
    EXPECT_EQ(QString(p->Nom1), QStringLiteral("LAMBERT"));
    // The civilities are stored as numbers. "Mme" was ticked for guardian 1 and gives 1; guardian
    // 2 was not touched, keeps the "M. et Mme" ticked by default and gives 3.
    EXPECT_EQ(p->Civilite1, 1);
    EXPECT_EQ(p->Civilite2, 3);

    // Edited again: the same record takes the change.
    fenetre->sgrListEleves->SetRow(ligne);
    fenetre->SelectionnerLigne(ligne);
    fenetre->sgrListElevesDblClick();
    fenetre->edResp1[5]->setText(QStringLiteral("Angers"));
    fenetre->pnDetailEleveExit();
    // The list from the first read is used again, so the count of 1 below also relies on the read
    // replacing its contents and not adding to them.
    ASSERT_TRUE(LireFichierResponsables(parents));
    ASSERT_TRUE(ChercherResponsablesParCle(parents, cle));
    EXPECT_EQ(QString(ChercherResponsablesParCle(parents, cle)->Ville1), QStringLiteral("Angers"));
    // Finding the key with the new town is not proof enough, since a second record appended under
    // the same key could satisfy the lookup. Exactly one record may carry it.
    EXPECT_EQ(std::count_if(parents.begin(), parents.end(), [&](const auto& x) { return QString(x->Cle) == cle; }),
              1);
}

// Opens guardian 2's page on a new student whose guardian 1 is still blank. The editor must both
// explain the refusal and put guardian 1's page back.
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
    // The trailing space belongs to the expected text. value(0) gives an empty string when no
    // message was shown, so that case fails the comparison and does not crash.
    EXPECT_EQ(messages->Textes().value(0), QStringLiteral("Action impossible : vous devez d'abord renseigner le "
                                                          "responsable 1 avant de passer au responsable 2. "));
    EXPECT_EQ(fenetre->pcDetailEleve->currentWidget(), fenetre->tsResponsable1);
}

// The same key press is made twice on the same student, first with the guardians file marked in
// use, then with the mark removed, so the mark is the only difference between refusal and
// deletion.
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
    // The refusal is the first message: no answer has been queued, because the file is checked
    // before the user is asked to confirm.
    EXPECT_EQ(messages->Textes().value(0), MessageResponsablesUtilises(0));
    EXPECT_NE(GetCleResponsablesEleve(id), QStringLiteral("*****"));
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
    // The refusal is cleared so that index 0 means the confirmation below. The answer is queued
    // before the key press because the question is put during that press.
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_F8, Qt::ControlModifier);
    // Only the start is compared, since the student's name follows.
    EXPECT_TRUE(messages->Textes().value(0).startsWith(
        QStringLiteral("ATTENTION! Vous allez supprimer les responsables de l'élève ")));
    EXPECT_EQ(GetCleResponsablesEleve(id), QStringLiteral("*****"));
}

TEST_F(ElevesRegrResponsablesTest, TheGroupingsListShowsEachGroupingWithItsMembersAndTheStudentsPage)
{
    ASSERT_TRUE(Ouvrir());
    EXPECT_EQ(fenetre->sgrRegr->Cells(0, 0), QStringLiteral("        < Nouveau >"));
    // One row per grouping plus "< Nouveau >", but at least two rows: with no grouping the grid
    // still has 2, with three groupings it has 4.
    ASSERT_EQ(fenetre->sgrRegr->RowCount(), std::max<int>(2, static_cast<int>(ListeRgpments.size()) + 1));
    // Grouping i of the list sits on row i + 1, below "< Nouveau >". Column 0 holds the name and
    // column 1 the number of members as text.
    for (size_t i = 0; i < ListeRgpments.size(); ++i) {
        EXPECT_EQ(fenetre->sgrRegr->Cells(0, static_cast<int>(i) + 1), QString(ListeRgpments[i]->Nom));
        EXPECT_EQ(fenetre->sgrRegr->Cells(1, static_cast<int>(i) + 1),
                  QString::number(CompterElevesRegroupement(ListeRgpments[i]->Id)));
    }
    // The rest of the test needs a student known to be in a grouping, and takes the one in the
    // first membership.
    ASSERT_FALSE(ListeElevesRgr.empty());
    const int32_t membre = ListeElevesRgr.front()->EleveId;
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r) {
        if (fenetre->IdEleveLigne(r) != membre)
            continue;
        Choisir(r);
        fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsRegroupements);
        // Row 1 is the student's first grouping. As this membership is the first in the whole
        // list, it is also the first of that student's.
        EXPECT_EQ(fenetre->sgrRgrEleve->Cells(0, 1), GetNomRegroupement(ListeElevesRgr.front()->RgpmentId));
        // When QV_CAPTURE is set to a folder, a picture of the window is saved there for the eye.
        // No expectation depends on it.
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_regroupements.png"));
        fenetre->pcDetailEleve->setCurrentWidget(fenetre->tsResponsable1);
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_responsable1.png"));
        // Ends the test at the first matching row, so the FAIL after the loop is reached only when
        // the member has no row in the list.
        return;
    }
    FAIL() << "the member is listed";
}

} // namespace

namespace {

// Adds helpers for the groupings list. They identify a grouping by its id and look its row up
// again when needed, because sorting, filling, renaming and deleting can move rows.
class ElevesRegrRegroupementsTest : public ElevesRegrResponsablesTest
{
protected:
    // The id is kept as the tag of the cell in column 0. The result is -1 when no row carries it,
    // which the tests also use as proof that a deleted grouping has left the grid.
    int LigneRegroupement(int32_t Id) const
    {
        for (int r = 1; r < fenetre->sgrRegr->RowCount(); ++r)
            if (fenetre->sgrRegr->GetTagCellule(0, r) == Id)
                return r;
        return -1;
    }
    // Makes the row current and then calls the grid's selection handler directly, as no mouse
    // press is involved. Row 0 stands for "< Nouveau >" and is chosen the same way.
    void ChoisirRegroupement(int Ligne)
    {
        bool choisir = true;
        fenetre->sgrRegr->SetRow(Ligne);
        fenetre->sgrRegrSelectCell(0, Ligne, choisir);
    }
    // Reads memory, not the grid, and keeps the order of ListeElevesRgr. Comparisons with a list
    // of ids therefore check the order in which members were added too.
    QList<int32_t> Membres(int32_t Id) const
    {
        QList<int32_t> ids;
        for (const auto& m : ListeElevesRgr)
            if (m->RgpmentId == Id)
                ids.append(m->EleveId);
        return ids;
    }
    // The names of the groupings list, from its first grouping row.
    QStringList NomsRegroupements() const
    {
        QStringList liste;
        for (int r = 1; r < fenetre->sgrRegr->RowCount(); ++r)
            liste << fenetre->sgrRegr->Cells(0, r);
        return liste;
    }
};

// Follows one grouping through its whole life, each step relying on the one before: creation,
// duplicate refused, two members added, one removed, rename, deletion refused, deletion done.
TEST_F(ElevesRegrRegroupementsTest, AGroupingCreatedGetsStudentsByBothModesIsRenamedAndDeleted)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Created from "< Nouveau >".
    ChoisirRegroupement(0);
    // A double click on a row opens the name field, and Return validates it. On row 0 that creates
    // a grouping; on another row it renames the one there.
    fenetre->sgrRegrDblClick();
    ASSERT_TRUE(fenetre->edRgpment->isVisible());
    fenetre->edRgpment->setText(QStringLiteral("Chorale"));
    QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    const int32_t id = GetIdParNom(ListeRgpments, QStringLiteral("Chorale"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(fenetre->RegroupementSelectionne(), id);
    ListeBase<TRgpment> relus;
    ASSERT_TRUE(LireFichierRegroupements(relus));
    // The id found in memory must also be in the groupings file, which shows that the creation was
    // saved at once.
    EXPECT_TRUE(ChercherParId(relus, id));
    // A name the lookup cannot tell apart is refused.
    ChoisirRegroupement(0);
    fenetre->sgrRegrDblClick();
    // Differs from "Chorale" by case and by one accent. Both are ignored when names are compared,
    // so it counts as the same name.
    fenetre->edRgpment->setText(QStringLiteral("CHORÂLE"));
    QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    EXPECT_EQ(messages->Textes().value(0), QStringLiteral("Action impossible : le regroupement CHORÂLE existe déjà."));
    // Return on an empty field gets out of the refused entry without creating a grouping. Messages
    // are then cleared so that the next steps start from none.
    fenetre->edRgpment->clear();
    QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    messages->Vider();

    // The adding mode: two rows clicked, the mode left.
    ChoisirRegroupement(LigneRegroupement(id));
    // The same command switches the mode on and, called again, off. The grouping must be chosen
    // beforehand, as it is the one that receives the clicked students.
    principale->tbAjoutEleveRgrClick();
    ASSERT_TRUE(ModeAjoutRegroupement);
    fenetre->ClicEleveModeRegroupement(1);
    fenetre->ClicEleveModeRegroupement(2);
    EXPECT_TRUE(fenetre->MembresAjoutes);
    const QList<int32_t> ajoutes{fenetre->IdEleveLigne(1), fenetre->IdEleveLigne(2)};
    // Adding takes effect at each click: the memberships and the count shown in the grid are
    // already right while the mode is still on.
    EXPECT_EQ(Membres(id), ajoutes);
    EXPECT_EQ(fenetre->sgrRegr->Cells(1, LigneRegroupement(id)), QStringLiteral("2"));
    principale->tbAjoutEleveRgrClick();
    EXPECT_FALSE(ModeAjoutRegroupement);

    // The removal mode on the filtered list: one member marked and taken out.
    fenetre->FiltrerSurRegroupement(id);
    // Three rows: the new-student row and the two members.
    ASSERT_EQ(fenetre->sgrListEleves->RowCount(), 3);
    principale->tbSupprEleveRgrClick();
    ASSERT_TRUE(ModeRetraitRegroupement);
    // Unlike adding, a click here only marks the row. The membership goes when the mode is left
    // and the question is answered with yes.
    fenetre->ClicEleveModeRegroupement(1);
    // The id has to be read before the mode is left, because the filtered list then loses that
    // row.
    const int32_t retire = fenetre->IdEleveLigne(1);
    messages->AjouterReponse(ReponseMessage::Oui);
    principale->tbSupprEleveRgrClick();
    EXPECT_FALSE(ModeRetraitRegroupement);
    EXPECT_EQ(Membres(id).size(), 1);
    EXPECT_FALSE(Membres(id).contains(retire));
    fenetre->FiltrerSurRegroupement(0);

    // Renamed in place.
    ChoisirRegroupement(LigneRegroupement(id));
    fenetre->sgrRegrDblClick();
    fenetre->edRgpment->setText(QStringLiteral("Chorale 2"));
    QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    EXPECT_EQ(GetNomRegroupement(id), QStringLiteral("Chorale 2"));

    // Refused whole while the members file is in use, then deleted.
    const QString membres = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db7"));
    ASSERT_TRUE(PoserMarqueUtilisation(membres));
    fenetre->sgrRegr->SetRow(LigneRegroupement(id));
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_Delete);
    // Message 0 is the confirmation, answered with yes, and message 1 is the refusal. The file is
    // thus found to be in use only after the user has confirmed.
    EXPECT_EQ(messages->Textes().value(1), MessageRegroupementsUtilises());
    // The groupings file itself was free, yet the grouping is still there: a deletion touches both
    // files, and one in use stops all of it.
    EXPECT_EQ(GetNomRegroupement(id), QStringLiteral("Chorale 2"));
    ASSERT_TRUE(OterMarqueUtilisation(membres));
    fenetre->sgrRegr->SetRow(LigneRegroupement(id));
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_Delete);
    // The deletion is checked in three places: the name, the memberships and the grid row.
    EXPECT_TRUE(GetNomRegroupement(id).isEmpty());
    EXPECT_TRUE(Membres(id).isEmpty());
    EXPECT_EQ(LigneRegroupement(id), -1);
}

} // namespace

namespace {

TEST_F(ElevesRegrRegroupementsTest, DeleteArchivesTheCtrlSelectedStudentsThroughTheImpactDialogAndNothingUnderAGroupingFilter)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Sends a real press to the middle of the row's first cell, in viewport coordinates. Going
    // through the mouse path is what lets the grid see the Ctrl modifier.
    const auto clic = [&](int Ligne, Qt::KeyboardModifiers Modificateurs) {
        const RectCellule r = fenetre->sgrListEleves->CellRect(0, Ligne);
        QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, Modificateurs,
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    // The impact dialog is modal, so the key press that opens it does not return until it is
    // closed. The answer must be scheduled beforehand, to run while the dialog is up. If another
    // window, or none, is active at that moment, nothing is clicked and `Demande` stays false.
    const auto repondre = [](bool Seulement, bool& Demande) {
        qvtest::PlusTard([Seulement, &Demande] {
            if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
                Demande = true;
                (Seulement ? dialogue->rbElevesSeuls : dialogue->rbElevesNotes)->click();
                dialogue->Button1->click();
            }
        });
    };
    const int32_t a = fenetre->IdEleveLigne(1);
    const int32_t b = fenetre->IdEleveLigne(2);
    const QString nomA = QString(ChercherParId(ListeEleves, a)->Nom);
    // The plain press already selects row 1, yet the Ctrl press on that row does not take it off
    // again: the Ctrl selection starts anew with it. After row 2 the count is 2.
    clic(1, Qt::NoModifier);
    clic(1, Qt::ControlModifier);
    clic(2, Qt::ControlModifier);
    EXPECT_EQ(ElevesSelectionnes.size(), 2u);
    // Archived: both go to "SUPPR", one journal line each.
    messages->AjouterReponse(ReponseMessage::Oui);
    bool demande = false;
    repondre(true, demande);
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete);
    EXPECT_TRUE(demande);
    EXPECT_EQ(messages->Textes().value(0), QuestionSuppressionEleves());
    ASSERT_TRUE(ChercherParId(ListeEleves, a));
    // Choosing the student alone archives: the record stays in the list and only its class changes
    // to the one for removed students.
    EXPECT_EQ(ChercherParId(ListeEleves, a)->ClasseId, IdClasseElevesSupprimes);
    ASSERT_TRUE(ChercherParId(ListeEleves, b));
    EXPECT_EQ(ChercherParId(ListeEleves, b)->ClasseId, IdClasseElevesSupprimes);
    QStringList journal;
    ASSERT_TRUE(LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal));
    // The journal is shared by the program's actions, so only its last two lines concern this
    // deletion. The student of row 1 comes first, the one of row 2 last.
    ASSERT_GE(journal.size(), 2);
    EXPECT_TRUE(journal[journal.size() - 2].contains(QStringLiteral("Archivage d'un élève\tRéussie\t") + nomA))
        << journal[journal.size() - 2].toStdString();
    EXPECT_TRUE(journal.last().contains(QStringLiteral(") Classe : SUPPR"))) << journal.last().toStdString();
    EXPECT_TRUE(ElevesSelectionnes.empty());

    // With a grouping filter set, Delete does nothing.
    fenetre->FiltrerSurRegroupement(ListeRgpments.front()->Id);
    clic(1, Qt::NoModifier);
    messages->Vider();
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete);
    // No message at all is expected: under a grouping filter the key is ignored, without a
    // question or a refusal.
    EXPECT_TRUE(messages->Textes().isEmpty());
    fenetre->FiltrerSurRegroupement(0);
}

} // namespace

namespace {

TEST_F(ElevesRegrRegroupementsTest, TheFilterCellListsTheGroupingsAndRestrictsTheListToTheChosenOnesMembers)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    principale->resize(1000, 700);
    // Works for any of the grids, as each has its own cell geometry and viewport.
    const auto clic = [](TGrilleString* Grille, int Ligne) {
        const RectCellule r = Grille->CellRect(0, Ligne);
        QTest::mouseClick(Grille->viewport(), Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    clic(fenetre->sgrFiltreRgr, 0);
    ASSERT_TRUE(fenetre->sgrChoixFiltreRgr->isVisible());
    EXPECT_EQ(fenetre->sgrChoixFiltreRgr->Cells(0, 0), QStringLiteral("< Tous >"));
    // One more row than there are groupings, for "< Tous >" at the top.
    ASSERT_EQ(fenetre->sgrChoixFiltreRgr->RowCount(), static_cast<int>(ListeRgpments.size()) + 1);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_filtre_choix.png"));
    // The grouping is held before the click. It has index n - 1 in the list and so row n in the
    // choices, which is why the click below goes to the row equal to the list's size.
    const auto regroupement = ListeRgpments.back();
    clic(fenetre->sgrChoixFiltreRgr, static_cast<int>(ListeRgpments.size()));
    EXPECT_FALSE(fenetre->sgrChoixFiltreRgr->isVisible());
    EXPECT_EQ(fenetre->FiltreRegroupement(), regroupement->Id);
    EXPECT_EQ(fenetre->sgrFiltreRgr->Cells(0, 0), QString(regroupement->Nom));
    EXPECT_EQ(fenetre->sgrListEleves->RowCount() - 1, CompterElevesRegroupement(regroupement->Id));
    // The right number of rows could still show the wrong students, so each row's id is checked
    // for membership.
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
        EXPECT_TRUE(EstEleveDansRegroupement(fenetre->IdEleveLigne(r), regroupement->Id));
    // Under a grouping filter the list shows members only: there is nobody to add, but there are
    // members to remove.
    EXPECT_FALSE(ServicesFenetres().CommandeActive(QStringLiteral("tbAjoutEleveRgr")));
    EXPECT_TRUE(ServicesFenetres().CommandeActive(QStringLiteral("tbSupprEleveRgr")));
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_filtre.png"));
    // "< Tous >" takes the filter off.
    clic(fenetre->sgrFiltreRgr, 0);
    clic(fenetre->sgrChoixFiltreRgr, 0);
    EXPECT_EQ(fenetre->FiltreRegroupement(), 0);
    EXPECT_EQ(fenetre->sgrListEleves->RowCount() - 1, static_cast<int>(ListeEleves.size()));
}

} // namespace

namespace {

TEST_F(ElevesRegrRegroupementsTest, TitleSortsBothWaysAndEmptyGroupingsArePurgedOnlyWhenThereAreSome)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // A press on the column title sorts the list; the first gives ascending order and the next one
    // reverses it. The new-student style row "< Nouveau >" is left out by NomsRegroupements().
    fenetre->sgrEnteteColRgrMouseDown();
    QStringList montant = NomsRegroupements();
    QStringList attendu = montant;
    // The expected order uses the comparison without accents. A plain QString comparison would
    // place accented names elsewhere.
    std::sort(attendu.begin(), attendu.end(), [](const QString& a, const QString& b) { return ComparerSansAccents(a, b) < 0; });
    EXPECT_EQ(montant, attendu);
    fenetre->sgrEnteteColRgrMouseDown();
    std::reverse(attendu.begin(), attendu.end());
    EXPECT_EQ(NomsRegroupements(), attendu);
    // Typing a letter in the list moves the current row to a grouping whose name begins with it.
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_L);
    EXPECT_TRUE(fenetre->sgrRegr->Cells(0, fenetre->sgrRegr->Row()).startsWith('L'));

    fenetre->mnSupprRegptSansElClick();
    // With no empty grouping the command stops at this message and asks nothing, so no answer is
    // queued. The two spaces after the colon are part of the text.
    EXPECT_EQ(messages->Textes().value(0),
              QStringLiteral("Action impossible :  Tous les regroupements sont associés à au moins un élève."));
    int32_t vide = 0;
    // Id 0 asks for a new grouping, and the last argument receives the id it was given. Having no
    // member, it is the one the purge must find.
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Vide"), 0, false, vide), ResultatNomRegroupement::Enregistre);
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->mnSupprRegptSansElClick();
    // Message 0 is the question and message 1 the report. The grouping must then be gone from
    // memory and from the file.
    EXPECT_EQ(messages->Textes().value(1), QStringLiteral("Mise à jour des regroupements terminée !"));
    EXPECT_TRUE(GetNomRegroupement(vide).isEmpty());
    ListeBase<TRgpment> relus;
    ASSERT_TRUE(LireFichierRegroupements(relus));
    EXPECT_FALSE(ChercherParId(relus, vide));
}

} // namespace

namespace {

// Selection and marks are two things: RegroupementsSelectionnes holds the groupings in the order
// they were pressed, and a bitmap in column 0 shows the Ctrl selection. The test follows both
// through presses, a deletion and a filter.
TEST_F(ElevesRegrRegroupementsTest, CtrlPressesSelectSeveralGroupingsAndDeleteRemovesEveryOneSelected)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    int32_t alpha = 0, beta = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Alpha"), 0, false, alpha), ResultatNomRegroupement::Enregistre);
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Beta"), 0, false, beta), ResultatNomRegroupement::Enregistre);
    // The two groupings were created without going through the window, so the grid must be filled
    // again before their rows can be found.
    fenetre->RemplirRegroupements();
    const int32_t garde = ListeRgpments.front()->Id == alpha ? ListeRgpments.back()->Id : ListeRgpments.front()->Id;
    // The name is copied now so that it can be compared after the deletion, which must leave this
    // grouping alone.
    const QString nomGarde = GetNomRegroupement(garde);
    const auto presser = [&](int32_t Id, Qt::KeyboardModifiers Modificateurs) {
        const RectCellule r = fenetre->sgrRegr->CellRect(0, LigneRegroupement(Id));
        QTest::mouseClick(fenetre->sgrRegr->viewport(), Qt::LeftButton, Modificateurs,
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    const auto marquee = [&](int32_t Id) { return fenetre->sgrRegr->GetBitmapCellule(0, LigneRegroupement(Id)) != nullptr; };
    const auto selection = [&] {
        QList<int32_t> ids;
        for (const auto& g : fenetre->RegroupementsSelectionnes)
            ids << g->Id;
        return ids;
    };
    // A plain press selects one grouping without marking it.
    presser(garde, Qt::NoModifier);
    EXPECT_EQ(selection(), QList<int32_t>{garde});
    EXPECT_FALSE(marquee(garde));
    // The first Ctrl press starts afresh; a second press on a row unmarks it.
    presser(alpha, Qt::ControlModifier);
    // `garde`, selected by the plain press above, is dropped: only Alpha remains. A plain press
    // therefore never becomes part of a Ctrl selection here.
    EXPECT_EQ(selection(), QList<int32_t>{alpha});
    EXPECT_TRUE(marquee(alpha));
    presser(beta, Qt::ControlModifier);
    presser(beta, Qt::ControlModifier);
    EXPECT_FALSE(marquee(beta));
    EXPECT_EQ(selection(), QList<int32_t>{alpha});
    presser(beta, Qt::ControlModifier);
    // Beta was added, taken off and added again, so it comes after Alpha.
    EXPECT_EQ(selection(), QList<int32_t>({alpha, beta}));
    EXPECT_TRUE(marquee(beta));
    EXPECT_FALSE(marquee(garde));
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/regroupements_selection.png"));

    // Delete acts on the selection, not on the keyboard's current row.
    fenetre->sgrRegr->SetRow(LigneRegroupement(garde));
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_Delete);
    // One confirmation covers the whole selection; there is no question per grouping and no error.
    EXPECT_EQ(messages->Textes().size(), 1) << messages->Textes().join('|').toStdString();
    EXPECT_TRUE(GetNomRegroupement(alpha).isEmpty());
    EXPECT_TRUE(GetNomRegroupement(beta).isEmpty());
    EXPECT_EQ(GetNomRegroupement(garde), nomGarde);
    EXPECT_TRUE(fenetre->RegroupementsSelectionnes.empty());
    // The rows have moved up after the deletion, so each remaining one is checked: a mark left
    // behind would show a grouping as selected when it is not.
    for (int r = 1; r < fenetre->sgrRegr->RowCount(); ++r)
        EXPECT_EQ(fenetre->sgrRegr->GetBitmapCellule(0, r), nullptr) << r;
    QStringList journal;
    ASSERT_TRUE(LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal));
    ASSERT_GE(journal.size(), 2);
    // One journal line per grouping, in the order of the selection: Alpha, then Beta.
    EXPECT_TRUE(journal[journal.size() - 2].contains(QStringLiteral("Suppression d'un regroupement\tRéussie\tAlpha")))
        << journal[journal.size() - 2].toStdString();
    EXPECT_TRUE(journal.last().contains(QStringLiteral("Suppression d'un regroupement\tRéussie\tBeta")))
        << journal.last().toStdString();
    ListeBase<TRgpment> relus;
    ASSERT_TRUE(LireFichierRegroupements(relus));
    EXPECT_FALSE(ChercherParId(relus, alpha));
    EXPECT_FALSE(ChercherParId(relus, beta));

    // Under a grouping filter a Ctrl press selects nothing.
    fenetre->FiltrerSurRegroupement(garde);
    presser(garde, Qt::ControlModifier);
    EXPECT_TRUE(fenetre->RegroupementsSelectionnes.empty());
    fenetre->FiltrerSurRegroupement(0);
}

TEST_F(ElevesRegrRegroupementsTest, TheGroupingsMenuFiltersOnThePressedGroupingRunsBothModesAndCtrlF10TellsTheId)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    ASSERT_GE(ListeRgpments.size(), 2u);
    const int32_t premier = fenetre->sgrRegr->GetTagCellule(0, 1);
    const int32_t second = fenetre->sgrRegr->GetTagCellule(0, 2);
    ChoisirRegroupement(1);
    // A right press on the second row: the menu acts on that grouping.
    const RectCellule r = fenetre->sgrRegr->CellRect(0, 2);
    // The press alone opens the menu, without a release. The current row is still row 1, so the
    // menu has to take its grouping from the pressed row.
    QTest::mousePress(fenetre->sgrRegr->viewport(), Qt::RightButton, {}, QPoint(r.Left + 5, r.Top + 3));
    ASSERT_TRUE(fenetre->mnContextEleve->isVisible());
    EXPECT_TRUE(fenetre->mnFiltrerRegr->isEnabled());
    // Opened from the groupings list, the menu disables the entry that edits a student. Without a
    // filter the adding entry is available and the removal one is not.
    EXPECT_FALSE(fenetre->mnDtModifEleve->isEnabled());
    EXPECT_TRUE(fenetre->mnDtAjoutEleveRgr->isEnabled());
    EXPECT_FALSE(fenetre->mnDtSupprEleveRgr->isEnabled());
    fenetre->mnContextEleve->hide();
    fenetre->mnFiltrerRegr->trigger();
    // The filter carries the grouping that was pressed, not the one that was current before.
    EXPECT_EQ(fenetre->FiltreRegroupement(), second);

    // The removal entry under the filter, twice: the mode on, then off.
    const auto menu = [&](int Ligne) {
        const RectCellule c = fenetre->sgrRegr->CellRect(0, Ligne);
        QTest::mousePress(fenetre->sgrRegr->viewport(), Qt::RightButton, {}, QPoint(c.Left + 5, c.Top + 3));
        EXPECT_TRUE(fenetre->mnContextEleve->isVisible());
        fenetre->mnContextEleve->hide();
    };
    menu(LigneRegroupement(second));
    // Under the filter the two entries have swapped: removal is possible and adding is not.
    EXPECT_FALSE(fenetre->mnDtAjoutEleveRgr->isEnabled());
    ASSERT_TRUE(fenetre->mnDtSupprEleveRgr->isEnabled());
    fenetre->mnDtSupprEleveRgr->trigger();
    EXPECT_TRUE(ModeRetraitRegroupement);
    fenetre->mnDtSupprEleveRgr->trigger();
    EXPECT_FALSE(ModeRetraitRegroupement);
    fenetre->FiltrerSurRegroupement(0);
    ChoisirRegroupement(LigneRegroupement(premier));
    menu(LigneRegroupement(premier));
    ASSERT_TRUE(fenetre->mnDtAjoutEleveRgr->isEnabled());
    fenetre->mnDtAjoutEleveRgr->trigger();
    EXPECT_TRUE(ModeAjoutRegroupement);
    EXPECT_EQ(fenetre->RegroupementSelectionne(), premier);
    fenetre->mnDtAjoutEleveRgr->trigger();
    EXPECT_FALSE(ModeAjoutRegroupement);

    // Ctrl+F10 on the current row, at the administrator's level only.
    fenetre->sgrRegr->SetRow(LigneRegroupement(premier));
    messages->Vider();
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_F10, Qt::ControlModifier);
    // The whole list of messages is compared, so a second box would fail as much as a wrong id.
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Le regroupement ") + GetNomRegroupement(premier)
                                              + QStringLiteral(" a pour identifiant le n° ") + QString::number(premier)});
    messages->Vider();
    // At level 1 the same key on the same row stays silent.
    NiveauAcces = 1;
    QTest::keyClick(fenetre->sgrRegr, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(ElevesRegrRegroupementsTest, TheAddingModeStaysOffWhileAStudentIsBeingEdited)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // A grouping is chosen first, so that the refusal below can only come from the edit in
    // progress and not from having no grouping to fill.
    ChoisirRegroupement(1);
    fenetre->sgrListEleves->SetRow(1);
    fenetre->sgrListElevesDblClick();
    ASSERT_TRUE(fenetre->Edition());
    messages->Vider();
    principale->tbAjoutEleveRgrClick();
    EXPECT_FALSE(ModeAjoutRegroupement);
    EXPECT_EQ(messages->Textes(), QStringList{"Action impossible : vous devez valider votre saisie. "});
    // The toolbar button can be checked, so after a refusal it must not look pressed while the
    // mode is off.
    EXPECT_FALSE(principale->Action(QStringLiteral("tbAjoutEleveRgr"))->isChecked());
}

// Deletes a student with his marks and records each text the wait window shows on the way. The
// final state would not reveal whether the counters really advanced.
TEST_F(ElevesRegrRegroupementsTest, TheListsDeletionCountsTheTablesItChangesInTheWaitWindow)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    ASSERT_TRUE(fmPatientez);
    int ligne = -1;
    // This student is picked by name because the checks below need one present in at least two
    // tables and two groupings.
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
        if (fenetre->sgrListEleves->Cells(0, r) == QLatin1String("BERNARD")
            && fenetre->sgrListEleves->Cells(1, r) == QLatin1String("Emma"))
            ligne = r;
    ASSERT_GT(ligne, 0);
    const int32_t id = fenetre->IdEleveLigne(ligne);
    QStringList compteurs;
    // The same field is overwritten at each count, so the intermediate texts can be seen only by
    // listening to its changes.
    QObject::connect(fmPatientez->Edit1, &QLineEdit::textChanged, fenetre,
                     [&](const QString& Texte) { compteurs << Texte; });
    const RectCellule r = fenetre->sgrListEleves->CellRect(0, ligne);
    QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {},
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    messages->AjouterReponse(ReponseMessage::Oui);
    bool demande = false;
    qvtest::PlusTard([&] {
        if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
            demande = true;
            // This choice removes the student together with his marks, so he leaves the list
            // altogether, where the other choice archives him.
            dialogue->rbElevesNotes->click();
            dialogue->Button1->click();
        }
    });
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete);
    ASSERT_TRUE(demande);
    EXPECT_FALSE(ChercherParId(ListeEleves, id));
    // The counters go up one at a time from none: the tables, then the
    // groupings the student leaves.
    compteurs.removeAll(QString());
    compteurs.removeDuplicates();
    const QStringList tableaux = compteurs.filter(QStringLiteral("tableau"));
    const QStringList regroupements = compteurs.filter(QStringLiteral("regroupement"));
    // The two filters must share out the texts exactly: one that mentions neither word, or both,
    // makes the sums differ.
    EXPECT_EQ(tableaux.size() + regroupements.size(), compteurs.size()) << compteurs.join('|').toStdString();
    // The wording has three forms, for none, one and several. A text at index n must announce n:
    // index 2 of the tables is "2 tableaux sont concernés". At least three texts are required so
    // that the plural is really met.
    const auto verifier = [](const QStringList& Textes, const QString& Aucun, const QString& Un,
                             const QString& Plusieurs) {
        ASSERT_GE(Textes.size(), 3) << Textes.join('|').toStdString();
        EXPECT_EQ(Textes[0], Aucun);
        EXPECT_EQ(Textes[1], Un);
        for (int n = 2; n < Textes.size(); ++n)
            EXPECT_EQ(Textes[n], QString::number(n) + Plusieurs);
    };
    verifier(tableaux, QStringLiteral("Aucun tableau n'est concerné"), QStringLiteral("1 tableau est concerné"),
             QStringLiteral(" tableaux sont concernés"));
    verifier(regroupements, QStringLiteral("Aucun regroupement n'est concerné"),
             QStringLiteral("1 regroupement est concerné"), QStringLiteral(" regroupements sont concernés"));
}

} // namespace

namespace {

// The main window's print and preview commands with the students editor
// open: the list it shows goes to the dispatcher as a student list.
class ApercusComptes : public IFenetresImpression
{
public:
    // The counter belongs to the test. The object itself is handed over to the program, so the
    // test could not read a count stored inside it.
    int* Apercus = nullptr;
    // Reports a printer whatever the machine has, so the command does not depend on one being
    // installed.
    bool ImprimanteDisponible() override { return true; }
    void AfficherApercu(int) override { ++*Apercus; }
};

TEST_F(ElevesRegrRegroupementsTest, TheContextPrintOfTheEditorIsTheListOfItsClassOrOfItsGroupingFilter)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    int apercus = 0;
    auto fen = std::make_unique<ApercusComptes>();
    fen->Apercus = &apercus;
    // The program now uses the counting windows and returns those it had, which are put back at
    // the end.
    auto avant = InstallerFenetresImpression(std::move(fen));
    // The shared tables the program makes at start-up.
    const bool partages = !TableauImpression;
    if (partages)
        CreerTableauxPartages();

    // No grouping filter: the class of the current student.
    fenetre->sgrListEleves->SetRow(1);
    // The expected title is read from the current student's class cell. An empty class would make
    // the comparisons below meaningless, hence the assertion.
    const QString classe = fenetre->sgrListEleves->Cells(ColClasseEleve, 1);
    ASSERT_FALSE(classe.isEmpty());
    principale->ImprimerContexte(true);
    EXPECT_EQ(apercus, 1);
    // The type is the same for a class and for a grouping; PeriodeApercu tells them apart, 0 for a
    // class and 1 for a grouping.
    EXPECT_EQ(TypeApercu, 6);
    EXPECT_EQ(DossierApercu, classe);
    EXPECT_EQ(TableauApercu, classe);
    EXPECT_EQ(PeriodeApercu, 0); // a class list

    // The grouping of the filter, whichever student is current.
    const auto regroupement = ListeRgpments.back();
    fenetre->FiltrerSurRegroupement(regroupement->Id);
    ASSERT_EQ(fenetre->sgrFiltreRgr->Cells(0, 0), QString(regroupement->Nom));
    principale->ImprimerContexte(true);
    // The counter runs on from the first preview: 2 means exactly one more was shown.
    EXPECT_EQ(apercus, 2);
    EXPECT_EQ(TypeApercu, 6);
    EXPECT_EQ(DossierApercu, QString(regroupement->Nom));
    EXPECT_EQ(PeriodeApercu, 1); // a grouping list
    fenetre->FiltrerSurRegroupement(0);
    InstallerFenetresImpression(std::move(avant));
    if (partages)
        LibererTableauxPartages();
}

} // namespace

namespace {

TEST_F(ElevesRegrRegroupementsTest, TwoStudentsOnlyAccentsTellApartAreEachTakenByTheirRow)
{
    // The two look-alike students are put in place before the editor opens, so that its list is
    // filled with both.
    const auto [premiere, seconde] = qvtest::PreparerElevesSosies();
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    int ligne = -1;
    // The row is found by id. Searching by name could stop at the other student, which is the very
    // confusion under test.
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
        if (fenetre->IdEleveLigne(r) == seconde)
            ligne = r;
    ASSERT_GT(ligne, 0);

    // Ctrl+F10 names the row's own student.
    fenetre->sgrListEleves->SetRow(ligne);
    messages->Vider();
    QTest::keyClick(fenetre->sgrListEleves, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("L'élève MARTIN ELODIE a pour identifiant le n° ")
                                              + QString::number(seconde)});

    // The adding mode puts the clicked one in the grouping, then the
    // removal mode takes that one out.
    int32_t id = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Sosies"), 0, false, id), ResultatNomRegroupement::Enregistre);
    fenetre->RemplirRegroupements();
    ChoisirRegroupement(LigneRegroupement(id));
    principale->tbAjoutEleveRgrClick();
    ASSERT_TRUE(ModeAjoutRegroupement);
    // The click passes a row, and the membership must be made for that row's id. A lookup by name
    // without accents could add the other student.
    fenetre->ClicEleveModeRegroupement(ligne);
    principale->tbAjoutEleveRgrClick();
    EXPECT_EQ(Membres(id), QList<int32_t>{seconde});
    // Back: the grouping now holds Élodie too, and loses only ELODIE.
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(id, premiere));
    fenetre->FiltrerSurRegroupement(id);
    principale->tbSupprEleveRgrClick();
    ASSERT_TRUE(ModeRetraitRegroupement);
    for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
        if (fenetre->IdEleveLigne(r) == seconde)
            fenetre->ClicEleveModeRegroupement(r);
    principale->tbSupprEleveRgrClick();
    EXPECT_FALSE(ModeRetraitRegroupement);
    EXPECT_EQ(Membres(id), QList<int32_t>{premiere});
}

TEST_F(ElevesRegrRegroupementsTest, ARenameKeepsTheShownOrderAndTheGroupingFilterBlanksTheClassFilter)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Two presses on the title: ascending, then descending.
    fenetre->sgrEnteteColRgrMouseDown();
    fenetre->sgrEnteteColRgrMouseDown();
    // At least two groupings are needed below "< Nouveau >", or the order would prove nothing.
    ASSERT_GE(fenetre->sgrRegr->RowCount(), 3);
    // The last of the descending list takes a name that still sorts last.
    const int32_t dernier = fenetre->sgrRegr->GetTagCellule(0, fenetre->sgrRegr->RowCount() - 1);
    ChoisirRegroupement(fenetre->sgrRegr->RowCount() - 1);
    fenetre->sgrRegrDblClick();
    ASSERT_TRUE(fenetre->edRgpment->isVisible());
    // In descending order the smallest name comes last, so "AA" should stay on the renamed row. If
    // the rename put the list back in ascending order, it would go to the top.
    fenetre->edRgpment->setText(QStringLiteral("AA"));
    QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    ASSERT_EQ(GetNomRegroupement(dernier), QStringLiteral("AA"));
    // The expected order is built from the shown names themselves, sorted from greatest to
    // smallest, so it includes the new name.
    QStringList attendu = NomsRegroupements();
    std::sort(attendu.begin(), attendu.end(), [](const QString& a, const QString& b) { return ComparerSansAccents(a, b) > 0; });
    EXPECT_EQ(NomsRegroupements(), attendu);
    EXPECT_EQ(NomsRegroupements().last(), QStringLiteral("AA"));

    // A class filter set, then the grouping filter: the class cell empties.
    fenetre->sgrFiltreMouseDown(ColClasseEleve);
    // Row 2 of the choices is clicked next, so there must be at least three rows.
    ASSERT_GT(fenetre->sgrChoixFiltre->RowCount(), 2);
    fenetre->sgrChoixFiltreMouseDown(2);
    ASSERT_FALSE(fenetre->sgrFiltre->Cells(ColClasseEleve, 0).isEmpty());
    fenetre->FiltrerSurRegroupement(dernier);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        principale->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("/eleves_filtre_classe.png"));
    EXPECT_TRUE(fenetre->sgrFiltre->Cells(ColClasseEleve, 0).isEmpty());
    // The count is that of the whole grouping: the class filter is not only blanked in its cell,
    // it no longer restricts the list.
    EXPECT_EQ(fenetre->sgrListEleves->RowCount() - 1, CompterElevesRegroupement(dernier));
    // Without the grouping filter the list is whole again, as its cells say.
    fenetre->FiltrerSurRegroupement(0);
    EXPECT_EQ(fenetre->sgrListEleves->RowCount() - 1, static_cast<int>(ListeEleves.size()));
}

TEST_F(ElevesRegrRegroupementsTest, ACoupleCivilityOrAPurgeThatCannotBeWrittenSaysOnlyThat)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const QString responsables = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db5"));
    ASSERT_TRUE(PoserMarqueUtilisation(responsables));
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->mnCocherCivil->trigger();
    // Exactly two messages: the question, then the failure. A third would mean that a report of
    // success followed the error.
    EXPECT_EQ(messages->Textes().size(), 2) << messages->Textes().join('\n').toStdString();
    EXPECT_FALSE(messages->Textes().value(1).startsWith(QStringLiteral("Modification terminée")));
    ASSERT_TRUE(OterMarqueUtilisation(responsables));

    int32_t vide = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Vide"), 0, false, vide), ResultatNomRegroupement::Enregistre);
    // This time the groupings file is the one in use, so the purge cannot save its result.
    const QString chemin = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db6"));
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->mnSupprRegptSansElClick();
    EXPECT_EQ(messages->Textes().size(), 2) << messages->Textes().join('\n').toStdString();
    EXPECT_FALSE(messages->Textes().contains(QStringLiteral("Mise à jour des regroupements terminée !")));
    // The empty grouping is still in memory and still has its row, so the screen agrees with the
    // file that was not rewritten.
    EXPECT_EQ(GetNomRegroupement(vide), QStringLiteral("Vide"));
    EXPECT_GT(LigneRegroupement(vide), 0);
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
}

} // namespace


namespace {

// Everything the editor's commands change in memory, as text.
QStringList Memoire()
{
    // One line per record, in list order, with a letter naming the list it comes from. Comparing
    // two snapshots thus shows a changed field, a record added or lost, and a change of order.
    QStringList m;
    for (const auto& e : ListeEleves)
        m << QStringLiteral("E %1|%2|%3|%4|%5|%6|%7|%8")
                 .arg(e->Id)
                 .arg(e->Nom, e->Prenom, e->DateNaissance)
                 .arg(e->ClasseId)
                 .arg(e->CodeGep, e->CleResponsables, e->INE);
    for (const auto& p : ListeParents)
        m << QStringLiteral("P %1|%2|%3|%4|%5|%6")
                 .arg(p->Cle)
                 .arg(p->Civilite1)
                 .arg(p->Civilite2)
                 .arg(p->Nom1, p->Prenom1, p->Ville1);
    for (const auto& g : ListeRgpments)
        m << QStringLiteral("G %1|%2").arg(g->Id).arg(g->Nom);
    for (const auto& r : ListeElevesRgr)
        m << QStringLiteral("M %1|%2").arg(r->RgpmentId).arg(r->EleveId);
    for (const auto& s : ListeElSupprCla)
        m << QStringLiteral("S %1|%2").arg(s->EleveId).arg(s->AncienneClasseId);
    // The next student number is part of the state: a creation that failed must not use one up.
    m << QStringLiteral("N %1").arg(ProchainIdEleve);
    return m;
}

// A base file refused while it lives: marked in use by another workstation
// (the write bits, which root would ignore), or a folder in its place so
// that its write fails.
class FichierRefuse
{
public:
    FichierRefuse(const QString& Nom, bool Marque)
        : chemin_(ResoudreChemin(CheminBase + Nom))
        , marque_(Marque)
    {
        // The contents are read first, because the folder variant deletes the file just after.
        // EXPECT is used throughout as gtest's ASSERT macros cannot return from a constructor or a
        // destructor.
        QFile f(chemin_);
        if (f.open(QIODevice::ReadOnly))
            octets_ = f.readAll();
        f.close();
        if (marque_) {
            EXPECT_TRUE(PoserMarqueUtilisation(chemin_));
        } else {
            QFile::remove(chemin_);
            EXPECT_TRUE(QDir().mkdir(chemin_));
        }
    }
    ~FichierRefuse()
    {
        // A marked file was not altered, so only the mark is taken off. Otherwise the folder is
        // removed, which works only if it is empty, and the saved bytes are written back under the
        // same name.
        if (marque_) {
            EXPECT_TRUE(OterMarqueUtilisation(chemin_));
            return;
        }
        EXPECT_TRUE(QDir().rmdir(chemin_));
        QFile f(chemin_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets_);
    }
    // A copy would undo the refusal twice, the second time on a file already restored.
    FichierRefuse(const FichierRefuse&) = delete;
    FichierRefuse& operator=(const FichierRefuse&) = delete;

private:
    QString chemin_;
    bool marque_;
    QByteArray octets_;
};

// Every command of the list and its pages, each run on each base file it
// writes while that file is marked in use or cannot be written: it says so,
// and the lists in memory are as they were, so that no later save writes
// what the user was told failed.
TEST_F(ElevesRegrRegroupementsTest, EveryCommandRefusedOrFailedLeavesTheListsInMemoryAsTheyWere)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    const QString db1 = kFichierEleves, db5 = kFichierResponsables, db6 = kFichierRegroupements,
                  db7 = kFichierElevesRegroupements, db8 = kFichierElevesSupprimes;
    // Returns a command to run later: the key is pressed with Ctrl on the students list when the
    // table below launches it.
    const auto touche = [this](Qt::Key Key) {
        return [this, Key] { QTest::keyClick(fenetre->sgrListEleves, Key, Qt::ControlModifier); };
    };
    // The impact dialog, when it shows, answered as the user would.
    const auto repondre = [](bool Seulement) {
        // No flag records whether the dialog appeared: with a file refused early it may not, and
        // the scheduled answer then finds no such dialog and does nothing.
        qvtest::PlusTard([Seulement] {
            if (auto* dialogue = qobject_cast<TfmEnrLisElev*>(QApplication::activeModalWidget())) {
                (Seulement ? dialogue->rbElevesSeuls : dialogue->rbElevesNotes)->click();
                dialogue->Button1->click();
            }
        });
    };
    const auto supprimer = [this, repondre](bool Seulement) {
        return [this, repondre, Seulement] {
            // A student with guardians is chosen so that deleting him concerns the guardians file
            // too.
            Choisir(LigneAvecResponsables());
            const RectCellule r = fenetre->sgrListEleves->CellRect(0, fenetre->sgrListEleves->Row());
            QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {},
                              QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            repondre(Seulement);
            QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete);
        };
    };
    // A grouping and a student out of it, for the two membership modes.
    const int32_t regroupement = ListeElevesRgr.front()->RgpmentId;
    const auto ajouter = [this, regroupement] {
        // One student is enough: the first one found outside the grouping is clicked, then the
        // mode is left.
        ChoisirRegroupement(LigneRegroupement(regroupement));
        principale->tbAjoutEleveRgrClick();
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (!EstDansRegroupement(regroupement, fenetre->IdEleveLigne(r))) {
                fenetre->ClicEleveModeRegroupement(r);
                break;
            }
        principale->tbAjoutEleveRgrClick();
    };
    const auto retirer = [this, regroupement] {
        fenetre->FiltrerSurRegroupement(regroupement);
        principale->tbSupprEleveRgrClick();
        // Under the filter, row 1 is a member of the grouping.
        fenetre->ClicEleveModeRegroupement(1);
        principale->tbSupprEleveRgrClick();
        // Refused, the mode stays on with its marks: they are taken off and
        // the mode left.
        if (ModeRetraitRegroupement) {
            // A second click on the row takes its mark off. With nothing left to remove, leaving
            // the mode has nothing to write and so cannot be refused again.
            if (!fenetre->LignesAvecMarque(MarqueLigneRegroupement::ARetirer).empty())
                fenetre->ClicEleveModeRegroupement(1);
            principale->tbSupprEleveRgrClick();
        }
        fenetre->FiltrerSurRegroupement(0);
    };
    // A member of the grouping, deleted with his marks: his memberships go
    // in the same write as the base.
    const auto supprimerMembre = [this, repondre, regroupement] {
        for (int r = 1; r < fenetre->sgrListEleves->RowCount(); ++r)
            if (EstDansRegroupement(regroupement, fenetre->IdEleveLigne(r))) {
                Choisir(r);
                break;
            }
        const RectCellule r = fenetre->sgrListEleves->CellRect(0, fenetre->sgrListEleves->Row());
        QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {},
                          QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        repondre(false);
        QTest::keyClick(fenetre->sgrListEleves, Qt::Key_Delete);
    };
    // The groupings list: a name typed on a pressed row, and Delete.
    const auto nommer = [this](int Ligne, const QString& Nom) {
        // A press on the row comes before the selection and the double click, so that any earlier
        // selection gives way to this row.
        fenetre->sgrRegrMouseDown(Qt::LeftButton, Qt::NoModifier, Ligne);
        ChoisirRegroupement(Ligne);
        fenetre->sgrRegrDblClick();
        fenetre->edRgpment->setText(Nom);
        QTest::keyClick(fenetre->edRgpment, Qt::Key_Return);
    };
    const auto supprimerRegroupement = [this, regroupement] {
        fenetre->sgrRegrMouseDown(Qt::LeftButton, Qt::NoModifier, LigneRegroupement(regroupement));
        ChoisirRegroupement(LigneRegroupement(regroupement));
        messages->AjouterReponse(ReponseMessage::Oui);
        messages->AjouterReponse(ReponseMessage::Oui);
        QTest::keyClick(fenetre->sgrRegr, Qt::Key_Delete);
    };
    struct Commande
    {
        const char* Nom;
        QStringList Marques;   // the files it refuses to write while marked
        QStringList Ecritures; // the files it writes
        std::function<void()> Lancer;
    };
    // The two file lists differ where a command checks more files than it writes. The removal mode
    // is refused if the groupings file is in use, yet writes only the memberships file.
    const std::vector<Commande> commandes{
        {"Ctrl+C", {db5}, {db5}, touche(Qt::Key_C)},
        {"mnCocherCivil", {db5}, {db5}, [this] { fenetre->mnCocherCivil->trigger(); }},
        {"Ctrl+D", {db1}, {db1}, touche(Qt::Key_D)},
        {"Ctrl+R", {db1}, {db1}, touche(Qt::Key_R)},
        {"mnSupprCodeGEPEl", {db1}, {db1}, [this] { fenetre->mnSupprCodeGEPEl->trigger(); }},
        {"Ctrl+F8",
         {db1, db5},
         {db1, db5},
         [this] {
             Choisir(LigneAvecResponsables());
             QTest::keyClick(fenetre->sgrListEleves, Qt::Key_F8, Qt::ControlModifier);
         }},
        {"Ctrl+F9", {db1, db5}, {db1, db5}, touche(Qt::Key_F9)},
        {"Delete, l'élève et ses notes", {db1, db5}, {db1, db5}, supprimer(false)},
        {"Delete, l'élève seulement", {db1, db8}, {db1, db8}, supprimer(true)},
        {"mode d'ajout", {db7}, {db7}, ajouter},
        {"mode de retrait", {db6, db7}, {db7}, retirer},
        {"Delete d'un membre, l'élève et ses notes", {db1, db5, db7}, {db1, db7}, supprimerMembre},
        {"nouveau regroupement", {db6}, {db6}, [nommer] { nommer(0, QStringLiteral("Chorale")); }},
        {"regroupement renommé", {db6}, {db6},
         [this, nommer, regroupement] { nommer(LigneRegroupement(regroupement), QStringLiteral("Chorale")); }},
        {"Delete d'un regroupement", {db6, db7}, {db6, db7}, supprimerRegroupement},
    };
    // Marked files come from the first list and unwritable ones from the second. The removal mode
    // thus runs three times: groupings file marked, memberships file marked, memberships file
    // unwritable.
    for (const Commande& c : commandes)
        for (const bool marque : {true, false})
            for (const QString& fichier : marque ? c.Marques : c.Ecritures) {
                SCOPED_TRACE(std::string(c.Nom) + (marque ? " marque " : " ecriture ") + fichier.toStdString());
                // Taken before each run, so that a difference points to the command and file named
                // in the trace, not to an earlier run.
                const QStringList avant = Memoire();
                {
                    // Lives only for this block: the file is back before the next run starts.
                    const FichierRefuse refus(fichier, marque);
                    messages->Vider();
                    c.Lancer();
                    // It said so.
                    const auto& boites = messages->Messages();
                    // A question does not count: at least one box must be of the error type.
                    EXPECT_TRUE(std::any_of(boites.begin(), boites.end(),
                                            [](const auto& b) { return b.type == TypeMessage::Erreur; }))
                        << messages->Textes().join(QLatin1Char('|')).toStdString();
                }
                EXPECT_EQ(Memoire(), avant);
                // A mode left on would turn the next command's clicks into membership changes.
                EXPECT_FALSE(ModeAjoutRegroupement || ModeRetraitRegroupement);
            }
}

// A student's save whose students or guardians file cannot be written: the
// lists go back (the student, his record, the next number), the page keeps
// what was typed, and leaving the panel again, the file back, saves it.
TEST_F(ElevesRegrRegroupementsTest, AStudentsSaveThatFailsGivesTheListsBackAndKeepsWhatWasTyped)
{
    NiveauAcces = 2;
    ASSERT_TRUE(Ouvrir());
    // Four runs: an existing student, then a new one, each with the students file and then the
    // guardians file unwritable. In each run a failed save is followed by a successful one.
    for (const bool nouveau : {false, true})
        for (const QString& fichier : {kFichierEleves, kFichierResponsables}) {
            SCOPED_TRACE((nouveau ? "nouveau " : "modifie ") + fichier.toStdString());
            const QStringList avant = Memoire();
            // A new student's name ends with the last character of the file's name, so that each
            // of the two creations has its own name and the lookup at the end finds the right
            // record.
            const QString nom = nouveau ? QStringLiteral("NOUVEAU") + fichier.right(1) : QStringLiteral("CHANGE");
            if (nouveau) {
                const RectCellule r = fenetre->sgrListEleves->CellRect(0, 0);
                const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                // The press selects the new-student row and the double click opens it for entry,
                // both through the real mouse path.
                QTest::mouseClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {}, centre);
                QTest::mouseDClick(fenetre->sgrListEleves->viewport(), Qt::LeftButton, {}, centre);
                fenetre->edPrenom->setText(QStringLiteral("Paul"));
                fenetre->edDateNaiss->setText(QStringLiteral("01/02/2012"));
                fenetre->edClasse->setText(QStringLiteral("6A"));
                fenetre->edResp1[1]->setText(QStringLiteral("Marc"));
            } else {
                fenetre->sgrListEleves->SetRow(LigneAvecResponsables());
                fenetre->sgrListElevesDblClick();
            }
            ASSERT_TRUE(fenetre->Edition());
            fenetre->edNom->setText(nom);
            fenetre->edResp1[0]->setText(nom);
            fenetre->edResp1[5]->setText(QStringLiteral("Lyon"));
            {
                const FichierRefuse refus(fichier, false);
                messages->Vider();
                // Leaving the panel starts the save while the file cannot be written, and must
                // produce at least one message.
                fenetre->pnDetailEleveExit();
                EXPECT_FALSE(messages->Textes().isEmpty());
            }
            EXPECT_EQ(Memoire(), avant);
            // Still editing: the typed values stay in the fields although the lists have gone
            // back, so the user can try again without typing them anew.
            EXPECT_TRUE(fenetre->Edition());
            EXPECT_EQ(fenetre->edNom->text(), nom);
            EXPECT_EQ(fenetre->edResp1[0]->text(), nom);
            EXPECT_EQ(fenetre->edResp1[5]->text(), QStringLiteral("Lyon"));

            messages->Vider();
            // The folder is gone and the file restored, so the same gesture now saves what was
            // left in the fields.
            fenetre->pnDetailEleveExit();
            EXPECT_FALSE(fenetre->Edition());
            const auto eleve = ChercherPremier(ListeEleves, [&](const TEleve& e) { return QString(e.Nom) == nom; });
            ASSERT_TRUE(eleve);
            // The guardians are reached through the student's own key, which checks that the two
            // records saved by the retry are linked.
            const auto parent = ChercherResponsablesParCle(ListeParents, eleve->CleResponsables);
            ASSERT_TRUE(parent);
            EXPECT_EQ(QString(parent->Ville1), QStringLiteral("Lyon"));
        }
}

} // namespace
