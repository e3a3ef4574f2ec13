#include "platform/verroutableau.h"

#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/verroufichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

const QString kDebutVerrou = kPrefixeFichierTemporaire + QStringLiteral("ouvert-");
const QString kFinVerrou = QStringLiteral("-verrou");

// Readable by every user who may open the folder, whatever the owner's
// umask: another user's copy must be able to test the lock.
constexpr mode_t kModeVerrou = 0644;

// Another copy taking the same lock, or a recovery removing a free one
// between its opening and its lock, makes an attempt end with the name
// changed: tried again a few times, never long.
constexpr int kEssais = 5;
constexpr long kPauseNs = 1000000;

struct VerrouTenu
{
    QByteArray chemin;
    int fd = -1;
};
std::mutex mutexVerrous;
std::vector<VerrouTenu> verrous;

// Whether this run holds the lock of the opened file Etat describes. Called
// with the mutex held.
bool TenuParCetteExecution(const struct stat& Etat)
{
    for (const VerrouTenu& verrou : verrous) {
        struct stat tenu {};
        if (::fstat(verrou.fd, &tenu) == 0 && MemeFichier(tenu, Etat))
            return true;
    }
    return false;
}

void VerrouillerVerrous()
{
    mutexVerrous.lock();
}

void LibererVerrous()
{
    mutexVerrous.unlock();
}

// A forked child is not the copy that has the tables open: it closes its
// descriptors without unlocking them (the lock belongs to the open file,
// shared with the parent, which still holds it).
void OublierVerrousEnfant()
{
    for (const VerrouTenu& verrou : verrous)
        ::close(verrou.fd);
    verrous.clear();
    mutexVerrous.unlock();
}

void PreparerFork()
{
    static const bool prepare = [] {
        ::pthread_atfork(VerrouillerVerrous, LibererVerrous, OublierVerrousEnfant);
        return true;
    }();
    (void)prepare;
}

// The run's end removes its locks: the next opening finds no mark to ask
// about from a copy that closed.
struct FinVerrous
{
    ~FinVerrous()
    {
        const std::lock_guard<std::mutex> garde(mutexVerrous);
        for (const VerrouTenu& verrou : verrous) {
            if (DesigneEncore(verrou.fd, verrou.chemin))
                ::unlink(verrou.chemin.constData());
            ::close(verrou.fd);
        }
        verrous.clear();
    }
} finVerrous;

} // namespace

QString NomVerrouTableau(const QString& CheminTableau)
{
    // Data sets name their files without regard to case: one lock for
    // "tableau.1" and "TABLEAU.1".
    QString nom;
    for (const char octet : QFileInfo(CheminTableau).fileName().toLower().toUtf8()) {
        const auto c = static_cast<unsigned char>(octet);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            nom += QLatin1Char(char(c));
        else
            nom += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return kDebutVerrou + nom + kFinVerrou;
}

QString CheminVerrouTableau(const QString& CheminTableau)
{
    return QDir(QFileInfo(CheminTableau).absolutePath()).filePath(NomVerrouTableau(CheminTableau));
}

bool EstVerrouTableau(const QString& Nom)
{
    return Nom.size() > kDebutVerrou.size() + kFinVerrou.size() && Nom.startsWith(kDebutVerrou)
           && Nom.endsWith(kFinVerrou) && !Nom.contains(QLatin1Char('/'));
}

bool TenirVerrouTableau(const QString& CheminTableau)
{
    PreparerFork();
    const QString nom = CheminVerrouTableau(CheminTableau);
    const QByteArray chemin = QFile::encodeName(nom);
    const std::lock_guard<std::mutex> garde(mutexVerrous);
    for (auto it = verrous.begin(); it != verrous.end(); ++it) {
        if (it->chemin != chemin)
            continue;
        if (DesigneEncore(it->fd, it->chemin))
            return true;
        ::close(it->fd);
        verrous.erase(it);
        break;
    }
    const struct timespec pause {0, kPauseNs};
    for (int essai = 0; essai < kEssais; ++essai) {
        EtatVerrouFichier etat = EtatVerrouFichier::Tenu;
        const int fd = PrendreVerrouFichier(nom, kModeVerrou, etat, nullptr);
        if (fd < 0) {
            if (etat != EtatVerrouFichier::Tenu)
                return false;
            ::nanosleep(&pause, nullptr);
            continue;
        }
        struct stat ouvert {};
        if (::fstat(fd, &ouvert) != 0) {
            ::close(fd);
            return false;
        }
        // A free lock file left by another user's copy: this user may not
        // make it readable to all nor write in it, so it is replaced by one
        // of this user's, the lock held meanwhile. Where the folder keeps
        // it (a sticky folder), its lock serves as it is.
        if (ouvert.st_uid != ::geteuid() && ::unlink(chemin.constData()) == 0) {
            ::close(fd);
            continue;
        }
        // Readable by every user of the folder, whatever the umask made it.
        [[maybe_unused]] const int mode = ::fchmod(fd, kModeVerrou);
        // Who holds it, for whoever looks at the folder.
        const QByteArray poste = NomPosteTravail().toUtf8() + '\n';
        if (ouvert.st_nlink == 1 && ::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t ecrits = ::pwrite(fd, poste.constData(), size_t(poste.size()), 0);
        }
        verrous.push_back({chemin, fd});
        return true;
    }
    return false;
}

void LacherVerrouTableau(const QString& CheminTableau)
{
    const QByteArray chemin = QFile::encodeName(CheminVerrouTableau(CheminTableau));
    const std::lock_guard<std::mutex> garde(mutexVerrous);
    for (auto it = verrous.begin(); it != verrous.end(); ++it) {
        if (it->chemin != chemin)
            continue;
        // Removed while still held: no other copy can have taken it.
        if (DesigneEncore(it->fd, it->chemin))
            ::unlink(it->chemin.constData());
        ::close(it->fd);
        verrous.erase(it);
        return;
    }
}

bool VerrouTableauTenuAilleurs(const QString& CheminTableau)
{
    const QByteArray chemin = QFile::encodeName(CheminVerrouTableau(CheminTableau));
    const int fd = ::open(chemin.constData(), kOuvertureRegardVerrou);
    if (fd < 0)
        return false;
    struct stat ouvert {};
    bool tenu = false;
    if (::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode)) {
        bool proprio = false;
        {
            const std::lock_guard<std::mutex> garde(mutexVerrous);
            proprio = TenuParCetteExecution(ouvert);
        }
        // A shared lock, which reading allows everywhere (NFS refuses an
        // exclusive one on a file open for reading), and which the
        // holder's exclusive one refuses.
        if (!proprio)
            tenu = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ::close(fd);
    return tenu;
}

bool RangerVerrouTableau(int Dossier, const QString& Nom)
{
    if (!EstVerrouTableau(Nom))
        return false;
    // Free, its copy is gone; held, by this run or another, it stays.
    RetirerVerrouLibre(Dossier, QFile::encodeName(Nom));
    return true;
}

} // namespace qv
