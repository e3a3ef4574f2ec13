#include "platform/erreursysteme.h"

#include <cerrno>
#include <cstring>

namespace qv {

QString TexteErreurErrno(int numero)
{
    switch (numero) {
    case EACCES:
    case EPERM:
        return kAccesRefuse;
    case ENOENT:
        return kFichierIntrouvable;
    case ENOSPC:
    case EDQUOT:
        return kEspaceInsuffisant;
    case EROFS:
        return kFichierLectureSeule;
    // A network folder lost: the mount answers for a server gone.
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
        return kDossierInaccessible;
    // What a lock, a descriptor or memory refused says.
    case ENOLCK:
        return QStringLiteral("Aucun verrou disponible.");
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
        return QStringLiteral("Opération non supportée.");
    case ENOSYS:
        return QStringLiteral("Fonction non implémentée.");
    case EINVAL:
        return QStringLiteral("Argument invalide.");
    case EMFILE:
        return QStringLiteral("Trop de fichiers ouverts.");
    case ENFILE:
        return QStringLiteral("Trop de fichiers ouverts sur le système.");
    case ENOMEM:
        return QStringLiteral("Mémoire insuffisante.");
    case ENOBUFS:
        return QStringLiteral("Mémoire tampon insuffisante.");
    default:
        return QString::fromLocal8Bit(std::strerror(numero));
    }
}

QString TexteErreurFichier(QFileDevice::FileError erreur, const QString& texteSysteme)
{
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

} // namespace qv
