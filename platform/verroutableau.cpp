#include "platform/verroutableau.h"

#include "platform/boitemessage.h"
#include "platform/dossierouvert.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/nomstemporaires.h"
#include "platform/posteverroutableau.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verrousexecution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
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

// Judges the lock file Fd of the open folder Dossier, its lock seen free:
// Libre where its record proves its holder gone, Ancien where the holder
// has not kept it young, Tenu otherwise (a holder through a view that keeps
// its lock to itself). Rajeuni, when given, receives when it was last kept
// young, for Ancien and Tenu, as the folder's clock tells its age.
VerrouTableauVu JugerVerrouLibre(int Fd, int Dossier, std::optional<qint64>* Rajeuni = nullptr)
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
    // The holder's refresh is stamped by the folder's file system, so only
    // the folder's clock measures its age: this workstation's may be hours
    // off, and so may the holder's.
    const std::optional<qint64> maintenant = Dossier >= 0 ? SonderDossier(Dossier) : std::nullopt;
    if (!maintenant)
        return VerrouTableauVu::Tenu;
    if (Rajeuni)
        *Rajeuni = qint64(etat.st_mtim.tv_sec);
    return *maintenant - etat.st_mtim.tv_sec >= kAgeRestesAbandonnes ? VerrouTableauVu::Ancien
                                                                      : VerrouTableauVu::Tenu;
}

// One attempt series at the lock file Chemin (Nom, its path), added to the
// list when taken. Called under the list's guard.
bool PrendreVerrouTableau(const QString& Nom, const QByteArray& Chemin, const QString& Libelle)
{
    const struct timespec pause {0, kPauseNs};
    for (int essai = 0; essai < kEssais; ++essai) {
        EtatVerrouFichier etat = EtatVerrouFichier::Tenu;
        const int fd = PrendreVerrouFichier(Nom, kModeVerrou, etat, nullptr);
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
        if (ouvert.st_uid != ::geteuid() && RetirerFichierOuvert(AT_FDCWD, Chemin, ouvertFd))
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
        verrous.Liste().push_back({Chemin, fd, ouvert.st_dev, ouvert.st_ino, 1, Libelle});
        return true;
    }
    return false;
}

// What a run that finds its table's lock file taken from under it tells
// the user: the other copy may have opened the table meanwhile, and each
// copy's save would now replace the other's work.
QString TexteVerrouPerdu(const QString& Libelle, const QString& Poste)
{
    return QStringLiteral("Attention : ") + Libelle
           + QStringLiteral(" a peut-être été ouvert dans une autre copie de Quarvelo")
           + (Poste.isEmpty() ? QString() : QStringLiteral(", sur le poste ") + Poste)
           + QStringLiteral(" : ce poste ne l'a plus signalé ouvert pendant plus d'une heure (une mise en "
                            "veille, par exemple), et il n'est plus réservé à cette fenêtre. Fermez-le dans "
                            "l'une des deux copies : chacune enregistrerait par-dessus le travail de l'autre.");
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

bool TenirVerrouTableau(const QString& CheminTableau, const QString& Designation)
{
    RajeunirPlusTard();
    const QString nom = CheminVerrouTableau(CheminTableau);
    const QByteArray chemin = QFile::encodeName(nom);
    // A lock free to this view that its holder keeps young is that holder's
    // through another view: never taken over (this run's own is Aucun).
    if (RegarderVerrouTableau(CheminTableau) == VerrouTableauVu::Tenu)
        return false;
    const auto garde = verrous.Garde();
    std::vector<VerrouExecution>& liste = verrous.Liste();
    for (auto it = liste.begin(); it != liste.end(); ++it) {
        if (it->Chemin != chemin)
            continue;
        if (it->Fd >= 0 && DesigneEncore(it->Fd, it->Chemin)) {
            TVerrousExecution::Rajeunir(it->Fd);
            return true;
        }
        if (it->Fd >= 0)
            ::close(it->Fd);
        liste.erase(it);
        break;
    }
    return PrendreVerrouTableau(nom, chemin,
                                Designation.isEmpty()
                                    ? QStringLiteral("le tableau ") + QDir::toNativeSeparators(CheminTableau)
                                    : Designation);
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

VerrouTableauVu RegarderVerrouTableau(const QString& CheminTableau, std::optional<qint64>* Rajeuni)
{
    if (Rajeuni)
        Rajeuni->reset();
    const QString nom = CheminVerrouTableau(CheminTableau);
    const QByteArray chemin = QFile::encodeName(nom);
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
    const Descripteur dossier = OuvrirDossier(QFileInfo(nom).absolutePath());
    return JugerVerrouLibre(fd, dossier.fd(), Rajeuni);
}

bool VerrouTableauTenuAilleurs(const QString& CheminTableau)
{
    return RegarderVerrouTableau(CheminTableau) == VerrouTableauVu::Tenu;
}

void RajeunirVerrousTableaux()
{
    QStringList avis;
    {
        const auto garde = verrous.Garde();
        std::vector<VerrouExecution>& liste = verrous.Liste();
        std::vector<VerrouExecution> repris;
        for (auto it = liste.begin(); it != liste.end();) {
            if (it->Fd >= 0 && DesigneEncore(it->Fd, it->Chemin)) {
                TVerrousExecution::Rajeunir(it->Fd);
                ++it;
                continue;
            }
            // A view that cannot reach its folder now says nothing of the
            // file: it is looked at again next time.
            struct stat present {};
            const bool absent = ::lstat(it->Chemin.constData(), &present) != 0;
            if (absent && errno != ENOENT) {
                ++it;
                continue;
            }
            repris.push_back(*it);
            it = liste.erase(it);
        }
        for (VerrouExecution& verrou : repris) {
            const bool averti = verrou.Fd < 0;
            if (verrou.Fd >= 0)
                ::close(verrou.Fd);
            verrou.Fd = -1;
            // Another copy's lock file in its place (it took this one for a
            // leftover, then opened the table) is never taken over, even
            // where its lock is free to this view.
            struct stat present {};
            const QString nom = QFile::decodeName(verrou.Chemin);
            if (::lstat(verrou.Chemin.constData(), &present) != 0 && errno == ENOENT
                && PrendreVerrouTableau(nom, verrou.Chemin, verrou.Libelle))
                continue;
            // Wanted still: taken again once free, and said once.
            if (!averti)
                avis.append(TexteVerrouPerdu(verrou.Libelle, LirePosteVerrou(nom)));
            liste.push_back(verrou);
        }
    }
    // Said once the list is let go: a box waits for the user.
    for (const QString& texte : avis)
        AfficherMessage(TypeMessage::Avertissement, texte);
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
    RetirerVerrouLibre(Dossier, QFile::encodeName(Nom), nullptr, [Dossier](int Fd) {
        return JugerVerrouLibre(Fd, Dossier) != VerrouTableauVu::Tenu;
    });
    return true;
}

} // namespace qv
