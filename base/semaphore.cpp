#include "base/semaphore.h"

#include "base/modefichier.h"
#include "platform/horloge.h"
#include "platform/verroufichier.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTime>

#include <algorithm>

#include <cstdlib>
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
            fd = PrendreVerrouFichier(NomFichier, 0644, Etat, &Erreur);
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
