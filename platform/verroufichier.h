#pragma once
// The file an exclusive lock of the program is held on (flock), in a folder
// where others may have put something under its name. The lock file is only
// a support for the lock: what stands under the name and is no regular file
// (a link, a FIFO, a device, a socket) is never opened nor followed; it is
// removed and the lock file created in its place, as the lock replaces
// whatever it finds. A regular file that also has a name elsewhere is
// locked but not emptied.
//
// Two copies started together may both find such a thing under the name:
// the look and the removal are made under a lock on the folder itself, so
// that the late one looks again and never removes the lock file the first
// has created and locked meanwhile. Where the folder cannot be locked (it
// cannot be read, its file system keeps no lock on folders, or another
// keeps that lock past the moment a removal takes) the removal goes
// unguarded: the lock file must take the thing's place either way.
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace qv {

// How an attempt on a lock file ended.
enum class EtatVerrouFichier {
    Pris,          // held: the descriptor is the lock's
    Tenu,          // another process holds it, or the name changed meanwhile: try again
    Irremplacable, // the name holds a folder, or a thing this user may not remove
    NonCreable     // no lock file can be created nor opened there (a read-only or full
                   // disk, a folder gone or closed to this user): waiting changes nothing
};

// Whether two states name one file (device and inode).
inline bool MemeFichier(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// One attempt, without waiting, on the lock file Chemin, created with Mode
// when missing. Held, the descriptor open on a regular file that the name
// still designates, with no other name; -1 otherwise. NonCreable leaves the
// system's error number in Erreur. Nothing but the lock file is ever
// created or changed; its folder is opened only to be locked.
int PrendreVerrouFichier(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat, int* Erreur = nullptr);

} // namespace qv
