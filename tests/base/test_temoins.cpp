// The witness a run holds in a folder while it has temporary names there,
// and what a recovery from another copy of this workstation makes of it.
// "Another copy" and "a killed run" are forked children: a child is
// another run, with its own token, workstation name and witnesses.
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/dossiertmpfs.h"
#include "commun/autrecopie.h"
#include "commun/enfanttue.h"
#include "commun/vuefuse.h"

#include "base/archive.h"
#include "base/reprisedonnees.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/temoin.h"
#include "platform/verroufichier.h"
#include "platform/verroutableau.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

class Temoins : public qvtest::BaseTest
{
};

// Runs Travail in a forked child; its return value, 128 + the signal that
// ended it, or -1.
int EnEnfant(const std::function<int()>& Travail)
{
    const pid_t enfant = ::fork();
    if (enfant < 0)
        return -1;
    if (enfant == 0) {
        int code = 99;
        try {
            code = Travail();
        } catch (...) {
        }
        ::_exit(code);
    }
    int etat = 0;
    if (::waitpid(enfant, &etat, 0) != enfant)
        return -1;
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : WIFSIGNALED(etat) ? 128 + WTERMSIG(etat) : -1;
}

// The witnesses in a folder and below, whoever's.
QStringList TemoinsSous(const QString& Dossier)
{
    QStringList temoins;
    QDirIterator it(Dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (EstTemoin(it.fileName()))
            temoins.append(it.filePath());
    }
    return temoins;
}

// The descriptors of this process open on something under Dossier.
QStringList DescripteursSous(const QString& Dossier)
{
    const QString racine = QFileInfo(Dossier).canonicalFilePath() + QLatin1Char('/');
    QStringList ouverts;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
        const QString cible = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd);
        if (cible.startsWith(racine) || cible + QLatin1Char('/') == racine)
            ouverts.append(cible);
    }
    return ouverts;
}

int NombreDescripteurs()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files).size());
}

void EcrireFichier(const QString& Chemin, const QByteArray& Contenu)
{
    QFile fichier(Chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(fichier.write(Contenu), Contenu.size());
}

// This workstation's part of the leftovers' names.
QString PosteIci()
{
    return MarqueProcessus().section(QLatin1Char('.'), 0, 0);
}

QString NomReste(const QString& Poste, qint64 Processus)
{
    return kPrefixeFichierTemporaire + Poste + QLatin1Char('.') + QString::number(Processus) + QLatin1Char('.');
}

// A witness of another run of this workstation under this process's
// number, recorded as a run writes it (same boot, same namespace), held
// (an open file under an exclusive flock) until Lacher.
class TemoinJoue
{
public:
    TemoinJoue(const QString& Dossier, const QString& Jeton, bool VueSure = true)
        : chemin_(QFile::encodeName(Dossier + NomReste(PosteIci(), ::getpid()) + "temoin-" + Jeton + "-verrou"))
    {
        fd_ = ::open(chemin_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        const QByteArray contenu = ContenuTemoin(PosteIci(), ::getpid(), VueSure);
        EXPECT_EQ(::write(fd_, contenu.constData(), size_t(contenu.size())), contenu.size());
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~TemoinJoue() { Lacher(); }
    // The run ends, killed: the file stays, its lock goes.
    void Lacher()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    QString Chemin() const { return QFile::decodeName(chemin_); }
    ino_t Inode() const
    {
        struct stat etat {};
        ::fstat(fd_, &etat);
        return etat.st_ino;
    }

private:
    QByteArray chemin_;
    int fd_ = -1;
};

ino_t InodeDe(const QString& Chemin)
{
    struct stat etat {};
    return ::lstat(QFile::encodeName(Chemin).constData(), &etat) == 0 ? etat.st_ino : 0;
}

// A live run's group of "a" and "Notes/b", both old before it, saved in a
// child: Avant runs first in the child (a umask, a view's seam), Pendant
// between the group's two files (another copy opening the folder) and
// gives 0, or a code of its own that ends the child. 0 when the save
// succeeded; 10 to 13 for the step of it that failed.
int GroupeVivant(qvtest::DossierTest& d, const std::function<int()>& Pendant,
                 const std::function<void()>& Avant = {})
{
    d.ecrire("a", "ancien");
    d.ecrire("Notes/b", "ancien");
    return EnEnfant([&] {
        if (Avant)
            Avant();
        TGroupeEcritures groupe(d.chemin());
        if (!RemplacerFichier(d.fichier("a"), "X"))
            return 10;
        if (const int code = Pendant())
            return code;
        if (!RemplacerFichier(d.fichier("Notes/b"), "X"))
            return 12;
        return groupe.Valider() ? 0 : 13;
    });
}

// Another copy of this workstation opening the folder, from a child; in a
// PID namespace of its own (where the saver's number names nothing, or
// another process) when AutreEspace: 22 when none can be made.
int OuvertureAilleurs(const QString& Dossier, bool AutreEspace, const std::function<void()>& Avant = {})
{
    return EnEnfant([&] {
        if (Avant)
            Avant();
        if (AutreEspace && !qvtest::EntrerEspaces(CLONE_NEWPID))
            return 22;
        return EnEnfant([&] {
            ReprendreDossierDonnees(Dossier);
            return 0;
        });
    });
}

bool temoinRefait = false;

bool Sure(int)
{
    return true;
}
bool PasSure(int)
{
    return false;
}

} // namespace

TEST_F(Temoins, LeNomDuPosteEstCeluiDuPremierNomDuRun)
{
    // The host name changes while the run lives (a laptop named by its
    // network). Its names and its witness keep the name of its first one,
    // and a copy of this workstation opening the folder during a group,
    // under the old name or the new one, leaves the live save alone.
    qvtest::DossierTest d;
    for (const QString& repreneur : {QStringLiteral("pcA"), QStringLiteral("pcB")}) {
        SCOPED_TRACE(repreneur.toStdString());
        d.ecrire("a", "ancien");
        d.ecrire("Notes/b", "ancien");
        const int code = EnEnfant([&] {
            DefinirNomPosteTravail(QStringLiteral("pcA"));
            if (!RemplacerFichier(d.fichier("seul"), "1"))
                return 10;
            DefinirNomPosteTravail(QStringLiteral("pcB"));
            TGroupeEcritures groupe(d.chemin());
            if (!RemplacerFichier(d.fichier("a"), "X"))
                return 11;
            DefinirNomPosteTravail(QStringLiteral("pcC"));
            if (!RemplacerFichier(d.fichier("Notes/b"), "X"))
                return 12;
            const QStringList noms = qvtest::RestesTemporaires(d.chemin()) + TemoinsSous(d.chemin());
            if (noms.size() != 4)
                return 13;
            for (const QString& nom : noms)
                if (!QFileInfo(nom).fileName().startsWith(kPrefixeFichierTemporaire + "pcA."))
                    return 14;
            if (EnEnfant([&] {
                    DefinirNomPosteTravail(repreneur);
                    ReprendreDossierDonnees(d.chemin());
                    return 0;
                })
                != 0)
                return 15;
            return groupe.Valider() ? 0 : 16;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(d.lire("a"), QByteArray("X"));
        EXPECT_EQ(d.lire("Notes/b"), QByteArray("X"));
        EXPECT_EQ((qvtest::RestesTemporaires(d.chemin()) + TemoinsSous(d.chemin())).join(' ').toStdString(), "");
    }
}

TEST_F(Temoins, UnDossierAtteintParUnLienNAQuUnTemoin)
{
    // A data folder reached through a link: the group's marker and its
    // files name the folder in two spellings, which are one folder, so one
    // witness, and the marker in the witnessed form.
    qvtest::DossierTest d;
    ASSERT_TRUE(QDir().mkpath(d.fichier("reel/Notes")));
    ASSERT_TRUE(QFile::link(d.fichier("reel"), d.fichier("lien")));
    static QString reel;
    static QStringList vus;
    reel = d.fichier("reel");
    vus.clear();
    DefinirSynchronisationDisque([](int fd) {
        for (const QString& nom : QDir(reel).entryList(QDir::Files | QDir::Hidden))
            if (EstFichierTemporaire(nom) && !vus.contains(nom))
                vus.append(nom);
        return ::fsync(fd);
    });
    const QString lien = d.fichier("lien/");
    bool valide = false;
    {
        TGroupeEcritures groupe(lien);
        valide = RemplacerFichier(lien + "a", "X") && RemplacerFichier(lien + "Notes/b", "X") && groupe.Valider();
    }
    DefinirSynchronisationDisque(nullptr);
    EXPECT_TRUE(valide);
    QStringList temoins;
    QStringList marqueurs;
    for (const QString& nom : std::as_const(vus)) {
        if (EstTemoin(nom))
            temoins.append(nom);
        else if (nom.contains("renommages"))
            marqueurs.append(nom);
    }
    EXPECT_EQ(temoins.size(), 1) << vus.join(' ').toStdString();
    ASSERT_EQ(marqueurs.size(), 1) << vus.join(' ').toStdString();
    EXPECT_TRUE(marqueurs[0].contains("renommages-V")) << marqueurs[0].toStdString();
    EXPECT_EQ(d.lire("reel/a"), QByteArray("X"));
    EXPECT_EQ(d.lire("reel/Notes/b"), QByteArray("X"));
    EXPECT_EQ(TemoinsSous(reel).join(' ').toStdString(), "");
}

TEST_F(Temoins, UnAutreUtilisateurLitLeTemoinQuelQueSoitLUmask)
{
    // The saver's umask is 077; another user of the machine, from another
    // PID namespace where the saver's number names nothing, opens the
    // shared folder during a group: it can open the witness, finds it
    // held, and leaves the save alone.
    if (::getuid() != 0)
        GTEST_SKIP() << "a second user needs root to switch to";
    qvtest::DossierTest d;
    ASSERT_TRUE(QDir().mkpath(d.fichier("Notes")));
    // A folder every user of the machine may save in.
    ASSERT_EQ(::chmod(QFile::encodeName(d.chemin()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("Notes")).constData(), 0777), 0);
    const int code = GroupeVivant(
        d,
        [&] {
            const QString temoin = d.fichier(TemoinTenu(d.chemin()));
            struct stat etat {};
            if (::lstat(QFile::encodeName(temoin).constData(), &etat) != 0 || (etat.st_mode & 07777) != 0644)
                return 11;
            return OuvertureAilleurs(d.chemin(), true, [&] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(20);
                // Its maps are then written by itself.
                ::prctl(PR_SET_DUMPABLE, 1);
                const int fd = ::open(QFile::encodeName(temoin).constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    ::_exit(21);
                ::close(fd);
            });
        },
        [] { ::umask(077); });
    if (code == 22)
        GTEST_SKIP() << "no PID namespace can be made here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(d.lire("a"), QByteArray("X"));
    EXPECT_EQ(d.lire("Notes/b"), QByteArray("X"));
}

TEST_F(Temoins, UnVerrouLibreSurUneVueQuiNeLePortePasNeProuveRien)
{
    // A lock free to the opener while its owner holds it, as through a
    // FUSE view that keeps locks to itself: on the opener's side or the
    // writer's, in the writer's PID namespace (its number alive) or
    // another (its number unknown). The group waits for the age: not
    // finished, and its save succeeds.
    struct Cas
    {
        const char* nom;
        bool ouvreurSur;
        bool ecrivainSur;
        bool autreEspace;
    };
    const Cas cas[] = {
        {"l'ouvreur par FUSE", false, true, false},
        {"l'ecrivain par FUSE", true, false, false},
        {"l'ouvreur par FUSE, d'un autre espace", false, true, true},
        {"l'ecrivain par FUSE, d'un autre espace", true, false, true},
    };
    qvtest::DossierTest d;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int code = GroupeVivant(
            d,
            [&] {
                return OuvertureAilleurs(d.chemin(), c.autreEspace, [&] {
                    DefinirEssaiVerrouTemoin([](int, int) { return 0; });
                    DefinirVueTemoinSure(c.ouvreurSur ? Sure : PasSure);
                });
            },
            [&] { DefinirVueTemoinSure(c.ecrivainSur ? Sure : PasSure); });
        if (code == 22)
            GTEST_SKIP() << "no PID namespace can be made here";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(d.lire("a"), QByteArray("X"));
        EXPECT_EQ(d.lire("Notes/b"), QByteArray("X"));
    }
}

TEST_F(Temoins, LeTemoinEstOuvertEnEcritureLisibleDeTousEtNonTransmis)
{
    // Made 0644 whatever the umask, held on a descriptor open for writing
    // (an NFS client refuses an exclusive flock on any other), closed on
    // exec (a program the run starts keeps no witness alive), and removed
    // with its last hold.
    qvtest::DossierTest d;
    const mode_t umask = ::umask(077);
    {
        const TTemoinDossier temoin(d.chemin());
        ::umask(umask);
        ASSERT_TRUE(temoin.Tenu());
        const QString chemin = d.fichier(TemoinTenu(d.chemin()));
        struct stat etat {};
        ASSERT_EQ(::lstat(QFile::encodeName(chemin).constData(), &etat), 0);
        EXPECT_EQ(etat.st_mode & 07777, 0644u);
        int trouves = 0;
        for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files)) {
            if (QFile::symLinkTarget(QStringLiteral("/proc/self/fd/") + fd) != QFileInfo(chemin).canonicalFilePath())
                continue;
            ++trouves;
            QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
            ASSERT_TRUE(info.open(QIODevice::ReadOnly));
            const QByteArray lignes = info.readAll();
            const qsizetype debut = lignes.indexOf("flags:");
            ASSERT_GE(debut, 0);
            bool ok = false;
            const int drapeaux =
                lignes.mid(debut + 6, lignes.indexOf('\n', debut) - debut - 6).trimmed().toInt(&ok, 8);
            ASSERT_TRUE(ok);
            EXPECT_EQ(drapeaux & O_ACCMODE, O_RDWR);
            EXPECT_NE(drapeaux & O_CLOEXEC, 0);
        }
        EXPECT_EQ(trouves, 1);
        // What a program started by the run has open.
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            ::dup2(tube[1], 1);
            ::execl("/bin/sh", "sh", "-c", "for f in /proc/$$/fd/*; do readlink \"$f\"; done", nullptr);
            ::_exit(127);
        }
        ::close(tube[1]);
        QByteArray sortie;
        char tampon[4096];
        for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
            sortie.append(tampon, n);
        ::close(tube[0]);
        int statut = 0;
        ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
        EXPECT_FALSE(sortie.contains(QFile::encodeName(QFileInfo(chemin).fileName()))) << sortie.toStdString();
    }
    EXPECT_EQ(TemoinsSous(d.chemin()).join(' ').toStdString(), "");
    EXPECT_EQ(DescripteursSous(d.chemin()).join(' ').toStdString(), "");
}

TEST_F(Temoins, UnRunTueSousUnNumeroVivantIciEstTermineDesLOuverture)
{
    // A group killed during its renames as process 1 of a new PID
    // namespace (a container's program), opened from here, where process 1
    // lives: on a local file system its witness's free lock proves its run
    // gone, and the group is finished at once.
    QString raison;
    const QString tmpfs = qvtest::RacineTmpfs(raison);
    if (tmpfs.isEmpty())
        GTEST_SKIP() << raison.toStdString();
    qvtest::DossierTest d(tmpfs);
    d.ecrire("a", "ancien");
    d.ecrire("Notes/b", "ancien");
    const std::optional<bool> tue = qvtest::EnProcessus1(
        5, qvtest::EnregistrerGroupe(QString(), d.chemin(), {d.fichier("a"), d.fichier("Notes/b")}, "X"));
    if (!tue)
        GTEST_SKIP() << "no PID namespace can be made here";
    ASSERT_TRUE(*tue);
    ASSERT_EQ(d.lire("Notes/b"), QByteArray("ancien"));
    ASSERT_TRUE(::kill(1, 0) == 0 || errno == EPERM);
    const QStringList restes = qvtest::RestesTemporaires(d.chemin());
    ASSERT_FALSE(restes.filter(NomReste(PosteIci(), 1) + "renommages-V").isEmpty()) << restes.join(' ').toStdString();
    ReprendreDossierDonnees(d.chemin());
    EXPECT_EQ(d.lire("a"), QByteArray("X"));
    EXPECT_EQ(d.lire("Notes/b"), QByteArray("X"));
    EXPECT_EQ((qvtest::RestesTemporaires(d.chemin()) + TemoinsSous(d.chemin())).join(' ').toStdString(), "");
}

TEST_F(Temoins, UnTemoinRetireSousUnRunVivantNeLivrePasSonGroupe)
{
    // The witness removed from under a live run (an older version, a
    // clean-up tool): a copy opening the folder then leaves the group to
    // the age, and the save completes.
    // From the saver's PID namespace or another, where its number is gone.
    qvtest::DossierTest d;
    for (const bool autreEspace : {false, true}) {
        SCOPED_TRACE(autreEspace);
        const int code = GroupeVivant(d, [&] {
            if (!QFile::remove(d.fichier(TemoinTenu(d.chemin()))))
                return 11;
            return OuvertureAilleurs(d.chemin(), autreEspace);
        });
        if (code == 22)
            GTEST_SKIP() << "no PID namespace can be made here";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(d.lire("a"), QByteArray("X"));
        EXPECT_EQ(d.lire("Notes/b"), QByteArray("X"));
        EXPECT_EQ((qvtest::RestesTemporaires(d.chemin()) + TemoinsSous(d.chemin())).join(' ').toStdString(), "");
    }
}

TEST_F(Temoins, UnGroupeQuiNAPasPuRenommerLacheEtOteSonTemoin)
{
    // A live run's group whose rename fails (a folder put where its file
    // was) keeps its markers and files, committed, for whoever comes first
    // to finish: that needs no judgement of its run, so its witness goes
    // with the group's end, and the run keeps nothing open there.
    qvtest::DossierTest d;
    d.ecrire("a", "ancien");
    d.ecrire("Notes/b", "ancien");
    const int code = EnEnfant([&] {
        bool valide = true;
        {
            TGroupeEcritures groupe(d.chemin());
            if (!RemplacerFichier(d.fichier("a"), "X") || !RemplacerFichier(d.fichier("Notes/b"), "X"))
                return 10;
            QFile::remove(d.fichier("Notes/b"));
            d.ecrire("Notes/b/dedans", "x");
            valide = groupe.Valider();
        }
        if (valide || qvtest::RestesTemporaires(d.chemin()).filter("renommages").size() != 1)
            return 11;
        if (!TemoinsSous(d.chemin()).isEmpty() || TemoinTenuDans(d.chemin()))
            return 12;
        return DescripteursSous(d.chemin()).isEmpty() ? 0 : 13;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Temoins, UnVerrouPrisSurUnFichierQueLeNomNeDesignePlusNeJugeRien)
{
    // Between the recovery's opening of a witness and its lock, the run
    // lets it go and makes it again (a save ends, the next begins): the
    // lock taken is on the old file. The name is looked at again, and the
    // new witness, held, keeps the run's file.
    QString raison;
    const QString tmpfs = qvtest::RacineTmpfs(raison);
    if (tmpfs.isEmpty())
        GTEST_SKIP() << raison.toStdString();
    qvtest::DossierTest d(tmpfs);
    static std::optional<TemoinJoue> temoin;
    static QString dossier;
    dossier = d.chemin();
    temoin.emplace(d.chemin(), "V0autre0");
    const QString reste = d.fichier(NomReste(PosteIci(), ::getpid()) + "fichier-V0autre0-A");
    d.ecrire(QFileInfo(reste).fileName(), "x");
    temoinRefait = false;
    DefinirEssaiVerrouTemoin([](int fd, int operation) {
        if (!temoinRefait) {
            temoinRefait = true;
            QFile::remove(temoin->Chemin());
            temoin.emplace(dossier, "V0autre0");
        }
        return ::flock(fd, operation);
    });
    ReprendreDossierDonnees(d.chemin());
    DefinirEssaiVerrouTemoin(nullptr);
    EXPECT_TRUE(QFileInfo::exists(reste));
    EXPECT_TRUE(QFileInfo::exists(temoin->Chemin()));
    // Gone for good, it goes with its run's file.
    temoin->Lacher();
    ReprendreDossierDonnees(d.chemin());
    EXPECT_FALSE(QFileInfo::exists(reste));
    EXPECT_FALSE(QFileInfo::exists(temoin->Chemin()));
    temoin.reset();
}

TEST_F(Temoins, UnTemoinJugeFiniNEstRetireQueSIlEstEncoreLeMeme)
{
    // A gone run's witness judged, then another file put under its name
    // before the removal: that one stays.
    QString raison;
    const QString tmpfs = qvtest::RacineTmpfs(raison);
    if (tmpfs.isEmpty())
        GTEST_SKIP() << raison.toStdString();
    qvtest::DossierTest d(tmpfs);
    TemoinJoue mort(d.chemin(), "V0autre0");
    mort.Lacher();
    static QString reste;
    reste = d.fichier(NomReste(PosteIci(), ::getpid()) + "fichier-V0autre0-A");
    d.ecrire(QFileInfo(reste).fileName(), "x");
    static std::optional<TemoinJoue> remplacant;
    static QString dossier;
    static QString chemin;
    dossier = d.chemin();
    chemin = mort.Chemin();
    remplacant.reset();
    // Its run's file gone, the witness is locked for its removal: another
    // takes its name just then.
    DefinirEssaiVerrouTemoin([](int fd, int operation) {
        if (!remplacant && !QFileInfo::exists(reste)) {
            QFile::remove(chemin);
            remplacant.emplace(dossier, "V0autre0");
        }
        return ::flock(fd, operation);
    });
    ReprendreDossierDonnees(d.chemin());
    DefinirEssaiVerrouTemoin(nullptr);
    EXPECT_FALSE(QFileInfo::exists(reste));
    ASSERT_TRUE(remplacant.has_value());
    EXPECT_EQ(InodeDe(chemin), remplacant->Inode());
    remplacant.reset();
}

TEST_F(Temoins, UnRunAttendQuUneRepriseLacheSonTemoin)
{
    // A recovery holds the shared lock of a witness for the moment of a
    // look, just as its run makes it: the run waits for it, and holds its
    // witness.
    qvtest::DossierTest d;
    const int code = EnEnfant([&] {
        const QByteArray chemin = QFile::encodeName(d.fichier(NomTemoinExecution()));
        const int fd = ::open(chemin.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0)
            return 10;
        std::thread reprise([fd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::close(fd);
        });
        const TTemoinDossier temoin(d.chemin());
        reprise.join();
        return temoin.Tenu() && !TemoinTenu(d.chemin()).isEmpty() ? 0 : 11;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(Temoins, UnExportEtUneSauvegardeNeGardentRienOuvertSurLaCle)
{
    // A file exported and a backup written to a removable volume (a
    // private tmpfs): once they are written, the volume unmounts while the
    // run lives, and no witness stays there; a run killed after them
    // leaves none either.
    qvtest::DossierTest d;
    d.ecrire("Donnees/Quarvelo.db0", "base");
    const QString donnees = d.fichier("Donnees/");
    const QString cle = d.fichier("cle");
    ASSERT_TRUE(QDir().mkpath(cle));
    const auto ecrire = [&] {
        if (!RemplacerFichier(cle + "/liste.csv", "a;b"))
            return 1;
        try {
            CreerArchiveSauvegarde(cle + "/sauvegarde.qvc", donnees, donnees);
        } catch (...) {
            return 2;
        }
        return 0;
    };
    const int code = EnEnfant([&] {
        if (!qvtest::EntrerEspaces(CLONE_NEWNS) || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", QFile::encodeName(cle).constData(), "tmpfs", 0, "size=4m") != 0)
            return 50;
        if (const int echec = ecrire())
            return echec;
        if (!TemoinsSous(cle).isEmpty())
            return 3;
        return ::umount2(QFile::encodeName(cle).constData(), 0) == 0 ? 0 : 4;
    });
    if (code == 50) {
        // No mount here: nothing open below the folder says the same.
        EXPECT_EQ(ecrire(), 0);
        EXPECT_EQ(DescripteursSous(cle).join(' ').toStdString(), "");
        EXPECT_EQ(TemoinsSous(cle).join(' ').toStdString(), "");
    } else {
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(EnEnfant([&] {
                  if (ecrire() == 0)
                      ::kill(::getpid(), SIGKILL);
                  return 1;
              }),
              128 + SIGKILL);
    EXPECT_EQ(TemoinsSous(cle).join(' ').toStdString(), "");
    EXPECT_TRUE(QFileInfo::exists(cle + "/liste.csv"));
}

TEST_F(Temoins, LesDescripteursNeCroissentPasAvecLesDossiers)
{
    // Saves into 300 folders, each a file alone and a group: the run holds
    // no descriptor for a folder it no longer saves into.
    qvtest::DossierTest d;
    // The syncs only slow the loop down.
    DefinirSynchronisationDisque([](int) { return 0; });
    const int avant = NombreDescripteurs();
    for (int i = 0; i < 300; ++i) {
        const QString dossier = d.fichier(QString::number(i) + "/");
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_TRUE(RemplacerFichier(dossier + "seul", "x"));
        TGroupeEcritures groupe(dossier);
        ASSERT_TRUE(RemplacerFichier(dossier + "a", "x") && groupe.Valider());
    }
    DefinirSynchronisationDisque(nullptr);
    EXPECT_LE(NombreDescripteurs(), avant + 1);
    EXPECT_EQ(TemoinsSous(d.chemin()).join(' ').toStdString(), "");
}

TEST_F(Temoins, UnTemoinSeulNonTenuEstRetire)
{
    // A witness with no other name of its run beside it: a run killed
    // after making it and before its first name (its record maybe not yet
    // written), or after its last. Let go, it goes at the opening where
    // what it records proves its run gone (its lock free on a file system
    // known to carry locks), or where it records nothing (its run killed
    // as it made it; a live one locks it before it records, and makes it
    // again if it is gone); held, it stays.
    qvtest::DossierTest d;
    struct Cas
    {
        const char* nom;
        bool vide;
        bool tenu;
    };
    for (const Cas& c : {Cas{"vide", true, false}, Cas{"rempli", false, false}, Cas{"tenu", false, true},
                         Cas{"vide et tenu", true, true}}) {
        SCOPED_TRACE(c.nom);
        TemoinJoue temoin(d.chemin(), "V0autre0");
        if (c.vide) {
            ASSERT_EQ(::truncate(QFile::encodeName(temoin.Chemin()).constData(), 0), 0);
        }
        if (!c.tenu)
            temoin.Lacher();
        ReprendreDossierDonnees(d.chemin());
        EXPECT_EQ(QFileInfo::exists(temoin.Chemin()), c.tenu || (!c.vide && !VueDossierSure(d.chemin())));
        QFile::remove(temoin.Chemin());
    }
}

namespace {

// Sets the last change of Chemin two hours back, past the age bound.
void Vieillir(const QString& Chemin)
{
    const struct timespec jadis[2] = {{::time(nullptr) - 2 * kAgeRestesAbandonnes, 0},
                                      {::time(nullptr) - 2 * kAgeRestesAbandonnes, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Chemin).constData(), jadis, AT_SYMLINK_NOFOLLOW), 0);
}

// The witnesses, by file name, in a folder (not below), as a run's save
// sees them from a sync of its own.
QString dossierVu;
QStringList temoinsVus;
int NoterTemoins(int fd)
{
    if (temoinsVus.isEmpty())
        for (const QString& temoin : TemoinsSous(dossierVu))
            temoinsVus.append(QFileInfo(temoin).fileName());
    return ::fsync(fd);
}

} // namespace

TEST_F(Temoins, UnTemoinLaisseDansUnExportParUnRunTueEstOteParLaSauvegardeSuivante)
{
    // Runs killed while they export leave their witnesses in the export
    // folder, where no opening looks, one of them beside the file it was
    // writing. The next run's first save there removes what those runs
    // left (each certainly gone: its number is gone in this namespace),
    // leaves a live run's, and once done leaves none of its own.
    qvtest::DossierTest d;
    dossierVu = d.fichier("export");
    ASSERT_TRUE(QDir().mkpath(dossierVu));
    ASSERT_EQ(EnEnfant([] {
                  const TTemoinDossier temoin(dossierVu);
                  if (temoin.Tenu())
                      ::kill(::getpid(), SIGKILL);
                  return 1;
              }),
              128 + SIGKILL);
    const QStringList seul = TemoinsSous(dossierVu);
    ASSERT_EQ(seul.size(), 1);
    ASSERT_TRUE(qvtest::TuerALaSynchronisation(1, [] { RemplacerFichier(dossierVu + "/liste.csv", "a;b"); }));
    QStringList accompagne = TemoinsSous(dossierVu);
    accompagne.removeAll(seul[0]);
    ASSERT_EQ(accompagne.size(), 1);
    TemoinJoue vivant(dossierVu + "/", "V0vivant0");
    // The file the live run is saving there, beside its witness.
    const QString sonFichier = NomReste(PosteIci(), ::getpid()) + "fichier-V0vivant0-enc0urs";
    ASSERT_TRUE(LireAuteur(sonFichier) && MemeRun(*LireAuteur(sonFichier), *LireAuteur(QFileInfo(vivant.Chemin()).fileName())));
    EcrireFichier(dossierVu + "/" + sonFichier, "en cours");
    QStringList restent{QFileInfo(vivant.Chemin()).fileName()};
    const int code = EnEnfant([&] {
        temoinsVus.clear();
        DefinirSynchronisationDisque(NoterTemoins);
        const bool ok = RemplacerFichier(dossierVu + "/liste.csv", "c;d");
        DefinirSynchronisationDisque(nullptr);
        if (!ok)
            return 10;
        QStringList pendant = restent + QStringList{NomTemoinExecution()};
        pendant.sort();
        temoinsVus.sort();
        if (temoinsVus != pendant)
            return 11;
        QStringList apres;
        for (const QString& temoin : TemoinsSous(dossierVu))
            apres.append(QFileInfo(temoin).fileName());
        apres.sort();
        restent.sort();
        return apres == restent ? 0 : 12;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QFileInfo::exists(seul[0]));
    EXPECT_FALSE(QFileInfo::exists(accompagne[0]));
    QStringList attendus{QFileInfo(vivant.Chemin()).fileName(), sonFichier, "liste.csv"};
    attendus.sort();
    EXPECT_EQ(QDir(dossierVu).entryList(QDir::Files | QDir::Hidden, QDir::Name), attendus);
    EXPECT_EQ(QFileInfo(dossierVu + "/liste.csv").size(), 3);
}

TEST_F(Temoins, UnTemoinTenuGardeLesNomsDeSonRunQuelQueSoitLeurAge)
{
    // A save that lasts (a slow network folder, a machine suspended while
    // it saved): its witness and its temporary file are older than the
    // age bound, but the lock is held, so the run lives and an opening
    // takes nothing of it. Let go, the same leftovers go.
    qvtest::DossierTest d;
    TemoinJoue temoin(d.chemin(), "V0autre0");
    const QString reste = d.fichier(NomReste(PosteIci(), ::getpid()) + "fichier-V0autre0-A");
    d.ecrire(QFileInfo(reste).fileName(), "x");
    Vieillir(reste);
    Vieillir(temoin.Chemin());
    ReprendreDossierDonnees(d.chemin());
    EXPECT_TRUE(QFileInfo::exists(reste));
    EXPECT_TRUE(QFileInfo::exists(temoin.Chemin()));
    temoin.Lacher();
    ReprendreDossierDonnees(d.chemin());
    EXPECT_FALSE(QFileInfo::exists(reste));
    EXPECT_FALSE(QFileInfo::exists(temoin.Chemin()));
}

TEST_F(Temoins, LeTemoinNeDitSonRunFiniQueSurCeQuIlEnregistre)
{
    // A free witness, both views trusted, of a run under a number alive
    // here (this process's): certainly gone only when it records this
    // workstation, this process and this boot. Another boot (two machines
    // of one image, both in their first PID namespace), a record that
    // cannot be read whole, or a writer whose view was not trusted, leaves
    // it to the age; a held lock says the run lives.
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!boot.open(QIODevice::ReadOnly) || boot.readAll().trimmed().isEmpty())
        GTEST_SKIP() << "this system tells no boot identity";
    const QByteArray ecrit = ContenuTemoin(PosteIci(), ::getpid(), true);
    const qsizetype debut = ecrit.indexOf("\ndemarrage ") + 1;
    const qsizetype fin = ecrit.indexOf('\n', debut);
    const QByteArray autreDemarrage =
        ecrit.left(debut) + "demarrage 00000000-0000-4000-8000-000000000000" + ecrit.mid(fin);
    const QByteArray sansDemarrage = ecrit.left(debut) + "demarrage " + ecrit.mid(fin);
    struct Cas
    {
        const char* nom;
        QByteArray contenu;
        bool tenu;
        VieTemoin attendue;
    };
    const Cas cas[] = {
        {"tel qu'il est ecrit", ecrit, false, VieTemoin::Finie},
        {"tenu", ecrit, true, VieTemoin::Tenue},
        {"d'un autre demarrage", autreDemarrage, false, VieTemoin::Incertaine},
        {"sans demarrage", sansDemarrage, false, VieTemoin::Incertaine},
        {"d'un ecrivain dont la vue n'est pas sure", ContenuTemoin(PosteIci(), ::getpid(), false), false,
         VieTemoin::Incertaine},
        {"d'un autre poste", ContenuTemoin(PosteIci() + "x", ::getpid(), true), false, VieTemoin::Incertaine},
        {"vide", QByteArray(), false, VieTemoin::Incertaine},
        {"coupe", ecrit.left(ecrit.indexOf("\nespace ")), false, VieTemoin::Incertaine},
        {"d'une autre entete", "quarvelo-temoin 2" + ecrit.mid(ecrit.indexOf('\n')), false, VieTemoin::Incertaine},
        {"trop long", ecrit + QByteArray(kTailleMaxTemoin, '#'), false, VieTemoin::Incertaine},
    };
    qvtest::DossierTest d;
    DefinirVueTemoinSure(Sure);
    // The view's seam given back whatever the test ends on.
    const std::unique_ptr<void, void (*)(void*)> remise(&d, [](void*) { DefinirVueTemoinSure(nullptr); });
    const QByteArray nom = QFile::encodeName(NomReste(PosteIci(), ::getpid()) + "temoin-V0autre0-verrou");
    const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dossier, 0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        d.ecrire(QFile::decodeName(nom), c.contenu);
        const int fd = ::open(QFile::encodeName(d.fichier(QFile::decodeName(nom))).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (c.tenu) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        EXPECT_EQ(int(JugerTemoin(dossier, nom, PosteIci(), ::getpid())), int(c.attendue));
        ::close(fd);
    }
    EXPECT_EQ(int(JugerTemoin(dossier, "absent", PosteIci(), ::getpid())), int(VieTemoin::Incertaine));
    ::close(dossier);
}

TEST_F(Temoins, LeRegardNOuvreLeTemoinQuEnLecture)
{
    // Whoever judges a witness may read it but not write it (another
    // user, a folder shared read-only): it still finds a gone run gone.
    // For an ordinary user, a witness it may not write; for root, which
    // writes whatever the bits, a read-only view of the folder.
    const QByteArray ecrit = ContenuTemoin(PosteIci(), ::getpid(), true);
    if (ecrit.contains("\ndemarrage \n"))
        GTEST_SKIP() << "this system tells no boot identity";
    qvtest::DossierTest d;
    const pid_t ecrivain = ::getpid();
    const QString nom = NomReste(PosteIci(), ecrivain) + "temoin-V0autre0-verrou";
    d.ecrire(nom, ecrit);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier(nom)).constData(), 0444), 0);
    const int code = EnEnfant([&] {
        if (::geteuid() == 0) {
            const QByteArray chemin = QFile::encodeName(d.chemin());
            if (!qvtest::EntrerEspaces(CLONE_NEWNS) || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(chemin.constData(), chemin.constData(), nullptr, MS_BIND, nullptr) != 0
                || ::mount(nullptr, chemin.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return 22;
        }
        if (::open(QFile::encodeName(d.fichier(nom)).constData(), O_RDWR | O_CLOEXEC) >= 0)
            return 21;
        DefinirVueTemoinSure(Sure);
        const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return JugerTemoin(dossier, QFile::encodeName(nom), PosteIci(), ecrivain) == VieTemoin::Finie ? 0 : 10;
    });
    if (code == 22)
        GTEST_SKIP() << "root needs a mount namespace of its own for a read-only view";
    EXPECT_EQ(code, 0);
}

TEST_F(Temoins, SeulsLesSystemesDeFichiersLocauxPortentLesVerrousATous)
{
    // A local disk or memory carries a lock to every open of the file on
    // the machine; a FUSE view may keep it to itself (bindfs does).
    QString raison;
    const QString tmpfs = qvtest::RacineTmpfs(raison);
    if (tmpfs.isEmpty())
        GTEST_SKIP() << raison.toStdString();
    qvtest::DossierTest d(tmpfs);
    EXPECT_TRUE(VueDossierSure(d.chemin()));
    const qvtest::VueFuse vue(d.chemin());
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    EXPECT_FALSE(VueDossierSure(vue.chemin()));
    // What the view shows of its lock, as its witness records it.
    ASSERT_EQ(EnEnfant([&] {
                  const TTemoinDossier temoin(vue.chemin());
                  if (!temoin.Tenu())
                      return 10;
                  QFile fichier(vue.fichier(TemoinTenu(vue.chemin())));
                  return fichier.open(QIODevice::ReadOnly) && fichier.readAll().contains("\nvue incertaine\n") ? 0 : 11;
              }),
              0);
}

// What removes a lock file or a witness (an opening, a save's let-go, a
// table's) through a FUSE view leaves nothing hidden there: each is
// removed while still held, which the view hides until that close and
// removes itself then; one closed first, sshfs may count open a moment
// more and keep as ".fuse_hidden..." for good.
TEST_F(Temoins, RienDeCeQuiEstRetireParUneVueNYResteCache)
{
    for (const qvtest::GenreVue genre : {qvtest::GenreVue::Bindfs, qvtest::GenreVue::SshfsSansCache}) {
        SCOPED_TRACE(int(genre));
        qvtest::DossierTest d;
        {
            const qvtest::VueFuse vue(d.chemin(), genre);
            if (!vue.Montee()) {
                std::cout << "[ sans vue ] " << vue.Raison().toStdString() << '\n';
                continue;
            }
            d.ecrire("Synth/Doss1/Synth.4", "t");
            // An empty witness, alone (a run killed as it made it), and the
            // lock of a copy killed with its table open.
            d.ecrire(NomTemoin(PosteEncode(), 2, QStringLiteral("vide0")), "");
            {
                qvtest::AutreCopieTableau tue(vue.fichier("Synth/Doss1/Synth.4"), uid_t(-1), 022, false);
                ASSERT_TRUE(tue.Ouverte());
                tue.Tuer();
            }
            ReprendreDossierDonnees(vue.chemin());
            ASSERT_TRUE(RemplacerFichier(vue.fichier("liste.csv"), "a;b"));
            ASSERT_TRUE(TenirVerrouTableau(vue.fichier("Synth/Doss1/Synth.4")));
            LacherVerrouTableau(vue.fichier("Synth/Doss1/Synth.4"));
            EXPECT_EQ(qvtest::FichiersCachesRestants(d.chemin()).join(' ').toStdString(), "");
        }
        EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{"liste.csv"});
        EXPECT_EQ(QDir(d.fichier("Synth/Doss1")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  QStringList{"Synth.4"});
    }
}

// A run keeps its witness young through sshfs, its workstation's clock an
// hour behind the server's: the refresh is a write the server stamps, not
// a change of times that would carry that clock, so the witness never
// reads an hour old to the folder's clock while its run holds it.
TEST_F(Temoins, UnTemoinRajeuniParUneVueEnRetardGardeLHeureDuDossier)
{
    qvtest::DossierTest d;
    const qvtest::VueFuse vue(d.chemin(), qvtest::GenreVue::Sshfs, -kAgeRestesAbandonnes);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    const TTemoinDossier premier(vue.chemin());
    ASSERT_TRUE(premier.Tenu());
    const TTemoinDossier second(vue.chemin());
    struct stat etat {};
    ASSERT_EQ(::stat(QFile::encodeName(d.fichier(NomTemoinExecution())).constData(), &etat), 0);
    EXPECT_LT(std::abs(qint64(::time(nullptr)) - qint64(etat.st_mtim.tv_sec)), kAgeRestesAbandonnes / 4);
}

// Copies killed again and again as they export: the next run's first save
// in that folder leaves nothing of them, not even a witness that records
// nothing (killed as it was made), nor a file a removal cut short.
TEST_F(Temoins, DesExportsTuesEnBoucleNeLaissentRien)
{
    qvtest::DossierTest d;
    dossierVu = d.fichier("export");
    ASSERT_TRUE(QDir().mkpath(dossierVu));
    for (int cycle = 0; cycle < 30; ++cycle) {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            for (;;)
                RemplacerFichier(dossierVu + "/liste.csv", "a;b");
        }
        const struct timespec pause {0, (cycle % 10) * 300000L};
        ::nanosleep(&pause, nullptr);
        ::kill(enfant, SIGKILL);
        ::waitpid(enfant, nullptr, 0);
    }
    // Deterministically too: a gone run's empty witness, and a removal cut
    // short (a gone run's witness on its way out).
    EcrireFichier(dossierVu + "/" + NomTemoin(PosteEncode(), 2, QStringLiteral("vide0")), "");
    EcrireFichier(dossierVu + "/" + kPrefixeFichierTemporaire + "retrait-coupe0",
                  ContenuTemoin(PosteEncode(), 999999999, false));
    ASSERT_EQ(EnEnfant([] { return RemplacerFichier(dossierVu + "/liste.csv", "c;d") ? 0 : 1; }), 0);
    EXPECT_EQ(QDir(dossierVu).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList{"liste.csv"});
}

TEST_F(Temoins, LaFinDuRunOteSesTemoins)
{
    // A run that ends (exit) while it holds a witness, its hold never let
    // go: the witness goes with it, so no opening finds one to judge.
    qvtest::DossierTest d;
    EXPECT_EQ(EnEnfant([&] {
                  const auto* temoin = new TTemoinDossier(d.chemin());
                  if (!temoin->Tenu() || TemoinsSous(d.chemin()).size() != 1)
                      return 1;
                  ::exit(0);
                  return 2;
              }),
              0);
    EXPECT_EQ(TemoinsSous(d.chemin()).join(' ').toStdString(), "");
}

// A third's lock file, made under the name a removal has just emptied.
int DeplacerPuisPrendreLeNom(int Dossier, const char* Nom, int DossierCache, const char* Cache)
{
    const int fait = ::renameat(Dossier, Nom, DossierCache, Cache);
    if (fait == 0)
        EcrireFichier(QFile::decodeName(Nom), "tiers");
    return fait;
}

TEST_F(Temoins, UnFichierDAutruiPrisParUnRetraitRevientOuPartSansLaisserDeNomDeRetrait)
{
    // A removal whose name, between its look and its move, came to stand
    // for another file (through a view that caches names, the witness of a
    // run saving beside it, made again): that file goes back under its
    // name, through the folder as through a FUSE view that refuses the
    // flag of a rename that never replaces. Where a third has taken the
    // name meanwhile, the third's stays and the file moved, which no name
    // leads to any more, goes. No hidden name of the removal stays.
    qvtest::DossierTest d;
    const qvtest::VueFuse vue(d.chemin());
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    for (const bool parLaVue : {false, true}) {
        for (const bool nomPris : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "par la vue " << parLaVue << ", nom pris " << nomPris);
            // A name of its own for each case: a view keeps what it saw of
            // a name for a moment.
            const QString nom = NomTemoin(PosteEncode(), 2, QStringLiteral("autre%1").arg(parLaVue * 2 + nomPris));
            const QByteArray chemin = QFile::encodeName(parLaVue ? vue.fichier(nom) : d.fichier(nom));
            EcrireFichier(d.fichier(nom), "ancien");
            int ouvert = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(ouvert, 0);
            ASSERT_TRUE(QFile::remove(d.fichier(nom)));
            EcrireFichier(d.fichier(nom), "autrui");
            DefinirDeplacementRetrait(nomPris ? DeplacerPuisPrendreLeNom : nullptr);
            EXPECT_FALSE(RetirerFichierOuvert(AT_FDCWD, chemin, ouvert));
            DefinirDeplacementRetrait(nullptr);
            EXPECT_EQ(ouvert, -1);
            EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                      QStringList{nom});
            EXPECT_EQ(d.lire(nom), QByteArray(nomPris ? "tiers" : "autrui"));
            QFile::remove(d.fichier(nom));
        }
    }
}

// The hidden name a removal moved its file to, noted.
QByteArray cacheNote;
int DeplacerEtNoter(int Dossier, const char* Nom, int DossierCache, const char* Cache)
{
    cacheNote = Cache;
    return ::renameat(Dossier, Nom, DossierCache, Cache);
}

TEST_F(Temoins, UnEnfantEtSonParentNeRetirentPasSousLeMemeNom)
{
    // A forked child (another run) and its parent each remove a lock file
    // of one folder at once: their hidden names differ, or the later move
    // would replace the file the other moved there.
    qvtest::DossierTest d;
    EcrireFichier(d.fichier("a"), "a");
    EcrireFichier(d.fichier("b"), "b");
    DefinirDeplacementRetrait(DeplacerEtNoter);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    const auto retirer = [&](const char* nom) {
        const QByteArray chemin = QFile::encodeName(d.fichier(nom));
        int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC);
        return RetirerFichierOuvert(AT_FDCWD, chemin, fd) ? QFileInfo(QFile::decodeName(cacheNote)).fileName()
                                                          : QString();
    };
    if (enfant == 0) {
        const QByteArray nom = retirer("a").toUtf8();
        (void)!::write(tube[1], nom.constData(), size_t(nom.size()));
        ::_exit(0);
    }
    ::close(tube[1]);
    const QString sien = retirer("b");
    char lu[256] = {};
    const ssize_t lus = ::read(tube[0], lu, sizeof lu - 1);
    ::close(tube[0]);
    ::waitpid(enfant, nullptr, 0);
    DefinirDeplacementRetrait(nullptr);
    ASSERT_GT(lus, 0);
    EXPECT_FALSE(sien.isEmpty());
    EXPECT_NE(QString::fromUtf8(lu, int(lus)), sien);
    EXPECT_EQ(QDir(d.chemin()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString(), "");
}

TEST_F(Temoins, UnNomDeRetraitEstJugeDuMomentOuIlLAPris)
{
    // A removal's hidden name holds, for a moment, a file whose last write
    // may be old (a lock kept long, or another's file on its way back),
    // here one whose holder cannot be judged (an earlier version's table
    // lock, its workstation alone): the opening judges it from the move,
    // and leaves one just taken.
    qvtest::DossierTest d;
    const QString retrait = d.fichier(kPrefixeFichierTemporaire + "retrait-encours0");
    EcrireFichier(retrait, "POSTE-X\n");
    Vieillir(retrait);
    ReprendreDossierDonnees(d.chemin());
    EXPECT_TRUE(QFileInfo::exists(retrait));
}

TEST_F(Temoins, LeTemoinDUnRunPartiResteTantQueSesNomsRestent)
{
    // A run killed once its group of "a" and "Notes/b" is committed, before
    // any rename. The first opening finds "Notes" read-only (a share
    // mounted so for a while): it cannot finish the group, whose marker
    // stays, and the witness beside it with it, although its run is gone.
    // The opening after, the group changed meanwhile by a newer save of
    // "a", knows at once from that witness that its run is gone and drops
    // the group, leaving nothing of that run behind.
    qvtest::DossierTest d;
    d.ecrire("a", "ancien");
    d.ecrire("Notes/b", "ancien");
    // Killed at its fourth sync: both files and its marker written,
    // nothing renamed.
    ASSERT_TRUE(qvtest::TuerGroupe(4, QString(), d.chemin(), {d.fichier("a"), d.fichier("Notes/b")}, "X"));
    ASSERT_EQ(d.lire("a"), QByteArray("ancien"));
    ASSERT_EQ(qvtest::Temoins(d.chemin()).size(), 2);
    const int code = EnEnfant([&] {
        const QByteArray notes = QFile::encodeName(d.fichier("Notes"));
        if (::geteuid() == 0) {
            if (!qvtest::EntrerEspaces(CLONE_NEWNS) || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount(notes.constData(), notes.constData(), nullptr, MS_BIND, nullptr) != 0
                || ::mount(nullptr, notes.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return 22;
        } else if (::chmod(notes.constData(), 0555) != 0) {
            return 22;
        }
        ReprendreDossierDonnees(d.chemin());
        if (::geteuid() != 0)
            ::chmod(notes.constData(), 0755);
        return 0;
    });
    if (code == 22)
        GTEST_SKIP() << "root needs a mount namespace of its own for a read-only folder";
    ASSERT_EQ(code, 0);
    ASSERT_FALSE(qvtest::RestesTemporaires(d.chemin()).filter("renommages").isEmpty());
    EXPECT_EQ(qvtest::Temoins(d.chemin()).size(), 2);

    ASSERT_TRUE(RemplacerFichier(d.fichier("a"), "Y"));
    ReprendreDossierDonnees(d.chemin());
    EXPECT_EQ(d.lire("a"), QByteArray("Y"));
    EXPECT_EQ((qvtest::RestesTemporaires(d.chemin()) + qvtest::Temoins(d.chemin())).join(' ').toStdString(), "");
}

// What a run plays where the system hides the boot's identity, as a
// sandbox may: run by the test below in a process of its own, as the
// identity is read once a run.
TEST(DISABLED_TemoinsSansDemarrage, UnRunSansDemarrageNePrendPasUnAutreSansDemarragePourParti)
{
    // Another machine of one image (the same host name, its first PID
    // namespace alike) saving through a network view into the folder, its
    // boot hidden as well: its number names nothing here.
    ASSERT_TRUE(ContenuTemoin(PosteIci(), ::getpid(), true).contains("\ndemarrage \n"));
    const pid_t mort = ::fork();
    if (mort == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    ASSERT_TRUE(ProcessusDisparu(mort));
    qvtest::DossierTest d;
    const QString temoin = NomReste(PosteIci(), mort) + "temoin-V0autre0-verrou";
    const QString fichier = NomReste(PosteIci(), mort) + "fichier-V0autre0-A";
    d.ecrire(temoin, ContenuTemoin(PosteIci(), mort, false));
    d.ecrire(fichier, "en cours");
    ReprendreDossierDonnees(d.chemin());
    EXPECT_EQ(d.lire(fichier), QByteArray("en cours"));
    EXPECT_TRUE(QFileInfo::exists(d.fichier(temoin)));
}

TEST_F(Temoins, DeuxRunsSansIdentiteDeDemarrageNeSontPasTenusPourDuMemeDemarrage)
{
    // Neither the witness's writer nor the opening can read the boot's
    // identity: they are not taken for runs of one boot, so a number gone
    // here proves nothing of a writer on another machine, whose save keeps
    // its file.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to hide the boot's identity in a mount namespace";
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const QByteArray programme = QFile::encodeName(QCoreApplication::applicationFilePath());
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        ::close(tube[0]);
        ::dup2(tube[1], STDOUT_FILENO);
        ::dup2(tube[1], STDERR_FILENO);
        if (!qvtest::EntrerEspaces(CLONE_NEWNS) || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", "/proc/sys/kernel/random", "tmpfs", 0, nullptr) != 0)
            ::_exit(22);
        ::execl(programme.constData(), programme.constData(), "--gtest_also_run_disabled_tests",
                "--gtest_filter=DISABLED_TemoinsSansDemarrage.*", static_cast<char*>(nullptr));
        ::_exit(23);
    }
    ::close(tube[1]);
    QByteArray sortie;
    char octets[4096];
    for (ssize_t lus; (lus = ::read(tube[0], octets, sizeof octets)) != 0;)
        if (lus > 0)
            sortie.append(octets, lus);
        else if (errno != EINTR)
            break;
    ::close(tube[0]);
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    ASSERT_TRUE(WIFEXITED(etat));
    if (WEXITSTATUS(etat) == 22)
        GTEST_SKIP() << "no mount namespace where the boot's identity can be hidden";
    EXPECT_EQ(WEXITSTATUS(etat), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("[  PASSED  ] 1 test.")) << sortie.toStdString();
}
