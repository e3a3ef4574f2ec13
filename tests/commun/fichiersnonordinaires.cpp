#include "commun/fichiersnonordinaires.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

FichierSpecial::FichierSpecial(const QString& Chemin, GenreSpecial Genre, CoteBloque Cote)
    : chemin_(Chemin)
    , genre_(Genre)
{
    QFile::remove(Chemin);
    if (Genre == GenreSpecial::LienVersZero) {
        cree_ = QFile::link(QStringLiteral("/dev/zero"), Chemin);
        return;
    }
    cree_ = ::mkfifo(QFile::encodeName(Chemin).constData(), 0644) == 0;
    if (!cree_)
        return;
    if (Cote == CoteBloque::Ecrivain) {
        garde_ = std::thread([this] {
            using namespace std::chrono;
            const auto debut = steady_clock::now();
            int fd = -1;
            while (!fin_) {
                std::this_thread::sleep_for(milliseconds(20));
                if (steady_clock::now() - debut < seconds(1))
                    continue;
                // A reader end lets a writer blocked in its opening go on;
                // kept open and drained, so its writes neither block nor fail.
                if (fd < 0)
                    fd = ::open(QFile::encodeName(chemin_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                char tampon[4096];
                while (fd >= 0 && ::read(fd, tampon, sizeof tampon) > 0)
                    debloquee_ = true;
            }
            if (fd >= 0)
                ::close(fd);
        });
        return;
    }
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

FichierSpecial::~FichierSpecial()
{
    fin_ = true;
    if (garde_.joinable())
        garde_.join();
    if (cree_)
        QFile::remove(chemin_);
}

const char* FichierSpecial::Nom() const
{
    return genre_ == GenreSpecial::Fifo ? "FIFO" : "/dev/zero";
}

} // namespace qvtest
