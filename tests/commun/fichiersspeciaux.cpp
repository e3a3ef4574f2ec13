#include "commun/fichiersspeciaux.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

FifoGardee::FifoGardee(const QString& Chemin)
    : chemin_(Chemin)
{
    QFile::remove(Chemin);
    creee_ = ::mkfifo(QFile::encodeName(Chemin).constData(), 0644) == 0;
    if (!creee_)
        return;
    garde_ = std::thread([this] {
        using namespace std::chrono;
        const auto debut = steady_clock::now();
        while (!fin_) {
            std::this_thread::sleep_for(milliseconds(20));
            if (steady_clock::now() - debut < seconds(1))
                continue;
            // Opens only when a reader holds the other end: that reader was
            // blocked in its opening, and reads an empty file now.
            const int fd = ::open(QFile::encodeName(chemin_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                debloquee_ = true;
                ::close(fd);
            }
        }
    });
}

FifoGardee::~FifoGardee()
{
    fin_ = true;
    if (garde_.joinable())
        garde_.join();
    if (creee_)
        QFile::remove(chemin_);
}

bool LienVersZero(const QString& Chemin)
{
    QFile::remove(Chemin);
    return QFile::link(QStringLiteral("/dev/zero"), Chemin);
}

} // namespace qvtest
