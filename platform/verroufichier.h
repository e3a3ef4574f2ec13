#pragma once
// The file an exclusive lock of the program is held on (flock), in a folder
// where others may have put something under its name. The lock file is only
// a support for the lock: what stands under the name and is no regular file
// (a link, a FIFO, a device, a socket) is never opened nor followed; it is
// removed and the lock file created in its place, as the lock replaces
// whatever it finds. A regular file that also has a name elsewhere is
// locked but not emptied.
#include <QString>

#include <sys/types.h>

namespace qv {

// How an attempt on a lock file ended.
enum class EtatVerrouFichier {
    Pris,         // held: the descriptor is the lock's
    Tenu,         // another process holds it, or the name changed meanwhile: try again
    Irremplacable // the name holds a folder, or a thing this user may not remove
};

// One attempt, without waiting, on the lock file Chemin, created with Mode
// when missing. Held, the descriptor open on a regular file that the name
// still designates, with no other name; -1 otherwise. Nothing but the lock
// file is ever opened, created or changed.
int PrendreVerrouFichier(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat);

} // namespace qv
