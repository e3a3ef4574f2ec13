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

// A folder of the user's own on this machine for what lasts as long as a
// run (its locks), with a final '/': the session's runtime folder when it is
// a folder of the user's that no one else may write in, else
// "execution-<host>" in the user's cache folder, made with mode 0700 (the
// home may be shared by several machines). A home missing from the
// environment, or the root there, is the account's; a user whose account
// has no home but the root gets "quarvelo-execution-<uid>" in the system's
// temporary folder, made so as well. Never a folder others may write in,
// such as the temporary one itself or the root. When the latter cannot be made,
// or what stands there is no folder of the user's own, Erreur gets the
// system's error number; the folder is named all the same.
QString DossierExecutionPrive(int* Erreur = nullptr);

// Tests point these at folders of their own; an empty folder puts the
// program's own choice back.
void ForcerDossierExecutable(const QString& dossier);
void ForcerDossierDonneesProgramme(const QString& dossier);
void ForcerDossierTemporaire(const QString& dossier);
// The home the system's accounts give this user, in place of theirs.
void ForcerDossierCompte(const QString& dossier);

} // namespace qv
