#include "commun/disquedefaillant.h"

#include "platform/fichiertexte.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qvtest {

namespace {

long limite = 0;
long morceau = 0;
int erreurDisque = 0;
long ecrits = 0;

long EcrireDefaillant(int fd, const char* octets, unsigned long taille)
{
    if (ecrits >= limite) {
        if (erreurDisque == 0)
            return 0;
        errno = erreurDisque;
        return -1;
    }
    const long n = std::min<long>({static_cast<long>(taille), morceau, limite - ecrits});
    const long faits = static_cast<long>(::write(fd, octets, static_cast<size_t>(n)));
    if (faits > 0)
        ecrits += faits;
    return faits;
}

int SynchroniserDefaillant(int)
{
    errno = erreurDisque;
    return -1;
}

} // namespace

EcritureDefaillante::EcritureDefaillante(long Limite, int Erreur, long Morceau, bool SyncEnErreur)
{
    limite = SyncEnErreur ? (1L << 40) : Limite;
    morceau = Morceau;
    erreurDisque = Erreur;
    ecrits = 0;
    qv::DefinirEcritureDisque(EcrireDefaillant);
    if (SyncEnErreur)
        qv::DefinirSynchronisationDisque(SynchroniserDefaillant);
}

EcritureDefaillante::~EcritureDefaillante()
{
    qv::DefinirEcritureDisque(nullptr);
    qv::DefinirSynchronisationDisque(nullptr);
}

DisquePlein::DisquePlein()
{
    if (::mount("tmpfs", QFile::encodeName(point_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,mode=0700")
        != 0) {
        raison_ = QStringLiteral("no small tmpfs can be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    monte_ = true;
}

DisquePlein::~DisquePlein()
{
    if (monte_)
        ::umount2(QFile::encodeName(point_.path()).constData(), MNT_DETACH);
}

void DisquePlein::ecrire(const QString& nom, const QByteArray& contenu) const
{
    QFile sortie(chemin() + nom);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(contenu) != contenu.size() || !sortie.flush())
        ADD_FAILURE() << "fixture not written: " << nom.toStdString();
}

QByteArray DisquePlein::lire(const QString& nom) const
{
    QFile f(chemin() + nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DisquePlein::Remplir() const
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
