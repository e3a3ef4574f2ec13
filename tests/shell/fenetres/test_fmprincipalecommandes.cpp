#include "shell/fenetres/fmprincipale.h"

#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/parametresgeneraux.h"
#include "shell/demarrage.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/tableauxpartages.h"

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

constexpr int M = 100;

QString Texte(bool Valeur)
{
    return Valeur ? QStringLiteral("true") : QStringLiteral("false");
}

// Stands in for the table window: records the commands it is asked for.
class FauxTableau : public QWidget
{
    Q_OBJECT

public:
    QStringList appels;

    Q_INVOKABLE void SupprimerPeriode(int Periode) { appels << QStringLiteral("SupprimerPeriode(%1)").arg(Periode); }
    Q_INVOKABLE void AjouterDevoirExamen(int Examen)
    {
        appels << QStringLiteral("AjouterDevoirExamen(%1)").arg(Examen);
    }
    Q_INVOKABLE void AjouterDevoirSimulation(int Simulation)
    {
        appels << QStringLiteral("AjouterDevoirSimulation(%1)").arg(Simulation);
    }
    Q_INVOKABLE void InsererColonne(bool Interactif, int Periode, int Numero, int Fin)
    {
        appels << QStringLiteral("InsererColonne(%1,%2,%3,%4)").arg(Texte(Interactif)).arg(Periode).arg(Numero).arg(Fin);
    }
    Q_INVOKABLE void EffacerNotesEleve() { appels << QStringLiteral("EffacerNotesEleve"); }
    Q_INVOKABLE void EffacerNotesColonnes(bool Interactif, int Numero, int Periode)
    {
        appels << QStringLiteral("EffacerNotesColonnes(%1,%2,%3)").arg(Texte(Interactif)).arg(Numero).arg(Periode);
    }
    Q_INVOKABLE void EffacerNotesPeriode() { appels << QStringLiteral("EffacerNotesPeriode"); }
    Q_INVOKABLE void EffacerColonnes() { appels << QStringLiteral("EffacerColonnes"); }
    Q_INVOKABLE void SupprimerEleve() { appels << QStringLiteral("SupprimerEleve"); }
    Q_INVOKABLE void SupprimerColonnes() { appels << QStringLiteral("SupprimerColonnes"); }
    Q_INVOKABLE void TrierAlphabetique() { appels << QStringLiteral("TrierAlphabetique"); }
    Q_INVOKABLE void TrierParClasse() { appels << QStringLiteral("TrierParClasse"); }
    Q_INVOKABLE void TrierParMoyenne() { appels << QStringLiteral("TrierParMoyenne"); }
    Q_INVOKABLE void MarquerDevoirImportant() { appels << QStringLiteral("MarquerDevoirImportant"); }
    Q_INVOKABLE void DefinirSousMatiere(bool Interactif)
    {
        appels << QStringLiteral("DefinirSousMatiere(%1)").arg(Texte(Interactif));
    }
    Q_INVOKABLE void ForcerImpression() { appels << QStringLiteral("ForcerImpression"); }
    Q_INVOKABLE void InterdireImpression() { appels << QStringLiteral("InterdireImpression"); }
};

// The main window with its closing backup answered and the table opening
// counted.
class Principale : public TfmPrincipale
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
    Principale fenetre;
};

TEST_F(CommandesTest, OptionsMontreLaFenetreDesOptionsDuTableau)
{
    // Without a table on screen there is nothing to set.
    A("mnOptions1")->setEnabled(true);
    A("mnOptions1")->trigger();
    EXPECT_FALSE(fmOptionTab);

    fenetre.AjouterFille<FauxTableau>("fmTableau");
    bool montree = false;
    QTimer::singleShot(0, [&montree] {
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

TEST_F(CommandesTest, ToutesLesCommandesSeDeclenchentSansDanger)
{
    // The commands of the folder windows belong to them; quitting, the
    // backup and the restore windows are modal roads tested on their own.
    const QStringList apart{"mnDossProf", "mnDossiersdebulletins1", "tbDossProf", "tbDossSynthese",
                            "mnQuitter1", "mnSauvegarder1", "mnRestSauvegarde", "mnRestTableau", "mnAccesNiveau1", "mnAccesNiveau2",
                            "mnFermerTabSynth", "mnEnregistrerTabSynth", "tbEnregistrer",
                            "mnOptions1"};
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
        FauxTableau* tableau = avecTableau ? fenetre.AjouterFille<FauxTableau>("fmTableau") : nullptr;
        for (QAction* action : actions) {
            if (action->isSeparator() || action->menu() || apart.contains(action->objectName()))
                continue;
            action->setEnabled(true);
            action->trigger();
        }
        // Only the recovery without a backup has something to say.
        QStringList attendus{"Récupération impossible ! Vous n'avez pas effectué de sauvegarde de vos données."};
        if (avecTableau) {
            EXPECT_FALSE(tableau->appels.isEmpty());
        }
        for (const QString& texte : messages->Textes()) {
            if (texte != attendus.first() && !texte.startsWith("Toutes les fenêtres"))
                ADD_FAILURE() << texte.toStdString();
        }
        messages->Vider();
        fenetre.FermerFenetresFilles(false);
        QApplication::processEvents();
    }
}

TEST_F(CommandesTest, CommandesQuiAgissentDejaTouchentCeQuIlFaut)
{
    for (const char* import : {"mnCHRVTR", "mnCHRGEP", "mnCHR", "mnStsWeb"}) {
        ContexteAide = 0;
        A(import)->trigger();
        EXPECT_EQ(ContexteAide, 39) << import;
    }

    // The new summary table takes the settings from disk.
    Options.InfoEnCours = true;
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    Options.InfoEnCours = false;
    A("mnNvTableauRecap")->trigger();
    EXPECT_TRUE(Options.InfoEnCours);

    // The Fichier menu offers the two other levels; a free level switches
    // at once and closes the windows after saying so.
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
}

TEST_F(CommandesTest, BoutonsEtConseilPassentParLeursCommandes)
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
    A("mnVurorerdeclasse")->trigger();
    EXPECT_EQ(fenetre.ouvertures, 2);

    // Saving needs the table on screen; this one has no folder to go to,
    // which the save reports.
    A("tbEnregistrer")->trigger();
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().first().startsWith("Erreur pendant l'enregistrement du tableau"));

    // Remote entry and Internet go to the items of the folder kind ticked
    // and of the level.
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

    // Without a table window the exam insertion is the administrator's, in
    // a synthesis folder that holds tables; the others are off.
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

TEST_F(CommandesTest, CommandesDePeriodeAppellentLaFenetreDuTableau)
{
    auto* tableau = fenetre.AjouterFille<FauxTableau>("fmTableau");
    // One exam: the assignment is added to it at once, without a dialog.
    A("mnAjoutExamen")->trigger();
    EXPECT_EQ(tableau->appels, QStringList{"AjouterDevoirExamen(0)"});
    // Several: the choice is the dialog's; none: nothing to add to.
    tableau->appels.clear();
    for (int examens : {2, 0}) {
        TableauOuvert->SetNombrePeriodesExamen(examens);
        A("mnAjoutExamen")->trigger();
    }
    TableauOuvert->SetNombreSimulations(1);
    A("mnSimulAjout")->trigger();
    A("mnSupprBrevet")->trigger();
    A("mnSupprExamen")->trigger();
    A("mnSimulSuppr")->trigger();
    EXPECT_EQ(tableau->appels, (QStringList{"AjouterDevoirSimulation(0)", "SupprimerPeriode(1)",
                                            "SupprimerPeriode(1)", "SupprimerPeriode(1)"}));

    const std::pair<const char*, const char*> edition[] = {
        {"mnunecolonneavantlacolonnen1", "InsererColonne(true,1,0,-1)"},
        {"mnLesnotesdellve1", "EffacerNotesEleve"},
        {"mnlesnotesdelacolonnen1", "EffacerNotesColonnes(true,0,1)"},
        {"mntouteslesnotes1", "EffacerNotesPeriode"},
        {"mnlacolonnen1", "EffacerColonnes"},
        {"mnlacolonnen2", "SupprimerColonnes"},
        {"mnDevoirGras", "MarquerDevoirImportant"},
        {"tbDevImportant", "MarquerDevoirImportant"},
        {"mnSousmatiere", "DefinirSousMatiere(true)"},
        {"mnForcerImpression", "ForcerImpression"},
        {"mnPasImprMat", "InterdireImpression"},
    };
    for (const auto& [element, appel] : edition) {
        tableau->appels.clear();
        A(element)->trigger();
        EXPECT_EQ(tableau->appels, QStringList{appel}) << element;
    }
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
    QString titre;
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogue);
        titre = dialogue->windowTitle();
        dialogue->close();
    });
    A("mnRestTableau")->trigger();
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(titre, QStringLiteral("Restauration d'un tableau"));
}

TEST_F(CommandesTest, RestaurerUneSauvegardeOuvreLaFenetreDeRestauration)
{
    QString titre;
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogue);
        titre = dialogue->windowTitle();
        dialogue->close();
    });
    A("mnRestSauvegarde")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titre, QStringLiteral("Restaurer"));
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
    QString titre;
    QTimer::singleShot(0, [&] {
        auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialogue);
        titre = dialogue->windowTitle();
        dialogue->reject();
    });
    A("mnSauvegarder1")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fille.isNull());
    EXPECT_EQ(messages->Textes(), QStringList{"Toutes les fenêtres vont être fermées."});
    EXPECT_EQ(titre, QString("Sauvegarder"));
}

} // namespace

#include "test_fmprincipalecommandes.moc"
