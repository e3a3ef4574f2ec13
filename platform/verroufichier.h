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
#include <QByteArray>
#include <QString>

#include <functional>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/types.h>

namespace qv {

// How an attempt on a lock file ended.
enum class EtatVerrouFichier {
    Pris,          // held: the descriptor is the lock's
    Tenu,          // another process holds it, or the name changed meanwhile: try again
    Irremplacable, // the name holds a folder, or a thing this user may not remove
    NonCreable,    // no lock file can be created nor opened there (a read-only or full
                   // disk, a folder gone or closed to this user): waiting changes nothing
    SansVerrou,    // the lock file is there but its disk keeps no lock (a file system
                   // that refuses them): no other copy holds it, and waiting changes nothing
    Penurie        // the system lacks a descriptor or memory for now:
                   // a moment may give it
};

// Whether two states name one file (device and inode).
inline bool MemeFichier(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether Chemin still designates the very file Fd holds open: a lock
// taken on a file that was removed and made again since says nothing of
// the one there now.
bool DesigneEncore(int Fd, const QByteArray& Chemin);

// How a lock file of another run is opened for a look: read-only (all a
// shared lock needs, and all another user may be given), never through a
// link, never held by a FIFO's opening.
inline constexpr int kOuvertureRegardVerrou = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Removes the lock file Nom of the open folder Dossier, a regular file,
// unless its lock is held: under a shared lock (which keeps a new holder
// out until the name is gone; where the disk refuses locks, none can be
// held), and only while the name still designates the file locked, so that
// one made again meanwhile, held, stays. Prise tries the lock (EssayerVerrou when
// null); Abandonne, when given, judges the file once its lock is seen free
// (a free lock through a view that does not carry it proves nothing), and
// the file stays unless it answers true. True when it was removed; false,
// errno set, when it could not be opened (ELOOP: a link stands there), or
// stays. Removed as RetirerFichierOuvert does.
bool RetirerVerrouLibre(int Dossier, const QByteArray& Nom, int (*Prise)(int, int) = nullptr,
                        const std::function<bool(int Fd)>& Abandonne = {});

// Removes Nom (relative to the open folder Dossier, or a path with
// AT_FDCWD), which Fd holds open, the caller holding the file's lock,
// which keeps any other holder out until the name is gone.
// The file is first moved under a name of its own in its folder, while
// held, so that only the file held is removed: one another moved in under
// Nom meanwhile is put back, never over one put there since; where one
// was, the file moved, which its holder gives up as it finds its name
// taken, is removed. The file held is removed under that name while still
// held, then closed: a FUSE view hides a file removed while it counts it
// open (".fuse_hidden...") and removes it at its close itself; one closed
// first, sshfs may still count open a moment (its close ends with a call
// to its server) and keep hidden for good. True when the file Fd held is
// gone. Fd is closed (and set to -1) once the file is moved; where the
// move is refused it stays open, errno set.
bool RetirerFichierOuvert(int Dossier, const QByteArray& Nom, int& Fd);
// Whether Nom (without its folder) is such a file on its way out, or for
// a moment another's on its way back: a kill between its move and its
// removal leaves it.
bool EstNomDeRetrait(const QByteArray& Nom);

// One attempt, without waiting, on the lock file Chemin, created with Mode
// when missing. Held, the descriptor open on a regular file that the name
// still designates, with no other name; -1 otherwise. NonCreable, SansVerrou
// and Penurie leave the system's error number in Erreur. Nothing but the lock file is ever
// created or changed; its folder is opened only to be locked.
int PrendreVerrouFichier(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat, int* Erreur = nullptr);

// Whether a lock is held on the file of inode Inode, as the system lists the
// holders of every lock (/proc/locks). Only the first PID namespace sees
// every holder: from any other, or where the list cannot be read, no one
// can tell (Inconnu). Files of other devices that share the inode number
// count, so that a file system whose devices the list names otherwise (a
// btrfs subvolume) never hides a holder: a doubt says held.
enum class VerrouListe { Tenu, Libre, Inconnu };
VerrouListe VerrouSelonSysteme(ino_t Inode);

// Takes the lock file Chemin that another user's run left and this user
// may not open (made, before its access was given to the folder's users,
// under an umask that closed it), when no run holds it: a fresh lock file,
// made with Mode and locked, takes its place in one atomic exchange, so
// the name never stands free nor designates a file no one holds; the old
// file, judged again once out of the name, is then removed, or put back
// at once, this attempt given up (Tenu), when a run took it meanwhile.
// Held: the descriptor, Etat Pris. Tenu while the system lists a holder.
// -1 and Etat untouched where nothing tells held from left (another PID
// namespace), where the name holds anything else, or where the folder or
// its file system refuses the exchange.
int RemplacerVerrouDelaisse(const QString& Chemin, mode_t Mode, EtatVerrouFichier& Etat);

// The system calls under the lock file, for tests that make the system
// refuse them: a null pointer puts the system's own back. Each returns what
// the system call does and sets errno on failure.
using OuvertureVerrou = int (*)(const char* chemin, int drapeaux, mode_t mode);
using PriseVerrou = int (*)(int descripteur, int operation);
void DefinirVerrouillageSysteme(OuvertureVerrou Ouverture, PriseVerrou Prise);
// The lock call itself (flock, or the test's), for the looks at another's
// lock file.
int EssayerVerrou(int Descripteur, int Operation);
// The list of the holders RemplacerVerrouDelaisse reads (VerrouSelonSysteme
// when null), for tests that play a run taking the lock meanwhile.
using ListeVerrous = VerrouListe (*)(ino_t Inode);
void DefinirListeVerrous(ListeVerrous Liste);
// The move of a file on its way out to its hidden name (renameat when
// null), for tests that play another taking the name at that moment.
using DeplacementRetrait = int (*)(int Dossier, const char* Nom, int DossierCache, const char* Cache);
void DefinirDeplacementRetrait(DeplacementRetrait Deplacement);

} // namespace qv
