#pragma once
// The folders the program runs from and writes to.
#include <QString>

namespace qv {

// The executable's folder, with a final '/'.
QString DossierExecutable();

// Where the program writes its own files (lock file, data-set registry,
// settings, backups, work folder): the executable's folder when it can be
// written, otherwise the per-user data folder. With a final '/'.
QString DossierDonneesProgramme();

// A folder of the user's own (mode 0700) for temporary files, created when
// missing, with a final '/'. Emptying it is the caller's business.
QString DossierTemporairePrive();

// Tests point these at folders of their own; an empty folder puts the
// program's own choice back.
void ForcerDossierExecutable(const QString& dossier);
void ForcerDossierDonneesProgramme(const QString& dossier);
void ForcerDossierTemporaire(const QString& dossier);

} // namespace qv
