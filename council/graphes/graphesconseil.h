#pragma once
// The three charts of the class council, over the open synthesis and the
// program's one council data set (Vurorer): the marks of one subject column
// from 0 to 20, split between the students of the class and the other
// students of the teacher table the column is linked to; the council's
// opinions of one period, with the orientation destinations; and each
// student's half-days of absence from the absence file the synthesis names
// for the period (read only, inside the data folder).
//
// The subject-marks chart leaves the linked teacher table in
// TableauAuxiliaire and, on the council's year tab, moves the document's
// current period to its year block. The opinion counters below keep the
// last count until the next CompterAvis.
#include <QSize>
#include <QString>

#include <array>

namespace qv {

class TCanevas;
class TGrilleTableau;

// The opinions chart's counters: per opinion code, and per destination of
// the free orientation texts in order of first appearance. Entry 10 of the
// destinations is "Autres": every destination from the eleventh on.
extern std::array<int, 5> EffectifsAvis;
extern std::array<QString, 11> ClassesOrientation;
extern std::array<int, 11> EffectifsClasses;
extern int EffectifMaxAvis;
inline const QString LibelleAutresDestinations = QStringLiteral("Autres");

// The council column of a document period: the period itself for a normal
// one, the council's year column (the number of normal periods) for the
// year tab, the year block or any later period.
int ColonneVurorer(const TGrilleTableau& Tableau, int Periode);

// The rows whose mark (Lie: whose average in TableauAuxiliaire) of the
// current period lies in [Note, Note + 1[; DansClasse, those of them that
// are students of Tableau.
int CompterNotesMatiere(TGrilleTableau& Tableau, int Colonne, int Note, int& DansClasse, bool Lie);
// AvecNotes: the column has numeric marks in the period.
void DessinerRepartitionNotesMatiere(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool& AvecNotes,
                                     bool Impression, int Colonne);

// Counts the opinions of kind TypeAvis (0 synthesis, 1 exam, 2 orientation)
// of the first NombreLignes council students in council column Periode.
void CompterAvis(int NombreLignes, int Periode, int TypeAvis);
void DessinerBilanAvis(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression,
                       int TypeAvis);

void DessinerBilanAbsences(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression);

} // namespace qv
