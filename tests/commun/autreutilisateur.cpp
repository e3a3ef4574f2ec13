#include "commun/autreutilisateur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

bool PeutPrendreUtilisateurs()
{
    return ::geteuid() == 0;
}

namespace {

// What a child does once made: becomes who Devenir (when given) makes it,
// takes Umask, runs Travail and ends, 0 when it returned true.
[[noreturn]] void Travailler(const std::function<bool()>& Devenir, mode_t Umask, const std::function<bool()>& Travail)
{
    if (Devenir && !Devenir())
        ::_exit(2);
    ::umask(Umask);
    bool ok = false;
    try {
        ok = Travail();
    } catch (...) {
    }
    ::_exit(ok ? 0 : 1);
}

// The exit status of the child Pid, waited for; -1 when it did not exit.
int Attendre(pid_t Pid)
{
    int etat = 0;
    while (::waitpid(Pid, &etat, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// Runs Travail in a child once Devenir (when given) has made it who it must
// be, under Umask: true when it returns true. The umask is the child's, so
// the tests' own never changes.
bool EnEnfant(const std::function<bool()>& Devenir, mode_t Umask, const std::function<bool()>& Travail)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        Travailler(Devenir, Umask, Travail);
    return Attendre(pid) == 0;
}

// The same in a container: the child makes the namespaces, its own child
// is the first process of the new PID namespace and mounts its /proc. The
// mounts go with the namespace, at the end of its last process.
bool EnConteneur(const std::function<bool()>& Devenir, mode_t Umask, const std::function<bool()>& Travail)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            ::_exit(3);
        const pid_t premier = ::fork();
        if (premier < 0)
            ::_exit(3);
        if (premier == 0) {
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
                ::_exit(3);
            Travailler(Devenir, Umask, Travail);
        }
        ::_exit(Attendre(premier) == 0 ? 0 : 1);
    }
    return Attendre(pid) == 0;
}

// Qui, member of the shared group.
bool DevenirUtilisateur(const Utilisateur& Qui)
{
    const gid_t groupes[] = {kGroupePartage};
    return ::setgroups(1, groupes) == 0 && ::setgid(Qui.Gid) == 0 && ::setuid(Qui.Uid) == 0;
}

} // namespace

bool EnTantQue(const Utilisateur& Qui, mode_t Umask, const std::function<bool()>& Travail)
{
    return EnEnfant([&Qui] { return DevenirUtilisateur(Qui); }, Umask, Travail);
}

RunEnTantQue::RunEnTantQue(const Utilisateur& Qui, const std::function<int()>& Prendre, mode_t Umask)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(tube[0]);
        const bool devenu = DevenirUtilisateur(Qui);
        ::umask(Umask);
        const char pris = devenu && Prendre() >= 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t ecrit = ::write(tube[1], &pris, 1);
        for (;;)
            ::pause();
    }
    ::close(tube[1]);
    char pris = '0';
    tient_ = pid_ > 0 && ::read(tube[0], &pris, 1) == 1 && pris == '1';
    ::close(tube[0]);
}

RunEnTantQue::~RunEnTantQue()
{
    Tuer();
}

void RunEnTantQue::Tuer()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int etat = 0;
    while (::waitpid(pid_, &etat, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

bool SousUmask(mode_t Umask, const std::function<bool()>& Travail)
{
    return EnEnfant({}, Umask, Travail);
}

bool EnTantQueDansUnConteneur(const Utilisateur& Qui, mode_t Umask, const std::function<bool()>& Travail)
{
    return EnConteneur([&Qui] { return DevenirUtilisateur(Qui); }, Umask, Travail);
}

bool PeutPrendreConteneur()
{
    // Its /proc shows the container's first process as its own.
    return PeutPrendreUtilisateurs() && EnConteneur({}, 022, [] {
        char soi[16] = {};
        return ::getpid() == 1 && ::readlink("/proc/self", soi, sizeof soi - 1) == 1 && soi[0] == '1';
    });
}

bool PreparerDossierPartage(const QString& Racine, const QString& Chemin, mode_t Mode)
{
    if (!QDir().mkpath(Chemin))
        return false;
    // The test's own folders only: the system's above them are left alone.
    const QString racine = QDir::cleanPath(Racine);
    for (QString dossier = QDir::cleanPath(QFileInfo(Chemin).absolutePath());
         dossier.startsWith(racine) && dossier.size() >= racine.size(); dossier = QFileInfo(dossier).path()) {
        struct stat etat {};
        if (::stat(QFile::encodeName(dossier).constData(), &etat) == 0)
            ::chmod(QFile::encodeName(dossier).constData(), (etat.st_mode & 07777) | 0755);
        if (dossier == racine)
            break;
    }
    const QByteArray nom = QFile::encodeName(Chemin);
    if (::chown(nom.constData(), kPremierUtilisateur.Uid, kGroupePartage) != 0 || ::chmod(nom.constData(), Mode) != 0)
        return false;
    return EnTantQue(kSecondUtilisateur, 022, [&] { return ::access(nom.constData(), R_OK | W_OK | X_OK) == 0; });
}

mode_t ModeDe(const QString& Chemin)
{
    struct stat etat {};
    return ::stat(QFile::encodeName(Chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : 0;
}

gid_t GroupeDe(const QString& Chemin)
{
    struct stat etat {};
    return ::stat(QFile::encodeName(Chemin).constData(), &etat) == 0 ? etat.st_gid : gid_t(-1);
}

} // namespace qvtest
