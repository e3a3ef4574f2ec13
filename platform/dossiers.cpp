#include "platform/dossiers.h"

#include "platform/nomsfichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {
QString& DonneesForcees()
{
    static QString dossier;
    return dossier;
}
QString& ExecutableForce()
{
    static QString dossier;
    return dossier;
}
QString& TemporaireForce()
{
    static QString dossier;
    return dossier;
}
} // namespace

QString DossierExecutable()
{
    if (!ExecutableForce().isEmpty())
        return ExecutableForce();
    if (QCoreApplication::instance())
        return AvecSeparateurFinal(QCoreApplication::applicationDirPath());
    return AvecSeparateurFinal(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(
        QLatin1Char('/'), 0, -2));
}

QString DossierDonneesProgramme()
{
    if (!DonneesForcees().isEmpty())
        return DonneesForcees();
    const QString exe = DossierExecutable();
    if (::access(QFile::encodeName(exe).constData(), W_OK) == 0)
        return exe;
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dossier.isEmpty())
        dossier = QDir::homePath() + QStringLiteral("/.local/share/Quarvelo");
    QDir().mkpath(dossier);
    return AvecSeparateurFinal(dossier);
}

QString DossierTemporairePrive()
{
    QString dossier = TemporaireForce();
    if (dossier.isEmpty()) {
        QString racine = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (racine.isEmpty())
            racine = QDir::tempPath() + QStringLiteral("/quarvelo-") + QString::number(::getuid());
        dossier = racine + QStringLiteral("/temp");
    }
    QDir().mkpath(dossier);
    ::chmod(QFile::encodeName(dossier).constData(), 0700);
    return AvecSeparateurFinal(dossier);
}

namespace {

// A folder that belongs to this user and that no one else may write in: a
// file another put there could stand for a lock of ours.
bool DossierPrive(const struct stat& Etat)
{
    return S_ISDIR(Etat.st_mode) && Etat.st_uid == ::geteuid() && (Etat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's cache folder, never the root: a home missing from the
// environment is asked of the account.
QString DossierCacheUtilisateur()
{
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!dossier.isEmpty() && QDir(dossier).absolutePath() != QDir::rootPath())
        return dossier;
    const struct passwd* compte = ::getpwuid(::geteuid());
    if (compte && compte->pw_dir && compte->pw_dir[0] == '/' && compte->pw_dir[1] != '\0')
        return QFile::decodeName(compte->pw_dir) + QStringLiteral("/.cache/Quarvelo");
    return {};
}

// The machine a home shared by several names: its identity when the system
// keeps one, which a new host name leaves as it was, so that a copy started
// after a renaming finds the lock of one started before.
QString IdentiteMachine()
{
    const QByteArray id = QSysInfo::machineUniqueId();
    return id.isEmpty() ? QSysInfo::machineHostName() : QString::fromLatin1(id);
}

} // namespace

QString DossierExecutionPrive(int* Erreur)
{
    if (Erreur)
        *Erreur = 0;
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    struct stat etat {};
    if (session.startsWith('/') && ::stat(session.constData(), &etat) == 0 && DossierPrive(etat))
        return AvecSeparateurFinal(QFile::decodeName(session));
    const QString cache = DossierCacheUtilisateur();
    if (cache.isEmpty()) {
        if (Erreur)
            *Erreur = ENOENT;
        return {};
    }
    const QString dossier = cache + QStringLiteral("/execution-") + IdentiteMachine();
    const QByteArray chemin = QFile::encodeName(dossier);
    QDir().mkpath(cache);
    int erreur = 0;
    if (::mkdir(chemin.constData(), 0700) != 0 && errno != EEXIST)
        erreur = errno;
    // Made now or left by an earlier run: it must be a folder of the user's
    // own, not a link, and closed to the others.
    const int fd = erreur ? -1 : ::open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (erreur == 0 && fd < 0)
        erreur = errno == ELOOP || errno == ENOTDIR ? EACCES : errno;
    else if (fd >= 0) {
        if (::fstat(fd, &etat) != 0)
            erreur = errno;
        else if (etat.st_uid != ::geteuid())
            erreur = EACCES;
        else if ((etat.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
            erreur = errno;
        ::close(fd);
    }
    if (Erreur)
        *Erreur = erreur;
    return AvecSeparateurFinal(dossier);
}

void ForcerDossierExecutable(const QString& dossier)
{
    ExecutableForce() = dossier.isEmpty() ? QString() : AvecSeparateurFinal(dossier);
}

void ForcerDossierDonneesProgramme(const QString& dossier)
{
    DonneesForcees() = dossier.isEmpty() ? QString() : AvecSeparateurFinal(dossier);
}

void ForcerDossierTemporaire(const QString& dossier)
{
    TemporaireForce() = dossier;
}

} // namespace qv
