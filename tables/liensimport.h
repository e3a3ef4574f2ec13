#pragma once
// Import links: a column of a class synthesis or of a recap table names a
// teacher's grade table (its folder and its table, rows 20 and 21) whose
// student averages, statistics and comments fill the column. These
// procedures decide whether a linked table still concerns the synthesis's
// students, copy a linked table into a column, and bring a whole synthesis
// up to date from its links.
//
// The synthesis is changed in memory only; saving it is the caller's
// business. Nothing here raises: a linked table that cannot be read leaves
// the column as it is.
#include <QString>

#include <cstdint>

namespace qv {

class TGrilleTableau;

// The import modes.
enum : int {
    ImportInsertionEleve = 1, // after a student joined the synthesis
    ImportSilencieux = 2,
    ImportRassemblement = 4,  // also gathers one student's pieces into ListePedagoEleves
};

// Whether table NomTableau of teacher folder NomDossier still concerns the
// students of Tableau: the table of its class, a table of a grouping one of
// its students belongs to, or any table that is no plain teacher table. A
// folder list that exists but cannot be read (damaged, or in use on
// another workstation) counts as concerned, so a passing fault never breaks
// a link.
bool TableauConcerneSynthese(const TGrilleTableau& Tableau, const QString& NomDossier, const QString& NomTableau);

// Copies the averages, statistics and comments-complete mark of the linked
// table (NomDossier, NomTableau) into column Colonne of period Periode of
// Tableau: a normal period serves every normal period both tables have, an
// exam period reads the linked table's exam period of the same name. Locked
// periods keep their values, students marked "X" receive nothing. In mode 4
// the pieces of student IdEleve are appended to ListePedagoEleves. False
// when the linked table could not be read (nothing changed); the window's
// own steps of mode 1 are the caller's.
bool ImporterColonne(TGrilleTableau& Tableau, const QString& NomDossier, const QString& NomTableau, int Mode,
                     int Colonne, int Periode, int IdEleve);

// Brings Tableau up to date from all its links: its current period, or with
// Etendue the last normal period and every period after it (which covers
// every period). Simulation periods are refilled from their models, broken
// links are dropped with their column's marks, a linked recap table is
// refreshed, recomputed and saved before it is read. Visible shows the
// wait window with its gauge and leaves it shown.
void MettreAJourSynthese(bool Visible, TGrilleTableau& Tableau, bool Etendue, int Mode, int IdEleve);

// Drops the broken import links of Tableau and imports the others again:
// every period with ToutesPeriodes, else the current exam or simulation
// period alone, or every period up to the current one.
void ActualiserLiensImport(TGrilleTableau& Tableau, bool ToutesPeriodes);

} // namespace qv
