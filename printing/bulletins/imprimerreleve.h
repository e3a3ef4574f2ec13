#pragma once
// A transcript ("Relevé de notes"): for one student of the print copy
// TableauImpression, every printable subject of the current period with
// the detail of its marks and, on a full page, the teachers' observations.
// It has the page to itself (O[24]) or one half of it, two transcripts to a
// sheet. It shares the report card's header block, subject cells and
// detail text, but decides which subjects are printable with its own
// layout flag every time, whatever report card was drawn before it.
#include <QString>

namespace qv {

struct TEleve;
class TGrilleTableau;

// Y of the bottom of the transcript's table.
extern int BasReleve;
// False for the groups layout of a university transcript on a full page
// (O[83], groups defined, O[24]); it decides which subjects are printable.
// The per-group cells of that layout are not drawn: its rows are drawn as
// in the one-row layout.
extern bool ModeReleve;

// Eleve null: a blank transcript. MoitieHaute: the top half of the sheet
// when two transcripts share it.
void ImprimerReleveEleve(const TEleve* Eleve, int LigneEleve, bool MoitieHaute, int Responsable, bool Apercu);
void EcrireEnteteReleve(bool Apercu);
void EcrireLigneReleve(int Colonne, int LigneEleve, int Periode, bool Apercu, int& Y, int HauteurLigne, int Hauteur);
// The detail cell of a row at (X, Y); Appreciation receives the teacher's
// comment of the loaded table (empty when nothing was loaded).
void EcrireDetailReleve(TGrilleTableau* Tableau, bool Apercu, bool Charge, QString& Appreciation, int Largeur,
                        int TailleSousMatiere, int Taille, int Hauteur, int Y, int Periode, int LigneEleve,
                        int Colonne, int X);

} // namespace qv
