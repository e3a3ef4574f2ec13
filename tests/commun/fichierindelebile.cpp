/*
 * Sets a file's immutable attribute on construction and clears it on destruction, but only when
 * this object managed to set it.
 */
#include "commun/fichierindelebile.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qvtest {

namespace {

bool Changer(const QString& Chemin, bool Immuable)
{
    const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return false;
    int drapeaux = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &drapeaux) == 0;
    if (ok) {
        // FS_IOC_SETFLAGS replaces the whole set, so the one bit is changed within the flags just
        // read and the file's other attributes survive.
        drapeaux = Immuable ? (drapeaux | FS_IMMUTABLE_FL) : (drapeaux & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &drapeaux) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

FichierIndelebile::FichierIndelebile(const QString& Chemin)
    : chemin_(Chemin)
    , pose_(Changer(Chemin, true))
{
}

FichierIndelebile::~FichierIndelebile()
{
    if (pose_)
        Changer(chemin_, false);
}

} // namespace qvtest
