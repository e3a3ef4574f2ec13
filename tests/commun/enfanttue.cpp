#include "commun/enfanttue.h"

#include "platform/fichiertexte.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

namespace {

int synchroFatale = 0;
int synchros = 0;

int SynchroniserPuisMourir(int descripteur)
{
    if (++synchros == synchroFatale)
        ::kill(::getpid(), SIGKILL);
    return ::fsync(descripteur);
}

} // namespace

bool TuerALaSynchronisation(int Synchro, const std::function<void()>& Travail)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return false;
    if (enfant == 0) {
        synchroFatale = Synchro;
        synchros = 0;
        qv::DefinirSynchronisationDisque(SynchroniserPuisMourir);
        try {
            Travail();
        } catch (...) {
        }
        ::_exit(0);
    }
    int etat = 0;
    if (::waitpid(enfant, &etat, 0) != enfant)
        return false;
    return WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL;
}

} // namespace qvtest
