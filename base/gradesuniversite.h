#pragma once
// The university grading constants of the data set, shared by every class
// synthesis in university mode and kept in "univ.db0" of the data folder:
// the ECTS grade letters and their shares, the two fail grades with their
// mark thresholds, and the validation labels.
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

inline const QString kFichierGradesUniversite = QStringLiteral("univ.db0");

// Texts hold at most 10 characters.
extern std::array<QString, 5> GradesECTS;       // best first
extern std::array<int32_t, 5> PourcentagesECTS; // share of students in each grade
extern std::array<QString, 2> GradesEchec;
// Out of 20: under the first a mark is the fail grade Fx (its credits only
// count when the average passes), under the second it gives no credit (F).
extern std::array<int32_t, 2> SeuilsUniversite;
// Validated, not validated, third label.
extern std::array<QString, 3> LibellesValidation;

void InitialiserGradesUniversite();

// Defaults, then the file of CheminBase; a missing file is written with the
// defaults. False after a reported failure, the values read until then kept.
bool LireFichierGradesUniversite();
bool EnregistrerFichierGradesUniversite();

} // namespace qv
