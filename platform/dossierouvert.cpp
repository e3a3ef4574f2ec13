#include "platform/dossierouvert.h"

#include "platform/nomstemporaires.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Probes of one folder at once take the common name in turn, then one of
// their run's own.
constexpr int kEssaisSonde = 4;

EntreeDossier EntreeDepuisEtat(const QString& nom, const struct stat& etat)
{
    EntreeDossier entree;
    entree.Nom = nom;
    entree.Dossier = S_ISDIR(etat.st_mode);
    entree.Fichier = S_ISREG(etat.st_mode);
    entree.Lien = S_ISLNK(etat.st_mode);
    entree.DateNs = qint64(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
    return entree;
}

} // namespace

Descripteur::~Descripteur()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Descripteur OuvrirDossier(const QString& Dossier)
{
    return Descripteur(::open(QFile::encodeName(Dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descripteur OuvrirSousDossier(int Parent, const QString& Nom)
{
    return Descripteur(
        ::openat(Parent, QFile::encodeName(Nom).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<qint64> SonderDossier(int Dossier)
{
    // A folder, never a file: a view counts nothing of it open, so none
    // has a removed one to hide (a FUSE view renames a file removed while
    // it counts it open ".fuse_hidden...", and sshfs may count a closed
    // file open a moment more, then keep that name for good). Under one
    // name for every run: holding nothing, a probe's folder that a killed
    // run left, or another run's under way, is removed by the next probe
    // (rmdir removes only an empty folder), and a run whose probe went so
    // makes it again. Where something else holds the name, or it cannot be
    // removed (another user's, in a folder that keeps each user's own), a
    // name of this run's serves.
    bool commun = true;
    for (int essai = 0; essai < kEssaisSonde; ++essai) {
        commun = commun && essai + 1 < kEssaisSonde;
        const QByteArray nom = QFile::encodeName(
            commun ? kNomSonde
                   : NomTemporaireForme(QStringLiteral("horloge"),
                                        QString::number(QRandomGenerator::global()->generate64(), 36), false));
        if (::mkdirat(Dossier, nom.constData(), 0700) != 0) {
            if (errno != EEXIST || !commun)
                return std::nullopt;
            if (::unlinkat(Dossier, nom.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
                commun = false;
            continue;
        }
        struct stat etat;
        const bool lue = ::fstatat(Dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(etat.st_mode);
        ::unlinkat(Dossier, nom.constData(), AT_REMOVEDIR);
        if (lue)
            return qint64(etat.st_mtim.tv_sec);
    }
    return std::nullopt;
}

QList<EntreeDossier> ListerDossier(int Dossier)
{
    QList<EntreeDossier> entrees;
    // The listing reads through a descriptor of its own, which closedir
    // closes; the folder's stays for the work in it.
    const int copie = ::dup(Dossier);
    if (copie < 0)
        return entrees;
    DIR* flux = ::fdopendir(copie);
    if (!flux) {
        ::close(copie);
        return entrees;
    }
    // A copy shares its position with the folder's own descriptor.
    ::rewinddir(flux);
    while (const dirent* lu = ::readdir(flux)) {
        if (std::strcmp(lu->d_name, ".") == 0 || std::strcmp(lu->d_name, "..") == 0)
            continue;
        const QString nom = QFile::decodeName(lu->d_name);
        struct stat etat;
        if (::fstatat(Dossier, lu->d_name, &etat, AT_SYMLINK_NOFOLLOW) == 0) {
            entrees.append(EntreeDepuisEtat(nom, etat));
        } else if (errno != ENOENT) {
            EntreeDossier entree;
            entree.Nom = nom;
            entrees.append(entree);
        }
    }
    ::closedir(flux);
    return entrees;
}

std::optional<EntreeDossier> LireEntree(int Dossier, const QString& Nom)
{
    struct stat etat;
    if (::fstatat(Dossier, QFile::encodeName(Nom).constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return EntreeDepuisEtat(Nom, etat);
}

bool RetirerDans(int Dossier, const QString& Nom)
{
    return ::unlinkat(Dossier, QFile::encodeName(Nom).constData(), 0) == 0 || errno == ENOENT;
}

void SupprimerArborescenceDans(int Dossier, const QString& Nom)
{
    const QByteArray nom = QFile::encodeName(Nom);
    const Descripteur sous = OuvrirSousDossier(Dossier, Nom);
    if (sous.fd() < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            ::unlinkat(Dossier, nom.constData(), 0);
        return;
    }
    // Entries of a folder without its write bit could not be removed.
    struct stat etat;
    if (::fstat(sous.fd(), &etat) == 0)
        ::fchmod(sous.fd(), (etat.st_mode & 07777) | S_IRWXU);
    for (const EntreeDossier& entree : ListerDossier(sous.fd())) {
        if (entree.Dossier)
            SupprimerArborescenceDans(sous.fd(), entree.Nom);
        else
            ::unlinkat(sous.fd(), QFile::encodeName(entree.Nom).constData(), 0);
    }
    ::unlinkat(Dossier, nom.constData(), AT_REMOVEDIR);
}

} // namespace qv
