// The lock file under a name where others may have put something: several
// starts at the same instant end with one lock, on the file the name holds.
#include "commun/dossiertest.h"
#include "commun/verrousysteme.h"

#include "platform/verroufichier.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

// What a start that tried the lock found once every start had tried.
enum IssueEssai : char { kTenuEtNomme = 'N', kTenuMaisRemplace = 'R', kPasTenu = '-' };

// Processes that, at each round, try the lock file Chemin at the same
// instant and say what they hold once all have tried: a holder judged while
// another was still at work may have lost its file since. Each lets go of
// what it holds before the next round. They end with the object.
class DepartsSimultanes
{
public:
    DepartsSimultanes(QByteArray Chemin, int Nombre) : chemin_(std::move(Chemin))
    {
        for (auto* tube : {&depart_, &essaye_, &fin_, &issues_})
            if (::pipe(tube->data()) != 0)
                return;
        for (int i = 0; i < Nombre; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0)
                Servir();
            if (pid > 0)
                enfants_.push_back(pid);
        }
        for (auto* tube : {&depart_, &essaye_, &fin_})
            ::close((*tube)[tube == &essaye_ ? 1 : 0]);
        ::close(issues_[1]);
    }
    ~DepartsSimultanes()
    {
        ::close(depart_[1]); // no more rounds: each process ends
        ::close(fin_[1]);
        ::close(essaye_[0]);
        ::close(issues_[0]);
        for (const pid_t pid : enfants_)
            ::waitpid(pid, nullptr, 0);
    }
    DepartsSimultanes(const DepartsSimultanes&) = delete;
    DepartsSimultanes& operator=(const DepartsSimultanes&) = delete;

    // One round: what each start ended with; short when a process is lost.
    std::string Tour()
    {
        const std::string signaux(enfants_.size(), 'x');
        if (!Ecrire(depart_[1], signaux) || Lire(essaye_[0], signaux.size()).empty() || !Ecrire(fin_[1], signaux))
            return {};
        std::string issues = Lire(issues_[0], signaux.size());
        std::sort(issues.begin(), issues.end());
        return issues;
    }

private:
    static bool Ecrire(int Fd, const std::string& Octets)
    {
        return ::write(Fd, Octets.data(), Octets.size()) == ssize_t(Octets.size());
    }
    static std::string Lire(int Fd, size_t Taille)
    {
        std::string lus(Taille, '\0');
        size_t fait = 0;
        while (fait < Taille) {
            const ssize_t n = ::read(Fd, lus.data() + fait, Taille - fait);
            if (n <= 0)
                return {};
            fait += size_t(n);
        }
        return lus;
    }

    [[noreturn]] void Servir() const
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        ::close(depart_[1]);
        ::close(essaye_[0]);
        ::close(fin_[1]);
        ::close(issues_[0]);
        const QString chemin = QFile::decodeName(chemin_);
        char octet = 0;
        // Every process reads one byte of the round's start: all wake together.
        while (::read(depart_[0], &octet, 1) == 1) {
            EtatVerrouFichier etat = EtatVerrouFichier::Tenu;
            const int fd = PrendreVerrouFichier(chemin, 0644, etat);
            if (::write(essaye_[1], "x", 1) != 1 || ::read(fin_[0], &octet, 1) != 1)
                break;
            char issue = kPasTenu;
            if (fd >= 0) {
                struct stat tenu {};
                struct stat nomme {};
                const bool nomme_ = ::fstat(fd, &tenu) == 0 && ::lstat(chemin_.constData(), &nomme) == 0
                                    && tenu.st_dev == nomme.st_dev && tenu.st_ino == nomme.st_ino;
                issue = nomme_ ? kTenuEtNomme : kTenuMaisRemplace;
                ::close(fd);
            }
            if (::write(issues_[1], &issue, 1) != 1)
                break;
        }
        ::_exit(0);
    }

    QByteArray chemin_;
    std::array<int, 2> depart_ {-1, -1};
    std::array<int, 2> essaye_ {-1, -1};
    std::array<int, 2> fin_ {-1, -1};
    std::array<int, 2> issues_ {-1, -1};
    std::vector<pid_t> enfants_;
};

} // namespace

// Each start finds a link where the lock file goes, and replaces it: the
// late one must not remove the lock file the first has already created and
// locked there, or both would hold a lock, one on a file no longer named.
TEST(VerrouFichier, DepartsSimultanesSurUnLienUnSeulTientLeFichierNomme)
{
    qvtest::DossierTest dossier;
    qvtest::DossierTest dehors;
    const QByteArray chemin = QFile::encodeName(dossier.fichier(QStringLiteral("qvlog.lck")));
    const QByteArray cible = QFile::encodeName(dehors.fichier(QStringLiteral("absent")));
    constexpr int kDeparts = 6;
    // One start holds the named file; the others hold nothing.
    const std::string attendu = std::string(kDeparts - 1, kPasTenu) + char(kTenuEtNomme);
    DepartsSimultanes departs(chemin, kDeparts);
    for (int tour = 0; tour < 2000; ++tour) {
        ::unlink(chemin.constData());
        ASSERT_EQ(::symlink(cible.constData(), chemin.constData()), 0);
        ASSERT_EQ(departs.Tour(), attendu) << "round " << tour;
    }
    EXPECT_FALSE(QFile::exists(QFile::decodeName(cible)));
}

namespace {

// The descriptors this process holds open.
int DescripteursOuverts()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// A refusal is said as what refuses it: a lock held elsewhere is tried
// again; a disk that keeps no lock, or a name that takes no file, is final;
// a system short of descriptors or memory may give them in a moment. Each
// gives the system's error and leaves no descriptor open.
TEST(VerrouFichier, UnVerrouRefuseEstDitParCeQuiLeRefuse)
{
    using qvtest::VerrouillageRefuse;
    struct Cas
    {
        int erreur;
        VerrouillageRefuse::Appel appel;
        EtatVerrouFichier etat;
    };
    const std::vector<Cas> cas = {
        {EWOULDBLOCK, VerrouillageRefuse::Verrou, EtatVerrouFichier::Tenu},
        {EINTR, VerrouillageRefuse::Verrou, EtatVerrouFichier::Tenu},
        // The name changed between the look and the opening: a link, a
        // folder, or a file another start created first.
        {ELOOP, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Tenu},
        {EISDIR, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Tenu},
        {EEXIST, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Tenu},
        {ENXIO, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Tenu},
        {ENOLCK, VerrouillageRefuse::Verrou, EtatVerrouFichier::SansVerrou},
        {EOPNOTSUPP, VerrouillageRefuse::Verrou, EtatVerrouFichier::SansVerrou},
        {ENOTSUP, VerrouillageRefuse::Verrou, EtatVerrouFichier::SansVerrou},
        {EINVAL, VerrouillageRefuse::Verrou, EtatVerrouFichier::SansVerrou},
        {ENOSYS, VerrouillageRefuse::Verrou, EtatVerrouFichier::SansVerrou},
        {ENOMEM, VerrouillageRefuse::Verrou, EtatVerrouFichier::Penurie},
        {ENOBUFS, VerrouillageRefuse::Verrou, EtatVerrouFichier::Penurie},
        {EMFILE, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Penurie},
        {ENFILE, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Penurie},
        {ENOMEM, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Penurie},
        {ENOBUFS, VerrouillageRefuse::Ouverture, EtatVerrouFichier::Penurie},
        {EROFS, VerrouillageRefuse::Ouverture, EtatVerrouFichier::NonCreable},
        {ENOSPC, VerrouillageRefuse::Ouverture, EtatVerrouFichier::NonCreable},
        {EACCES, VerrouillageRefuse::Ouverture, EtatVerrouFichier::NonCreable},
    };
    qvtest::DossierTest d;
    const QString chemin = d.fichier(QStringLiteral("qvlog.lck"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.appel == VerrouillageRefuse::Verrou ? "flock " : "open ") + std::strerror(c.erreur));
        const int avant = DescripteursOuverts();
        EtatVerrouFichier etat = EtatVerrouFichier::Pris;
        int erreur = -1;
        {
            const VerrouillageRefuse refus(c.erreur, c.appel);
            EXPECT_EQ(PrendreVerrouFichier(chemin, 0644, etat, &erreur), -1);
            EXPECT_GE(refus.Refus(), 1);
        }
        EXPECT_EQ(int(etat), int(c.etat));
        EXPECT_EQ(erreur, c.etat == EtatVerrouFichier::Tenu ? 0 : c.erreur);
        EXPECT_EQ(DescripteursOuverts(), avant);
        // The system's own calls are back: the lock is taken.
        const int fd = PrendreVerrouFichier(chemin, 0644, etat, &erreur);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(int(etat), int(EtatVerrouFichier::Pris));
        ::close(fd);
    }
}

// A process that has used up its descriptors, for real: the lock file
// cannot be opened, a shortage that a closed descriptor ends.
TEST(VerrouFichier, SansDescripteurLibreCEstUnePenurie)
{
    qvtest::DossierTest d;
    const QString chemin = d.fichier(QStringLiteral("qvlog.lck"));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const struct rlimit limite {64, 64};
        if (::setrlimit(RLIMIT_NOFILE, &limite) != 0)
            ::_exit(10);
        int dernier = -1;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            dernier = fd;
        if (errno != EMFILE || dernier < 0)
            ::_exit(11);
        EtatVerrouFichier etat = EtatVerrouFichier::Pris;
        int erreur = 0;
        if (PrendreVerrouFichier(chemin, 0644, etat, &erreur) != -1 || etat != EtatVerrouFichier::Penurie
            || erreur != EMFILE)
            ::_exit(12);
        ::close(dernier);
        const int fd = PrendreVerrouFichier(chemin, 0644, etat, &erreur);
        ::_exit(fd >= 0 && etat == EtatVerrouFichier::Pris ? 0 : 13);
    }
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

namespace {

// A lock file another user left, read-only to this one, on a disk that
// shares its locks with other machines (NFS): writing it is refused, and an
// exclusive lock is refused to a file open only for reading.
int OuvrirSansEcriture(const char* Chemin, int Drapeaux, mode_t Mode)
{
    if ((Drapeaux & O_ACCMODE) != O_RDONLY) {
        errno = EACCES;
        return -1;
    }
    return ::open(Chemin, Drapeaux, Mode);
}

int VerrouillerSiEcrit(int Fd, int Operation)
{
    if ((::fcntl(Fd, F_GETFL) & O_ACCMODE) == O_RDONLY && (Operation & LOCK_EX)) {
        errno = EBADF;
        return -1;
    }
    return ::flock(Fd, Operation);
}

} // namespace

// There the lock needs the writing refused to this user: said as such,
// not as a disk that keeps no lock, nor as a copy that holds it.
TEST(VerrouFichier, UnDisquePartageQuiNeVerrouillePasEnLectureLeDitFermeALEcriture)
{
    qvtest::DossierTest d;
    d.ecrire(QStringLiteral("qvlog.lck"), "");
    const int avant = DescripteursOuverts();
    DefinirVerrouillageSysteme(OuvrirSansEcriture, VerrouillerSiEcrit);
    EtatVerrouFichier etat = EtatVerrouFichier::Pris;
    int erreur = 0;
    const int fd = PrendreVerrouFichier(d.fichier(QStringLiteral("qvlog.lck")), 0644, etat, &erreur);
    DefinirVerrouillageSysteme(nullptr, nullptr);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(int(etat), int(EtatVerrouFichier::NonCreable));
    EXPECT_EQ(erreur, EACCES);
    EXPECT_EQ(DescripteursOuverts(), avant);
}

namespace {

// The holder before this start lets go of its file (removes it, then
// closes it) and a third start makes the name's new file and holds it,
// all between this start's opening and its lock.
QByteArray cheminRelais;
int tenuParLeTroisieme = -1;

int PrendreApresLeRelais(int Fd, int Operation)
{
    struct stat ouvert {};
    if (tenuParLeTroisieme < 0 && (Operation & LOCK_EX) && ::fstat(Fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode)) {
        ::unlink(cheminRelais.constData());
        tenuParLeTroisieme = ::open(cheminRelais.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (tenuParLeTroisieme >= 0)
            ::flock(tenuParLeTroisieme, LOCK_EX | LOCK_NB);
    }
    return ::flock(Fd, Operation);
}

} // namespace

// The lock taken on a file its name no longer designates guards nothing:
// the start is told the lock is held, and only one start holds the file
// the name designates.
TEST(VerrouFichier, UnVerrouPrisSurUnFichierRetireEntreTempsNeComptePas)
{
    qvtest::DossierTest d;
    const QString chemin = d.fichier(QStringLiteral("qvlog.lck"));
    cheminRelais = QFile::encodeName(chemin);
    tenuParLeTroisieme = -1;
    d.ecrire(QStringLiteral("qvlog.lck"), "");
    const int avant = DescripteursOuverts();
    EtatVerrouFichier etat = EtatVerrouFichier::Pris;
    DefinirVerrouillageSysteme(nullptr, PrendreApresLeRelais);
    const int fd = PrendreVerrouFichier(chemin, 0644, etat);
    DefinirVerrouillageSysteme(nullptr, nullptr);
    ASSERT_GE(tenuParLeTroisieme, 0);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(int(etat), int(EtatVerrouFichier::Tenu));
    EXPECT_EQ(DescripteursOuverts(), avant + 1);
    // The third start holds it: refused again; let go, it is taken.
    EXPECT_EQ(PrendreVerrouFichier(chemin, 0644, etat), -1);
    ::close(tenuParLeTroisieme);
    const int pris = PrendreVerrouFichier(chemin, 0644, etat);
    EXPECT_GE(pris, 0);
    EXPECT_EQ(int(etat), int(EtatVerrouFichier::Pris));
    if (pris >= 0)
        ::close(pris);
    if (fd >= 0)
        ::close(fd);
}
