/*
 * Swaps the lock or open call used by the lock-file code for one that counts down refusals, then
 * passes through to the system. The counters are shared by the whole file because the replacements
 * are plain functions, so two objects alive at once would overwrite each other's settings.
 */
#include "commun/verrousysteme.h"

#include "platform/verroufichier.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace qvtest {

namespace {

int erreurRefus = 0;
int foisRestantes = 0;
int refus = 0;

// True when this call is to fail, errno set.
bool Refuser()
{
    if (foisRestantes == 0)
        return false;
    // -1 is never decremented, so it refuses without end; 2 refuses two calls, reaches 0 and lets
    // the third through.
    if (foisRestantes > 0)
        --foisRestantes;
    ++refus;
    errno = erreurRefus;
    return true;
}

int PrendreSaufRefus(int fd, int operation)
{
    return Refuser() ? -1 : ::flock(fd, operation);
}

int OuvrirSaufRefus(const char* chemin, int drapeaux, mode_t mode)
{
    return Refuser() ? -1 : ::open(chemin, drapeaux, mode);
}

} // namespace

VerrouillageRefuse::VerrouillageRefuse(int Erreur, Appel Refuse, int Fois)
{
    erreurRefus = Erreur;
    foisRestantes = Fois;
    refus = 0;
    if (Refuse == Verrou)
        qv::DefinirVerrouillageSysteme(nullptr, PrendreSaufRefus);
    else
        qv::DefinirVerrouillageSysteme(OuvrirSaufRefus, nullptr);
}

VerrouillageRefuse::~VerrouillageRefuse()
{
    qv::DefinirVerrouillageSysteme(nullptr, nullptr);
    foisRestantes = 0;
}

int VerrouillageRefuse::Refus() const
{
    return refus;
}

} // namespace qvtest
