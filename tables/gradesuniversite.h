#pragma once
// The university grade of a student of a class synthesis, for report cards:
// from the year's credits on the synthesis's grade scales, or the
// validation label of a period average.
#include <QString>

namespace qv {

class TGrilleTableau;

QString GetGradeUniversite(TGrilleTableau& Tableau, int Periode, int Eleve, double Moyenne);

} // namespace qv
