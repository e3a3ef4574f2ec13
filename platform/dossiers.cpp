#include "platform/dossiers.h"

#include "platform/fichiertexte.h"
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
QString& DossierCompteForce()
{
    static QString dossier;
    return dossier;
}

// A folder that belongs to this user and that no one else may write in: a
// file another put there could stand for a lock of ours.
bool DossierPrive(const struct stat& Etat)
{
    return S_ISDIR(Etat.st_mode) && Etat.st_uid == ::geteuid() && (Etat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder the environment names that may stand for the user's: an
// absolute path other than the root ("", "/", "//" and "/." are none).
bool DossierNomme(const QByteArray& Chemin)
{
    return Chemin.startsWith('/') && QDir::cleanPath(QFile::decodeName(Chemin)) != QDir::rootPath();
}

// The user's home, never the root: a home missing from the environment, or
// the root there, is asked of the account; empty when the account's is the
// root too.
QString MaisonUtilisateur()
{
    const QByteArray maison = qgetenv("HOME");
    if (DossierNomme(maison))
        return QDir::cleanPath(QFile::decodeName(maison));
    QByteArray compte = QFile::encodeName(DossierCompteForce());
    if (compte.isEmpty()) {
        const struct passwd* entree = ::getpwuid(::geteuid());
        if (entree && entree->pw_dir)
            compte = entree->pw_dir;
    }
    return DossierNomme(compte) ? QDir::cleanPath(QFile::decodeName(compte)) : QString();
}

// One of the user's folders: the standard location while the environment
// names its folder or a home of the user's (the standard location is made
// of them), else Sous in the home the account gives; empty when there is no
// home but the root.
QString DossierUtilisateur(QStandardPaths::StandardLocation Genre, const char* Variable, const QString& Sous)
{
    const QByteArray nomme = qgetenv(Variable);
    if (DossierNomme(nomme) || (!nomme.startsWith('/') && DossierNomme(qgetenv("HOME")))) {
        const QString dossier = QStandardPaths::writableLocation(Genre);
        if (!dossier.isEmpty())
            return dossier;
    }
    const QString maison = MaisonUtilisateur();
    return maison.isEmpty() ? QString() : maison + Sous;
}

// Sous in the folder Dossier, a folder of the user's own as
// PreparerDossierPrive makes it, while Dossier was; Refus keeps the first
// one refused.
QString DossierPriveDans(const QString& Dossier, const QString& Sous, RefusDossierPrive& Refus)
{
    const QString dossier = Dossier + Sous;
    if (Refus.Erreur == 0) {
        Refus.Erreur = PreparerDossierPrive(dossier);
        if (Refus.Erreur != 0)
            Refus.Dossier = dossier;
    }
    return dossier;
}

// Where a user whose only home is the root keeps his files: a folder of his
// own in the system's temporary folder, where anyone may take the name
// first; Refus says when what stands there is not his own.
QString DossierSansMaison(RefusDossierPrive& Refus)
{
    return DossierPriveDans(QDir::tempPath(), QStringLiteral("/quarvelo-") + QString::number(::getuid()), Refus);
}

// The user's cache folder, never the root.
QString DossierCacheUtilisateur()
{
    return DossierUtilisateur(QStandardPaths::CacheLocation, "XDG_CACHE_HOME", QStringLiteral("/.cache/Quarvelo"));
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

QString DossierDonneesProgramme(RefusDossierPrive* Refus)
{
    if (Refus)
        *Refus = {};
    if (!DonneesForcees().isEmpty())
        return DonneesForcees();
    const QString exe = DossierExecutable();
    if (::access(QFile::encodeName(exe).constData(), W_OK) == 0)
        return exe;
    const QString dossier =
        DossierUtilisateur(QStandardPaths::AppDataLocation, "XDG_DATA_HOME", QStringLiteral("/.local/share/Quarvelo"));
    if (dossier.isEmpty()) {
        RefusDossierPrive refus;
        const QString sansMaison = DossierPriveDans(DossierSansMaison(refus), QStringLiteral("/donnees"), refus);
        if (Refus)
            *Refus = refus;
        return AvecSeparateurFinal(sansMaison);
    }
    CreerDossiersDonnees(dossier);
    return AvecSeparateurFinal(dossier);
}

QString DossierTemporairePrive(RefusDossierPrive* Refus)
{
    RefusDossierPrive refus;
    QString dossier = TemporaireForce();
    if (dossier.isEmpty()) {
        const QString cache = DossierCacheUtilisateur();
        if (cache.isEmpty()) {
            dossier = DossierPriveDans(DossierSansMaison(refus), QStringLiteral("/temp"), refus);
        } else {
            // The cache folder is in the user's home, where no one else
            // makes a name: the folder itself is checked.
            CreerDossiersDonnees(cache);
            dossier = DossierPriveDans(cache, QStringLiteral("/temp"), refus);
        }
    } else {
        CreerDossiersDonnees(QFileInfo(dossier).path());
        dossier = DossierPriveDans(dossier, QString(), refus);
    }
    if (Refus)
        *Refus = refus;
    return AvecSeparateurFinal(dossier);
}

int PreparerDossierPrive(const QString& Chemin)
{
    const QByteArray chemin = QFile::encodeName(QDir::cleanPath(Chemin));
    if (::mkdir(chemin.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    // What stands there is judged through its own opening, never through
    // a link: a name checked, then opened, could be swapped in between.
    const int fd = ::open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? EACCES : errno;
    int erreur = 0;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0)
        erreur = errno;
    else if (etat.st_uid != ::geteuid())
        erreur = EACCES;
    else if ((etat.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        erreur = errno;
    ::close(fd);
    return erreur;
}

namespace {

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
    // With no home but the root, the system's temporary folder, where no
    // one may rename or remove a folder of another's: the folder itself is
    // then the user's own, beside the others' (its name holds the user's
    // number, not the machine's, as that folder is the machine's own).
    const QString cache = DossierCacheUtilisateur();
    const QString parent = cache.isEmpty() ? QDir::tempPath() : cache;
    const QString dossier = cache.isEmpty()
                                ? parent + QStringLiteral("/quarvelo-execution-") + QString::number(::geteuid())
                                : cache + QStringLiteral("/execution-") + IdentiteMachine();
    CreerDossiersDonnees(parent);
    // Made now or left by an earlier run: it must be a folder of the user's
    // own, not a link, and closed to the others.
    const int erreur = PreparerDossierPrive(dossier);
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

void ForcerDossierCompte(const QString& dossier)
{
    DossierCompteForce() = dossier;
}

} // namespace qv
