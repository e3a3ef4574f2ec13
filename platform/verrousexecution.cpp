/*
 * Keeps the lists of lock files a process holds consistent across forks and removes those files at
 * its end. Each list registers itself in a process-wide registry, which the fork handlers walk.
 * Locks are taken registry first, then each list, so code holding a list's mutex must not enter
 * the registry.
 */
#include "platform/verrousexecution.h"

#include "platform/verroufichier.h"

#include <algorithm>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

// Every list of the process, for what a fork does to each: its mutex held
// across the fork, so no child inherits a list half changed.
struct RegistreVerrousExecution
{
    // Built on first use, inside a list's constructor, so it outlives every static list that
    // registers.
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<TVerrousExecution*>& Listes()
    {
        static std::vector<TVerrousExecution*> listes;
        return listes;
    }
    static void AvantFork()
    {
        Mutex().lock();
        for (TVerrousExecution* liste : Listes())
            liste->mutex_.lock();
    }
    static void ApresForkParent()
    {
        for (TVerrousExecution* liste : Listes())
            liste->mutex_.unlock();
        Mutex().unlock();
    }
    static void ApresForkEnfant()
    {
        // The child's copies are closed without removing any file, since the parent still holds
        // the locks.
        for (TVerrousExecution* liste : Listes()) {
            for (const VerrouExecution& verrou : liste->verrous_)
                if (verrou.Fd >= 0)
                    ::close(verrou.Fd);
            liste->verrous_.clear();
            liste->mutex_.unlock();
        }
        Mutex().unlock();
    }
};

TVerrousExecution::TVerrousExecution()
{
    static std::once_flag prepare;
    // Once only: handlers add up, and a second AvantFork would block on the mutex the first took.
    std::call_once(prepare, [] {
        ::pthread_atfork(RegistreVerrousExecution::AvantFork, RegistreVerrousExecution::ApresForkParent,
                         RegistreVerrousExecution::ApresForkEnfant);
    });
    const std::lock_guard<std::mutex> garde(RegistreVerrousExecution::Mutex());
    RegistreVerrousExecution::Listes().push_back(this);
}

TVerrousExecution::~TVerrousExecution()
{
    ToutLacher();
    const std::lock_guard<std::mutex> garde(RegistreVerrousExecution::Mutex());
    auto& listes = RegistreVerrousExecution::Listes();
    listes.erase(std::remove(listes.begin(), listes.end(), this), listes.end());
}

void TVerrousExecution::Lacher(const VerrouExecution& Verrou)
{
    // A copy, which RetirerFichierOuvert sets to -1 once it has closed it; a refused move leaves
    // it for the close below.
    int fd = Verrou.Fd;
    if (DesigneEncore(fd, Verrou.Chemin))
        RetirerFichierOuvert(AT_FDCWD, Verrou.Chemin, fd);
    if (fd >= 0)
        ::close(fd);
}

void TVerrousExecution::ToutLacher()
{
    const std::lock_guard<std::mutex> garde(mutex_);
    for (const VerrouExecution& verrou : verrous_)
        Lacher(verrou);
    verrous_.clear();
}

bool TVerrousExecution::Rajeunir(int Fd)
{
    char octet = 0;
    // An empty file reads 0 bytes, so nothing is written.
    return ::pread(Fd, &octet, 1, 0) == 1 && ::pwrite(Fd, &octet, 1, 0) == 1;
}

} // namespace qv
