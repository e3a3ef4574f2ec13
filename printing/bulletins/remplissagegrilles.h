#pragma once
// The fillers of the main window's two hidden print grids (grEntete, the
// title row, and grElevesImpression, the body): the student list of a class
// or grouping, the grade table of kinds 1 and 5, and the council summary
// sheet. The grid printers paginate what these write; nothing here draws.
//
// ElevesImpression (base/listesbase.h) is the list of the students of the table being printed,
// one entry per student row in row order: base students are shared with
// ListeEleves, placeholders (a row whose student left the base) are made
// here and dropped at the next fill.
#include "base/listesbase.h"
#include "platform/couleurs.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace qv {

class TGrilleImpression;
class TGrilleTableau;

// List units; blank columns are 80 wide.
extern const std::array<int, 32> LargeursColonnesListe;
constexpr int LargeurColonneVideListe = 80;
extern const std::array<int, 6> LargeursColonnesBilan;

void RemplirElevesImpression(const TGrilleTableau& Tableau, bool AvecSupprimes);
void ViderGrilleImpression(TGrilleImpression& Grille);
// Genre 6 the student list's titles, 11 the council summary's; any other
// value leaves one empty row of one column.
void EcrireTitresColonnes(TGrilleImpression& Grille, int Genre);
// ListeClasse: the list of class Id, else of grouping Id. Sets
// TitreImpression; a class list leaves ListeEleves sorted by name.
void RemplirListeEleves(uint8_t Inutilise, bool ListeClasse, int32_t Id);
void EchangerLignesImpression(int Ligne1, int Ligne2);
// Column -1: absent. Keys compare as bytes, letters a-z upper-cased only.
void TrierListeParNom(int ColonneNom, int ColonnePrenom);
void TrierListeParClasse(int ColonneNom, int ColonnePrenom, int ColonneClasse);
void AppliquerLargeursListe();

// Kind 1 (council summary with marks) or 5 (whole grade table) from
// TableauImpression; NombreColonnesDroite the summary columns at the right
// (the average, one per earlier period, the rank).
void RemplirGrilleTableau(uint8_t TypeImpression, int& NombreColonnesDroite);
// Column Options.NombreMaxColonnes + 1 is the students' average.
void EcrireColonneNotes(TGrilleImpression& Grille, int Colonne, int Periode, bool AnneeDetaillee, TColor CouleurTexte);
void EcrireStatistiquesColonne(TGrilleImpression& Grille, int Colonne, int Periode, TColor CouleurTexte);
int MesurerColonneImpression(int Colonne);
void AppliquerLargeursTableau(uint8_t Inutilise, uint8_t TypeImpression);

// The council summary of the table's current period; NombreLignesFinales
// the extra rows (school life, delegates) after the subjects.
void RemplirGrilleBilanVurorer(TGrilleTableau& Tableau, bool AvecSousMatieres, int& NombreLignesFinales);

} // namespace qv
