/*
 * Mounts a size-limited tmpfs over a temporary folder, then writes, reads and fills files under
 * that path. A refused mount leaves monte_ false and the reason in raison_. Check monte() before
 * remplir(): with nothing mounted, its loops would write to the disk that holds the temporary
 * folder until a write fails.
 */
#include "commun/petitdisque.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qvtest {

PetitDisque::PetitDisque(int Kio, int Inodes)
{
    if (!dossier_.isValid()) {
        raison_ = QStringLiteral("no folder to mount a small tmpfs on");
        return;
    }
    QByteArray options = "size=" + QByteArray::number(Kio) + "k,mode=0700";
    if (Inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(Inodes);
    if (::mount("tmpfs", QFile::encodeName(dossier_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        raison_ = QStringLiteral("no small tmpfs can be mounted here (root required): ")
                  + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    monte_ = true;
}

PetitDisque::~PetitDisque()
{
    // This body runs before dossier_ is destroyed, so the mount is off the folder when
    // QTemporaryDir removes it. MNT_DETACH works even while a file there is open.
    if (monte_)
        ::umount2(QFile::encodeName(dossier_.path()).constData(), MNT_DETACH);
}

QString PetitDisque::chemin() const
{
    return dossier_.path() + QLatin1Char('/');
}

void PetitDisque::ecrire(const QString& nom, const QByteArray& contenu) const
{
    QFile sortie(chemin() + nom);
    // flush() pushes Qt's buffer to the kernel, so a full disk is reported here and not lost at
    // close.
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(contenu) != contenu.size() || !sortie.flush())
        ADD_FAILURE() << "fixture not written: " << nom.toStdString();
}

QByteArray PetitDisque::lire(const QString& nom) const
{
    QFile f(chemin() + nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PetitDisque::remplir() const
{
    const int fd = ::open(QFile::encodeName(chemin() + QStringLiteral("remplissage")).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray bloc(4096, 'x');
    while (::write(fd, bloc.constData(), bloc.size()) > 0) {
    }
    // The last page may take a few bytes more.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

} // namespace qvtest
