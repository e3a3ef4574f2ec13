/*
 * Makes a temporary folder that refuses new files, by a read-only bind mount for root and by mode
 * 0555 for other users. The constructor returns at the first failure with raison_ set, so fige_
 * becomes true only when every step has passed. The fixture files have to be created first, since
 * nothing can be added afterwards.
 */
#include "commun/dossierlectureseule.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

DossierLectureSeule::DossierLectureSeule(const QStringList& Fichiers)
{
    if (!dossier_.isValid()) {
        raison_ = QStringLiteral("no temporary folder");
        return;
    }
    for (const QString& nom : Fichiers) {
        QFile fichier(dossier_.filePath(nom));
        if (!fichier.open(QIODevice::WriteOnly)) {
            raison_ = QStringLiteral("fixture not written: ") + nom;
            return;
        }
    }
    const QByteArray chemin = QFile::encodeName(dossier_.path());
    if (::geteuid() == 0) {
        // A bind mount is made read-only by a second, remounting call.
        if (::mount(chemin.constData(), chemin.constData(), nullptr, MS_BIND, nullptr) != 0) {
            raison_ = QStringLiteral("no bind mount here, and root ignores a folder's mode: ")
                      + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        // Set before the remount, so that when the remount fails the destructor still detaches the
        // bind mount.
        monte_ = true;
        if (::mount(nullptr, chemin.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            raison_ = QStringLiteral("the bind mount cannot be made read-only: ")
                      + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        erreur_ = EROFS;
    } else {
        if (::chmod(chemin.constData(), 0555) != 0) {
            raison_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        erreur_ = EACCES;
    }
    fige_ = true;
}

DossierLectureSeule::~DossierLectureSeule()
{
    const QByteArray chemin = QFile::encodeName(dossier_.path());
    // Members are destroyed after this body, so the folder is writable again by the time dossier_
    // deletes it.
    if (monte_)
        ::umount2(chemin.constData(), MNT_DETACH);
    else
        ::chmod(chemin.constData(), 0700);
}

QString DossierLectureSeule::chemin() const
{
    return dossier_.path() + QLatin1Char('/');
}

} // namespace qvtest
