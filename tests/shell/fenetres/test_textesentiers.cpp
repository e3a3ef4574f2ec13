// Every window of the program opened at its opening size on the
// demonstration set, on a 1366 x 768 screen at 96 dpi: no text a user must
// read is shown cut.
#include "commun/affichage.h"
#include "commun/fenetres/textesentiers.h"

#include "../../council/fenetres/vurorertest.h"

#include "platform/fenetres/boitemessageqt.h"
#include "printing/fenetres/dlgconfigurationimpression.h"
#include "printing/fenetres/fmimprimer.h"
#include "shell/fenetres/fmelevesregr.h"
#include "base/fenetres/fmclosevprofcons.h"
#include "base/fenetres/fmopenprofcons.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgappreciations.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/fmoptionsapprprof.h"
#include "council/graphes/fenetres/fmoptionsgraph.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/dlgselectionpagesimprimees.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmformateleves.h"
#include "shell/fenetres/dlgacces.h"
#include "shell/fenetres/dlgplan.h"
#include "shell/fenetres/dlgtrombinoscope.h"
#include "shell/fenetres/fmaccueil.h"
#include "shell/fenetres/fmenrliselev.h"
#include "shell/fenetres/fmpatientez.h"
#include "tables/fenetres/fmajoutexamsimul.h"
#include "tables/fenetres/fmexporttabsynth.h"
#include "tables/fenetres/fminsereleve.h"
#include "tables/fenetres/fmlegendetabsynth.h"
#include "tables/fenetres/fmrecuptabendommage.h"
#include "council/fenetres/dlgvurorer.h"
#include "tables/fenetres/grillestring.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTimer>

#include <memory>

using namespace qv;

namespace {

// With QV_GARDER_APERCU set, each window checked is kept as a picture there
// (the prefix and the window's class), to be looked at.
void GarderImage(QWidget* Fenetre)
{
    if (!qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        return;
    const QString classe = QString::fromLatin1(Fenetre->metaObject()->className()).remove(QStringLiteral("qv::"));
    Fenetre->grab().save(qEnvironmentVariable("QV_GARDER_APERCU") + QLatin1Char('-') + classe + QStringLiteral(".png"));
}

class TextesEntiersTest : public qvtest::VurorerTest
{
protected:
    void SetUp() override
    {
        VurorerTest::SetUp();
        // As the program opens: the main window fills the screen.
        principale->showMaximized();
        NiveauAcces = 2;
    }

    // Every window that shows while Commande runs (modal ones included),
    // checked once it has laid itself out, then closed; and the findings.
    // Explorer, when given, acts in each window before it closes (its own
    // buttons open the windows under it, which the same probe sees).
    QStringList Parcourir(const std::function<void()>& Commande,
                          const std::function<void(QWidget*)>& Explorer = {})
    {
        QStringList constats;
        QSet<QWidget*> vues;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                vues.insert(w);
        const auto fenetresFilles = principale->ZoneMdi()->subWindowList();
        // A timer does not fire again while its handler runs: the windows a
        // window's buttons open are seen by a probe of their own.
        std::function<void()> sonder = [&] {
            QList<QPointer<QWidget>> fenetres;
            for (QWidget* w : QApplication::topLevelWidgets())
                fenetres.append(w);
            for (QWidget* w : fenetres) {
                if (!w || !w->isVisible() || vues.contains(w) || w->inherits("QMenu"))
                    continue;
                vues.insert(w);
                Examiner(w, constats);
                if (Explorer) {
                    QTimer sondeInterieure;
                    sondeInterieure.setInterval(20);
                    QObject::connect(&sondeInterieure, &QTimer::timeout, [&] { sonder(); });
                    sondeInterieure.start();
                    Explorer(w);
                }
                if (!w)
                    continue;
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
                // Windows kept between uses show again for another view.
                if (!w->isVisible())
                    vues.remove(w);
            }
        };
        QTimer sonde;
        sonde.setInterval(20);
        QObject::connect(&sonde, &QTimer::timeout, [&] { sonder(); });
        sonde.start();
        Commande();
        QCoreApplication::processEvents();
        sonde.stop();
        for (QMdiSubWindow* cadre : principale->ZoneMdi()->subWindowList()) {
            if (fenetresFilles.contains(cadre) || !cadre->widget())
                continue;
            Examiner(cadre->widget(), constats);
            if (Explorer)
                Explorer(cadre->widget());
            cadre->close();
        }
        return constats;
    }

    static void Examiner(QWidget* Fenetre, QStringList& Constats)
    {
        QCoreApplication::processEvents();
        GarderImage(Fenetre);
        const auto verifier = [&] {
            for (const QString& constat : qvtest::TextesCoupes(Fenetre) + qvtest::RadiosQuiSeDecochent(Fenetre) +
                                              qvtest::HorsEcran(Fenetre))
                if (!Constats.contains(Fenetre->windowTitle() + QStringLiteral(" : ") + constat))
                    Constats.append(Fenetre->windowTitle() + QStringLiteral(" : ") + constat);
        };
        verifier();
        // Every page of its tabs, as a user turns them.
        for (QTabWidget* onglets : Fenetre->findChildren<QTabWidget*>()) {
            if (!onglets->isVisibleTo(Fenetre))
                continue;
            const int courant = onglets->currentIndex();
            for (int i = 0; i < onglets->count(); ++i) {
                if (i == courant || !onglets->isTabEnabled(i))
                    continue;
                onglets->setCurrentIndex(i);
                QCoreApplication::processEvents();
                verifier();
            }
            onglets->setCurrentIndex(courant);
        }
    }
};

// Empty, or the findings one a line in the failure's text.
::testing::AssertionResult Aucun(const QStringList& Constats)
{
    if (Constats.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Constats.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(TextesEntiersTest, UneBoiteDeMessageEstAussiLargeQueSonTitre)
{
    const auto boite = CreerBoiteMessage(TypeMessage::Avertissement, QStringLiteral("Erreur sur le mot de passe. "),
                                         BoutonsMessage::Ok, principale.get());
    boite->show();
    QCoreApplication::processEvents();
    EXPECT_GE(boite->width(), LargeurTitreBoite(boite->windowTitle(), boite->font()));
}

TEST_F(TextesEntiersTest, LeDialogueDImpressionMontreChaqueContenuEntier)
{
    OuvrirSynthese(QStringLiteral("3A"));
    auto fenetre = std::make_unique<TfmImprimer>(principale.get());
    fenetre->show();
    auto* onglets = fenetre->findChild<QTabWidget*>();
    ASSERT_TRUE(onglets);
    for (int onglet = 0; onglet < onglets->count(); ++onglet) {
        fenetre->ChoisirOnglet(onglet);
        QCoreApplication::processEvents();
        EXPECT_TRUE(Aucun(qvtest::TextesCoupes(fenetre.get()) + qvtest::RadiosQuiSeDecochent(fenetre.get())))
            << "onglet " << onglet;
    }
    fenetre->ChoisirOnglet(0);
    fenetre->rbBilanCC->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(fenetre->gbContenu->isVisible());
    GarderImage(fenetre.get());
    EXPECT_TRUE(Aucun(qvtest::TextesCoupes(fenetre.get())));
}

TEST_F(TextesEntiersTest, LesChoixDUnEleveEtDesClassesDuDialogueDImpressionMontrentLeursNomsEntiers)
{
    // The student and class lists are filled while hidden: shown by a
    // choice, each shows its longest name whole, the short codes of a
    // selection of classes ("6A") too.
    OuvrirSynthese(QStringLiteral("3A"));
    auto fenetre = std::make_unique<TfmImprimer>(principale.get());
    fenetre->show();
    QCoreApplication::processEvents();
    QStringList constats;
    const std::pair<int, QAbstractButton*> choix[] = {
        {0, fenetre->rb1Eleve},          {0, fenetre->rbAPartirde},          {0, fenetre->rbSelClasses},
        {1, fenetre->rb1EleveReleve},    {1, fenetre->rbAPartirDeReleves},   {1, fenetre->rbSelClassesReleves},
    };
    for (const auto& [onglet, bouton] : choix) {
        fenetre->ChoisirOnglet(onglet);
        bouton->click();
        QCoreApplication::processEvents();
        GarderImage(fenetre.get());
        // The box around a selection of classes is narrower than its list's
        // own wish, and the list shows every class: its items are judged.
        const bool selection = bouton == fenetre->rbSelClasses || bouton == fenetre->rbSelClassesReleves;
        for (const QString& constat : qvtest::TextesCoupes(fenetre.get()))
            if (!selection || constat.startsWith(QStringLiteral("QListWidget")))
                constats.append(bouton->objectName() + QStringLiteral(" : ") + constat);
    }
    EXPECT_GT(fenetre->cb1EleveBulletin->count(), 20);
    EXPECT_GT(fenetre->lbClassesBulletins->count(), 3);
    EXPECT_TRUE(Aucun(constats));
}

TEST_F(TextesEntiersTest, LePlanDeClasseOuvreDansLEcranEtSonBureauSeDefileEnVue)
{
    // The plan's sheet is the screen's size; its window takes the available
    // area and its scroll box reaches the desk at the sheet's bottom.
    bool vu = false;
    qvtest::QuandModale<TDlgPlan>([&vu](TDlgPlan& Plan) {
        vu = true;
        QCoreApplication::processEvents();
        GarderImage(&Plan);
        EXPECT_TRUE(Aucun(qvtest::HorsEcran(&Plan)));
        const QRect zone = Plan.screen()->availableGeometry();
        EXPECT_TRUE(zone.contains(Plan.frameGeometry()));
        QScrollBar* barre = Plan.scPlan->verticalScrollBar();
        barre->setValue(barre->maximum());
        QCoreApplication::processEvents();
        const QWidget* vue = Plan.scPlan->viewport();
        const QPoint basFeuille = Plan.Plan->mapTo(&Plan, QPoint(0, Plan.Plan->height() - 1));
        EXPECT_LE(basFeuille.y(), vue->mapTo(&Plan, QPoint(0, vue->height() - 1)).y());
        EXPECT_TRUE(zone.contains(Plan.mapToGlobal(basFeuille)));
        static_cast<QDialog&>(Plan).reject();
    });
    principale->mnPlanClasseClick();
    EXPECT_TRUE(vu);
}

TEST_F(TextesEntiersTest, LaConfigurationDeLImpressionMontreLaNoteDuFichierPdfEntiere)
{
    // Opened on a printer, then "Fichier PDF" chosen: its note shows then.
    TDlgConfigurationImpression dialogue(principale.get());
    dialogue.cbImprimantes->insertItem(0, QStringLiteral("Imprimante du secrétariat"));
    dialogue.cbImprimantes->setCurrentIndex(0);
    dialogue.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialogue.lbPdf->isVisible());
    dialogue.cbImprimantes->setCurrentIndex(dialogue.cbImprimantes->findText(QStringLiteral("Fichier PDF")));
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialogue.lbPdf->isVisible());
    GarderImage(&dialogue);
    EXPECT_TRUE(Aucun(qvtest::TextesCoupes(&dialogue)));
}

TEST_F(TextesEntiersTest, LaListeDesRegroupementsMontreChaqueNomEntier)
{
    principale->mnElevesRegrClick();
    auto* fenetre = qobject_cast<TfmElevesRegr*>(principale->FenetreFille(QStringLiteral("fmElevesRegr")));
    ASSERT_TRUE(fenetre);
    QCoreApplication::processEvents();
    ASSERT_GT(fenetre->sgrRegr->RowCount(), 2);
    GarderImage(fenetre);
    EXPECT_TRUE(Aucun(qvtest::CellulesCoupees(*fenetre->sgrRegr, 0)));
    EXPECT_TRUE(Aucun(qvtest::TextesCoupes(fenetre)));
}

TEST_F(TextesEntiersTest, ChaqueFenetreDesMenusMontreSesTextesEntiers)
{
    OuvrirSynthese(QStringLiteral("3A"));
    // The commands that open a window; those that quit, delete or write
    // are left to their own tests.
    const char* commandes[] = {
        "mnInitQv", "mnRestSauvegarde", "mnRestTableau", "mnAperuavantimpression1", "mnImprimer1",
        "mnConfigurerlimpression1", "mnElevesRegr", "mnProfPpl", "mnTrombinoscope", "mnPlanClasse",
        "mnMotdePasse", "mnRecupTab", "mnNvTableauRecap", "mnRenommerTab", "mnOptions1", "mnInsertExamen",
        "mnAjoutExamen", "mnSimulAjout", "mnunecolonneavantlacolonnen1", "mnRecopierunecolonne1",
        "mnAppreciation", "mnProfilEleve", "mnEtoile", "mnEvolution", "mnlivret", "mnRepartNiveaux",
        "mnphotoELeve", "mnPrfrences1", "mnproposdeQuarvelo1", "mnVurorerdeclasse",
    };
    QStringList constats;
    for (const char* nom : commandes) {
        QAction* action = principale->Action(QString::fromLatin1(nom));
        if (!action)
            continue;
        // Each command meets the synthesis open, as a user opens them one by one.
        if (!fmTableau)
            OuvrirSynthese(QStringLiteral("3A"));
        action->setEnabled(true);
        for (const QString& constat : Parcourir([action] { action->trigger(); }))
            constats.append(QString::fromLatin1(nom) + QStringLiteral(" > ") + constat);
    }
    EXPECT_TRUE(Aucun(constats));
}

TEST_F(TextesEntiersTest, ChaqueVueDuConseilMontreSesTextesEntiers)
{
    OuvrirSynthese(QStringLiteral("3A"));
    const QStringList constats = Parcourir([this] { principale->mnVurorerdeclasseClick(); },
                                           [](QWidget* Fenetre) {
        auto* conseil = qobject_cast<TDlgVurorer*>(Fenetre);
        if (!conseil)
            return;
        for (QPushButton* vue : {conseil->bProfesseurs, conseil->bRVS, conseil->bParents, conseil->bEleves,
                                 conseil->bAvis, conseil->bExamen, conseil->btnavisSynth, conseil->bAlpha})
            vue->click();
        // The assessment beside the council, which a choice in the list shows.
        conseil->ListBox1->setCurrentRow(0);
        conseil->ListBox1Click();
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(Aucun(constats));
}

TEST_F(TextesEntiersTest, LesFenetresDesDossiersEtDuTableauMontrentLeursTextesEntiers)
{
    QStringList constats;
    Examiner(principale.get(), constats);
    for (const char* nom : {"mnDossiersdebulletins1", "mnDossProf"})
        constats += Parcourir([this, nom] { principale->Action(QString::fromLatin1(nom))->trigger(); });
    OuvrirSynthese(QStringLiteral("3A"));
    QCoreApplication::processEvents();
    Examiner(fmTableau, constats);
    EXPECT_TRUE(Aucun(constats));
}

namespace {

// One window built as its command builds it, shown, checked and closed.
template <class W, class... Arguments>
void Voir(QStringList& Constats, Arguments&&... Args)
{
    QPointer<W> fenetre = new W(std::forward<Arguments>(Args)...);
    fenetre->show();
    QCoreApplication::processEvents();
    for (const QString& constat :
         qvtest::TextesCoupes(fenetre) + qvtest::RadiosQuiSeDecochent(fenetre) + qvtest::HorsEcran(fenetre))
        Constats.append(QString::fromLatin1(fenetre->metaObject()->className()) + QStringLiteral(" : ") + constat);
    GarderImage(fenetre);
    if (fenetre)
        fenetre->close();
    delete fenetre.data();
}

} // namespace

TEST_F(TextesEntiersTest, LesFenetresOuvertesParLesAutresMontrentLeursTextesEntiers)
{
    OuvrirSynthese(QStringLiteral("3A"));
    QWidget* p = principale.get();
    QStringList constats;
    Voir<TfmOpenProfCons>(constats, p);
    Voir<TfmCloseVprofcons>(constats, p);
    Voir<TfmAccueil>(constats, p);
    Voir<TfmPatientez>(constats, p);
    Voir<TdlgAcces>(constats, p, principale->ZoneMdi());
    Voir<TdlgAppreciations>(constats, p);
    Voir<TdlgAppr>(constats, p);
    Voir<TdlgOrthographe>(constats, p);
    for (int mode : {1, 2})
        Voir<TfmoptionsApprProf>(constats, p, mode);
    Voir<TfmoptionsGraph>(constats, p);
    Voir<TDlgImprimerTout>(constats, p);
    Voir<TDlgSelectionPagesImprimees>(constats, p);
    Voir<TfmApercu>(constats, p);
    Voir<TfmFormatEleves>(constats, p);
    Voir<TDlgPhoto>(constats, p);
    Voir<TfmEnrLisElev>(constats, p);
    Voir<TfmAjoutExamSimul>(constats, p);
    Voir<TfmExportTabSynth>(constats, p);
    Voir<TfmInsererEleve>(constats, p);
    Voir<TfmRecupTabEndommage>(constats, p);
    Voir<TfmlegendeTabSynth>(constats, *fmTableau);
    EXPECT_TRUE(Aucun(constats));
}

TEST_F(TextesEntiersTest, LaPlancheMontreSesColonnesEntieresSansDefiler)
{
    bool vue = false;
    const auto verifier = [](TDlgTrombinoscope& Planche) {
        // Five a row, as at the drawn width, the last of the row whole
        // without scrolling across.
        const int parRangee = 5;
        ASSERT_GT(int(Planche.Photos.size()), parRangee);
        for (int i = 1; i < parRangee; ++i)
            EXPECT_EQ(Planche.Photos[std::size_t(i)]->y(), Planche.Photos[0]->y()) << i;
        EXPECT_GT(Planche.Photos[std::size_t(parRangee)]->y(), Planche.Photos[0]->y());
        EXPECT_FALSE(Planche.scTromb->horizontalScrollBar()->isVisible());
        const QLabel* derniere = Planche.Photos[std::size_t(parRangee - 1)];
        const QWidget* vue = Planche.scTromb->viewport();
        const QRect place(derniere->mapTo(vue, QPoint(0, 0)), derniere->size());
        EXPECT_GE(place.left(), 0);
        EXPECT_LE(place.right(), vue->width() - 1);
    };
    qvtest::QuandModale<TDlgTrombinoscope>([&vue, verifier](TDlgTrombinoscope& Planche) {
        vue = true;
        QCoreApplication::processEvents();
        verifier(Planche);
        Planche.reject();
    });
    principale->mnTrombinoscopeClick();
    EXPECT_TRUE(vue);
}
