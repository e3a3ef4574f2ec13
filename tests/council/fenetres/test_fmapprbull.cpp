// The general comments entry on the class synthesis 3A of the demonstration
// set: the three texts and the road-safety mark stored on a move, the
// rights of a main teacher, the recap read from the teachers' tables, and
// the synthesis folder's bank.
#include "vurorertest.h"

#include "commun/affichage.h"
#include "commun/comptebips.h"
#include "commun/fenetres/routessaisie.h"
#include "commun/textescp1252.h"

#include "council/banqueappreciations.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/fmapprbull.h"
#include "council/fenetres/memoappreciation.h"
#include "council/recapitulatifappreciations.h"
#include "platform/cp1252.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/grillestring.h"
#include "tables/procedurestableaux.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class FmApprBullTest : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        VurorerTest::SetUp();
        NiveauAcces = 2;
        OuvrirSynthese("3A");
        fmTableau->grNoms->SetRow(0);
        fmTableau->grNomsClick();
    }
    void TearDown() override
    {
        delete fmApprBull.data();
        VurorerTest::TearDown();
    }
    TfmApprBull& Montrer()
    {
        auto* f = new TfmApprBull(principale.get());
        fmApprBull = f;
        f->setModal(false);
        f->show();
        return *f;
    }
    // The first subject column of the period fed by a teacher table.
    int ColonneLiee(int Periode) const
    {
        for (int i = 0; i < TableauOuvert->GetNombreColonnes(Periode, true); ++i)
            if (!TableauOuvert->GetNomTableauLien(i, Periode).isEmpty())
                return i;
        return -1;
    }
};

// The photo button on two students only an accent tells apart: each one's
// own photo, the window following the table's row.
TEST_F(FmApprBullTest, LaPhotoEstCelleDeLEleveMemeSiSeulUnAccentLeDistingue)
{
    // The synthesis opened again on the two students.
    principale->mnFermerTabSynthClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto [premiere, seconde] = qvtest::PreparerSosiesPhoto(dossier, QStringLiteral("3A"));
    OuvrirSynthese("3A");
    TfmApprBull& f = Montrer();
    VerifierPhotoSosies(*f.bPhoto, premiere, seconde);
}

} // namespace

TEST_F(FmApprBullTest, LesTroisTextesEtLAttestationSontRangesEnChangeantDEleve)
{
    TfmApprBull& f = Montrer();
    const int t = TableauOuvert->GetPeriodeCourante();
    EXPECT_EQ(f.TabControl1->count(), fmTableau->TabSet1->count());
    EXPECT_TRUE(f.lbObservation->text().endsWith(" (cadre 3)"));
    EXPECT_TRUE(f.lbComportement->text().endsWith(" (cadre 2)"));
    EXPECT_EQ(f.mVieScolaire->Longueur(), 150);
    TableauModifie = false;
    TaperMemo(f.Memo1, QStringLiteral("Trimestre encourageant"));
    TaperMemo(f.Memo2, QStringLiteral("Poli"));
    // A text reaching the memo with a line break (pasted by another road)
    // is stored as one line, the school-life remark as the other two.
    f.mVieScolaire->setPlainText(QStringLiteral("Deux retards\nen janvier"));
    f.Memo2->setPlainText(f.Memo2->toPlainText() + QStringLiteral("\r\net calme"));
    f.cbAssrEl->setChecked(!TableauOuvert->GetAfficherRang(t, 0));
    const bool attestation = f.cbAssrEl->isChecked();
    f.cbAssrEl->click();
    f.cbAssrEl->click();
    EXPECT_TRUE(TableauModifie);
    f.btnSuivant->click();
    EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0), "Trimestre encourageant/ -- /Poliet calme/ -- /Deux retardsen janvier");
    EXPECT_EQ(TableauOuvert->GetAfficherRang(t, 0), attestation);
    EXPECT_EQ(fmTableau->grNotes->Cells(Options.NombreMaxColonnes, 0), TableauOuvert->GetAppreciation(t, 0));
    EXPECT_EQ(fmTableau->grNoms->Row(), 1);
}

// Another tab stores the student on the tab left, then the table window and
// the synthesis follow the tab chosen.
TEST_F(FmApprBullTest, UnChangementDOngletRangeLEleveEtLeTableauSuit)
{
    TfmApprBull& f = Montrer();
    TGrilleTableau& T = *TableauOuvert;
    const int t = T.GetPeriodeCourante();
    const int autre = t == 0 ? 1 : 0;
    TaperMemo(f.Memo1, QStringLiteral("Bon trimestre"));
    f.TabControl1->setCurrentIndex(autre);
    EXPECT_TRUE(T.GetAppreciation(t, 0).startsWith("Bon trimestre/ -- /"));
    EXPECT_EQ(fmTableau->TabSet1->currentIndex(), autre);
    EXPECT_EQ(T.GetPeriodeCourante(), autre);
    EXPECT_EQ(f.Memo1->toPlainText(), T.GetAppreciation(autre, 0).section(QStringLiteral("/ -- /"), 0, 0));
}

TEST_F(FmApprBullTest, UnProfesseurPrincipalSansLOptionNeSaisitQueLaVieScolaire)
{
    NiveauAcces = 1;
    Options.SaisieSynthesesNiveau1 = false;
    TfmApprBull& f = Montrer();
    EXPECT_TRUE(f.Memo1->isReadOnly());
    EXPECT_TRUE(f.Memo2->isReadOnly());
    EXPECT_FALSE(f.mVieScolaire->isReadOnly());
    EXPECT_FALSE(f.sbtnBanqAppr->isVisible());
    EXPECT_FALSE(f.sbtnAjoutAppr->isVisible());
    EXPECT_FALSE(f.spdBQAppr->isEnabled());
    delete fmApprBull.data();
    Options.SaisieSynthesesNiveau1 = true;
    TfmApprBull& g = Montrer();
    EXPECT_FALSE(g.Memo1->isReadOnly());
    EXPECT_TRUE(g.sbtnBanqAppr->isVisible());
}

TEST_F(FmApprBullTest, LeRecapitulatifLitLesTableauxDesProfesseursSansToucherAUneMarqueEtrangere)
{
    const int t = TableauOuvert->GetPeriodeCourante();
    const int i = ColonneLiee(t);
    ASSERT_GE(i, 0);
    TfmApprBull& f = Montrer();
    const QList<LigneRecapitulatif> lignes = RecapitulatifEleve(*TableauOuvert, t, 0);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(f.strgRecapbull->RowCount(), lignes.size() + 1);
    EXPECT_EQ(f.strgRecapbull->Cells(0, 0), "Matière/Professeur");
    const auto liee = std::find_if(lignes.begin(), lignes.end(), [i](const auto& l) { return l.Colonne == i; });
    ASSERT_NE(liee, lignes.end());
    EXPECT_FALSE(liee->Anomalie);

    // The teacher's table marked in use by another workstation.
    QString chemin;
    ConstruireCheminTableau(CheminBase, TableauOuvert->GetNomDossierLien(i, t), TableauOuvert->GetNomTableauLien(i, t),
                            chemin, FichierTableau, false);
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    f.AfficherEleve();
    const QList<LigneRecapitulatif> marquees = RecapitulatifEleve(*TableauOuvert, t, 0);
    const auto ouverte = std::find_if(marquees.begin(), marquees.end(), [i](const auto& l) { return l.Colonne == i; });
    ASSERT_NE(ouverte, marquees.end());
    EXPECT_TRUE(ouverte->Anomalie);
    EXPECT_EQ(ouverte->Appreciation, "Tableau ouvert");
    bool montre = false;
    for (int r = 1; r < f.strgRecapbull->RowCount(); ++r)
        montre = montre || f.strgRecapbull->Cells(2, r) == "Tableau ouvert";
    EXPECT_TRUE(montre);
    EXPECT_TRUE(EstMarqueUtilisation(chemin));
    OterMarqueUtilisation(chemin);
}

TEST_F(FmApprBullTest, LaBanqueDuDossierDeSyntheses)
{
    // From an empty bank: the set ships one for its councils.
    QFile::remove(CheminBase + QStringLiteral("Synth/Doss1/Appr.txt"));
    TfmApprBull& f = Montrer();
    const int t = TableauOuvert->GetPeriodeCourante();
    TaperMemo(f.Memo2, QStringLiteral("Attitude exemplaire"));
    EXPECT_FALSE(f.CibleMemo1);
    EXPECT_EQ(f.sbtnBanqAppr->y(), f.Memo2->y());
    EXPECT_EQ(f.sbtnAjoutAppr->y(), f.Memo2->y() + 35);
    f.sbtnAjoutAppr->click();
    EXPECT_EQ(messages->Textes(), QStringList{"Ajout de l'appréciation effectué."});
    TBanqueAppreciations banque;
    banque.Lire(Lire("Synth/Doss1/Appr.txt"));
    EXPECT_EQ(banque.Listes[1], QStringList{"Attitude exemplaire"});

    qvtest::QuandModale<TdlgAppr>([](TdlgAppr& b) {
        EXPECT_EQ(b.TabSet1->count(), 2);
        EXPECT_EQ(b.TabSet1->tabText(0), "Observation du conseil de classe :");
        EXPECT_EQ(b.TabSet1->currentIndex(), 1);
        ASSERT_EQ(b.ListeAppr2->count(), 1);
        b.ListeAppr2->item(0)->setSelected(true);
        b.Button1->click();
    });
    f.sbtnBanqAppr->click();
    EXPECT_EQ(f.Memo2->toPlainText(), "Attitude exemplaire Attitude exemplaire");

    // Save all: an observation and a behaviour without school life.
    TableauOuvert->SetAppreciation(t, 1, QStringLiteral("/ -- /Discret/ -- /"));
    messages->Vider();
    f.spdBQAppr->click();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith("Toutes les appréciations de la période "));
    banque.Lire(Lire("Synth/Doss1/Appr.txt"));
    EXPECT_TRUE(banque.Listes[0].contains(""));
    EXPECT_TRUE(banque.Listes[1].contains("Discret"));
    EXPECT_TRUE(banque.Listes[1].contains("Attitude exemplaire Attitude exemplaire"));
}

TEST_F(FmApprBullTest, LeBoutonPhotoMontreLaPhotoContreLeBordDroit)
{
    TfmApprBull& f = Montrer();
    VerifierBoutonPhoto(f, *f.bPhoto);
}

TEST_F(FmApprBullTest, UnTexteHorsDuCodeDesFichiersEstGardeCommeLeFichierLeTient)
{
    // Each memo by another road; the synthesis file then holds each text as
    // typed, within its code page: no "?" where a space or a sign was, the
    // nearest letter where the code page lacks one ("M. Lukasz"), and the
    // memo beeps for what it changed or removed.
    qvtest::CompteBips bips;
    TfmApprBull& f = Montrer();
    const int t = TableauOuvert->GetPeriodeCourante();
    const auto routes = qvtest::RoutesSaisie();
    QStringList saisis, gardes;
    for (const auto& cas : qvtest::CasHorsCp1252()) {
        saisis << cas.Saisi;
        gardes << cas.Garde;
    }
    const QString saisi = saisis.join(QLatin1Char('|'));
    const QString garde = gardes.join(QLatin1Char('|'));
    const QString court = QStringLiteral("Bravo\u202F! \u0141ukasz, niveau \u2265 15, e\u0301nergie \U0001F600");
    const QString courtGarde = QStringLiteral("Bravo\u00A0! Lukasz, niveau  15, énergie ");
    TaperMemo(f.Memo1, QString());
    bips.n = 0;
    routes[2].Saisir(f.Memo1, saisi); // Ctrl+V
    EXPECT_EQ(bips.n, 1);
    TaperMemo(f.Memo2, court); // keys: "Ł" and "≥" at least beep
    EXPECT_GE(bips.n, 1 + 2);
    TaperMemo(f.mVieScolaire, QString());
    bips.n = 0;
    routes[4].Saisir(f.mVieScolaire, court); // a drop
    EXPECT_EQ(bips.n, 1);
    EXPECT_EQ(f.Memo1->toPlainText(), garde);
    EXPECT_EQ(f.Memo2->toPlainText(), courtGarde);
    EXPECT_EQ(f.mVieScolaire->toPlainText(), courtGarde);
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_fmapprbull_cp1252.png"));
    f.btnSuivant->click();
    const QString stocke = garde + QStringLiteral("/ -- /") + courtGarde + QStringLiteral("/ -- /") + courtGarde;
    EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0), stocke);
    principale->Action(QStringLiteral("mnEnregistrerTabSynth"))->trigger();
    QFile fichier(TableauOuvert->Chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    EXPECT_TRUE(octets.contains(VersCp1252(stocke)));
    EXPECT_FALSE(octets.contains("Bravo?"));
    EXPECT_TRUE(octets.contains("M. Lukasz"));
    EXPECT_TRUE(octets.contains("Bravo\xA0! Lukasz, niveau  15, \xE9nergie "));

    // Added to the bank, the no-break space stays one.
    TaperMemo(f.Memo2, QString());
    routes[1].Saisir(f.Memo2, QStringLiteral("Bravo\u202F!")); // an input method
    f.sbtnAjoutAppr->click();
    TBanqueAppreciations banque;
    banque.Lire(Lire("Synth/Doss1/Appr.txt"));
    EXPECT_TRUE(banque.Listes[1].contains(QStringLiteral("Bravo\u00A0!")));
    EXPECT_TRUE(Lire("Synth/Doss1/Appr.txt").contains("Bravo\xA0!"));
}

// No title-bar buttons: the window closes by "OK" or "Annuler" only. Escape
// and a close the window system asks for (a close button its manager draws
// all the same, Alt+F4) leave it open with what was typed; "Annuler" then
// closes it as ever, and "OK" stores what was typed.
TEST_F(FmApprBullTest, SansBoutonsDeTitreCeQuiEstTapeNeSePerdPas)
{
    for (const bool valider : {false, true}) {
        SCOPED_TRACE(valider ? "OK" : "Annuler");
        TfmApprBull& f = Montrer();
        const Qt::WindowFlags drapeaux = f.windowFlags();
        EXPECT_FALSE(drapeaux & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint))
            << drapeaux;
        EXPECT_TRUE(drapeaux & Qt::WindowTitleHint);
        const int t = TableauOuvert->GetPeriodeCourante();
        const QString avant = TableauOuvert->GetAppreciation(t, 0);
        TaperMemo(f.Memo1, QStringLiteral("Tapé puis gardé"));
        QTest::keyClick(f.Memo1, Qt::Key_Escape);
        ASSERT_TRUE(fmApprBull);
        EXPECT_TRUE(f.isVisible());
        // As the window manager asks it: through the window system.
        ASSERT_TRUE(f.windowHandle());
        f.windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(fmApprBull);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Tapé puis gardé"));
        EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0), avant);
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_fmapprbull_fermeture.png"));
        (valider ? f.btnOK : f.btnAnnuler)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(fmApprBull);
        EXPECT_EQ(TableauOuvert->GetAppreciation(t, 0).startsWith(QStringLiteral("Tapé puis gardé/ -- /")), valider);
    }
}
