#pragma once
// Helpers over the shared table documents that windows of every subsystem call.
#include <QString>

namespace qv {

// Sort order stored in the open table: 1 alphabetical by class, 2 by
// average, 0 (alphabetical) for anything else, no open table included.
int GetModeTriTableau();

// A number text put on the print table's rounding step and decimals, without
// its leading blanks; any other text unchanged.
QString FormaterNombreTableau(const QString& Texte);

} // namespace qv
