#pragma once
// Erasing marks in one period of a table: a student's, a column's or the
// whole period's. Comments and level thresholds stay; the results and
// statistics are the caller's to recompute.
namespace qv {

class TGrilleTableau;

// The student's grade cells of the used columns and his four results.
void EffacerNotesEleveDocument(TGrilleTableau& Tableau, int Periode, int Eleve);
// Every student's grade cell of the column and its computed statistics
// (rows 3..13).
void EffacerNotesColonneDocument(TGrilleTableau& Tableau, int Periode, int Colonne);
// The same for every used column of the period.
void EffacerNotesPeriodeDocument(TGrilleTableau& Tableau, int Periode);

} // namespace qv
