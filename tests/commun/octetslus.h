#pragma once
// The bytes this process takes through read() while a reader runs, as the
// kernel counts them ("rchar" of /proc/self/io): what a reader bounded by
// its format reads of a longer file, measured rather than trusted.
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qvtest {

class OctetsLus
{
public:
    // Counts from now.
    OctetsLus() : depart_(Compte(true)) {}
    // Bytes read since the start, or a negative value when the kernel gives
    // no count.
    qint64 Depuis() const
    {
        const qint64 compte = Compte(false);
        return compte < 0 || depart_ < 0 ? -1 : compte - depart_;
    }

private:
    // The count before this reading of it, or after it: the reading at the
    // start is counted by the kernel and must not be taken for the reader's.
    static qint64 Compte(bool AvecCetteLecture)
    {
        const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        char texte[1024];
        const ssize_t lus = ::read(fd, texte, sizeof texte - 1);
        ::close(fd);
        if (lus <= 0)
            return -1;
        texte[lus] = '\0';
        const char* rchar = std::strstr(texte, "rchar:");
        if (rchar == nullptr)
            return -1;
        return std::strtoll(rchar + 6, nullptr, 10) + (AvecCetteLecture ? lus : 0);
    }

    qint64 depart_;
};

} // namespace qvtest
