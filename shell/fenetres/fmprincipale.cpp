/*
 * Builds the application's frame from static tables: menus and tool bars become QActions that
 * carry an object name, and that name is the key by which commands, states and buttons find them
 * again. The constructor makes the widgets and registers hooks through which other code asks for
 * menu refreshes; FormCreate then runs the start-up and needs those actions to exist. The first
 * show, and later the departure of the last hosted window, put the frame in its home state.
 * Closing goes through the table window, the backup window and a confirmation before the hosted
 * windows are closed and the program is ended.
 */
#include "shell/fenetres/fmprincipale.h"

#include "base/fenetres/fmclosevprofcons.h"
#include "base/fenetres/fmopenprofcons.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "shell/fenetres/fmelevesregr.h"
#include "shell/fenetres/servicesfenetresqt.h"
#include "shell/niveauacces.h"
#include "tables/fenetres/grillestring.h"
#include "tables/formatcell.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPalette>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

// Stays outside namespace qv because Q_INIT_RESOURCE declares the resource's initialiser at the
// place of use; inside a namespace the declaration would name a different function and the link
// would fail.
static void InitialiserRessourcesQuarvelo()
{
    // Registers the embedded resources by an explicit call. If they sit in a static library, the
    // linker may drop them when nothing refers to them, and the ":/images" paths would then yield
    // empty icons.
    Q_INIT_RESOURCE(quarvelo);
}

namespace qv {

namespace {

// One entry of the menus: an item, or a submenu when it has children. An
// entry without a name is a separator.
struct Element
{
    // Becomes the object name of the action, so code that looks an item up by string depends on
    // this spelling.
    const char* Nom;
    // UTF-8 text, where "&" marks the keyboard mnemonic. It is null for separators, which
    // AjouterElements handles before reading it.
    const char* Texte;
    // A vector of the type still being defined is legal since C++17 and lets entries nest to any
    // depth. The default lets an item without children be written with two values.
    std::vector<Element> Enfants = {};
};

// The outer entries are the menus of the menu bar and their children the items. Nesting can go
// several levels down: mnAide holds mnVideos, which holds mnVBases, which holds mnVAjoutEl.
const std::vector<Element>& Menus()
{
    // Built on the first call and kept for the whole run. The order of the entries is the order on
    // screen, and a new name must differ from those in use, since a lookup returns a single match.
    static const std::vector<Element> menus = {
        {"mnFichier", "&Fichier",
         {{"mnInitQv", "Initialisations"},
          {"mnRestaurer1", "&Restaurer",
           {{"mnRestSauvegarde", "une sauvegarde..."}, {"mnRestTableau", "un tableau..."}}},
          {"mnSauvegarder1", "&Sauvegarder..."},
          {nullptr, nullptr},
          {"mnImpBase", "Importer la base complète",
           {{"mnCHRVTR", "de Vantrel..."}, {"mnCHRGEP", "de Gep..."}, {"mnCHR", "de Pellagor..."},
            {"mnStsWeb", "de STS-Web..."}}},
          {"mnBaseEL", "Importer les élèves", {{"mnElTexte", "d'un fichier texte..."}, {"mnElVTR", "de Vantrel..."}}},
          {"mnImportabsGep", "Importer les absences",
           {{"mnAbsPellagor", "de Pellagor..."}, {"mnAbsGep", "de Gep..."}, {"mnAbsSconet", "de Sconet Absence..."}}},
          {"mnImpBqAppr", "Importer les banques d'appréciations..."},
          {nullptr, nullptr},
          {"mnAperuavantimpression", "&Aperçu avant impression",
           {{"mnAperuavantimpression1", "Aperçu"},
            {"mnApBullEleve", "du bulletin de l'élève"},
            {"mnApRelEleve", "du relevé de notes de l'élève"}}},
          {"mnImprimer1", "&Imprimer ..."},
          {"mnConfigurerlimpression1", "&Configurer l'impression..."},
          {nullptr, nullptr},
          {"mnAccesNiveau1", "Accès administrateur"},
          {"mnAccesNiveau2", "Accès professeurs"},
          {"mnChargerAnneeEnCours", "Revenir à l'année en cours"},
          {nullptr, nullptr},
          {"mnQuitter1", "&Quitter"}}},
        {"mnBases", "&Bases",
         {{"mnClasses", "&Classes"},
          {"mnMatieres", "&Matières"},
          {"mnProfs", "&Professeurs"},
          {"mnDossSynth", "&Dossiers de synthèses"},
          {nullptr, nullptr},
          {"mnElevesRegr", "&Elèves et regroupements"},
          {"mnProfPpl", "Professeurs principaux"},
          {"mnReconsClasse", "&Reconstituer les classes",
           {{"mnReconsClasse1", "par niveau"}, {"mnReconsClasse2", "par classe"},
            {"mnReconsClasse3", "par regroupement"}, {"mnReconsClasse4", "de l'année précédente"}}},
          {"mnTrombinoscope", "&Trombinoscope"},
          {"mnPlanClasse", "&Plan de classe"}}},
        {"mnDossier", "&Dossier",
         {{"mnDossProf", "Dossiers de &professeurs"},
          {"mnDossiersdebulletins1", "Dossiers des &synthèses"},
          {nullptr, nullptr},
          {"mnVider1", "&Vider ..."},
          {"mnMotdePasse", "Saisir le mot de passe"},
          {"mnRecupTab", "&Copier / déplacer les tableaux..."},
          {"mnDisquetteprofesseur1", "&Saisie déportée des professeurs",
           {{"mnCrer1", "Créer..."},
            {"mnParInternet", "par Internet"},
            {"mnPieceJointe", "une pièce jointe"},
            {"mnRcuprer1", "d'un autre support"},
            {"mnEnvoyerDk", "Envoyer..."}}},
          {nullptr, nullptr},
          {"mnVurorerdeclasse", "Vurorer de classe ..."},
          {"mnOrientations", "Orientation..."},
          {"mnDisquetteconseildeclasse1", "Saisie déportée des conseils",
           {{"mnCreerDkConseil", "Créer..."}, {"mnRecupDkConseil", "Récupérer..."}}},
          {"mnNotanet", "Brevet",
           {{"mnSupprBrevet", "Supprimer la période"}, {"mnRecupnotes", "Actualiser les notes et les appréciations"}}},
          {"mnSUP", "Etablissements supérieurs",
           {{"mnSUPCalculGrade", "Calcul des grades"}, {"mnSUPRattrapage", "Rattrapage"},
            {"mnMasquerElAdmis", "Masquer les élèves admis"}}}}},
        {"mnTableau", "&Tableau",
         {{"mnNouveau", "Nouveau",
           {{"mnNvTableau", "Tableau..."}, {"mnNvTableauRecap", "Tableau &récapitulatif..."}}},
          {"mnOuvrirTabSynth", "&Ouvrir"},
          {"mnFermerTabSynth", "&Fermer"},
          {"mnEnregistrerTabSynth", "&Enregistrer"},
          {"mnEnregFormatTxt", "Exporter vers..."},
          {nullptr, nullptr},
          {"mnRenommerTab", "&Renommer ..."},
          {"mnSupprimerTab", "&Supprimer"},
          {"mnRcuprerunestructureexistante1", "Exporter la structure existante ..."},
          {"mnFormat1", "Formats ..."},
          {"mnOptions1", "Options ..."},
          {nullptr, nullptr},
          {"mnExamen", "E&xamens",
           {{"mnInsertExamen", "Insérer une période \"examen\""},
            {"mnSupprExamen", "Supprimer la période \"examen\""},
            {"mnAjoutExamen", "Ajouter un examen à "}}},
          {"mnSimul", "S&imulations",
           {{"mnSimulInsert", "Insérer une période \"simulation\""},
            {"mnSimulSuppr", "Supprimer la période"},
            {"mnSimulAjout", "Ajouter une simulation à"}}}}},
        {"mnEdition", "&Edition",
         {{"mnInsrer1", "&Insérer", {{"mnunecolonneavantlacolonnen1", "une colonne avant la colonne n°"}}},
          {"mnEffacer1", "&Effacer",
           {{"mnLesnotesdellve1", "les notes de l'élève"},
            {"mnlesnotesdelacolonnen1", "les notes de la colonne n°"},
            {"mntouteslesnotes1", "toutes les notes de la période"},
            {"mnlacolonnen1", "la colonne n°"}}},
          {"mnSupprimer4", "&Supprimer", {{"mnllve1", "l'élève"}, {"mnlacolonnen2", "la colonne n°"}}},
          {"mnRecopierunecolonne1", "Récupérer une colonne ..."},
          {nullptr, nullptr},
          {"mnLiensImport", "Liens d'importation..."},
          {"mncoeff", "&Coefficients des périodes..."},
          {"mnAppreciation", "Saisir une appréciation ..."}}},
        {"mnGraphiques", "&Graphiques",
         {{"mnProfilEleve", "Profil de l'élève"},
          {"mnProfilDetaille", "Profil détaillé"},
          {"mnEtoile", "Diagramme en étoile"},
          {"mnEvolution", "Évolution sur l'année"},
          {"mnProfilCompare", "Profil comparé élève-classe"},
          {nullptr, nullptr},
          {"mnlivret", "Répartition pour les livrets"},
          {"mnRepartNiveaux", "Répartition par niveaux"},
          {"mnRepartDetaille", "Répartition détaillée des moyennes"}}},
        {"mnAdministrateur1", "Administrateur",
         {{"mnHistoriques", "Historiques"},
          {"mnSuiviEvenements", "Suivi des évènements"},
          {"mnTableauBordVantrel", "Tableau de bord Vantrel"},
          {nullptr, nullptr},
          {"mnModifPeriodes", "Modification des  périodes..."},
          {"mnActivationPeriodes", "Activation / Verrouillage des périodes ..."},
          {"mnModifOptionEl", "Modification option élèves..."},
          {"mnAuditSynth", "Audit synthèses..."},
          {"mnStatistiques", "Statistiques..."},
          {"mnPurgerDonnees", "Purge des absences..."},
          {nullptr, nullptr},
          {"mnAdrEtabTest", "Coordonnées de l'établissement"}}},
        {"mnOutils", "&Outils",
         {{"mnTriAlphaGnral", "&Tri alphabétique général"},
          {"mnTriParClasse", "Tri &alphabétique par classe"},
          {"mnTriMoy", "Tri par &moyenne"},
          {nullptr, nullptr},
          {"mnDevoirGras", "Devoir important"},
          {"mnAssistantSousMat", "Assistant sous-matières"},
          {"mnSousmatiere", "Définir comme &sous-matière"},
          {"mnForcerImpression", "Forcer l'impression"},
          {"mnPasImprMat", "Interdire l'impression"},
          {nullptr, nullptr},
          {"mnPhoto", "Photos", {{"mnAssistantPhoto", "Assistant photo"}, {"mnphotoELeve", "Photo de l'élève"}}},
          {"mnPrfrences1", "Préférences ..."}}},
        {"mnInternet", "Internet",
         {{"ZEQsurleweb1", "&ZEQ sur le web"},
          {"ClubZEQ1", "&Club ZEQ"},
          {"Services1", "&Services +"},
          {"Dmos1", "&Démos"},
          {"Documentation1", "D&ocumentation"},
          {"Tarifs1", "T&arifs"},
          {"LettredinformationZEQ1", "&Lettre d'information ZEQ"},
          {"Questionsrponses1", "&Questions / réponses"},
          {"mnmanuelQV", "&Manuel Quarvelo"},
          {"mnLogoQV", "En-tête Quarvelo"},
          {nullptr, nullptr},
          {"mnTelecharger", "&Télécharger",
           {{"mnMiseAJour", "une mise à jour"},
            {"mnAnimation", "une animation"},
            {"unesousversion1", "une sous version"}}},
          {"mnEnvoieDonnees", "Envoyer les données..."},
          {nullptr, nullptr},
          {"mnPriseEnMain", "&Prise en main à distance..."}}},
        {"mnAide", "?",
         {{"mnSommairedelaide1", "Aide sur Quarvelo 12"},
          {"mnManuelProf", "Manuel d'utilisation"},
          {"mnVideos", "Vidéos Quarvelo",
           {{"mnVBases", "Bases",
             {{"mnVAjoutEl", "Ajouter un élève"},
              {"mnvSupprEl", "Supprimer un élève"},
              {"mnvAjoutElReg", "Ajouter un élève dans un regroupement"},
              {"mnvSupprElRegr", "Supprimer un élève dans un regroupement"},
              {"mnvFiltreCla", "Filtrer une classe"}}},
            {"mnVSynth", "Synthèses",
             {{"mnvCreerLien", "Créer un lien d'importation"},
              {"mnVSupprLien", "Supprimer un lien d'importation"},
              {"mnvModifPer", "Modifier les périodes"}}},
            {"mnVTableau", "Tableau de notes",
             {{"mnVRecupCol", "Récupérer une colonne"},
              {"mnVDefSm", "Définir une sous-matière"},
              {"mnvDefDEvIMp", "Définir un devoir important"},
              {"mnVNeutraliser", "Neutraliser les notes les plus basses"},
              {"mnVFigerTitres", "Figer les titres"},
              {"mnVAjDevExamen", "Ajouter un devoir Examen"},
              {"mnVBqAppr", "Banque d'appréciations"}}}}},
          {"mnRepInstall", "Répertoire d'installation"},
          {nullptr, nullptr},
          {"mnproposdeQuarvelo1", "A propos de Quarvelo"}}},
    };
    return menus;
}

// A tool button: its name, hint, image index and, when it mirrors one,
// the menu item whose command it runs.
struct Bouton
{
    const char* Nom;
    const char* Bulle;
    // Index into kImages, and so into imlBoutons_ and imlInactifs_: 0 to 32. For instance 26 gives
    // the "plus" drawing and 27 "moins". A number outside that range gives an icon without a
    // picture.
    int Image;
    // Left null for a button such as tbNouveau, which then gets no connection when the bars are
    // built.
    const char* Menu = nullptr;
};

// One tool bar, with its buttons from first to last. The name matters beyond lookups:
// CreerBarresOutils tests it to add the extras of tbStandard and ToolBarDivers, and FormCreate
// measures ToolBarGraphiques to set the thickness of the bars.
struct Barre
{
    const char* Nom;
    const char* Titre;
    std::vector<Bouton> Boutons;
};

const std::vector<Barre>& Barres()
{
    // Image numbers are slots, not positions: tbcreerdk takes 32 and stands before tbrecupDk,
    // which takes 31. Moving a button therefore needs no change to its number.
    static const std::vector<Barre> barres = {
        {"tbStandard", "Standard",
         {{"tbNouveau", "Nouveau", 0},
          {"tbOuvrir", "Ouvrir", 1},
          {"tbEnregistrer", "Enregistrer", 2},
          {"tbImprimer", "Imprimer", 3},
          {"tbApercu", "Aperçu", 4, "mnAperuavantimpression1"}}},
        {"tblBases", "Bases",
         {{"tbAjoutEleveRgr", "Ajouter un élève au regroupement", 26},
          {"tbSupprEleveRgr", "Enlever un élève du regroupement", 27}}},
        {"ToolBarDivers", "Divers",
         {{"tbDossProf", "Dossiers de professeurs", 6, "mnDossProf"},
          {"tbDossSynthese", "Dossiers des synthèses", 7, "mnDossiersdebulletins1"},
          {"tbVurorerClasse", "Vurorer de classe", 8, "mnVurorerdeclasse"},
          {"tbAppreciations", "Appréciations professeur", 9, "mnAppreciation"},
          {"tbLienImport", "Liens d'importation", 10, "mnLiensImport"},
          {"tbInternet", "Envoyer des données par Internet", 11},
          {"tbcreerdk", "Saisie déportée - Créer", 32},
          {"tbrecupDk", "Saisie déportée - Récupérer", 31}}},
        {"ToolBarGraphiques", "Graphiques",
         {{"tbProfilEleve", "Profil de l'élève", 12, "mnProfilEleve"},
          {"tbProfilDetaille", "Profil détaillé", 13, "mnProfilDetaille"},
          {"tbEtoile", "Diagramme en étoile", 14, "mnEtoile"},
          {"tbEvolution", "Évolution sur l'année", 15, "mnEvolution"},
          {"tbProfilCompare", "Profil comparé élève-classe", 16, "mnProfilCompare"},
          {"tbLivret", "Répartition pour les livrets", 17, "mnlivret"},
          {"tbRepartNiveau", "Répartition par niveaux", 18, "mnRepartNiveaux"},
          {"tbRepartDetaille", "Répartition détaillée des moyennes", 19, "mnRepartDetaille"}}},
        {"ToolBarOutils", "Outils",
         {{"tbTriAlphaGnrl", "Tri alphabétique général", 20, "mnTriAlphaGnral"},
          {"tbTriParClasse", "Tri alphabétique par classe", 21, "mnTriParClasse"},
          {"tbTriMoy", "Tri par moyenne", 22, "mnTriMoy"},
          {"tbSousMat", "Définir comme sous-matière", 23, "mnSousmatiere"},
          {"tbForcerImpr", "Forcer l'impression", 24, "mnForcerImpression"},
          {"tbPhotoEleve", "Photo de l'élève", 25, "mnphotoELeve"},
          {"tbDevImportant", "Devoir important", 28, "mnDevoirGras"},
          {"tbAssocierProf", "Associer un professeur à une matière", 29},
          {"tbNimpr", "Interdire l'impression", 30, "mnPasImprMat"}}},
    };
    return barres;
}

// Our own drawings for the 33 image slots, in slot order.
const char* const kImages[33] = {
    "document", "dossier",   "disque",    "imprimante", "apercu",    "apercu",    "personne",  "dossier",
    "personne", "plume",     "dossier",   "globe",      "graphique", "graphique", "etoile",    "graphique",
    "graphique", "graphique", "graphique", "graphique", "tri",       "tri",       "tri",       "plume",
    "imprimante", "personne", "plus",     "moins",      "etoile",    "personne",  "moins",     "dossier",
    "disque"};

// Walks the table depth first, calling itself for an entry with children. Proprietaire is passed
// down unchanged, so items at any depth end up with the same owner.
void AjouterElements(QMenu* Menu, const std::vector<Element>& Elements, QObject* Proprietaire)
{
    for (const Element& element : Elements) {
        if (!element.Nom) {
            Menu->addSeparator();
            continue;
        }
        if (!element.Enfants.empty()) {
            QMenu* sousMenu = Menu->addMenu(QString::fromUtf8(element.Texte));
            sousMenu->setObjectName(QString::fromUtf8(element.Nom));
            // The submenu and the action that opens it share one name. Searching for a QAction by
            // that name thus finds the handle that enables or hides the whole submenu, while
            // searching for a QMenu finds the menu itself.
            sousMenu->menuAction()->setObjectName(QString::fromUtf8(element.Nom));
            AjouterElements(sousMenu, element.Enfants, Proprietaire);
            continue;
        }
        QAction* action = Menu->addAction(QString::fromUtf8(element.Texte));
        action->setObjectName(QString::fromUtf8(element.Nom));
        // addAction makes the menu the parent. This hands the item to the main window, so its life
        // is tied to the frame and the menu merely displays it.
        action->setParent(Proprietaire);
    }
}

} // namespace

// Makes the widgets and their wiring only. The data, the interface font and the bars' thickness
// wait for FormCreate, which has to run on a fully built window.
TfmPrincipale::TfmPrincipale(QWidget* AOwner)
    : QMainWindow(AOwner)
{
    InitialiserRessourcesQuarvelo();
    // The program's own picture on every window's title bar, not Qt's.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/document.svg")));
    setObjectName(QStringLiteral("fmPrincipale"));
    setMinimumSize(550, 350);
    setWindowTitle(TitreLogiciel);
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("pnFondQV"));
    mdi_->setBackground(QColor(251, 243, 227));
    setCentralWidget(mdi_);
    // The frame's activation: when its last child window goes.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* fenetre) {
        // A null window means that no child is active, not that none is left, hence the test of
        // the list. Until the first show has run its own activation, premiereActivation_ keeps
        // this handler quiet.
        if (!fenetre && mdi_->subWindowList().isEmpty() && !premiereActivation_)
            FormActivate();
    });
    // Must precede CreerBarresOutils, which reads the icon lists by index; with empty lists the
    // buttons would have no picture.
    ChargerImagesEtCurseurs();
    // The open dialog of the school header, and the hidden version memo.
    openLogo = new QFileDialog(this, QStringLiteral("Sélectionnez le fichier \"") + kNomFichierNomEcole
                                         + QStringLiteral("\""));
    openLogo->setObjectName(QStringLiteral("openLogo"));
    openLogo->setFileMode(QFileDialog::ExistingFile);
    // The expected file's own name serves as the filter, so files with other names are not
    // offered.
    openLogo->setNameFilter(kNomFichierNomEcole);
    mSousVersion = new QPlainTextEdit(this);
    mSousVersion->setObjectName(QStringLiteral("mSousVersion"));
    // A child made before its parent is shown would appear along with it; the explicit hide
    // prevents that.
    mSousVersion->hide();
    // The menus come before the tool bars because a button that mirrors an item looks that item up
    // while the bar is being built. In the reverse order the lookup would give null and the button
    // would stay unconnected. The wiring of the commands follows once both sets of actions exist.
    CreerMenus();
    CreerBarresOutils();
    ConnecterCommandes();
    ConnecterMenusDossiers();
    // The three hooks let other code request a menu refresh without knowing this class. Their
    // lambdas hold this, so they are valid only as long as the window lives.
    DefinirActualisationMenus([this](int Contexte) { ActualiserMenusContexte(Contexte); });
    DefinirActualisationMenusImpression([this](int Contexte, const QString& Texte1, const QString& Texte2) {
        ActualiserMenusImpression(Contexte, Texte1, Texte2);
    });
    DefinirActualisationMenuEdition([this](bool Popup) { ActualiserMenuEdition(Popup); });
}

TfmPrincipale::~TfmPrincipale()
{
    // Replaces the hooks that captured this with empty ones; a refresh requested after this point
    // would otherwise run on a destroyed window.
    DefinirActualisationMenus({});
    DefinirActualisationMenusImpression({});
    DefinirActualisationMenuEdition({});
}

void TfmPrincipale::CreerMenus()
{
    for (const Element& menu : Menus()) {
        QMenu* barre = menuBar()->addMenu(QString::fromUtf8(menu.Texte));
        barre->setObjectName(QString::fromUtf8(menu.Nom));
        barre->menuAction()->setObjectName(QString::fromUtf8(menu.Nom));
        AjouterElements(barre, menu.Enfants, this);
    }
    // The shortcut is not part of the table, so it is set on the finished item, found by its name.
    if (QAction* imprimer = Action(QStringLiteral("mnImprimer1")))
        imprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Comes after the loop because the help commands are attached to actions that the loop
    // creates.
    ConnecterMenusAide();
}

// Makes one bar for each table entry, with the window as parent from the start, so that its
// actions can be found by name even before addToolBar places it.
void TfmPrincipale::CreerBarresOutils()
{
    for (const Barre& description : Barres()) {
        auto* barre = new QToolBar(QString::fromUtf8(description.Titre), this);
        barre->setObjectName(QString::fromUtf8(description.Nom));
        for (const Bouton& bouton : description.Boutons) {
            QIcon icone = imlBoutons_.value(bouton.Image);
            // The inactive list keeps its pixmaps under the normal mode; here they are filed again
            // under the disabled mode, so a greyed button shows them. The icon is a copy that
            // detaches on the first change, so the one in imlBoutons_ is not altered.
            for (const QSize& taille : imlInactifs_.value(bouton.Image).availableSizes())
                icone.addPixmap(imlInactifs_.value(bouton.Image).pixmap(taille), QIcon::Disabled);
            QAction* action = barre->addAction(icone, QString::fromUtf8(bouton.Bulle));
            action->setObjectName(QString::fromUtf8(bouton.Nom));
            if (bouton.Menu) {
                // The click is passed on to the menu item, so the command is wired in one place
                // and a checkable item toggles just as if it had been chosen in the menu.
                if (QAction* menu = Action(QString::fromUtf8(bouton.Menu)))
                    connect(action, &QAction::triggered, menu, &QAction::trigger);
            }
        }
        // The string_view makes this a comparison of characters; between two const char* the
        // operator would compare addresses.
        if (description.Nom == std::string_view("tbStandard")) {
            // Action finds the entry just added because the bar is already a child of the window.
            // widgetForAction then gives the button Qt made for it, which is what can carry a
            // drop-down menu.
            auto* apercu = qobject_cast<QToolButton*>(barre->widgetForAction(Action(QStringLiteral("tbApercu"))));
            auto* pmApercu = new QMenu(this);
            pmApercu->setObjectName(QStringLiteral("pmApercu"));
            pmApercu->addAction(QStringLiteral("Aperçu du bulletin d'un élève"))
                ->setObjectName(QStringLiteral("mnApercuBullEl"));
            pmApercu->addAction(QStringLiteral("Aperçu du relevé de notes de l'élève"))
                ->setObjectName(QStringLiteral("mnApercuRelEl"));
            if (apercu) {
                apercu->setMenu(pmApercu);
                // A click on the button itself still runs the preview it mirrors; the two choices
                // open from the arrow beside it.
                apercu->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        if (description.Nom == std::string_view("ToolBarDivers")) {
            // Added by hand because a Bouton has no field for a checkable entry, and this one
            // shows text without a picture.
            QAction* info = barre->addAction(QStringLiteral("Info en cours"));
            info->setObjectName(QStringLiteral("cbInfoCours"));
            info->setCheckable(true);
        }
        // A bar dragged off or docked again keeps the others' thickness.
        connect(barre, &QToolBar::topLevelChanged, this, [this, barre] { AjusterHauteurBarre(barre); });
        connect(barre, &QToolBar::orientationChanged, this, [this, barre] { AjusterHauteurBarre(barre); });
        addToolBar(Qt::TopToolBarArea, barre);
    }
}

// Fixes a bar's thickness, which is its height when horizontal and its width when vertical, and
// frees its length. Runs whenever a bar is floated, docked or turned.
void TfmPrincipale::AjusterHauteurBarre(QToolBar* Barre)
{
    // The thickness is measured in FormCreate. Until then there is no usable value, and applying
    // zero would flatten the bar.
    if (HauteurBarreOutils <= 0)
        return;
    if (Barre->orientation() == Qt::Horizontal) {
        // The limits set for the other orientation have to be lifted first. With a thickness of
        // 38, a bar docked at the side has its width fixed at 38; moved back to the top without
        // this reset, it would be 38 wide as well as 38 high.
        Barre->setMinimumWidth(0);
        Barre->setMaximumWidth(QWIDGETSIZE_MAX);
        Barre->setFixedHeight(HauteurBarreOutils);
    } else {
        Barre->setMinimumHeight(0);
        Barre->setMaximumHeight(QWIDGETSIZE_MAX);
        Barre->setFixedWidth(HauteurBarreOutils);
    }
}

void TfmPrincipale::ChargerImagesEtCurseurs()
{
    // Both lists are refilled by appending, so they are emptied first; a second call would
    // otherwise leave the old entries in front of the new ones.
    imlBoutons_.clear();
    imlInactifs_.clear();
    for (const char* image : kImages) {
        const QIcon actif(QStringLiteral(":/images/") + QString::fromLatin1(image) + QStringLiteral(".svg"));
        imlBoutons_.append(actif);
        // The inactive look of each image, at the same index: the image's
        // own disabled rendering.
        QIcon inactif;
        // Rendering at three sizes gives the style a close match for the usual icon sizes instead
        // of one picture to be scaled.
        for (const int taille : {16, 24, 32})
            inactif.addPixmap(actif.pixmap(QSize(taille, taille), QIcon::Disabled));
        imlInactifs_.append(inactif);
    }
    // The numbering has gaps, which is why the cursors live in a map and not in a list. Asking
    // Curseur for an absent number such as 6 gives a default QCursor, the ordinary arrow.
    const std::pair<int, Qt::CursorShape> curseurs[] = {
        {1, Qt::CrossCursor},      {2, Qt::PointingHandCursor}, {3, Qt::UpArrowCursor},
        {4, Qt::PointingHandCursor}, {5, Qt::PointingHandCursor}, {7, Qt::ForbiddenCursor},
        {8, Qt::ForbiddenCursor},  {9, Qt::ForbiddenCursor},   {10, Qt::CrossCursor},
        {11, Qt::ForbiddenCursor}, {20, Qt::SizeVerCursor}};
    for (const auto& [numero, forme] : curseurs)
        curseurs_.insert(numero, QCursor(forme));
}

// Searches the window's descendants at any depth and returns the first match, or nullptr. The type
// filter skips the QMenu that bears the same name as its action.
QAction* TfmPrincipale::Action(const QString& Nom) const
{
    return findChild<QAction*>(Nom);
}

void TfmPrincipale::FormCreate()
{
    // The grid control's two text colours, before any grid is drawn.
    CouleurTexteSelection = cl::HighlightText;
    CouleurTexteCelluleCourante = cl::Blue;
    // The extent comes from the style in use, so the grids' scroll buttons match the real scroll
    // bars.
    HauteurBoutonDefilement = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The start-up receives this window as an IFenetreDemarrage, through which it can ask for the
    // school header file or show the assistant. Dialogs may therefore open here, before the font
    // and the bars are settled.
    DemarrerDonnees(*this);
    PoliceInterface = ChoisirPoliceInterface(QFontDatabase::families());
    // Set before the bars are measured below, since size hints can depend on the font.
    setFont(QFont(PoliceInterface, 8));
    QPalette bulles = QToolTip::palette();
    // Starts from the current palette so that the other tooltip colours are kept; the result
    // applies to the whole application.
    bulles.setColor(QPalette::ToolTipBase, QColor(255, 255, 215));
    QToolTip::setPalette(bulles);
    // This bar serves as the model for the thickness of the others. With a button hint of 30 and a
    // bar hint of 38, the larger of 34 and 38 is kept, so the result is 38.
    if (auto* graphiques = findChild<QToolBar*>(QStringLiteral("ToolBarGraphiques"))) {
        const QList<QAction*> boutons = graphiques->actions();
        // With no button to measure, the icon height stands in for the button's.
        QWidget* bouton = boutons.isEmpty() ? nullptr : graphiques->widgetForAction(boutons.first());
        // The button's height and the bar's border; a Qt bar's own margins
        // may take more than those 4 pixels, and a moved bar must match the
        // bars left in place.
        HauteurBarreOutils = std::max((bouton ? bouton->sizeHint().height() : graphiques->iconSize().height()) + 4,
                                      graphiques->sizeHint().height());
    }
    // Comes after the measuring: a bar floated or turned from here on goes through
    // AjusterHauteurBarre, which does nothing while the thickness is not positive.
    DisposerBarresOutils();
    // The title is read again after the start-up, so a value changed there shows both here and in
    // the about item.
    setWindowTitle(TitreLogiciel);
    // The actions here and on the next two lines are used without a null test, so their names must
    // stay in the Menus table.
    Action(QStringLiteral("mnproposdeQuarvelo1"))->setText(QStringLiteral("A propos de ") + TitreLogiciel);
    Action(QStringLiteral("mnSommairedelaide1"))->setText(QStringLiteral("Aide sur Quarvelo 12"));
    Action(QStringLiteral("mnAbsSconet"))->setEnabled(true);
}

// Blocks until the dialog closes. An empty string tells the caller that nothing was chosen.
QString TfmPrincipale::ChoisirFichierNomEcole()
{
    if (openLogo->exec() != QDialog::Accepted)
        return QString();
    return openLogo->selectedFiles().value(0);
}

// The assistant lives for this call only and its result is not passed on.
void TfmPrincipale::MontrerAssistant()
{
    TfmOpenProfCons assistant(this);
    assistant.exec();
}

// Does two jobs before a menu opens: it asks an active students editor with an edit in progress to
// close, and it recomputes whether the class plan item is available. The result is false as soon
// as a close was asked for, whatever the editor answered.
bool TfmPrincipale::ControlerFenetreEleves()
{
    // A student left half-edited would be saved by whatever the user does
    // next: the editor is asked to close first, which it refuses while the
    // mandatory fields are filled.
    bool resultat = true;
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (active && active->widget() && active->widget()->objectName() == QLatin1String("fmElevesRegr")) {
        if (auto* editeur = qobject_cast<TfmElevesRegr*>(active->widget()); editeur && editeur->Edition()) {
            active->close();
            resultat = false;
        }
    }
    // The class plan needs at least two entries in ListeClasses, at least one student, and an open
    // students editor whose current row does not hold "SUPPR" in its class column. Failing any of
    // these, the item is disabled.
    bool plan = ListeClasses.size() >= 2 && !ListeEleves.empty();
    // Looked up afresh, because the close requested above may have gone through; FenetreFille
    // passes over a window marked as closed.
    if (auto* editeur = qobject_cast<TfmElevesRegr*>(FenetreFille(QStringLiteral("fmElevesRegr")))) {
        plan = plan && editeur->sgrListEleves->Cells(ColClasseEleve, editeur->sgrListEleves->Row())
                           != QLatin1String("SUPPR");
    } else {
        plan = false;
    }
    if (QAction* action = Action(QStringLiteral("mnPlanClasse")))
        action->setEnabled(plan);
    return resultat;
}

// A refusal does not stop the round: the remaining windows are still asked, and the result is read
// from what is left at the end. With no window open it returns true without showing the notice.
bool TfmPrincipale::FermerFenetresFilles(bool Avertir, bool DuDernierAuPremier)
{
    // Works on a copy of the list, so windows that leave the area during the loop do not disturb
    // it. Windows opened as A, B, C close in that order, or as C, B, A when reversed.
    QList<QMdiSubWindow*> fenetres = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (fenetres.isEmpty())
        return true;
    if (Avertir)
        AfficherMessage(TypeMessage::Information, QStringLiteral("Toutes les fenêtres vont être fermées."),
                        BoutonsMessage::Ok, this);
    if (DuDernierAuPremier)
        std::reverse(fenetres.begin(), fenetres.end());
    for (QMdiSubWindow* fenetre : fenetres)
        fenetre->close();
    return mdi_->subWindowList().isEmpty();
}

// The name compared is that of the hosted widget, not of the frame Qt puts around it. If several
// windows share a name, the one created first is returned.
QWidget* TfmPrincipale::FenetreFille(const QString& Nom) const
{
    for (QMdiSubWindow* fenetre : mdi_->subWindowList()) {
        // A window that ran its close is gone, though Qt deletes it later.
        if (fenetre->widget() && fenetre->widget()->objectName() == Nom
            && !fenetre->widget()->property("fermee").toBool())
            return fenetre->widget();
    }
    return nullptr;
}

void TfmPrincipale::ActualiserTitre()
{
    setWindowTitle(TitrePrincipal());
}

void TfmPrincipale::showEvent(QShowEvent* Evenement)
{
    QMainWindow::showEvent(Evenement);
    // A window can be shown many times, for example after being hidden; the flag limits this
    // activation to the first. Once it is cleared, the mdi_ connection takes over and activates
    // the frame when the last child goes.
    if (premiereActivation_) {
        premiereActivation_ = false;
        FormActivate();
    }
}

// Puts the frame back in its home state. The access level is set before the menus and the title
// are refreshed, so that both are worked out under level 1 rather than the level of the window
// just closed.
void TfmPrincipale::FormActivate()
{
    ++activations_;
    ContexteAide = 0;
    FormResize();
    DefinirNiveauAcces(1);
    ActualiserMenusAccueil();
    ActualiserTitre();
}

void TfmPrincipale::resizeEvent(QResizeEvent* Evenement)
{
    QMainWindow::resizeEvent(Evenement);
    FormResize();
}

void TfmPrincipale::FormResize()
{
    // The tool bars sit above the central area, which is the client area
    // the hosted windows size themselves from.
    HauteurZoneClient = mdi_->height();
    LargeurZoneClient = mdi_->width();
}

void TfmPrincipale::closeEvent(QCloseEvent* Evenement)
{
    // Once the shut-down has run, a further close event is accepted at once; without this the
    // questions would be asked again and FormClose would run twice.
    if (fermee_) {
        Evenement->accept();
        return;
    }
    // Only the table window closes before the question: on "Non" every
    // other hosted window stays as it was.
    if (!FormCloseQuery()) {
        Evenement->ignore();
        return;
    }
    // The user has already agreed, so a refusal by a hosted window is not looked at. The departure
    // of the last one can also set off FormActivate through the mdi_ connection, which is one
    // reason for FormClose to come afterwards, when that refresh can no longer meet a finished
    // program.
    mdi_->closeAllSubWindows();
    FormClose();
    fermee_ = true;
    Evenement->accept();
}

// Uses the same command as the menu and returns nothing; the caller learns the outcome by asking
// FenetreTableau whether the window is still there.
void TfmPrincipale::FermerFenetreTableau()
{
    // The table window closes first, asking to save.
    mnFermerTabSynthClick();
}

bool TfmPrincipale::MontrerSauvegardeFermeture()
{
    // Created on first need and kept as a child of this window, so a shut-down that was called off
    // and started again reuses it.
    if (!fmCloseVprofcons_)
        fmCloseVprofcons_ = new TfmCloseVprofcons(this);
    fmCloseVprofcons_->SetModeFermeture(2);
    // Anything but an accepted dialog, Escape included, counts as a refusal.
    return fmCloseVprofcons_->exec() == QDialog::Accepted;
}

// Runs the steps that can still call off the shut-down, in a fixed order: the table window, the
// backup, then the final question. False leaves the program running.
bool TfmPrincipale::FormCloseQuery()
{
    FermerFenetreTableau();
    // Its user chose to keep it (or its save failed): the shut-down stops.
    if (FenetreTableau())
        return false;
    // Declining the backup does not cancel the shut-down; it only brings up a warning ahead of the
    // final question.
    if (!MontrerSauvegardeFermeture())
        AfficherMessage(TypeMessage::Avertissement, kAvertissementSauvegarde, BoutonsMessage::Ok, this);
    // Any answer other than Oui, such as closing the box, keeps the program open.
    if (AfficherMessage(TypeMessage::Confirmation, kQuestionQuitter, BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return false;
    // Written only after the final agreement, so an abandoned shut-down leaves no exit archive,
    // and before closeEvent closes the remaining windows.
    EcrireArchiveSortie();
    return true;
}

void TfmPrincipale::FormClose()
{
    TerminerProgramme();
}

} // namespace qv
