#include "platform/temoin.h"

#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/nomstemporaires.h"
#include "platform/verroufichier.h"
#include "platform/verrousexecution.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

bool VueSureSysteme(int fd)
{
    struct statfs vue {};
    return ::fstatfs(fd, &vue) == 0 && TypeVueSure(static_cast<unsigned long>(vue.f_type));
}

EssaiVerrouTemoin essaiVerrou = EssaiSysteme;
VueTemoinSure vueSure = VueSureSysteme;

// The witnesses this run holds, one by folder, known by the folder's
// device and inode; each counts the holds on it. A forked child holds none
// of them; the run's end removes them.
TVerrousExecution verrousTemoins;

// The folders where this run has looked for the witnesses that gone runs
// of this workstation left (see TTemoinDossier), under verrousTemoins'
// guard; a forked child, another run, looks again.
std::vector<std::pair<dev_t, ino_t>> dossiersBalayes;
pid_t balayesPar = 0;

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
            const QByteArray contenu = ContenuTemoin(PosteEncode(), ::getpid(), vueSure(fd));
            if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR || ::fchmod(fd, kModeTemoin) != 0
                || ::pwrite(fd, contenu.constData(), size_t(contenu.size()), 0) != contenu.size()) {
                // A full disk: no witness, and nothing left of it.
                int ouvert = fd;
                if (DesigneEncore(ouvert, chemin))
                    RetirerFichierOuvert(AT_FDCWD, chemin, ouvert);
                if (ouvert >= 0)
                    ::close(ouvert);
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

std::vector<VerrouExecution>::iterator Trouver(dev_t dev, ino_t ino)
{
    std::vector<VerrouExecution>& temoins = verrousTemoins.Liste();
    return std::find_if(temoins.begin(), temoins.end(),
                        [&](const VerrouExecution& t) { return t.Dev == dev && t.Ino == ino; });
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

std::optional<Ecrivain> LireEcrivain(const QByteArray& Octets)
{
    if (Octets.isEmpty() || Octets.size() > kTailleMaxTemoin)
        return std::nullopt;
    const QList<QByteArray> lignes = Octets.split('\n');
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

std::optional<Ecrivain> LireEcrivain(int fd)
{
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > kTailleMaxTemoin)
        return std::nullopt;
    char octets[kTailleMaxTemoin + 1];
    const ssize_t lus = ::pread(fd, octets, sizeof octets, 0);
    if (lus <= 0 || lus > kTailleMaxTemoin)
        return std::nullopt;
    return LireEcrivain(QByteArray(octets, lus));
}

// Whether the writer Ecrivain_ recorded, its lock seen free on fd, is
// certainly gone: both views carry the lock, or its number is gone where
// it means something; in this boot only.
bool EcrivainParti(int fd, const Ecrivain& Ecrivain_)
{
    const bool memeDemarrage = !Ecrivain_.demarrage.isEmpty() && Ecrivain_.demarrage == Demarrage();
    const QByteArray espace = EspaceNumeros();
    return memeDemarrage
           && ((vueSure(fd) && Ecrivain_.vueSure)
               || (!espace.isEmpty() && Ecrivain_.espace == espace && ProcessusDisparu(Ecrivain_.processus)));
}

// The most a lock file of the program holds: a witness's record, after
// the workstation's line of a table's lock.
constexpr qint64 kTailleMaxVerrouProgramme = 256 + kTailleMaxTemoin;

// Whether the lock file fd, its lock seen free, records a holder as a
// witness does (from its start, or after a line of its own) that is
// certainly gone, or records none: as a witness alone that records
// nothing, it is a run's killed as it made it, or one about to lock it,
// which checks its name still designates it once locked and makes it
// again otherwise.
bool TenantParti(int fd)
{
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > kTailleMaxVerrouProgramme)
        return false;
    if (etat.st_size == 0)
        return true;
    char octets[kTailleMaxVerrouProgramme + 1];
    const ssize_t lus = ::pread(fd, octets, sizeof octets, 0);
    if (lus <= 0 || lus > kTailleMaxVerrouProgramme)
        return false;
    QByteArray lu(octets, lus);
    if (!lu.startsWith(kEnteteTemoin + '\n')) {
        const qsizetype fin = lu.indexOf('\n');
        lu = fin < 0 ? QByteArray() : lu.mid(fin + 1);
    }
    const std::optional<Ecrivain> ecrivain = LireEcrivain(lu);
    return ecrivain && EcrivainParti(fd, *ecrivain);
}

// A run killed while it saved into a folder that no recovery walks (an
// export, a backup) may leave there its witness and the file it was
// writing, for good: the first witness this run makes in a folder removes
// those that gone runs of this workstation left there, each witness under
// its lock, once the files of its run beside it are gone; an empty one
// alone goes too, as at an opening. A run with a
// marker there, or a name that is not a plain file, keeps them all: its
// group or its folder is a recovery's to judge.
// Called under verrousTemoins' guard, with this run's witness Chemin just
// made.
void BalayerUneFois(const QByteArray& Chemin, const QString& Poste, dev_t Dev, ino_t Ino)
{
    if (balayesPar != ::getpid()) {
        dossiersBalayes.clear();
        balayesPar = ::getpid();
    }
    const std::pair<dev_t, ino_t> dossier(Dev, Ino);
    if (std::find(dossiersBalayes.cbegin(), dossiersBalayes.cend(), dossier) != dossiersBalayes.cend())
        return;
    dossiersBalayes.push_back(dossier);
    const qsizetype barre = Chemin.lastIndexOf('/');
    const QByteArray propre = Chemin.mid(barre + 1);
    const int fd = ::open(Chemin.left(barre + 1).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const Descripteur ouvert(fd);
    const int copie = ::dup(fd);
    DIR* flux = copie < 0 ? nullptr : ::fdopendir(copie);
    if (!flux) {
        if (copie >= 0)
            ::close(copie);
        return;
    }
    const QByteArray prefixe = QFile::encodeName(kPrefixeFichierTemporaire);
    std::vector<std::pair<QByteArray, Auteur>> temoins;
    std::vector<std::pair<QByteArray, Auteur>> autresNoms;
    std::vector<QByteArray> retraits;
    while (const struct dirent* entree = ::readdir(flux)) {
        const QByteArray nom(entree->d_name);
        if (!nom.startsWith(prefixe) || nom == propre)
            continue;
        if (EstNomDeRetrait(nom)) {
            retraits.push_back(nom);
            continue;
        }
        const QString texte = QFile::decodeName(nom);
        std::optional<Auteur> auteur = LireAuteur(texte);
        if (!auteur || !auteur->temoigne)
            continue;
        if (!EstTemoin(texte))
            autresNoms.emplace_back(nom, std::move(*auteur));
        else if (auteur->poste.compare(Poste, Qt::CaseInsensitive) == 0)
            temoins.emplace_back(nom, std::move(*auteur));
    }
    ::closedir(flux);
    // A removal a kill cut short, once its file's holder is certainly gone:
    // the name may also hold, for a moment, another's file on its way back.
    for (const QByteArray& retrait : retraits)
        RetirerRetraitAbandonne(fd, QFile::decodeName(retrait), false);
    for (const auto& [nom, auteur] : temoins) {
        std::vector<QByteArray> sesNoms;
        bool groupe = false;
        for (const auto& [autreNom, autre] : autresNoms) {
            if (!MemeRun(autre, auteur))
                continue;
            // A marker's group is finished or dropped by a recovery, which
            // needs no witness for it: its names stay for that.
            struct stat etat;
            groupe = groupe || autre.suite.startsWith(kMotMarqueur) || autre.suite.startsWith(kMotMarqueurArrete)
                     || ::fstatat(fd, autreNom.constData(), &etat, AT_SYMLINK_NOFOLLOW) != 0
                     || !S_ISREG(etat.st_mode);
            sesNoms.push_back(autreNom);
        }
        // One that records nothing, alone, is a run's killed as it made it
        // (a live run locks it before it records, and makes it again if
        // its name no longer designates it): it goes under its lock.
        struct stat temoin;
        const bool vide = sesNoms.empty() && ::fstatat(fd, nom.constData(), &temoin, AT_SYMLINK_NOFOLLOW) == 0
                          && S_ISREG(temoin.st_mode) && temoin.st_size == 0;
        if (groupe || (!vide && JugerTemoin(fd, nom, auteur.poste, auteur.processus) != VieTemoin::Finie))
            continue;
        // A file its killed run was writing, never committed: it goes
        // before its witness, which tells whoever looks meanwhile that it
        // is a gone run's. Not synced: what comes back after a crash is
        // only removed again.
        for (const QByteArray& sien : sesNoms)
            RetirerReste(fd, QFile::decodeName(sien), false, false);
        RetirerReste(fd, QFile::decodeName(nom), false, false);
    }
}

} // namespace

TTemoinDossier::TTemoinDossier(const QString& Dossier) : processus_(::getpid())
{
    if (!IdentiteDossier(Dossier, dev_, ino_))
        return;
    // Named first: the run's name is fixed under its own lock, never under
    // the witnesses'.
    const QByteArray chemin = QFile::encodeName(Dossier + QLatin1Char('/') + NomTemoinExecution());
    const QString poste = PosteEncode();
    const auto garde = verrousTemoins.Garde();
    std::vector<VerrouExecution>& temoins = verrousTemoins.Liste();
    int prises = 0;
    const auto tenu = Trouver(dev_, ino_);
    if (tenu != temoins.end()) {
        if (DesigneEncore(tenu->Fd, tenu->Chemin)) {
            ++tenu->Prises;
            // Kept young for a version before witnesses, which judges it by
            // its age, and for a look that cannot judge it otherwise.
            TVerrousExecution::Rajeunir(tenu->Fd);
            tenu_ = true;
            return;
        }
        // Removed from under the run (by a version before witnesses, which
        // takes it for a leftover): made again before its next name there.
        prises = tenu->Prises;
        ::close(tenu->Fd);
        temoins.erase(tenu);
    }
    const int fd = CreerTemoin(chemin);
    if (fd < 0)
        return;
    temoins.push_back({chemin, fd, dev_, ino_, prises + 1, QString()});
    tenu_ = true;
    BalayerUneFois(chemin, poste, dev_, ino_);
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
    const auto garde = verrousTemoins.Garde();
    const auto tenu = Trouver(dev_, ino_);
    if (tenu == verrousTemoins.Liste().end() || --tenu->Prises > 0)
        return;
    TVerrousExecution::Lacher(*tenu);
    verrousTemoins.Liste().erase(tenu);
}

bool TemoinTenuDans(const QString& Dossier)
{
    dev_t dev;
    ino_t ino;
    if (!IdentiteDossier(Dossier, dev, ino))
        return false;
    const auto garde = verrousTemoins.Garde();
    return Trouver(dev, ino) != verrousTemoins.Liste().end();
}

QString TemoinTenu(const QString& Dossier)
{
    dev_t dev;
    ino_t ino;
    if (!IdentiteDossier(Dossier, dev, ino))
        return QString();
    const auto garde = verrousTemoins.Garde();
    const auto tenu = Trouver(dev, ino);
    if (tenu == verrousTemoins.Liste().end() || !DesigneEncore(tenu->Fd, tenu->Chemin))
        return QString();
    return QFile::decodeName(tenu->Chemin).section(QLatin1Char('/'), -1);
}

void LacherTemoins()
{
    verrousTemoins.ToutLacher();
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
        return EcrivainParti(fd, *ecrivain) ? VieTemoin::Finie : VieTemoin::Incertaine;
    }
    return VieTemoin::Incertaine;
}

// File systems whose locks the kernel keeps on the file itself, for every
// open of it on this machine, whatever the user, the PID or mount
// namespace or the path: local disks and memory. Not FUSE (a view may keep
// its locks to itself), NFS, SMB, 9p, overlay, nor any the code does not
// know.
bool TypeVueSure(unsigned long TypeSystemeFichiers)
{
    switch (TypeSystemeFichiers) {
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

bool EcrivainCertainementParti(int Fd, const QByteArray& Enregistrement)
{
    const std::optional<Ecrivain> ecrivain = LireEcrivain(Enregistrement);
    return ecrivain && EcrivainParti(Fd, *ecrivain);
}

bool VueFichierSure(int Fd)
{
    return vueSure(Fd);
}

bool VueDossierSure(const QString& Dossier)
{
    const int fd = ::open(QFile::encodeName(Dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const Descripteur dossier(fd);
    return vueSure(fd);
}

void RetirerTemoinLibre(int Dossier, const QByteArray& Nom, bool Synchroniser)
{
    // A link in its place is no witness: removed as any leftover.
    if ((RetirerVerrouLibre(Dossier, Nom, essaiVerrou)
         || (errno == ELOOP && ::unlinkat(Dossier, Nom.constData(), 0) == 0))
        && Synchroniser)
        SynchroniserDisque(Dossier);
}

bool RetirerRetraitAbandonne(int Dossier, const QString& Nom, bool Synchroniser)
{
    const QByteArray nom = QFile::encodeName(Nom);
    if (Dossier < 0 || !EstNomDeRetrait(nom) || !RetirerVerrouLibre(Dossier, nom, essaiVerrou, TenantParti))
        return false;
    if (Synchroniser)
        SynchroniserDisque(Dossier);
    return true;
}

void RetirerReste(int Dossier, const QString& Nom, bool EstDossier, bool Synchroniser)
{
    if (EstTemoin(Nom))
        RetirerTemoinLibre(Dossier, QFile::encodeName(Nom), Synchroniser);
    else if (EstDossier)
        SupprimerArborescenceDans(Dossier, Nom);
    else
        RetirerDans(Dossier, Nom);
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
