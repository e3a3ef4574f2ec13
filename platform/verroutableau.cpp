#include "platform/verroutableau.h"

#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/nomstemporaires.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verrousexecution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <ctime>
#include <vector>

#include <fcntl.h>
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

// The locks this run holds, one by table file. A forked child is not the
// copy that has the tables open: it holds none of them. The run's end
// removes them: the next opening finds no mark to ask about from a copy
// that closed.
TVerrousExecution verrous;

// Whether this run holds the lock of the opened file Etat describes. Called
// under the list's guard.
bool TenuParCetteExecution(const struct stat& Etat)
{
    for (const VerrouExecution& verrou : verrous.Liste()) {
        struct stat tenu {};
        if (::fstat(verrou.Fd, &tenu) == 0 && MemeFichier(tenu, Etat))
            return true;
    }
    return false;
}

// A table may stay open for days, and a version that knows no lock judges
// the lock file by its age: the run keeps its locks young, well within that
// bound, on a timer of the program's event loop.
constexpr int kRajeunissementMs = 10 * 60 * 1000;
static_assert(qint64(kRajeunissementMs) / 1000 * 4 <= kAgeRestesAbandonnes);
int intervalleRajeunissement = kRajeunissementMs;
QPointer<QTimer> minuterieRajeunissement;

// Starts the timer, in the thread of the program's event loop; a run with
// none (a command-line tool) keeps its locks young only as it takes them.
void RajeunirPlusTard()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    if (!minuterieRajeunissement) {
        minuterieRajeunissement = new QTimer(application);
        minuterieRajeunissement->setObjectName(QString::fromLatin1(kNomMinuterieRajeunissement));
        QObject::connect(minuterieRajeunissement, &QTimer::timeout, [] { RajeunirVerrousTableaux(); });
    }
    if (minuterieRajeunissement->interval() != intervalleRajeunissement || !minuterieRajeunissement->isActive())
        minuterieRajeunissement->start(intervalleRajeunissement);
}

// The most a lock file holds: the workstation's line, then the holder's
// record.
constexpr qint64 kTailleMaxVerrou = 256 + kTailleMaxTemoin;

// Judges the lock file Fd, its lock seen free: Libre where its record
// proves its holder gone, Ancien where the holder has not kept it young,
// Tenu otherwise (a holder through a view that keeps its lock to itself).
VerrouTableauVu JugerVerrouLibre(int Fd)
{
    struct stat etat {};
    if (::fstat(Fd, &etat) != 0)
        return VerrouTableauVu::Tenu;
    if (etat.st_size <= kTailleMaxVerrou) {
        char octets[kTailleMaxVerrou + 1];
        const ssize_t lus = ::pread(Fd, octets, sizeof octets, 0);
        if (lus > 0 && lus <= kTailleMaxVerrou) {
            const QByteArray lu(octets, lus);
            const qsizetype fin = lu.indexOf('\n');
            if (fin >= 0 && EcrivainCertainementParti(Fd, lu.mid(fin + 1)))
                return VerrouTableauVu::Libre;
        }
    }
    return ::time(nullptr) - etat.st_mtim.tv_sec >= kAgeRestesAbandonnes ? VerrouTableauVu::Ancien
                                                                        : VerrouTableauVu::Tenu;
}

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
    // No dot past the prefix, where every writer's name has two after its
    // workstation: a witness of a workstation named "ouvert-..." is no
    // table's lock.
    return Nom.size() > kDebutVerrou.size() + kFinVerrou.size() && Nom.startsWith(kDebutVerrou)
           && Nom.endsWith(kFinVerrou) && !Nom.contains(QLatin1Char('/'))
           && !Nom.mid(kDebutVerrou.size()).contains(QLatin1Char('.'));
}

bool TenirVerrouTableau(const QString& CheminTableau)
{
    RajeunirPlusTard();
    const QString nom = CheminVerrouTableau(CheminTableau);
    const QByteArray chemin = QFile::encodeName(nom);
    const auto garde = verrous.Garde();
    std::vector<VerrouExecution>& liste = verrous.Liste();
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        if (it->Chemin != chemin)
            continue;
        if (DesigneEncore(it->Fd, it->Chemin)) {
            ::futimens(it->Fd, nullptr);
            return true;
        }
        ::close(it->Fd);
        liste.erase(it);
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
        int ouvertFd = fd;
        if (ouvert.st_uid != ::geteuid() && RetirerFichierOuvert(AT_FDCWD, chemin, ouvertFd))
            continue;
        if (ouvertFd < 0)
            continue;
        // Readable by every user of the folder, whatever the umask made it.
        [[maybe_unused]] const int mode = ::fchmod(fd, kModeVerrou);
        // Who holds it, for whoever looks at the folder (the workstation
        // alone on its first line, for the user), then who it is and how it
        // sees the folder, for whoever judges a free lock.
        const QByteArray poste = NomPosteTravail().toUtf8() + '\n'
                                 + ContenuTemoin(PosteEncode(), ::getpid(), VueFichierSure(fd));
        if (ouvert.st_nlink == 1 && ::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t ecrits = ::pwrite(fd, poste.constData(), size_t(poste.size()), 0);
        }
        liste.push_back({chemin, fd, ouvert.st_dev, ouvert.st_ino, 1});
        return true;
    }
    return false;
}

void LacherVerrouTableau(const QString& CheminTableau)
{
    const QByteArray chemin = QFile::encodeName(CheminVerrouTableau(CheminTableau));
    const auto garde = verrous.Garde();
    std::vector<VerrouExecution>& liste = verrous.Liste();
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        if (it->Chemin != chemin)
            continue;
        // Removed while still held: no other copy can have taken it.
        TVerrousExecution::Lacher(*it);
        liste.erase(it);
        return;
    }
}

VerrouTableauVu RegarderVerrouTableau(const QString& CheminTableau)
{
    const QByteArray chemin = QFile::encodeName(CheminVerrouTableau(CheminTableau));
    const int fd = ::open(chemin.constData(), kOuvertureRegardVerrou);
    if (fd < 0)
        return VerrouTableauVu::Aucun;
    const Descripteur ouvertFd(fd);
    struct stat ouvert {};
    if (::fstat(fd, &ouvert) != 0 || !S_ISREG(ouvert.st_mode))
        return VerrouTableauVu::Aucun;
    {
        const auto garde = verrous.Garde();
        if (TenuParCetteExecution(ouvert))
            return VerrouTableauVu::Aucun;
    }
    // A shared lock, which reading allows everywhere (NFS refuses an
    // exclusive one on a file open for reading), and which the holder's
    // exclusive one refuses.
    if (EssayerVerrou(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? VerrouTableauVu::Tenu : VerrouTableauVu::Aucun;
    return JugerVerrouLibre(fd);
}

bool VerrouTableauTenuAilleurs(const QString& CheminTableau)
{
    return RegarderVerrouTableau(CheminTableau) == VerrouTableauVu::Tenu;
}

void RajeunirVerrousTableaux()
{
    verrous.Rajeunir();
}

void DefinirRajeunissementVerrousTableaux(int Ms)
{
    intervalleRajeunissement = Ms > 0 ? Ms : kRajeunissementMs;
    RajeunirPlusTard();
}

bool RangerVerrouTableau(int Dossier, const QString& Nom)
{
    if (!EstVerrouTableau(Nom))
        return false;
    // Free and its copy gone, it goes; held, by this run or another, or
    // free to this view only, it stays.
    RetirerVerrouLibre(Dossier, QFile::encodeName(Nom), nullptr, [](int Fd) {
        return JugerVerrouLibre(Fd) != VerrouTableauVu::Tenu;
    });
    return true;
}

} // namespace qv
