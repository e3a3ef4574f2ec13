#pragma once
// The lock of a table open in a copy of the program. The in-use mark (the
// table file's write bits) tells other workstations that the table is open,
// but a mark left by a copy that was killed looks the same, so the user may
// clear it. Two copies of one workstation (two program folders, two users,
// a sandbox) cannot tell each other apart by their marks: the copy that has
// a table open also holds an exclusive flock on a lock file beside it, for
// as long as its window is open. The system lets the lock go when the copy
// ends, killed or not, and the lock holds across PID namespaces and users.
// It lives on its own file, so the saves that replace the table's file keep
// it. The file is hidden and named as the writers' temporary files are, so
// no mask of the data set takes it and no backup carries it, but with no
// dot past its prefix, so no writer's name (whose workstation two dots
// follow) is taken for it, whatever the workstation's name.
#include <QString>

#include <optional>

namespace qv {

// The lock file's name for the table file CheminTableau: in the table's
// folder, the table file's name written with no '.' in it.
QString NomVerrouTableau(const QString& CheminTableau);
QString CheminVerrouTableau(const QString& CheminTableau);
bool EstVerrouTableau(const QString& Nom);

// Takes the lock of the table file CheminTableau for this run, until
// LacherVerrouTableau (or the run's end). False when it cannot be taken:
// another copy holds it (even through a view that keeps its flock to
// itself: RegarderVerrouTableau gives Tenu), or the folder takes no lock
// file. Designation
// names the table for the user ("le tableau 3A du dossier Conseils de
// classe"; its path when empty), for what the run may have to tell of it.
bool TenirVerrouTableau(const QString& CheminTableau, const QString& Designation = QString());
// Removes the lock file, still this run's own, and lets the lock go.
void LacherVerrouTableau(const QString& CheminTableau);

// Gives every lock this run holds the time of now, by a write that the
// folder's file system stamps (TVerrousExecution::Rajeunir): a copy whose
// view does not carry the lock, and a version that knows no lock, judge
// the lock file by its age, on the folder's clock. Done at each hold, and
// on a timer of the program's event loop while the run has one (every ten
// minutes; Ms for a test, 0 gives the default back).
// A lock file found gone (its run asleep past the age bound, and another
// copy took it for a leftover) is taken again. Where it cannot be (another
// copy's lock file stands there now, or none can be made), the user is
// warned once, through the message boxes, that the table may have been
// opened elsewhere; it is taken again, quietly, once free. A folder out of
// reach for now (a network view) is left for the next time.
void RajeunirVerrousTableaux();
void DefinirRajeunissementVerrousTableaux(int Ms);
// The timer's name among the application's children.
inline constexpr const char* kNomMinuterieRajeunissement = "rajeunissementVerrousTableaux";

// What a copy other than the holder finds of a table's lock. A lock free
// to one view may be held through another that keeps it to itself (a FUSE
// mount, a network one): the holder records who it is and how it sees the
// folder, as a witness does, and keeps the file young; a free lock is its
// holder's gone only where that record proves it (both views carry the
// lock, or the holder's number is gone in its own PID namespace), or once
// the file has not been kept young past the age bound for a leftover. The
// age is judged on the folder's clock (a file made there, SonderDossier),
// never on this workstation's, which may be off by hours: where the folder
// gives none (it takes no file), a free lock is never old.
enum class VerrouTableauVu {
    Aucun,  // no lock file, or none that can be opened or tested
    Libre,  // free, its holder certainly gone
    Ancien, // free, its holder not known gone, but not kept young
    Tenu    // held, or free to this view and kept young by its holder
};
// Rajeuni, when given, receives for a lock free to this view (Ancien, or
// Tenu by its age) when its holder last kept it young, in seconds since the
// epoch on the folder's clock; nothing for a lock whose flock is seen held
// (its holder lives, and the system lets it go as it ends) or whose age
// cannot be judged.
VerrouTableauVu RegarderVerrouTableau(const QString& CheminTableau, std::optional<qint64>* Rajeuni = nullptr);

// A live holder other than this run is known, or cannot be ruled out
// (RegarderVerrouTableau gives Tenu).
bool VerrouTableauTenuAilleurs(const QString& CheminTableau);

// For a recovery walking the open folder Dossier: true when Nom is a table
// lock, which is then removed when free and its holder gone (Libre or
// Ancien) and kept otherwise; false for any other name, left to the
// caller.
bool RangerVerrouTableau(int Dossier, const QString& Nom);

} // namespace qv
