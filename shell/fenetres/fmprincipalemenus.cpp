// The main window's menu and tool-button states: the window gathers the
// program's state, the rules decide, the window applies.
#include "shell/fenetres/fmprincipale.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/nomsfichiers.h"
#include "shell/niveauacces.h"
#include "shell/videos.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace qv {

namespace {

// The frame's colour, on which the home state shows its background; the
// other states leave the hosted windows on a plain grey.
const QColor kCouleurFond(251, 243, 227);
// FondAffiche recognises the home state by comparing the area's brush with kCouleurFond, so these
// two colours must stay different.
const QColor kCouleurSansFond(171, 171, 171);

// Walks the submenus depth first and keeps the first action found under a name; a later duplicate
// deeper in the tree is ignored. Unnamed submenus are not recorded themselves, but their contents
// still are.
void AjouterActionsMenu(const QMenu* Menu, QHash<QString, QAction*>& Actions)
{
    for (QAction* action : Menu->actions()) {
        if (!action->objectName().isEmpty() && !Actions.contains(action->objectName()))
            Actions.insert(action->objectName(), action);
        if (action->menu())
            AjouterActionsMenu(action->menu(), Actions);
    }
}

// Looks at the menu's direct items only, without descending into submenus. Accepting a null menu
// lets callers pass the result of findChild unchecked.
QAction* ActionDeMenu(const QMenu* Menu, const QString& Nom)
{
    if (!Menu)
        return nullptr;
    for (QAction* action : Menu->actions())
        if (action->objectName() == Nom)
            return action;
    return nullptr;
}

} // namespace

// Only the main menu and the tool bars: a hosted window may carry actions
// of the same names.
static QHash<QString, QAction*> ActionsPrincipales(const TfmPrincipale& Fenetre)
{
    QHash<QString, QAction*> actions;
    for (QAction* menu : Fenetre.menuBar()->actions()) {
        if (!menu->objectName().isEmpty())
            actions.insert(menu->objectName(), menu);
        if (menu->menu())
            AjouterActionsMenu(menu->menu(), actions);
    }
    // Unlike the menu walk, insert replaces an existing entry here: if a menu item and a tool
    // button share a name, the name leads to the tool button, and the menu item gets neither read
    // nor changed through this table.
    for (QToolBar* barre : Fenetre.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        for (QAction* action : barre->actions())
            if (!action->objectName().isEmpty())
                actions.insert(action->objectName(), action);
    return actions;
}

// Takes a snapshot for the rule functions and changes nothing itself. Where a table, a window or a
// list row is absent, the matching fields keep the defaults TEtatMenus gives them.
TEtatMenus TfmPrincipale::EtatProgramme() const
{
    TEtatMenus e;
    const QHash<QString, QAction*> actions = ActionsPrincipales(*this);
    // A name missing from the menus and bars counts as unchecked.
    auto coche = [&actions](const char* Nom) {
        QAction* action = actions.value(QString::fromLatin1(Nom));
        return action && action->isChecked();
    };
    e.Niveau = NiveauAcces;
    // The folder kind comes from the checked menu item, which the click handlers set before they
    // try to open the window. The FenetreDossiers fields further down report the windows
    // themselves, so the two can differ for a while.
    e.DossiersProfesseurs = coche("mnDossProf");
    e.DossiersSyntheses = coche("mnDossiersdebulletins1");
    e.NombreClasses = int(ListeClasses.size());
    e.NombreEleves = int(ListeEleves.size());
    e.NombreProfesseurs = int(ListeProfesseurs.size());
    e.NombreMatieres = int(ListeMatieres.size());
    e.NombreDossSynth = int(ListeDossSynth.size());
    e.NombreRgpments = int(ListeRgpments.size());
    e.NombreTableaux = int(ListeTableaux.size());
    if (TableauSelectionne) {
        e.GenreSelectionne = int(TableauSelectionne->Genre);
        e.SurClasseSelectionne = TableauSelectionne->SurClasse;
        e.NomSelectionne = TableauSelectionne->Nom;
    }
    // A reset document has no kind and no periods worth reading.
    if (TableauOuvert && TableauOuvert->GetTypeTableau() != TypeTableau::NonDefini) {
        TGrilleTableau& tableau = *TableauOuvert;
        e.GenreOuvert = int(tableau.GetTypeTableau());
        // Read before the calls below, which take this period as their argument.
        e.PeriodeCourante = tableau.GetPeriodeCourante();
        e.NombrePeriodes = tableau.GetNombrePeriodes();
        e.TypePeriodeBrut = tableau.GetTypePeriode(e.PeriodeCourante, true);
        e.TypePeriode = tableau.GetTypePeriode(e.PeriodeCourante, false);
        e.NombreColonnesSousMatieres = tableau.GetNombreColonnes(e.PeriodeCourante, true);
        e.TitresFiges = tableau.GetTitresFiges();
    }
    e.DossierVerrouille = DossierVerrouille;
    e.ImpressionSyntheses = Options.ProfImprimerSyntheses;
    e.VurorerProfPrincipal = Options.SaisieSynthesesNiveau1;
    e.Universite = ModeUniversite;
    e.AnneeDebut = AnneeDebut;
    e.AnneeFin = AnneeFin;
    e.AnneeEnCoursDebut = AnneeEnCoursDebut;
    e.AnneeEnCoursFin = AnneeEnCoursFin;

    e.FenetreDossiersProfesseurs = FenetreFille(QStringLiteral("fmDossiersProfesseurs")) != nullptr;
    e.FenetreDossiersSyntheses = FenetreFille(QStringLiteral("fmDossiersBulletins")) != nullptr;
    e.FenetreTableau = FenetreFille(QStringLiteral("fmTableau")) != nullptr;
    e.FenetreProfPpl = FenetreFille(QStringLiteral("fmProfPpl")) != nullptr;
    if (QWidget* eleves = FenetreFille(QStringLiteral("fmElevesRegr"))) {
        e.FenetreEleves = true;
        // The current row can lie outside the grid, for instance when nothing is selected, so both
        // bounds are tested before the class is read from column 3 of that row.
        if (auto* liste = eleves->findChild<TGrilleString*>(QStringLiteral("sgrListEleves"));
            liste && liste->Row() >= 0 && liste->Row() < liste->RowCount())
            e.ClasseEleveCourant = liste->Cells(3, liste->Row());
        // Reading the text as a Qt property avoids depending on the field's widget type. An object
        // without that property yields an empty string, hence no filter.
        if (QObject* filtre = eleves->findChild<QObject*>(QStringLiteral("edFiltreRgr")))
            e.FiltreRegroupement = !filtre->property("text").toString().isEmpty();
    }

    // The name is appended without a separator, so CheminProgramme has to end with one.
    e.ManuelPresent = ExisteFichier(CheminProgramme + QStringLiteral("qvpmanuel.pdf"));
    e.VideosPresentes = LecteurVideoPresent();
    e.InfoEnCours = Options.InfoEnCours;

    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it)
        e.Actifs.insert(it.key(), it.value()->isEnabled());
    // The keys are already present in ElementsMenus and say which menus the rules want listed;
    // only their values are filled here. A key that matches no action with a submenu keeps its
    // value. Unnamed items, such as plain separators, are left out.
    for (auto it = e.ElementsMenus.begin(); it != e.ElementsMenus.end(); ++it) {
        QAction* menu = actions.value(it.key());
        if (!menu || !menu->menu())
            continue;
        QStringList elements;
        for (QAction* action : menu->menu()->actions())
            if (!action->objectName().isEmpty())
                elements.append(action->objectName());
        it.value() = elements;
    }
    return e;
}

// Applies the entries in list order, so a later entry for the same action wins. Actif, Visible,
// Coche, Texte and Bulle are optional, and one left unset leaves that side of the action as it
// was.
void TfmPrincipale::AppliquerChangementsMenus(const ChangementsMenus& Changements)
{
    const QHash<QString, QAction*> actions = ActionsPrincipales(*this);
    for (const TChangementMenu& changement : Changements) {
        // This entry names no action: it stands for the MDI area's background, where Visible true
        // paints kCouleurFond and false kCouleurSansFond.
        if (changement.Parent.isEmpty() && changement.Nom == kFondPrincipal) {
            if (changement.Visible)
                ZoneMdi()->setBackground(*changement.Visible ? kCouleurFond : kCouleurSansFond);
            continue;
        }
        QAction* action = nullptr;
        if (changement.Parent.isEmpty()) {
            // An empty parent means a lookup by name across the main menu and tool bars; otherwise
            // the name is searched only in the popup menu that Parent designates.
            action = actions.value(changement.Nom);
        } else if (changement.Parent == QLatin1String("mnContextEleve")) {
            // This popup belongs to the table window, not the main one, so without that window the
            // entry is skipped.
            if (QWidget* tableau = FenetreFille(QStringLiteral("fmTableau")))
                action = ActionDeMenu(tableau->findChild<QMenu*>(changement.Parent), changement.Nom);
        } else {
            action = ActionDeMenu(findChild<QMenu*>(changement.Parent, Qt::FindDirectChildrenOnly), changement.Nom);
        }
        // Items another part of the program has not built yet are skipped.
        if (!action)
            continue;
        if (changement.Actif) {
            action->setEnabled(*changement.Actif);
            // The state spreads to the direct items of the submenu, overwriting what they had. An
            // entry meant to make an exception for one item must therefore come after its menu's
            // entry.
            if (changement.AussiElements && action->menu())
                for (QAction* element : action->menu()->actions())
                    element->setEnabled(*changement.Actif);
        }
        if (changement.Visible)
            action->setVisible(*changement.Visible);
        // setChecked emits toggled but not triggered, so the folder click handlers, connected to
        // triggered, do not run and open no window from here.
        if (changement.Coche)
            action->setChecked(*changement.Coche);
        if (changement.Texte)
            action->setText(*changement.Texte);
        if (changement.Bulle)
            action->setToolTip(*changement.Bulle);
    }
}

bool TfmPrincipale::FondAffiche() const
{
    return ZoneMdi()->background().color() == kCouleurFond;
}

void TfmPrincipale::ActualiserMenusAccueil()
{
    // The state is gathered afresh on each refresh, so enabled and checked states left by an
    // earlier refresh are what the rules see next.
    AppliquerChangementsMenus(EtatMenusAccueil(EtatProgramme()));
}

void TfmPrincipale::ActualiserMenusDossiers()
{
    AppliquerChangementsMenus(EtatMenusDossiers(EtatProgramme()));
}

void TfmPrincipale::ActualiserMenusBases()
{
    AppliquerChangementsMenus(EtatMenusBases(EtatProgramme()));
}

void TfmPrincipale::ActualiserMenusTableau()
{
    AppliquerChangementsMenus(EtatMenusTableau(EtatProgramme()));
}

void TfmPrincipale::ActualiserMenusVideos()
{
    AppliquerChangementsMenus(EtatMenusVideos(EtatProgramme()));
}

void TfmPrincipale::ActualiserBoutons()
{
    AppliquerChangementsMenus(EtatBoutons(EtatProgramme()));
}

void TfmPrincipale::ActualiserMenusImpression(int Contexte, QString Texte1, QString Texte2)
{
    AppliquerChangementsMenus(EtatMenusImpression(EtatProgramme(), Contexte, Texte1, Texte2));
}

void TfmPrincipale::ActualiserMenusContexte(int Contexte)
{
    switch (Contexte) {
    case MenusAccueil:
        ActualiserMenusAccueil();
        break;
    case MenusDossiers:
        ActualiserMenusDossiers();
        break;
    case MenusTableau:
        ActualiserMenusTableau();
        break;
    case MenusBases:
        ActualiserMenusBases();
        break;
    // This case comes back into this method with the context ContexteApresChangementAcces picks,
    // so that context has to be another one, or the two methods would call each other endlessly.
    case MenusFenetresRestantes:
        ActualiserMenusFenetresRestantes();
        break;
    default:
        break;
    }
}

void TfmPrincipale::ActualiserMenusApresAcces(bool NiveauChange)
{
    const bool dossiers = FenetreFille(QStringLiteral("fmDossiersProfesseurs"))
                          || FenetreFille(QStringLiteral("fmDossiersBulletins"));
    // Here the whole subwindow list counts, including windows already marked "fermee", which
    // ActualiserMenusFenetresRestantes leaves out.
    ActualiserMenusContexte(ContexteApresChangementAcces(!ZoneMdi()->subWindowList().isEmpty(), NiveauChange,
                                                         dossiers, FenetreFille(QStringLiteral("fmTableau"))));
}

void TfmPrincipale::ActualiserMenusFenetresRestantes()
{
    const QList<QMdiSubWindow*> fenetres = ZoneMdi()->subWindowList();
    // A window marked "fermee" can still be in the list. With two subwindows, one of them marked,
    // the result is true; with both marked it is false although the list holds two. A widget that
    // never had the property reads as false and counts as remaining.
    const bool restantes = std::any_of(fenetres.begin(), fenetres.end(), [](const QMdiSubWindow* f) {
        return f->widget() && !f->widget()->property("fermee").toBool();
    });
    const bool dossiers = FenetreFille(QStringLiteral("fmDossiersProfesseurs"))
                          || FenetreFille(QStringLiteral("fmDossiersBulletins"));
    // The access level has not changed here, hence the false; only the remaining windows decide
    // the context.
    ActualiserMenusContexte(
        ContexteApresChangementAcces(restantes, false, dossiers, FenetreFille(QStringLiteral("fmTableau"))));
}

void TfmPrincipale::DisposerBarresOutils()
{
    // The names, bars, widths and placements share one index, so NomsBarresOutils must give at
    // least five names in the order DisposerBarres expects, and the placements must not outnumber
    // the five bars.
    const QStringList noms = NomsBarresOutils();
    std::array<QToolBar*, 5> barres{};
    std::array<int, 5> largeurs{};
    for (int i = 0; i < 5; ++i) {
        barres[size_t(i)] = findChild<QToolBar*>(noms.at(i), Qt::FindDirectChildrenOnly);
        // The size hint is available even for a hidden bar, whose actual width would not be
        // meaningful. A bar that does not exist takes no room.
        largeurs[size_t(i)] = barres[size_t(i)] ? barres[size_t(i)]->sizeHint().width() : 0;
    }
    TBarresAffichees affichees;
    affichees.Standard = Options.BarreStandard;
    affichees.Bases = Options.BarreBases;
    affichees.Dossiers = Options.BarreDossiers;
    affichees.Graphiques = Options.BarreGraphiques;
    affichees.Outils = Options.BarreOutils;
    const std::vector<TPlacementBarre> placements = DisposerBarres(affichees, largeurs);
    for (size_t i = 0; i < placements.size(); ++i) {
        QToolBar* barre = barres[i];
        if (!barre)
            continue;
        // Visibility applies wherever the bar is docked. addToolBar then moves a bar already in
        // the top area to its end, so with bars 0 and 2 shown, 0 is re-added first and 2 lands
        // after it.
        barre->setVisible(placements[i].Visible);
        // The bars of the top line follow one another in the fixed order;
        // a bar docked elsewhere stays where the user put it.
        if (placements[i].Visible && toolBarArea(barre) == Qt::TopToolBarArea)
            addToolBar(Qt::TopToolBarArea, barre);
    }
}

} // namespace qv
