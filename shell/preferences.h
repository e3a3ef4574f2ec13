#pragma once
// What the preferences window decides, without its window: the sixteen
// colours of its text-colour grids, the groups of list, grid and chart
// colours it edits (entries of Options), their defaults, and the page it
// opens on.
#include "base/fichieroptions.h"
#include "platform/couleurs.h"

#include <QString>

#include <array>

namespace qv {

// Black, maroon, green, olive, navy, purple, teal, silver, grey, red, lime,
// yellow, blue, fuchsia, aqua, white, in the grid's order.
extern const std::array<TColor, 16> CouleursGrilleStandard;
// The grid's cell of that colour, -1 when it is none of the sixteen.
int IndexCouleurStandard(TColor Couleur);

// One group of the colours page: its caption, its text-colour grid and its
// background panel; text at entry Entree of Options.CouleursGrilles, the
// background at Entree + 1.
struct TGroupeCouleursListe
{
    const char* Titre;
    const char* Grille;
    const char* Panneau;
    int Entree;
};
extern const std::array<TGroupeCouleursListe, 8> GroupesCouleursListes;

// One panel of the charts page: entry Entree of Options.CouleursGraphiques.
struct TPanneauGraphique
{
    int Entree;
    const char* Groupe;
    const char* Libelle;
    const char* Nom;
};
extern const std::array<TPanneauGraphique, 38> PanneauxGraphiques;

// "Couleurs par défaut" of the colours page: the sixteen list and grid
// colours, the locked-period background and the deleted students' red.
void AppliquerCouleursListesParDefaut(TFichierOptions& Reglages);
// The same on the charts page: entries 0 to 37 and the two council-view
// colours.
void AppliquerCouleursGraphiquesParDefaut(TFichierOptions& Reglages);

// The page shown: "Graphiques" (2) once the print dialog has been created
// in this run, else "Options" (0), whatever page the opener chose.
int OngletPreferencesInitial(bool ImpressionCreee);

// The question of "Trier".
inline const QString kQuestionTrierTableaux = QStringLiteral(
    "Vous allez trier par ordre alphabétique les listes d'élèves présents dans les tableaux et les synthèses ? "
    "Etes-vous sûr de vouloir continuer ?");

} // namespace qv
