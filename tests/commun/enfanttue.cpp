/*
 * Runs work in forked children that end at a chosen sync or after a random delay, and turns their
 * wait status into an answer for the test. A hook in place of the writers' sync counts the calls
 * and ends the child at the wanted one; its counters are set after the fork, so the parent's
 * copies stay untouched. The namespace variants put intermediate processes around the work to give
 * it number 1 or 2. Children leave by _exit, so exit handlers inherited from the parent do not run
 * in them.
 */
#include "commun/enfanttue.h"

#include "commun/dossiertest.h"

#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDirIterator>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

namespace {

int synchroFatale = 0;
int synchros = 0;

int SynchroniserPuisMourir(int descripteur)
{
    // Counted before the fsync: with synchroFatale 3, two syncs are done and the third is not. The
    // count is at least 1 here, so 0 never matches.
    if (++synchros == synchroFatale)
        ::kill(::getpid(), SIGKILL);
    return ::fsync(descripteur);
}

// What process 1 of a namespace exits with when it ends at its sync.
constexpr int kFinALaSynchronisation = 137;

int SynchroniserPuisFinir(int descripteur)
{
    if (++synchros == synchroFatale)
        ::_exit(kFinALaSynchronisation);
    return ::fsync(descripteur);
}

// Runs Travail in a child that dies at sync Synchro (0: never) and exits
// with the number of syncs made; the child's status.
int LancerEnfant(int Synchro, const std::function<void()>& Travail)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return -1;
    if (enfant == 0) {
        synchroFatale = Synchro;
        synchros = 0;
        qv::DefinirSynchronisationDisque(SynchroniserPuisMourir);
        // An exception must not unwind into the test code this child inherited, or the child would
        // go on running the parent's tests.
        try {
            Travail();
        } catch (...) {
        }
        ::_exit(std::min(synchros, 255));
    }
    int etat = 0;
    return ::waitpid(enfant, &etat, 0) == enfant ? etat : -1;
}

} // namespace

bool EntrerEspaces(int Espaces)
{
    if (::unshare(Espaces) == 0)
        return true;
    if (errno != EPERM)
        return false;
    // A user namespace first, which an ordinary user may make, mapping the
    // user to itself so that its files keep their owner.
    const uid_t uid = ::getuid();
    // Both ids are read before unshare: in a new user namespace they show as the overflow id until
    // the maps are written.
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | Espaces) != 0)
        return false;
    const auto ecrire = [](const char* chemin, const std::string& texte) {
        const int fd = ::open(chemin, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, texte.data(), texte.size()) == ssize_t(texte.size());
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // The kernel refuses an unprivileged gid_map write until setgroups is denied, so the order
    // matters. For user 1000 the map reads "1000 1000 1": id inside, id outside, and a range of
    // one.
    return ecrire("/proc/self/setgroups", "deny")
           && ecrire("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1")
           && ecrire("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1");
}

bool TuerALaSynchronisation(int Synchro, const std::function<void()>& Travail)
{
    const int etat = LancerEnfant(Synchro, Travail);
    return etat != -1 && WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL;
}

bool TuerAuHasard(qint64 DelaiMaxUs, const std::function<void()>& Travail)
{
    // bounded excludes its upper end, and max keeps that end at 1 or more, so a DelaiMaxUs of 0
    // gives a delay of 0.
    const qint64 delaiUs = QRandomGenerator::global()->bounded(std::max<qint64>(DelaiMaxUs, 1));
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return false;
    if (enfant == 0) {
        try {
            Travail();
        } catch (...) {
        }
        ::_exit(0);
    }
    const struct timespec pause {time_t(delaiUs / 1000000), long(delaiUs % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(enfant, SIGKILL);
    // A child that ended before the kill stays a zombie until this wait, so its number cannot have
    // passed to another process that the signal would hit.
    int etat = 0;
    return ::waitpid(enfant, &etat, 0) == enfant && WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL;
}

std::function<void()> EnregistrerGroupe(const QString& Poste, const QString& Dossier, const QStringList& Fichiers,
                                        const QByteArray& Contenu)
{
    // Captures by value, so the returned function outlives the arguments. A replacement that fails
    // returns before Valider, and the group is destroyed without it.
    return [=] {
        qv::DefinirNomPosteTravail(Poste);
        qv::TGroupeEcritures groupe(Dossier);
        for (const QString& fichier : Fichiers)
            if (!qv::RemplacerFichier(fichier, Contenu))
                return;
        groupe.Valider();
    };
}

bool TuerGroupe(int Synchro, const QString& Poste, const QString& Dossier, const QStringList& Fichiers,
                const QByteArray& Contenu)
{
    return TuerALaSynchronisation(Synchro, EnregistrerGroupe(Poste, Dossier, Fichiers, Contenu));
}

namespace {

// Runs Premier as the first process of a new PID namespace: true when it
// ends with the exit code Attendu, none where no namespace can be made.
std::optional<bool> PremierDUnEspaceDeNumeros(const std::function<int()>& Premier, int Attendu)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return false;
    if (enfant == 0) {
        if (!EntrerEspaces(CLONE_NEWPID))
            ::_exit(2);
        // unshare leaves the calling process in its old PID namespace, hence this second fork to
        // get a process 1.
        const pid_t premier = ::fork();
        if (premier == 0)
            ::_exit(Premier());
        int etat = 0;
        ::_exit(premier > 0 && ::waitpid(premier, &etat, 0) == premier && WIFEXITED(etat)
                        && WEXITSTATUS(etat) == Attendu
                    ? 0
                    : 1);
    }
    int etat = 0;
    if (::waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat))
        return false;
    // Code 2 is kept for a namespace that could not be made, so that case is not taken for a
    // failed run.
    if (WEXITSTATUS(etat) == 2)
        return std::nullopt;
    return WEXITSTATUS(etat) == 0;
}

} // namespace

std::optional<bool> EnProcessus2(int Synchro, const std::function<void()>& Travail)
{
    // The first process of a namespace ignores the signals it does not
    // handle, SIGKILL from itself among them: the work runs in its child.
    return PremierDUnEspaceDeNumeros(
        [&] {
            const int etat = LancerEnfant(Synchro, Travail);
            const bool tue = etat != -1 && WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL;
            // 0 reports the expected end. With Synchro 0 any normal exit counts, since its code is
            // only the number of syncs; otherwise only death by SIGKILL does.
            return Synchro == 0 ? int(!(etat != -1 && WIFEXITED(etat))) : int(!tue);
        },
        0);
}

std::optional<bool> EnProcessus1(int Synchro, const std::function<void()>& Travail)
{
    return PremierDUnEspaceDeNumeros(
        [&] {
            synchroFatale = Synchro;
            synchros = 0;
            qv::DefinirSynchronisationDisque(SynchroniserPuisFinir);
            try {
                Travail();
            } catch (...) {
            }
            // Reached only when the work ended without meeting the fatal sync. For a Synchro above
            // 0 the 1 differs from the expected 137, so the caller gets false.
            return Synchro == 0 ? 0 : 1;
        },
        Synchro == 0 ? 0 : kFinALaSynchronisation);
}

int CompterSynchronisations(const std::function<void()>& Travail)
{
    const int etat = LancerEnfant(0, Travail);
    return etat != -1 && WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

int PicMemoireEnfant(const std::function<void()>& Action)
{
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        // ru_maxrss is a peak in KiB on Linux, so a rise of 30720 gives 30. The result is capped
        // at 254 because 255 marks an exception.
        rusage avant{}, apres{};
        ::getrusage(RUSAGE_SELF, &avant);
        try {
            Action();
        } catch (...) {
            ::_exit(255);
        }
        ::getrusage(RUSAGE_SELF, &apres);
        ::_exit(int(std::min<long>(254, (apres.ru_maxrss - avant.ru_maxrss) / 1024)));
    }
    int etat = 0;
    if (enfant < 0 || ::waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat) || WEXITSTATUS(etat) == 255)
        return -1;
    return WEXITSTATUS(etat);
}

QStringList RestesTemporaires(const QString& Dossier)
{
    return EntreesSous(Dossier, [](const QString& Nom) { return qv::EstFichierTemporaire(Nom) && !qv::EstTemoin(Nom); });
}

QStringList SansTemoins(const QStringList& Noms)
{
    QStringList noms;
    // Only the last part of a path is tested: "a/b/x" is judged by "x", and a bare name by itself.
    for (const QString& nom : Noms)
        if (!qv::EstTemoin(nom.section(QLatin1Char('/'), -1)))
            noms.append(nom);
    return noms;
}

QStringList Temoins(const QString& Dossier)
{
    QStringList temoins;
    QDirIterator it(Dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (qv::EstTemoin(it.fileName()) && it.fileName() != qv::TemoinTenu(it.fileInfo().path()))
            temoins.append(it.filePath());
    }
    return temoins;
}

} // namespace qvtest
