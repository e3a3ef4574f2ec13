#pragma once
// The lock that keeps a second copy of the program from starting on the same
// installation. The lock is an operating-system lock on an open file, not the
// file's existence: a file left behind by a run that died blocks nothing.
// Whatever else stands under the file's name (a link, a FIFO, a device) is
// replaced by the lock file, never opened nor followed (PrendreVerrouFichier).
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
    // mode at exclusive read. False at once, Irremplacable set, when the name
    // holds what cannot be replaced (a folder), and ErreurCreation set when no
    // lock file can be made there: only a lock another copy holds is waited for.
    bool Verrouiller();
    // Releases the lock and deletes the file; harmless when not held. Never fails.
    void Deverrouiller();

    QString NomFichier;
    int32_t Delai = 0;
    int32_t Handle = -1; // descriptor of the open lock file; -1 when not held
    bool Irremplacable = false; // the last Verrouiller found no lock file could stand under the name
    int ErreurCreation = 0;     // the system's error number when the last Verrouiller could create no lock file
};

// The program's one lock, on DossierEcritureProgramme() + kNomFichierSemaphore, created by
// the main window at start-up.
extern std::unique_ptr<TSemaphore> SemaphoreChargement;

} // namespace qv
