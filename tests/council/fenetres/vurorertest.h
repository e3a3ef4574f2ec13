#pragma once
// The ground of the council and comment-window tests: the demonstration
// set with the main window, the class synthesis Nom of "Conseils de classe"
// opened in the table window as the main window's open command does it,
// the council globals given back at the end.
#include "commun/fenetres/modale.h"
#include "commun/gardes.h"

#include "../../shell/fenetres/principaledemotest.h"

#include "council/fenetres/memoappreciation.h"
#include "council/globalesvurorer.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <functional>

namespace qvtest {

class VurorerTest : public PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        if (!qv::TableauOuvert)
            qv::CreerTableauxPartages();
        PrincipaleDemoTest::SetUp();
        qv::Options.ProfConsulterSynthesesProtegees = false;
        qv::Options.PPOuvrirSynthesesOccupees = false;
    }
    void TearDown() override
    {
        using namespace qv;
        if (fmTableau) {
            TableauModifie = false;
            principale->mnFermerTabSynthClick();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrincipaleDemoTest::TearDown();
    }

    // The synthesis folder window on "Conseils de classe", with Nom chosen.
    void ChoisirSynthese(const QString& Nom)
    {
        using namespace qv;
        principale->Action(QStringLiteral("mnDossiersdebulletins1"))->trigger();
        TfmDossiersBulletins* f = fmDossiersBulletins.data();
        f->NomsDossiers->setCurrentRow(static_cast<int>(Textes(f->NomsDossiers).indexOf("Conseils de classe")));
        f->NomsTableaux->setCurrentRow(static_cast<int>(Textes(f->NomsTableaux).indexOf(Nom)));
    }
    // The teacher folder "KELLER   Anja" with its table Nom chosen.
    void ChoisirTableauProfesseur(const QString& Nom)
    {
        using namespace qv;
        principale->Action(QStringLiteral("mnDossProf"))->trigger();
        TfmDossiersProfesseurs* f = fmDossiersProfesseurs.data();
        f->NomsDossiers->setCurrentRow(static_cast<int>(Textes(f->NomsDossiers).indexOf("KELLER   Anja")));
        f->NomsTableaux->setCurrentRow(static_cast<int>(Textes(f->NomsTableaux).indexOf(Nom)));
    }
    // Clicked, emptied and typed key by key, as the user does.
    static void TaperMemo(qv::TMemoAppreciation* Memo, const QString& Texte)
    {
        QTest::mouseClick(Memo->viewport(), Qt::LeftButton);
        Memo->selectAll();
        QTest::keyClick(Memo, Qt::Key_Backspace);
        for (QChar c : Texte)
            QTest::sendKeyEvent(QTest::Click, Memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The photo button of a comment window: the photo window against the
    // window's right edge, tops level, following a resize, and closed by
    // the button again; the photo command's state follows the button.
    static void VerifierBoutonPhoto(QWidget& Fenetre, QAbstractButton& Bouton)
    {
        using namespace qv;
        Garder<bool> afficher(AfficherPhoto);
        AfficherPhoto = false;
        ASSERT_FALSE(Bouton.isChecked());
        Bouton.click();
        EXPECT_TRUE(AfficherPhoto);
        ASSERT_TRUE(DlgPhoto);
        EXPECT_TRUE(DlgPhoto->isVisible());
        EXPECT_EQ(DlgPhoto->pos(), QPoint(Fenetre.frameGeometry().right() + 1, Fenetre.frameGeometry().top()));
        if (qEnvironmentVariableIsSet("QV_CAPTURE")) {
            Fenetre.grab().save(qEnvironmentVariable("QV_CAPTURE") + "_" + Fenetre.objectName() + ".png");
            DlgPhoto->grab().save(qEnvironmentVariable("QV_CAPTURE") + "_photo.png");
        }
        Fenetre.resize(Fenetre.width() + 40, Fenetre.height());
        EXPECT_EQ(DlgPhoto->x(), Fenetre.frameGeometry().right() + 1);
        Bouton.click();
        EXPECT_FALSE(AfficherPhoto);
        EXPECT_FALSE(DlgPhoto);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void OuvrirSynthese(const QString& Nom)
    {
        ChoisirSynthese(Nom);
        principale->mnOuvrirTabSynthClick();
        ASSERT_TRUE(qv::fmTableau);
    }
    // The table window's row of the student numbered Id chosen, as a click
    // on it does; false when the table does not show him.
    static bool ChoisirEleveTableau(int32_t Id)
    {
        qv::TGrilleString* noms = qv::fmTableau->grNoms;
        for (int r = 0; r < noms->RowCount(); ++r)
            if (noms->Cells(3, r) == QString::number(Id)) {
                noms->SetRow(r);
                qv::fmTableau->grNomsClick();
                return true;
            }
        return false;
    }
    // A window's photo button on the sosies of PreparerSosiesPhoto, pressed
    // on the second one's row: "Pas de photo", then the first one's photo as
    // the table's row moves to her; the button closes the window again.
    static void VerifierPhotoSosies(QAbstractButton& Bouton, int32_t Premiere, int32_t Seconde)
    {
        using namespace qv;
        Garder<bool> afficher(AfficherPhoto);
        AfficherPhoto = false;
        ASSERT_TRUE(ChoisirEleveTableau(Seconde));
        Bouton.click();
        ASSERT_TRUE(DlgPhoto);
        EXPECT_TRUE(DlgPhoto->pnPhoto->isVisible());
        EXPECT_FALSE(DlgPhoto->imgPhoto->isVisible());
        ASSERT_TRUE(ChoisirEleveTableau(Premiere));
        EXPECT_TRUE(DlgPhoto->imgPhoto->isVisible());
        Bouton.click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(DlgPhoto);
    }
    QByteArray Lire(const QString& Relatif) const
    {
        QFile f(qv::CheminBase + Relatif);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    Garder<bool> modifie_{qv::TableauModifie};
    Garder<bool> vurorerModifie_{qv::VurorerModifie};
    Garder<QString> cheminVurorer_{qv::CheminVurorer};
    Garder<uint8_t> ordre_{qv::OrdreParcours};
    Garder<uint8_t> graphique_{qv::TypeGraphiqueBilan};
    Garder<int> bilan_{qv::TypeBilanAvis};
    Garder<bool> modeParents_{qv::ModeRemarquesParents};
};

} // namespace qvtest
