// The lock a copy holds on a table it has open: seen by every copy of the
// workstation, whatever the user or the umask, and named so that nothing
// the program scans takes it for data.
#include "commun/autrecopie.h"
#include "commun/dossiertest.h"
#include "commun/horlogedecalee.h"
#include "commun/nomsvus.h"
#include "commun/vuefuse.h"

#include "base/archive.h"
#include "base/fichiersoutils.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/nomstemporaires.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::AutreCopieTableau;
using qvtest::DossierTest;

namespace {

constexpr uid_t kPersonne = 65534;
constexpr uid_t kAutre = 65533;

// Action's answer (0 to 255) in a child, as the user Uid when given.
int DansUnEnfant(const std::function<int()>& Action, uid_t Uid = uid_t(-1))
{
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        if (Uid != uid_t(-1) && (::setgid(Uid) != 0 || ::setuid(Uid) != 0))
            ::_exit(200);
        ::_exit(Action());
    }
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// The test's folder opened to every user: its temporary folder is the
// owner's alone.
void OuvrirATous(const DossierTest& d)
{
    ASSERT_EQ(::chmod(QFile::encodeName(d.chemin()).constData(), 0777), 0);
}

mode_t Mode(const QString& Chemin)
{
    struct stat s {};
    return ::stat(QFile::encodeName(Chemin).constData(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

} // namespace

// An owner whose umask keeps its files to itself still makes a lock every
// user can test: another user of the machine sees the table held, and
// free once the owner has closed it.
TEST(VerrouTableau, UnAutreUtilisateurLeVoitTenuQuelQueSoitLUmask)
{
    const bool root = ::geteuid() == 0;
    for (const mode_t umask : {mode_t(077), mode_t(022)}) {
        SCOPED_TRACE(umask);
        DossierTest d;
        OuvrirATous(d);
        d.ecrire("tableau.1", "t");
        const QString tableau = d.fichier("tableau.1");
        AutreCopieTableau porteur(tableau, uid_t(-1), umask, false);
        ASSERT_TRUE(porteur.Ouverte());
        EXPECT_EQ(Mode(CheminVerrouTableau(tableau)), mode_t(0644));
        const auto tenu = [&tableau] { return VerrouTableauTenuAilleurs(tableau) ? 1 : 0; };
        EXPECT_EQ(DansUnEnfant(tenu, root ? kPersonne : uid_t(-1)), 1);
        porteur.Fermer();
        EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(tableau)));
        EXPECT_EQ(DansUnEnfant(tenu, root ? kPersonne : uid_t(-1)), 0);
    }
}

// Another user's copy was killed with the table open: its free lock file is
// this user's to replace, by one it owns, writes its workstation in, and
// holds (reading alone would not carry an exclusive lock on NFS).
TEST(VerrouTableau, UnVerrouLibreDUnAutreUtilisateurEstRemplace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "two users are needed";
    DossierTest d;
    OuvrirATous(d);
    d.ecrire("Synth.3", "t");
    const QString tableau = d.fichier("Synth.3");
    const QString verrou = CheminVerrouTableau(tableau);
    {
        AutreCopieTableau tue(tableau, kPersonne, 077, false);
        ASSERT_TRUE(tue.Ouverte());
        tue.Tuer();
    }
    struct stat laisse {};
    ASSERT_EQ(::stat(QFile::encodeName(verrou).constData(), &laisse), 0);
    ASSERT_EQ(laisse.st_uid, kPersonne);
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    AutreCopieTableau preneur(tableau, kAutre, 022, false);
    DefinirNomPosteTravail(QString());
    ASSERT_TRUE(preneur.Ouverte());
    struct stat pris {};
    ASSERT_EQ(::stat(QFile::encodeName(verrou).constData(), &pris), 0);
    EXPECT_EQ(pris.st_uid, kAutre);
    EXPECT_EQ(pris.st_mode & 07777, mode_t(0644));
    EXPECT_TRUE(d.lire(QFileInfo(verrou).fileName()).startsWith("POSTE-B\n"));
    EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
}

// The lock's name is the program's own hidden temporary kind, one per
// table file whatever its case, and no mask the program lists or archives
// a data set with, nor a table's, takes it.
TEST(VerrouTableau, UnNomParTableauQuAucunMasqueNePrend)
{
    const QStringList tableaux{"tableau.1", "Synth.12", "table.tab", "vurorer.3", "pedago.3", "tableau.-1",
                               "été 3.txt"};
    QStringList masques{"tableau.*", "Synth.*", "tab*.*", "vurorer.*", "pedago.*"};
    for (const MasqueArchive& m : MasquesArchive())
        masques.append(m.Nom);
    QStringList noms;
    for (const QString& tableau : tableaux) {
        SCOPED_TRACE(tableau.toStdString());
        const QString nom = NomVerrouTableau("/donnees/Synth/Doss1/" + tableau);
        EXPECT_EQ(nom, NomVerrouTableau("/donnees/Synth/Doss1/" + tableau.toUpper()));
        EXPECT_EQ(QFileInfo(CheminVerrouTableau("/donnees/Synth/Doss1/" + tableau)).path(), "/donnees/Synth/Doss1");
        EXPECT_TRUE(EstVerrouTableau(nom));
        EXPECT_TRUE(EstFichierTemporaire(nom));
        // No dot past the hidden one: no writer's leftover reads in it a
        // workstation and a process to judge it by.
        EXPECT_FALSE(nom.mid(1).contains('.')) << nom.toStdString();
        for (const QString& masque : masques)
            EXPECT_FALSE(CorrespondMasque(nom, masque)) << masque.toStdString();
        EXPECT_FALSE(noms.contains(nom));
        noms.append(nom);
    }
    EXPECT_FALSE(EstVerrouTableau(".~qvtmp-renommages"));
    EXPECT_FALSE(EstVerrouTableau("tableau.1"));
}

// A copy that ends with a table open (its windows closed by the exit, or
// not) leaves no lock file behind; one killed leaves a free one.
TEST(VerrouTableau, LaFinDeLaCopieOteSonVerrou)
{
    DossierTest d;
    d.ecrire("tableau.4", "t");
    const QString tableau = d.fichier("tableau.4");
    EXPECT_EQ(DansUnEnfant([&tableau] {
                  if (!TenirVerrouTableau(tableau))
                      return 1;
                  ::exit(0);
              }),
              0);
    EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(tableau)));
    {
        AutreCopieTableau tue(tableau, uid_t(-1), 022, false);
        ASSERT_TRUE(tue.Ouverte());
        tue.Tuer();
    }
    EXPECT_TRUE(QFileInfo::exists(CheminVerrouTableau(tableau)));
    EXPECT_FALSE(VerrouTableauTenuAilleurs(tableau));
}

// A workstation whose host name begins as a table lock's name does: its
// witnesses and temporary names are no table's lock, so a recovery never
// removes them as one; table locks named as the previous version named
// them still are.
TEST(VerrouTableau, UnNomDUnPosteNommeCommeUnVerrouNEnEstPasUn)
{
    DossierTest d;
    // This process's token drawn first, so a child draws its own and
    // fixes its own workstation name.
    (void)NomTemoinExecution();
    for (const QString& poste : {QStringLiteral("ouvert-x"), QStringLiteral("ouvert-"),
                                 QStringLiteral("ouvert-tableau-verrou")}) {
        SCOPED_TRACE(poste.toStdString());
        const int code = DansUnEnfant([&] {
            DefinirNomPosteTravail(poste);
            const QString temoin = NomTemoinExecution();
            const QString provisoire = NomTemporaire(d.chemin(), QStringLiteral("fichier"), QStringLiteral("verrou"));
            if (!temoin.startsWith(kPrefixeFichierTemporaire + poste + '.') || !EstTemoin(temoin))
                return 10;
            if (EstVerrouTableau(temoin) || EstVerrouTableau(provisoire))
                return 11;
            // Free, as a killed run's: left to the judgement of witnesses.
            d.ecrire(temoin, "");
            const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY);
            const bool range = RangerVerrouTableau(dossier, temoin);
            ::close(dossier);
            return range || !QFileInfo::exists(d.fichier(temoin)) ? 12 : 0;
        });
        EXPECT_EQ(code, 0);
    }
    EXPECT_TRUE(EstVerrouTableau(QStringLiteral(".~qvtmp-ouvert-tableau%2E1-verrou")));
    EXPECT_TRUE(EstVerrouTableau(QStringLiteral(".~qvtmp-ouvert-%C3%A9t%C3%A9%203%2Etxt-verrou")));
}

namespace {

// Sets the last change of Chemin two hours back, past the age bound.
void Vieillir(const QString& Chemin)
{
    const time_t jadis = ::time(nullptr) - 2 * kAgeRestesAbandonnes;
    const struct timespec dates[2] = {{jadis, 0}, {jadis, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Chemin).constData(), dates, 0), 0);
}

bool Jeune(const QString& Chemin)
{
    struct stat etat {};
    return ::stat(QFile::encodeName(Chemin).constData(), &etat) == 0
           && etat.st_mtim.tv_sec >= ::time(nullptr) - kAgeRestesAbandonnes / 4;
}

} // namespace

// A table open for hours: a version that knows no lock would remove its
// lock file past the age bound while it is held. The lock is kept young:
// on the program's timer, and at each hold.
TEST(VerrouTableau, UnVerrouTenuEstGardeJeune)
{
    DossierTest d;
    d.ecrire("tableau.2", "t");
    const QString tableau = d.fichier("tableau.2");
    const QString verrou = CheminVerrouTableau(tableau);
    ASSERT_TRUE(TenirVerrouTableau(tableau));
    Vieillir(verrou);
    ASSERT_FALSE(Jeune(verrou));
    RajeunirVerrousTableaux();
    EXPECT_TRUE(Jeune(verrou));

    Vieillir(verrou);
    ASSERT_TRUE(TenirVerrouTableau(tableau));
    EXPECT_TRUE(Jeune(verrou));

    ASSERT_NE(QCoreApplication::instance(), nullptr);
    Vieillir(verrou);
    DefinirRajeunissementVerrousTableaux(20);
    QElapsedTimer attente;
    attente.start();
    while (!Jeune(verrou) && attente.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    DefinirRajeunissementVerrousTableaux(0);
    EXPECT_TRUE(Jeune(verrou));
    LacherVerrouTableau(tableau);
    EXPECT_FALSE(QFileInfo::exists(verrou));
}

// A child the copy forks (a program it starts, a helper) is not the copy
// that has the table open: it holds none of its locks, sees the table held
// by another, and ends with exit() without removing the lock.
TEST(VerrouTableau, UnEnfantDeLaCopieNeTientPasSesVerrous)
{
    DossierTest d;
    d.ecrire("tableau.5", "t");
    const QString tableau = d.fichier("tableau.5");
    ASSERT_TRUE(TenirVerrouTableau(tableau));
    EXPECT_EQ(DansUnEnfant([&tableau] {
                  const bool vu = VerrouTableauTenuAilleurs(tableau) && !TenirVerrouTableau(tableau);
                  ::exit(vu ? 0 : 1);
                  return 1;
              }),
              0);
    EXPECT_TRUE(QFileInfo::exists(CheminVerrouTableau(tableau)));
    EXPECT_EQ(DansUnEnfant([&tableau] { return VerrouTableauTenuAilleurs(tableau) ? 0 : 1; }), 0);
    LacherVerrouTableau(tableau);
    EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(tableau)));
}

namespace {

// A file system that shares its locks with other machines, as NFS does:
// an exclusive lock on a file open for reading only is refused.
int CommeNfs(int Fd, int Operation)
{
    if ((Operation & LOCK_EX) && (::fcntl(Fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(Fd, Operation);
}

} // namespace

// Every look at another's lock (a table's, a witness's, and the removal of
// a free one) asks a shared lock on a file open for reading: on NFS it still
// tells a held lock from a free one.
TEST(VerrouTableau, LeRegardNeDemandeQuUnVerrouPartage)
{
    DossierTest d;
    d.ecrire("tableau.6", "t");
    const QString tableau = d.fichier("tableau.6");
    const QByteArray nom = QFile::encodeName(NomVerrouTableau(tableau));
    DefinirVerrouillageSysteme(nullptr, CommeNfs);
    DefinirEssaiVerrouTemoin(CommeNfs);
    const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    {
        AutreCopieTableau copie(tableau, uid_t(-1), 022, false);
        ASSERT_TRUE(copie.Ouverte());
        EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
        EXPECT_TRUE(RangerVerrouTableau(dossier, QFile::decodeName(nom)));
        EXPECT_TRUE(QFileInfo::exists(CheminVerrouTableau(tableau)));
        copie.Tuer();
    }
    EXPECT_EQ(RegarderVerrouTableau(tableau), VerrouTableauVu::Libre);
    EXPECT_TRUE(RangerVerrouTableau(dossier, QFile::decodeName(nom)));
    EXPECT_FALSE(QFileInfo::exists(CheminVerrouTableau(tableau)));

    const QByteArray temoin = QFile::encodeName(NomTemoin(PosteEncode(), ::getpid(), QStringLiteral("nfs0")));
    const int tenu = ::openat(dossier, temoin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const QByteArray contenu = ContenuTemoin(PosteEncode(), ::getpid(), true);
    ASSERT_EQ(::write(tenu, contenu.constData(), size_t(contenu.size())), contenu.size());
    ASSERT_EQ(::flock(tenu, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(JugerTemoin(dossier, temoin, PosteEncode(), ::getpid()), VieTemoin::Tenue);
    ::close(tenu);
    ::close(dossier);
    DefinirEssaiVerrouTemoin(nullptr);
    DefinirVerrouillageSysteme(nullptr, nullptr);
}


// A copy that closes its table while its lock's name was taken from it
// meanwhile (removed by a version that judges locks by age, or through a
// view that does not see them) and another copy holds the lock now: the
// let-go leaves that lock where it is, not even moved for a moment.
TEST(VerrouTableau, LeLacherNeToucheQuAuVerrouQuIlTient)
{
    DossierTest d;
    d.ecrire("tableau.7", "t");
    const QString tableau = d.fichier("tableau.7");
    const QString verrou = CheminVerrouTableau(tableau);
    ASSERT_TRUE(TenirVerrouTableau(tableau));
    ASSERT_TRUE(QFile::remove(verrou));
    AutreCopieTableau autre(tableau, uid_t(-1), 022, false);
    ASSERT_TRUE(autre.Ouverte());
    qvtest::NomsVus vus(d.chemin());
    ASSERT_TRUE(vus.Pret());
    LacherVerrouTableau(tableau);
    EXPECT_EQ(vus.Lire(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(verrou));
    EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));

    // Another's file put under the name between the look and the move goes
    // back where it was.
    const int fd = ::open(QFile::encodeName(d.fichier("autre")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int ouvert = fd;
    EXPECT_FALSE(RetirerFichierOuvert(AT_FDCWD, QFile::encodeName(verrou), ouvert));
    EXPECT_EQ(ouvert, -1);
    EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
    EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{NomVerrouTableau(tableau), "autre", "tableau.7"}));
}

// A copy holds a table through a view that keeps its flock to itself, so
// the others judge its lock by its age, and a workstation's clock is an
// hour off: the opener's ahead (a dual-boot machine that keeps local
// time), or the holder's behind, which its refresh through sshfs would
// stamp (a change of times carries the time sshfs reads there). The age
// is the folder's own: the live holder's lock stays through the opener's
// sweep, and the table is seen held.
TEST(VerrouTableau, UneHorlogeDecaleeDUneHeureNeLibereJamaisUnVerrouTenu)
{
    const struct
    {
        const char* nom;
        qvtest::GenreVue vue;
        long long porteur;
        long long ouvreur;
    } cas[] = {
        {"l'ouvreur en avance", qvtest::GenreVue::Bindfs, 0, kAgeRestesAbandonnes},
        {"le porteur en retard, par sshfs", qvtest::GenreVue::Sshfs, -kAgeRestesAbandonnes, 0},
        {"le porteur en retard et l'ouvreur en avance", qvtest::GenreVue::Sshfs, -kAgeRestesAbandonnes,
         kAgeRestesAbandonnes},
    };
    QStringList sautes;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTest d;
        d.ecrire("tableau.8", "t");
        const qvtest::VueFuse vue(d.chemin(), c.vue, c.porteur);
        if (!vue.Montee()) {
            sautes.append(vue.Raison());
            continue;
        }
        AutreCopieTableau porteur(vue.fichier("tableau.8"), uid_t(-1), 022, false);
        ASSERT_TRUE(porteur.Ouverte());
        porteur.Rajeunir();
        const QString tableau = d.fichier("tableau.8");
        EXPECT_EQ(DansUnEnfant([&] {
                      qvtest::DecalerHorloge(c.ouvreur);
                      const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY);
                      RangerVerrouTableau(dossier, NomVerrouTableau(tableau));
                      ::close(dossier);
                      return VerrouTableauTenuAilleurs(tableau) ? 1 : 0;
                  }),
                  1);
        EXPECT_TRUE(QFileInfo::exists(CheminVerrouTableau(tableau)));
        porteur.Fermer();
    }
    if (sautes.size() == int(std::size(cas)))
        GTEST_SKIP() << sautes.join("; ").toStdString();
}

// A copy holds the table through a view that keeps its flock to itself,
// its table's mark cleared for a moment (as its save does): another copy
// does not take its lock over, and the lock still names its workstation.
TEST(VerrouTableau, UnVerrouTenuParUneVueNEstPasPrisParUnAutre)
{
    DossierTest d;
    d.ecrire("tableau.9", "t");
    const qvtest::VueFuse vue(d.chemin());
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    AutreCopieTableau porteur(vue.fichier("tableau.9"), uid_t(-1), 022, false);
    DefinirNomPosteTravail(QString());
    ASSERT_TRUE(porteur.Ouverte());
    const QString tableau = d.fichier("tableau.9");
    EXPECT_FALSE(TenirVerrouTableau(tableau));
    EXPECT_TRUE(d.lire(NomVerrouTableau(tableau)).startsWith("POSTE-B\n"));
    EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
    porteur.Fermer();
}

// A copy asleep past the hour (a laptop's lid closed): another copy took
// its lock file for a leftover. Its next refresh takes the lock again where
// it is free; where another copy holds it now, the user is told once that
// the table may have been opened elsewhere, and the lock is taken again,
// quietly, once that copy has let it go.
TEST(VerrouTableau, UnVerrouRetireSousSonPorteurEstRepriOuDit)
{
    auto enregistreur = std::make_unique<EnregistreurMessages>();
    EnregistreurMessages* boites = enregistreur.get();
    auto precedente = InstallerBoiteMessage(std::move(enregistreur));
    DossierTest d;
    d.ecrire("Synth.4", "t");
    const QString tableau = d.fichier("Synth.4");
    const QString verrou = CheminVerrouTableau(tableau);
    const auto tenuPourUnAutre = [&tableau] {
        return DansUnEnfant([&tableau] { return VerrouTableauTenuAilleurs(tableau) ? 1 : 0; }) == 1;
    };
    ASSERT_TRUE(TenirVerrouTableau(tableau, QStringLiteral("le tableau 3A du dossier Conseils de classe")));

    ASSERT_TRUE(QFile::remove(verrou));
    RajeunirVerrousTableaux();
    EXPECT_TRUE(tenuPourUnAutre());
    EXPECT_EQ(boites->Textes(), QStringList());

    ASSERT_TRUE(QFile::remove(verrou));
    {
        DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
        AutreCopieTableau autre(tableau, uid_t(-1), 022, false);
        DefinirNomPosteTravail(QString());
        ASSERT_TRUE(autre.Ouverte());
        RajeunirVerrousTableaux();
        RajeunirVerrousTableaux();
        EXPECT_EQ(boites->Textes(),
                  QStringList{"Attention : le tableau 3A du dossier Conseils de classe a peut-être été ouvert dans "
                              "une autre copie de Quarvelo, sur le poste POSTE-B : ce poste ne l'a plus signalé "
                              "ouvert pendant plus d'une heure (une mise en veille, par exemple), et il n'est plus "
                              "réservé à cette fenêtre. Fermez-le dans l'une des deux copies : chacune "
                              "enregistrerait par-dessus le travail de l'autre."});
        EXPECT_TRUE(d.lire(NomVerrouTableau(tableau)).startsWith("POSTE-B\n"));
        EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
        autre.Fermer();
    }
    RajeunirVerrousTableaux();
    EXPECT_TRUE(tenuPourUnAutre());
    EXPECT_EQ(boites->Textes().size(), 1);
    LacherVerrouTableau(tableau);
    EXPECT_FALSE(QFileInfo::exists(verrou));
    InstallerBoiteMessage(std::move(precedente));
}
