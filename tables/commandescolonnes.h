#pragma once
// The table window's commands on whole grade columns, at the document
// level: an empty column inserted, a column's content and links cleared,
// and the questions those commands and the deletion ask. In a normal period
// of a class synthesis they act on every normal period and on the year,
// whose subjects are the same; the greyed marks, kept per period, move with
// their columns in each of them.
#include <QString>

namespace qv {

class TGrilleTableau;

// The character of Colonne pushed in as a blank, the string keeping its
// length (the last character goes).
QString InsererMarqueColonne(const QString& Marques, int Colonne);

// An empty column at Colonne of Periode: the used columns from there move
// one place right with their mark characters, and the new column gets empty
// headers and the coefficient "1". A teacher or recap table numbers it:
// Numero -1 takes the period's next free number, another Numero is written
// as is and becomes the period's counter. The comments column is never
// taken: a Colonne at or past it inserts after the used columns.
void InsererColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne, int Numero);

// Column Colonne of Periode emptied of everything, import link included,
// then given the table's level thresholds back in its statistics rows.
void ViderColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne);

// The questions of the clear and delete commands, for the 1-based bounds of
// the selection.
QString QuestionEffacerColonnes(int Premiere, int Derniere, bool AvecLien);
QString QuestionSupprimerColonnes(int Premiere, int Derniere);

} // namespace qv
