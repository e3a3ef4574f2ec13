#pragma once
// Two printouts of a grade table drawn straight on CanevasImpression from
// the print copy TableauImpression: the column-by-column print, which asks
// before each column (Yes, No, Abort through the message-box interface) and
// lays the chosen ones side by side, and the comments table, one row per
// student with the names, the average and the whole comment. Both spread
// the students of ElevesImpression over the row pages they are given.
//
// An Abort answer sets ImpressionAnnulee and asks nothing more: the
// dispatcher then abandons the job. A row page that has no room for one
// more column stops asking for that page, finishes it (footer) and goes on
// with the next row page.
#include <QString>

namespace qv {

class TGrilleTableau;

// NombrePages: the row pages; on the printer job Imprimante, whose pages
// it turns itself between row pages.
void ImprimerTableauParColonnes(const QString& Dossier, const QString& Tableau, int NombrePages, bool Apercu);
// Page Page (from 0) of 0..DernierePage of the comments of Periode;
// TypeImpression 8 counts its rows per page from the council summary's.
void ImprimerTableauAppreciations(const QString& Dossier, const QString& Tableau, int Page, bool Apercu,
                                  int TypeImpression, int Periode, int DernierePage);
// The widest text of field Champ (1 surname, 2 first name, 3 birth date,
// else four blanks) over Liste in the canvas's font, plus X(10) - X(0) + 5,
// in device units. Tableau is not read.
int LargeurColonneEleves(bool Apercu, const TGrilleTableau* Tableau, int Champ);

// True when some student has a comment in Periode.
bool TableauAAppreciations(int Periode);
// The frame and its title line: folder - table - period.
void ImprimerCadreTableau(const QString& Dossier, const QString& Tableau, bool Apercu);


} // namespace qv
