#pragma once
// The lock that keeps a second copy of the program from starting on the same
// installation. The lock is an operating-system lock on an open file, not the
// file's existence: a file left behind by a run that died blocks nothing,
// whoever's it is. Held, it is open to every user who may start the program
// from its folder (readable by all, writable by the folder's group when
// that group shares it, whatever the umask), so that another user's start
// is told that a copy runs, and takes it once that copy is gone; one left
// closed to this user (by an earlier version, under umask 077) is replaced
// where the system tells that no run holds it (RemplacerVerrouDelaisse).
// Whatever else stands under the file's name (a link, a FIFO, a device) is
// replaced by the lock file, never opened nor followed (PrendreVerrouFichier).
#include "platform/verroufichier.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qv {

// The lock file of the program's folder and the time the start-up waits for it.
inline const QString kNomFichierSemaphore = QStringLiteral("qvlog.lck");
constexpr int32_t kDelaiSemaphoreMs = 1500;
// The file-open mode taking the lock leaves: read access, exclusive sharing.
constexpr uint8_t kModeFichierExclusif = 16;

class TSemaphore
{
public:
    // Keeps both values; the file is not touched.
    TSemaphore(const QString& NomFichier, int32_t DelaiMs);
    // Does not release the lock: owners call Deverrouiller first.
    ~TSemaphore() = default;

    TSemaphore(const TSemaphore&) = delete;
    TSemaphore& operator=(const TSemaphore&) = delete;

    // Tries to take the lock for Delai ms; true when held. Leaves the file-open
    // mode at exclusive read. False at once when the name holds what cannot be
    // replaced (a folder), when no lock file can be made there, or when its
    // disk keeps no lock: only a lock another copy holds, or a shortage of the
    // system, is waited for. Etat and Erreur say how the last attempt ended.
    bool Verrouiller();
    // Releases the lock and deletes the file; harmless when not held. Never fails.
    void Deverrouiller();

    QString NomFichier;
    int32_t Delai = 0;
    int32_t Handle = -1; // descriptor of the open lock file; -1 when not held
    EtatVerrouFichier Etat = EtatVerrouFichier::Tenu; // how the last Verrouiller's last attempt ended
    int Erreur = 0; // the system's error number for NonCreable, SansVerrou and Penurie
};

// The program's one lock, on DossierEcritureProgramme() + kNomFichierSemaphore, created by
// the main window at start-up.
extern std::unique_ptr<TSemaphore> SemaphoreChargement;

} // namespace qv
