#pragma once
// The number forms that the computations write into table cells and read
// back: every later reader converts them with ConvertirEnReel, so they are
// part of the table file's format.
#include <QString>

namespace qv {

// A blank or a minus sign, one digit, a point, 14 digits, "E", a sign and
// 4 exponent digits: 12.5 is " 1.25000000000000E+0001".
QString FormaterReelComplet(double Valeur);

// A total of coefficients: 4 decimals, right-aligned in 8 characters.
QString FormaterTotalCoefficients(double Valeur);

// The decimal text of a number as users read it (up to 15 significant
// digits, no trailing zeros) with the decimal comma.
QString TexteDecimalCourt(double Valeur);

// The strict number conversion of marks: blanks around a complete decimal
// number with a point (sign, digits, fraction, exponent), nothing else. A
// comma is no separator here: callers that accept one turn it into a point
// first.
bool ConvertirStrict(const QString& Texte, double& Valeur);

// Up to the next half point (a fraction above 0 and up to 0.5 gives 0.5,
// above it the next integer); a binary residue below a billionth is no
// fraction.
double ArrondirDemiPointSuperieur(double Valeur);

} // namespace qv
