/*
 * Reads the workstation name from a table's lock file without taking the lock: a bounded read, a
 * cut at the first line end, then a filter on the decoded text.
 */
#include "platform/posteverroutableau.h"

#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// A host name takes at most 255 bytes; its line end follows.
constexpr int kTailleMaxPosteVerrou = 256;

} // namespace

QString LirePosteVerrouTableau(const QString& CheminTableau)
{
    return LirePosteVerrou(CheminVerrouTableau(CheminTableau));
}

QString LirePosteVerrou(const QString& CheminVerrou)
{
    const QByteArray chemin = QFile::encodeName(CheminVerrou);
    const int fd = ::open(chemin.constData(), kOuvertureRegardVerrou);
    if (fd < 0)
        return {};
    QByteArray lu;
    struct stat etat
    {
    };
    if (::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode)) {
        lu.resize(kTailleMaxPosteVerrou);
        qsizetype total = 0;
        // pread may return less than asked: the loop goes on until 256 bytes, end of file or an
        // error, keeping what it got.
        while (total < lu.size()) {
            const ssize_t n = ::pread(fd, lu.data() + total, size_t(lu.size() - total), off_t(total));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            total += n;
        }
        lu.truncate(total);
    }
    ::close(fd);
    // For "PC-1\r\nabc", fin is 5 and the \r left in lu is dropped by isPrint below. With no line
    // end, all bytes read count.
    const qsizetype fin = lu.indexOf('\n');
    if (fin >= 0)
        lu.truncate(fin);
    QString poste;
    for (const QChar c : QString::fromUtf8(lu))
        if (c.isPrint())
            poste += c;
    return poste.trimmed();
}

} // namespace qv
