// The main window's commands: what each menu item and tool button does, and
// what the menus set as they open.
#include "shell/fenetres/fmprincipale.h"

#include "base/fenetres/fmclosevprofcons.h"
#include "base/fenetres/fmrestaurer.h"
#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "base/photos.h"
#include "council/fenetres/dlgappreciations.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/fmapprbull.h"
#include "council/graphes/fenetres/dlggraph.h"
#include "council/graphes/graphechoisi.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "base/nomsdossiers.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/choiximpression.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmimprimer.h"
#include "printing/fenetres/dlgconfigurationimpression.h"
#include "printing/pageimpression.h"
#include "platform/nomsfichiers.h"
#include "shell/fenetres/dlgacces.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/dlgplan.h"
#include "shell/fenetres/dlgtrombinoscope.h"
#include "shell/fenetres/fminitqv.h"
#include "shell/fenetres/fmmotdepasse.h"
#include "shell/fenetres/fmelevesregr.h"
#include "shell/refustableauouvert.h"
#include "shell/fenetres/fmnvtabrecap.h"
#include "shell/fenetres/fmprofppl.h"
#include "shell/fenetres/fmpreferences.h"
#include "shell/fenetres/fmrecuptab.h"
#include "shell/fenetres/fmrenommer.h"
#include "base/semaphore.h"
#include "platform/arretprogramme.h"
#include "shell/anneescolaire.h"
#include "shell/demarrage.h"
#include "shell/menusperiodes.h"
#include "shell/niveauacces.h"
#include "tables/fenetres/dlgrecuperercolonne.h"
#include "tables/fenetres/fmajoutexamsimul.h"
#include "tables/fenetres/fmexporttabsynth.h"
#include "tables/fenetres/fminsertexamen.h"
#include "tables/fenetres/fmoptiontab.h"
#include "tables/fenetres/fmrecuptabendommage.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QPrintDialog>

#include <exception>
#include <functional>

namespace qv {

namespace {

const QString kRecuperationImpossible
    = QStringLiteral("Récupération impossible ! Vous n'avez pas effectué de sauvegarde de vos données.");
const QString kCommandeInterrompue = QStringLiteral("La commande n'a pas pu aboutir. ");

// The help topic of the four complete-base imports.
constexpr int kAideImportBase = 39;

// Copies a computed state onto a menu item. Libelle is optional: when it holds nothing the item
// keeps its present text and just its enabled state changes. A null item is accepted, so callers
// can pass what Action() returns without testing it.
void Appliquer(QAction* Element, const EtatElement& Etat)
{
    if (!Element)
        return;
    Element->setEnabled(Etat.Actif);
    if (Etat.Libelle)
        Element->setText(*Etat.Libelle);
}

// Gives the period the menus reason on, or nothing when no table is on screen. Both tests count:
// the document can outlive its window, and a document left behind must not enable the period
// commands.
std::optional<PeriodeOuverte> PeriodeDuTableau(bool FenetreOuverte)
{
    if (!FenetreOuverte || !TableauOuvert)
        return std::nullopt;
    return LirePeriodeOuverte(*TableauOuvert);
}

} // namespace

// Connects one command by its action's name, and passes over a name that is not found. The lambda
// keeps the member pointer by value, and the window given as context ends the connection when the
// window is destroyed.
void TfmPrincipale::Relier(const QString& Nom, void (TfmPrincipale::*Commande)())
{
    QAction* action = Action(Nom);
    if (!action)
        return;
    // No failure of a command may leave its handler: it is reported and
    // the command gives up.
    connect(action, &QAction::triggered, this, [this, Commande] {
        // Qt does not support exceptions that cross its signal delivery, so they have to be
        // stopped here, around the call. The text of what() is read as UTF-8.
        try {
            (this->*Commande)();
        } catch (const std::exception& erreur) {
            SignalerErreur(kCommandeInterrompue, QString::fromUtf8(erreur.what()));
        }
    });
}

// Ties a slot to aboutToShow, which Qt emits just before the menu appears: labels and enabled
// states set by the slot are therefore right when the user sees them.
void TfmPrincipale::RelierOuverture(const QString& Menu, void (TfmPrincipale::*Ouverture)())
{
    if (QMenu* menu = findChild<QMenu*>(Menu))
        connect(menu, &QMenu::aboutToShow, this, Ouverture);
}

// Meant to run once for a window: Qt keeps duplicate connections, so a second call would make
// every command below run twice at each click.
void TfmPrincipale::ConnecterCommandes()
{
    RelierOuverture(QStringLiteral("mnFichier"), &TfmPrincipale::mnFichierClick);
    RelierOuverture(QStringLiteral("mnBases"), &TfmPrincipale::mnBasesClick);
    RelierOuverture(QStringLiteral("mnNotanet"), &TfmPrincipale::mnNotanetClick);
    RelierOuverture(QStringLiteral("mnExamen"), &TfmPrincipale::mnExamenClick);
    RelierOuverture(QStringLiteral("mnOutils"), &TfmPrincipale::mnOutilsClick);
    RelierOuverture(QStringLiteral("mnEdition"), &TfmPrincipale::mnEditionClick);

    // Object names on the left, handlers on the right. Several items may share a handler:
    // mnApBullEleve and mnApercuBullEl open the same preview, mnSupprExamen and mnSimulSuppr both
    // take out the current period. The tool buttons are looked up as actions too, so they go
    // through Relier like the menu items.
    const std::pair<const char*, void (TfmPrincipale::*)()> commandes[] = {
        {"mnInitQv", &TfmPrincipale::mnInitQvClick},
        {"mnRestSauvegarde", &TfmPrincipale::mnRestSauvegardeClick},
        {"mnRestTableau", &TfmPrincipale::mnRestTableauClick},
        {"mnSauvegarder1", &TfmPrincipale::mnSauvegarder1Click},
        {"mnCHRVTR", &TfmPrincipale::mnCHRVTRClick},
        {"mnCHRGEP", &TfmPrincipale::mnCHRGEPClick},
        {"mnCHR", &TfmPrincipale::mnCHRClick},
        {"mnStsWeb", &TfmPrincipale::mnStsWebClick},
        {"mnAperuavantimpression1", &TfmPrincipale::mnAperuavantimpressionClick},
        {"mnApBullEleve", &TfmPrincipale::mnApBullEleveClick},
        {"mnApercuBullEl", &TfmPrincipale::mnApBullEleveClick},
        {"mnApRelEleve", &TfmPrincipale::mnApRelEleveClick},
        {"mnApercuRelEl", &TfmPrincipale::mnApRelEleveClick},
        {"mnImprimer1", &TfmPrincipale::mnImprimer1Click},
        {"mnConfigurerlimpression1", &TfmPrincipale::mnConfigurerlimpression1Click},
        {"mnAccesNiveau1", &TfmPrincipale::mnAccesNiveau1Click},
        {"mnAccesNiveau2", &TfmPrincipale::mnAccesNiveau2Click},
        {"mnChargerAnneeEnCours", &TfmPrincipale::mnChargerAnneeEnCoursClick},
        {"mnQuitter1", &TfmPrincipale::mnQuitter1Click},

        {"mnElevesRegr", &TfmPrincipale::mnElevesRegrClick},
        {"mnProfPpl", &TfmPrincipale::mnProfPplClick},
        {"mnTrombinoscope", &TfmPrincipale::mnTrombinoscopeClick},
        {"mnPlanClasse", &TfmPrincipale::mnPlanClasseClick},

        {"mnMotdePasse", &TfmPrincipale::mnMotdePasseClick},
        {"mnRecupTab", &TfmPrincipale::mnRecupTabClick},
        {"mnVurorerdeclasse", &TfmPrincipale::mnVurorerdeclasseClick},
        {"mnSupprBrevet", &TfmPrincipale::mnSupprBrevetClick},

        {"mnNvTableauRecap", &TfmPrincipale::mnNvTableauRecapClick},
        {"mnOuvrirTabSynth", &TfmPrincipale::mnOuvrirTabSynthClick},
        {"mnFermerTabSynth", &TfmPrincipale::mnFermerTabSynthClick},
        {"mnEnregistrerTabSynth", &TfmPrincipale::mnEnregistrerTabSynthClick},
        {"mnEnregFormatTxt", &TfmPrincipale::mnEnregFormatTxtClick},
        {"mnRenommerTab", &TfmPrincipale::mnRenommerTabClick},
        {"mnSupprimerTab", &TfmPrincipale::mnSupprimerTabClick},
        {"mnOptions1", &TfmPrincipale::mnOptions1Click},
        {"mnInsertExamen", &TfmPrincipale::mnInsertExamenClick},
        {"mnSupprExamen", &TfmPrincipale::mnSupprExamenClick},
        {"mnSimulSuppr", &TfmPrincipale::mnSupprExamenClick},
        {"mnAjoutExamen", &TfmPrincipale::mnAjoutExamenClick},
        {"mnSimulAjout", &TfmPrincipale::mnSimulAjoutClick},

        {"mnunecolonneavantlacolonnen1", &TfmPrincipale::mnunecolonneavantlacolonnen1Click},
        {"mnLesnotesdellve1", &TfmPrincipale::mnLesnotesdellve1Click},
        {"mnlesnotesdelacolonnen1", &TfmPrincipale::mnlesnotesdelacolonnen1Click},
        {"mntouteslesnotes1", &TfmPrincipale::mntouteslesnotes1Click},
        {"mnlacolonnen1", &TfmPrincipale::mnlacolonnen1Click},
        {"mnllve1", &TfmPrincipale::mnllve1Click},
        {"mnlacolonnen2", &TfmPrincipale::mnlacolonnen2Click},
        {"mnRecopierunecolonne1", &TfmPrincipale::mnRecopierunecolonne1Click},
        {"mnAppreciation", &TfmPrincipale::mnAppreciationClick},

        {"mnProfilEleve", &TfmPrincipale::mnProfilEleveClick},
        {"mnProfilDetaille", &TfmPrincipale::mnProfilDetailleClick},
        {"mnEtoile", &TfmPrincipale::mnEtoileClick},
        {"mnEvolution", &TfmPrincipale::mnEvolutionClick},
        {"mnProfilCompare", &TfmPrincipale::mnProfilCompareClick},
        {"mnlivret", &TfmPrincipale::mnlivretClick},
        {"mnRepartNiveaux", &TfmPrincipale::mnRepartNiveauxClick},
        {"mnRepartDetaille", &TfmPrincipale::mnRepartDetailleClick},

        {"mnTriAlphaGnral", &TfmPrincipale::mnTriAlphaGnralClick},
        {"mnTriParClasse", &TfmPrincipale::mnTriParClasseClick},
        {"mnTriMoy", &TfmPrincipale::mnTriMoyClick},
        {"mnDevoirGras", &TfmPrincipale::mnDevoirGrasClick},
        {"mnSousmatiere", &TfmPrincipale::mnSousmatiereClick},
        {"mnForcerImpression", &TfmPrincipale::mnForcerImpressionClick},
        {"mnPasImprMat", &TfmPrincipale::mnPasImprMatClick},
        {"mnAssistantPhoto", &TfmPrincipale::mnAssistantPhotoClick},
        {"mnphotoELeve", &TfmPrincipale::mnphotoELeveClick},
        {"mnPrfrences1", &TfmPrincipale::mnPrfrences1Click},

        {"tbNouveau", &TfmPrincipale::tbNouveauClick},
        {"tbOuvrir", &TfmPrincipale::tbOuvrirClick},
        {"tbEnregistrer", &TfmPrincipale::tbEnregistrerClick},
        {"tbImprimer", &TfmPrincipale::tbImprimerClick},
        {"tbcreerdk", &TfmPrincipale::tbcreerdkClick},
        {"tbrecupDk", &TfmPrincipale::tbrecupDkClick},
        {"tbInternet", &TfmPrincipale::tbInternetClick},
        {"tbAjoutEleveRgr", &TfmPrincipale::tbAjoutEleveRgrClick},
        {"tbSupprEleveRgr", &TfmPrincipale::tbSupprEleveRgrClick},
        {"tbAssocierProf", &TfmPrincipale::tbAssocierProfClick},
        {"cbInfoCours", &TfmPrincipale::cbInfoCoursClick},
    };
    for (const auto& [nom, commande] : commandes)
        Relier(QString::fromLatin1(nom), commande);

    // The sorts are ticked one at a time; the grouping modes are check
    // buttons that follow their flag.
    for (const char* tri : {"mnTriAlphaGnral", "mnTriParClasse", "mnTriMoy"})
        Action(QString::fromLatin1(tri))->setCheckable(true);
    // A checkable action flips its own mark before triggered() is emitted. The two handlers must
    // therefore set the mark back to the mode's flag whenever they refuse a click.
    for (const char* mode : {"tbAjoutEleveRgr", "tbSupprEleveRgr"})
        Action(QString::fromLatin1(mode))->setCheckable(true);
}

// Searches the hosted windows at each call and keeps no pointer, so the answer follows the closing
// of the window. Null means that no table is on screen, which many commands below take as their
// reason to do nothing.
QWidget* TfmPrincipale::FenetreTableau() const
{
    return FenetreFille(QStringLiteral("fmTableau"));
}

// True as soon as one of the two kinds of folder window is hosted; the toolbar's new and open
// buttons depend on it.
bool TfmPrincipale::FenetreDossiers() const
{
    return FenetreFille(QStringLiteral("fmDossiersProfesseurs")) || FenetreFille(QStringLiteral("fmDossiersBulletins"));
}

// --- Menus as they open ---

void TfmPrincipale::mnFichierClick()
{
    // A label and the level behind it are changed together, because the click handlers later read
    // NiveauMenuAcces1 and NiveauMenuAcces2 and not the text. When Change is false the pairs from
    // the previous opening stay in force.
    const MenusAcces menus = ChoisirMenusAcces(NiveauAcces);
    if (menus.Change) {
        Action(QStringLiteral("mnAccesNiveau1"))->setText(menus.Libelle1);
        NiveauMenuAcces1 = menus.Niveau1;
        Action(QStringLiteral("mnAccesNiveau2"))->setText(menus.Libelle2);
        NiveauMenuAcces2 = menus.Niveau2;
    }
    ControlerFenetreEleves();
}

void TfmPrincipale::mnBasesClick()
{
    ControlerFenetreEleves();
}

void TfmPrincipale::mnNotanetClick()
{
    // The state is worked out afresh at each opening from the open table's period; with no table
    // the function receives an empty period and decides from that.
    Appliquer(Action(QStringLiteral("mnSupprBrevet")),
              EtatSupprimerPeriodeBrevet(PeriodeDuTableau(FenetreTableau() != nullptr)));
}

void TfmPrincipale::mnExamenClick()
{
    // The check mark of this item tells whether the synthesis folders are the ones in use. A
    // missing item counts as not checked.
    const QAction* syntheses = Action(QStringLiteral("mnDossiersdebulletins1"));
    const EtatMenuExamens etat
        = ChoisirMenuExamens(PeriodeDuTableau(FenetreTableau() != nullptr), syntheses && syntheses->isChecked(),
                             !ListeTableaux.empty(), NiveauAcces);
    // The three states come from one decision, so the items cannot contradict one another about
    // the same period.
    Appliquer(Action(QStringLiteral("mnInsertExamen")), etat.Inserer);
    Appliquer(Action(QStringLiteral("mnSupprExamen")), etat.Supprimer);
    Appliquer(Action(QStringLiteral("mnAjoutExamen")), etat.Ajouter);
}

void TfmPrincipale::mnOutilsClick()
{
    ControlerFenetreEleves();
    // Sorting by class is refused when the selected table has SurClasse set. With a table window
    // but no selected table the item is enabled; with no table window it keeps the state it had.
    if (FenetreTableau())
        Action(QStringLiteral("mnTriParClasse"))->setEnabled(!(TableauSelectionne && TableauSelectionne->SurClasse));
}

// --- "&Fichier" ---

void TfmPrincipale::mnInitQvClick()
{
    // A false answer means a window stayed open: the command stops there and nothing has been
    // started.
    if (!FermerFenetresFilles(true))
        return;
    // Freed when it closes: a new one at each use, on its first page.
    (new TfmInitQV(this))->exec();
    // exec() returns once the dialog has closed, so the title and the menus are rebuilt from the
    // state it left behind.
    ActualiserTitre();
    ActualiserMenusAccueil();
}

void TfmPrincipale::mnRestSauvegardeClick()
{
    // The restoration starts with no hosted window left open, so none is showing data that is
    // being replaced.
    if (!FermerFenetresFilles(true))
        return;
    // Freed when it closes: a new one at each use.
    (new TfmRestaurer(this))->exec();
}

void TfmPrincipale::mnRestTableauClick()
{
    // The damaged-table recovery works from the archives the checks keep
    // for the school year; without them there is nothing to recover.
    if (!ExisteDossier(DossierEcritureProgramme() + QStringLiteral("QVA") + AnneeDebut + QStringLiteral("/verifarc"))) {
        // The path is joined without adding a separator, so DossierEcritureProgramme() has to end
        // with one. With AnneeDebut at "2005" the folder looked for is QVA2005/verifarc.
        AfficherMessage(TypeMessage::Avertissement, kRecuperationImpossible, BoutonsMessage::Ok, this);
        return;
    }
    (new TfmRecupTabEndommage(this))->exec();
}

void TfmPrincipale::mnSauvegarder1Click()
{
    if (!FermerFenetresFilles(true))
        return;
    // This window is kept between uses, unlike the two dialogs above, which are made anew each
    // time.
    if (!fmCloseVprofcons_)
        fmCloseVprofcons_ = new TfmCloseVprofcons(this);
    // Set before every showing, because a kept window would otherwise reopen in whatever mode it
    // was last given.
    fmCloseVprofcons_->SetModeFermeture(1);
    fmCloseVprofcons_->exec();
}

// This handler and the three after it do the same single thing: they set the topic that F1 will
// show, provided a hosted window is active at that moment.
void TfmPrincipale::mnCHRVTRClick()
{
    ContexteAide = kAideImportBase;
}

void TfmPrincipale::mnCHRGEPClick()
{
    ContexteAide = kAideImportBase;
}

void TfmPrincipale::mnCHRClick()
{
    ContexteAide = kAideImportBase;
}

void TfmPrincipale::mnStsWebClick()
{
    ContexteAide = kAideImportBase;
}

void TfmPrincipale::mnAperuavantimpressionClick()
{
    // The preview window must exist before the print starts, since its drawing mode is written on
    // it just below.
    if (!fmApercu)
        fmApercu = new TfmApercu(this);
    fmApercu->ModeDessin = 1;
    // The mode is held in two places, in the window and in this global; both are set before
    // ImprimerContexte so that they agree during the preview.
    ModeDessinApercu = 1;
    ImprimerContexte(true);
}

void TfmPrincipale::mnApBullEleveClick()
{
    if (!fmApercu)
        fmApercu = new TfmApercu(this);
    // This return comes before the option and the logo are touched, so leaving here needs nothing
    // to be undone.
    if (!TableauOuvert)
        return;
    // Students marked as removed are included for this preview alone. The user's setting is put
    // aside, forced to true for the call, then put back; a new return between these lines would
    // leave it forced.
    const bool supprimes = Options.ImprimerElevesSupprimes;
    Options.ImprimerElevesSupprimes = true;
    // The logo is loaded around the call and freed right after it; the two calls go as a pair.
    ChargerLogo();
    LancerImpression(3, 2, TableauOuvert->NomDossier, TableauOuvert->NomTableau, true, true);
    LibererLogo();
    Options.ImprimerElevesSupprimes = supprimes;
}

void TfmPrincipale::mnApRelEleveClick()
{
    // Same course as mnApBullEleveClick with two differences: the second argument of
    // LancerImpression is 4 instead of 2, and ImprimerElevesSupprimes keeps the value the user
    // gave it.
    if (!fmApercu)
        fmApercu = new TfmApercu(this);
    if (!TableauOuvert)
        return;
    ChargerLogo();
    LancerImpression(3, 4, TableauOuvert->NomDossier, TableauOuvert->NomTableau, true, true);
    LibererLogo();
}

// Builds the print window once and plugs the main window's services into it through three
// callbacks. Later calls return at once, so the print commands can all begin with it.
void TfmPrincipale::CreerFenetreImpression()
{
    if (fmImprimer)
        return;
    fmImprimer = new TfmImprimer(this);
    // Capturing this is sound because the main window is the parent of the print window and so
    // outlives its use.
    fmImprimer->ConfigurerImprimante = [this] { mnConfigurerlimpression1Click(); };
    fmImprimer->OuvrirOptionsGraphiques = [] { ServicesFenetres().AfficherOptionsGraphiques(fmImprimer); };
    // An existing preview window is used again; otherwise one is created with the print window as
    // parent, so that it comes up above that modal window.
    fmImprimer->LancerImpression = [](bool Apercu) {
        if (Apercu && !fmApercu)
            fmApercu = new TfmApercu(fmImprimer);
        // Override cursors are stacked by Qt: each one set must be matched by one restore, or the
        // wait cursor would stay over the whole application.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ImprimerDepuisDialogue(fmImprimer->Demande(), Apercu);
        QApplication::restoreOverrideCursor();
    };
}

// Opens the print window directly on one kind of graph. Values outside 1 to 8 are dropped before
// anything is created, which also keeps the index below within range.
void TfmPrincipale::ImprimerGraphique(int TypeGraphe)
{
    if (TypeGraphe < 1 || TypeGraphe > 8)
        return;
    CreerFenetreImpression();
    fmImprimer->ChoisirOnglet(static_cast<int>(OngletImpression::Graphiques));
    // The types count from 1 and the buttons from 0: type 3 uses BoutonsGraphiques[2].
    QToolButton* bouton = fmImprimer->BoutonsGraphiques[static_cast<std::size_t>(TypeGraphe - 1)];
    // Clicking, and not just checking, runs the button's own handler. A button already checked is
    // left alone, because one more click could uncheck it.
    if (!bouton->isChecked())
        bouton->click();
    // Written after the click, so this value stands whatever the button's handler has set.
    fmImprimer->TypeGraphique = TypeGraphe;
    fmImprimer->exec();
}

void TfmPrincipale::mnImprimer1Click()
{
    CreerFenetreImpression();
    // The base files are read again so that the window offers the classes, students, teachers and
    // groupings as they are on disk now.
    LireFichierClasses(ListeClasses);
    LireFichierEleves(ListeEleves);
    LireFichierProfesseurs(ListeProfesseurs);
    LireFichierDossiersSynthese(ListeDossSynth);
    LireFichierRegroupements(ListeRgpments);
    // First choice of tab; the tests that follow can replace it, and the last one that applies
    // wins. With the students editor and a synthesis folder window both open at level 1, the
    // choice goes to Listes and then to Bulletins. At level 0 the last test fails and Listes
    // remains. Changing the order of the tests changes the tab shown.
    fmImprimer->ChoisirOnglet(static_cast<int>(
        OngletImpressionAutorise(OngletImpression::Bulletins, NiveauAcces, Options.ProfImprimerSyntheses)
            ? OngletImpression::Bulletins
            : OngletImpression::Tableaux));
    if (FenetreFille(QStringLiteral("fmElevesRegr")))
        fmImprimer->ChoisirOnglet(static_cast<int>(OngletImpression::Listes));
    if (ServicesFenetres().FenetreDossiersExiste(false))
        fmImprimer->ChoisirOnglet(static_cast<int>(OngletImpression::Tableaux));
    if (ServicesFenetres().FenetreDossiersExiste(true) && NiveauAcces > 0)
        fmImprimer->ChoisirOnglet(static_cast<int>(OngletImpression::Bulletins));
    fmImprimer->exec();
}

// Prints, or previews, what the user has in front of him without asking anything. The students
// editor comes first; a selected table is considered when there is no editor. With neither,
// nothing is printed.
void TfmPrincipale::ImprimerContexte(bool Apercu)
{
    CreerFenetreImpression();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The students editor prints the list it shows: the grouping of its
    // filter, else the class of its current student. Without it, a folder
    // window prints its current table.
    auto* editeur = qobject_cast<TfmElevesRegr*>(FenetreFille(QStringLiteral("fmElevesRegr")));
    if (editeur) {
        // A false answer prints nothing at all: the table branch below belongs to the absence of
        // the editor and is not a fallback for this refusal.
        if (ControlerFenetreEleves()) {
            const QString regroupement = editeur->sgrFiltreRgr->Cells(0, 0);
            if (!regroupement.isEmpty()) {
                // Grouping and class use the same kind of print; the fifth argument tells them
                // apart, false for a grouping and true for a class. The name is passed twice, once
                // as folder and once as table.
                LancerImpression(1, 6, regroupement, regroupement, false, Apercu);
            } else {
                const QString classe = editeur->sgrListEleves->Cells(ColClasseEleve, editeur->sgrListEleves->Row());
                LancerImpression(1, 6, classe, classe, true, Apercu);
            }
        }
    } else if (TableauSelectionne) {
        // Synthesis folders are tested first, so they win if both kinds of window exist. The flag
        // given to FenetreDossiersExiste must match the one given to GetNomDossierCourant, or the
        // table would be sought in the wrong kind of folder.
        if (ServicesFenetres().FenetreDossiersExiste(true))
            LancerImpression(1, 1, GetNomDossierCourant(true), TableauSelectionne->Nom, true, Apercu);
        else if (ServicesFenetres().FenetreDossiersExiste(false))
            LancerImpression(1, 5, GetNomDossierCourant(false), TableauSelectionne->Nom, false, Apercu);
    }
    // Every branch above runs down to this line. A return added among them would leave the wait
    // cursor in place.
    QApplication::restoreOverrideCursor();
}

// Also called from the print window and from the photo board, which are modal. The dialog then
// takes the active modal window as parent, so that it opens above it; otherwise its parent is the
// main window.
void TfmPrincipale::mnConfigurerlimpression1Click()
{
    // The printer every print of the run goes to, "Fichier PDF" included.
    TDlgConfigurationImpression dialogue(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this);
    dialogue.exec();
}

// Asks for a level, then refreshes the window from the level really in force, since the request
// may not be granted.
void TfmPrincipale::ChangerNiveau(int Niveau)
{
    // Kept for the comparison below. Going from 1 to 2 passes true to the menus; if the request
    // for 2 is turned down and the level stays at 1, they receive false.
    const int avant = NiveauAcces;
    ChoisirNiveauAcces(Niveau, mdi_, this);
    ActualiserTitre();
    ActualiserMenusApresAcces(NiveauAcces != avant);
}

void TfmPrincipale::mnAccesNiveau1Click()
{
    // The level is the one that mnFichierClick stored together with the item's label, so the click
    // does what the text announced.
    ChangerNiveau(NiveauMenuAcces1);
}

void TfmPrincipale::mnAccesNiveau2Click()
{
    ChangerNiveau(NiveauMenuAcces2);
}

void TfmPrincipale::mnChargerAnneeEnCoursClick()
{
    // The order of the two conditions matters: the windows are closed first, and the question is
    // put to the user only if they all did. A refusal at either point skips the loading and goes
    // to the refresh at the end.
    if (FermerFenetresFilles(true)
        && AfficherMessage(TypeMessage::Confirmation, QuestionChargerAnnee(AnneeEnCoursDebut, AnneeEnCoursFin),
                           BoutonsMessage::OuiNon, this)
               == ReponseMessage::Oui) {
        // Without its folders the program cannot go on with any year.
        if (!ChargerAnneeScolaire(AnneeEnCoursDebut, false)) {
            // The loading semaphore is released before the program stops, so that it is not left
            // locked behind it. It may be null, hence the test.
            if (SemaphoreChargement)
                SemaphoreChargement->Deverrouiller();
            ArreterProgramme(0);
        }
        // The year variables change only once the loading has succeeded. The current year and the
        // two before it are replaced together, because the paths and titles built from them must
        // speak of the same year.
        AnneeDebut = AnneeEnCoursDebut;
        AnneeFin = AnneeEnCoursFin;
        GetAnneeScolaire(1, AnneePrecedenteDebut, AnneePrecedenteFin);
        GetAnneeScolaire(2, AnneeAvantPrecedenteDebut, AnneeAvantPrecedenteFin);
    }
    ActualiserTitre();
    ActualiserMenusAccueil();
}

void TfmPrincipale::mnQuitter1Click()
{
    // close() sends a close event that the window may still refuse, so leaving by the menu passes
    // the same checks as closing the window by its frame.
    close();
}

// --- "&Bases" ---

void TfmPrincipale::mnElevesRegrClick()
{
    // The five student files are read again; one marked in use elsewhere may
    // be unmarked by a user who knows no one else works on the base.
    const QString eleves
        = QStringLiteral("Impossible d'ouvrir la fenêtre. Le fichier des élèves est probablement utilisé. ");
    const QString regroupements
        = QStringLiteral("Impossible d'ouvrir la fenêtre. Le fichier des regroupements est probablement utilisé. ");
    // One row for each file: its name, its reader and the message shown when it is in use. The
    // rows let the five files go through the same questions, and their order is the order of those
    // questions.
    const struct
    {
        QString Nom;
        std::function<bool()> Lire;
        QString Message;
    } fichiers[] = {
        {kFichierEleves, [] { return LireFichierEleves(ListeEleves); }, eleves},
        {kFichierClasses, [] { return LireFichierClasses(ListeClasses); },
         QStringLiteral("Impossible d'ouvrir la fenêtre. Le fichier des classes est probablement utilisé. ")},
        {kFichierResponsables, [] { return LireFichierResponsables(ListeParents); }, eleves},
        {kFichierRegroupements, [] { return LireFichierRegroupements(ListeRgpments); }, regroupements},
        {kFichierElevesRegroupements, [] { return LireFichierElevesRegroupements(ListeElevesRgr); },
         regroupements},
    };
    // Lowered by any file that cannot be used. The loop still goes on to the end, so the user
    // hears about every file in one go before the editor is refused.
    bool disponibles = true;
    for (const auto& fichier : fichiers) {
        if (fichier.Lire())
            continue;
        // A missing file holds no one yet; a damaged one has said so, and
        // the editor stays closed rather than save over it.
        const QString chemin = ResoudreChemin(CheminBase + fichier.Nom);
        // A reader also fails on a file that does not exist, so its failure alone does not say
        // that something is wrong.
        if (!ExisteFichier(chemin))
            continue;
        // Present, unreadable and without a use mark: the file is taken as damaged. No question is
        // asked, since removing a mark would not help.
        if (!EstMarqueUtilisation(chemin)) {
            disponibles = false;
            continue;
        }
        AfficherMessage(TypeMessage::Erreur, fichier.Message, BoutonsMessage::Ok, this);
        const bool forcer
            = AfficherMessage(TypeMessage::Information,
                              QStringLiteral("Si vous ne travaillez pas en réseau ou si vous êtes sûr que personne ne "
                                             "travaille sur les données de bases, vous pouvez accéder aux bases en "
                                             "cliquant sur OK, sinon cliquez sur le bouton Annuler."),
                              BoutonsMessage::OkAnnuler, this)
              == ReponseMessage::Ok;
        if (forcer) {
            // The mark goes first and the file is read afterwards, because the first reading
            // stopped on that mark and the list still has to be filled.
            OterMarqueUtilisation(chemin);
            fichier.Lire();
        } else {
            disponibles = false;
        }
    }
    if (!disponibles)
        return;
    // A single editor is kept open: an existing one is brought to the front further down instead
    // of being built again.
    QWidget* editeur = FenetreFille(QStringLiteral("fmElevesRegr"));
    if (!editeur) {
        auto* fenetre = new TfmElevesRegr(this);
        QMdiSubWindow* cadre = mdi_->addSubWindow(fenetre);
        // The frame and its editor are destroyed on closing, so the next search by name finds
        // nothing and a new editor is made.
        cadre->setAttribute(Qt::WA_DeleteOnClose);
        // The whole client area, as far as it shows.
        const QSize zone = mdi_->viewport()->size();
        // The stored size counts when it is above zero, and never beyond what is visible. With
        // LargeurZoneClient at 1000 and a visible width of 800 the editor takes 800; with a
        // visible width of 300 it still gets 400, the least allowed below.
        const int largeur = LargeurZoneClient > 0 ? std::min(LargeurZoneClient, zone.width()) : zone.width();
        const int hauteur = HauteurZoneClient > 0 ? std::min(HauteurZoneClient, zone.height()) : zone.height();
        cadre->setGeometry(0, 0, std::max(400, largeur), std::max(300, hauteur));
        cadre->show();
        editeur = fenetre;
    }
    // A hosted widget has its frame as parent, and the MDI area activates frames, not the widgets
    // inside them.
    if (auto* cadre = qobject_cast<QMdiSubWindow*>(editeur->parentWidget()))
        mdi_->setActiveSubWindow(cadre);
    ActualiserMenusBases();
}

void TfmPrincipale::mnProfPplClick()
{
    // Every other hosted window closes first, the last opened first.
    const QList<QMdiSubWindow*> fenetres = mdi_->subWindowList(QMdiArea::CreationOrder);
    // The list is a copy taken before the loop, so windows that leave the area while they close do
    // not disturb the walk. It is in order of creation, and reading it backwards closes the latest
    // first.
    for (auto it = fenetres.rbegin(); it != fenetres.rend(); ++it) {
        if ((*it)->widget() && (*it)->widget()->objectName() == QStringLiteral("fmProfPpl"))
            continue;
        (*it)->close();
    }
    QWidget* fenetre = FenetreFille(QStringLiteral("fmProfPpl"));
    if (!fenetre) {
        // Created without a parent: addSubWindow wraps it in a frame that becomes its parent and
        // its owner.
        auto* profs = new TfmProfPpl;
        QMdiSubWindow* cadre = mdi_->addSubWindow(profs);
        cadre->setAttribute(Qt::WA_DeleteOnClose);
        const QSize zone = mdi_->viewport()->size();
        // The width follows the visible area between 500 and 900: 1200 gives 900, 700 gives 700,
        // 400 gives 500. The height follows it with 300 as the least.
        cadre->setGeometry(0, 0, std::max(500, std::min(900, zone.width())), std::max(300, zone.height()));
        cadre->show();
        fenetre = profs;
    }
    if (auto* cadre = qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()))
        mdi_->setActiveSubWindow(cadre);
    ActualiserMenusBases();
}

void TfmPrincipale::mnTrombinoscopeClick()
{
    // Created once, and its printer button is plugged into the same configuration command as the
    // print window's.
    if (!DlgTrombinoscope) {
        DlgTrombinoscope = new TDlgTrombinoscope(this);
        DlgTrombinoscope->ConfigurerImprimante = [this] { mnConfigurerlimpression1Click(); };
    }
    // The board shows the base as it is on disk now; a file in use elsewhere
    // has said so through its reader, and then no board is shown.
    const bool classes = LireFichierClasses(ListeClasses);
    // Read whatever the first result was. Testing both in one && expression would skip this file
    // when the first fails, and the user would not learn that it is in use too.
    const bool eleves = LireFichierEleves(ListeEleves);
    if (!classes || !eleves)
        return;
    DlgTrombinoscope->exec();
}

void TfmPrincipale::mnPlanClasseClick()
{
    if (!DlgPlan)
        DlgPlan = new TDlgPlan(this);
    // The plan is that of the grouping typed in the students editor's
    // filter, or else of the class of its selected student.
    QString filtre, classe;
    // Without the editor both strings stay empty, and the plan window is told so by DefinirSource.
    if (QWidget* editeur = FenetreFille(QStringLiteral("fmElevesRegr"))) {
        if (QObject* champ = editeur->findChild<QObject*>(QStringLiteral("edFiltreRgr")))
            filtre = champ->property("text").toString();
        // The current row may lie outside the list, for instance when it is empty; the class is
        // read from column 3 only when the row exists.
        if (auto* liste = editeur->findChild<TGrilleString*>(QStringLiteral("sgrListEleves"));
            liste && liste->Row() >= 0 && liste->Row() < liste->RowCount())
            classe = liste->Cells(3, liste->Row());
    }
    // Given at each use, since the window is kept and would otherwise show the source of its last
    // opening.
    DlgPlan->DefinirSource(filtre, classe);
    DlgPlan->exec();
}

// --- "&Dossier" ---

void TfmPrincipale::mnMotdePasseClick()
{
    // A new one for each use; it frees itself when it closes.
    (new TfmMotDePasse(this))->exec();
}

void TfmPrincipale::mnRecupTabClick()
{
    // The result of new is not kept, and the next line goes through fmRecupTab: the constructor
    // has to set that global itself. The renaming, options and preferences windows rely on the
    // same arrangement.
    if (!fmRecupTab)
        new TfmRecupTab(this);
    fmRecupTab->exec();
}

void TfmPrincipale::mnVurorerdeclasseClick()
{
    // The council works on the open table: the chosen one is opened first.
    // Whatever that opening gives, the council window is shown.
    if (!FenetreTableau())
        mnOuvrirTabSynthClick();
    // Without a table window the council would reconcile its file with
    // whatever document the last opening left, and a save would write that
    // back: a refused opening shows no council.
    if (!FenetreTableau() || !TableauOuvert)
        return;
    // Reached with both a table window and its document present, which the council dialog needs.
    if (!DlgVurorer)
        DlgVurorer = new TDlgVurorer(this);
    DlgVurorer->exec();
}

void TfmPrincipale::mnSupprBrevetClick()
{
    // The cast gives null when no table window is open, and the command then does nothing. Whether
    // the item may be used at all was settled as the menu opened, from the table's period.
    if (auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau()))
        tableau->SupprimerPeriode(*TableauOuvert, TableauOuvert->GetPeriodeCourante());
}

// --- "&Tableau" ---

void TfmPrincipale::mnNvTableauRecapClick()
{
    // The recap is built in the open table's document: a table on screen
    // would lose its changes.
    if (FenetreTableau())
        return;
    // The new table takes the settings as they are on disk now.
    LireParametresGeneraux(CheminParametres);
    (new TfmNvTabRecap(this))->exec();
}

void TfmPrincipale::mnFermerTabSynthClick()
{
    // A hosted table is closed through its frame, which asks the table in turn and disappears with
    // it. The direct close serves a table that is in no frame.
    if (QWidget* tableau = FenetreTableau()) {
        if (auto* fenetre = qobject_cast<QMdiSubWindow*>(tableau->parentWidget()))
            fenetre->close();
        else
            tableau->close();
    }
}

void TfmPrincipale::mnEnregistrerTabSynthClick()
{
    // Only the table on screen is saved: the document holds nothing else
    // worth writing over a file.
    if (!FenetreTableau())
        return;
    // The table window saves through its own method when its pointer is set; otherwise the
    // document is saved directly. Both give false on failure, and the message below covers the
    // two.
    const bool enregistre = fmTableau ? fmTableau->EnregistrerTableau(true) : EnregistrerTableauCourant(true);
    // The writer has said why; the user must also know that nothing of the
    // table reached the disk and that the window still holds it.
    if (!enregistre)
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Le tableau n'a pas été enregistré : les modifications sont conservées."),
                        BoutonsMessage::Ok, this);
}

void TfmPrincipale::mnEnregFormatTxtClick()
{
    if (!FenetreTableau())
        return;
    // The export window is created on first use and kept, with its result assigned here and not by
    // its constructor.
    if (!fmExportTabSynth)
        fmExportTabSynth = new TfmExportTabSynth(this);
    fmExportTabSynth->exec();
}

void TfmPrincipale::mnRenommerTabClick()
{
    // As in mnRecupTabClick, the constructor must set fmRenommer, since the next line uses it.
    if (!fmRenommer)
        new TfmRenommer(this);
    fmRenommer->exec();
}

void TfmPrincipale::mnOptions1Click()
{
    // The options are those of the table on screen.
    if (!FenetreTableau() || !TableauOuvert)
        return;
    // The same reliance on the constructor, this time to set fmOptionTab.
    if (!fmOptionTab)
        new TfmOptionTab(this);
    fmOptionTab->exec();
}

void TfmPrincipale::mnInsertExamenClick()
{
    if (!fmInsertExamen)
        fmInsertExamen = new TfmInsertExamen(this);
    fmInsertExamen->exec();
}

void TfmPrincipale::mnSupprExamenClick()
{
    // Acts on whatever period is current, which is why the exam item and the simulation item can
    // share this handler.
    if (auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau()))
        tableau->SupprimerPeriode(*TableauOuvert, TableauOuvert->GetPeriodeCourante());
}

void TfmPrincipale::mnAjoutExamenClick()
{
    auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau());
    // Without an exam period there is nothing to add an assignment to.
    if (!tableau || TableauOuvert->GetNombrePeriodesExamen() < 1)
        return;
    // With a single exam period there is nothing to choose, so index 0 is used directly. In
    // numbers: 0 periods does nothing, 1 adds to period 0, and 2 or more open the choice window.
    if (TableauOuvert->GetNombrePeriodesExamen() < 2) {
        tableau->AjouterDevoirExamen(0);
        return;
    }
    ChoisirPeriodeDevoir(true);
}

void TfmPrincipale::mnSimulAjoutClick()
{
    auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau());
    // The same three cases as for exams, counted on the simulations: none, one, or several to
    // choose from.
    if (!tableau || TableauOuvert->GetNombreSimulations() < 1)
        return;
    if (TableauOuvert->GetNombreSimulations() < 2) {
        tableau->AjouterDevoirSimulation(0);
        return;
    }
    ChoisirPeriodeDevoir(false);
}

void TfmPrincipale::ChoisirPeriodeDevoir(bool ModeExamen)
{
    if (!fmAjoutExamSimul)
        fmAjoutExamSimul = new TfmAjoutExamSimul(this);
    // One window serves exams and simulations, so the mode has to be set before each showing; it
    // would otherwise keep the mode of its last use.
    fmAjoutExamSimul->ModeExamen = ModeExamen;
    fmAjoutExamSimul->exec();
}

// --- "&Edition": the table window's own editing commands ---

void TfmPrincipale::mnunecolonneavantlacolonnen1Click()
{
    // The window does the work and the document is handed to it by reference, so both must exist.
    if (fmTableau && TableauOuvert)
        fmTableau->InsererColonne(true, *TableauOuvert, TableauOuvert->GetPeriodeCourante(), 0, -1);
}

void TfmPrincipale::mnLesnotesdellve1Click()
{
    if (auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau()))
        tableau->EffacerNotesEleve();
}

void TfmPrincipale::mnlesnotesdelacolonnen1Click()
{
    // The cast also yields null for a missing window, so the command is harmless with no table on
    // screen.
    if (auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau()))
        tableau->EffacerNotesColonnes(true, *TableauOuvert, 0, TableauOuvert->GetPeriodeCourante());
}

void TfmPrincipale::mntouteslesnotes1Click()
{
    if (auto* tableau = qobject_cast<TfmTableau*>(FenetreTableau()))
        tableau->EffacerNotesPeriode();
}

void TfmPrincipale::mnlacolonnen1Click()
{
    // This command and the next two use the fmTableau pointer and not the search by name; null
    // there means no table.
    if (fmTableau)
        fmTableau->EffacerColonnes();
}

void TfmPrincipale::mnllve1Click()
{
    if (fmTableau)
        fmTableau->SupprimerEleve();
}

void TfmPrincipale::mnlacolonnen2Click()
{
    if (fmTableau)
        fmTableau->SupprimerColonnes();
}

void TfmPrincipale::mnRecopierunecolonne1Click()
{
    // Kept until the program ends, so it opens again on its last choice.
    if (!dlgRecupererColonne)
        dlgRecupererColonne = new TdlgRecupererColonne(this);
    dlgRecupererColonne->exec();
}

void TfmPrincipale::mnAppreciationClick()
{
    if (!FenetreTableau() || !TableauOuvert)
        return;
    // The comment window places the photo beside itself while it is open.
    if (DlgPhoto)
        DlgPhoto->close();
    // A class synthesis table has its own comment window; the other types share dlgAppreciations.
    // Both windows are kept once made.
    if (TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseClasse) {
        if (!fmApprBull)
            fmApprBull = new TfmApprBull(this);
        fmApprBull->exec();
    } else {
        if (!dlgAppreciations)
            dlgAppreciations = new TdlgAppreciations(this);
        dlgAppreciations->exec();
    }
    // Still shown: it goes back beside the table window, on its student.
    if (DlgPhoto) {
        // The photo is closed and opened again so that it takes its place afresh. This depends on
        // close() leaving DlgPhoto null: mnphotoELeveClick switches the photo on or off, and would
        // otherwise take its closing branch.
        DlgPhoto->close();
        AfficherPhoto = false;
        mnphotoELeveClick();
    }
}

// --- "&Graphiques" ---

void TfmPrincipale::AfficherGraphique(int Genre, bool PourEleve)
{
    // Needs both the document, for the period and the data, and the table window, for the current
    // student.
    if (!TableauOuvert || !fmTableau)
        return;
    // Kept until the program ends, so it opens again on its last choices.
    if (!DlgGraph)
        DlgGraph = new TDlgGraph(this);
    TGrilleTableau& tableau = *TableauOuvert;
    const int periode = tableau.GetPeriodeCourante();
    // Size and kind are set before the data test and the drawing, because the kept window still
    // holds those of the last graph.
    DlgGraph->DefinirTailleImage(QSize(LargeurZoneClient, HauteurZoneClient));
    DlgGraph->TypeGraphe = Genre;
    // Stays at 0 for a class graph, for which no student is looked up.
    int idEleve = 0;
    if (PourEleve) {
        // The same row gives the title and the identifier, so the name on the graph and the data
        // behind it belong to one student.
        const int ligne = fmTableau->grNoms->Row();
        DlgGraph->LigneEleve = ligne;
        GetTitreGraphe(tableau, periode, Genre, fmTableau->grNoms->Cells(1, ligne), fmTableau->grNoms->Cells(0, ligne),
                       DlgGraph->TitreEleve);
        idEleve = tableau.GetIdEleve(ligne);
    } else {
        // The class title has its own field, and the student's title is left as it was.
        GetTitreGraphe(tableau, periode, Genre, QString(), QString(), DlgGraph->TitreClasse);
    }
    // The data test asks the kind of graph and not PourEleve. Kind 4 shows why: it is called with
    // PourEleve true for its title, yet its data are tested for the class. When the test fails no
    // graph is shown.
    if (VerifierDonneesGraphe(VerificationPourEleve(Genre), tableau, idEleve, periode))
        DlgGraph->AfficherGraphe();
    // Done whether or not the graph was shown, since both outcomes come down to this line.
    ActualiserMenusTableau();
}

void TfmPrincipale::mnProfilEleveClick()
{
    // The first number is the kind of graph. Kinds 1 to 5 ask for a student's title, kinds 6 to 8
    // for the class's.
    AfficherGraphique(1, true);
}

void TfmPrincipale::mnProfilDetailleClick()
{
    AfficherGraphique(2, true);
}

void TfmPrincipale::mnEtoileClick()
{
    AfficherGraphique(3, true);
}

void TfmPrincipale::mnEvolutionClick()
{
    // A student's title, but the data test is the class's.
    AfficherGraphique(4, true);
}

void TfmPrincipale::mnProfilCompareClick()
{
    AfficherGraphique(5, true);
}

void TfmPrincipale::mnlivretClick()
{
    AfficherGraphique(6, false);
}

void TfmPrincipale::mnRepartNiveauxClick()
{
    AfficherGraphique(7, false);
}

void TfmPrincipale::mnRepartDetailleClick()
{
    AfficherGraphique(8, false);
}

// --- "&Outils" ---

void TfmPrincipale::CocherTri(int Mode)
{
    // The position in this list is the sort mode: 0, 1 and 2. Mode 1 ticks mnTriParClasse and
    // clears the two others.
    const char* const tris[] = {"mnTriAlphaGnral", "mnTriParClasse", "mnTriMoy"};
    // Sets the three marks every time, which also corrects the one that Qt has just flipped:
    // choosing the active sort again would otherwise untick it.
    for (int i = 0; i < 3; ++i)
        Action(QString::fromLatin1(tris[i]))->setChecked(i == Mode);
}

void TfmPrincipale::Trier(int Mode, void (TfmTableau::*Commande)())
{
    // Common to the three sorts. The number and the method have to designate the same sort, since
    // one moves the tick and the other orders the table.
    CocherTri(Mode);
    if (fmTableau) {
        (fmTableau->*Commande)();
        // The mode is recorded in the document after the sort, so that the table carries the order
        // it is now in.
        TableauOuvert->SetModeTri(Mode);
    }
}

void TfmPrincipale::mnTriAlphaGnralClick()
{
    Trier(0, &TfmTableau::TrierAlphabetique);
}

void TfmPrincipale::mnTriParClasseClick()
{
    Trier(1, &TfmTableau::TrierParClasse);
}

void TfmPrincipale::mnTriMoyClick()
{
    Trier(2, &TfmTableau::TrierParMoyenne);
}

void TfmPrincipale::mnDevoirGrasClick()
{
    if (fmTableau)
        fmTableau->MarquerDevoirImportant();
}

void TfmPrincipale::mnSousmatiereClick()
{
    if (fmTableau)
        fmTableau->DefinirSousMatiere(true);
}

void TfmPrincipale::mnForcerImpressionClick()
{
    if (fmTableau)
        fmTableau->ForcerImpression();
}

void TfmPrincipale::mnPasImprMatClick()
{
    if (fmTableau)
        fmTableau->InterdireImpression();
}

void TfmPrincipale::mnAssistantPhotoClick()
{
    // The assistant is started once the hosted windows have closed; a window that stays open
    // cancels it.
    if (!FermerFenetresFilles(true, false))
        return;
    LancerAssistantPhoto();
}

void TfmPrincipale::mnphotoELeveClick()
{
    // The photo shown is that of the table's current student, so without a table window there is
    // nothing to display.
    if (!ControlerFenetreEleves() || !fmTableau)
        return;
    // The command is a switch: a photo already on screen is closed and the flag cleared, and the
    // command ends there.
    if (DlgPhoto) {
        DlgPhoto->close();
        AfficherPhoto = false;
        return;
    }
    AfficherPhoto = true;
    // A new window at each opening, unlike the dialogs that are kept and reused.
    DlgPhoto = new TDlgPhoto(this);
    // The student's photo is loaded before the window is shown, so it does not appear empty first.
    // FormShow comes after show() and receives the table window beside which the photo stands.
    DlgPhoto->AfficherPhoto(fmTableau->IdEleveCourant());
    DlgPhoto->show();
    DlgPhoto->FormShow(fmTableau);
}

void TfmPrincipale::mnPrfrences1Click()
{
    // The window shows the settings as they are on disk now, never others
    // in the stead of a file that cannot be read (its read said why).
    LireParametresGeneraux(CheminParametres);
    if (ParametresGenerauxIllisibles())
        return;
    // As with the renaming window, the constructor has to set fmPreferences for the next line.
    if (!fmPreferences)
        new TfmPreferences(this);
    fmPreferences->exec();
}

// --- Tool-bar commands ---

void TfmPrincipale::tbNouveauClick()
{
    // Without a folder window there would be no folder to put the new table in, so the button does
    // nothing.
    if (!FenetreDossiers())
        return;
    // The administrator's new teacher table is not part of this edition.
    if (NiveauAcces != kNiveauAdministrateur)
        mnNvTableauRecapClick();
}

void TfmPrincipale::tbOuvrirClick()
{
    if (FenetreDossiers())
        mnOuvrirTabSynthClick();
}

void TfmPrincipale::tbEnregistrerClick()
{
    if (FenetreTableau())
        mnEnregistrerTabSynthClick();
}

void TfmPrincipale::tbImprimerClick()
{
    // With a window open the button prints its content at once, without a dialog. On an empty
    // desktop it opens the print window, where the user chooses.
    if (!mdi_->subWindowList().isEmpty())
        ImprimerContexte(false);
    else
        mnImprimer1Click();
}

void TfmPrincipale::tbcreerdkClick()
{
    // The remote-entry items do nothing in this edition; the button goes
    // where its folder kind's item goes.
    const QAction* professeurs = Action(QStringLiteral("mnDossProf"));
    const QAction* syntheses = Action(QStringLiteral("mnDossiersdebulletins1"));
    // The checked folder item decides which menu item is triggered. The teachers' folders are
    // tested first; with neither checked the button does nothing.
    if (professeurs && professeurs->isChecked())
        Action(QStringLiteral("mnCrer1"))->trigger();
    else if (syntheses && syntheses->isChecked())
        Action(QStringLiteral("mnCreerDkConseil"))->trigger();
}

void TfmPrincipale::tbrecupDkClick()
{
    const QAction* professeurs = Action(QStringLiteral("mnDossProf"));
    const QAction* syntheses = Action(QStringLiteral("mnDossiersdebulletins1"));
    // The same choice as tbcreerdkClick, leading to the recovery items.
    if (professeurs && professeurs->isChecked())
        Action(QStringLiteral("mnRcuprer1"))->trigger();
    else if (syntheses && syntheses->isChecked())
        Action(QStringLiteral("mnRecupDkConseil"))->trigger();
}

void TfmPrincipale::tbInternetClick()
{
    // The administrator's level goes to one item and every other level to the second.
    Action(NiveauAcces == kNiveauAdministrateur ? QStringLiteral("mnParInternet") : QStringLiteral("mnEnvoyerDk"))
        ->trigger();
}

void TfmPrincipale::tbAjoutEleveRgrClick()
{
    // A student half-edited closes the editor first; the mode then stays off.
    if (!ControlerFenetreEleves()) {
        // The click has already flipped the mark, so it is set back to the flag, which alone tells
        // whether the mode is on.
        Action(QStringLiteral("tbAjoutEleveRgr"))->setChecked(ModeAjoutRegroupement);
        return;
    }
    auto* editeur = qobject_cast<TfmElevesRegr*>(FenetreFille(QStringLiteral("fmElevesRegr")));
    // Three refusals: no editor, the removal mode already on, or no grouping selected when
    // entering. The last one is not applied when leaving, because a mode that has begun must
    // remain possible to end.
    if (!editeur || ModeRetraitRegroupement || (!ModeAjoutRegroupement && editeur->RegroupementSelectionne() <= 0)) {
        Action(QStringLiteral("tbAjoutEleveRgr"))->setChecked(ModeAjoutRegroupement);
        return;
    }
    // The students added join the grouping's tables when the mode ends: none
    // of them may be held by the table window.
    if (!ModeAjoutRegroupement) {
        // Asked on entering, before any student is marked, so that the user does not lose his
        // selection to a refusal at the end.
        if (const QString refus = RefusTableauOuvert(false, {editeur->RegroupementSelectionne()}); !refus.isEmpty()) {
            AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
            Action(QStringLiteral("tbAjoutEleveRgr"))->setChecked(false);
            return;
        }
    }
    // From here the two directions part: entering runs the block below and returns, leaving goes
    // on to save and refresh.
    ModeAjoutRegroupement = !ModeAjoutRegroupement;
    Action(QStringLiteral("tbAjoutEleveRgr"))->setChecked(ModeAjoutRegroupement);
    // The filter is locked during the mode, so the grouping cannot change between the first click
    // and the moment the students are added to it.
    editeur->sgrFiltreRgr->setEnabled(!ModeAjoutRegroupement);
    if (ModeAjoutRegroupement) {
        // The members show while students are added.
        editeur->EvidenceParMode = !editeur->sbtnEvidence->isChecked();
        // EvidenceParMode remembers that the mode itself switched the highlighting on. If the user
        // already had it on, it is left alone here and stays on afterwards. setChecked() does not
        // emit clicked, so the handler is called by hand.
        if (editeur->EvidenceParMode) {
            editeur->sbtnEvidence->setChecked(true);
            editeur->sbtnEvidenceClick();
        }
        // Stays set while the mode lasts; the restore that matches it is the last line of this
        // method, run by the click that ends the mode.
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
        return;
    }
    // The marks live in the list's rows, so they are collected before RemplirEleves fills the list
    // again.
    const LignesMarquees ajoutes = editeur->LignesAvecMarque(MarqueLigneRegroupement::Ajoute);
    // Entering the mode and leaving it without adding anyone writes nothing to the base.
    if (editeur->MembresAjoutes)
        TerminerModeAjout(editeur->RegroupementSelectionne(), ajoutes);
    editeur->MembresAjoutes = false;
    if (editeur->EvidenceParMode) {
        editeur->sbtnEvidence->setChecked(false);
        editeur->EvidenceParMode = false;
    }
    editeur->RemplirRegroupements();
    editeur->RemplirEleves();
    // The student's groupings are refreshed only when their tab is the one on display.
    if (editeur->pcDetailEleve->currentWidget() == editeur->tsRegroupements)
        editeur->AfficherRegroupementsEleve();
    QApplication::restoreOverrideCursor();
}

void TfmPrincipale::tbSupprEleveRgrClick()
{
    auto* editeur = qobject_cast<TfmElevesRegr*>(FenetreFille(QStringLiteral("fmElevesRegr")));
    // The mirror of the adding mode's refusals: the two modes exclude each other, and a filtered
    // grouping is required to enter but not to leave.
    if (!editeur || ModeAjoutRegroupement || (!ModeRetraitRegroupement && editeur->FiltreRegroupement() <= 0)) {
        Action(QStringLiteral("tbSupprEleveRgr"))->setChecked(ModeRetraitRegroupement);
        return;
    }
    // The flag, the button's mark and the two locked filters change together here. The mode is
    // left and taken up again in several places below, and a single switch keeps the four in step.
    const auto basculer = [&](bool Actif) {
        ModeRetraitRegroupement = Actif;
        Action(QStringLiteral("tbSupprEleveRgr"))->setChecked(Actif);
        editeur->sgrFiltreRgr->setEnabled(!Actif);
        editeur->sgrFiltre->setEnabled(!Actif);
    };
    if (!ModeRetraitRegroupement) {
        // The members taken out leave the grouping's tables when the mode
        // ends: none of them may be held by the table window.
        if (const QString refus = RefusTableauOuvert(false, {editeur->FiltreRegroupement()}); !refus.isEmpty()) {
            AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
            Action(QStringLiteral("tbSupprEleveRgr"))->setChecked(false);
            return;
        }
        basculer(true);
        // Each entry into the mode sets one cursor and each exit restores one. The paths that
        // return to the mode further down set it again for that reason.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        return;
    }
    // The mode is left before any question is asked, so that the message boxes appear with the
    // normal cursor and a consistent state.
    basculer(false);
    QApplication::restoreOverrideCursor();
    const LignesMarquees marques = editeur->LignesAvecMarque(MarqueLigneRegroupement::ARetirer);
    // With no student marked, the second click simply ends the mode.
    if (marques.empty())
        return;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("ATTENTION ! Vous allez supprimer le ou les élève(s) sélectionné(s) du "
                                       "regroupement. Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui) {
        // A refusal returns to the mode as it was. The lists have not been refilled, so the rows
        // keep their marks and the user can correct his choice.
        basculer(true);
        QApplication::setOverrideCursor(Qt::CrossCursor);
        return;
    }
    // TerminerModeRetrait may have questions of its own; the callback shows them as yes or no
    // boxes over this window and returns true for yes.
    const FinModeRetrait fin
        = TerminerModeRetrait(editeur->FiltreRegroupement(), marques, [this](const QString& Question) {
              return AfficherMessage(TypeMessage::Confirmation, Question, BoutonsMessage::OuiNon, this)
                  == ReponseMessage::Oui;
          });
    if (fin != FinModeRetrait::Retires) {
        // Nothing was taken out: the marks stay for another try.
        basculer(true);
        QApplication::setOverrideCursor(Qt::CrossCursor);
        return;
    }
    // Reached when the students have really been taken out. The refill drops the marks and shows
    // the grouping without them.
    editeur->RemplirRegroupements();
    editeur->RemplirEleves();
    if (editeur->pcDetailEleve->currentWidget() == editeur->tsRegroupements)
        editeur->AfficherRegroupementsEleve();
}

void TfmPrincipale::tbAssocierProfClick()
{
    // Not part of this edition.
}

void TfmPrincipale::cbInfoCoursClick()
{
    // Qt has flipped the button before this runs, so isChecked() gives the new state. It is
    // written to the settings at once, then applied to the editor if that is open.
    Options.InfoEnCours = Action(QStringLiteral("cbInfoCours"))->isChecked();
    EnregistrerParametresGeneraux();
    if (auto* editeur = qobject_cast<TfmElevesRegr*>(FenetreFille(QStringLiteral("fmElevesRegr"))))
        editeur->AfficherDetail(Options.InfoEnCours, true);
}

} // namespace qv
