/*
 * Finds a tmpfs folder for tests: /dev/shm when it is a tmpfs this user can write to, else a tmpfs
 * mounted on a temporary folder. The mount, or the reason it was refused, is kept in statics, so a
 * later call that needs it gets the same answer without trying again.
 */
#include "commun/dossiertmpfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qvtest {

namespace {

constexpr unsigned long kTmpfs = 0x01021994UL;

bool SurTmpfs(const QString& Chemin)
{
    struct statfs systeme {};
    return ::statfs(QFile::encodeName(Chemin).constData(), &systeme) == 0
           && static_cast<unsigned long>(systeme.f_type) == kTmpfs;
}

// The tmpfs this process mounted, in its own mount namespace: unmounted by
// the process that mounted it (not by a child that ends with exit()), then
// its mount point removed.
struct TmpfsMonte
{
    QTemporaryDir point;
    pid_t monteur = 0;
    ~TmpfsMonte()
    {
        // In a forked copy auto-removal is turned off, because the destructor of point runs after
        // this body and would delete the folder the parent still uses.
        if (monteur == ::getpid())
            ::umount2(QFile::encodeName(point.path()).constData(), MNT_DETACH);
        else
            point.setAutoRemove(false);
    }
};

QString Monter(QString& Raison)
{
    static std::unique_ptr<TmpfsMonte> monte;
    static QString refus;
    if (monte)
        return monte->point.path();
    if (!refus.isEmpty()) {
        Raison = refus;
        return QString();
    }
    auto nouveau = std::make_unique<TmpfsMonte>();
    // The checks run in order and the first that fails sets the reason. After unshare the mounts
    // are made private, otherwise the new tmpfs could propagate back to the namespace this process
    // came from.
    if (!nouveau->point.isValid())
        refus = QStringLiteral("no folder to mount a tmpfs on");
    else if (::geteuid() != 0)
        refus = QStringLiteral("/dev/shm is no tmpfs, and mounting one needs root");
    else if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
             || ::mount("tmpfs", QFile::encodeName(nouveau->point.path()).constData(), "tmpfs",
                        MS_NOSUID | MS_NODEV, "size=64m,mode=0755")
                    != 0)
        refus = QStringLiteral("/dev/shm is no tmpfs, and none can be mounted here: ")
                + QString::fromLocal8Bit(std::strerror(errno));
    if (!refus.isEmpty()) {
        Raison = refus;
        return QString();
    }
    nouveau->monteur = ::getpid();
    monte = std::move(nouveau);
    return monte->point.path();
}

} // namespace

QString RacineTmpfs(QString& Raison)
{
    const QString shm = QStringLiteral("/dev/shm");
    // Creating entries in a folder takes both write and search rights.
    if (SurTmpfs(shm) && ::access(QFile::encodeName(shm).constData(), W_OK | X_OK) == 0)
        return shm;
    return Monter(Raison);
}

} // namespace qvtest
