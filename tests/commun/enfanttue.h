#pragma once
// A save killed for real at a chosen point: the work runs in a child
// process that gets SIGKILL as the writers reach a given sync (of a file's
// bytes or of a folder after a rename), so what it leaves is what a power
// cut or a killed program leaves there.
#include <QStringList>

#include <functional>
#include <optional>

namespace qvtest {

// Runs Travail in a child killed just before the writers' Synchro-th sync
// (counted from 1) and waits for it. True when it was killed there, false
// when the work ended first.
bool TuerALaSynchronisation(int Synchro, const std::function<void()>& Travail);

// A save of Fichiers as one group of the folder Dossier, each given
// Contenu, by the workstation Poste (empty: this one).
std::function<void()> EnregistrerGroupe(const QString& Poste, const QString& Dossier, const QStringList& Fichiers,
                                        const QByteArray& Contenu);

// Runs Travail in a child killed (SIGKILL) at a random instant within
// DelaiMaxUs microseconds of its start, and waits for it. True when it was
// killed, false when the work ended first.
bool TuerAuHasard(qint64 DelaiMaxUs, const std::function<void()>& Travail);

// That save, killed just before its Synchro-th sync. A group of n files
// whose markers go to m folders makes n syncs for its files, 2m for its
// markers, then one after each rename.
bool TuerGroupe(int Synchro, const QString& Poste, const QString& Dossier, const QStringList& Fichiers,
                const QByteArray& Contenu);

// Puts this process in new namespaces (CLONE_NEWPID, CLONE_NEWNS...): as
// asked where the user may, else inside a new user namespace that maps the
// user to itself, which an ordinary user may make. False where neither can
// be made. A new PID namespace takes the process's next child.
bool EntrerEspaces(int Espaces);

// Runs Travail as TuerALaSynchronisation does (Synchro 0: to its end), in
// a child that is process 2 of a new PID namespace, the number a sandbox
// gives each run. True when it was killed there, or ran to its end for
// Synchro 0; nothing when no namespace can be made here (no right to).
std::optional<bool> EnProcessus2(int Synchro, const std::function<void()>& Travail);

// The same with Travail run as process 1 of the new namespace, the number a
// container gives its program. That process ignores SIGKILL from itself,
// so at the Synchro-th sync it ends by _exit, which leaves the files as a
// kill does.
std::optional<bool> EnProcessus1(int Synchro, const std::function<void()>& Travail);

// The number of syncs Travail makes, run to its end in a child (at most 255).
int CompterSynchronisations(const std::function<void()>& Travail);

// The growth of a child process's peak memory, in MiB, while it runs
// Action; -1 when the child fails. A child's peak starts from what it
// inherits, so earlier tests do not hide the growth.
int PicMemoireEnfant(const std::function<void()>& Action);

// What the writers leave for a while in a folder and below: their
// temporary files and folders, markers included, but no run's witness.
QStringList RestesTemporaires(const QString& Dossier);
// The witnesses of runs but this one in a folder and below.
QStringList Temoins(const QString& Dossier);
// Names or paths of files but the runs' witnesses, which a run keeps for
// as long as it runs in each folder it writes temporary files in.
QStringList SansTemoins(const QStringList& Noms);

} // namespace qvtest
