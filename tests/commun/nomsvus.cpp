/*
 * Watches a folder through inotify from construction on; Lire drains the events queued since the
 * last call, without waiting.
 */
#include "commun/nomsvus.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

namespace qvtest {

NomsVus::NomsVus(const QString& Dossier)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (fd_ >= 0
        && ::inotify_add_watch(fd_, QFile::encodeName(Dossier).constData(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO)
               < 0) {
        ::close(fd_);
        // Marks the watch as failed: Lire then returns an empty list and the destructor closes
        // nothing twice.
        fd_ = -1;
    }
}

NomsVus::~NomsVus()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QStringList NomsVus::Lire()
{
    QStringList vus;
    alignas(struct inotify_event) char octets[8192];
    for (ssize_t lus; fd_ >= 0 && (lus = ::read(fd_, octets, sizeof octets)) > 0;) {
        for (char* p = octets; p < octets + lus;) {
            const auto* e = reinterpret_cast<const struct inotify_event*>(p);
            // Renaming a to b inside the folder gives "<a" then ">b".
            const char sens = (e->mask & IN_CREATE) ? '+' : (e->mask & IN_MOVED_FROM) ? '<' : '>';
            vus.append(QLatin1Char(sens) + QFile::decodeName(e->len ? e->name : ""));
            // Events vary in length: the name's e->len bytes follow the fixed header.
            p += sizeof(struct inotify_event) + e->len;
        }
    }
    return vus;
}

} // namespace qvtest
