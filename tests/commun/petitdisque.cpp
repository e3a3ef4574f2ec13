#include "commun/petitdisque.h"

#include <QFile>

#include <sys/mount.h>

namespace qvtest {

PetitDisque::PetitDisque(int Kio)
{
    const QByteArray options = "size=" + QByteArray::number(Kio) + "k,mode=0700";
    monte_ = dossier_.isValid()
             && ::mount("tmpfs", QFile::encodeName(dossier_.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

PetitDisque::~PetitDisque()
{
    if (monte_)
        ::umount2(QFile::encodeName(dossier_.path()).constData(), MNT_DETACH);
}

QString PetitDisque::chemin() const
{
    return dossier_.path() + QLatin1Char('/');
}

} // namespace qvtest
