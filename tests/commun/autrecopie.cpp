/*
 * Forks a child that holds the table's lock and talks to it over two pipes: pret carries the
 * child's answers, ordre the parent's orders. The constructor waits for the first answer, so
 * Ouverte() is settled when it returns. Fermer and Tuer both finish in Attendre, which closes the
 * pipes and reaps the child.
 */
#include "commun/autrecopie.h"

#include "platform/marqueutilisation.h"
#include "platform/verroutableau.h"

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

AutreCopieTableau::AutreCopieTableau(const QString& CheminTableau, uid_t Uid, mode_t Umask, bool Marquer)
{
    int pret[2];
    int ordre[2];
    if (::pipe(pret) != 0)
        return;
    if (::pipe(ordre) != 0) {
        ::close(pret[0]);
        ::close(pret[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(pret[0]);
        ::close(ordre[1]);
        // The group changes first, because after setuid the child would no longer have the right
        // to change it.
        if (Uid != uid_t(-1) && (::setgid(Uid) != 0 || ::setuid(Uid) != 0))
            ::_exit(2);
        ::umask(Umask);
        const char etat = qv::TenirVerrouTableau(CheminTableau) ? 'O' : '-';
        if (etat == 'O' && Marquer)
            qv::PoserMarqueUtilisation(CheminTableau);
        [[maybe_unused]] const ssize_t dit = ::write(pret[1], &etat, 1);
        // Each byte is an order to keep the lock young, until the parent
        // closes the pipe.
        char ordreLu = 0;
        while (::read(ordre[0], &ordreLu, 1) == 1) {
            qv::RajeunirVerrousTableaux();
            [[maybe_unused]] const ssize_t fait = ::write(pret[1], &ordreLu, 1);
        }
        if (Marquer)
            qv::OterMarqueUtilisation(CheminTableau);
        qv::LacherVerrouTableau(CheminTableau);
        ::_exit(0);
    }
    ::close(pret[1]);
    ::close(ordre[0]);
    ordre_ = ordre[1];
    char etat = 0;
    // A child that exits before answering closes its end, so read returns 0 and ouverte_ stays
    // false.
    ouverte_ = pid_ > 0 && ::read(pret[0], &etat, 1) == 1 && etat == 'O';
    reponse_ = pret[0];
}

void AutreCopieTableau::Rajeunir()
{
    char ordre = 'r';
    if (ordre_ >= 0 && ::write(ordre_, &ordre, 1) == 1) {
        // Waits for the child to echo the byte, which it does only after renewing the lock.
        [[maybe_unused]] const ssize_t fait = ::read(reponse_, &ordre, 1);
    }
}

AutreCopieTableau::~AutreCopieTableau()
{
    Fermer();
}

void AutreCopieTableau::Fermer()
{
    // The end of the pipe is the order: a child already gone gets nothing.
    Attendre();
}

void AutreCopieTableau::Tuer()
{
    // With a pid of -1, kill would signal every process this user may signal.
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
    Attendre();
}

void AutreCopieTableau::Attendre()
{
    // Closed before waitpid, since the child leaves its read loop only at the end of this pipe.
    if (ordre_ >= 0)
        ::close(ordre_);
    ordre_ = -1;
    if (reponse_ >= 0)
        ::close(reponse_);
    reponse_ = -1;
    if (pid_ > 0)
        ::waitpid(pid_, nullptr, 0);
    // Resetting the fields makes a second call harmless, as when the destructor follows Fermer.
    pid_ = -1;
}

} // namespace qvtest
