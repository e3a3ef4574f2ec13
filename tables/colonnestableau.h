#pragma once
// A grade column moved to another place of its period: its document cells
// in every header, statistics, link and student row, and its character in
// the period's mark strings, travel together; and what refuses a column
// dragged by its header.
#include <QString>

namespace qv {

class TGrilleTableau;

// Source's character goes to Destination, those between move one place
// towards Source; a string too short reads as blanks.
QString DeplacerMarqueColonne(const QString& Marques, int Source, int Destination);

// Column Source of Periode goes to Destination in the document: the four
// mark strings of the period, then the cells, in every normal period when
// the period is a normal one of a class synthesis or the column is an
// average of a recap table, otherwise in Periode alone. True when every
// normal period moved.
bool DeplacerColonneDocument(TGrilleTableau& Tableau, int Periode, int Source, int Destination);

// Why a header dragged from De to Vers goes back to its place.
enum class RefusDeplacementColonne {
    Aucun,
    Silencieux,     // a locked folder, or the year
    Appreciations,  // the comments column
    Moyenne,        // among average columns
    SousMatiere,    // a sub-subject alone
    EntreSousMatieres,
};
RefusDeplacementColonne DeciderDeplacementColonne(const TGrilleTableau& Tableau, bool DossierVerrouille, int De,
                                                  int Vers);
// The information shown for a refusal; empty for the silent ones.
QString MessageRefusDeplacement(RefusDeplacementColonne Refus);
// The first column of the group a main subject closes (the column itself
// for any other column).
int DebutGroupeColonne(const TGrilleTableau& Tableau, int Periode, int Colonne);

} // namespace qv
