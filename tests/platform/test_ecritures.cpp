#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/enfanttue.h"
#include "commun/petitdisque.h"
#include "commun/vuefuse.h"

#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::EcritureDefaillante;
using qvtest::PetitDisque;

namespace {

QStringList Contenu(const QString& dossier)
{
    return qvtest::SansTemoins(QDir(dossier).entryList(QDir::Files | QDir::Hidden, QDir::Name));
}

const QByteArray kAncien("ancien contenu, entier");

} // namespace

TEST(Ecritures, DisqueQuiLacheGardeLAncienFichierEtLeDitEnFrancais)
{
    const QByteArray nouveau(300, 'n');
    struct Cas
    {
        const char* nom;
        long limite;
        int erreur;
        bool sync;
        QString texte;
    };
    const Cas cas[] = {
        {"plein des le premier octet", 0, ENOSPC, false, kEspaceInsuffisant},
        {"plein au milieu", 150, ENOSPC, false, kEspaceInsuffisant},
        {"quota atteint", 299, EDQUOT, false, kEspaceInsuffisant},
        {"ecriture courte sans erreur", 100, 0, false, kEspaceInsuffisant},
        {"synchronisation refusee", 0, ENOSPC, true, kEspaceInsuffisant},
        {"synchronisation en erreur", 0, EIO, true, QStringLiteral("Erreur de lecture ou d'écriture sur le disque.")},
        {"disque qui ne repond plus", 20, ETIMEDOUT, false, QStringLiteral("Le disque n'a pas répondu à temps.")},
        // A network folder lost, however the mount says it.
        {"reseau perdu", 0, ENOTCONN, false, kDossierInaccessible},
        {"partage perime", 10, ESTALE, false, kDossierInaccessible},
        {"serveur arrete", 0, EHOSTDOWN, false, kDossierInaccessible},
        {"serveur injoignable", 0, EHOSTUNREACH, true, kDossierInaccessible},
        {"reseau arrete", 0, ENETDOWN, false, kDossierInaccessible},
        {"reseau injoignable", 0, ENETUNREACH, false, kDossierInaccessible},
        {"connexion abandonnee", 0, ECONNABORTED, false, kDossierInaccessible},
        {"connexion coupee", 10, ECONNRESET, false, kDossierInaccessible},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTest d;
        d.ecrire("Quarvelo.db0", kAncien);
        QString erreur;
        {
            EcritureDefaillante disque(c.limite, c.erreur, 64, c.sync);
            EXPECT_FALSE(RemplacerFichier(d.fichier("Quarvelo.db0"), nouveau, &erreur));
        }
        EXPECT_EQ(erreur, c.texte);
        EXPECT_EQ(d.lire("Quarvelo.db0"), kAncien);
        EXPECT_EQ(Contenu(d.chemin()), QStringList{"Quarvelo.db0"});
    }
    // A folder that is not there (a network mount gone) is said so, not a
    // file missing.
    DossierTest d;
    QString erreur;
    EXPECT_FALSE(RemplacerFichier(d.fichier("Partage/Quarvelo.db0"), nouveau, &erreur));
    EXPECT_EQ(erreur, kDossierInaccessible);
}

// Every reason a save or a read of the data folder may meet (what open,
// read, write, fsync, rename, unlink, mkdir and close may give, and the
// locks beside them) is said in French, never in the system's English.
TEST(Ecritures, ChaqueRaisonDUnEnregistrementOuDUneLectureEstDiteEnFrancais)
{
    for (const int numero :
         {EACCES, EPERM, ENOENT, ENOSPC, EDQUOT, EROFS, ENOTCONN, ESTALE, EHOSTDOWN, EHOSTUNREACH, ENETDOWN,
          ENETUNREACH, ECONNABORTED, ECONNRESET, EIO, ETIMEDOUT, EREMOTEIO, ENAMETOOLONG, ELOOP, EISDIR, ENOTDIR,
          EEXIST, ENOTEMPTY, EXDEV, EMLINK, EILSEQ, EBUSY, ETXTBSY, EFBIG, EOVERFLOW, ENXIO, ENODEV, ENOMEDIUM,
          EUCLEAN, EBADMSG, ENOKEY, EAGAIN, EINTR, EBADF, ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL, EMFILE, ENFILE,
          ENOMEM, ENOBUFS}) {
        const QString texte = TexteErreurErrno(numero);
        EXPECT_NE(texte, QString::fromLocal8Bit(std::strerror(numero))) << std::strerror(numero);
        EXPECT_TRUE(texte.endsWith(QLatin1Char('.'))) << texte.toStdString();
    }
    // Qt's English words of a failed call are the system's: told as its
    // number is (a table file removed where a folder took its name).
    DossierTest d;
    ASSERT_TRUE(QDir().mkpath(d.fichier("tableau.1")));
    QFile dossier(d.fichier("tableau.1"));
    ASSERT_FALSE(dossier.remove());
    EXPECT_EQ(TexteErreurFichier(dossier), TexteErreurErrno(EISDIR));
}

// The disk's answer failed: on the local disk it is said so, on a view of
// a folder elsewhere (a FUSE mount, as sshfs is) it is the folder that
// cannot be reached, for every writer and reader and a group's markers.
TEST(Ecritures, UneReponseQuiManqueSurUneVueDAilleursDitLeDossierInaccessible)
{
    DossierTest local;
    qvtest::VueFuse vue(local.chemin());
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    for (const bool parLaVue : {false, true}) {
        const QString dossier = parLaVue ? vue.chemin() : local.chemin();
        for (const int erreur : {EIO, ETIMEDOUT, EREMOTEIO}) {
            SCOPED_TRACE(std::string(parLaVue ? "vue " : "local ") + std::strerror(erreur));
            const QString attendu = parLaVue ? kDossierInaccessible : TexteErreurErrno(erreur);
            local.ecrire("Quarvelo.db0", kAncien);
            QString erreurEcrite;
            QString erreurGroupe;
            {
                EcritureDefaillante disque(0, erreur);
                EXPECT_FALSE(RemplacerFichier(dossier + "Quarvelo.db0", "nouveau", &erreurEcrite));
            }
            {
                TGroupeEcritures groupe(dossier);
                ASSERT_TRUE(RemplacerFichier(dossier + "Quarvelo.db0", "nouveau"));
                EcritureDefaillante disque(0, erreur);
                EXPECT_FALSE(groupe.Valider(&erreurGroupe));
            }
            EXPECT_EQ(erreurEcrite, attendu);
            EXPECT_EQ(erreurGroupe, attendu);
            EXPECT_EQ(local.lire("Quarvelo.db0"), kAncien);
            // A file the view hid as it was removed while open goes a moment
            // after its close, in a call of the view's own.
            EXPECT_EQ(qvtest::FichiersCachesRestants(local.chemin()), QStringList());
            EXPECT_EQ(Contenu(local.chemin()), QStringList{"Quarvelo.db0"});
        }
    }
}

// A data folder reached through sshfs mounted as the README says, whose
// network goes during a save and stays away: the save, and every writer
// and reader after it, says in French that the folder cannot be reached,
// and the server's files stay whole. Once the network is back the view
// reconnects and the save goes through.
TEST(Ecritures, UnReseauPerduPendantUnEnregistrementParSshfsEstDitEnFrancais)
{
    DossierTest serveur;
    serveur.ecrire("Quarvelo.db0", kAncien);
    serveur.ecrire("journal.vt", "ligne\r\n");
    qvtest::VueFuse vue(serveur.chemin(), qvtest::GenreVue::SshfsSansCache);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    static qvtest::VueFuse* coupee;
    static bool coupe;
    coupee = &vue;
    coupe = false;
    QString erreur;
    {
        // The network goes once the new file is begun on the server.
        EcritureDefaillante rien(1 << 30, 0);
        DefinirEcritureDisque([](int fd, const char* octets, unsigned long taille) -> long {
            if (!coupe)
                coupe = coupee->CouperReseau();
            return static_cast<long>(::write(fd, octets, taille));
        });
        EXPECT_FALSE(RemplacerFichier(vue.fichier("Quarvelo.db0"), "nouveau", &erreur));
    }
    ASSERT_TRUE(coupe);
    EXPECT_EQ(erreur, kDossierInaccessible);
    const std::function<bool(QString*)> actions[] = {
        [&](QString* e) { return RemplacerFichier(vue.fichier("Quarvelo.db1"), "nouveau", e); },
        [&](QString* e) { return AjouterAuFichier(vue.fichier("journal.vt"), "suite\r\n", e); },
        [&](QString* e) {
            const int fd = OuvrirFichierEnPlace(vue.fichier("journal.vt"), O_APPEND, e);
            return fd >= 0 && ::close(fd) == 0;
        },
        [&](QString* e) {
            QByteArray contenu;
            return LireFichierOctets(vue.fichier("Quarvelo.db0"), contenu, e);
        },
    };
    for (const auto& agir : actions) {
        erreur.clear();
        EXPECT_FALSE(agir(&erreur));
        EXPECT_EQ(erreur, kDossierInaccessible);
    }
    EXPECT_EQ(serveur.lire("Quarvelo.db0"), kAncien);
    EXPECT_EQ(serveur.lire("journal.vt"), "ligne\r\n");

    ASSERT_TRUE(vue.RetablirReseau());
    EXPECT_TRUE(RemplacerFichier(vue.fichier("Quarvelo.db0"), "nouveau", &erreur)) << erreur.toStdString();
    EXPECT_EQ(serveur.lire("Quarvelo.db0"), "nouveau");
}

TEST(Ecritures, EcrituresPartiellesVontJusquAuBoutEtGardentLesDroits)
{
    DossierTest d;
    d.ecrire("f.txt", kAncien);
    ::chmod(QFile::encodeName(d.fichier("f.txt")).constData(), 0640);
    const QByteArray nouveau(1000, 'n');
    {
        EcritureDefaillante disque(1 << 20, ENOSPC, 7);
        ASSERT_TRUE(RemplacerFichier(d.fichier("f.txt"), nouveau));
    }
    EXPECT_EQ(d.lire("f.txt"), nouveau);
    EXPECT_EQ(QFileInfo(d.fichier("f.txt")).permissions() & 0x0777, QFileDevice::Permissions(0x0640));
    EXPECT_EQ(Contenu(d.chemin()), QStringList{"f.txt"});
}

TEST(Ecritures, DisqueReellementPleinPetitEtGrandFichier)
{
    PetitDisque disque;
    EXIGER_PETIT_DISQUE(disque);
    disque.ecrire("Quarvelo.db0", QByteArray(279, 'a'));
    disque.remplir();
    for (const qsizetype taille : {qsizetype(279), qsizetype(200000)}) {
        SCOPED_TRACE(taille);
        QString erreur;
        EXPECT_FALSE(RemplacerFichier(disque.chemin() + "Quarvelo.db0", QByteArray(taille, 'b'), &erreur));
        EXPECT_EQ(erreur, kEspaceInsuffisant);
        EXPECT_EQ(disque.lire("Quarvelo.db0"), QByteArray(279, 'a'));
        EXPECT_EQ(Contenu(disque.chemin()), QStringList({"Quarvelo.db0", "remplissage"}));
    }
}

TEST(Ecritures, FichierTemporaireCacheEtReconnu)
{
    DossierTest d;
    QString vu;
    // The temporary file is seen while the write is under way.
    {
        static QString* sortie = nullptr;
        static QString dossier;
        sortie = &vu;
        dossier = d.chemin();
        EcritureDefaillante rien(0, 0);
        DefinirEcritureDisque([](int, const char*, unsigned long) -> long {
            *sortie = Contenu(dossier).value(0);
            errno = ENOSPC;
            return -1;
        });
        EXPECT_FALSE(RemplacerFichier(d.fichier("tableau.1"), "x"));
    }
    EXPECT_TRUE(vu.startsWith(kPrefixeFichierTemporaire)) << vu.toStdString();
    // It names its workstation and process; a host name's dots and other
    // bytes are escaped so that the first dot ends it.
    EXPECT_TRUE(vu.startsWith(kPrefixeFichierTemporaire + MarqueProcessus())) << vu.toStdString();
    // Fixed at a run's first name: a new run (a forked child) shows it.
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        DefinirNomPosteTravail(QStringLiteral("pc12.lycée.local"));
        const bool ok = MarqueProcessus() == QStringLiteral("pc12%2Elyc%C3%A9e%2Elocal.%1.").arg(::getpid());
        // Once fixed, a new host name changes nothing in the run.
        DefinirNomPosteTravail(QStringLiteral("autre"));
        ::_exit(ok && MarqueProcessus().startsWith(QStringLiteral("pc12%2E")) ? 0 : 1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    EXPECT_TRUE(EstFichierTemporaire(vu));
    EXPECT_TRUE(EstFichierTemporaire(kNomMarqueurRenommages));
    EXPECT_FALSE(EstFichierTemporaire("Quarvelo.db1.AbcDef"));
    EXPECT_FALSE(EstFichierTemporaire("~qvtmp-x"));
}

TEST(Ecritures, GroupeRenommeToutALaFinOuRien)
{
    DossierTest d;
    d.ecrire("a", "ancien a");
    d.ecrire("b", "ancien b");
    {
        TGroupeEcritures groupe(d.chemin());
        ASSERT_TRUE(RemplacerFichier(d.fichier("a"), "nouveau a"));
        ASSERT_TRUE(RemplacerFichier(d.fichier("b"), "nouveau b"));
        // Nothing replaced yet; abandoned, the group leaves the old files.
        EXPECT_EQ(d.lire("a"), QByteArray("ancien a"));
    }
    EXPECT_EQ(Contenu(d.chemin()), QStringList({"a", "b"}));
    EXPECT_EQ(d.lire("b"), QByteArray("ancien b"));
    {
        TGroupeEcritures groupe(d.chemin());
        ASSERT_TRUE(RemplacerFichier(d.fichier("a"), "premier"));
        {
            TGroupeEcritures interieur(d.chemin()); // joins the outer group
            ASSERT_TRUE(RemplacerFichier(d.fichier("a"), "nouveau a"));
            ASSERT_TRUE(RemplacerFichier(d.fichier("c"), "nouveau c"));
            EXPECT_TRUE(interieur.Valider());
        }
        EXPECT_EQ(d.lire("a"), QByteArray("ancien a"));
        EXPECT_TRUE(groupe.Valider());
    }
    EXPECT_EQ(Contenu(d.chemin()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(d.lire("a"), QByteArray("nouveau a"));
    EXPECT_EQ(d.lire("c"), QByteArray("nouveau c"));
}

TEST(Ecritures, MarqueurInterrompuTermineSansSortirDuDossier)
{
    DossierTest d;
    DossierTest ailleurs;
    // Cut during the renames by a process of this workstation now gone, in
    // an earlier version's form (no states): "a" is done, "Notes/b" still
    // waits. It is completed as it was then.
    const QString marqueur = kPrefixeFichierTemporaire + MarqueProcessus().section('.', 0, 0)
                             + ".999999999.renommages-1";
    const QByteArray valide = ".~qvtmp-AAAAAAAA\na\nNotes/.~qvtmp-BBBBBBBB\nNotes/b\n";
    auto poser = [&] {
        d.ecrire("a", "nouveau a");
        d.ecrire("Notes/b", "ancien b");
        d.ecrire("Notes/.~qvtmp-BBBBBBBB", "nouveau b");
        d.ecrire("x", "garde");
        d.ecrire(".~qvtmp-CCCCCCCC", "c");
        ailleurs.ecrire("y", "garde");
        ailleurs.ecrire(".~qvtmp-DDDDDDDD", "d");
    };
    poser();
    d.ecrire(marqueur, valide);
    EXPECT_TRUE(TerminerRemplacementsInterrompus(d.chemin()));
    EXPECT_EQ(d.lire("a"), QByteArray("nouveau a"));
    EXPECT_EQ(d.lire("Notes/b"), QByteArray("nouveau b"));
    EXPECT_EQ(Contenu(d.fichier("Notes")), QStringList{"b"});
    EXPECT_FALSE(QFileInfo::exists(d.fichier(marqueur)));

    // One line that leads outside the marker's folder, or through a link,
    // or renames a file that is not a temporary one, or moves one to
    // another folder: the marker is refused whole and removed, nothing of
    // it renamed, here or outside.
    ASSERT_TRUE(QFile::link(ailleurs.chemin(), d.fichier("lien")));
    ASSERT_TRUE(QFile::link(ailleurs.fichier(".~qvtmp-DDDDDDDD"), d.fichier("Notes/.~qvtmp-lien")));
    const char* refusees[] = {
        ".~qvtmp-CCCCCCCC\n../dehors\n",
        "../.~qvtmp-CCCCCCCC\ndehors\n",
        "lien/.~qvtmp-DDDDDDDD\nlien/y\n",
        "Notes/.~qvtmp-lien\nNotes/b\n",
        "./.~qvtmp-CCCCCCCC\n./x\n",
        "x\ny\n",
        ".~qvtmp-CCCCCCCC\n.~qvtmp-AAAAAAAA\n",
        ".~qvtmp-CCCCCCCC\nNotes/c\n",
        ".~qvtmp-CCCCCCCC\n/x\n",
        ".~qvtmp-CCCCCCCC\n",
        "=etats\n",
    };
    for (const char* ligne : refusees) {
        SCOPED_TRACE(ligne);
        poser();
        d.ecrire(marqueur, valide + ligne);
        EXPECT_TRUE(TerminerRemplacementsInterrompus(d.chemin()));
        EXPECT_FALSE(QFileInfo::exists(d.fichier(marqueur)));
        EXPECT_EQ(d.lire("Notes/b"), QByteArray("ancien b"));
        EXPECT_EQ(d.lire("x"), QByteArray("garde"));
        EXPECT_EQ(d.lire(".~qvtmp-CCCCCCCC"), QByteArray("c"));
        EXPECT_EQ(Contenu(ailleurs.chemin()), QStringList({".~qvtmp-DDDDDDDD", "y"}));
        EXPECT_EQ(ailleurs.lire("y"), QByteArray("garde"));
        EXPECT_FALSE(QFileInfo::exists(d.fichier("../dehors")));
        EXPECT_FALSE(QFileInfo::exists(d.fichier("Notes/c")));
    }
    QFile::remove(d.fichier("lien"));
    QFile::remove(d.fichier("Notes/.~qvtmp-lien"));
    poser();
    d.ecrire("Notes/b", "nouveau b");
    QFile::remove(d.fichier("Notes/.~qvtmp-BBBBBBBB"));

    // A marker naming a file of another folder whose own marker is missing
    // renames nothing of its group, here or there, and is dropped with its
    // temporary files.
    d.ecrire("Notes/.~qvtmp-BBBBBBBB", "plus nouveau b");
    const QByteArray dehors = (ailleurs.fichier(".~qvtmp-DDDDDDDD") + "\n" + ailleurs.fichier("y") + "\n").toUtf8();
    d.ecrire(marqueur, "Notes/.~qvtmp-BBBBBBBB\nNotes/b\n" + dehors);
    EXPECT_TRUE(TerminerRemplacementsInterrompus(d.chemin()));
    EXPECT_EQ(d.lire("Notes/b"), QByteArray("nouveau b"));
    EXPECT_EQ(ailleurs.lire("y"), QByteArray("garde"));
    EXPECT_FALSE(QFileInfo::exists(d.fichier(marqueur)));
    EXPECT_EQ(Contenu(d.fichier("Notes")), QStringList{"b"});
    // With it, the group is done in both folders, from either of them.
    d.ecrire("Notes/.~qvtmp-BBBBBBBB", "plus nouveau b");
    d.ecrire(marqueur, "Notes/.~qvtmp-BBBBBBBB\nNotes/b\n" + dehors);
    ailleurs.ecrire(marqueur, (d.fichier("Notes/.~qvtmp-BBBBBBBB") + "\n" + d.fichier("Notes/b") + "\n"
                               + ".~qvtmp-DDDDDDDD\ny\n").toUtf8());
    EXPECT_TRUE(TerminerRemplacementsInterrompus(ailleurs.chemin()));
    EXPECT_EQ(d.lire("Notes/b"), QByteArray("plus nouveau b"));
    EXPECT_EQ(ailleurs.lire("y"), QByteArray("d"));
    EXPECT_EQ(Contenu(ailleurs.chemin()), QStringList{"y"});
    EXPECT_FALSE(QFileInfo::exists(d.fichier(marqueur)));
}

TEST(Ecritures, MarqueurNeRenommeRienDansLeDossierAuDessus)
{
    // Both files of the pair sit in one folder, so only the refusal of ".."
    // keeps the folder above the data folder out of reach.
    DossierTest haut;
    const QString donnees = haut.fichier("donnees/");
    const QString marqueur = kPrefixeFichierTemporaire + MarqueProcessus().section('.', 0, 0)
                             + ".999999999.renommages-1";
    haut.ecrire("secret", "secret");
    haut.ecrire(".~qvtmp-x", "x");
    haut.ecrire("donnees/Notes/secret", "secret");
    haut.ecrire("donnees/Notes/.~qvtmp-x", "x");
    for (const char* paire : {"../.~qvtmp-x\n../secret\n", "Notes/../../.~qvtmp-x\nNotes/../../secret\n",
                              "Notes/../Notes/.~qvtmp-x\nNotes/../Notes/secret\n"}) {
        SCOPED_TRACE(paire);
        haut.ecrire("donnees/" + marqueur, paire);
        EXPECT_TRUE(TerminerRemplacementsInterrompus(donnees));
        EXPECT_FALSE(QFileInfo::exists(donnees + marqueur));
        EXPECT_EQ(haut.lire("secret"), QByteArray("secret"));
        EXPECT_EQ(haut.lire(".~qvtmp-x"), QByteArray("x"));
        EXPECT_EQ(haut.lire("donnees/Notes/secret"), QByteArray("secret"));
    }
}

TEST(Ecritures, GroupeDeDeuxDossiersIncompletGardeCeQuOnNePeutVoir)
{
    DossierTest donnees;
    std::optional<DossierTest> autrePoste(std::in_place);
    const auto vieillir = [](const QString& chemin) {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(QDateTime::currentDateTime().addSecs(-kAgeRestesAbandonnes - 600),
                                        QFileDevice::FileModificationTime));
    };
    // A group of another workstation, killed once both its markers were
    // written, spanning the shared data folder and that workstation's own
    // settings folder, out of sight from here: no such folder here.
    donnees.ecrire("a", "ancien a");
    ASSERT_TRUE(qvtest::TuerGroupe(6, QStringLiteral("autrepc"), donnees.chemin(),
                                   {donnees.fichier("a"), autrePoste->fichier("b")}, "nouveau a"));
    const QStringList restes = qvtest::RestesTemporaires(donnees.chemin());
    ASSERT_EQ(restes.size(), 2);
    const QString marqueur = QFileInfo(restes.filter("renommages").value(0)).fileName();
    const QString provisoire = QFileInfo(restes.filter("fichier").value(0)).fileName();
    const QString cheminAutre = autrePoste->chemin();
    autrePoste.reset();
    const QByteArray contenu = donnees.lire(marqueur);
    vieillir(donnees.fichier(marqueur));
    // The group is not seen whole from here: nothing goes, however old,
    // and the caller keeps the temporary files.
    EXPECT_FALSE(TerminerRemplacementsInterrompus(donnees.chemin()));
    EXPECT_EQ(donnees.lire(marqueur), contenu);
    EXPECT_EQ(donnees.lire("a"), QByteArray("ancien a"));
    EXPECT_EQ(donnees.lire(provisoire), QByteArray("nouveau a"));
    // The same marker in an earlier version's form, without the states
    // that tell a newer save: past the age it is dropped with its file.
    const QByteArray ancien = contenu.left(contenu.indexOf("=etats\n"));
    donnees.ecrire(marqueur, ancien);
    vieillir(donnees.fichier(marqueur));
    EXPECT_TRUE(TerminerRemplacementsInterrompus(donnees.chemin()));
    EXPECT_EQ(Contenu(donnees.chemin()), QStringList{"a"});
    EXPECT_EQ(donnees.lire("a"), QByteArray("ancien a"));

    // A partner marker there but unreadable (here a folder in its place):
    // the group may be whole, so it stays too, whoever wrote it.
    const QString propre = kPrefixeFichierTemporaire + MarqueProcessus().section('.', 0, 0)
                           + ".999999999.renommages-1";
    donnees.ecrire(provisoire, "nouveau a");
    donnees.ecrire(propre, ancien);
    ASSERT_TRUE(QDir().mkpath(cheminAutre + propre));
    EXPECT_FALSE(TerminerRemplacementsInterrompus(donnees.chemin()));
    EXPECT_EQ(donnees.lire(propre), ancien);
    EXPECT_EQ(donnees.lire("a"), QByteArray("ancien a"));
    EXPECT_TRUE(QFileInfo(cheminAutre + propre).isDir());
    QDir(cheminAutre).removeRecursively();
}

TEST(Ecritures, GroupePlusGrandQueCeQuUneRepriseTermineNestPasCommence)
{
    // A marker may list no more renames than the largest group the program
    // makes: a group past it is refused before its marker, every old file
    // kept and no temporary file left; one at the bound is saved.
    for (const qsizetype fichiers : {kRenommagesMaxGroupe, kRenommagesMaxGroupe + 1}) {
        SCOPED_TRACE(fichiers);
        DossierTest d;
        QStringList noms;
        for (qsizetype i = 0; i < fichiers; ++i) {
            noms.append(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
            d.ecrire(noms.last(), kAncien);
        }
        QString erreur;
        bool valide = false;
        {
            TGroupeEcritures groupe(d.chemin());
            for (const QString& nom : noms)
                ASSERT_TRUE(RemplacerFichier(d.fichier(nom), "nouveau"));
            valide = groupe.Valider(&erreur);
        }
        const bool attendu = fichiers <= kRenommagesMaxGroupe;
        EXPECT_EQ(valide, attendu);
        EXPECT_EQ(erreur, attendu ? QString() : QStringLiteral("Trop de fichiers à enregistrer ensemble."));
        EXPECT_EQ(Contenu(d.chemin()), noms);
        for (const QString& nom : noms)
            EXPECT_EQ(d.lire(nom), attendu ? QByteArray("nouveau") : kAncien) << nom.toStdString();
    }
}

// A save never puts a regular file in the place of a device, a FIFO or a
// socket, reached by its name or through a link: refused, saying why,
// with nothing written and the node as it was. A link to a regular file is
// still written through.
TEST(Ecritures, CeQuiNEstPasUnFichierOrdinaireNEstJamaisRemplace)
{
    DossierTest noeuds;
    const auto nom = [&](const char* n) { return QFile::encodeName(noeuds.fichier(n)); };
    QStringList crees;
    if (::mkfifo(nom("fifo").constData(), 0644) == 0)
        crees.append("fifo");
    const int prise = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, nom("prise").constData(), sizeof adresse.sun_path - 1);
    if (prise >= 0 && ::bind(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0)
        crees.append("prise");
    if (prise >= 0)
        ::close(prise);
    // The null device, where the system lets one be made (root).
    if (::mknod(nom("nul").constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        crees.append("nul");
    ASSERT_TRUE(crees.contains("fifo") && crees.contains("prise"));
    QStringList tries = crees;
    tries.sort();

    for (const QString& noeud : std::as_const(crees)) {
        struct stat avant {};
        ASSERT_EQ(::lstat(QFile::encodeName(noeuds.fichier(noeud)).constData(), &avant), 0);
        DossierTest d;
        ASSERT_TRUE(QFile::link(noeuds.fichier(noeud), d.fichier("Quarvelo.db1")));
        for (const QString& cible : {noeuds.fichier(noeud), d.fichier("Quarvelo.db1")}) {
            SCOPED_TRACE(cible.toStdString());
            QString erreur;
            EXPECT_FALSE(RemplacerFichier(cible, "nouveau", &erreur));
            EXPECT_EQ(erreur, kPasFichierOrdinaire);
            struct stat apres {};
            ASSERT_EQ(::lstat(QFile::encodeName(noeuds.fichier(noeud)).constData(), &apres), 0);
            EXPECT_EQ(apres.st_ino, avant.st_ino);
            EXPECT_EQ(apres.st_mode, avant.st_mode);
            EXPECT_EQ(apres.st_rdev, avant.st_rdev);
            EXPECT_TRUE(QFileInfo(d.fichier("Quarvelo.db1")).isSymLink());
            EXPECT_EQ(Contenu(d.chemin()), QStringList{"Quarvelo.db1"});
            // No temporary file beside the node either.
            const QStringList voisins =
                QDir(noeuds.chemin()).entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
            EXPECT_EQ(qvtest::SansTemoins(voisins), tries);
        }
    }

    // A regular file behind a link: its content is replaced, the link kept.
    DossierTest d;
    d.ecrire("ailleurs/eleves", kAncien);
    ASSERT_TRUE(QFile::link(d.fichier("ailleurs/eleves"), d.fichier("Quarvelo.db1")));
    EXPECT_TRUE(RemplacerFichier(d.fichier("Quarvelo.db1"), "nouveau"));
    EXPECT_EQ(d.lire("ailleurs/eleves"), QByteArray("nouveau"));
    EXPECT_TRUE(QFileInfo(d.fichier("Quarvelo.db1")).isSymLink());
}

TEST(Ecritures, GroupeDontUnMarqueurManqueSeFinitOuSOteSelonSesFichiers)
{
    // A group of two folders, one of its markers gone. Killed after its
    // first rename ("a" of the data folder done, "c" of the other folder
    // still to do), the data folder's marker since gone: the rename made
    // proves the group committed, and the other folder's marker finishes
    // it, whoever wrote it. Killed after its renames, as it removed its
    // markers (the other folder's first), saving what the files already
    // held: no temporary file left, its renames have ended, and the marker
    // left goes at once.
    struct Cas
    {
        const char* nom;
        int synchro; // two files, two markers, then one after each rename
        QByteArray contenu;
        bool marqueurDonneesOte;
    };
    const Cas cas[] = {
        {"apres le premier renommage", 7, "nouveau", true},
        {"en otant ses marqueurs, sans rien changer", 9, "ancien", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTest donnees;
        DossierTest reglages;
        donnees.ecrire("a", "ancien");
        reglages.ecrire("c", "ancien");
        ASSERT_TRUE(qvtest::TuerGroupe(c.synchro, QStringLiteral("autrepc"), donnees.chemin(),
                                       {donnees.fichier("a"), reglages.fichier("c")}, c.contenu));
        ASSERT_EQ(donnees.lire("a"), c.contenu);
        const QStringList marqueurs = qvtest::RestesTemporaires(donnees.chemin()).filter("renommages");
        ASSERT_EQ(marqueurs.size(), 1);
        ASSERT_EQ(qvtest::RestesTemporaires(reglages.chemin()).filter("renommages").size(),
                  c.marqueurDonneesOte ? 1 : 0);
        if (c.marqueurDonneesOte) {
            ASSERT_TRUE(QFile::remove(marqueurs.first()));
        }
        EXPECT_TRUE(TerminerRemplacementsInterrompus(c.marqueurDonneesOte ? reglages.chemin() : donnees.chemin()));
        EXPECT_EQ(reglages.lire("c"), c.contenu);
        EXPECT_EQ((qvtest::RestesTemporaires(donnees.chemin()) + qvtest::RestesTemporaires(reglages.chemin()))
                      .join(' ')
                      .toStdString(),
                  "");
    }
}

TEST(Ecritures, RenommageFaitEntreTempsParUnAutreLaRepriseContinue)
{
    // A committed group finished by a recovery while its writer (or another
    // recovery) makes one of its renames just before it: that rename fails
    // for the recovery, its file gone, the target the group's new file. The
    // group is whole, the marker goes, and the recovery has nothing left.
    static QString provisoireB;
    static QString cibleB;
    DossierTest d;
    d.ecrire("a", "ancien");
    d.ecrire("Notes/b", "ancien");
    // Its two files, then its marker's two syncs: committed, nothing renamed.
    ASSERT_TRUE(qvtest::TuerGroupe(4, QString(), d.chemin(), {d.fichier("a"), d.fichier("Notes/b")}, "nouveau"));
    provisoireB = qvtest::RestesTemporaires(d.fichier("Notes")).value(0);
    cibleB = d.fichier("Notes/b");
    ASSERT_FALSE(provisoireB.isEmpty());
    // At the sync of the recovery's first rename, the other is made.
    DefinirSynchronisationDisque([](int fd) {
        if (!provisoireB.isEmpty()) {
            if (::rename(QFile::encodeName(provisoireB).constData(), QFile::encodeName(cibleB).constData()) != 0)
                std::abort();
            provisoireB.clear();
        }
        return ::fsync(fd);
    });
    const bool fini = TerminerRemplacementsInterrompus(d.chemin());
    DefinirSynchronisationDisque(nullptr);
    EXPECT_TRUE(provisoireB.isEmpty());
    EXPECT_TRUE(fini);
    EXPECT_EQ(d.lire("a") + d.lire("Notes/b"), QByteArray("nouveaunouveau"));
    EXPECT_EQ(qvtest::RestesTemporaires(d.chemin()).join(' ').toStdString(), "");
}
