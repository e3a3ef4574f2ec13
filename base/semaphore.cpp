#include "base/semaphore.h"

#include "base/modefichier.h"
#include "platform/horloge.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTime>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

std::unique_ptr<TSemaphore> SemaphoreChargement;

namespace {

constexpr int64_t kPauseEssaisMs = 15;

// One attempt: the descriptor of the locked, emptied file, or -1 when another
// process holds it.
int TenterVerrou(const QByteArray& chemin)
{
    int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A file left by another user's run may be read-only to us; a lock
    // needs no more than reading.
    if (fd < 0 && errno == EACCES)
        fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // The holder before us deletes the file as it lets go: a lock taken on
    // the file it just removed would guard nothing, so it must still be the
    // file that stands under the name.
    struct stat ouvert {};
    struct stat nomme {};
    if (::fstat(fd, &ouvert) != 0 || ::stat(chemin.constData(), &nomme) != 0 || ouvert.st_dev != nomme.st_dev
        || ouvert.st_ino != nomme.st_ino) {
        ::close(fd);
        return -1;
    }
    // An empty lock file is only a courtesy: the lock is held either way.
    [[maybe_unused]] const int vide = ::ftruncate(fd, 0);
    return fd;
}

// Milliseconds between two times of day, whichever comes first, so that a
// wait begun just before midnight ends at the first check after it.
int64_t EcartHeures(const QTime& debut, const QTime& fin)
{
    return std::llabs(static_cast<int64_t>(fin.msecsSinceStartOfDay()) - debut.msecsSinceStartOfDay());
}

} // namespace

TSemaphore::TSemaphore(const QString& NomFichier_, int32_t DelaiMs) : NomFichier(NomFichier_), Delai(DelaiMs) {}

bool TSemaphore::Verrouiller()
{
    // Left so: the start-up reads that follow run in it until the first write.
    FileMode = kModeFichierExclusif;
    try {
        const QByteArray chemin = QFile::encodeName(NomFichier);
        const QTime debut = Maintenant().time();
        // A clock fixed by a test never moves: the real elapsed time bounds the
        // wait as well.
        QElapsedTimer ecoule;
        ecoule.start();
        int fd = -1;
        while (fd < 0 && EcartHeures(debut, Maintenant().time()) < Delai && ecoule.elapsed() < Delai) {
            fd = TenterVerrou(chemin);
            // The holder lets go on its own time: the wait sleeps between
            // tries rather than spin the processor.
            if (fd < 0)
                QThread::msleep(static_cast<unsigned long>(
                    std::clamp<int64_t>(Delai - ecoule.elapsed(), 0, kPauseEssaisMs)));
        }
        if (fd < 0)
            return false;
        Handle = fd;
        return true;
    } catch (...) {
        return false;
    }
}

void TSemaphore::Deverrouiller()
{
    if (Handle == -1)
        return;
    // Deleting before closing leaves no moment where the name stands free of a
    // lock that another start could take and then lose to this deletion.
    ::unlink(QFile::encodeName(NomFichier).constData());
    ::close(Handle);
    Handle = -1;
}

} // namespace qv
