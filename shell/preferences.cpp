/*
 * Holds the tables that describe the colour choices and puts the default colours back.
 * CouleursParDefaut is read as one run: the list colours from position 0, the chart colours from
 * 16, then a few single colours at fixed positions. The restoring functions only change the
 * settings object they are given.
 */
#include "shell/preferences.h"

#include "base/constantes.h"

namespace qv {

const std::array<TColor, 16> CouleursGrilleStandard = {
    Couleur(0x000000), Couleur(0x000080), Couleur(0x008000), Couleur(0x008080),
    Couleur(0x800000), Couleur(0x800080), Couleur(0x808000), Couleur(0xC0C0C0),
    Couleur(0x808080), Couleur(0x0000FF), Couleur(0x00FF00), Couleur(0x00FFFF),
    Couleur(0xFF0000), Couleur(0xFF00FF), Couleur(0xFFFF00), Couleur(0xFFFFFF),
};

// The comparison is exact and the sixteen colours are all different, so at most one position
// matches: 0x0000FF gives 9, and 0x0000FE gives -1.
int IndexCouleurStandard(TColor Couleur)
{
    for (size_t i = 0; i < CouleursGrilleStandard.size(); ++i) {
        if (CouleursGrilleStandard[i] == Couleur)
            return int(i);
    }
    return -1;
}

// The last number rises by two from one group to the next. The ColorGrid numbers do not follow the
// order of the rows: ColorGrid4 is third and ColorGrid3 last.
const std::array<TGroupeCouleursListe, 8> GroupesCouleursListes = {{
    {" Liste des dossiers ", "ColorGrid1", "PanelDossiers", 0},
    {" Liste des tableaux / synthèses ", "ColorGrid2", "PanelTableaux", 2},
    {" Elèves ", "ColorGrid4", "PanelgrNoms", 4},
    {" Titres des colonnes ", "ColorGrid5", "PanelgrTitres", 6},
    {"Notes ", "ColorGrid8", "PanelgrNotes", 8},
    {" Moyenne / matière ", "ColorGrid6", "PanelgrBas", 10},
    {" Moyenne élève ", "ColorGrid7", "PanelgrMoy", 12},
    {" Moyenne générale ", "ColorGrid3", "PanelgrMoyG", 14},
}};

// The first number of a row is its index in CouleursGraphiques and, with 16 added, its place in
// CouleursParDefaut. The numbers must stay unique and within the bounds of both. A row numbered 39
// would already read position 55, which serves the locked period.
const std::array<TPanneauGraphique, 38> PanneauxGraphiques = {{
    {0, " Profil Elève ", "Elève", "clEleveProfilEleve"},
    {1, " Profil Elève ", "Classe", "clClasseProfilEleve"},
    {2, " Diagramme en étoile ", "Elève", "clEleveDiagramme"},
    {3, " Diagramme en étoile ", "Classe", "clClasseDiagramme"},
    {4, " Profil Comparé ", "Notes", "clNotesCompare"},
    {5, " Profil Comparé ", "Elève", "clEleveCompare"},
    {6, " Profil Comparé ", "Classe", "clClasseCompare"},
    {7, " Répartition pour livret ", "0-8", "cl0Livret"},
    {8, " Répartition pour livret ", "8-12", "cl8Livret"},
    {9, " Répartition pour livret ", "12-20", "cl12Livret"},
    {10, " Répartition par niveau ", "A", "clANiveau"},
    {11, " Répartition par niveau ", "B", "clBNiveau"},
    {12, " Répartition par niveau ", "C+", "clCCNiveau"},
    {13, " Répartition par niveau ", "C-", "clCNiveau"},
    {14, " Répartition par niveau ", "D", "clDNiveau"},
    {15, " Répartition par niveau ", "E", "clENiveau"},
    {16, " Répartition des moyennes ", "0-2", "cl0Moyennes"},
    {17, " Répartition des moyennes ", "2-4", "cl2Moyennes"},
    {18, " Répartition des moyennes ", "4-6", "cl4Moyennes"},
    {19, " Répartition des moyennes ", "6-8", "cl6Moyennes"},
    {20, " Répartition des moyennes ", "8-10", "cl8Moyennes"},
    {21, " Répartition des moyennes ", "10-12", "cl10Moyennes"},
    {22, " Répartition des moyennes ", "12-14", "cl12Moyennes"},
    {23, " Répartition des moyennes ", "14-16", "cl14Moyennes"},
    {24, " Répartition des moyennes ", "16-18", "cl16Moyennes"},
    {25, " Répartition des moyennes ", "18-20", "cl18Moyennes"},
    {26, " Profil Détaillé ", "Note maximale", "clNoteMaxDetaille"},
    {27, " Profil Détaillé ", "Autre note", "clAutreNoteDetaille"},
    {28, " Périodes ", "1", "cl1Evolution"},
    {29, " Périodes ", "2", "cl2Evolution"},
    {30, " Périodes ", "3", "cl3Evolution"},
    {31, " Périodes ", "4", "cl4Evolution"},
    {32, " Périodes ", "5", "cl5Evolution"},
    {33, " Périodes ", "6", "cl6Evolution"},
    {34, " Périodes ", "7", "cl7Evolution"},
    {35, " Périodes ", "8", "cl8Evolution"},
    {36, " Périodes ", "9", "cl9Evolution"},
    {37, " Périodes ", "10", "cl10Evolution"},
}};

namespace {

constexpr size_t kPremiereCouleurGraphique = 16;
// This position and the next two lie beyond the last chart colour, 16 + 37 = 53, so the loop over
// the charts does not reach them.
constexpr size_t kCouleurPeriodeVerrouillee = 55;
constexpr size_t kCouleurEleveVurorer = 56;
constexpr size_t kCouleurClasseVurorer = 57;
constexpr TColor kRougeElevesSupprimes = Couleur(0x0000FF);

} // namespace

void AppliquerCouleursListesParDefaut(TFichierOptions& Reglages)
{
    // The bound comes from the settings' array, so CouleursParDefaut must be at least as long;
    // positions are the same in both.
    for (size_t i = 0; i < Reglages.CouleursGrilles.size(); ++i)
        Reglages.CouleursGrilles[i] = CouleursParDefaut[i];
    Reglages.CouleurColonneSpeciale() = CouleursParDefaut[kCouleurPeriodeVerrouillee];
    // This default is a constant of its own and does not come from CouleursParDefaut.
    Reglages.CouleurElevesSupprimes = kRougeElevesSupprimes;
}

void AppliquerCouleursGraphiquesParDefaut(TFichierOptions& Reglages)
{
    // Goes by Entree and not by the row's place, so moving rows would not change the colours
    // given. Entry 26 takes default 26 + 16 = 42.
    for (const TPanneauGraphique& panneau : PanneauxGraphiques)
        Reglages.CouleursGraphiques[size_t(panneau.Entree)]
            = CouleursParDefaut[kPremiereCouleurGraphique + size_t(panneau.Entree)];
    // These two colours have no row in PanneauxGraphiques and are therefore set apart.
    Reglages.CouleurEleveVurorer = CouleursParDefaut[kCouleurEleveVurorer];
    Reglages.CouleurClasseVurorer = CouleursParDefaut[kCouleurClasseVurorer];
}

int OngletPreferencesInitial(bool ImpressionCreee)
{
    // The result is a tab position, so it has to follow any change in the order of the tabs.
    return ImpressionCreee ? 2 : 0;
}

} // namespace qv
