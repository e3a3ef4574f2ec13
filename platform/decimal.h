#pragma once
// Number-to-text for marks and settings. The decimal written is the one a
// reader sees in the shortest exact form of the double, rounded half away
// from zero (12.25 at one decimal gives 12.3, 2.675 at two gives 2.68),
// whatever printf or the machine's locale would do.
#include <QString>

namespace qv {

// Fixed-point text with Decimales digits after a point (no point when 0),
// right-aligned with blanks to Largeur characters when it is shorter.
QString FormaterDecimal(double valeur, int decimales, int largeur = 0);

// The same with the decimal comma shown to users.
QString FormaterDecimalVirgule(double valeur, int decimales, int largeur = 0);

// The value rounded as FormaterDecimal rounds it.
double ArrondirDecimal(double valeur, int decimales);

} // namespace qv
