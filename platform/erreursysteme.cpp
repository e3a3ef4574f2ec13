#include "platform/erreursysteme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <sys/statfs.h>

namespace qv {

namespace {

// What a save or a read of a data folder may meet, in the program's words:
// every error number open, read, write, fsync, rename, unlink, mkdir and
// close may give on a file, and those of the locks beside them.
const std::vector<std::pair<int, QString>>& Table()
{
    static const std::vector<std::pair<int, QString>> table = {
        {EACCES, kAccesRefuse},
        {EPERM, kAccesRefuse},
        {ENOENT, kFichierIntrouvable},
        {ENOSPC, kEspaceInsuffisant},
        {EDQUOT, kEspaceInsuffisant},
        {EROFS, kFichierLectureSeule},
        // A network folder lost: the mount answers for a server gone.
        {ENOTCONN, kDossierInaccessible},
        {ESTALE, kDossierInaccessible},
        {EHOSTDOWN, kDossierInaccessible},
        {EHOSTUNREACH, kDossierInaccessible},
        {ENETDOWN, kDossierInaccessible},
        {ENETUNREACH, kDossierInaccessible},
        {ECONNABORTED, kDossierInaccessible},
        {ECONNRESET, kDossierInaccessible},
        // The disk's answer failed; on a view of a folder elsewhere it is
        // the network's (TexteErreurErrno with the path).
        {EIO, QStringLiteral("Erreur de lecture ou d'écriture sur le disque.")},
        {ETIMEDOUT, QStringLiteral("Le disque n'a pas répondu à temps.")},
        {EREMOTEIO, QStringLiteral("Erreur de lecture ou d'écriture sur le disque distant.")},
        // What the names of the path refuse.
        {ENAMETOOLONG, QStringLiteral("Le nom du fichier est trop long.")},
        {ELOOP, QStringLiteral("Trop de liens symboliques dans le chemin.")},
        {EISDIR, QStringLiteral("Ce nom désigne un dossier, pas un fichier.")},
        {ENOTDIR, QStringLiteral("Un élément du chemin n'est pas un dossier.")},
        {EEXIST, QStringLiteral("Le fichier existe déjà.")},
        {ENOTEMPTY, QStringLiteral("Le dossier n'est pas vide.")},
        {EXDEV, QStringLiteral("Le fichier ne peut pas être déplacé vers un autre disque.")},
        {EMLINK, QStringLiteral("Trop de liens vers ce fichier ou ce dossier.")},
        {EILSEQ, QStringLiteral("Le nom du fichier contient un caractère que le disque n'accepte pas.")},
        // What the file or its disk refuses.
        {EBUSY, QStringLiteral("Le fichier ou le dossier est occupé.")},
        {ETXTBSY, QStringLiteral("Le fichier est en cours d'utilisation.")},
        {EFBIG, QStringLiteral("Le fichier est trop volumineux.")},
        {EOVERFLOW, QStringLiteral("Le fichier est trop volumineux.")},
        {ENXIO, QStringLiteral("Le périphérique est introuvable.")},
        {ENODEV, QStringLiteral("Le périphérique n'est pas disponible.")},
        {ENOMEDIUM, QStringLiteral("Aucun support dans le lecteur.")},
        {EUCLEAN, QStringLiteral("Le système de fichiers du disque est endommagé.")},
        {EBADMSG, QStringLiteral("Les données du disque sont endommagées.")},
        {ENOKEY, QStringLiteral("La clé de chiffrement du dossier n'est pas disponible.")},
        // A moment of the system, a call cut short.
        {EAGAIN, QStringLiteral("La ressource est momentanément indisponible.")},
        {EINTR, QStringLiteral("L'opération a été interrompue.")},
        {EBADF, QStringLiteral("Descripteur de fichier invalide.")},
        // What a lock, a descriptor or memory refused says.
        {ENOLCK, QStringLiteral("Aucun verrou disponible.")},
        {EOPNOTSUPP, QStringLiteral("Opération non supportée.")},
        {ENOTSUP, QStringLiteral("Opération non supportée.")},
        {ENOSYS, QStringLiteral("Fonction non implémentée.")},
        {EINVAL, QStringLiteral("Argument invalide.")},
        {EMFILE, QStringLiteral("Trop de fichiers ouverts.")},
        {ENFILE, QStringLiteral("Trop de fichiers ouverts sur le système.")},
        {ENOMEM, QStringLiteral("Mémoire insuffisante.")},
        {ENOBUFS, QStringLiteral("Mémoire tampon insuffisante.")},
    };
    return table;
}

// The errors whose cause is the disk's answer, which a network view gives
// for its server.
bool ReponseManquee(int Numero)
{
    return Numero == EIO || Numero == ETIMEDOUT || Numero == EREMOTEIO;
}

// A view of a folder elsewhere: a network file system, or a FUSE mount
// (sshfs, and the portals of a sandbox), whose daemon answers for it.
bool VueDistante(const struct statfs& Etat)
{
    using Type = decltype(Etat.f_type);
    constexpr Type kFuse = 0x65735546;
    constexpr Type kNfs = 0x6969;
    constexpr Type kSmb = 0x517B;
    constexpr Type kCifs = Type(0xFF534D42);
    constexpr Type kSmb2 = Type(0xFE534D42);
    constexpr Type kNeufP = 0x01021997;
    constexpr Type kCeph = 0x00C36400;
    constexpr Type kAfs = 0x5346414F;
    for (const Type type : {kFuse, kNfs, kSmb, kCifs, kSmb2, kNeufP, kCeph, kAfs})
        if (Etat.f_type == type)
            return true;
    return false;
}

// What the system's look at the file system (statfs, its result Appel and
// error number Erreur) says of a failure there: the folder cannot be
// reached when the view is of a folder elsewhere, or when the file system
// does not even answer that look.
bool Injoignable(int Appel, int Erreur, const struct statfs& Etat)
{
    if (Appel == 0)
        return VueDistante(Etat);
    return ReponseManquee(Erreur) || TexteErreurErrno(Erreur) == kDossierInaccessible;
}

// The error number whose text Qt gives: Qt keeps the system's words of its
// failed call (strerror), not their number.
std::optional<int> NumeroDuTexte(const QString& TexteSysteme)
{
    if (TexteSysteme.isEmpty())
        return std::nullopt;
    const QString texte = TexteSysteme.trimmed();
    for (const auto& [numero, francais] : Table()) {
        if (QString::fromLocal8Bit(std::strerror(numero)).trimmed() == texte)
            return numero;
    }
    return std::nullopt;
}

} // namespace

QString TexteErreurErrno(int numero)
{
    for (const auto& [n, texte] : Table()) {
        if (n == numero)
            return texte;
    }
    return QString::fromLocal8Bit(std::strerror(numero));
}

QString TexteErreurErrno(int numero, const QString& Chemin)
{
    if (!ReponseManquee(numero) || Chemin.isEmpty())
        return TexteErreurErrno(numero);
    // The file may not be there (one being made): the nearest folder above
    // it that is tells its file system.
    QString courant = QDir::cleanPath(QFileInfo(Chemin).absoluteFilePath());
    for (;;) {
        struct statfs etat {};
        const int appel = ::statfs(QFile::encodeName(courant).constData(), &etat);
        const int erreur = errno;
        if (appel == 0 || (erreur != ENOENT && erreur != ENOTDIR))
            return Injoignable(appel, erreur, etat) ? kDossierInaccessible : TexteErreurErrno(numero);
        const QString parent = QFileInfo(courant).path();
        if (parent == courant)
            return TexteErreurErrno(numero);
        courant = parent;
    }
}

QString TexteErreurErrnoSur(int numero, int Descripteur)
{
    if (!ReponseManquee(numero) || Descripteur < 0)
        return TexteErreurErrno(numero);
    struct statfs etat {};
    const int appel = ::fstatfs(Descripteur, &etat);
    return Injoignable(appel, errno, etat) ? kDossierInaccessible : TexteErreurErrno(numero);
}

QString TexteErreurFichier(QFileDevice::FileError erreur, const QString& texteSysteme, const QString& Chemin)
{
    if (erreur != QFileDevice::NoError) {
        if (const std::optional<int> numero = NumeroDuTexte(texteSysteme))
            return TexteErreurErrno(*numero, Chemin);
    }
    // Qt folds errno into broad categories; the errno left by the failed call
    // still tells permission, absence and a full disk apart.
    if (erreur != QFileDevice::NoError && errno != 0) {
        const QString texte = TexteErreurErrno(errno);
        if (texte == kAccesRefuse || texte == kFichierIntrouvable || texte == kEspaceInsuffisant
            || texte == kFichierLectureSeule)
            return texte;
    }
    switch (erreur) {
    case QFileDevice::PermissionsError:
        return kAccesRefuse;
    case QFileDevice::OpenError:
        return texteSysteme.isEmpty() ? kFichierIntrouvable : texteSysteme;
    case QFileDevice::ResourceError:
        return TexteErreurErrno(ENOSPC);
    default:
        return texteSysteme;
    }
}

QString TexteErreurFichier(const QFileDevice& Fichier)
{
    return TexteErreurFichier(Fichier.error(), Fichier.errorString(), Fichier.fileName());
}

} // namespace qv
