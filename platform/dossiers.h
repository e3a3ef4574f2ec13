#pragma once
// The folders the program runs from and writes to.
#include <QString>

namespace qv {

// The executable's folder, with a final '/'.
QString DossierExecutable();

// Where the program writes its own files (lock file, data-set registry,
// settings, backups, work folder): the executable's folder when it can be
// written, otherwise the per-user data folder. With a final '/'. A user
// whose account has no home but the root gets "quarvelo-<uid>/donnees" in
// the system's temporary folder, both folders of the user's own as
// PreparerDossierPrive makes them; when one is not, Refus says which and
// why, and the folder is named all the same.
struct RefusDossierPrive;
QString DossierDonneesProgramme(RefusDossierPrive* Refus = nullptr);

// A folder of the user's own (PreparerDossierPrive) for temporary files,
// created when missing, with a final '/': "temp" in the user's cache
// folder, or in "quarvelo-<uid>" of the system's temporary folder for a
// user with no home but the root. When it, or that folder above it, is not
// the user's own or cannot be made, Refus says which and why; the folder
// is named all the same. Emptying it is the caller's business.
QString DossierTemporairePrive(RefusDossierPrive* Refus = nullptr);

// A private folder refused: the first one found not the user's own (the
// one asked for, or the one above it) and PreparerDossierPrive's error
// number for it; Erreur 0 when none was.
struct RefusDossierPrive
{
    int Erreur = 0;
    QString Dossier;
};

// Makes the folder Chemin (its parent must be there) with mode 0700 when
// it is missing, and checks what stands there, made now or by an earlier
// run: a folder, not a link, the user's, that no one else may open; one
// the user left open to the others is closed again. 0 when it is such a
// folder; EACCES when it is anything else (another user's folder, a link,
// a file); else the system's error number of the making. In a folder all
// may write in (the system's temporary one) another user may take the name
// first: the check is what keeps the user's files out of that one's folder.
int PreparerDossierPrive(const QString& Chemin);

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
