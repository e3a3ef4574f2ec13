/*
 * Shows Source a second time under a temporary folder by running bindfs through the shell, and
 * unmounts it with the object.
 */
#include "commun/vuebindfs.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

namespace qvtest {

VueBindfs::VueBindfs(const QString& Source)
{
    const QByteArray source = QFile::encodeName(QDir::cleanPath(Source));
    const QByteArray montage = QFile::encodeName(QDir::cleanPath(vue_.chemin()));
    const std::string commande =
        "bindfs '" + source.toStdString() + "' '" + montage.toStdString() + "' 2>/dev/null";
    // bindfs goes to the background once mounted, so exit status 0 means the view is ready.
    // Without access to the FUSE device it is not run.
    montee_ = ::access("/dev/fuse", R_OK | W_OK) == 0 && std::system(commande.c_str()) == 0;
}

VueBindfs::~VueBindfs()
{
    if (!montee_)
        return;
    // The daemon ends with its mount.
    const QByteArray montage = QFile::encodeName(QDir::cleanPath(vue_.chemin()));
    // umount2 needs privileges; fusermount lets ordinary users drop a mount of their own.
    if (::umount2(montage.constData(), MNT_DETACH) != 0) {
        const std::string commande = "fusermount -u -z '" + montage.toStdString() + "' 2>/dev/null";
        [[maybe_unused]] const int fait = std::system(commande.c_str());
    }
}

} // namespace qvtest
