#include "platform/temoin.h"

#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/verroufichier.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <optional>
#include <csignal>
#include <ctime>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qv {

namespace {

// Readable by every user who may open the folder, whatever the umask: a
// witness another user cannot open can only be judged by age.
constexpr mode_t kModeTemoin = 0644;

// Attempts on a witness whose name changes under the one who opens it, or
// whose lock a recovery holds for the moment of a look.
constexpr int kEssaisCreation = 50;
constexpr int kEssaisJugement = 3;
constexpr long kPauseEssaiNs = 1000000;

const QByteArray kEnteteTemoin("quarvelo-temoin 1");

int EssaiSysteme(int fd, int operation)
{
    return ::flock(fd, operation);
}

// File systems whose locks the kernel keeps on the file itself, for every
// open of it on this machine, whatever the user, the PID or mount
// namespace or the path: local disks and memory. Not FUSE (a view may keep
// its locks to itself), NFS, SMB, 9p, overlay, nor any the code does not
// know.
bool VueSureSysteme(int fd)
{
    struct statfs vue {};
    if (::fstatfs(fd, &vue) != 0)
        return false;
    switch (static_cast<unsigned long>(vue.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
    case 0x3153464AUL:  // jfs
    case 0x4D44UL:      // vfat, the USB keys'
    case 0x2011BAB0UL:  // exfat
        return true;
    default:
        return false;
    }
}

EssaiVerrouTemoin essaiVerrou = EssaiSysteme;
VueTemoinSure vueSure = VueSureSysteme;

// The witnesses this run holds, one by folder, known by the folder's
// device and inode; each counts the holds on it.
struct Temoin
{
    dev_t dev;
    ino_t ino;
    QByteArray chemin;
    int fd;
    int prises;
};
std::mutex mutexTemoins;
std::vector<Temoin> temoins;

// A forked child is another run: it lets go of the parent's witnesses
// without unlocking them (a flock belongs to the open file, shared with
// the parent, which still holds it); holding them would keep a killed
// parent alive for as long as the child runs.
void AvantFork()
{
    mutexTemoins.lock();
}
void ApresForkParent()
{
    mutexTemoins.unlock();
}
void ApresForkEnfant()
{
    for (const Temoin& temoin : temoins)
        ::close(temoin.fd);
    temoins.clear();
    mutexTemoins.unlock();
}

// The run's end removes its witnesses.
struct FinTemoins
{
    FinTemoins() { ::pthread_atfork(AvantFork, ApresForkParent, ApresForkEnfant); }
    ~FinTemoins() { LacherTemoins(); }
} finTemoins;

// The identity of this process's PID namespace, where its number means
// something; empty where the system does not tell.
QByteArray EspaceNumeros()
{
    struct stat espace;
    if (::stat("/proc/self/ns/pid", &espace) != 0)
        return QByteArray();
    return QByteArray::number(quint64(espace.st_dev)) + ':' + QByteArray::number(quint64(espace.st_ino));
}

// This boot of the machine: a number seen from another boot names nothing.
QByteArray Demarrage()
{
    static const QByteArray demarrage = [] {
        QFile fichier(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!fichier.open(QIODevice::ReadOnly))
            return QByteArray();
        return fichier.read(64).trimmed();
    }();
    return demarrage;
}

void Pause()
{
    const struct timespec pause {0, kPauseEssaiNs};
    ::nanosleep(&pause, nullptr);
}

// Makes and locks this run's witness at Chemin, with what it records; -1
// where the folder takes no file or the file system no lock.
int CreerTemoin(const QByteArray& chemin)
{
    for (int essai = 0; essai < kEssaisCreation; ++essai) {
        EtatVerrouFichier etat = EtatVerrouFichier::Tenu;
        const int fd = PrendreVerrouFichier(QFile::decodeName(chemin), kModeTemoin, etat);
        if (fd >= 0) {
            // Held for writing, or the lock would not hold on NFS; and
            // readable by all, the umask notwithstanding.
            const QByteArray contenu = ContenuTemoin(MarqueProcessus().section(QLatin1Char('.'), 0, 0),
                                                     ::getpid(), vueSure(fd));
            if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR || ::fchmod(fd, kModeTemoin) != 0
                || ::pwrite(fd, contenu.constData(), size_t(contenu.size()), 0) != contenu.size()) {
                // A full disk: no witness, and nothing left of it.
                if (DesigneEncore(fd, chemin))
                    ::unlink(chemin.constData());
                ::close(fd);
                return -1;
            }
            return fd;
        }
        // Held for a look by a recovery, or replaced meanwhile: again.
        // Refused (a file system without locks), it is never held.
        if (etat != EtatVerrouFichier::Tenu)
            break;
        Pause();
    }
    // Never held: a file with no writer recorded tells nothing, and goes.
    struct stat present;
    if (::lstat(chemin.constData(), &present) == 0 && S_ISREG(present.st_mode) && present.st_size == 0)
        ::unlink(chemin.constData());
    return -1;
}

// Whether the witness's folder still holds a temporary name of this run
// (a group whose renames failed keeps its markers and files there).
bool NomsRestants(const QByteArray& chemin)
{
    DIR* dossier = ::opendir(chemin.left(chemin.lastIndexOf('/')).constData());
    if (!dossier)
        return false;
    bool restants = false;
    while (const struct dirent* entree = ::readdir(dossier))
        if (NomTemporaireDeCetteExecution(QFile::decodeName(entree->d_name))) {
            restants = true;
            break;
        }
    ::closedir(dossier);
    return restants;
}

// Removes this run's witness and lets it go: its name first, while it is
// still its own, so that no recovery finds its lock free under that name.
// One whose folder keeps a temporary name of this run stays for the next
// opening, which finds its lock free once the run ends, as a killed run's.
void Lacher(const Temoin& temoin)
{
    if (DesigneEncore(temoin.fd, temoin.chemin) && !NomsRestants(temoin.chemin))
        ::unlink(temoin.chemin.constData());
    ::close(temoin.fd);
}

std::vector<Temoin>::iterator Trouver(dev_t dev, ino_t ino)
{
    return std::find_if(temoins.begin(), temoins.end(),
                        [&](const Temoin& t) { return t.dev == dev && t.ino == ino; });
}

bool IdentiteDossier(const QString& Dossier, dev_t& dev, ino_t& ino)
{
    struct stat etat;
    if (::stat(QFile::encodeName(Dossier).constData(), &etat) != 0 || !S_ISDIR(etat.st_mode))
        return false;
    dev = etat.st_dev;
    ino = etat.st_ino;
    return true;
}

// What a witness records, as the lines "clé valeur" after its heading; an
// empty list for a witness that tells nothing.
struct Ecrivain
{
    QByteArray poste;
    qint64 processus = 0;
    QByteArray espace;
    QByteArray demarrage;
    bool vueSure = false;
};

std::optional<Ecrivain> LireEcrivain(int fd)
{
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > kTailleMaxTemoin)
        return std::nullopt;
    char octets[kTailleMaxTemoin + 1];
    const ssize_t lus = ::pread(fd, octets, sizeof octets, 0);
    if (lus <= 0 || lus > kTailleMaxTemoin)
        return std::nullopt;
    const QList<QByteArray> lignes = QByteArray(octets, lus).split('\n');
    if (lignes.isEmpty() || lignes.front() != kEnteteTemoin)
        return std::nullopt;
    Ecrivain ecrivain;
    int vus = 0;
    for (const QByteArray& ligne : lignes) {
        const qsizetype blanc = ligne.indexOf(' ');
        if (blanc <= 0)
            continue;
        const QByteArray cle = ligne.left(blanc);
        const QByteArray valeur = ligne.mid(blanc + 1);
        if (cle == "poste") {
            ecrivain.poste = valeur;
            vus |= 1;
        } else if (cle == "processus") {
            bool ok = false;
            ecrivain.processus = valeur.toLongLong(&ok);
            if (ok)
                vus |= 2;
        } else if (cle == "espace") {
            ecrivain.espace = valeur;
            vus |= 4;
        } else if (cle == "demarrage") {
            ecrivain.demarrage = valeur;
            vus |= 8;
        } else if (cle == "vue") {
            ecrivain.vueSure = valeur == "sure";
            vus |= 16;
        }
    }
    if (vus != 31)
        return std::nullopt;
    return ecrivain;
}

bool ProcessusDisparu(qint64 processus)
{
    return processus > 0 && processus <= INT_MAX && ::kill(static_cast<pid_t>(processus), 0) != 0
           && errno == ESRCH;
}

} // namespace

TTemoinDossier::TTemoinDossier(const QString& Dossier) : processus_(::getpid())
{
    if (!IdentiteDossier(Dossier, dev_, ino_))
        return;
    // Named first: the run's name is fixed under its own lock, never under
    // the table's.
    const QByteArray chemin = QFile::encodeName(Dossier + QLatin1Char('/') + NomTemoinExecution());
    const std::lock_guard<std::mutex> garde(mutexTemoins);
    int prises = 0;
    const auto tenu = Trouver(dev_, ino_);
    if (tenu != temoins.end()) {
        if (DesigneEncore(tenu->fd, tenu->chemin)) {
            ++tenu->prises;
            // Kept young for a version before witnesses, which judges it by
            // its age.
            ::futimens(tenu->fd, nullptr);
            tenu_ = true;
            return;
        }
        // Removed from under the run (by a version before witnesses, which
        // takes it for a leftover): made again before its next name there.
        prises = tenu->prises;
        ::close(tenu->fd);
        temoins.erase(tenu);
    }
    const int fd = CreerTemoin(chemin);
    if (fd < 0)
        return;
    temoins.push_back({dev_, ino_, chemin, fd, prises + 1});
    tenu_ = true;
}

TTemoinDossier::TTemoinDossier(TTemoinDossier&& Autre) noexcept
    : dev_(Autre.dev_), ino_(Autre.ino_), processus_(Autre.processus_), tenu_(Autre.tenu_)
{
    Autre.tenu_ = false;
}

TTemoinDossier::~TTemoinDossier()
{
    // A forked child's copy holds nothing.
    if (!tenu_ || processus_ != ::getpid())
        return;
    const std::lock_guard<std::mutex> garde(mutexTemoins);
    const auto tenu = Trouver(dev_, ino_);
    if (tenu == temoins.end() || --tenu->prises > 0)
        return;
    Lacher(*tenu);
    temoins.erase(tenu);
}

bool TemoinTenuDans(const QString& Dossier)
{
    dev_t dev;
    ino_t ino;
    if (!IdentiteDossier(Dossier, dev, ino))
        return false;
    const std::lock_guard<std::mutex> garde(mutexTemoins);
    return Trouver(dev, ino) != temoins.end();
}

QString TemoinTenu(const QString& Dossier)
{
    dev_t dev;
    ino_t ino;
    if (!IdentiteDossier(Dossier, dev, ino))
        return QString();
    const std::lock_guard<std::mutex> garde(mutexTemoins);
    const auto tenu = Trouver(dev, ino);
    if (tenu == temoins.end() || !DesigneEncore(tenu->fd, tenu->chemin))
        return QString();
    return QFile::decodeName(tenu->chemin).section(QLatin1Char('/'), -1);
}

void LacherTemoins()
{
    const std::lock_guard<std::mutex> garde(mutexTemoins);
    for (const Temoin& temoin : temoins)
        Lacher(temoin);
    temoins.clear();
}

QByteArray ContenuTemoin(const QString& Poste, qint64 Processus, bool VueSure)
{
    return kEnteteTemoin + "\nposte " + Poste.toUtf8() + "\nprocessus " + QByteArray::number(Processus)
           + "\nespace " + EspaceNumeros() + "\ndemarrage " + Demarrage() + "\nvue "
           + (VueSure ? QByteArrayLiteral("sure") : QByteArrayLiteral("incertaine")) + '\n';
}

VieTemoin JugerTemoin(int Dossier, const QByteArray& Nom, const QString& Poste, qint64 Processus)
{
    if (Dossier < 0)
        return VieTemoin::Incertaine;
    for (int essai = 0; essai < kEssaisJugement; ++essai) {
        // Absent, it proves nothing: removed by an older version or a
        // clean-up tool, its run may be saving still.
        const int fd = ::openat(Dossier, Nom.constData(), kOuvertureRegardVerrou);
        if (fd < 0)
            return VieTemoin::Incertaine;
        const Descripteur fichier(fd);
        struct stat tenu;
        if (::fstat(fd, &tenu) != 0 || !S_ISREG(tenu.st_mode))
            return VieTemoin::Incertaine;
        if (essaiVerrou(fd, LOCK_SH | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? VieTemoin::Tenue : VieTemoin::Incertaine;
        // A lock taken on a file the name no longer designates (its run
        // let it go and made it again meanwhile) says nothing of the one
        // there now.
        struct stat present;
        if (::fstatat(Dossier, Nom.constData(), &present, AT_SYMLINK_NOFOLLOW) != 0 || !MemeFichier(tenu, present)) {
            Pause();
            continue;
        }
        const std::optional<Ecrivain> ecrivain = LireEcrivain(fd);
        if (!ecrivain || ecrivain->poste != Poste.toUtf8() || ecrivain->processus != Processus)
            return VieTemoin::Incertaine;
        const bool memeDemarrage = !ecrivain->demarrage.isEmpty() && ecrivain->demarrage == Demarrage();
        const QByteArray espace = EspaceNumeros();
        const bool fini =
            memeDemarrage
            && ((vueSure(fd) && ecrivain->vueSure)
                || (!espace.isEmpty() && ecrivain->espace == espace && ProcessusDisparu(Processus)));
        return fini ? VieTemoin::Finie : VieTemoin::Incertaine;
    }
    return VieTemoin::Incertaine;
}

bool VueDossierSure(const QString& Dossier)
{
    const int fd = ::open(QFile::encodeName(Dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const Descripteur dossier(fd);
    return vueSure(fd);
}

void RetirerTemoinLibre(int Dossier, const QByteArray& Nom)
{
    // A link in its place is no witness: removed as any leftover.
    if (RetirerVerrouLibre(Dossier, Nom, essaiVerrou)
        || (errno == ELOOP && ::unlinkat(Dossier, Nom.constData(), 0) == 0))
        SynchroniserDisque(Dossier);
}

void DefinirEssaiVerrouTemoin(EssaiVerrouTemoin Essai)
{
    essaiVerrou = Essai ? Essai : EssaiSysteme;
}

void DefinirVueTemoinSure(VueTemoinSure Vue)
{
    vueSure = Vue ? Vue : VueSureSysteme;
}

} // namespace qv
