#include "commun/autreutilisateur.h"
#include "commun/dossierlectureseule.h"
#include "commun/dossiertest.h"
#include "commun/petitdisque.h"
#include "commun/verrousysteme.h"

#include "base/modefichier.h"
#include "base/semaphore.h"
#include "platform/horloge.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;

namespace {

// Runs Action in a child process and gives its exit code; the child never
// returns into the test runner.
template <typename Action>
int DansUnAutreProcessus(Action action)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(action());
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

constexpr int kDelaiEssai = 400;

} // namespace

TEST(Semaphore, UnSecondProcessusAttendLeDelaiPuisEstRefuse)
{
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    TSemaphore verrou(chemin, kDelaiEssai);
    EXPECT_EQ(verrou.Handle, -1);
    EXPECT_FALSE(QFileInfo::exists(chemin)); // creating the object touches nothing
    FileMode = ModeFichierLecture;
    ASSERT_TRUE(verrou.Verrouiller());
    EXPECT_EQ(FileMode, kModeFichierExclusif);
    EXPECT_GE(verrou.Handle, 0);
    EXPECT_TRUE(QFileInfo::exists(chemin));
    EXPECT_EQ(QFileInfo(chemin).size(), 0);

    QElapsedTimer attente;
    attente.start();
    // The wait sleeps between its tries: it costs the processor a small
    // part of the time it lasts (2 is a wait that spun).
    const int refuse = DansUnAutreProcessus([&] {
        TSemaphore autre(chemin, kDelaiEssai);
        if (autre.Verrouiller())
            return 0;
        const double processeurMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        return processeurMs < kDelaiEssai / 4 ? 1 : 2;
    });
    const qint64 ecoule = attente.elapsed();
    EXPECT_EQ(refuse, 1);
    EXPECT_GE(ecoule, kDelaiEssai - 20);
    EXPECT_LT(ecoule, kDelaiEssai + 1500);

    // Released, the next start takes it.
    verrou.Deverrouiller();
    FileMode = ModeFichierLecture;
    EXPECT_EQ(verrou.Handle, -1);
    EXPECT_FALSE(QFileInfo::exists(chemin));
    EXPECT_EQ(DansUnAutreProcessus([&] {
                  TSemaphore autre(chemin, kDelaiEssai);
                  return autre.Verrouiller() ? 0 : 1;
              }),
              0);
}

TEST(Semaphore, VerrouLaisseParUnProcessusMortPrisAussitot)
{
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    // The child takes the lock and dies without releasing it, file left behind.
    ASSERT_EQ(DansUnAutreProcessus([&] {
                  TSemaphore mort(chemin, kDelaiEssai);
                  return mort.Verrouiller() ? 0 : 1;
              }),
              0);
    ASSERT_TRUE(QFileInfo::exists(chemin));

    TSemaphore verrou(chemin, 1500);
    QElapsedTimer attente;
    attente.start();
    EXPECT_TRUE(verrou.Verrouiller());
    EXPECT_LT(attente.elapsed(), 200);
    verrou.Deverrouiller();
}

TEST(Semaphore, DeverrouillerDeuxFoisEtReprendreSonPropreVerrou)
{
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    TSemaphore verrou(chemin, 100);
    verrou.Deverrouiller(); // never held: nothing happens
    ASSERT_TRUE(verrou.Verrouiller());
    const int32_t handle = verrou.Handle;
    // A further attempt fails against its own open file and keeps it.
    EXPECT_FALSE(verrou.Verrouiller());
    EXPECT_EQ(verrou.Handle, handle);
    verrou.Deverrouiller();
    verrou.Deverrouiller();
    EXPECT_EQ(verrou.Handle, -1);
    EXPECT_FALSE(QFileInfo::exists(chemin));
}

TEST(Semaphore, DelaiNulOuNegatifNEssaiePas)
{
    DossierTest d;
    for (int delai : {0, -5}) {
        TSemaphore verrou(d.fichier(kNomFichierSemaphore), delai);
        EXPECT_FALSE(verrou.Verrouiller()) << delai;
        EXPECT_FALSE(QFileInfo::exists(d.fichier(kNomFichierSemaphore))) << delai;
    }
}

TEST(Semaphore, AttenteCommenceeAvantMinuitFinitAuPremierControleApres)
{
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    TSemaphore tenu(chemin, 100);
    ASSERT_TRUE(tenu.Verrouiller());

    int appels = 0;
    DefinirHorloge([&] {
        ++appels;
        const QDate jour(2026, 12, 15);
        return appels == 1 ? QDateTime(jour, QTime(23, 59, 59, 900)) : QDateTime(jour.addDays(1), QTime(0, 0, 0, 50));
    });
    TSemaphore autre(chemin, 60000);
    QElapsedTimer attente;
    attente.start();
    EXPECT_FALSE(autre.Verrouiller());
    EXPECT_LT(attente.elapsed(), 1000);
    DefinirHorloge({});
    tenu.Deverrouiller();
}

// What stands under the lock file's name and is not a lock file is put
// aside for one, never opened nor followed: what a link leads to stays as
// it was, or is not created; a FIFO holds nothing; a file that also has a
// name elsewhere keeps its bytes for that one.
TEST(Semaphore, CeQuiNEstPasUnFichierDeVerrouEstRemplaceSansToucherAuDehors)
{
    DossierTest d;
    DossierTest dehors;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    const QByteArray garde("dix-huit octets !!");
    const struct
    {
        const char* nom;
        std::function<bool()> poser;
    } cas[] = {
        {"lien vers un fichier", [&] { return QFile::link(dehors.fichier("garde"), chemin); }},
        {"lien sans cible", [&] { return QFile::link(dehors.fichier("absent"), chemin); }},
        {"FIFO", [&] { return ::mkfifo(QFile::encodeName(chemin).constData(), 0644) == 0; }},
        {"second nom", [&] {
             return ::link(QFile::encodeName(dehors.fichier("garde")).constData(), QFile::encodeName(chemin).constData())
                    == 0;
         }},
    };
    for (const auto& c : cas) {
        dehors.ecrire("garde", garde);
        ASSERT_TRUE(c.poser()) << c.nom;
        TSemaphore verrou(chemin, kDelaiEssai);
        QElapsedTimer attente;
        attente.start();
        ASSERT_TRUE(verrou.Verrouiller()) << c.nom;
        EXPECT_LT(attente.elapsed(), 200) << c.nom;
        // Held on the regular file that the name now holds.
        struct stat tenu {};
        struct stat nomme {};
        ASSERT_EQ(::fstat(verrou.Handle, &tenu), 0);
        ASSERT_EQ(::lstat(QFile::encodeName(chemin).constData(), &nomme), 0) << c.nom;
        EXPECT_TRUE(S_ISREG(nomme.st_mode)) << c.nom;
        EXPECT_EQ(tenu.st_ino, nomme.st_ino) << c.nom;
        EXPECT_EQ(dehors.lire("garde"), garde) << c.nom;
        EXPECT_FALSE(QFileInfo::exists(dehors.fichier("absent"))) << c.nom;
        verrou.Deverrouiller();
        EXPECT_EQ(dehors.lire("garde"), garde) << c.nom;
        EXPECT_FALSE(QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink()) << c.nom;
    }
}

// A folder cannot be made a lock file: refused at once, without the wait
// of a lock held elsewhere, and left as it is.
TEST(Semaphore, DossierAuNomDuVerrouRefuseAussitot)
{
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    d.ecrire(kNomFichierSemaphore + "/dedans", "contenu");
    TSemaphore verrou(chemin, kDelaiEssai);
    QElapsedTimer attente;
    attente.start();
    EXPECT_FALSE(verrou.Verrouiller());
    EXPECT_LT(attente.elapsed(), kDelaiEssai / 2);
    EXPECT_EQ(verrou.Etat, EtatVerrouFichier::Irremplacable);
    EXPECT_EQ(verrou.Handle, -1);
    EXPECT_EQ(d.lire(kNomFichierSemaphore + "/dedans"), QByteArray("contenu"));
}

namespace {

// Verrouiller on Chemin ends at once, refused with the system's error
// Erreur, as no lock file can be made there; nothing is created.
void AttendreRefusImmediat(const QString& Chemin, int Erreur)
{
    TSemaphore verrou(Chemin, kDelaiEssai);
    QElapsedTimer attente;
    attente.start();
    EXPECT_FALSE(verrou.Verrouiller());
    EXPECT_LT(attente.elapsed(), kDelaiEssai / 2);
    EXPECT_EQ(verrou.Erreur, Erreur) << std::strerror(verrou.Erreur);
    EXPECT_EQ(verrou.Etat, EtatVerrouFichier::NonCreable);
    EXPECT_EQ(verrou.Handle, -1);
    EXPECT_FALSE(QFileInfo::exists(Chemin));
}

} // namespace

// A folder where no lock file can be created holds no lock of another
// copy: refused at once with the reason, not after the wait. A lock file
// left there before it became read-only still takes the lock, which needs
// no more than reading.
TEST(Semaphore, DossierEnLectureSeuleRefuseAussitotAvecSaRaison)
{
    qvtest::DossierLectureSeule vide;
    EXIGER_LECTURE_SEULE(vide);
    AttendreRefusImmediat(vide.fichier(kNomFichierSemaphore), vide.erreurCreation());

    const qvtest::DossierLectureSeule laisse({kNomFichierSemaphore});
    EXIGER_LECTURE_SEULE(laisse);
    TSemaphore verrou(laisse.fichier(kNomFichierSemaphore), kDelaiEssai);
    EXPECT_TRUE(verrou.Verrouiller());
    EXPECT_EQ(verrou.Erreur, 0);
    EXPECT_EQ(DansUnAutreProcessus([&] {
                  TSemaphore autre(verrou.NomFichier, 100);
                  return autre.Verrouiller() ? 0 : autre.Etat == EtatVerrouFichier::Tenu ? 1 : 2;
              }),
              1); // held: the other copy waits, then is refused as one
    verrou.Deverrouiller();
}

// The same for a folder that is gone, and for a disk that has no room
// left for one more file.
TEST(Semaphore, DossierDisparuOuDisquePleinRefuseAussitot)
{
    DossierTest d;
    const qvtest::PetitDisque sansPlace(64, 1); // its root folder takes its one file
    std::vector<std::pair<QString, int>> cas = {{d.fichier("parti/" + kNomFichierSemaphore), ENOENT}};
    if (sansPlace.monte())
        cas.emplace_back(sansPlace.chemin() + kNomFichierSemaphore, ENOSPC);
    for (const auto& [chemin, erreur] : cas) {
        SCOPED_TRACE(chemin.toStdString());
        AttendreRefusImmediat(chemin, erreur);
    }
    EXPECT_FALSE(QFileInfo::exists(d.fichier("parti")));
}

// A folder this user may read but not write: no lock file can be created
// there, but one another user left is locked through reading. Root writes
// anywhere: the check runs as "nobody" in a child.
TEST(Semaphore, DossierFermeALUtilisateurRefuseAussitotMaisSonFichierLaisseSeVerrouille)
{
    constexpr uid_t kPersonne = 65534;
    const bool root = ::geteuid() == 0;
    for (const bool laisse : {false, true}) {
        SCOPED_TRACE(laisse ? "lock file left" : "empty");
        DossierTest d;
        const QString chemin = d.fichier(kNomFichierSemaphore);
        if (laisse) {
            d.ecrire(kNomFichierSemaphore, "");
            ASSERT_TRUE(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                          | QFileDevice::ReadOther));
        }
        const QByteArray dossier = QFile::encodeName(d.chemin());
        if (root) {
            ASSERT_EQ(::chown(dossier.constData(), kPersonne, kPersonne), 0);
        }
        ASSERT_EQ(::chmod(dossier.constData(), 0555), 0);
        const int issue = DansUnAutreProcessus([&] {
            if (root && (::setgid(kPersonne) != 0 || ::setuid(kPersonne) != 0))
                return 10;
            TSemaphore verrou(chemin, kDelaiEssai);
            QElapsedTimer attente;
            attente.start();
            const bool pris = verrou.Verrouiller();
            if (attente.elapsed() >= kDelaiEssai / 2)
                return 11;
            if (laisse)
                return pris && verrou.Erreur == 0 ? 0 : 12;
            return !pris && verrou.Etat == EtatVerrouFichier::NonCreable && verrou.Erreur == EACCES
                           && !QFileInfo::exists(chemin)
                       ? 0
                       : 13;
        });
        ::chmod(dossier.constData(), 0700);
        EXPECT_EQ(issue, 0);
    }
}

// A disk that keeps no lock (a file system that refuses them) holds no
// lock of another copy either: refused at once, with the system's reason,
// whatever the words the system uses for it.
TEST(Semaphore, DisqueSansVerrouRefuseAussitotAvecSaRaison)
{
    for (const int erreur : {ENOLCK, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(std::strerror(erreur));
        DossierTest d;
        const qvtest::VerrouillageRefuse sansVerrou(erreur);
        TSemaphore verrou(d.fichier(kNomFichierSemaphore), kDelaiEssai);
        QElapsedTimer attente;
        attente.start();
        EXPECT_FALSE(verrou.Verrouiller());
        EXPECT_LT(attente.elapsed(), kDelaiEssai / 2);
        EXPECT_EQ(sansVerrou.Refus(), 1);
        EXPECT_EQ(verrou.Etat, EtatVerrouFichier::SansVerrou);
        EXPECT_EQ(verrou.Erreur, erreur);
        EXPECT_EQ(verrou.Handle, -1);
    }
}

// A system short of descriptors or memory may give them in a moment: the
// lock is tried again within the delay, taken once the shortage ends, and
// said as a shortage when it lasts.
TEST(Semaphore, UnePenurieEstAttendueDansLeDelaiPuisDite)
{
    using qvtest::VerrouillageRefuse;
    DossierTest d;
    const QString chemin = d.fichier(kNomFichierSemaphore);
    {
        const VerrouillageRefuse passagere(EMFILE, VerrouillageRefuse::Ouverture, 3);
        TSemaphore verrou(chemin, kDelaiEssai);
        EXPECT_TRUE(verrou.Verrouiller());
        EXPECT_EQ(passagere.Refus(), 3);
        EXPECT_EQ(verrou.Etat, EtatVerrouFichier::Pris);
        verrou.Deverrouiller();
    }
    for (const auto& [erreur, appel] : {std::pair{ENFILE, VerrouillageRefuse::Ouverture},
                                         std::pair{ENOMEM, VerrouillageRefuse::Verrou}}) {
        SCOPED_TRACE(std::strerror(erreur));
        const VerrouillageRefuse durable(erreur, appel);
        TSemaphore verrou(chemin, kDelaiEssai);
        QElapsedTimer attente;
        attente.start();
        EXPECT_FALSE(verrou.Verrouiller());
        // Measured between times of day as well, the wait may end a
        // millisecond before this timer's count.
        EXPECT_GE(attente.elapsed(), kDelaiEssai * 9 / 10);
        EXPECT_GT(durable.Refus(), 3);
        EXPECT_EQ(verrou.Etat, EtatVerrouFichier::Penurie);
        EXPECT_EQ(verrou.Erreur, erreur);
        EXPECT_EQ(verrou.Handle, -1);
    }
}

namespace {

using qvtest::kPremierUtilisateur;
using qvtest::kSecondUtilisateur;

constexpr const char* kRaisonDeuxUtilisateurs = "needs root, to play two users of one group";

// The program folder of the issue: shared by both users' group, 2770.
struct ProgrammePartage
{
    DossierTest d;
    QString dossier = d.fichier("programme");
    QString chemin = dossier + QLatin1Char('/') + kNomFichierSemaphore;
    bool pret = qvtest::PreparerDossierPartage(d.chemin(), dossier);

    QStringList Noms() const
    {
        return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// What the other user's start ends on, under umask 077: true when it goes
// as Attendu says (held: the lock taken, and kept by the run; otherwise
// refused in Etat).
bool DemarrerEnTantQue(const qvtest::Utilisateur& Qui, const QString& Chemin, bool Pris,
                       EtatVerrouFichier Etat = EtatVerrouFichier::Tenu)
{
    return qvtest::EnTantQue(Qui, 077, [&] {
        TSemaphore verrou(Chemin, 200);
        const bool pris = verrou.Verrouiller();
        return pris == Pris && (Pris || verrou.Etat == Etat);
    });
}

} // namespace

// Two users of the machine, a program folder 2770, the first under umask
// 077: while the first runs, the second's start is told that a copy runs;
// once that run is killed, its file left there, the second starts, and
// the first again after the second's run is gone in turn.
TEST(SemaphorePartage, LeVerrouDUnAutreUtilisateurDitQuUneCopieTourneEtNeBloquePasUneFoisParti)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonDeuxUtilisateurs;
    ProgrammePartage p;
    if (!p.pret)
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    qvtest::RunEnTantQue premier(kPremierUtilisateur, [&] {
        auto* verrou = new TSemaphore(p.chemin, kDelaiEssai); // the run's, for as long as it lives
        return verrou->Verrouiller() ? verrou->Handle : -1;
    });
    ASSERT_TRUE(premier.Tient());
    // Open to the group that shares the folder, whatever the umask.
    EXPECT_EQ(qvtest::ModeDe(p.chemin) & 0660u, 0660u);
    EXPECT_EQ(qvtest::GroupeDe(p.chemin), qvtest::kGroupePartage);
    EXPECT_TRUE(DemarrerEnTantQue(kSecondUtilisateur, p.chemin, false, EtatVerrouFichier::Tenu));

    premier.Tuer();
    ASSERT_TRUE(QFileInfo::exists(p.chemin));
    // Not released (the run is killed): its file stays, the second user's.
    EXPECT_TRUE(DemarrerEnTantQue(kSecondUtilisateur, p.chemin, true));
    EXPECT_TRUE(DemarrerEnTantQue(kPremierUtilisateur, p.chemin, true));
}

// A lock file an earlier version left closed to the other user (0600,
// made under umask 077): held by a run of its owner, the other's start is
// told that a copy runs and the file stays as it is; left by a run that is
// gone, a new lock file takes its place, with nothing else left behind.
TEST(SemaphorePartage, UnVerrouLaisseFermeParUnAutreUtilisateurEstRemplaceSIlNEstPlusTenu)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonDeuxUtilisateurs;
    if (VerrouSelonSysteme(0) == VerrouListe::Inconnu)
        GTEST_SKIP() << "the system's list of locks leaves holders out here (another PID namespace)";
    ProgrammePartage p;
    if (!p.pret)
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    const QByteArray nom = QFile::encodeName(p.chemin);
    {
        // The earlier version's run: it locks its 0600 file and opens it to no one.
        qvtest::RunEnTantQue ancien(kPremierUtilisateur, [&] {
            const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? fd : -1;
        });
        ASSERT_TRUE(ancien.Tient());
        ASSERT_EQ(qvtest::ModeDe(p.chemin), 0600u);
        EXPECT_TRUE(DemarrerEnTantQue(kSecondUtilisateur, p.chemin, false, EtatVerrouFichier::Tenu));
        EXPECT_EQ(QFileInfo(p.chemin).ownerId(), kPremierUtilisateur.Uid);
        EXPECT_EQ(p.Noms(), QStringList{kNomFichierSemaphore});
    }
    struct stat laisse {};
    ASSERT_EQ(::stat(nom.constData(), &laisse), 0);
    EXPECT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 077, [&] {
        TSemaphore verrou(p.chemin, 200);
        struct stat tenu {};
        struct stat nomme {};
        return verrou.Verrouiller() && ::fstat(verrou.Handle, &tenu) == 0 && ::stat(nom.constData(), &nomme) == 0
               && MemeFichier(tenu, nomme) && !MemeFichier(tenu, laisse);
    }));
    EXPECT_EQ(QFileInfo(p.chemin).ownerId(), kSecondUtilisateur.Uid);
    EXPECT_EQ(p.Noms(), QStringList{kNomFichierSemaphore});
}

// The replacement judges the old file again once it is out of the name: a
// run of its owner that took it meanwhile gets it back under its name, and
// this start is told a copy runs. Where the system cannot list every
// holder (another PID namespace), the file is not touched, and the refusal
// names it as another user's.
TEST(SemaphorePartage, UnVerrouRepriseEntreTempsOuSansListeSureResteEnPlace)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonDeuxUtilisateurs;
    static int regards = 0;
    const struct
    {
        const char* nom;
        ListeVerrous liste;
        EtatVerrouFichier etat;
    } cas[] = {
        {"taken meanwhile", [](ino_t) { return ++regards == 1 ? VerrouListe::Libre : VerrouListe::Tenu; },
         EtatVerrouFichier::Tenu},
        {"no sure list", [](ino_t) { return VerrouListe::Inconnu; }, EtatVerrouFichier::NonCreable},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ProgrammePartage p;
        if (!p.pret)
            GTEST_SKIP() << qvtest::kRaisonDossierPartage;
        const QByteArray nom = QFile::encodeName(p.chemin);
        ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
            const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            return fd >= 0 && ::close(fd) == 0;
        }));
        struct stat avant {};
        ASSERT_EQ(::stat(nom.constData(), &avant), 0);
        EXPECT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 077, [&] {
            regards = 0;
            DefinirListeVerrous(c.liste);
            TSemaphore verrou(p.chemin, 100);
            return !verrou.Verrouiller() && verrou.Etat == c.etat
                   && (c.etat == EtatVerrouFichier::Tenu || verrou.Erreur == EACCES);
        }));
        struct stat apres {};
        ASSERT_EQ(::stat(nom.constData(), &apres), 0);
        EXPECT_TRUE(MemeFichier(avant, apres));
        EXPECT_EQ(p.Noms(), QStringList{kNomFichierSemaphore});
    }
}

// The system's list names a file while a lock is held on it, and no longer
// once it is let go.
TEST(SemaphorePartage, LaListeDuSystemeNommeUnFichierTantQuIlEstVerrouille)
{
    if (VerrouSelonSysteme(0) == VerrouListe::Inconnu)
        GTEST_SKIP() << "the system's list of locks leaves holders out here (another PID namespace)";
    DossierTest d;
    d.ecrire("verrou", "");
    const int fd = ::open(QFile::encodeName(d.fichier("verrou")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat etat {};
    ASSERT_EQ(::fstat(fd, &etat), 0);
    EXPECT_EQ(VerrouSelonSysteme(etat.st_ino), VerrouListe::Libre);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(VerrouSelonSysteme(etat.st_ino), VerrouListe::Tenu);
    ASSERT_EQ(::flock(fd, LOCK_UN), 0);
    EXPECT_EQ(VerrouSelonSysteme(etat.st_ino), VerrouListe::Libre);
    ::close(fd);
}
