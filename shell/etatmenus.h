#pragma once
// What the main window's menu items and tool buttons show in each state of
// the program (home, folders, bases, table), computed from a picture of the
// program's state. The window gathers the picture, asks one of these
// functions and applies the changes; nothing here touches a widget.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qv {

// Kinds of the table documents and of the listed tables, as numbers.
constexpr int kGenreProfesseur = 0;
constexpr int kGenreSynthese = 1;
constexpr int kGenreSyntheseExamen = 3;
// No table selected, or no document loaded.
constexpr int kGenreAucun = -1;

// The direct items of the menus whose "every item" rules apply, as the
// form lays them out; the window replaces them with its menus' own items.
QHash<QString, QStringList> ElementsMenusFormulaire();

struct TEtatMenus
{
    int Niveau = 1; // 0 teacher, 1 main teacher, 2 administrator
    // The folder kind checked in the Dossier menu.
    bool DossiersProfesseurs = false;
    bool DossiersSyntheses = false;

    int NombreClasses = 0;
    int NombreEleves = 0;
    int NombreProfesseurs = 0;
    int NombreMatieres = 0;
    int NombreDossSynth = 0;
    int NombreRgpments = 0;
    int NombreTableaux = 0; // tables of the folder chosen in the folder window

    // The table selected in the folder window.
    int GenreSelectionne = kGenreAucun;
    bool SurClasseSelectionne = false;
    QString NomSelectionne;

    // The document in memory and the facts of its current period.
    int GenreOuvert = kGenreAucun;
    int PeriodeCourante = 0;
    int NombrePeriodes = 0;
    int TypePeriodeBrut = 0;
    int TypePeriode = 0;
    int NombreColonnesSousMatieres = 0;
    bool TitresFiges = false;

    bool DossierVerrouille = false;
    bool ImpressionSyntheses = false;       // teachers may print and preview syntheses
    bool VurorerProfPrincipal = false;      // main teachers may save the council and reach orientation
    bool Universite = false;

    QString AnneeDebut, AnneeFin;
    QString AnneeEnCoursDebut, AnneeEnCoursFin;

    // Which windows exist.
    bool FenetreDossiersProfesseurs = false;
    bool FenetreDossiersSyntheses = false;
    bool FenetreTableau = false;
    bool FenetreEleves = false;
    bool FenetreProfPpl = false;
    // The students editor: the class cell of its list's current row, and
    // whether its grouping filter holds something.
    QString ClasseEleveCourant;
    bool FiltreRegroupement = false;

    bool ManuelPresent = false;  // "qvpmanuel.pdf" beside the program
    bool VideosPresentes = false; // "videos/llp3.jar" beside the program
    bool InfoEnCours = false;

    // The enabled state, now, of the items a rule reads but may not set.
    QHash<QString, bool> Actifs;
    QHash<QString, QStringList> ElementsMenus = ElementsMenusFormulaire();
};

// One item's change. Parent names the pop-up menu an item belongs to when
// its name is not unique ("pmApercu", the table window's "mnContextEleve");
// it is empty for the main window's menus and tool bars. AussiElements
// gives the same enabled state to every item of that submenu.
struct TChangementMenu
{
    QString Nom;
    QString Parent;
    std::optional<bool> Actif;
    std::optional<bool> Visible;
    std::optional<bool> Coche;
    std::optional<QString> Texte;
    std::optional<QString> Bulle;
    bool AussiElements = false;
};
using ChangementsMenus = std::vector<TChangementMenu>;

// The background panel of the frame: shown at home only.
inline const QString kFondPrincipal = QStringLiteral("pnFondQV");

// The four states, each with the videos first and the tool buttons last.
ChangementsMenus EtatMenusAccueil(const TEtatMenus& Etat);
ChangementsMenus EtatMenusDossiers(const TEtatMenus& Etat);
ChangementsMenus EtatMenusBases(const TEtatMenus& Etat);
ChangementsMenus EtatMenusTableau(const TEtatMenus& Etat);
ChangementsMenus EtatMenusVideos(const TEtatMenus& Etat);
// The tool buttons that mirror menu items, from Etat.Actifs.
ChangementsMenus EtatBoutons(const TEtatMenus& Etat);
// The preview captions for a print context (1 a class's list, 2 the
// students editor, 3 a teacher table, 4 a synthesis, 5 a student).
ChangementsMenus EtatMenusImpression(const TEtatMenus& Etat, int Contexte, const QString& Texte1,
                                     const QString& Texte2);

// The tool bars in their fixed order, as the settings show them.
struct TBarresAffichees
{
    bool Standard = true;
    bool Bases = true;
    bool Dossiers = true;
    bool Graphiques = true;
    bool Outils = true;
};
struct TPlacementBarre
{
    QString Nom;
    bool Visible = false;
    int Gauche = -1; // -1 for a hidden bar, which is not placed
};
// Largeurs: the width of each bar, in the fixed order.
std::vector<TPlacementBarre> DisposerBarres(const TBarresAffichees& Barres, const std::array<int, 5>& Largeurs);
// The bars' names in their fixed order.
QStringList NomsBarresOutils();

} // namespace qv
