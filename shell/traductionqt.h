#pragma once
// Qt's own French texts, for the buttons and titles of the standard dialogs
// (file choice, printer set-up, message boxes).
#include <QString>

namespace qv {

// Loads "qtbase_fr" from Dossier (Qt's translations folder when empty) and
// installs it for the whole run. False when the file is missing or
// unreadable: the dialogs then keep Qt's English and the program goes on.
bool InstallerTraductionQt(const QString& Dossier = {});

} // namespace qv
