#pragma once
// The data set's options file "qvoption.env" (student-base origin, import
// sources, photo folder, update flags, school year of the data, folders)
// and its companion "module.env" (photo folder, the folders where data sets
// are looked for and backed up).
#include "base/champsparametres.h"

#include <QString>

namespace qv {

// The program always runs as the teacher and class-council module; the
// module file follows the options file while this holds.
extern bool ModeModule;

// Reads Dossier + "qvoption.env" (a missing file installs the options
// defaults and answers false), then, in module mode, the module file of the
// same folder. A file that cannot be read is reported and changes nothing.
bool LireOptionsBase(const QString& Dossier);
// Whether Dossier holds an options file at all.
bool ExisteOptionsBase(const QString& Dossier);

// Writes CheminBase + "qvoption.env", then, in module mode, the module file
// of CheminBase. A failure is reported once and answers false.
bool EnregistrerOptionsBase();

// Reads Dossier + "module.env" when it exists; without one nothing changes.
bool LireParametresModule(const QString& Dossier);
bool EnregistrerParametresModule(const QString& Dossier);

// The fields of the options file in line order, with their defaults.
ChampsParametres ChampsOptionsBase();

} // namespace qv
