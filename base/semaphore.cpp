#include "base/semaphore.h"

#include "base/modefichier.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/verroufichier.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

std::unique_ptr<TSemaphore> SemaphoreChargement;

namespace {

constexpr int64_t kPauseEssaisMs = 15;

// Milliseconds between two times of day, whichever comes first, so that a
// wait begun just before midnight ends at the first check after it.
int64_t EcartHeures(const QTime& debut, const QTime& fin)
{
    return std::llabs(static_cast<int64_t>(fin.msecsSinceStartOfDay()) - debut.msecsSinceStartOfDay());
}

constexpr mode_t kModeVerrou = 0644;

// Every user who may start the program from this folder opens its lock
// file, to be told that a copy runs, or to take the lock once that run is
// gone, killed or not: it is readable by all whatever the umask (it holds
// nothing), and writable by the group the folder is shared with (a disk
// that shares its locks with other machines locks only what is open for
// writing). Only its owner may change its mode; another's was so given
// when made.
void OuvrirAuxUtilisateurs(int fd, const QString& NomFichier)
{
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || etat.st_uid != ::geteuid())
        return;
    DonnerAccesDossier(fd, QFileInfo(NomFichier).absolutePath());
    if (::fstat(fd, &etat) == 0) {
        [[maybe_unused]] const int refus = ::fchmod(fd, (etat.st_mode & 0777) | S_IRGRP | S_IROTH);
    }
}

} // namespace

TSemaphore::TSemaphore(const QString& NomFichier_, int32_t DelaiMs) : NomFichier(NomFichier_), Delai(DelaiMs) {}

bool TSemaphore::Verrouiller()
{
    // Left so: the start-up reads that follow run in it until the first write.
    FileMode = kModeFichierExclusif;
    Etat = EtatVerrouFichier::Tenu;
    Erreur = 0;
    try {
        const QTime debut = Maintenant().time();
        // A clock fixed by a test never moves: the real elapsed time bounds the
        // wait as well.
        QElapsedTimer ecoule;
        ecoule.start();
        int fd = -1;
        while (fd < 0 && EcartHeures(debut, Maintenant().time()) < Delai && ecoule.elapsed() < Delai) {
            fd = PrendreVerrouFichier(NomFichier, kModeVerrou, Etat, &Erreur);
            // A lock file another user's run left closed to this one.
            if (fd < 0 && Etat == EtatVerrouFichier::NonCreable && Erreur == EACCES) {
                fd = RemplacerVerrouDelaisse(NomFichier, kModeVerrou, Etat);
                if (Etat != EtatVerrouFichier::NonCreable)
                    Erreur = 0;
            }
            // What cannot be replaced, created or locked stays so: waiting
            // changes nothing.
            if (Etat == EtatVerrouFichier::Irremplacable || Etat == EtatVerrouFichier::NonCreable
                || Etat == EtatVerrouFichier::SansVerrou)
                return false;
            // The holder lets go, and the system finds what it lacked, on
            // their own time: the wait sleeps between tries rather than spin
            // the processor.
            if (fd < 0)
                QThread::msleep(static_cast<unsigned long>(
                    std::clamp<int64_t>(Delai - ecoule.elapsed(), 0, kPauseEssaisMs)));
        }
        if (fd < 0)
            return false;
        OuvrirAuxUtilisateurs(fd, NomFichier);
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
