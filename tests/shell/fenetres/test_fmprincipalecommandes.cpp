#include "shell/fenetres/fmprincipale.h"

#include "commun/attentes.h"
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/parametresgeneraux.h"
#include "council/fenetres/dlgvurorer.h"
#include "shell/demarrage.h"
#include "tables/fenetres/dlgrecuperercolonne.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/tableauxpartages.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/fenetres/fmapercu.h"
#include "tables/dimensionstableau.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

using namespace qv;

namespace {

using qvtest::M;

// Stands in for the table window: the commands that need the real one
// find none and leave it alone.
class FauxTableau : public QWidget
{
};

// The main window with its closing backup answered and the table opening
// counted.
class PrincipaleCommandes : public TfmPrincipale
{
public:
    int ouvertures = 0;
    int sauvegardesFermeture = 0;

    void mnOuvrirTabSynthClick() override { ++ouvertures; }

    // A hosted window of that object name, gone when closed.
    template <class Fenetre = QWidget>
    Fenetre* AjouterFille(const QString& Nom)
    {
        auto* fille = new Fenetre;
        fille->setObjectName(Nom);
        QMdiSubWindow* cadre = ZoneMdi()->addSubWindow(fille);
        cadre->setAttribute(Qt::WA_DeleteOnClose);
        cadre->show();
        return fille;
    }

    void Ouvrir(const QString& Menu) { emit findChild<QMenu*>(Menu)->aboutToShow(); }

protected:
    bool MontrerSauvegardeFermeture() override
    {
        ++sauvegardesFermeture;
        return false;
    }
};

// What a test checks of the next modal dialog, closed as soon as it shows
// (rejected, or closed like its title bar would for one that deletes
// itself); nothing shown leaves it empty.
struct DialogueVu
{
    bool montre = false;
    QPointer<QDialog> dialogue;
    QString nom;
    QString titre;
};

void FermerProchainDialogue(DialogueVu& Vu, bool Fermer = false)
{
    qvtest::PlusTard([&Vu, Fermer] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogue)
            return;
        Vu.montre = true;
        Vu.dialogue = dialogue;
        Vu.nom = dialogue->objectName();
        Vu.titre = dialogue->windowTitle();
        if (Fermer)
            dialogue->close();
        else
            dialogue->reject();
    });
}

// Periods of the table: 0 and 1 normal, 2 an exam, 3 the year.
class CommandesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = M;
        Options.MotDePasseNiveau0.clear();
        Options.MotDePasseNiveau1.clear();
        Options.MotDePasseNiveau2.clear();
        CheminProgramme = dossier.chemin();
        CheminParametres = dossier.chemin();
        AnneeDebut = QStringLiteral("24");
        NiveauAcces = 1;
        tableauAvant_ = std::move(TableauOuvert);
        TableauOuvert = std::make_unique<TGrilleTableau>();
        TGrilleTableau& t = *TableauOuvert;
        t.SetTypeTableau(TypeTableau::SyntheseClasse);
        t.SetNombrePeriodes(3);
        t.SetNombrePeriodesExamen(1);
        t.SetTypePeriode(2, 1);
        t.SetNomPeriode(QStringLiteral("Trimestre 1"), 0);
        t.SetNomPeriode(QStringLiteral("Trimestre 2"), 1);
        t.SetNomPeriode(QStringLiteral("Brevet blanc"), 2);
        t.SetPeriodeCourante(1);
        fenetre.resize(900, 600);
    }

    void TearDown() override
    {
        TableauOuvert = std::move(tableauAvant_);
        ListeTableaux.clear();
        BaseTest::TearDown();
    }

    static void Verrouiller(int Periode)
    {
        TableauOuvert->SetCellule(TGrilleTableau::DebutBloc(Periode) + M + 5, 6, QStringLiteral("2"));
    }

    QAction* A(const char* Nom) const { return fenetre.Action(QString::fromLatin1(Nom)); }

    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<QString> programme_{CheminProgramme}, parametres_{CheminParametres}, annee_{AnneeDebut};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<int> aide_{ContexteAide};
    std::unique_ptr<TGrilleTableau> tableauAvant_;
    PrincipaleCommandes fenetre;
};

TEST_F(CommandesTest, OptionsForceeMontreLaFenetreDesOptionsDuTableau)
{
    // The item is forced on: the test does not build the state that
    // enables it. Without a table on screen there is nothing to set.
    A("mnOptions1")->setEnabled(true);
    A("mnOptions1")->trigger();
    EXPECT_FALSE(fmOptionTab);

    fenetre.AjouterFille<FauxTableau>("fmTableau");
    bool montree = false;
    qvtest::PlusTard([&montree] {
        montree = fmOptionTab && fmOptionTab->isVisible() && fmOptionTab->isModal();
        if (fmOptionTab)
            fmOptionTab->btnannuler->click();
    });
    A("mnOptions1")->trigger();
    EXPECT_TRUE(montree);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(fmOptionTab);
    fenetre.FermerFenetresFilles(false);
}

TEST_F(CommandesTest, ToutesLesCommandesForceesSeDeclenchentSansDanger)
{
    // Every item is forced on, those the menu states disable in every state
    // too. The commands of the folder windows belong to them; quitting, the
    // backup, the restore, the new recap, the export, the council, the
    // comment, the photo board and the seating plan windows and the
    // previews are modal roads tested on their own.
    const QStringList apart{"mnDossProf", "mnDossiersdebulletins1", "tbDossProf", "tbDossSynthese",
                            "mnQuitter1", "mnSauvegarder1", "mnRestSauvegarde", "mnRestTableau", "mnAccesNiveau1", "mnAccesNiveau2",
                             "mnFermerTabSynth", "mnEnregistrerTabSynth", "tbEnregistrer", "mnInsertExamen",
                             "mnRecopierunecolonne1", "mnNvTableauRecap", "mnEnregFormatTxt", "mnOptions1",
                             "mnInitQv", "mnChargerAnneeEnCours", "mnMotdePasse", "mnRecupTab", "mnRenommerTab",
                             "mnPrfrences1", "mnImprimer1", "tbImprimer", "mnConfigurerlimpression1",
                             "mnAssistantPhoto", "mnVurorerdeclasse", "tbVurorerClasse", "mnAppreciation",
                             "tbAppreciations", "mnTrombinoscope", "mnPlanClasse", "mnAperuavantimpression1",
                             "mnApBullEleve", "mnApercuBullEl", "mnApRelEleve", "mnApercuRelEl", "tbApercu"};
    const QStringList menus{"mnFichier", "mnBases", "mnDossier", "mnTableau", "mnEdition", "mnGraphiques", "mnOutils"};
    QList<QAction*> actions;
    for (const QString& nom : menus) {
        QMenu* menu = fenetre.findChild<QMenu*>(nom);
        ASSERT_TRUE(menu) << nom.toStdString();
        emit menu->aboutToShow();
        const QList<QMenu*> sousMenus = menu->findChildren<QMenu*>();
        for (QMenu* sousMenu : sousMenus)
            emit sousMenu->aboutToShow();
        actions += menu->actions();
        for (QMenu* sousMenu : sousMenus)
            actions += sousMenu->actions();
    }
    for (QToolBar* barre : fenetre.findChildren<QToolBar*>())
        actions += barre->actions();
    for (QAction* action : fenetre.findChild<QMenu*>("pmApercu")->actions())
        actions += action;

    for (bool avecTableau : {false, true}) {
        if (avecTableau)
            fenetre.AjouterFille<FauxTableau>("fmTableau");
        for (QAction* action : actions) {
            if (action->isSeparator() || action->menu() || apart.contains(action->objectName()))
                continue;
            action->setEnabled(true);
            action->trigger();
        }
        // Only the recovery without a backup has something to say.
        QStringList attendus{"Récupération impossible ! Vous n'avez pas effectué de sauvegarde de vos données."};
        for (const QString& texte : messages->Textes()) {
            if (texte != attendus.first() && !texte.startsWith("Toutes les fenêtres"))
                ADD_FAILURE() << texte.toStdString();
        }
        messages->Vider();
        fenetre.FermerFenetresFilles(false);
        QApplication::processEvents();
    }
}

TEST_F(CommandesTest, CommandesQuiAgissentDejaTouchentCeQuIlFautMemeForcees)
{
    for (const char* import : {"mnCHRVTR", "mnCHRGEP", "mnCHR", "mnStsWeb"}) {
        ContexteAide = 0;
        A(import)->trigger();
        EXPECT_EQ(ContexteAide, 39) << import;
    }

    // The new summary table takes the settings from disk. "Nouveau" is
    // disabled in every state: the item is forced on here.
    A("mnNvTableauRecap")->setEnabled(true);
    Options.InfoEnCours = true;
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    Options.InfoEnCours = false;
    DialogueVu recap;
    FermerProchainDialogue(recap);
    A("mnNvTableauRecap")->trigger();
    EXPECT_TRUE(Options.InfoEnCours);
    EXPECT_EQ(recap.nom, QStringLiteral("fmNvTabRecap"));
    // Never over a table on screen, whose document the recap is built in.
    FauxTableau* tableau = fenetre.AjouterFille<FauxTableau>("fmTableau");
    DialogueVu refuse;
    FermerProchainDialogue(refuse);
    A("mnNvTableauRecap")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(refuse.nom.isEmpty());
    // The export reads the table on screen.
    DialogueVu export_;
    FermerProchainDialogue(export_);
    A("mnEnregFormatTxt")->trigger();
    EXPECT_EQ(export_.nom, QStringLiteral("fmExportTabSynth"));
    delete tableau->parentWidget();

    // The Fichier menu offers the two other levels; a free level switches
    // at once and closes the windows after saying so. The access commands
    // are disabled in every state: forced on here.
    A("mnAccesNiveau2")->setEnabled(true);
    fenetre.Ouvrir("mnFichier");
    EXPECT_EQ(A("mnAccesNiveau1")->text(), QString("Accès professeur"));
    EXPECT_EQ(A("mnAccesNiveau2")->text(), QString("Accès administrateur"));
    fenetre.AjouterFille("fmElevesRegr");
    A("mnAccesNiveau2")->trigger();
    EXPECT_EQ(NiveauAcces, 2);
    EXPECT_FALSE(fenetre.FenetreFille("fmElevesRegr"));
    EXPECT_EQ(messages->Textes(), QStringList{"Toutes les fenêtres vont être fermées."});
    fenetre.Ouvrir("mnFichier");
    EXPECT_EQ(A("mnAccesNiveau1")->text(), QString("Accès professeur"));
    EXPECT_EQ(A("mnAccesNiveau2")->text(), QString("Accès professeur principal"));

    // Quitting runs the closing road; declining keeps the window.
    fenetre.show();
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Ok);
    messages->AjouterReponse(ReponseMessage::Non);
    A("mnQuitter1")->trigger();
    EXPECT_EQ(fenetre.sauvegardesFermeture, 1);
    EXPECT_TRUE(fenetre.isVisible());

    // The folder, settings and year windows are modal, each its own.
    for (const auto& [commande, nom] : {std::pair{"mnRenommerTab", "fmRenommer"},
                                        std::pair{"mnMotdePasse", "fmMotDePasse"},
                                        std::pair{"mnRecupTab", "fmRecupTab"},
                                        std::pair{"mnPrfrences1", "fmPreferences"},
                                        std::pair{"mnInitQv", "fmInitQV"}}) {
        DialogueVu vu;
        FermerProchainDialogue(vu);
        A(commande)->setEnabled(true);
        A(commande)->trigger();
        EXPECT_EQ(vu.nom, QString::fromLatin1(nom)) << commande;
    }
    messages->Vider();
}

TEST_F(CommandesTest, BoutonsEtConseilPassentParLeursCommandesForcees)
{
    // Opening needs a folder window; the council opens the table first
    // when none is on screen.
    A("tbOuvrir")->trigger();
    A("mnVurorerdeclasse")->trigger();
    EXPECT_EQ(fenetre.ouvertures, 1);
    fenetre.AjouterFille("fmDossiersBulletins");
    A("tbOuvrir")->trigger();
    EXPECT_EQ(fenetre.ouvertures, 2);
    A("tbEnregistrer")->trigger();
    EXPECT_TRUE(messages->Textes().isEmpty());
    fenetre.AjouterFille<FauxTableau>("fmTableau");
    // With a table on screen the council shows at once, without opening.
    // Closed as soon as it shows (the opening may turn the event loop first).
    bool conseil = false;
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<TDlgVurorer*>(QApplication::activeModalWidget())) {
            conseil = true;
            attente.stop();
            f->close();
        }
    });
    attente.start(10);
    A("mnVurorerdeclasse")->trigger();
    EXPECT_TRUE(conseil);
    EXPECT_EQ(fenetre.ouvertures, 2);

    // Saving needs the table on screen; this one has no folder to go to,
    // which the save reports, and the command says nothing was saved.
    A("tbEnregistrer")->trigger();
    ASSERT_EQ(messages->Textes().size(), 2);
    EXPECT_TRUE(messages->Textes().first().startsWith("Erreur pendant l'enregistrement du tableau"));
    EXPECT_EQ(messages->Textes().last(), "Le tableau n'a pas été enregistré : les modifications sont conservées.");

    // Remote entry and Internet go to the items of the folder kind ticked
    // and of the level; those items are forced on.
    struct Cas
    {
        const char* bouton;
        const char* dossier;
        int niveau;
        const char* cible;
    };
    const Cas cas[] = {
        {"tbcreerdk", "mnDossProf", 1, "mnCrer1"},
        {"tbrecupDk", "mnDossProf", 1, "mnRcuprer1"},
        {"tbcreerdk", "mnDossiersdebulletins1", 1, "mnCreerDkConseil"},
        {"tbrecupDk", "mnDossiersdebulletins1", 1, "mnRecupDkConseil"},
        {"tbInternet", "mnDossProf", 2, "mnParInternet"},
        {"tbInternet", "mnDossProf", 1, "mnEnvoyerDk"},
    };
    for (const Cas& c : cas) {
        for (const char* dossier : {"mnDossProf", "mnDossiersdebulletins1"}) {
            A(dossier)->setCheckable(true);
            A(dossier)->setChecked(dossier == std::string_view(c.dossier));
        }
        NiveauAcces = uint8_t(c.niveau);
        A(c.cible)->setEnabled(true);
        QSignalSpy cible(A(c.cible), &QAction::triggered);
        A(c.bouton)->trigger();
        EXPECT_EQ(cible.count(), 1) << c.bouton << " " << c.cible;
    }

    // Closing the table closes its window.
    A("mnFermerTabSynth")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(fenetre.FenetreFille("fmTableau"));
}

TEST_F(CommandesTest, MenusBrevetEtExamensSuiventLaPeriodeCourante)
{
    const QString supprimerExamen = QString::fromUtf8("Supprimer la période \"examen\" ");
    const QString ajouterExamen = QString::fromUtf8("Ajouter un \"examen\" à la période ");
    struct Cas
    {
        const char* quoi;
        int periode;
        bool verrouillee;
        int examens;
        bool brevet;
        QString libelleBrevet;
        bool supprimer;
        QString libelleSupprimer;
        bool ajouter;
        QString libelleAjouter;
    };
    const Cas cas[] = {
        {"normale", 1, false, 1, true, "Supprimer la période Trimestre 2", false, supprimerExamen, true,
         ajouterExamen + "Trimestre 2"},
        {"examen", 2, false, 1, false, "Supprimer la période ", true, supprimerExamen + "Brevet blanc", false,
         ajouterExamen},
        {"examen verrouillé", 2, true, 1, false, "Supprimer la période ", false, supprimerExamen, false,
         ajouterExamen},
        {"normale verrouillée", 0, true, 1, false, "Supprimer la période ", false, supprimerExamen, false,
         ajouterExamen},
        {"année", 3, false, 1, false, "Supprimer la période ", false, supprimerExamen, false, ajouterExamen},
        {"sans examen", 0, false, 0, true, "Supprimer la période Trimestre 1", false, supprimerExamen, false,
         ajouterExamen},
    };
    fenetre.AjouterFille<FauxTableau>("fmTableau");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        TableauOuvert->SetCellule(TGrilleTableau::DebutBloc(c.periode) + M + 5, 6, QString());
        if (c.verrouillee)
            Verrouiller(c.periode);
        TableauOuvert->SetNombrePeriodesExamen(c.examens);
        TableauOuvert->SetPeriodeCourante(c.periode);
        fenetre.Ouvrir("mnNotanet");
        fenetre.Ouvrir("mnExamen");
        EXPECT_EQ(A("mnSupprBrevet")->isEnabled(), c.brevet);
        EXPECT_EQ(A("mnSupprBrevet")->text(), c.libelleBrevet);
        EXPECT_EQ(A("mnSupprExamen")->isEnabled(), c.supprimer);
        EXPECT_EQ(A("mnSupprExamen")->text(), c.libelleSupprimer);
        EXPECT_EQ(A("mnAjoutExamen")->isEnabled(), c.ajouter);
        EXPECT_EQ(A("mnAjoutExamen")->text(), c.libelleAjouter);
        EXPECT_FALSE(A("mnInsertExamen")->isEnabled());
    }

    // The "Examens" menu itself is disabled in every state, so none of
    // these is reached; its opening handler still sets them: without a
    // table window the insertion follows the level and the folder kind.
    fenetre.FermerFenetresFilles(false);
    QApplication::processEvents();
    A("mnDossiersdebulletins1")->setCheckable(true);
    A("mnDossiersdebulletins1")->setChecked(true);
    ListeTableaux = {std::make_shared<TListTableaux>(1, QStringLiteral("3e A"), TypeTableau::SyntheseClasse, 4, true, 0.0)};
    const std::tuple<int, bool, bool> insertion[] = {{2, true, true}, {1, true, false}, {2, false, false}};
    for (const auto& [niveau, syntheses, actif] : insertion) {
        NiveauAcces = uint8_t(niveau);
        A("mnDossiersdebulletins1")->setChecked(syntheses);
        fenetre.Ouvrir("mnNotanet");
        fenetre.Ouvrir("mnExamen");
        EXPECT_EQ(A("mnInsertExamen")->isEnabled(), actif) << niveau << syntheses;
        EXPECT_FALSE(A("mnSupprExamen")->isEnabled());
        EXPECT_FALSE(A("mnAjoutExamen")->isEnabled());
        EXPECT_FALSE(A("mnSupprBrevet")->isEnabled());
    }
}

TEST_F(CommandesTest, CommandesDeColonnesForceesAppellentLaFenetreDuTableau)
{
    // The menu states disable these items in every state: each is forced on.
    // Frozen titles: every column command of the table window answers with
    // its own refusal, which shows the main window reached it.
    TGrilleTableau& t = *TableauOuvert;
    t.SetCellule(TGrilleTableau::ColonneGrille(1, 0), 0, QStringLiteral("3"));
    t.SetCellule(TGrilleTableau::ColonneGrille(1, 0), 2, QStringLiteral("1"));
    t.SetTitresFiges(true);
    auto* tableau = fenetre.AjouterFille<TfmTableau>("fmTableau");
    const QString figes = QStringLiteral("Action impossible : les titres sont figés.");
    const std::pair<const char*, QString> colonnes[] = {
        {"mnunecolonneavantlacolonnen1",
         "Action impossible : Vous ne pouvez pas insérer une colonne tant que les titres sont figés. "},
        {"mnlacolonnen1", "Action impossible : Vous ne pouvez pas effacer une colonne car les titres sont figés. "},
        {"mnlacolonnen2",
         "Action impossible : Vous ne pouvez pas supprimer une colonne tant que les titres sont figés. "},
        {"mnDevoirGras", figes},
        {"tbDevImportant", figes},
        {"mnSousmatiere", figes},
        {"mnForcerImpression", figes},
        {"mnPasImprMat", figes},
    };
    for (const auto& [element, message] : colonnes) {
        messages->Vider();
        A(element)->setEnabled(true);
        A(element)->trigger();
        EXPECT_EQ(messages->Textes(), QStringList{message}) << element;
    }

    // The recovery dialog is made once, owned by the main window.
    DialogueVu recuperation;
    FermerProchainDialogue(recuperation);
    A("mnRecopierunecolonne1")->setEnabled(true);
    A("mnRecopierunecolonne1")->trigger();
    ASSERT_TRUE(recuperation.dialogue);
    EXPECT_EQ(recuperation.dialogue.data(), dlgRecupererColonne.data());
    EXPECT_EQ(recuperation.dialogue->parent(), &fenetre);
    delete tableau->parentWidget();
}

TEST_F(CommandesTest, LePopupDuTableauSuitLAuditDesSynthesesDuMenu)
{
    auto* tableau = fenetre.AjouterFille<TfmTableau>("fmTableau");
    QAction* audit = tableau->findChild<QAction*>(QStringLiteral("mnDtAuditSyntheses"));
    ASSERT_TRUE(audit);
    for (const bool actif : {false, true}) {
        A("mnAuditSynth")->setEnabled(actif);
        fenetre.ActualiserMenuEdition(true);
        EXPECT_EQ(audit->isEnabled(), A("mnAuditSynth")->isEnabled()) << actif;
        EXPECT_EQ(audit->text(), A("mnAuditSynth")->text());
    }
    delete tableau->parentWidget();
}

TEST_F(CommandesTest, TrisCochesUnAUn)
{
    auto* tableau = fenetre.AjouterFille<TfmTableau>("fmTableau");
    struct Cas
    {
        const char* element;
        int mode;
    };
    // Choosing the ticked sort again keeps it ticked; the table records
    // the order and counts as changed.
    const Cas cas[] = {{"mnTriMoy", 2}, {"mnTriMoy", 2}, {"tbTriParClasse", 1}, {"tbTriAlphaGnrl", 0}};
    for (const Cas& c : cas) {
        TableauModifie = false;
        A(c.element)->trigger();
        EXPECT_EQ(A("mnTriAlphaGnral")->isChecked(), c.mode == 0) << c.element;
        EXPECT_EQ(A("mnTriParClasse")->isChecked(), c.mode == 1) << c.element;
        EXPECT_EQ(A("mnTriMoy")->isChecked(), c.mode == 2) << c.element;
        EXPECT_TRUE(TableauModifie) << c.element;
        EXPECT_EQ(GetModeTriTableau(), c.mode);
    }

    // The sort by class is for tables not attached to a class.
    TableauSelectionne = std::make_shared<TListTableaux>(1, QStringLiteral("3e A"), TypeTableau::SyntheseClasse, 4, true, 0.0);
    TableauSelectionne->SurClasse = true;
    fenetre.Ouvrir("mnOutils");
    EXPECT_FALSE(A("mnTriParClasse")->isEnabled());
    TableauSelectionne->SurClasse = false;
    fenetre.Ouvrir("mnOutils");
    EXPECT_TRUE(A("mnTriParClasse")->isEnabled());
    TableauSelectionne.reset();
    TableauModifie = false;
    delete tableau->parentWidget();
}

TEST_F(CommandesTest, RestaurerUnTableauDemandeUneSauvegarde)
{
    A("mnRestTableau")->trigger();
    EXPECT_EQ(messages->Textes(),
              QStringList{"Récupération impossible ! Vous n'avez pas effectué de sauvegarde de vos données."});
    // The folder as a Windows medium may spell it.
    messages->Vider();
    ASSERT_TRUE(QDir().mkpath(dossier.fichier("qva24/VERIFARC")));
    DialogueVu restauration;
    FermerProchainDialogue(restauration, true);
    A("mnRestTableau")->trigger();
    ASSERT_TRUE(restauration.montre);
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(restauration.titre, QStringLiteral("Restauration d'un tableau"));
}

TEST_F(CommandesTest, RestaurerUneSauvegardeOuvreLaFenetreDeRestauration)
{
    DialogueVu restauration;
    FermerProchainDialogue(restauration, true);
    A("mnRestSauvegarde")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(restauration.montre);
    EXPECT_EQ(restauration.titre, QStringLiteral("Restaurer"));
}

TEST_F(CommandesTest, InsererUnExamenForceOuvreSaFenetreUneSeuleFois)
{
    // Its menu is disabled in every state: the item is forced on.
    ListeTableaux = {std::make_shared<TListTableaux>(1, QStringLiteral("3e A"), TypeTableau::SyntheseClasse, 4, true, 0.0)};
    DialogueVu vus[2];
    for (DialogueVu& vu : vus) {
        FermerProchainDialogue(vu);
        A("mnInsertExamen")->setEnabled(true);
        A("mnInsertExamen")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(vu.dialogue);
    }
    EXPECT_EQ(vus[0].dialogue, vus[1].dialogue);
    EXPECT_EQ(vus[0].dialogue->parent(), &fenetre);
    EXPECT_EQ(vus[0].titre, QStringLiteral("Insertion d'une période \"Examen\""));
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(CommandesTest, InfoEnCoursEstEnregistree)
{
    for (bool coche : {true, false}) {
        A("cbInfoCours")->trigger();
        EXPECT_EQ(Options.InfoEnCours, coche);
        Options.InfoEnCours = !coche;
        ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
        EXPECT_EQ(Options.InfoEnCours, coche);
    }
}

TEST_F(CommandesTest, SauvegarderFermeLesFenetresPuisOuvreLaSauvegarde)
{
    QPointer<QWidget> fille = fenetre.AjouterFille("fmProfPpl");
    DialogueVu sauvegarde;
    FermerProchainDialogue(sauvegarde);
    A("mnSauvegarder1")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(sauvegarde.montre);
    EXPECT_TRUE(fille.isNull());
    EXPECT_EQ(messages->Textes(), QStringList{"Toutes les fenêtres vont être fermées."});
    EXPECT_EQ(sauvegarde.titre, QString("Sauvegarder"));
}

} // namespace

namespace {

// The dispatcher's windows as the preview commands meet them: the table
// window shows the synthesis, the preview is counted.
class FenetresApercu : public IFenetresImpression
{
public:
    int* Apercus = nullptr;
    bool* SupprimesPendant = nullptr;
    bool FenetreTableauOuverte() override { return true; }
    bool FenetreTableauSur(const QString&, const QString&) override { return true; }
    void AfficherApercu(int) override
    {
        ++*Apercus;
        *SupprimesPendant = Options.ImprimerElevesSupprimes;
    }
};

TEST_F(CommandesTest, LesApercusDUnElevePassentParLeRepartiteur)
{
    auto copieAvant = std::move(TableauImpression);
    TableauImpression = std::make_unique<TGrilleTableau>();
    TableauOuvert->NomDossier = QStringLiteral("Collège");
    TableauOuvert->NomTableau = QStringLiteral("3A");
    int apercus = 0;
    bool supprimes = false;
    auto fen = std::make_unique<FenetresApercu>();
    fen->Apercus = &apercus;
    fen->SupprimesPendant = &supprimes;
    auto avant = InstallerFenetresImpression(std::move(fen));
    Options.ImprimerElevesSupprimes = false;

    fenetre.mnApBullEleveClick();
    EXPECT_EQ(apercus, 1);
    EXPECT_EQ(TypeApercu, 2);
    EXPECT_TRUE(DepuisTableauApercu);
    EXPECT_EQ(ModeApercu, 3);
    // The deleted students are offered for the run only.
    EXPECT_TRUE(supprimes);
    EXPECT_FALSE(Options.ImprimerElevesSupprimes);

    fenetre.mnApRelEleveClick();
    EXPECT_EQ(apercus, 2);
    EXPECT_EQ(TypeApercu, 4);
    EXPECT_TRUE(fmApercu);

    InstallerFenetresImpression(std::move(avant));
    TableauImpression = std::move(copieAvant);
    for (const QString& texte : messages->Textes())
        EXPECT_TRUE(texte.startsWith(QStringLiteral("Il manque le fichier "))) << texte.toStdString();
}

} // namespace
