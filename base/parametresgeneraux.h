#pragma once
// The general settings file "quarvelg.env": print layout, fonts, colours,
// access-level passwords, toolbars, chart, comment and list options.
#include "base/champsparametres.h"

#include <QString>

namespace qv {

// Reads Dossier + "quarvelg.env" into Options. A missing file installs the
// general defaults and answers false; a short file (an older version) gives
// its missing groups their defaults. A file that cannot be read is reported
// and leaves Options as it was.
bool LireParametresGeneraux(const QString& Dossier);

// Writes every general field of Options to CheminParametres + "quarvelg.env",
// replacing the old file only once the new one is complete. A failure is
// reported once and answers false; Options is unaffected. A file there that
// could not be read is never replaced (LireFichierParametres).
bool EnregistrerParametresGeneraux();

// Whether the workstation's settings file is there but could not be read at
// its last read: Options are not what it holds.
bool ParametresGenerauxIllisibles();

// The fields of the file in line order, with their defaults.
ChampsParametres ChampsParametresGeneraux();

} // namespace qv
