#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/vuefuse.h"
#include "commun/gardes.h"
#include "commun/enfanttue.h"
#include "commun/petitdisque.h"
#include "commun/verrousysteme.h"

#include "base/archive.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/fichieroptions.h"
#include "base/optionsbase.h"
#include "base/reprisedonnees.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/temoin.h"

#include <QCryptographicHash>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::EcritureDefaillante;
using qvtest::PetitDisque;

namespace {

class EcrituresBase : public qvtest::BaseTest
{
};

// A base whose files all differ with Version: classes, students and
// groupings.
void RemplirBase(int Version, int Eleves)
{
    ViderBase();
    for (int i = 1; i <= 40; ++i)
        ListeClasses.push_back(std::make_shared<TClasse>(i, QStringLiteral("C%1v%2").arg(i).arg(Version),
                                                         QStringLiteral("Classe %1").arg(i), 0, 0, 0, 0, 0));
    for (int i = 1; i <= Eleves; ++i) {
        auto eleve = std::make_shared<TEleve>();
        eleve->Id = i;
        eleve->Nom = QStringLiteral("Eleve%1v%2").arg(i).arg(Version);
        ListeEleves.push_back(eleve);
    }
    ListeRgpments.push_back(std::make_shared<TRgpment>(1, QStringLiteral("Groupe v%1").arg(Version)));
}

// Every file of the folder and its bytes, temporary files included.
QMap<QString, QByteArray> Fichiers(const QString& dossier)
{
    QMap<QString, QByteArray> fichiers;
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dossier + nom);
        if (f.open(QIODevice::ReadOnly))
            fichiers.insert(nom, f.readAll());
    }
    return fichiers;
}

void Poser(const QString& dossier, const QMap<QString, QByteArray>& fichiers)
{
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dossier + nom);
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it) {
        QFile f(dossier + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
    }
}

// This workstation's part of the leftovers' names.
QString PosteIci()
{
    return MarqueProcessus().section(QLatin1Char('.'), 0, 0);
}

// The start of a temporary name left by a process of a workstation.
QString NomReste(const QString& Poste, qint64 Processus)
{
    return kPrefixeFichierTemporaire + Poste + QLatin1Char('.') + QString::number(Processus) + QLatin1Char('.');
}

// Puts a file's last change past the age at which leftovers are abandoned.
void Vieillir(const QString& Chemin)
{
    const QDateTime avant = QDateTime::currentDateTime().addSecs(-kAgeRestesAbandonnes - 600);
    QFile fichier(Chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fichier.setFileTime(avant, QFileDevice::FileModificationTime));
}

// A copy of a folder by a tool that keeps no times (cp -r, a backup or
// sync tool, a FAT key): the same names and bytes, hidden files included,
// each file written anew and stamped with a whole second, as a FAT key
// stamps it. Last is stamped a second later than the others, as if copied
// last.
void CopierSansLesDates(const QString& Source, const QString& Copie, const QString& Dernier = QString())
{
    const timespec maintenant{::time(nullptr), 0};
    QDirIterator it(Source, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString relatif = QDir(Source).relativeFilePath(chemin);
        const QString copie = Copie + relatif;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copie).path()));
        QFile entree(chemin);
        QFile sortie(copie);
        ASSERT_TRUE(entree.open(QIODevice::ReadOnly) && sortie.open(QIODevice::WriteOnly));
        const QByteArray octets = entree.readAll();
        ASSERT_EQ(sortie.write(octets), octets.size());
        sortie.close();
        const timespec date{maintenant.tv_sec + (relatif == Dernier ? 1 : 0), 0};
        const timespec dates[2] = {date, date};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copie).constData(), dates, 0), 0);
    }
}

// What the writers and the runs but this one left in a folder and below.
std::string RestesEtTemoins(const QString& Dossier)
{
    return (qvtest::RestesTemporaires(Dossier) + qvtest::Temoins(Dossier)).join(' ').toStdString();
}

// A group's markers among leftovers, under the name a stopped group's take
// too.
QStringList Marqueurs(const QStringList& Restes)
{
    return Restes.filter(QRegularExpression(QStringLiteral(R"(\.(renommages|arretes)-)")));
}

// A marker's name once its group is stopped.
QString NomArrete(QString Nom)
{
    return Nom.replace(QStringLiteral(".renommages-"), QStringLiteral(".arretes-"));
}

// The one marker a folder holds, by its name, or an empty name.
QString MarqueurDe(const QString& Dossier)
{
    const QStringList marqueurs = Marqueurs(qvtest::RestesTemporaires(Dossier));
    return marqueurs.size() == 1 ? QFileInfo(marqueurs.first()).fileName() : QString();
}

} // namespace

TEST_F(EcrituresBase, DisquePleinLeMessageDuProgrammePuisLeTexteFrancais)
{
    dossier.ecrire("Quarvelo.db0", QByteArray(279, 'a'));
    RemplirBase(1, 5);
    {
        EcritureDefaillante disque(100, ENOSPC);
        EXPECT_FALSE(EnregistrerFichierClasses(ListeClasses));
    }
    EXPECT_EQ(dossier.lire("Quarvelo.db0"), QByteArray(279, 'a'));
    EXPECT_EQ(messages->Textes(),
              QStringList{QStringLiteral("Erreur à l'enregistrement du fichier des classes (Quarvelo.db0)  : ")
                          + kEspaceInsuffisant});
}

TEST_F(EcrituresBase, BaseEnregistreeSurUnDisquePleinResteEntiere)
{
    PetitDisque disque;
    EXIGER_PETIT_DISQUE(disque);
    CheminBase = disque.chemin();
    RemplirBase(1, 20);
    ASSERT_TRUE(EnregistrerBase());
    const QMap<QString, QByteArray> avant = Fichiers(disque.chemin());
    disque.remplir();
    RemplirBase(2, 20);
    EXPECT_FALSE(EnregistrerBase());
    QMap<QString, QByteArray> apres = Fichiers(disque.chemin());
    apres.remove("remplissage");
    apres.remove("actionQV.qva"); // the error's journal line, appended where it can be
    EXPECT_EQ(QStringList(apres.keys()).join(' ').toStdString(), QStringList(avant.keys()).join(' ').toStdString());
    EXPECT_EQ(apres, avant);
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().first().endsWith(kEspaceInsuffisant)) << messages->Textes().first().toStdString();
}

TEST_F(EcrituresBase, FichiersTemporairesHorsDesMasquesEtOtesALOuverture)
{
    // No mask of an archive takes the writers' own names: many drawn by the
    // file writer, a marker's, and each kind with its random part forced to
    // begin as a mask's part does.
    QStringList noms = {kNomMarqueurRenommages};
    {
        static QStringList* vus = nullptr;
        static QString dossierVu;
        vus = &noms;
        dossierVu = dossier.chemin();
        // The marker is there at the sync of its folder.
        DefinirSynchronisationDisque([](int fd) {
            for (const QString& n : QDir(dossierVu).entryList(QDir::Files | QDir::Hidden))
                if (EstFichierTemporaire(n) && !vus->contains(n))
                    vus->append(n);
            return ::fsync(fd);
        });
        {
            TGroupeEcritures groupe(dossier.chemin());
            ASSERT_TRUE(RemplacerFichier(dossier.fichier("simul.qv"), "x"));
            ASSERT_TRUE(groupe.Valider());
        }
        DefinirSynchronisationDisque(nullptr);
        ASSERT_EQ(noms.filter(MarqueProcessus() + "renommages-").size(), 1) << noms.join(' ').toStdString();
        EcritureDefaillante rien(0, ENOSPC);
        DefinirEcritureDisque([](int, const char*, unsigned long) -> long {
            for (const QString& n : QDir(dossierVu).entryList(QDir::Files | QDir::Hidden))
                if (EstFichierTemporaire(n))
                    vus->append(n);
            errno = ENOSPC;
            return -1;
        });
        for (int i = 0; i < 10000; ++i)
            RemplacerFichier(dossier.fichier("simul.qv"), "x");
    }
    ASSERT_GE(noms.size(), 10002);
    for (const char* nature : {"fichier", "renommages", "horloge", "archive", "extraction"})
        for (const char* aleatoire : {"qvAbCdEf", "QVxyZ012", "Qv", "txt", "XXXXXX"})
            noms.append(
                NomTemporaire(dossier.chemin(), QString::fromLatin1(nature), QString::fromLatin1(aleatoire)));
    for (const QString& nom : noms) {
        ASSERT_TRUE(EstFichierTemporaire(nom)) << nom.toStdString();
        for (const MasqueArchive& masque : MasquesArchive())
            ASSERT_FALSE(CorrespondMasque(nom, masque.Nom)) << nom.toStdString() << " " << masque.Nom.toStdString();
    }

    // At the next opening the leftovers of dead writers go; files that only
    // look like them stay, and so does whatever a writer that may still be
    // at work holds: a living process of this workstation, another
    // workstation, or a name that tells no one, until it passes the age no
    // save reaches.
    const QString mort = NomReste(PosteIci(), 999999999); // above any process number
    const QString vivant = NomReste(PosteIci(), ::getppid());
    const QString ailleurs = NomReste(QStringLiteral("AUTRE-POSTE"), 4242);
    // Under this very number only this run's token is its own: a sandbox
    // gives each run the same number.
    const QString ici = NomReste(PosteIci(), ::getpid());
    struct Cas
    {
        QString nom;
        bool vieux;
        bool ote;
    };
    const Cas cas[] = {
        {mort + "Ab3dE9xZ", false, true},
        {ici + "fichier-Ab3dE9xZ", false, true}, // written before tokens
        {ici + "fichier-0autre0-Ab3dE9xZ", false, true},
        // A run that held no witness: its age alone tells, whatever its
        // number.
        {mort + "fichier-A0autre0-Ab3dE9xZ", false, false},
        {mort + "fichier-A0autre0-Bb3dE9xZ", true, true},
        {ici + "fichier-A0autre0-Ab3dE9xZ", false, false},
        {NomTemporaire(dossier.chemin(), "fichier", "Ab3dE9xZ"), false, false},
        {NomTemporaire(dossier.chemin(), "fichier", "Bb3dE9xZ"), true, false},
        {"Notes/" + mort + "Zz00aaBB", false, true},
        {vivant + "Ab3dE9xZ", false, false},
        {vivant + "Bb3dE9xZ", true, true}, // its number taken again since
        {ailleurs + "Ab3dE9xZ", false, false},
        {ailleurs + "Bb3dE9xZ", true, true},
        {".~qvtmp-Ab3dE9xZ", false, false},
        {".~qvtmp-Bb3dE9xZ", true, true},
        // A user's own copies beside data files, however old and whatever
        // their extension: no writer of the program makes such names.
        {"Quarvelo.db1.Ancien", true, false},
        {"Synth.3.Copies", true, false},
        {"Notes/tableau.1.qWeRtY", true, false},
        {"Quarvelo.db1.backup", true, false},
        {"Quarvelo.db1", true, false},
        {"Synth.3", true, false},
        {"Notes/tableau.1", true, false},
        {"lettre.doc", true, false},
    };
    for (const Cas& c : cas) {
        dossier.ecrire(c.nom, "x");
        if (c.vieux)
            Vieillir(dossier.fichier(c.nom));
    }
    // A killed extraction's folder goes with all it holds; a link in it is
    // removed as a link, and a link named as a leftover is not followed.
    const QString extraction = mort + QStringLiteral("extraction-Ab12Cd");
    dossier.ecrire(extraction + "/anciens/0", "ancien");
    dossier.ecrire(extraction + "/1", "nouveau");
    ASSERT_TRUE(QFile::link(dossier.fichier("lettre.doc"), dossier.fichier(extraction + "/lien")));
    const QString extractionEnCours = ailleurs + QStringLiteral("extraction-Cd34Ef");
    dossier.ecrire(extractionEnCours + "/1", "nouveau");
    qvtest::DossierTest ailleursDossier;
    ailleursDossier.ecrire("Garde/" + mort + "Ab3dE9xZ", "hors du dossier");
    ASSERT_TRUE(QFile::link(ailleursDossier.fichier("Garde"), dossier.fichier(mort + "lien")));
    ReprendreDossierDonnees(dossier.chemin());
    for (const Cas& c : cas)
        EXPECT_EQ(!QFileInfo::exists(dossier.fichier(c.nom)), c.ote) << c.nom.toStdString();
    EXPECT_FALSE(QFileInfo(dossier.fichier(extraction)).exists());
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier(extractionEnCours + "/1")));
    EXPECT_EQ(ailleursDossier.lire("Garde/" + mort + "Ab3dE9xZ"), QByteArray("hors du dossier"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).filter("horloge").size(), 0);
}

TEST_F(EcrituresBase, GroupeTueDUnAutrePosteTermineSeulementSiRienNAChangeDepuis)
{
    // Workstation X's group of two files is killed during its renames, "a"
    // done and "Notes/b" still to do; then, maybe, a save here; then
    // openings here. Committed, its group is finished at the first, whoever
    // wrote it, but only over the files it left; a newer save stands, whole,
    // and the group is dropped once past the age (nothing here can tell
    // that X's run is gone).
    // A file system that numbers its files anew (a key plugged in again, a
    // share each workstation numbers itself) changes no save.
    struct Cas
    {
        const char* nom;
        QStringList ensuite;
        QByteArray a;
        QByteArray b;
        bool renumerotes = false;
    };
    const Cas cas[] = {
        {"rien ensuite", {}, "X", "X"},
        {"le groupe ensuite", {"a", "Notes/b"}, "Y", "Y"},
        {"a seul ensuite", {"a"}, "Y", "ancien"},
        {"b seul ensuite", {"Notes/b"}, "X", "Y"},
        {"rien ensuite, les fichiers renumérotés", {}, "X", "X", true},
    };
    // The same bytes and times under a new file number.
    const auto renumeroter = [](const QString& Chemin) {
        struct stat avant;
        ASSERT_EQ(::stat(QFile::encodeName(Chemin).constData(), &avant), 0);
        QFile f(Chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        f.close();
        const QString copie = Chemin + QStringLiteral(".copie");
        QFile c(copie);
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(octets);
        c.close();
        const timespec temps[2] = {avant.st_atim, avant.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copie).constData(), temps, 0), 0);
        ASSERT_EQ(::rename(QFile::encodeName(copie).constData(), QFile::encodeName(Chemin).constData()), 0);
        struct stat apres;
        ASSERT_EQ(::stat(QFile::encodeName(Chemin).constData(), &apres), 0);
        ASSERT_NE(apres.st_ino, avant.st_ino);
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        dossier.ecrire("a", "ancien");
        dossier.ecrire("Notes/b", "ancien");
        // Killed at the first rename's sync: "a" done.
        ASSERT_TRUE(qvtest::TuerGroupe(5, QStringLiteral("POSTE-X"), dossier.chemin(),
                                       {dossier.fichier("a"), dossier.fichier("Notes/b")}, "X"));
        ASSERT_EQ(dossier.lire("a"), QByteArray("X"));
        ASSERT_EQ(dossier.lire("Notes/b"), QByteArray("ancien"));
        const QStringList restes = qvtest::RestesTemporaires(dossier.chemin());
        ASSERT_EQ(restes.size(), 2);
        if (c.renumerotes)
            for (const QString& f : restes.filter(QStringLiteral("fichier")) + QStringList{dossier.fichier("a"), dossier.fichier("Notes/b")})
                renumeroter(f);
        if (!c.ensuite.isEmpty()) {
            TGroupeEcritures groupe(dossier.chemin());
            for (const QString& f : c.ensuite)
                ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "Y"));
            ASSERT_TRUE(groupe.Valider());
        }
        ReprendreDossierDonnees(dossier.chemin());
        if (!c.ensuite.isEmpty()) {
            // Kept whole, its marker named as a stopped group's.
            QStringList arretes;
            for (const QString& reste : restes)
                arretes.append(NomArrete(reste));
            QStringList apres = qvtest::RestesTemporaires(dossier.chemin());
            apres.sort();
            arretes.sort();
            EXPECT_EQ(apres, arretes);
            Vieillir(Marqueurs(arretes).value(0));
            ReprendreDossierDonnees(dossier.chemin());
        }
        EXPECT_EQ(dossier.lire("a"), c.a);
        EXPECT_EQ(dossier.lire("Notes/b"), c.b);
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, GroupeTueJugeSurLeContenuDesFichiersPasSurLeursDates)
{
    // A group of two files killed at each of its syncs in turn, then maybe
    // the folder copied without its times, maybe a newer save of "b", then
    // the opening. A group that got as far as its marker is finished,
    // whatever the times say; a newer save stands, even one that a coarse
    // clock gives the size and time the old file had.
    enum class Ensuite { Rien, B, BMemeTailleEtDate };
    struct Cas
    {
        const char* nom;
        bool copie;
        Ensuite ensuite;
        bool empreintes = true;
        bool sectionUlterieure = false;
    };
    const Cas cas[] = {
        {"copié sans ses dates", true, Ensuite::Rien},
        {"copié sans ses dates, puis b enregistré", true, Ensuite::B},
        {"b enregistré, à la taille et à la date de l'ancien", false, Ensuite::BMemeTailleEtDate},
        // A marker of the previous version is judged by its states, as then.
        {"marqueur de la version précédente", false, Ensuite::Rien, false},
        {"copié, un marqueur d'une version ultérieure", true, Ensuite::Rien, true, true},
    };
    const QStringList fichiers = {QStringLiteral("a"), QStringLiteral("Notes/b")};
    for (const Cas& c : cas) {
        bool fini = false;
        int termines = 0;
        for (int synchro = 1; synchro < 40 && !fini; ++synchro) {
            SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(synchro));
            qvtest::DossierTest tue;
            tue.ecrire("a", "ancien");
            tue.ecrire("Notes/b", "ancien");
            struct stat ancienB;
            ASSERT_EQ(::stat(QFile::encodeName(tue.fichier("Notes/b")).constData(), &ancienB), 0);
            fini = !qvtest::TuerALaSynchronisation(synchro, [&] {
                DefinirEmpreintesMarqueurs(c.empreintes);
                TGroupeEcritures groupe(tue.chemin());
                for (const QString& f : fichiers)
                    if (!RemplacerFichier(tue.fichier(f), "nouveau"))
                        return;
                groupe.Valider();
            });
            const QString marqueur = MarqueurDe(tue.chemin());
            if (c.sectionUlterieure && !marqueur.isEmpty())
                tue.ecrire(marqueur, tue.lire(marqueur) + "=suite\nce qu'une version ultérieure ajoute\n");
            qvtest::DossierTest copie;
            if (c.copie)
                CopierSansLesDates(tue.chemin(), copie.chemin());
            const qvtest::DossierTest& ouvert = c.copie ? copie : tue;
            const QByteArray aTue = ouvert.lire("a");
            const QByteArray bTue = ouvert.lire("Notes/b");
            if (c.ensuite != Ensuite::Rien) {
                ASSERT_TRUE(RemplacerFichier(ouvert.fichier("Notes/b"), "RECENT"));
            }
            if (c.ensuite == Ensuite::BMemeTailleEtDate) {
                const timespec dates[2] = {ancienB.st_atim, ancienB.st_mtim};
                ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(ouvert.fichier("Notes/b")).constData(), dates, 0),
                          0);
            }
            ReprendreDossierDonnees(ouvert.chemin());
            if (c.ensuite == Ensuite::Rien) {
                // Without a marker the save had not begun its renames, or
                // had ended them: nothing to finish.
                const QByteArray attendu = marqueur.isEmpty() ? aTue : QByteArray("nouveau");
                if (marqueur.isEmpty()) {
                    EXPECT_EQ(aTue, bTue);
                }
                EXPECT_EQ(ouvert.lire("a"), attendu);
                EXPECT_EQ(ouvert.lire("Notes/b"), attendu);
            } else {
                EXPECT_EQ(ouvert.lire("a"), aTue);
                EXPECT_EQ(ouvert.lire("Notes/b"), QByteArray("RECENT"));
            }
            termines += !marqueur.isEmpty();
            EXPECT_EQ(qvtest::RestesTemporaires(ouvert.chemin()).join(' ').toStdString(), "");
        }
        EXPECT_TRUE(fini) << c.nom;
        EXPECT_GT(termines, 0) << c.nom;
    }
}

TEST_F(EcrituresBase, DeuxGroupesSurUnFichierLePlusRecentLEmporteMemeCopie)
{
    // X1 = {H, F} killed with H renamed, then X2 = {G, F} killed with G
    // renamed: both left F to do, over the file they both found. F is the
    // newer save's; the older group, finding F changed, is dropped. So it
    // is in a copy without times that made X1's marker its newest file.
    for (const bool copie : {false, true}) {
        SCOPED_TRACE(copie ? "copie" : "sur place");
        qvtest::DossierTest tue;
        for (const char* f : {"H", "F", "G"})
            tue.ecrire(f, "ancien");
        ASSERT_TRUE(qvtest::TuerGroupe(5, QString(), tue.chemin(), {tue.fichier("H"), tue.fichier("F")}, "X1"));
        const QString premier = MarqueurDe(tue.chemin());
        ASSERT_FALSE(premier.isEmpty());
        ASSERT_TRUE(qvtest::TuerGroupe(5, QString(), tue.chemin(), {tue.fichier("G"), tue.fichier("F")}, "X2"));
        ASSERT_EQ(tue.lire("H") + tue.lire("F") + tue.lire("G"), QByteArray("X1ancienX2"));
        qvtest::DossierTest copiee;
        if (copie)
            CopierSansLesDates(tue.chemin(), copiee.chemin(), premier);
        const qvtest::DossierTest& ouvert = copie ? copiee : tue;
        ReprendreDossierDonnees(ouvert.chemin());
        EXPECT_EQ(ouvert.lire("F"), QByteArray("X2"));
        EXPECT_EQ(ouvert.lire("H") + ouvert.lire("G"), QByteArray("X1X2"));
        EXPECT_EQ(qvtest::RestesTemporaires(ouvert.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, UnDossierQuiNePeutEtreOuvertNAbandonnePasLeGroupe)
{
    // No descriptor left for one of the folders the group reaches (a passing
    // error, not a newer save): the opening leaves the group for the next
    // one, which finishes it. Each limit cuts the recovery at another step.
    const int ouverts = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    for (int libres = 0; libres <= 12; ++libres) {
        SCOPED_TRACE(libres);
        dossier.ecrire("a", "ancien");
        dossier.ecrire("Notes/b", "ancien");
        ASSERT_TRUE(qvtest::TuerGroupe(5, QStringLiteral("POSTE-X"), dossier.chemin(),
                                       {dossier.fichier("a"), dossier.fichier("Notes/b")}, "X"));
        ASSERT_EQ(dossier.lire("Notes/b"), QByteArray("ancien"));
        Vieillir(qvtest::RestesTemporaires(dossier.chemin()).filter("renommages").value(0));
        rlimit avant{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
        rlimit borne = avant;
        borne.rlim_cur = rlim_t(ouverts + libres);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &borne), 0);
        ReprendreDossierDonnees(dossier.chemin());
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &avant), 0);
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(dossier.lire("a"), QByteArray("X"));
        EXPECT_EQ(dossier.lire("Notes/b"), QByteArray("X"));
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, MarqueurDUneVersionAnterieureTermineParSonPosteSeulement)
{
    // A marker of an earlier version records no states, so nothing tells
    // whether a newer save came since. Its own workstation, which saves
    // nothing while it recovers, completes it once its process is gone, as
    // it did; any other drops it, with its temporary files, past the age,
    // and until then the opening says that those files stay partly old.
    struct Cas
    {
        QString ecrivain;
        bool vieux;
        QByteArray b;
    };
    const Cas cas[] = {
        {NomReste(PosteIci(), 999999999), false, "nouveau"},
        {NomReste(QStringLiteral("AUTRE-POSTE"), 4242), false, "ancien"},
        {NomReste(QStringLiteral("AUTRE-POSTE"), 4242), true, "ancien"},
        {kPrefixeFichierTemporaire, true, "ancien"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecrivain.toStdString() + (c.vieux ? " vieux" : ""));
        const QString marqueur = c.ecrivain == kPrefixeFichierTemporaire ? kNomMarqueurRenommages
                                                                          : c.ecrivain + "renommages-1";
        dossier.ecrire("a", "nouveau");
        dossier.ecrire("Notes/b", "ancien");
        dossier.ecrire("Notes/" + c.ecrivain + "B", "nouveau");
        dossier.ecrire(marqueur, (c.ecrivain + "A\na\nNotes/" + c.ecrivain + "B\nNotes/b\n").toUtf8());
        if (c.vieux)
            Vieillir(dossier.fichier(marqueur));
        messages->Vider();
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(dossier.lire("a"), QByteArray("nouveau"));
        EXPECT_EQ(dossier.lire("Notes/b"), c.b);
        const bool attend = c.ecrivain.contains("AUTRE") && !c.vieux;
        EXPECT_EQ(messages->Textes(),
                  attend ? QStringList{MessageEnregistrementEnAttente({"a", "b"}, "AUTRE-POSTE", kAgeRestesAbandonnes)}
                         : QStringList());
        if (attend) {
            EXPECT_EQ(messages->Textes().value(0).toStdString(),
                      "Le dernier enregistrement de a, b, fait sur le poste AUTRE-POSTE par une version précédente "
                      "de Quarvelo, n'est pas terminé : ces fichiers restent en partie anciens. Il sera terminé à "
                      "la prochaine ouverture du dossier des données sur ce poste, ou sur tout poste dans "
                      + std::to_string(kAgeRestesAbandonnes / 60) + " minutes.");
        }
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).size(), attend ? 2 : 0);
        for (const QString& reste : qvtest::RestesTemporaires(dossier.chemin()))
            QFile::remove(reste);
    }
}

TEST_F(EcrituresBase, MarqueurQuiAttendSonPosteNeGardeQueSesFichiers)
{
    // Another workstation's group spanning this data folder and its own
    // settings folder, out of sight (no such folder here): its marker
    // waits here, however old, for a recovery that sees the group whole.
    // It keeps its own file, not the leftovers of later kills here and
    // below.
    std::optional<qvtest::DossierTest> reglages(std::in_place);
    dossier.ecrire("a", "ancien");
    ASSERT_TRUE(qvtest::TuerGroupe(6, QStringLiteral("POSTE-X"), dossier.chemin(),
                                   {dossier.fichier("a"), reglages->fichier("b")}, "X"));
    const QStringList gardes = qvtest::RestesTemporaires(dossier.chemin());
    ASSERT_EQ(gardes.size(), 2);
    reglages.reset();
    Vieillir(gardes.filter("renommages").value(0));
    const QString mort = NomReste(PosteIci(), 999999999);
    dossier.ecrire(mort + "fichier-1", "reste");
    dossier.ecrire("Notes/" + mort + "fichier-2", "reste");
    dossier.ecrire("Notes/Doss1/" + NomReste(QStringLiteral("POSTE-X"), 4242) + "fichier-3", "reste");
    Vieillir(dossier.fichier("Notes/Doss1/" + NomReste(QStringLiteral("POSTE-X"), 4242) + "fichier-3"));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()), gardes);
    EXPECT_EQ(dossier.lire("a"), QByteArray("ancien"));
}

TEST_F(EcrituresBase, OptionsTueesLUneApresLAutrePuisUneOuvertureAucunGroupeMele)
{
    // Options saves ("qvoption.env" with "module.env") killed one after
    // the other at any of their syncs in one data folder, then one opening:
    // both files come from one save, by this workstation or another.
    qvtest::Garder<bool> module(ModeModule);
    qvtest::Garder<TFichierOptions> options(Options);
    ModeModule = true;
    const auto enregistrer = [](int n) {
        Options.OptionReserve1 = n;
        Options.DossierPhotos = QStringLiteral("C:\\photos%1\\").arg(n);
        EnregistrerOptionsBase();
    };
    const int synchros = qvtest::CompterSynchronisations([&] { enregistrer(1); });
    ASSERT_GT(synchros, 4);
    int termines = 0;
    for (const QString& poste : {QString(), QStringLiteral("AUTRE-POSTE")}) {
        for (int jeu = 0; jeu < 30; ++jeu) {
            SCOPED_TRACE(poste.toStdString() + " " + std::to_string(jeu));
            qvtest::DossierTest d;
            CheminBase = d.chemin();
            enregistrer(0);
            for (int n = 1; n <= 4; ++n)
                qvtest::TuerALaSynchronisation(QRandomGenerator::global()->bounded(1, synchros + 1), [&] {
                    DefinirNomPosteTravail(poste);
                    enregistrer(n);
                });
            if (!poste.isEmpty())
                for (const QString& reste : qvtest::RestesTemporaires(d.chemin()).filter("renommages"))
                    Vieillir(reste);
            ReprendreDossierDonnees(d.chemin());
            Options = TFichierOptions();
            ASSERT_TRUE(LireOptionsBase(d.chemin()));
            EXPECT_EQ(Options.DossierPhotos, QStringLiteral("C:\\photos%1\\").arg(Options.OptionReserve1));
            termines += Options.OptionReserve1 != 0;
            if (poste.isEmpty())
                EXPECT_EQ(qvtest::RestesTemporaires(d.chemin()).join(' ').toStdString(), "");
            else
                EXPECT_EQ(qvtest::RestesTemporaires(d.chemin()).filter("renommages").join(' ').toStdString(), "");
        }
    }
    EXPECT_GT(termines, 0);
}

TEST_F(EcrituresBase, GroupeTueAChaqueSynchronisationToutAncienOuToutNouveau)
{
    // A group of the data folder holding a file of another folder too (as
    // the settings folder is), killed before each of its syncs in turn;
    // then the openings of both folders, in either order.
    qvtest::DossierTest autre;
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("Notes/b"), autre.fichier("c")};
    auto enregistrer = [&] {
        TGroupeEcritures groupe(dossier.chemin());
        for (const QString& f : fichiers)
            if (!RemplacerFichier(f, "nouveau"))
                return;
        groupe.Valider();
    };
    int anciens = 0;
    int nouveaux = 0;
    bool fini = false;
    for (int synchro = 1; synchro < 60 && !fini; ++synchro) {
        for (const bool autreDAbord : {false, true}) {
            SCOPED_TRACE(synchro * 10 + int(autreDAbord));
            dossier.ecrire("a", "ancien");
            dossier.ecrire("Notes/b", "ancien");
            autre.ecrire("c", "ancien");
            fini = !qvtest::TuerALaSynchronisation(synchro, enregistrer);
            if (autreDAbord)
                ReprendreDossierDonnees(autre.chemin());
            ReprendreDossierDonnees(dossier.chemin());
            if (!autreDAbord)
                ReprendreDossierDonnees(autre.chemin());
            QFile premier(fichiers[0]);
            ASSERT_TRUE(premier.open(QIODevice::ReadOnly));
            const QByteArray lu = premier.readAll();
            for (const QString& f : fichiers) {
                QFile fichier(f);
                ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
                EXPECT_EQ(fichier.readAll(), lu) << f.toStdString();
            }
            EXPECT_EQ((qvtest::RestesTemporaires(dossier.chemin()) + qvtest::RestesTemporaires(autre.chemin()))
                          .join(' ')
                          .toStdString(),
                      "");
            // Once the group got as far as its renames, it is finished.
            if (lu == "nouveau")
                ++nouveaux;
            else
                EXPECT_EQ(nouveaux, 0);
            anciens += lu == "ancien";
        }
    }
    EXPECT_TRUE(fini);
    EXPECT_GT(anciens, 4);
    EXPECT_GT(nouveaux, 4);
}

namespace {

// What one copy saving in a loop reports: its saves, then those that failed
// and the groups it read mixed, blank-separated.
// The n-th save's content: each longer than the one before, as a view that
// keeps a file's old size shows a longer file cut.
QByteArray ContenuEnregistrement(int n)
{
    return QByteArray::number(n) + QByteArray(n % 200, '.');
}

// Each group read back from Disque (empty: Dossier): the folder itself
// where Dossier is a view that keeps what it read a while, so that its
// cache is not taken for a mixed set.
QByteArray EnregistrerEnBoucle(const QString& Dossier, const QString& Poste, const QString& Disque = QString())
{
    const QString a = Dossier + "a";
    const QString b = Dossier + "Notes/b";
    const QString luA = (Disque.isEmpty() ? Dossier : Disque) + "a";
    const QString luB = (Disque.isEmpty() ? Dossier : Disque) + "Notes/b";
    const QString seul = Dossier + "Notes/tableau.1";
    DefinirNomPosteTravail(Poste);
    // The syncs only slow the race down.
    DefinirSynchronisationDisque([](int) { return 0; });
    int enregistrements = 0;
    int echecs = 0;
    int meles = 0;
    QElapsedTimer duree;
    duree.start();
    // Long enough for the race to be run often, however slow the disk.
    while ((duree.elapsed() < 700 || enregistrements < 30) && duree.elapsed() < 3000) {
        const QByteArray contenu = ContenuEnregistrement(++enregistrements);
        {
            TGroupeEcritures groupe(Dossier);
            if (!RemplacerFichier(a, contenu) || !RemplacerFichier(b, contenu) || !groupe.Valider())
                ++echecs;
        }
        QByteArray lu_a;
        QByteArray lu_b;
        if (!LireFichierOctets(luA, lu_a) || !LireFichierOctets(luB, lu_b) || lu_a != lu_b)
            ++meles;
        if (!RemplacerFichier(seul, contenu) || !EnregistrerOptionsBase())
            ++echecs;
    }
    // The run ends as the program does, its witnesses with it.
    LacherTemoins();
    return QByteArray::number(enregistrements) + ' ' + QByteArray::number(echecs) + ' '
           + QByteArray::number(meles);
}

// Checks a loop's report against the folder it saved in.
void VerifierBilan(const qvtest::DossierTest& dossier, const QByteArray& Bilan, int Ouvertures,
                   const char* Cas)
{
    const QList<QByteArray> chiffres = Bilan.split(' ');
    ASSERT_EQ(chiffres.size(), 3) << Bilan.toStdString();
    std::cout << "[ chiffres ] " << Cas << " : " << chiffres[0].toStdString() << " enregistrements, "
              << Ouvertures << " ouvertures, " << chiffres[1].toStdString() << " echecs, "
              << chiffres[2].toStdString() << " groupes meles\n";
    EXPECT_GT(chiffres[0].toInt(), 10);
    EXPECT_GT(Ouvertures, 10);
    EXPECT_EQ(chiffres[1].toInt(), 0);
    EXPECT_EQ(chiffres[2].toInt(), 0);
    EXPECT_EQ(dossier.lire("a"), ContenuEnregistrement(chiffres[0].toInt()));
    EXPECT_EQ(dossier.lire("Notes/b"), ContenuEnregistrement(chiffres[0].toInt()));
    EXPECT_EQ(RestesEtTemoins(dossier.chemin()), "");
    // Nothing was removed while still held open through a FUSE view, which
    // would have kept it as ".fuse_hidden...".
    for (const QString& d : {dossier.chemin(), dossier.fichier("Notes")})
        EXPECT_EQ(QDir(d).entryList({QStringLiteral(".fuse_hidden*")}, QDir::Files | QDir::Hidden).join(' ').toStdString(),
                  "")
            << d.toStdString();
}

// One copy saves in a loop in Enregistre (from a PID namespace of its own
// when Enferme), the other opens Ouvert in a loop from one of its own until
// the first reports: the saver's report and the openings made. SansEspace
// where no PID namespace can be made here.
void EnregistrerPendantOuvertures(const QString& Enregistre, const QString& Ouvert, bool Enferme, QByteArray& Bilan,
                                  int& Ouvertures, bool& SansEspace, const QString& Disque = QString())
{
    SansEspace = false;
    int bilan[2];
    int compte[2];
    ASSERT_EQ(::pipe(bilan), 0);
    ASSERT_EQ(::pipe(compte), 0);
    const auto enregistrer = [&] {
        const QByteArray octets = EnregistrerEnBoucle(Enregistre, QString(), Disque);
        (void)!::write(bilan[1], octets.constData(), size_t(octets.size()));
    };
    const pid_t enregistreur = ::fork();
    ASSERT_GE(enregistreur, 0);
    if (enregistreur == 0) {
        ::close(bilan[0]);
        ::close(compte[0]);
        ::close(compte[1]);
        if (!Enferme) {
            enregistrer();
            ::_exit(0);
        }
        const std::optional<bool> fait = qvtest::EnProcessus2(0, enregistrer);
        ::_exit(!fait ? 2 : *fait ? 0 : 1);
    }
    ::close(bilan[1]);
    // Until the saving copy reports, or is gone.
    const std::optional<bool> ouvert = qvtest::EnProcessus2(0, [&] {
        ::close(compte[0]);
        int ouvertures = 0;
        pollfd fin{bilan[0], POLLIN, 0};
        while (::poll(&fin, 1, 0) == 0) {
            ReprendreDossierDonnees(Ouvert);
            ++ouvertures;
        }
        (void)!::write(compte[1], &ouvertures, sizeof ouvertures);
    });
    ::close(compte[1]);
    int etat = 0;
    ASSERT_EQ(::waitpid(enregistreur, &etat, 0), enregistreur);
    char octets[64] = {};
    const ssize_t lus = ::read(bilan[0], octets, sizeof octets - 1);
    const bool compteLu = ::read(compte[0], &Ouvertures, sizeof Ouvertures) == sizeof Ouvertures;
    ::close(bilan[0]);
    ::close(compte[0]);
    if (!ouvert || (WIFEXITED(etat) && WEXITSTATUS(etat) == 2)) {
        SansEspace = true;
        return;
    }
    ASSERT_EQ(ouvert, std::optional(true));
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    ASSERT_GT(lus, 0);
    ASSERT_TRUE(compteLu);
    Bilan = QByteArray(octets);
}

} // namespace

TEST_F(EcrituresBase, DeuxProcessusSurUnDossierAucunEnregistrementEchoueNiMele)
{
    // One process saves in a loop (a group of two files, a file alone and
    // the options, a group of the program's own),
    // of this workstation or of another one; the other opens the data
    // folder in a loop meanwhile. No save fails, no group is seen mixed.
    for (const QString& poste : {QString(), QStringLiteral("AUTRE-POSTE")}) {
        SCOPED_TRACE(poste.toStdString());
        dossier.ecrire("Notes/b", "0");
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            ::close(tube[0]);
            const QByteArray bilan = EnregistrerEnBoucle(dossier.chemin(), poste);
            (void)!::write(tube[1], bilan.constData(), size_t(bilan.size()));
            ::_exit(0);
        }
        ::close(tube[1]);
        int ouvertures = 0;
        int etat = 0;
        while (::waitpid(enfant, &etat, WNOHANG) == 0) {
            ReprendreDossierDonnees(dossier.chemin());
            ++ouvertures;
        }
        char bilan[64] = {};
        ASSERT_GT(::read(tube[0], bilan, sizeof bilan - 1), 0);
        ::close(tube[0]);
        VerifierBilan(dossier, bilan, ouvertures, poste.isEmpty() ? "meme poste" : "autre poste");
    }
}

TEST_F(EcrituresBase, DeuxCopiesDUnPosteDansDeuxEspacesDeNumerosAucunEnregistrementEchoueNiMele)
{
    // Two copies of this workstation share the data folder from two PID
    // namespaces, each under its own single-copy lock: one saves in a loop,
    // the other opens the folder in a loop meanwhile. Both process 2 of a
    // sandbox, or the one saving outside (a number the other's namespace
    // does not have). No save fails, no group is seen mixed.
    struct Cas
    {
        const char* nom;
        bool enregistreurEnferme;
    };
    for (const Cas& c : {Cas{"meme numero", true}, Cas{"deux numeros", false}}) {
        SCOPED_TRACE(c.nom);
        dossier.ecrire("Notes/b", "0");
        QByteArray bilan;
        int ouvertures = 0;
        bool sansEspace = false;
        EnregistrerPendantOuvertures(dossier.chemin(), dossier.chemin(), c.enregistreurEnferme, bilan, ouvertures,
                                     sansEspace);
        if (sansEspace)
            GTEST_SKIP() << "no PID namespace can be made here";
        if (HasFatalFailure())
            return;
        VerifierBilan(dossier, bilan, ouvertures, c.nom);
    }
}

TEST_F(EcrituresBase, BaseCoupeeEnPleinEnregistrementSeChargeAncienneOuNouvelle)
{
    const QString chemin = dossier.chemin();
    constexpr int kEleves = 1500;
    RemplirBase(1, kEleves);
    ASSERT_TRUE(EnregistrerBase());
    const QMap<QString, QByteArray> ancienne = Fichiers(chemin);
    RemplirBase(2, kEleves);
    QElapsedTimer duree;
    duree.start();
    ASSERT_TRUE(EnregistrerBase());
    const qint64 dureeUs = std::max<qint64>(duree.nsecsElapsed() / 1000, 2000);
    const QMap<QString, QByteArray> nouvelle = Fichiers(chemin);
    ASSERT_NE(ancienne, nouvelle);

    int anciennes = 0;
    int nouvelles = 0;
    QElapsedTimer total;
    total.start();
    for (int tour = 0; tour < 40 && total.elapsed() < 3000; ++tour) {
        SCOPED_TRACE(tour);
        Poser(chemin, ancienne);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RemplirBase(2, kEleves);
            ::_exit(EnregistrerBase() ? 0 : 1);
        }
        ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(dureeUs * 6 / 5)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        ViderBase();
        ChargerBase();
        const QMap<QString, QByteArray> lue = Fichiers(chemin);
        if (lue == ancienne)
            ++anciennes;
        else if (lue == nouvelle)
            ++nouvelles;
        else
            ADD_FAILURE() << "mixed base: " << QStringList(lue.keys()).join(' ').toStdString();
        EXPECT_EQ(ListeEleves.size(), std::size_t(kEleves));
    }
    EXPECT_GT(anciennes + nouvelles, 0);
}

namespace {

// The name of a leftover of this workstation's process that is gone.
QString NomMort(const QString& Suite)
{
    return NomReste(PosteIci(), 999999999) + Suite;
}

// A marker in an earlier version's form (no states), which this
// workstation's dead process completes: each pair a temporary file and its
// target, as written.
QByteArray LignesMarqueur(const QList<QPair<QString, QString>>& Renommages)
{
    QByteArray lignes;
    for (const auto& renommage : Renommages)
        lignes += (renommage.first + '\n' + renommage.second + '\n').toUtf8();
    return lignes;
}

} // namespace

TEST_F(EcrituresBase, MarqueurPlusLongQueLePlusGrandGroupeOteSansRienRenommer)
{
    // A group of the data folder renaming files of another folder, each of
    // its markers listing every rename (whole paths from the data folder's).
    // Up to the largest group the program writes it is finished; one rename
    // more, or thousands of lines, and the data folder's marker is no save:
    // removed at once, nothing of it renamed, every opening quick.
    struct Cas
    {
        int renommages;
        bool fini;
    };
    for (const Cas& c : {Cas{int(kRenommagesMaxGroupe), true}, Cas{int(kRenommagesMaxGroupe) + 1, false},
                         Cas{8000, false}}) {
        SCOPED_TRACE(c.renommages);
        qvtest::DossierTest donnees;
        qvtest::DossierTest autre;
        const QString marqueur = NomMort("renommages-1");
        QList<QPair<QString, QString>> absolus;
        QList<QPair<QString, QString>> relatifs;
        for (int i = 0; i < c.renommages; ++i) {
            const QString provisoire = NomMort(QStringLiteral("fichier-%1").arg(i));
            const QString cible = QStringLiteral("cible-%1.qv").arg(i);
            absolus.append({autre.fichier(provisoire), autre.fichier(cible)});
            relatifs.append({provisoire, cible});
            // The files of the first renames are enough to see one made.
            if (i <= kRenommagesMaxGroupe) {
                autre.ecrire(provisoire, "nouveau");
                autre.ecrire(cible, "ancien");
            }
        }
        donnees.ecrire(marqueur, LignesMarqueur(absolus));
        autre.ecrire(marqueur, LignesMarqueur(relatifs));
        for (int ouverture = 1; ouverture <= 2; ++ouverture) {
            SCOPED_TRACE(ouverture);
            QElapsedTimer duree;
            duree.start();
            ReprendreDossierDonnees(donnees.chemin());
            EXPECT_LT(duree.elapsed(), 1000);
            EXPECT_FALSE(QFileInfo::exists(donnees.fichier(marqueur)));
        }
        EXPECT_EQ(autre.lire("cible-0.qv"), c.fini ? QByteArray("nouveau") : QByteArray("ancien"));
        EXPECT_EQ(autre.lire(QStringLiteral("cible-%1.qv").arg(kRenommagesMaxGroupe - 1)),
                  c.fini ? QByteArray("nouveau") : QByteArray("ancien"));
        EXPECT_EQ(QFileInfo::exists(autre.fichier(marqueur)), !c.fini);
    }
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join('\n').toStdString();
}

TEST_F(EcrituresBase, GroupeTueSousLeNumeroDeLaRepriseTermineDesLaPremiereOuverture)
{
    // A sandbox starts each run under the same process number: a group of
    // this workstation killed during its renames as process 2 ("a" done,
    // "Notes/b" still to do), then the folder opened by a new run, process
    // 2 again. The number is the same, the run is not: the group is
    // finished at that first opening. The same as process 1, the number a
    // container gives its program.
    // This process has drawn its token: each child, another run, draws its
    // own.
    (void)NomTemporaire(dossier.chemin(), QStringLiteral("fichier"), QStringLiteral("x"));
    using Lanceur = std::optional<bool> (*)(int, const std::function<void()>&);
    struct Cas
    {
        qint64 numero;
        Lanceur lancer;
    };
    for (const Cas& c : {Cas{2, qvtest::EnProcessus2}, Cas{1, qvtest::EnProcessus1}}) {
        SCOPED_TRACE(c.numero);
        dossier.ecrire("a", "ancien");
        dossier.ecrire("Notes/b", "ancien");
        const std::optional<bool> tue =
            c.lancer(5, qvtest::EnregistrerGroupe(QString(), dossier.chemin(),
                                                  {dossier.fichier("a"), dossier.fichier("Notes/b")}, "X"));
        if (!tue)
            GTEST_SKIP() << "no PID namespace can be made here";
        ASSERT_TRUE(*tue);
        ASSERT_EQ(dossier.lire("a"), QByteArray("X"));
        ASSERT_EQ(dossier.lire("Notes/b"), QByteArray("ancien"));
        ASSERT_TRUE(MarqueurDe(dossier.chemin()).startsWith(NomReste(PosteIci(), c.numero)))
            << MarqueurDe(dossier.chemin()).toStdString();
        ASSERT_EQ(c.lancer(0, [&] { ReprendreDossierDonnees(dossier.chemin()); }), std::optional(true));
        EXPECT_EQ(dossier.lire("a"), QByteArray("X"));
        EXPECT_EQ(dossier.lire("Notes/b"), QByteArray("X"));
        // Its witness goes too where its free lock proves its run gone: on
        // a file system known to carry locks to every view (not an
        // overlay); elsewhere it waits for the age, and holds nothing back.
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
        if (VueDossierSure(dossier.chemin())) {
            EXPECT_EQ(qvtest::Temoins(dossier.chemin()).join(' ').toStdString(), "");
        }
        for (const QString& temoin : qvtest::Temoins(dossier.chemin()))
            QFile::remove(temoin);
    }
}

namespace {

// A witness of another run of this workstation under Processus, its token
// Jeton as names write it, recorded as a run writes it, held (an open file
// under flock) while the object lives.
class TemoinTiers
{
public:
    TemoinTiers(const QString& Dossier, qint64 Processus, const QString& Jeton)
        : chemin_(
              QFile::encodeName(Dossier + NomReste(PosteIci(), Processus) + "temoin-" + Jeton + "-verrou"))
    {
        fd_ = ::open(chemin_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        EXPECT_GE(fd_, 0);
        const QByteArray contenu = ContenuTemoin(PosteIci(), Processus, true);
        EXPECT_EQ(::pwrite(fd_, contenu.constData(), size_t(contenu.size()), 0), contenu.size());
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~TemoinTiers() { ::close(fd_); }
    QString Chemin() const { return QFile::decodeName(chemin_); }

private:
    QByteArray chemin_;
    int fd_ = -1;
};

} // namespace

TEST_F(EcrituresBase, SousLeNumeroDeCeProcessusSeulCeQuiPorteSonJetonEstASoi)
{
    // Groups of this workstation under this very process number, "a" done
    // and "Notes/b" still to do. This run's own (its token) is left alone,
    // and so is one of another run that holds its witness (another PID
    // namespace gives it the same number). One whose witness is no longer
    // held is a killed run's, finished at once, its witness removed; so is
    // one written without a witness (another token, or none: a name
    // written before tokens), as before. One whose witness is absent proves
    // nothing (an older version or a clean-up tool may have removed it
    // under its live run): it waits for the age.
    const QString ici = NomReste(PosteIci(), ::getpid());
    enum class Temoin { Aucun, Tenu, Lache };
    struct Cas
    {
        const char* nom;
        bool propre;
        QString jeton;
        Temoin temoin;
        bool fini;
    };
    const Cas cas[] = {
        {"ce processus", true, {}, Temoin::Aucun, false},
        {"un autre jeton, son temoin tenu", false, "V0autre0", Temoin::Tenu, false},
        {"un autre jeton, son temoin lache", false, "V0autre0", Temoin::Lache, true},
        {"un autre jeton, sans son temoin", false, "V0autre0", Temoin::Aucun, false},
        {"un autre jeton sans temoin", false, "0autre0", Temoin::Aucun, true},
        {"sans jeton", false, {}, Temoin::Aucun, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto nom = [&](const QString& Nature, const QString& Aleatoire) {
            return c.propre ? NomTemporaire(dossier.chemin(), Nature, Aleatoire)
                            : ici + Nature + '-' + (c.jeton.isEmpty() ? QString() : c.jeton + '-') + Aleatoire;
        };
        dossier.ecrire("a", "nouveau");
        dossier.ecrire("Notes/b", "ancien");
        dossier.ecrire("Notes/" + nom("fichier", "B"), "nouveau");
        dossier.ecrire(nom("renommages", "1"),
                       LignesMarqueur({{nom("fichier", "A"), "a"}, {"Notes/" + nom("fichier", "B"), "Notes/b"}}));
        std::optional<TemoinTiers> temoin;
        if (c.temoin != Temoin::Aucun)
            temoin.emplace(dossier.chemin(), ::getpid(), c.jeton);
        const QString cheminTemoin = temoin ? temoin->Chemin() : QString();
        if (c.temoin == Temoin::Lache)
            temoin.reset();
        ReprendreDossierDonnees(dossier.chemin());
        // A free witness under a number alive here proves its run gone only
        // on a file system known to carry locks to every view (not an
        // overlay, say): elsewhere it waits for the age.
        const bool fini = c.fini && (c.temoin != Temoin::Lache || VueDossierSure(dossier.chemin()));
        EXPECT_EQ(dossier.lire("a"), QByteArray("nouveau"));
        EXPECT_EQ(dossier.lire("Notes/b"), fini ? QByteArray("nouveau") : QByteArray("ancien"));
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).size(), fini ? 0 : 2);
        if (!cheminTemoin.isEmpty()) {
            EXPECT_EQ(QFileInfo::exists(cheminTemoin), c.temoin == Temoin::Tenu || !fini);
        }
        temoin.reset();
        for (const QString& reste :
             qvtest::RestesTemporaires(dossier.chemin()) + qvtest::Temoins(dossier.chemin()))
            QFile::remove(reste);
    }
    // A marker that cannot be read (a FIFO in its place) keeps the files
    // of its own run, not those of another run under the same number.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dossier.fichier(ici + "renommages-0t1-1")).constData(), 0600), 0);
    dossier.ecrire(ici + "fichier-0t1-A", "x");
    dossier.ecrire(ici + "fichier-0t2-A", "x");
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier(ici + "fichier-0t1-A")));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier(ici + "fichier-0t2-A")));
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier(ici + "renommages-0t1-1")));
}

TEST_F(EcrituresBase, LeTemoinDUnProcessusEstLeSienSeulTantQuIlVit)
{
    // This run's witness, removed from under it (as a version before
    // witnesses removes it), is made again before its next temporary name
    // there, and held.
    {
        const TTemoinDossier tenu(dossier.chemin());
        const QString nom = NomTemporaire(dossier.chemin(), QStringLiteral("fichier"), QStringLiteral("A"));
        const QString temoin = TemoinTenu(dossier.chemin());
        ASSERT_FALSE(temoin.isEmpty());
        EXPECT_TRUE(nom.contains(QStringLiteral("-V"))) << nom.toStdString();
        ASSERT_TRUE(QFile::remove(dossier.fichier(temoin)));
        const TTemoinDossier refait(dossier.chemin());
        EXPECT_EQ(TemoinTenu(dossier.chemin()), temoin);
        const int fd = ::open(QFile::encodeName(dossier.fichier(temoin)).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0);
        ::close(fd);
    }
    // Without a hold, or where the file system refuses the lock, the names
    // take the form judged by age.
    EXPECT_TRUE(NomTemporaire(dossier.chemin(), QStringLiteral("fichier"), QStringLiteral("B")).contains("fichier-A"));
    {
        const qvtest::VerrouillageRefuse refus(ENOLCK);
        const TTemoinDossier sansVerrou(dossier.chemin());
        EXPECT_FALSE(sansVerrou.Tenu());
        EXPECT_TRUE(NomTemporaire(dossier.chemin(), QStringLiteral("fichier"), QStringLiteral("B")).contains("fichier-A"));
    }

    // A witness taken for a gone run's by a recovery while its run, making
    // it, has not locked it yet: the run makes it again, which stays. (It
    // records a number gone here, which proves its run gone whatever the
    // file system.)
    {
        static const qvtest::DossierTest* vu = nullptr;
        static std::optional<TemoinTiers> refait;
        vu = &dossier;
        refait.reset();
        const QString chemin = TemoinTiers(dossier.chemin(), 999999999, "V0autre0").Chemin();
        DefinirSynchronisationDisque([](int fd) {
            if (!refait)
                refait.emplace(vu->chemin(), 999999999, "V0autre0");
            return ::fsync(fd);
        });
        ReprendreDossierDonnees(dossier.chemin());
        DefinirSynchronisationDisque(nullptr);
        EXPECT_TRUE(refait.has_value());
        EXPECT_TRUE(QFileInfo::exists(chemin));
        refait.reset();
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_FALSE(QFileInfo::exists(chemin));
    }

    // A forked child is another run, which keeps nothing of its parent's
    // witness: a run killed while its child lives on leaves its save to
    // the next opening. The child waits for the end of a pipe the test
    // holds, and this process takes it over when its parent dies. (Forked
    // and not yet run, a child still holds its parent's files: a recovery
    // just then waits for the next opening.)
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int attente[2];
    int pret[2];
    ASSERT_EQ(::pipe(attente), 0);
    ASSERT_EQ(::pipe(pret), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        ::close(pret[0]);
        // A file of the group, then the child, then the rest: killed after
        // the first rename, the second still to do.
        dossier.ecrire("a", "ancien");
        dossier.ecrire("Notes/b", "ancien");
        TGroupeEcritures groupe(dossier.chemin());
        if (!RemplacerFichier(dossier.fichier("a"), "X"))
            ::_exit(1);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            // Told once it runs: until then it holds what its parent held.
            const pid_t moi = ::getpid();
            (void)!::write(pret[1], &moi, sizeof moi);
            ::close(attente[1]);
            char c;
            while (::read(attente[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        static int synchros = 0;
        synchros = 0;
        DefinirSynchronisationDisque([](int fd) {
            // The second file's, its marker's two, then the first rename's.
            if (++synchros == 4)
                ::kill(::getpid(), SIGKILL);
            return ::fsync(fd);
        });
        if (enfant < 0)
            ::_exit(1);
        if (RemplacerFichier(dossier.fichier("Notes/b"), "X"))
            groupe.Valider();
        ::_exit(1);
    }
    ::close(pret[1]);
    ::close(attente[0]);
    pid_t enfant = -1;
    const bool enfantLu = ::read(pret[0], &enfant, sizeof enfant) == sizeof enfant;
    ::close(pret[0]);
    int etat = 0;
    ASSERT_EQ(::waitpid(parent, &etat, 0), parent);
    EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL);
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a"), QByteArray("X"));
    EXPECT_EQ(dossier.lire("Notes/b"), QByteArray("X"));
    EXPECT_EQ(RestesEtTemoins(dossier.chemin()), "");
    ::close(attente[1]);
    if (enfantLu) {
        EXPECT_EQ(::waitpid(enfant, nullptr, 0), enfant);
    }
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
}

namespace {

// A file's state as a marker records it.
QByteArray EtatMarqueur(const QString& Chemin)
{
    struct stat etat;
    if (::lstat(QFile::encodeName(Chemin).constData(), &etat) != 0)
        return "-";
    return QByteArray::number(qint64(etat.st_size)) + ' ' + QByteArray::number(qint64(etat.st_mtim.tv_sec)) + ' '
           + QByteArray::number(qint64(etat.st_mtim.tv_nsec)) + ' ' + QByteArray::number(quint64(etat.st_ino));
}

} // namespace

TEST_F(EcrituresBase, MarqueurDePlusDOctetsQueLePlusGrandGroupeRefuseSansEtreLu)
{
    // The previous version's marker of a group ("a" still to do) with a
    // section of a later version after its states, to exactly the bytes
    // the largest group writes: it is finished. One byte more and it is no
    // save: removed, nothing renamed.
    for (const qint64 taille : {kTailleMaxMarqueur, kTailleMaxMarqueur + 1}) {
        SCOPED_TRACE(taille);
        const QString provisoire = NomMort("fichier-A");
        dossier.ecrire("a", "ancien");
        dossier.ecrire(provisoire, "nouveau");
        QByteArray octets = (provisoire + "\na\n").toUtf8() + "=etats\n" + EtatMarqueur(dossier.fichier(provisoire))
                            + ' ' + EtatMarqueur(dossier.fichier("a")) + "\n=plus-tard\n";
        octets += QByteArray(taille - octets.size() - 1, 'x') + '\n';
        dossier.ecrire(NomMort("renommages-1"), octets);
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(dossier.lire("a"), taille == kTailleMaxMarqueur ? QByteArray("nouveau") : QByteArray("ancien"));
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }

    // Megabytes of short lines: told by the size, before a byte is read,
    // so each opening stays quick and small. This workstation's marker (its
    // process gone) is removed at the first; another's is left to its hour,
    // unread, then removed.
    for (const qint64 taille : {qint64(16) << 20, qint64(63) << 20}) {
        for (const QString& marqueur : {NomMort("renommages-1"), NomReste("AUTRE-POSTE", 4242) + "renommages-1"}) {
            SCOPED_TRACE(marqueur.toStdString() + " " + std::to_string(taille));
            const bool ici = marqueur.startsWith(NomReste(PosteIci(), 999999999));
            const QString provisoire = QString(marqueur).replace("renommages-1", "fichier-A");
            dossier.ecrire("a", "ancien");
            dossier.ecrire(provisoire, "nouveau");
            QByteArray octets = (provisoire + "\na\n").toUtf8();
            octets += QByteArray("x\n").repeated((taille - octets.size()) / 2);
            dossier.ecrire(marqueur, octets);
            for (int ouverture = 1; ouverture <= 2; ++ouverture) {
                SCOPED_TRACE(ouverture);
                QElapsedTimer duree;
                duree.start();
                const int pic = qvtest::PicMemoireEnfant([&] { ReprendreDossierDonnees(dossier.chemin()); });
                EXPECT_LT(duree.elapsed(), 1000);
                EXPECT_GE(pic, 0);
                EXPECT_LT(pic, 8); // MiB
                EXPECT_EQ(QFileInfo::exists(dossier.fichier(marqueur)), !ici);
            }
            Vieillir(dossier.fichier(marqueur));
            ReprendreDossierDonnees(dossier.chemin());
            EXPECT_FALSE(QFileInfo::exists(dossier.fichier(marqueur)));
            EXPECT_EQ(dossier.lire("a"), QByteArray("ancien"));
            for (const QString& reste : qvtest::RestesTemporaires(dossier.chemin()))
                QFile::remove(reste);
        }
    }

    // A group renaming a file of another folder, whose marker there is such
    // a one: the group has no marker there, so nothing of it is renamed, and
    // this workstation's marker goes at once.
    qvtest::DossierTest autre;
    const QString marqueur = NomMort("renommages-2");
    autre.ecrire("c", "ancien");
    autre.ecrire(NomMort("fichier-C"), "nouveau");
    autre.ecrire(marqueur, QByteArray("x\n").repeated(8 << 20));
    dossier.ecrire(marqueur, LignesMarqueur({{autre.fichier(NomMort("fichier-C")), autre.fichier("c")}}));
    QElapsedTimer duree;
    duree.start();
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_LT(duree.elapsed(), 1000);
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier(marqueur)));
    EXPECT_EQ(autre.lire("c"), QByteArray("ancien"));
}

namespace {

// A file's state as a marker records it, each number as wide as its type
// may write it (the size Plus digits wider), with leading zeros, which
// read as the same number.
QByteArray EtatMarqueurLarge(const QString& Chemin, int Plus = 0)
{
    struct stat etat;
    if (::lstat(QFile::encodeName(Chemin).constData(), &etat) != 0)
        return "-";
    return QByteArray::number(qint64(etat.st_size)).rightJustified(19 + Plus, '0') + ' '
           + QByteArray::number(qint64(etat.st_mtim.tv_sec)).rightJustified(20, '0') + ' '
           + QByteArray::number(qint64(etat.st_mtim.tv_nsec)).rightJustified(9, '0') + ' '
           + QByteArray::number(quint64(etat.st_ino)).rightJustified(20, '0');
}

QByteArray EmpreinteMarqueur(const QByteArray& Contenu)
{
    return QCryptographicHash::hash(Contenu, QCryptographicHash::Sha256).toHex();
}

} // namespace

TEST_F(EcrituresBase, LePlusGrandMarqueurQuUnGroupeEcritEstLu)
{
    // The largest group, each of its files in a folder other than the
    // group's own, each whole path as long as the system opens: the data
    // folder's marker of its renames, with every number of the states as
    // wide as its type, and the room its finishers' records may take (here
    // a later version's section of as many bytes), holds 108,798 bytes,
    // and its group is finished. One byte more and it is no save.
    qvtest::DossierTest autre;
    const QString marqueur = NomMort("renommages-1");
    const int longueurNom = int(marqueur.size());
    QString loin = QDir::cleanPath(autre.chemin());
    const int longueurDossier = PATH_MAX - 1 - 1 - longueurNom;
    while (loin.size() < longueurDossier) {
        const int reste = longueurDossier - int(loin.size());
        loin += '/' + QString(reste > 201 ? 150 : reste - 1, 'd');
    }
    ASSERT_TRUE(QDir().mkpath(loin));
    for (const int plus : {0, 1}) {
        SCOPED_TRACE(plus);
        QByteArray chemins;
        QByteArray etats = "=etats\n";
        QByteArray empreintes = "=empreintes\n";
        QList<QPair<QString, QString>> propres;
        for (int i = 0; i < kRenommagesMaxGroupe; ++i) {
            const QString rang = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString provisoire = NomMort("fichier-" + rang).leftJustified(longueurNom, 'x');
            const QString cible = ("cible-" + rang).leftJustified(longueurNom, 'x');
            const QByteArray nouveau = "nouveau " + QByteArray::number(i);
            for (const auto& [nom, contenu] :
                 {qMakePair(provisoire, nouveau), qMakePair(cible, QByteArray("ancien"))}) {
                QFile fichier(loin + '/' + nom);
                ASSERT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size());
            }
            propres.append({provisoire, cible});
            const QByteArray cheminProvisoire = QFile::encodeName(loin + '/' + provisoire);
            ASSERT_EQ(cheminProvisoire.size(), PATH_MAX - 1);
            chemins += cheminProvisoire + '\n' + QFile::encodeName(loin + '/' + cible) + '\n';
            etats += EtatMarqueurLarge(loin + '/' + provisoire, i == 0 ? plus : 0) + ' '
                     + EtatMarqueurLarge(loin + '/' + cible) + '\n';
            empreintes += EmpreinteMarqueur(nouveau) + ' ' + EmpreinteMarqueur("ancien") + '\n';
        }
        const qsizetype constats = kRenommagesMaxGroupe * kOctetsConstatsRenommage;
        const QByteArray octets =
            chemins + etats + empreintes + "=version 2\n=plus\n" + QByteArray(constats - 7, 'x') + '\n';
        EXPECT_EQ(octets.size(), 108798 + plus);
        dossier.ecrire(marqueur, octets);
        QFile proprietaire(loin + '/' + marqueur);
        ASSERT_TRUE(proprietaire.open(QIODevice::WriteOnly));
        ASSERT_EQ(proprietaire.write(LignesMarqueur(propres)), LignesMarqueur(propres).size());
        proprietaire.close();
        ReprendreDossierDonnees(dossier.chemin());
        for (int i = 0; i < kRenommagesMaxGroupe; ++i) {
            QFile cible(loin + '/' + propres[i].second);
            ASSERT_TRUE(cible.open(QIODevice::ReadOnly));
            EXPECT_EQ(cible.readAll(), plus == 0 ? "nouveau " + QByteArray::number(i) : QByteArray("ancien"))
                << i;
        }
        EXPECT_FALSE(QFileInfo::exists(dossier.fichier(marqueur)));
        EXPECT_EQ(QFileInfo::exists(loin + '/' + marqueur), plus != 0);
        QFile::remove(loin + '/' + marqueur);
    }
    EXPECT_EQ(kTailleMaxMarqueur, 108798);
}

TEST_F(EcrituresBase, LaBaseEntiereEstLePlusGrandGroupe)
{
    // The base saved whole, with both side files, is the largest group the
    // program writes: its marker lists exactly as many renames as a marker
    // may, so none of its saves is refused at the next opening.
    qvtest::Garder<bool> universite(ModeUniversite);
    qvtest::Garder<TFichierOptions> options(Options);
    ModeUniversite = true;
    Options.CodeEleve2Actif = true;
    RemplirBase(1, 5);
    static QString dossierVu;
    static qsizetype paires;
    dossierVu = dossier.chemin();
    paires = 0;
    DefinirSynchronisationDisque([](int fd) {
        for (const QString& n : QDir(dossierVu).entryList(QDir::Files | QDir::Hidden))
            if (n.contains(QStringLiteral("renommages-"))) {
                QByteArray octets;
                if (LireFichierOctets(dossierVu + n, octets))
                    paires = std::max(paires, octets.left(octets.indexOf("=etats\n")).count('\n') / 2);
            }
        return ::fsync(fd);
    });
    const bool enregistre = EnregistrerBase();
    DefinirSynchronisationDisque(nullptr);
    ASSERT_TRUE(enregistre);
    EXPECT_EQ(paires, kRenommagesMaxGroupe);
}

TEST_F(EcrituresBase, UnGroupeDUnSeulDossierNePrendQuUnDescripteur)
{
    // Every rename of a group in one folder, few descriptors left: the
    // folder is opened once for all of them, and the group is finished at
    // the first opening.
    const int ouverts = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    QList<QPair<QString, QString>> renommages;
    for (int i = 0; i < kRenommagesMaxGroupe; ++i) {
        const QString provisoire = QStringLiteral("Notes/") + NomMort(QStringLiteral("fichier-%1").arg(i));
        const QString cible = QStringLiteral("Notes/tableau.%1").arg(i);
        dossier.ecrire(provisoire, "nouveau");
        dossier.ecrire(cible, "ancien");
        renommages.append({provisoire, cible});
    }
    dossier.ecrire(NomMort("renommages-1"), LignesMarqueur(renommages));
    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &avant), 0);
    rlimit borne = avant;
    borne.rlim_cur = rlim_t(ouverts + 4);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &borne), 0);
    ReprendreDossierDonnees(dossier.chemin());
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &avant), 0);
    for (int i = 0; i < kRenommagesMaxGroupe; ++i)
        EXPECT_EQ(dossier.lire(QStringLiteral("Notes/tableau.%1").arg(i)), QByteArray("nouveau")) << i;
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

namespace {

// What the sync hook swaps: the folder given for a link to the other, at
// the first sync.
QString dossierEchange;
QString lienEchange;
bool echangeFait = false;

int EchangerPuisSynchroniser(int fd)
{
    if (!echangeFait) {
        echangeFait = true;
        const QString vrai = dossierEchange + QStringLiteral("-vrai");
        if (!QFile::rename(dossierEchange, vrai) || !QFile::link(lienEchange, dossierEchange))
            std::abort();
    }
    return ::fsync(fd);
}

} // namespace

TEST_F(EcrituresBase, DossierEchangePourUnLienPendantLaRepriseNEstPasSuivi)
{
    // "Notes" swapped for a link to a folder outside while the opening
    // works: before it enters "Notes" (at the sync of a rename of the data
    // folder's own group), or once inside (at the sync of the first of its
    // two groups). The folder outside holds what "Notes" held, groups (its
    // second one another) and a dead writer's file: nothing there is renamed
    // or removed, nor read; the groups of the real "Notes" entered before the
    // swap are finished there.
    struct Cas
    {
        const char* nom;
        bool groupeALaRacine;
    };
    for (const Cas& c : {Cas{"avant d'y entrer", true}, Cas{"une fois dedans", false}}) {
        SCOPED_TRACE(c.nom);
        qvtest::DossierTest donnees;
        qvtest::DossierTest dehors;
        const auto poserNotes = [&](const qvtest::DossierTest& d, const QString& sous, const QByteArray& texte,
                                    const QString& deuxieme) {
            d.ecrire(sous + NomMort("fichier-1"), texte);
            d.ecrire(sous + "x1", "ancien");
            d.ecrire(sous + NomMort("fichier-2"), texte);
            d.ecrire(sous + "x2", "ancien");
            d.ecrire(sous + NomMort("fichier-3"), "reste");
            d.ecrire(sous + NomMort("renommages-1"), LignesMarqueur({{NomMort("fichier-1"), "x1"}}));
            d.ecrire(sous + NomMort("renommages-2"),
                     LignesMarqueur({{NomMort(deuxieme), deuxieme == "fichier-2" ? "x2" : "x3"}}));
            // The first group is the newer: it is taken first.
            QFile ancien(d.fichier(sous + NomMort("renommages-2")));
            ASSERT_TRUE(ancien.open(QIODevice::ReadWrite));
            ASSERT_TRUE(
                ancien.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        };
        poserNotes(donnees, "Notes/", "nouveau", "fichier-2");
        poserNotes(dehors, "", "dehors", "fichier-3");
        if (c.groupeALaRacine) {
            donnees.ecrire(NomMort("fichier-r"), "nouveau");
            donnees.ecrire("r", "ancien");
            donnees.ecrire(NomMort("renommages-r"), LignesMarqueur({{NomMort("fichier-r"), "r"}}));
        }
        const QMap<QString, QByteArray> avant = Fichiers(dehors.chemin());
        dossierEchange = donnees.fichier("Notes");
        lienEchange = QDir::cleanPath(dehors.chemin());
        echangeFait = false;
        DefinirSynchronisationDisque(EchangerPuisSynchroniser);
        ReprendreDossierDonnees(donnees.chemin());
        DefinirSynchronisationDisque(nullptr);
        ASSERT_TRUE(echangeFait);
        ASSERT_TRUE(QFileInfo(donnees.fichier("Notes")).isSymLink());
        ASSERT_EQ(avant.size(), 7);
        EXPECT_EQ(QStringList(Fichiers(dehors.chemin()).keys()).join(' ').toStdString(),
                  QStringList(avant.keys()).join(' ').toStdString());
        EXPECT_EQ(Fichiers(dehors.chemin()), avant);
        if (!c.groupeALaRacine) {
            EXPECT_EQ(donnees.lire("Notes-vrai/x1"), QByteArray("nouveau"));
            EXPECT_EQ(donnees.lire("Notes-vrai/x2"), QByteArray("nouveau"));
            EXPECT_EQ(qvtest::RestesTemporaires(donnees.fichier("Notes-vrai")).join(' ').toStdString(), "");
        }
    }
}

TEST_F(EcrituresBase, DossierEnLectureSeuleLeGroupeAttendEtLOuvertureLeDit)
{
    // A group of this workstation's dead process left before its renames or
    // half renamed, in a data folder where the folder of a rename still to
    // make has no write bit (which root ignores: the program does not). The
    // opening renames nothing, keeps the marker and says so, once in a run;
    // the first opening that can write finishes the group.
    struct Cas
    {
        const char* nom;
        int synchro; // the sync the save is killed at
        const char* seul; // the folder left without its write bit
        QByteArray a;
    };
    const Cas cas[] = {
        {"avant les renommages, dossier des données", 4, "", "ancien"},
        {"a renommé, Notes", 5, "Notes", "X"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages->Vider();
        qvtest::DossierTest donnees;
        donnees.ecrire("a", "ancien");
        donnees.ecrire("Notes/b", "ancien");
        ASSERT_TRUE(qvtest::TuerGroupe(c.synchro, QString(), donnees.chemin(),
                                       {donnees.fichier("a"), donnees.fichier("Notes/b")}, "X"));
        const QStringList restes = qvtest::RestesTemporaires(donnees.chemin());
        ASSERT_EQ(restes.filter("renommages").size(), 1);
        const QString seul = donnees.chemin() + QString::fromLatin1(c.seul);
        ASSERT_EQ(::chmod(QFile::encodeName(seul).constData(), 0555), 0);
        for (int ouverture = 0; ouverture < 2; ++ouverture) {
            ReprendreDossierDonnees(donnees.chemin());
            EXPECT_EQ(donnees.lire("a"), c.a);
            EXPECT_EQ(donnees.lire("Notes/b"), QByteArray("ancien"));
            EXPECT_EQ(qvtest::RestesTemporaires(donnees.chemin()), restes);
        }
        EXPECT_EQ(messages->Textes(), QStringList{MessageEnregistrementInacheve({"a", "b"})});
        EXPECT_EQ(messages->Textes().value(0).toStdString(),
                  "Le dernier enregistrement de a, b n'a pas pu être terminé : le dossier des données est en "
                  "lecture seule.");
        ASSERT_EQ(::chmod(QFile::encodeName(seul).constData(), 0755), 0);
        ReprendreDossierDonnees(donnees.chemin());
        EXPECT_EQ(donnees.lire("a"), QByteArray("X"));
        EXPECT_EQ(donnees.lire("Notes/b"), QByteArray("X"));
        EXPECT_EQ(qvtest::RestesTemporaires(donnees.chemin()).join(' ').toStdString(), "");
        EXPECT_EQ(messages->Textes().size(), 1);
    }
}

TEST_F(EcrituresBase, DossierQueLeSystemeRefuseDEcrireLeGroupeAttendAussi)
{
    // A user without the right to write in "Notes" (root's folder, write
    // bit for its owner only), where a rename of a group is still to make,
    // while he may write beside it: nothing of the group is renamed, not
    // even what he could, and the opening says so.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to open as another user";
    qvtest::DossierTest donnees;
    const QString racine = QDir::cleanPath(donnees.chemin());
    for (QString d = QFileInfo(racine).path(); d != QStringLiteral("/"); d = QFileInfo(d).path())
        if (!(QFileInfo(d).permissions() & QFileDevice::ExeOther))
            GTEST_SKIP() << d.toStdString() << " cannot be crossed by another user";
    donnees.ecrire("a", "ancien");
    donnees.ecrire("Notes/b", "ancien");
    // Open to the other user before the save: what it writes there new gets
    // the access its folder gives.
    ASSERT_EQ(::chmod(QFile::encodeName(racine).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(donnees.fichier("Notes")).constData(), 0755), 0);
    ASSERT_TRUE(qvtest::TuerGroupe(4, QString(), donnees.chemin(),
                                   {donnees.fichier("a"), donnees.fichier("Notes/b")}, "X"));
    const QStringList restes = qvtest::RestesTemporaires(donnees.chemin());
    ASSERT_EQ(restes.size(), 3);
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ReprendreDossierDonnees(donnees.chemin());
        ::_exit(messages->Textes() == QStringList{MessageEnregistrementInacheve({"a", "b"})} ? 0 : 1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
    EXPECT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(donnees.lire("a"), QByteArray("ancien"));
    EXPECT_EQ(donnees.lire("Notes/b"), QByteArray("ancien"));
    EXPECT_EQ(qvtest::RestesTemporaires(donnees.chemin()), restes);
}

namespace {

// The witnesses a killed run left below a folder, rewritten as a run of
// another boot writes them (Demarrage its boot, empty where the system
// hides it): what a recovery after a restart finds.
void ChangerDemarrage(const QString& Dossier, const QByteArray& Demarrage)
{
    for (const QString& temoin : qvtest::Temoins(Dossier)) {
        QFile f(temoin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lignes = f.readAll().split('\n');
        f.close();
        for (QByteArray& ligne : lignes)
            if (ligne.startsWith("demarrage "))
                ligne = "demarrage " + Demarrage;
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lignes.join('\n'));
    }
}

// A view of the folder that does not forward locks (a FUSE view): every
// lock looks free through it, and no view is known to carry them.
int VerrouLibre(int, int)
{
    return 0;
}
bool VueNonSure(int)
{
    return false;
}
void PasserParUneVueSansVerrous()
{
    DefinirEssaiVerrouTemoin(VerrouLibre);
    DefinirVueTemoinSure(VueNonSure);
}

// One opening of Dossier by another copy of this workstation, in a child:
// Avant runs there first; from a PID namespace of its own when
// AutreEspace. Nothing when no namespace can be made here.
std::optional<bool> OuvrirDAilleurs(const QString& Dossier, bool AutreEspace, const std::function<void()>& Avant)
{
    const auto ouvrir = [=] {
        if (Avant)
            Avant();
        ReprendreDossierDonnees(Dossier);
    };
    if (AutreEspace)
        return qvtest::EnProcessus2(0, ouvrir);
    return qvtest::CompterSynchronisations(ouvrir) >= 0;
}

// The ways another copy may know nothing of the run that saved: another
// PID namespace, another boot, or none readable, another host name, a view
// that does not forward locks, and a save whose file system refused every
// lock (no witness at all), both openings from another namespace.
struct OuvertureAveugle
{
    const char* nom;
    bool autreEspace;
    std::function<void()> avant; // in the opening's child
    bool sansVerrous = false;    // the saver's file system refuses flock
    QByteArray demarrage = "-";  // "-": the witnesses as written
};

std::vector<OuvertureAveugle> OuverturesAveugles()
{
    return {
        {"un autre espace de numeros", true, {}},
        {"un autre demarrage", false, {}, false, "0f0f0f0f-autre-demarrage"},
        {"un demarrage illisible", false, {}, false, ""},
        {"un autre nom de poste", false, [] { DefinirNomPosteTravail(QStringLiteral("NOUVEAU-NOM")); }},
        {"une vue sans verrous, d'un autre espace", true, PasserParUneVueSansVerrous},
        {"flock refuse, d'un autre espace", true, {}, true},
    };
}

} // namespace

TEST_F(EcrituresBase, GroupeTueAChaqueEtapeUneOuvertureQuiNeSaitRienLeRendEntier)
{
    // A group of the data folder holding a file of another folder too,
    // killed before each of its syncs in turn (after each file, each marker
    // and each rename), then one opening of the data folder by a copy that
    // can tell nothing of the killed run. The set is whole at once: new
    // wherever the group was committed (its markers all written) or had
    // renamed a file, old otherwise, and no marker of a committed group is
    // left.
    qvtest::DossierTest autre;
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("Notes/b"), autre.fichier("c")};
    for (const OuvertureAveugle& o : OuverturesAveugles()) {
        int engages = 0;
        bool fini = false;
        for (int synchro = 1; synchro < 40 && !fini; ++synchro) {
            SCOPED_TRACE(std::string(o.nom) + " " + std::to_string(synchro));
            dossier.ecrire("a", "ancien");
            dossier.ecrire("Notes/b", "ancien");
            autre.ecrire("c", "ancien");
            fini = !qvtest::TuerALaSynchronisation(synchro, [&] {
                std::optional<qvtest::VerrouillageRefuse> refus;
                if (o.sansVerrous)
                    refus.emplace(ENOLCK);
                qvtest::EnregistrerGroupe(QString(), dossier.chemin(), fichiers, "nouveau")();
            });
            if (fini)
                break;
            const bool engage = !MarqueurDe(dossier.chemin()).isEmpty() && !MarqueurDe(autre.chemin()).isEmpty();
            bool renomme = false;
            for (const QString& f : fichiers) {
                QByteArray lu;
                renomme = renomme || (LireFichierOctets(f, lu) && lu == "nouveau");
            }
            if (o.sansVerrous) {
                EXPECT_TRUE(qvtest::Temoins(dossier.chemin()).isEmpty());
            }
            if (o.demarrage != "-") {
                ChangerDemarrage(dossier.chemin(), o.demarrage);
                ChangerDemarrage(autre.chemin(), o.demarrage);
            }
            const std::optional<bool> ouvert = OuvrirDAilleurs(dossier.chemin(), o.autreEspace, o.avant);
            if (!ouvert)
                GTEST_SKIP() << "no PID namespace can be made here";
            ASSERT_TRUE(*ouvert);
            const QByteArray attendu = engage || renomme ? "nouveau" : "ancien";
            for (const QString& f : fichiers) {
                QByteArray lu;
                ASSERT_TRUE(LireFichierOctets(f, lu));
                EXPECT_EQ(lu, attendu) << f.toStdString();
            }
            if (engage || renomme) {
                EXPECT_EQ((qvtest::RestesTemporaires(dossier.chemin()) + qvtest::RestesTemporaires(autre.chemin()))
                              .join(' ')
                              .toStdString(),
                          "");
            }
            engages += engage;
            for (const QString& reste : qvtest::RestesTemporaires(dossier.chemin())
                                            + qvtest::RestesTemporaires(autre.chemin())
                                            + qvtest::Temoins(dossier.chemin()) + qvtest::Temoins(autre.chemin()))
                QFile::remove(reste);
        }
        EXPECT_TRUE(fini) << o.nom;
        EXPECT_GT(engages, 0) << o.nom;
    }
}

TEST_F(EcrituresBase, UnGroupeFiniPourSonEcrivainEntreDeuxEtapesEstReussi)
{
    // A live group of the data folder and another folder; between two of
    // its writer's steps (after each marker, after each rename) another
    // copy that can tell nothing of the writer opens the data folder: not
    // committed, the group is left alone; committed, it is finished there.
    // Either way the writer's save succeeds, whole, and nothing is left.
    qvtest::DossierTest autre;
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("Notes/b"), autre.fichier("c")};
    static std::function<void()> entreDeux;
    for (const OuvertureAveugle& o : OuverturesAveugles()) {
        for (int etape = 1; etape <= 5; ++etape) {
            SCOPED_TRACE(std::string(o.nom) + " " + std::to_string(etape));
            dossier.ecrire("a", "ancien");
            dossier.ecrire("Notes/b", "ancien");
            autre.ecrire("c", "ancien");
            int etapes = 0;
            std::optional<bool> ouvert;
            DefinirEtapeGroupe([&] {
                if (++etapes != etape)
                    return;
                if (o.demarrage != "-") {
                    ChangerDemarrage(dossier.chemin(), o.demarrage);
                    ChangerDemarrage(autre.chemin(), o.demarrage);
                }
                ouvert = OuvrirDAilleurs(dossier.chemin(), o.autreEspace, o.avant);
            });
            std::optional<qvtest::VerrouillageRefuse> refus;
            if (o.sansVerrous)
                refus.emplace(ENOLCK);
            QString erreur;
            bool valide = false;
            {
                TGroupeEcritures groupe(dossier.chemin());
                for (const QString& f : fichiers)
                    ASSERT_TRUE(RemplacerFichier(f, "nouveau"));
                valide = groupe.Valider(&erreur);
            }
            refus.reset();
            DefinirEtapeGroupe({});
            if (!ouvert)
                GTEST_SKIP() << "no PID namespace can be made here";
            ASSERT_TRUE(*ouvert);
            EXPECT_TRUE(valide) << erreur.toStdString();
            for (const QString& f : fichiers) {
                QByteArray lu;
                ASSERT_TRUE(LireFichierOctets(f, lu));
                EXPECT_EQ(lu, QByteArray("nouveau")) << f.toStdString();
            }
            EXPECT_EQ(RestesEtTemoins(dossier.chemin()) + RestesEtTemoins(autre.chemin()), "");
        }
    }

    // A newer save of "a" by that copy before it opens, once the group is
    // committed, its writer's witness held: the group is not dropped under
    // its writer, whose renames then land last, as of any two saves of one
    // file.
    for (const bool passeLAge : {false, true}) {
        SCOPED_TRACE(passeLAge);
        dossier.ecrire("a", "ancien");
        int etapes = 0;
        DefinirEtapeGroupe([&] {
            if (++etapes == 2)
                OuvrirDAilleurs(dossier.chemin(), false, [&] {
                    RemplacerFichier(dossier.fichier("a"), "RECENT");
                    if (passeLAge)
                        Vieillir(dossier.fichier(MarqueurDe(dossier.chemin())));
                });
        });
        QString erreur;
        bool valide = false;
        {
            TGroupeEcritures groupe(dossier.chemin());
            for (const QString& f : fichiers)
                ASSERT_TRUE(RemplacerFichier(f, "nouveau"));
            valide = groupe.Valider(&erreur);
        }
        DefinirEtapeGroupe({});
        EXPECT_TRUE(valide) << erreur.toStdString();
        EXPECT_EQ(dossier.lire("a") + dossier.lire("Notes/b") + autre.lire("c"),
                  QByteArray("nouveaunouveaunouveau"));
        EXPECT_EQ(RestesEtTemoins(dossier.chemin()) + RestesEtTemoins(autre.chemin()), "");
    }

    // The same once the group is committed and past the age (its writer holds no witness, so nothing
    // tells its run lives): the group is dropped, and the writer says its
    // file is gone. Its other files stay old, the newer one stands.
    dossier.ecrire("a", "ancien");
    dossier.ecrire("Notes/b", "ancien");
    autre.ecrire("c", "ancien");
    int etapes = 0;
    DefinirEtapeGroupe([&] {
        if (++etapes == 2)
            OuvrirDAilleurs(dossier.chemin(), false, [&] {
                RemplacerFichier(dossier.fichier("a"), "RECENT");
                Vieillir(dossier.fichier(MarqueurDe(dossier.chemin())));
            });
    });
    QString erreur;
    bool valide = true;
    {
        const qvtest::VerrouillageRefuse refus(ENOLCK);
        TGroupeEcritures groupe(dossier.chemin());
        for (const QString& f : fichiers)
            ASSERT_TRUE(RemplacerFichier(f, "nouveau"));
        valide = groupe.Valider(&erreur);
    }
    DefinirEtapeGroupe({});
    EXPECT_FALSE(valide);
    EXPECT_EQ(erreur, TexteErreurErrno(ENOENT));
    EXPECT_EQ(dossier.lire("a") + dossier.lire("Notes/b") + autre.lire("c"), QByteArray("RECENTancienancien"));
    EXPECT_EQ(RestesEtTemoins(dossier.chemin()) + RestesEtTemoins(autre.chemin()), "");
}

TEST_F(EcrituresBase, UnTemoinSeulDontLeVerrouParaitLibreResteSansPreuve)
{
    // A live run's witness with no other name of its run beside it (before
    // its first name, or after its last), its lock free to the opener
    // through a view that does not forward locks, from this PID namespace
    // or another: nothing proves its run gone, and it stays for the age.
    for (const bool autreEspace : {false, true}) {
        SCOPED_TRACE(autreEspace);
        const TemoinTiers temoin(dossier.chemin(), ::getpid(), "V0autre0");
        const std::optional<bool> ouvert = OuvrirDAilleurs(dossier.chemin(), autreEspace, PasserParUneVueSansVerrous);
        if (!ouvert)
            GTEST_SKIP() << "no PID namespace can be made here";
        ASSERT_TRUE(*ouvert);
        EXPECT_TRUE(QFileInfo::exists(temoin.Chemin()));
    }
}

TEST_F(EcrituresBase, UneVueQuiNeTransmetPasLesVerrousAucunEnregistrementEchoueNiMele)
{
    // A real view of the data folder that keeps its locks to itself (a
    // bindfs mount, as a sandbox's file portal): one copy saves in a loop
    // through it, the other opens the folder directly from a PID namespace
    // of its own, or the other way round. Every witness's lock looks free
    // to the other side: no save fails, no group is seen mixed. The same
    // through sshfs, which also keeps a folder's listing and its files'
    // sizes 20 s: a save through it is never said failed when an opening on
    // the server finished its group. (Read back through sshfs, a file
    // another side changed may show its old size for those 20 s: the
    // sets are read back from the folder itself.)
    struct Cas
    {
        const char* nom;
        qvtest::GenreVue genre;
        bool enregistreurParLaVue;
    };
    for (const Cas& c : {Cas{"l'enregistreur par la vue", qvtest::GenreVue::Bindfs, true},
                         Cas{"l'ouvreur par la vue", qvtest::GenreVue::Bindfs, false},
                         Cas{"l'enregistreur par sshfs", qvtest::GenreVue::Sshfs, true},
                         Cas{"l'ouvreur par sshfs", qvtest::GenreVue::Sshfs, false}}) {
        SCOPED_TRACE(c.nom);
        const qvtest::VueFuse vue(dossier.chemin(), c.genre);
        if (!vue.Montee())
            GTEST_SKIP() << vue.Raison().toStdString();
        dossier.ecrire("Notes/b", "0");
        QByteArray bilan;
        int ouvertures = 0;
        bool sansEspace = false;
        EnregistrerPendantOuvertures(c.enregistreurParLaVue ? vue.chemin() : dossier.chemin(),
                                     c.enregistreurParLaVue ? dossier.chemin() : vue.chemin(), false, bilan,
                                     ouvertures, sansEspace, dossier.chemin());
        if (sansEspace)
            GTEST_SKIP() << "no PID namespace can be made here";
        if (HasFatalFailure())
            return;
        VerifierBilan(dossier, bilan, ouvertures, c.nom);
    }
}

namespace {

// A group of Fichiers of the workstation POSTE-X, whose run nothing here
// can judge, killed once committed (its marker written), before any rename.
void GroupeEngageDAilleurs(const qvtest::DossierTest& Dossier, const QStringList& Fichiers, const QByteArray& Contenu)
{
    // Killed before the sync of its marker's folder: the marker is in place.
    ASSERT_TRUE(qvtest::TuerGroupe(int(Fichiers.size()) + 2, QStringLiteral("POSTE-X"), Dossier.chemin(), Fichiers,
                                   Contenu));
    ASSERT_FALSE(MarqueurDe(Dossier.chemin()).isEmpty());
    for (const QString& f : Fichiers) {
        QByteArray lu;
        if (QFileInfo::exists(f)) {
            ASSERT_TRUE(LireFichierOctets(f, lu) && lu != Contenu) << f.toStdString();
        }
    }
}

} // namespace

TEST_F(EcrituresBase, UneOuvertureNEcrasePasUnEnregistrementFaitPendantSesRenommages)
{
    // An opening finishes a committed group; right before it puts the
    // group's last file over its target, after its last read of it, another
    // copy saves that target. The newer save stands, whole; what the group
    // renamed before stays; and no later opening lands the group's file
    // over that save, until the group goes past the age.
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b"), dossier.fichier("c")};
    for (const QString& f : fichiers)
        ASSERT_TRUE(RemplacerFichier(f, "ancien"));
    GroupeEngageDAilleurs(dossier, fichiers, "X");
    int sauvegardes = 0;
    DefinirEtapeReprise([&](const QString& Cible) {
        if (QFileInfo(Cible).fileName() == QLatin1String("c") && sauvegardes++ == 0) {
            EXPECT_TRUE(RemplacerFichier(Cible, "RECENT"));
        }
    });
    ReprendreDossierDonnees(dossier.chemin());
    ReprendreDossierDonnees(dossier.chemin());
    DefinirEtapeReprise({});
    EXPECT_EQ(sauvegardes, 1);
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b") + dossier.lire("c"), QByteArray("XXRECENT"));
    Vieillir(dossier.fichier(MarqueurDe(dossier.chemin())));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("c"), QByteArray("RECENT"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

TEST_F(EcrituresBase, UnChangementVuResteVuMemeQuandLeFichierRedevientCeQuIlEtait)
{
    // A committed group of another workstation; a newer save of "b"; an
    // opening sees it. Then the user undoes that change and saves: "b"
    // holds again the bytes the marker recorded. The next opening does not
    // land the group over that save: the change seen is kept.
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b")};
    for (const QString& f : fichiers)
        ASSERT_TRUE(RemplacerFichier(f, "ancien"));
    GroupeEngageDAilleurs(dossier, fichiers, "X");
    ASSERT_TRUE(RemplacerFichier(dossier.fichier("b"), "Y"));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("ancienY"));
    ASSERT_TRUE(RemplacerFichier(dossier.fichier("b"), "ancien"));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("ancienancien"));
    // Past the age the group goes, nothing of it renamed.
    Vieillir(dossier.fichier(MarqueurDe(dossier.chemin())));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("ancienancien"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

namespace {

// The group of the tests that follow: "nouveau" saved in "a" and "b" of
// Dossier, then committed; Valider's answer, its error in Erreur.
bool GrouperNouveauDansAEtB(const qvtest::DossierTest& Dossier, QString& Erreur)
{
    TGroupeEcritures groupe(Dossier.chemin());
    for (const char* f : {"a", "b"})
        if (!RemplacerFichier(Dossier.fichier(f), "nouveau"))
            return false;
    return groupe.Valider(&Erreur);
}

} // namespace

TEST_F(EcrituresBase, UnGroupeEngageNEstJamaisDitEchoueQuandIlAboutit)
{
    // Once committed the writer goes forward: a rename the system refuses
    // once (an input error) is tried again and the save succeeds; one it
    // refuses every time leaves the save made in part, said so with the
    // file that did not take its place, and the next opening finishes it.
    for (const int refus : {1, 1000}) {
        SCOPED_TRACE(refus);
        for (const char* f : {"a", "b"})
            ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
        int restants = refus;
        DefinirRenommageGroupe([&](const QByteArray& Provisoire, const QByteArray& Cible) {
            if (Cible.endsWith("/b") && restants-- > 0) {
                errno = EIO;
                return -1;
            }
            return std::rename(Provisoire.constData(), Cible.constData());
        });
        QString erreur;
        const bool valide = GrouperNouveauDansAEtB(dossier, erreur);
        DefinirRenommageGroupe({});
        if (refus == 1) {
            EXPECT_TRUE(valide) << erreur.toStdString();
        } else {
            EXPECT_FALSE(valide);
            EXPECT_EQ(erreur, MessageEnregistrementPartiel(dossier.fichier("b"), TexteErreurErrno(EIO)));
            EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("nouveauancien"));
            ReprendreDossierDonnees(dossier.chemin());
        }
        EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("nouveaunouveau"));
        EXPECT_EQ(RestesEtTemoins(dossier.chemin()), "");
    }
}

TEST_F(EcrituresBase, LEcrivainSaitSonEnregistrementParCeQueLesFinisseursOntFait)
{
    // A live group committed; another copy opens the folder, finishes it,
    // then saves "a" anew before the writer goes on. The writer's save was
    // made, by that copy, and superseded since by a newer one: the writer
    // takes it as made (its temporary files consumed, no record against
    // them), whatever "a" holds now.
    for (const char* f : {"a", "b"})
        ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
    int etapes = 0;
    std::optional<bool> ouvert;
    DefinirEtapeGroupe([&] {
        if (++etapes == 1)
            ouvert = qvtest::CompterSynchronisations([&] {
                         ReprendreDossierDonnees(dossier.chemin());
                         RemplacerFichier(dossier.fichier("a"), "RECENT");
                     }) >= 0;
    });
    QString erreur;
    const bool valide = GrouperNouveauDansAEtB(dossier, erreur);
    DefinirEtapeGroupe({});
    ASSERT_TRUE(ouvert.value_or(false));
    EXPECT_TRUE(valide) << erreur.toStdString();
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("RECENTnouveau"));
    EXPECT_EQ(RestesEtTemoins(dossier.chemin()), "");
}

TEST_F(EcrituresBase, UnMarqueurDUneVersionAnterieureAEmpreintesAttendSonEcrivain)
{
    // A marker with digests but without its version, as the version before
    // witnesses of runs wrote it: its writer takes no rename made for it,
    // so while it lives an opening from another copy renames nothing of
    // its group. This version's marker is finished by that opening at once.
    for (const bool versionDite : {false, true}) {
        SCOPED_TRACE(versionDite);
        for (const char* f : {"a", "b"})
            ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
        int etapes = 0;
        QByteArray vu;
        DefinirEtapeGroupe([&] {
            if (++etapes != 1)
                return;
            const QString marqueur = dossier.fichier(MarqueurDe(dossier.chemin()));
            QByteArray octets = dossier.lire(QFileInfo(marqueur).fileName());
            ASSERT_TRUE(octets.endsWith("=version 2\n"));
            if (!versionDite) {
                octets.chop(int(sizeof "=version 2\n" - 1));
                QFile f(marqueur);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size());
            }
            qvtest::CompterSynchronisations([&] { ReprendreDossierDonnees(dossier.chemin()); });
            vu = dossier.lire("a") + dossier.lire("b");
        });
        QString erreur;
        const bool valide = GrouperNouveauDansAEtB(dossier, erreur);
        DefinirEtapeGroupe({});
        EXPECT_EQ(vu, versionDite ? QByteArray("nouveaunouveau") : QByteArray("ancienancien"));
        EXPECT_TRUE(valide) << erreur.toStdString();
        EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("nouveaunouveau"));
        EXPECT_EQ(RestesEtTemoins(dossier.chemin()), "");
    }
}

namespace {

// One round: the committed group of Fichiers killed, then an opening of
// Dossier while a child saves the group's last file once, Delai µs after
// the opening begins. True when that save reported success and was then
// overwritten; Duree gets the opening's time in µs.
bool EcraseParLOuverture(const qvtest::DossierTest& Dossier, const QStringList& Fichiers, qint64 Delai, qint64& Duree)
{
    const QByteArray ancien(20 * 1024, 'a');
    for (const QString& f : Fichiers) {
        QFile fichier(f);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(ancien) == ancien.size());
    }
    {
        // Committed, and no rename made: each refused to its writer, without
        // a sync, which the saves here need not wait for.
        DefinirSynchronisationDisque([](int) { return 0; });
        DefinirRenommageGroupe([](const QByteArray&, const QByteArray&) {
            errno = EACCES;
            return -1;
        });
        TGroupeEcritures groupe(Dossier.chemin());
        for (const QString& f : Fichiers)
            EXPECT_TRUE(RemplacerFichier(f, QByteArray(20 * 1024, 'X')));
        EXPECT_FALSE(groupe.Valider());
        DefinirRenommageGroupe({});
        DefinirSynchronisationDisque(nullptr);
    }
    int depart[2];
    int bilan[2];
    EXPECT_EQ(::pipe(depart), 0);
    EXPECT_EQ(::pipe(bilan), 0);
    const pid_t enfant = Delai < 0 ? -1 : ::fork();
    if (enfant == 0) {
        char octet = 0;
        if (::read(depart[0], &octet, 1) != 1)
            ::_exit(1);
        ::usleep(useconds_t(Delai));
        octet = RemplacerFichier(Fichiers.last(), "RECENT") ? 1 : 0;
        ::_exit(::write(bilan[1], &octet, 1) == 1 ? 0 : 1);
    }
    QElapsedTimer chrono;
    chrono.start();
    if (enfant > 0) {
        EXPECT_EQ(::write(depart[1], "", 1), 1);
    }
    ReprendreDossierDonnees(Dossier.chemin());
    Duree = chrono.nsecsElapsed() / 1000;
    char reussi = 0;
    if (enfant > 0) {
        int etat = 0;
        EXPECT_EQ(::waitpid(enfant, &etat, 0), enfant);
        EXPECT_EQ(::read(bilan[0], &reussi, 1), 1);
    }
    for (const int fd : {depart[0], depart[1], bilan[0], bilan[1]})
        ::close(fd);
    QByteArray lu;
    EXPECT_TRUE(LireFichierOctets(Fichiers.last(), lu));
    for (const QString& reste : qvtest::RestesTemporaires(Dossier.chemin()) + qvtest::Temoins(Dossier.chemin()))
        QFile::remove(reste);
    return reussi == 1 && lu != "RECENT";
}

} // namespace

TEST_F(EcrituresBase, UnEnregistrementPendantUneOuvertureNEstJamaisEcrase)
{
    // A committed group of twelve files, then one opening that finishes it
    // while another process saves the group's
    // last file once, at a random instant during the opening: no save that
    // reported success is overwritten by the older group.
    QStringList fichiers;
    for (int i = 0; i < kRenommagesMaxGroupe; ++i)
        fichiers.append(dossier.fichier(QStringLiteral("f%1").arg(i)));
    qint64 duree = 0;
    EcraseParLOuverture(dossier, fichiers, -1, duree);
    const qint64 fenetre = std::max<qint64>(duree, 1000);
    int ecrases = 0;
    for (int tour = 0; tour < 200 && !HasFailure(); ++tour)
        ecrases += EcraseParLOuverture(dossier, fichiers, QRandomGenerator::global()->bounded(fenetre), duree);
    EXPECT_EQ(ecrases, 0);
}

TEST_F(EcrituresBase, UnFichierQueLeGroupeCreeNEcrasePasCeluiQuUnAutreACreeDepuis)
{
    // A committed group of another workstation creates "c", absent when its
    // marker was written; another copy creates "c" before the opening, or
    // at its rename, after its last read of it. That save stands; made
    // before, it stands too where the file system swaps no names, and the
    // group, stopped, renames nothing: "a" stays as it was, not half of a
    // set with the other copy's "c".
    struct Cas
    {
        bool aSonRenommage;
        bool echange;
    };
    for (const auto [aSonRenommage, echange] : {Cas{false, true}, Cas{true, true}, Cas{false, false}}) {
        SCOPED_TRACE(std::to_string(aSonRenommage) + " " + std::to_string(echange));
        DefinirEchangeAtomique(echange);
        ASSERT_TRUE(RemplacerFichier(dossier.fichier("a"), "ancien"));
        QFile::remove(dossier.fichier("c"));
        GroupeEngageDAilleurs(dossier, {dossier.fichier("a"), dossier.fichier("c")}, "X");
        if (!aSonRenommage) {
            ASSERT_TRUE(RemplacerFichier(dossier.fichier("c"), "RECENT"));
        }
        DefinirEtapeReprise([&](const QString& Cible) {
            if (aSonRenommage && QFileInfo(Cible).fileName() == QLatin1String("c")) {
                EXPECT_TRUE(RemplacerFichier(Cible, "RECENT"));
            }
        });
        ReprendreDossierDonnees(dossier.chemin());
        DefinirEtapeReprise({});
        DefinirEchangeAtomique(true);
        // Seen at its own rename, "c" stops the group after "a".
        const QByteArray a = aSonRenommage ? "X" : "ancien";
        EXPECT_EQ(dossier.lire("a") + '|' + dossier.lire("c"), a + "|RECENT");
        Vieillir(dossier.fichier(MarqueurDe(dossier.chemin())));
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(dossier.lire("a") + '|' + dossier.lire("c"), a + "|RECENT");
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, UnRenommageVuFaitNeProuveLEngagementQueSIlAChangeLeFichier)
{
    // A group of the data folder and another folder killed after the data
    // folder's marker, before the other's: not committed. Its file of the
    // other folder was saved with the bytes it had, and that folder's own
    // recovery has removed its temporary file: its target holds the
    // group's bytes, which proves no rename. Nothing of the group lands.
    qvtest::DossierTest autre;
    dossier.ecrire("a", "ancien");
    dossier.ecrire("Notes/b", "ancien");
    autre.ecrire("c", "pareil");
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("Notes/b"), autre.fichier("c")};
    // Three files, then the data folder's marker (two syncs): killed at the
    // other folder's marker.
    ASSERT_TRUE(qvtest::TuerALaSynchronisation(6, [&] {
        TGroupeEcritures groupe(dossier.chemin());
        for (const QString& f : fichiers)
            if (!RemplacerFichier(f, f.endsWith("/c") ? QByteArray("pareil") : QByteArray("nouveau")))
                return;
        groupe.Valider();
    }));
    ASSERT_FALSE(MarqueurDe(dossier.chemin()).isEmpty());
    ASSERT_TRUE(MarqueurDe(autre.chemin()).isEmpty());
    for (const QString& reste : qvtest::RestesTemporaires(autre.chemin()))
        ASSERT_TRUE(QFile::remove(reste));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("Notes/b") + autre.lire("c"), QByteArray("ancienancienpareil"));
}

TEST_F(EcrituresBase, CeQueLeSystemeNeDitPasAJourNeFaitRienConclureNiConsigner)
{
    // A committed group killed half renamed, read through a view that
    // cannot ask its server a file's state (statx refuses), or that answers
    // a size it kept (one byte more than the file holds): the opening
    // renames nothing, records nothing in the marker, and keeps the group;
    // the first that reads it fresh finishes it.
    struct Vue
    {
        const char* nom;
        std::function<int(int, unsigned, struct statx*)> etat;
    };
    const auto cible = [](int Fd) {
        char lien[PATH_MAX] = {};
        const std::string chemin = "/proc/self/fd/" + std::to_string(Fd);
        const ssize_t n = ::readlink(chemin.c_str(), lien, sizeof lien - 1);
        const QString nom = QFileInfo(QString::fromLocal8Bit(lien, n > 0 ? int(n) : 0)).fileName();
        return nom == QLatin1String("a") || nom == QLatin1String("b");
    };
    const Vue vues[] = {
        {"statx refuse", [&](int Fd, unsigned Masque, struct statx* Etat) {
             if (cible(Fd)) {
                 errno = EIO;
                 return -1;
             }
             return ::statx(Fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, Masque, Etat);
         }},
        {"taille gardee", [&](int Fd, unsigned Masque, struct statx* Etat) {
             const int retour = ::statx(Fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, Masque, Etat);
             if (retour == 0 && cible(Fd))
                 ++Etat->stx_size;
             return retour;
         }},
    };
    for (const Vue& vue : vues) {
        SCOPED_TRACE(vue.nom);
        for (const char* f : {"a", "b"})
            dossier.ecrire(f, "ancien");
        ASSERT_TRUE(qvtest::TuerGroupe(5, QStringLiteral("POSTE-X"), dossier.chemin(),
                                       {dossier.fichier("a"), dossier.fichier("b")}, "X"));
        ASSERT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("Xancien"));
        const QMap<QString, QByteArray> avant = Fichiers(dossier.chemin());
        DefinirEtatFrais(vue.etat);
        ReprendreDossierDonnees(dossier.chemin());
        DefinirEtatFrais({});
        EXPECT_EQ(Fichiers(dossier.chemin()), avant);
        ReprendreDossierDonnees(dossier.chemin());
        EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("XX"));
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, UnGroupeEngageQueLaListeGardeeDUneVueNeMontrePasEstTermine)
{
    // A workstation reaches the data folder through sshfs, which keeps a
    // folder's listing and its files' states 20 s: it lists the folder
    // (the set is old); then another workstation's group is committed
    // there and killed, before any rename or after some. The opening
    // through the view at once finishes it: the set is whole and new.
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b"), dossier.fichier("c")};
    int melanges = 0;
    // sshfs as it mounts by default, then as the README mounts it.
    for (const auto genre : {qvtest::GenreVue::Sshfs, qvtest::GenreVue::SshfsSansCache}) {
        qvtest::VueFuse vue(dossier.chemin(), genre);
        if (!vue.Montee())
            GTEST_SKIP() << vue.Raison().toStdString();
        for (const int synchro : {5, 6, 7}) {
            SCOPED_TRACE(std::to_string(synchro) + (genre == qvtest::GenreVue::Sshfs ? "" : " README"));
            for (const QString& f : fichiers)
                ASSERT_TRUE(RemplacerFichier(f, "ancien"));
            ASSERT_GT(QDir(vue.chemin()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
            for (const char* f : {"a", "b", "c"}) {
                QByteArray lu;
                ASSERT_TRUE(LireFichierOctets(vue.fichier(f), lu) && lu == "ancien");
            }
            ASSERT_TRUE(qvtest::TuerGroupe(synchro, QStringLiteral("POSTE-X"), dossier.chemin(), fichiers, "X"));
            ASSERT_FALSE(MarqueurDe(dossier.chemin()).isEmpty());
            if (dossier.lire("a") == "X")
                ++melanges;
            ReprendreDossierDonnees(vue.chemin());
            EXPECT_EQ(dossier.lire("a") + dossier.lire("b") + dossier.lire("c"), QByteArray("XXX"));
            EXPECT_EQ(MarqueurDe(dossier.chemin()).toStdString(), "");
        }
    }
    EXPECT_GT(melanges, 0) << "no kill left the set half new";
}

TEST_F(EcrituresBase, DesGroupesTuesParUneVueDuReadmeEtOuvertsParUneAutreSontToujoursEntiers)
{
    // Two workstations reach the data folder through sshfs mounted as the
    // README says. The second has just read the set (its kernel keeps each
    // file's size a second, its name's file too); then the first's group,
    // each file longer than before, is committed and killed at any of its
    // renames. The second's opening at once reads each file whole, as the
    // server holds it, never cut at the size it kept: the set is new every
    // time, never stopped for a newer save that is only a short read.
    qvtest::VueFuse ecrivain(dossier.chemin(), qvtest::GenreVue::SshfsSansCache);
    qvtest::VueFuse vue(dossier.chemin(), qvtest::GenreVue::SshfsSansCache);
    if (!ecrivain.Montee() || !vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    const QStringList fichiers = {ecrivain.fichier("a"), ecrivain.fichier("b"), ecrivain.fichier("c")};
    const QByteArray nouveau = "nouveau, plus long que l'ancien";
    int melanges = 0;
    for (int essai = 0; essai < 40; ++essai) {
        // Once committed: after the three files and the marker, at one of
        // the renames.
        const int synchro = 6 + essai % 3;
        SCOPED_TRACE(std::to_string(essai) + " tue a la synchronisation " + std::to_string(synchro));
        for (const char* f : {"a", "b", "c"})
            ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
        for (const char* f : {"a", "b", "c"}) {
            QByteArray lu;
            ASSERT_TRUE(LireFichierOctets(vue.fichier(f), lu) && lu == "ancien");
        }
        ASSERT_TRUE(qvtest::TuerGroupe(synchro, QStringLiteral("POSTE-X"), ecrivain.chemin(), fichiers, nouveau));
        ASSERT_FALSE(MarqueurDe(dossier.chemin()).isEmpty());
        if (dossier.lire("a") == nouveau)
            ++melanges;
        ReprendreDossierDonnees(vue.chemin());
        ASSERT_EQ(dossier.lire("a") + '|' + dossier.lire("b") + '|' + dossier.lire("c"),
                  nouveau + '|' + nouveau + '|' + nouveau);
        ASSERT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
    EXPECT_GT(melanges, 0) << "no kill left the set half new";
}

TEST_F(EcrituresBase, LEcrivainParUneVueQuiGardeLesTaillesLitCeQueLesFinisseursOntConsigne)
{
    // A writer reaches the data folder through sshfs, which answers a
    // file's size from its cache 20 s, and commits "a" and "b". Another
    // copy saves "b" on the server and opens the folder there: it records
    // "b" changed, and renames nothing of the group; past the age, an
    // opening drops it, its files removed (each recorded first). The writer
    // finds its files gone: it reads those records, past the size its view
    // keeps of its markers, and does not say its save made.
    qvtest::VueFuse vue(dossier.chemin(), qvtest::GenreVue::Sshfs);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    for (const char* f : {"a", "b"})
        ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
    int etapes = 0;
    int ouvertures = -1;
    DefinirEtapeGroupe([&] {
        if (++etapes == 1)
            ouvertures = qvtest::CompterSynchronisations([&] {
                RemplacerFichier(dossier.fichier("b"), "RECENT");
                ReprendreDossierDonnees(dossier.chemin());
                const QString marqueur = MarqueurDe(dossier.chemin());
                if (!marqueur.isEmpty())
                    Vieillir(dossier.fichier(marqueur));
                ReprendreDossierDonnees(dossier.chemin());
            });
    });
    QString erreur;
    bool valide = false;
    {
        TGroupeEcritures groupe(vue.chemin());
        for (const char* f : {"a", "b"})
            ASSERT_TRUE(RemplacerFichier(vue.fichier(f), "nouveau"));
        valide = groupe.Valider(&erreur);
    }
    DefinirEtapeGroupe({});
    ASSERT_GE(ouvertures, 0);
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("ancienRECENT"));
    EXPECT_FALSE(valide);
    EXPECT_EQ(MarqueurDe(dossier.chemin()).toStdString(), "");
}

TEST_F(EcrituresBase, LEcrivainDontUnFinisseurTientLeFichierAttendLaFinDeSonRenommage)
{
    // A live group committed; another copy finishes it: "a" put in place,
    // then it takes the file of "b" and, before it swaps it in, "b" is
    // saved anew, so that file comes back to the writer's name. The writer
    // meanwhile finds its file of "b" gone: it waits for that rename's end
    // and renames the file itself once back (its save lands last), rather
    // than say its save made with its file left behind. Its windows show
    // the wait cursor meanwhile, and their own once it is done.
    for (const char* f : {"a", "b"})
        ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
    int versEcrivain[2];
    int versFinisseur[2];
    ASSERT_EQ(::pipe(versEcrivain), 0);
    ASSERT_EQ(::pipe(versFinisseur), 0);
    const pid_t ecrivain = ::fork();
    ASSERT_GE(ecrivain, 0);
    if (ecrivain == 0) {
        int etapes = 0;
        DefinirEtapeGroupe([&] {
            if (++etapes != 1)
                return;
            char c = 'e';
            if (::write(versFinisseur[1], &c, 1) != 1 || ::read(versEcrivain[0], &c, 1) != 1)
                ::_exit(3);
        });
        bool sablier = false;
        DefinirPointGroupe([&](PointGroupe Point, const QString&) {
            if (Point == PointGroupe::EcrivainAttend)
                sablier = QGuiApplication::overrideCursor()
                          && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        QString erreur;
        const bool valide = GrouperNouveauDansAEtB(dossier, erreur);
        ::_exit(!valide ? 1 : !sablier ? 4 : QGuiApplication::overrideCursor() ? 5 : 0);
    }
    char c = 0;
    ASSERT_EQ(::read(versFinisseur[0], &c, 1), 1);
    DefinirEtapeReprise([&](const QString& Cible) {
        if (QFileInfo(Cible).fileName() != QLatin1String("b"))
            return;
        char go = 'g';
        EXPECT_EQ(::write(versEcrivain[1], &go, 1), 1);
        ::usleep(300000);
        EXPECT_TRUE(RemplacerFichier(Cible, "RECENT"));
    });
    ReprendreDossierDonnees(dossier.chemin());
    DefinirEtapeReprise({});
    int etat = 0;
    ASSERT_EQ(::waitpid(ecrivain, &etat, 0), ecrivain);
    for (int fd : {versEcrivain[0], versEcrivain[1], versFinisseur[0], versFinisseur[1]})
        ::close(fd);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("nouveaunouveau"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

TEST_F(EcrituresBase, UnGroupeTueSousUmask077EstTermineParUnUtilisateurHorsDuGroupe)
{
    // A data folder open to every user (0777) in its first user's own
    // group, the files 0666: the second user is one of its "others". The
    // first, under umask 077, saves a group and is killed once it is
    // committed; the second opens the folder once. Its markers, open to
    // whoever may replace the files, let him finish the group at once.
    // Where a marker takes no record of his (closed to him), he takes no
    // file and says the save waits; a newer save he then sees still stops
    // the group by its markers' name, so that saved back with its old
    // bytes it is not overwritten.
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to run as two users";
    qvtest::DossierTest racine;
    const QString donnees = racine.fichier("donnees");
    if (!qvtest::PreparerDossierPartage(racine.chemin(), donnees, 0777))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    const QByteArray chemin = QFile::encodeName(donnees);
    ASSERT_EQ(::chown(chemin.constData(), qvtest::kPremierUtilisateur.Uid, qvtest::kPremierUtilisateur.Gid), 0);
    ASSERT_EQ(::chmod(chemin.constData(), 0777), 0);
    const QString a = donnees + "/a";
    const QString b = donnees + "/b";
    const auto lire = [](const QString& f) {
        QFile fichier(f);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    };
    const auto ouvrir = [&](const qvtest::Utilisateur& Qui, const QStringList& Messages) {
        return qvtest::EnTantQue(Qui, 077, [&] {
            messages->Vider();
            ReprendreDossierDonnees(donnees);
            return messages->Textes() == Messages;
        });
    };
    struct Cas
    {
        const char* nom;
        int synchro;
        bool ferme;   // the marker closed to the second user
        bool changeB; // "b" saved by another copy before his opening
        QString poste; // the writer's workstation (empty: this one)
        QByteArray apres; // what he leaves
        QByteArray fin;   // once the first opens again ("b" saved back first)
    };
    const Cas cas[] = {
        {"tue une fois engage", 4, false, false, {}, "X|X", "X|X"},
        {"tue apres a", 5, false, false, {}, "X|X", "X|X"},
        {"tue apres b", 6, false, false, {}, "X|X", "X|X"},
        {"marqueur ferme", 5, true, false, {}, "X|ancien", "X|X"},
        // Another workstation's run, which no one here can tell gone.
        {"marqueur ferme, b enregistre depuis", 4, true, true, "POSTE-X", "ancien|RECENT", "ancien|ancien"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const QString& f : QDir(donnees).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(donnees + '/' + f);
        for (const QString& f : {a, b}) {
            QFile fichier(f);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write("ancien") == 6);
            fichier.close();
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0666), 0);
        }
        ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077,
                                      [&] { return qvtest::TuerGroupe(c.synchro, c.poste, donnees, {a, b}, "X"); }));
        const QString marqueur = MarqueurDe(donnees);
        ASSERT_FALSE(marqueur.isEmpty());
        EXPECT_EQ(qvtest::ModeDe(donnees + '/' + marqueur), 0666u);
        if (c.ferme) {
            ASSERT_EQ(::chmod(QFile::encodeName(donnees + '/' + marqueur).constData(), 0644), 0);
        }
        if (c.changeB) {
            ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] { return RemplacerFichier(b, "RECENT"); }));
        }
        // A group stopped for a newer save has nothing left to finish.
        const QStringList dit =
            c.ferme && !c.changeB ? QStringList{MessageEnregistrementInacheve({"a", "b"})} : QStringList();
        EXPECT_TRUE(ouvrir(qvtest::kSecondUtilisateur, dit)) << "what the second user's opening says";
        EXPECT_EQ(lire(a) + '|' + lire(b), c.apres);
        if (c.changeB) {
            ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] { return RemplacerFichier(b, "ancien"); }));
        }
        EXPECT_TRUE(ouvrir(qvtest::kPremierUtilisateur, {}));
        EXPECT_EQ(lire(a) + '|' + lire(b), c.fin);
        if (!c.changeB) {
            EXPECT_EQ(qvtest::RestesTemporaires(donnees).join(' ').toStdString(), "");
        }
    }
}

namespace {

// An opening of Dossier in a child killed as it holds the group's file of
// Fichier, taken under a name of its own, before it swaps it in. Avant, if
// given, is called in that child right before.
void OuvrirEtMourirEnTenant(const qvtest::DossierTest& Dossier, const QString& Fichier,
                            const std::function<void()>& Avant = {})
{
    const pid_t finisseur = ::fork();
    ASSERT_GE(finisseur, 0);
    if (finisseur == 0) {
        DefinirEtapeReprise([&](const QString& Cible) {
            if (QFileInfo(Cible).fileName() != Fichier)
                return;
            if (Avant)
                Avant();
            ::_exit(0);
        });
        ReprendreDossierDonnees(Dossier.chemin());
        ::_exit(1);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(finisseur, &etat, 0), finisseur);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << "the opening never took the file";
}

} // namespace

TEST_F(EcrituresBase, UnFinisseurTueEnTenantUnFichierDuGroupeNeLePerdPas)
{
    // Another workstation's group committed and killed; an opening takes
    // the group's file of "b" to swap it in and is killed there. The next
    // opening finds that file where the record says it was taken, and
    // finishes the group whole, leaving nothing behind.
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b"), dossier.fichier("c")};
    for (const QString& f : fichiers)
        ASSERT_TRUE(RemplacerFichier(f, "ancien"));
    GroupeEngageDAilleurs(dossier, fichiers, "X");
    OuvrirEtMourirEnTenant(dossier, QStringLiteral("b"));
    ASSERT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("Xancien"));
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b") + dossier.lire("c"), QByteArray("XXX"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

TEST_F(EcrituresBase, UnMarqueurQueLaVueAVuAvantUnConstatEstLuCommeLeServeurLeTient)
{
    // A workstation reaches the data folder through sshfs mounted as the
    // README says, and opens it: it lists the folder, which gives the view
    // each file's size, kept a second. Right then another opening, on the
    // server, finishes "a" of a committed group, records there the file of
    // "b" taken, and is killed holding it. The opening through the view
    // reads the marker as the server holds it, with those records: it takes
    // the file back and finishes the group, where the size the listing
    // left would hide them and make the file's absence a newer save.
    qvtest::VueFuse vue(dossier.chemin(), qvtest::GenreVue::SshfsSansCache);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b"), dossier.fichier("c")};
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE(essai);
        for (const QString& f : fichiers)
            ASSERT_TRUE(RemplacerFichier(f, "ancien"));
        GroupeEngageDAilleurs(dossier, fichiers, "X");
        bool pris = false;
        DefinirPointGroupe([&](PointGroupe Point, const QString&) {
            if (Point == PointGroupe::DossierListe && !std::exchange(pris, true))
                OuvrirEtMourirEnTenant(dossier, QStringLiteral("b"));
        });
        ReprendreDossierDonnees(vue.chemin());
        DefinirPointGroupe({});
        ASSERT_TRUE(pris);
        EXPECT_EQ(dossier.lire("a") + dossier.lire("b") + dossier.lire("c"), QByteArray("XXX"));
        EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
    }
}

TEST_F(EcrituresBase, LEcrivainReprendSonFichierAUnFinisseurTueQuiLeTenait)
{
    // A live group committed; an opening finishes "a", takes the writer's
    // file of "b" and is killed holding it. The writer, finding its file
    // gone, waits for that rename's end, then takes its file back and
    // renames it: its save is made, whole, and said so.
    for (const char* f : {"a", "b"})
        ASSERT_TRUE(RemplacerFichier(dossier.fichier(f), "ancien"));
    int versEcrivain[2];
    int versFinisseur[2];
    ASSERT_EQ(::pipe(versEcrivain), 0);
    ASSERT_EQ(::pipe(versFinisseur), 0);
    const pid_t ecrivain = ::fork();
    ASSERT_GE(ecrivain, 0);
    if (ecrivain == 0) {
        DefinirAttenteFinisseur(300);
        int etapes = 0;
        DefinirEtapeGroupe([&] {
            if (++etapes != 1)
                return;
            char c = 'e';
            if (::write(versFinisseur[1], &c, 1) != 1 || ::read(versEcrivain[0], &c, 1) != 1)
                ::_exit(3);
        });
        QString erreur;
        ::_exit(GrouperNouveauDansAEtB(dossier, erreur) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(versFinisseur[0], &c, 1), 1);
    OuvrirEtMourirEnTenant(dossier, QStringLiteral("b"), [&] {
        const char go = 'g';
        (void)!::write(versEcrivain[1], &go, 1);
    });
    int etat = 0;
    ASSERT_EQ(::waitpid(ecrivain, &etat, 0), ecrivain);
    for (int fd : {versEcrivain[0], versEcrivain[1], versFinisseur[0], versFinisseur[1]})
        ::close(fd);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b"), QByteArray("nouveaunouveau"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}

TEST_F(EcrituresBase, UnFichierReprisAuFinisseurQuiLeTenaitNeFaitPasCroireAUnChangement)
{
    // An opening holds the group's file of "b" to swap it in, and before it
    // does, the file goes back under its own name (its writer, or another
    // opening, took that run for a killed one). That opening then finds
    // nothing to swap: it records no change, and the next opening finishes
    // the group.
    const QStringList fichiers = {dossier.fichier("a"), dossier.fichier("b"), dossier.fichier("c")};
    for (const QString& f : fichiers)
        ASSERT_TRUE(RemplacerFichier(f, "ancien"));
    GroupeEngageDAilleurs(dossier, fichiers, "X");
    // The group's own name for the file of "b", as its marker lists it.
    const QList<QByteArray> lignes = dossier.lire(MarqueurDe(dossier.chemin())).split('\n');
    const qsizetype rang = lignes.indexOf(QByteArray("b"));
    ASSERT_GT(rang, 0);
    const QString propre = dossier.fichier(QFile::decodeName(lignes[rang - 1]));
    int rendus = 0;
    DefinirEtapeReprise([&](const QString& Cible) {
        if (QFileInfo(Cible).fileName() != QLatin1String("b"))
            return;
        for (const QString& nom : QDir(dossier.chemin()).entryList(QDir::Files | QDir::Hidden))
            if (nom.contains(QLatin1String(".fichier-A")) && dossier.lire(nom) == "X"
                && std::rename(QFile::encodeName(dossier.fichier(nom)).constData(),
                               QFile::encodeName(propre).constData())
                       == 0)
                ++rendus;
    });
    ReprendreDossierDonnees(dossier.chemin());
    DefinirEtapeReprise({});
    ASSERT_EQ(rendus, 1);
    ReprendreDossierDonnees(dossier.chemin());
    EXPECT_EQ(dossier.lire("a") + dossier.lire("b") + dossier.lire("c"), QByteArray("XXX"));
    EXPECT_EQ(qvtest::RestesTemporaires(dossier.chemin()).join(' ').toStdString(), "");
}
