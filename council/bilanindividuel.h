#pragma once
// What the individual assessment decides and stores, without its window:
// the council column and the synthesis period it works on, the way through
// the students in the council's order, the period keys of its legend, and
// a student's opinions, texts and road-safety mark stored into the council
// data and the synthesis before every move.
#include <QString>

#include <cstdint>

namespace qv {

class TDonneesVurorer;
class TGrilleTableau;

// The council column of synthesis period Periode (by default the current
// one): that period when it is a normal one, else the council's year column.
int ColonneBilan(const TGrilleTableau& Synthese, const TDonneesVurorer& Donnees);
int ColonneBilan(const TGrilleTableau& Synthese, const TDonneesVurorer& Donnees, int Periode);
// The synthesis period the road-safety mark of period Periode (by default
// the current one) is read and written at: that normal period, else the
// year block (GetNombrePeriodes), never an exam period that shares the
// council's year column number.
int PeriodeAttestationBilan(const TGrilleTableau& Synthese);
int PeriodeAttestationBilan(const TGrilleTableau& Synthese, int Periode);

// "Préc." and "Suiv." in order Ordre (0 alphabetical, 1 by decreasing
// average: down the table; 2 by increasing average: up the table): the
// row they lead to from Ligne, and whether there is one (Derniere: the last
// student row).
int LigneVoisineBilan(uint8_t Ordre, int Ligne, bool Suivant);
bool VoisinDisponibleBilan(uint8_t Ordre, int Ligne, int Derniere, bool Suivant);

// The period keys 1..4 of the legend of chart kind Type: shown for the
// evolution, and for the star and the compared profile with the earlier
// periods; their caption and the chart colour each shows.
bool CleVisibleBilan(int Type, bool AfficherPeriodes, int PeriodeCourante, int Cle);
QString LibelleCleBilan(const TGrilleTableau& Synthese, int Cle);
int IndiceCouleurCleBilan(int Type, int Cle, int PeriodeCourante);

// What the window holds for one student.
struct TSaisieBilan
{
    bool Attestation = false;
    QString LibelleSynthese;
    QString LibelleExamen;
    QString LibelleOrientation;
    QString TexteOrientation;
    QString Observation;
    QString Comportement;

    bool operator==(const TSaisieBilan&) const = default;
};
// The student of synthesis row Ligne at synthesis period Periode (the one
// the values were shown for, whatever the current period is now): the
// road-safety mark, then, when the council knows him, his codes (from the
// labels; a label that matches none gives 5, 5 and 4), free text and texts
// of the council column, line breaks removed. The council and synthesis
// files are written by the caller.
void StockerBilanEleve(TGrilleTableau& Synthese, TDonneesVurorer& Donnees, int Ligne, int Periode,
                       const TSaisieBilan& Saisie);
// The student's values as the window shows them.
TSaisieBilan LireBilanEleve(TGrilleTableau& Synthese, const TDonneesVurorer& Donnees, int Ligne);
// A list's label of code Code of kind Genre (0 synthesis, 1 exam, 2
// orientation), three blanks for an empty one.
QString LibelleAvisBilan(const TGrilleTableau& Synthese, int Genre, int Code);

} // namespace qv
