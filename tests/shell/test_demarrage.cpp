#include "shell/demarrage.h"
#include "shell/videos.h"

#include "base/archive.h"
#include "base/sauvegarde.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reprisedonnees.h"
#include "base/semaphore.h"
#include "base/vcons.h"
#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/dossierlectureseule.h"
#include "commun/enfanttue.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/gardes.h"
#include "commun/petitdisque.h"
#include "commun/verrousysteme.h"
#include "platform/arretprogramme.h"
#include "platform/dossiers.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <random>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;

namespace {

// What the start says of a private folder's name that another user took
// first (his folder, or a link), before it stops.
QString RefusDossierPriveAttendu(const QString& Dossier)
{
    return "Le dossier " + Dossier + " ne peut pas servir de dossier privé : " + kAccesRefuse
           + " Ce doit être un dossier à vous seul, que les autres utilisateurs ne peuvent ni ouvrir ni remplacer "
             "par un lien. Vérifiez ce qui porte ce nom, puis relancez Quarvelo. Lancement stoppé.";
}

} // namespace

namespace {

// An installation: the program folder and its temporary folder, each of
// its own, with the program's globals put back at the end.
class Installation : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ForcerDossierDonneesProgramme(programme.chemin());
        ForcerDossierTemporaire(temporaire.chemin());
        CheminProgramme = programme.chemin();
        AnneePrecedenteDebut = QStringLiteral("23");
    }
    void TearDown() override
    {
        TerminerProgramme();
        VConsCourant.reset();
        // The exit's journal of a set lies beside its folder: here, beside
        // the test's own.
        QFile::remove(QDir::cleanPath(dossier.chemin()) + QStringLiteral("journal.qvc"));
        BaseTest::TearDown();
    }
    DossierTest programme;
    DossierTest temporaire;
    qvtest::Garder<QString> cheminProgramme_{CheminProgramme};
    qvtest::Garder<QString> cheminDonnees_{CheminDonneesProgramme};
    qvtest::Garder<QString> cheminTravail_{CheminTravail};
    qvtest::Garder<QString> cheminTemp_{CheminTemp};
    qvtest::Garder<QString> cheminParametres_{CheminParametres};
    // A start-up reads the data set's settings into the global options.
    qvtest::Garder<TFichierOptions> options_{Options};
};

// The start-up's window: it records what it was asked, and the wizard
// opens the data folder the test gives it.
class FenetreEnregistree : public IFenetreDemarrage
{
public:
    explicit FenetreEnregistree(QString Donnees)
        : donnees_(std::move(Donnees))
    {
    }
    QString ChoisirFichierNomEcole() override
    {
        appels.append(QStringLiteral("nomecole"));
        return {};
    }
    void MontrerAssistant() override
    {
        appels.append(QStringLiteral("assistant"));
        verrouTenu = SemaphoreChargement && SemaphoreChargement->Handle >= 0;
        basePasEncoreLue = !QFileInfo::exists(donnees_ + "Quarvelo.db0");
        CheminBase = donnees_;
    }
    QStringList appels;
    bool verrouTenu = false;
    bool basePasEncoreLue = false;

private:
    QString donnees_;
};

} // namespace

TEST_F(Installation, DemarrageDansLOrdreJusquAuxFichiersDeBase)
{
    DossierTest donnees;
    FenetreEnregistree fenetre(donnees.chemin());
    messages->AjouterReponse(ReponseMessage::Non); // no school header wanted
    DemarrerDonnees(fenetre);

    EXPECT_EQ(fenetre.appels, QStringList{"assistant"});
    EXPECT_TRUE(fenetre.verrouTenu);
    EXPECT_TRUE(fenetre.basePasEncoreLue);
    ASSERT_FALSE(messages->Messages().isEmpty());
    EXPECT_EQ(messages->Messages().first().texte, kMessageNomEcoleAbsent);
    EXPECT_EQ(NiveauAcces, 4);
    EXPECT_EQ(CheminTravail, programme.chemin() + "WorkQV");
    EXPECT_TRUE(QFileInfo(CheminTravail).isDir());
    // Settings and base files land in the opened data set, not the program folder.
    for (const char* nom : {"qvoption.env", "Quarvelo.db0", "Synth", "Notes"})
        EXPECT_TRUE(QFileInfo::exists(donnees.fichier(nom))) << nom;
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("Quarvelo.db0")));

    TerminerProgramme();
    EXPECT_FALSE(QFileInfo::exists(programme.fichier(kNomFichierSemaphore)));
}

TEST_F(Installation, UnEnregistrementGroupeTueEnPleinsRenommagesEstTermineALOuvertureDuJeu)
{
    // The data set, under the program folder as the registered sets are.
    // A save of the base is killed halfway through its renames, and a
    // writer of the program folder in the middle of its file; then the
    // program starts on the set.
    const QString donnees = programme.chemin() + "QVM25/C1/";
    ASSERT_TRUE(QDir().mkpath(donnees));
    CheminBase = donnees;
    auto poserBase = [](const QString& nom) {
        ViderBase();
        ListeClasses.push_back(std::make_shared<TClasse>(1, QStringLiteral("C1"), nom, 0, 0, 0, 0, 0));
        auto eleve = std::make_shared<TEleve>();
        eleve->Id = 1;
        eleve->Nom = nom;
        ListeEleves.push_back(eleve);
        ListeRgpments.push_back(std::make_shared<TRgpment>(1, nom));
    };
    auto enregistrer = [&] {
        poserBase(QStringLiteral("Nouvelle"));
        EnregistrerBase();
    };
    // A sync per file, two for the marker, then one after each rename.
    const int synchros = qvtest::CompterSynchronisations(enregistrer);
    const int fichiers = (synchros - 3) / 2;
    ASSERT_GT(fichiers, 4);
    poserBase(QStringLiteral("Ancienne"));
    ASSERT_TRUE(EnregistrerBase());
    ASSERT_TRUE(qvtest::TuerALaSynchronisation(fichiers + 3 + fichiers / 2, enregistrer));
    ASSERT_TRUE(QDir().mkpath(programme.fichier("WorkQV")));
    ASSERT_TRUE(qvtest::TuerALaSynchronisation(1, [&] { RemplacerFichier(programme.fichier("WorkQV/x"), "x"); }));
    ASSERT_FALSE(qvtest::RestesTemporaires(donnees).filter("renommages").isEmpty());
    ASSERT_FALSE(qvtest::RestesTemporaires(programme.fichier("WorkQV")).isEmpty());

    FenetreEnregistree fenetre(donnees);
    messages->AjouterReponse(ReponseMessage::Non);
    ViderBase();
    DemarrerDonnees(fenetre);

    // The opening adds its fixed entries after the saved ones.
    ASSERT_FALSE(ListeClasses.empty());
    EXPECT_EQ(ListeClasses[0]->Nom, QStringLiteral("Nouvelle"));
    ASSERT_FALSE(ListeEleves.empty());
    EXPECT_EQ(ListeEleves[0]->Nom, QStringLiteral("Nouvelle"));
    // Written late in the group: still waiting for its rename at the kill.
    ASSERT_EQ(ListeRgpments.size(), 1u);
    EXPECT_EQ(ListeRgpments[0]->Nom, QStringLiteral("Nouvelle"));
    EXPECT_EQ(qvtest::RestesTemporaires(programme.chemin()).join(' ').toStdString(), "");
}

TEST_F(Installation, LesParametresDUnNouveauJeuHorsDuProgrammeTuesEntreLesDeuxFichiers)
{
    // A new data set outside the program folder: its options file there,
    // the general settings in the program folder. Killed at each of the
    // writers' syncs in turn, then recovered as a start-up does: both files
    // or neither, and nothing left behind.
    DossierTest jeu;
    CheminBase = jeu.chemin();
    CheminParametres = programme.chemin();
    int deux = 0;
    int aucun = 0;
    bool fini = false;
    for (int synchro = 1; synchro < 40 && !fini; ++synchro) {
        SCOPED_TRACE(synchro);
        for (const QString& f : {jeu.fichier("qvoption.env"), jeu.fichier("module.env"),
                                 programme.fichier("quarvelg.env")})
            QFile::remove(f);
        fini = !qvtest::TuerALaSynchronisation(synchro, [] { LireParametres(); });
        ReprendreDossiersProgramme();
        ReprendreDossierDonnees(CheminBase);
        const bool options = QFileInfo::exists(jeu.fichier("qvoption.env"));
        EXPECT_EQ(QFileInfo::exists(programme.fichier("quarvelg.env")), options);
        ++(options ? deux : aucun);
        EXPECT_EQ((qvtest::RestesTemporaires(jeu.chemin()) + qvtest::RestesTemporaires(programme.chemin()))
                      .join(' ')
                      .toStdString(),
                  "");
    }
    EXPECT_TRUE(fini);
    EXPECT_GT(deux, 1);
    EXPECT_GT(aucun, 1);
}

TEST_F(Installation, LesParametresDUnNouveauJeuSEcriventEnsembleOuPasDuTout)
{
    // A new set of the program folder gets both settings files; the
    // general one open elsewhere (its write bits off, which root would
    // ignore), the options file is not written either.
    const QString donnees = programme.chemin() + "QVM25/C1/";
    ASSERT_TRUE(QDir().mkpath(donnees));
    CheminBase = donnees;
    CheminParametres = programme.chemin();
    programme.ecrire("quarvelg.env", "ailleurs\r\n");
    ASSERT_TRUE(PoserMarqueUtilisation(programme.fichier("quarvelg.env")));
    LireParametres();
    EXPECT_FALSE(QFileInfo::exists(donnees + "qvoption.env"));
    EXPECT_FALSE(QFileInfo::exists(donnees + "module.env"));
    EXPECT_EQ(programme.lire("quarvelg.env"), "ailleurs\r\n");
    ASSERT_FALSE(messages->Messages().isEmpty());
    EXPECT_TRUE(messages->Messages().first().texte.startsWith("Erreur dans l'enregistrement du fichier Quarvelg.env"));

    // Free again: both are written.
    ASSERT_TRUE(OterMarqueUtilisation(programme.fichier("quarvelg.env")));
    messages->Vider();
    LireParametres();
    EXPECT_TRUE(QFileInfo::exists(donnees + "qvoption.env"));
    EXPECT_NE(programme.lire("quarvelg.env"), "ailleurs\r\n");
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
}

TEST_F(Installation, DossierVideToutCreeCompteursAUn)
{
    ProchainIdClasse = ProchainIdEleve = ProchainIdMatiere = ProchainIdProfesseur = 0;
    ProchainIdDossSynth = ProchainIdRgpment = 0;
    LireFichiersBase();
    for (const char* nom : {"Quarvelo.db0", "Quarvelo.db1", "Quarvelo.db2", "Quarvelo.db3", "Quarvelo.db4",
                            "Quarvelo.db5", "Quarvelo.db6", "Quarvelo.db7", "Quarvelo.db8", "Quarvelo.db9",
                            "Quarvelo.dba", "Notes"})
        EXPECT_TRUE(QFileInfo::exists(dossier.fichier(nom))) << nom;
    for (int32_t compteur : {ProchainIdClasse, ProchainIdEleve, ProchainIdProfesseur, ProchainIdDossSynth,
                             ProchainIdRgpment})
        EXPECT_EQ(compteur, 1);
    // The files just created take the fixed subjects and the deleted-students class.
    EXPECT_GE(ListeMatieres.size(), 2u);
    EXPECT_EQ(ListeClasses.size(), 1u);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
}

TEST_F(Installation, FichierEndommageJamaisReecritParLesCorrectifs)
{
    // A subjects file announcing five records and cut after its count; a
    // classes file cut the same way.
    const QByteArray coupe("\x05\x00", 2);
    dossier.ecrire("Quarvelo.db3", coupe);
    dossier.ecrire("Quarvelo.db0", coupe);
    LireFichiersBase();
    EXPECT_EQ(dossier.lire("Quarvelo.db3"), coupe);
    EXPECT_EQ(dossier.lire("Quarvelo.db0"), coupe);
    EXPECT_GE(messages->Messages().size(), 2);
}

TEST_F(Installation, ArchiveDeSortieRemplaceLAncienne)
{
    PreparerDossiersProgramme();
    CheminBase = dossier.chemin();
    dossier.ecrire("Quarvelo.db0", "base");
    VConsCourant = std::make_shared<TVCons>("Dossier", "3e A", 2, 12, QString(), kGenreConseil);
    ASSERT_EQ(CheminArchiveSortie(), programme.chemin() + "WorkQV/sauvC12.qvc");
    QDir().mkpath(CheminTravail);
    QFile ancienne(CheminArchiveSortie());
    ASSERT_TRUE(ancienne.open(QIODevice::WriteOnly));
    ancienne.write("ancienne archive");
    ancienne.close();
    EXPECT_TRUE(EcrireArchiveSortie());
    QFile relue(CheminArchiveSortie());
    ASSERT_TRUE(relue.open(QIODevice::ReadOnly));
    EXPECT_TRUE(relue.readAll().startsWith("PK"));
    EXPECT_EQ(QDir(CheminTravail).entryList(QDir::Files), QStringList{"sauvC12.qvc"});
    EXPECT_FALSE(LireDateDerniereUtilisation(CheminBase).isEmpty());
}

// The exit archive leaves out what is no regular file, and says which.
TEST_F(Installation, ArchiveDeSortieNommeCeQuElleLaisse)
{
    PreparerDossiersProgramme();
    CheminBase = dossier.chemin();
    dossier.ecrire("Quarvelo.db0", "base");
    QDir().mkpath(dossier.fichier("Notes/Doss1"));
    const qvtest::FichierSpecial piege(dossier.fichier("piege.qv1"), qvtest::GenreSpecial::Fifo);
    const qvtest::FichierSpecial tableau(dossier.fichier("Notes/Doss1/tableau.3"), qvtest::GenreSpecial::Fifo);
    ASSERT_TRUE(piege.Cree() && tableau.Cree());
    VConsCourant = std::make_shared<TVCons>("Dossier", "3e A", 2, 12, QString(), kGenreConseil);

    EXPECT_TRUE(EcrireArchiveSortie());
    EXPECT_FALSE(piege.Debloquee());
    EXPECT_FALSE(tableau.Debloquee());
    EXPECT_EQ(messages->Textes(),
              QStringList{"La copie de sauvegarde de fin de séance est écrite.\n\nCes fichiers du dossier des données "
                          "ne sont pas dans la copie de sauvegarde, car ce ne sont pas des fichiers ordinaires :\n"
                          "Notes/Doss1/tableau.3\npiege.qv1"});
    QFile relue(CheminArchiveSortie());
    ASSERT_TRUE(relue.open(QIODevice::ReadOnly));
    EXPECT_TRUE(relue.readAll().startsWith("PK"));
}

// A base file kept behind a link: the exit archive does not follow it, and
// its box names it with the rest of what it leaves out.
TEST_F(Installation, ArchiveDeSortieNommeUnFichierDerriereUnLien)
{
    PreparerDossiersProgramme();
    CheminBase = dossier.chemin();
    dossier.ecrire("Quarvelo.db0", "base");
    DossierTest dehors;
    dehors.ecrire("eleves", "eleves");
    ASSERT_TRUE(QFile::link(dehors.fichier("eleves"), dossier.fichier("Quarvelo.db1")));
    VConsCourant = std::make_shared<TVCons>("Dossier", "3e A", 2, 12, QString(), kGenreConseil);

    EXPECT_TRUE(EcrireArchiveSortie());
    EXPECT_EQ(messages->Textes(),
              QStringList{"La copie de sauvegarde de fin de séance est écrite.\n\nCes fichiers du dossier des données "
                          "ne sont pas dans la copie de sauvegarde, car ce ne sont pas des fichiers ordinaires :\n"
                          "Quarvelo.db1"});
    DossierTest extrait;
    DezipperArchive(true, CheminArchiveSortie(), extrait.chemin());
    EXPECT_EQ(extrait.lire("Quarvelo.db0"), QByteArray("base"));
    EXPECT_FALSE(QFileInfo::exists(extrait.fichier("Quarvelo.db1")));
}

// A work folder whose disk fills while the archive is written: the failure
// is said, and the previous exit archive is still there, whole.
TEST_F(Installation, ArchiveDeSortieEnEchecGardeLAncienne)
{
    qvtest::PetitDisque disque(64);
    EXIGER_PETIT_DISQUE(disque);
    PreparerDossiersProgramme();
    CheminTravail = disque.chemin();
    CheminTravail.chop(1);
    CheminBase = dossier.chemin();
    // Bytes that do not compress, so the archive cannot fit.
    std::mt19937 alea(12);
    QByteArray base(256 * 1024, Qt::Uninitialized);
    for (char& octet : base)
        octet = static_cast<char>(alea());
    dossier.ecrire("Quarvelo.db0", base);
    VConsCourant = std::make_shared<TVCons>("Dossier", "3e A", 2, 12, QString(), kGenreConseil);
    disque.ecrire("sauvC12.qvc", "ancienne archive");

    EXPECT_FALSE(EcrireArchiveSortie());
    EXPECT_EQ(disque.lire("sauvC12.qvc"), QByteArray("ancienne archive"));
    EXPECT_EQ(qvtest::SansTemoins(QDir(disque.chemin()).entryList(QDir::Files | QDir::Hidden)),
              QStringList{"sauvC12.qvc"});
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().first().texte,
              "La copie de sauvegarde de fin de séance n'a pas pu être écrite (" + disque.chemin()
                  + "sauvC12.qvc)  : " + kEspaceInsuffisant);
}

TEST_F(Installation, SecondeCopieRefuseeSansToucherAuxFichiers)
{
    ASSERT_TRUE(VerifierInstanceUnique());
    const QStringList avant = QDir(programme.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // Another process on the same installation: refused with the message.
        LibererInstanceUnique(); // the parent's hold is not the child's own
        const bool refuse = !VerifierInstanceUnique();
        const bool message = messages->Textes().join("").contains("est déjà ouvert...");
        _exit(refuse && message ? 0 : 1);
    }
    int etat = 0;
    waitpid(enfant, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(QDir(programme.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), avant);

    // Once the first copy ends, a new one starts.
    LibererInstanceUnique();
    EXPECT_TRUE(VerifierInstanceUnique());
}

// The single-copy lock takes its file as the program folder's lock does: a
// link at its name is replaced, never followed, whether it leads to a file
// or nowhere; a folder there is told as such, not as another copy running.
TEST_F(Installation, VerrouDUneSeuleCopieNeSuitAucunLien)
{
    DossierTest dehors;
    dehors.ecrire("garde", "a garder");
    const QString chemin = FichierInstanceUnique();
    for (const char* cible : {"garde", "absent"}) {
        SCOPED_TRACE(cible);
        QFile::remove(chemin);
        ASSERT_TRUE(QFile::link(dehors.fichier(cible), chemin));
        EXPECT_TRUE(VerifierInstanceUnique());
        EXPECT_FALSE(QFileInfo(chemin).isSymLink());
        EXPECT_TRUE(QFileInfo(chemin).isFile());
        LibererInstanceUnique();
        EXPECT_EQ(dehors.lire("garde"), QByteArray("a garder"));
        EXPECT_FALSE(QFileInfo::exists(dehors.fichier("absent")));
    }
    EXPECT_TRUE(messages->Messages().isEmpty());

    ASSERT_TRUE(QFile::remove(chemin));
    ASSERT_TRUE(QDir().mkdir(chemin));
    EXPECT_FALSE(VerifierInstanceUnique());
    EXPECT_EQ(messages->Textes(), QStringList{"Le fichier de verrouillage " + chemin
                                              + " n'est pas un fichier ordinaire et ne peut pas être remplacé. "
                                                "Supprimez-le, puis relancez Quarvelo. Lancement stoppé."});
    QDir().rmdir(chemin);
}

// The lock of the program folder facing a folder at its name: the start
// stops at once, saying what is in the way.
TEST_F(Installation, DossierAuNomDuVerrouDeChargementArreteLeLancementEnLeDisant)
{
    const qvtest::ArretIntercepte arret;
    const QString chemin = DossierEcritureProgramme() + kNomFichierSemaphore;
    ASSERT_TRUE(QDir().mkpath(chemin));
    EXPECT_THROW(PrendreVerrouChargement(), qvtest::ArretDemande);
    EXPECT_EQ(messages->Textes(), QStringList{"Le fichier de verrouillage " + chemin
                                              + " n'est pas un fichier ordinaire et ne peut pas être remplacé. "
                                                "Supprimez-le, puis relancez Quarvelo. Lancement stoppé."});
    EXPECT_TRUE(QFileInfo(chemin).isDir());
}

// A folder where no lock file can be made (read-only, even for root) holds
// no lock of another copy: the start says so at once, where and why, and
// stops, without the wait for a held lock nor a word of another copy.
TEST_F(Installation, DossierEnLectureSeuleArreteLeLancementAussitotEnLeDisant)
{
    const qvtest::DossierLectureSeule lectureSeule;
    EXIGER_LECTURE_SEULE(lectureSeule);
    ForcerDossierDonneesProgramme(lectureSeule.chemin());
    const qvtest::ArretIntercepte arret;
    FenetreEnregistree fenetre(programme.chemin());
    QElapsedTimer attente;
    attente.start();
    EXPECT_THROW(DemarrerDonnees(fenetre), qvtest::ArretDemande);
    EXPECT_LT(attente.elapsed(), kDelaiSemaphoreMs / 3);
    ForcerDossierDonneesProgramme(programme.chemin());
    EXPECT_EQ(messages->Textes(),
              (QStringList{"La création du répertoire temporaire de Quarvelo a échouée. ",
                           "Le fichier de verrouillage " + lectureSeule.fichier(kNomFichierSemaphore)
                               + " ne peut être ni créé ni ouvert : "
                               + TexteErreurErrno(lectureSeule.erreurCreation())
                               + " Vérifiez que son dossier existe et qu'il est accessible en écriture, puis "
                                 "relancez Quarvelo. Lancement stoppé."}));
    EXPECT_TRUE(fenetre.appels.isEmpty());
}

// The single-copy lock likewise, where the runtime folder is read-only
// (the temporary folder too, which it never falls back on).
TEST_F(Installation, VerrouDUneSeuleCopieDansUnDossierEnLectureSeuleLeDit)
{
    const qvtest::DossierLectureSeule lectureSeule;
    EXIGER_LECTURE_SEULE(lectureSeule);
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        QString dossier = lectureSeule.chemin();
        dossier.chop(1);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossier));
        qputenv("TMPDIR", QFile::encodeName(dossier));
        LibererInstanceUnique();
        const QString chemin = FichierInstanceUnique();
        QElapsedTimer attente;
        attente.start();
        const bool refuse = !VerifierInstanceUnique();
        const QStringList attendus{"Le fichier de verrouillage " + chemin + " ne peut être ni créé ni ouvert : "
                                   + TexteErreurErrno(lectureSeule.erreurCreation())
                                   + " Vérifiez que son dossier existe et qu'il est accessible en écriture, puis "
                                     "relancez Quarvelo. Lancement stoppé."};
        const bool dit = messages->Textes() == attendus;
        if (!dit)
            fprintf(stderr, "%s\n", qPrintable(messages->Textes().join(" | ")));
        _exit(refuse && dit && chemin.startsWith(lectureSeule.chemin()) && attente.elapsed() < 200 ? 0 : 1);
    }
    int etat = 0;
    waitpid(enfant, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

namespace {

// What the start says of a lock file the system would not let it lock.
QString TexteVerrouRefuse(const QString& Chemin, const QString& Raison, const QString& Suite)
{
    return "Le fichier de verrouillage " + Chemin + " ne peut pas être verrouillé : " + Raison + " " + Suite
           + " Lancement stoppé.";
}

// The machine's lasting identity as the system keeps it, else its name: the
// per-user lock folder is named after what a new host name leaves alone.
QString IdentiteMachineAttendue()
{
    for (const char* f : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile id(QString::fromLatin1(f));
        if (id.open(QIODevice::ReadOnly)) {
            const QByteArray lu = id.readAll().trimmed();
            if (!lu.isEmpty())
                return QString::fromLatin1(lu);
        }
    }
    return QSysInfo::machineHostName();
}

// Runs Action in a child process and gives its exit code; the child never
// returns into the test runner.
template <typename Action>
int DansUnEnfant(Action action)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(action());
    int etat = 0;
    waitpid(pid, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

} // namespace

// A disk that keeps no lock (a file system that refuses them) under either
// lock: no other copy can hold it, so the start says so at once, where and
// why, never that another copy runs, and stops.
TEST_F(Installation, UnDisqueSansVerrouArreteLeLancementAussitotEnLeDisant)
{
    const qvtest::ArretIntercepte arret;
    const QString suite = "Le disque de son dossier ne permet pas de verrouiller un fichier.";
    for (const auto& [erreur, raison] : {std::pair{ENOLCK, "Aucun verrou disponible."},
                                         std::pair{EOPNOTSUPP, "Opération non supportée."},
                                         std::pair{EINVAL, "Argument invalide."},
                                         std::pair{ENOSYS, "Fonction non implémentée."}}) {
        SCOPED_TRACE(raison);
        messages->Vider();
        LibererInstanceUnique();
        const qvtest::VerrouillageRefuse sansVerrou(erreur);
        QElapsedTimer attente;
        attente.start();
        EXPECT_THROW(PrendreVerrouChargement(), qvtest::ArretDemande);
        EXPECT_FALSE(VerifierInstanceUnique());
        EXPECT_LT(attente.elapsed(), kDelaiSemaphoreMs / 3);
        EXPECT_EQ(messages->Textes(),
                  (QStringList{TexteVerrouRefuse(DossierEcritureProgramme() + kNomFichierSemaphore, raison, suite),
                               TexteVerrouRefuse(FichierInstanceUnique(), raison, suite)}));
    }
}

// A system short of descriptors or memory is no fault of the folder: either lock
// tries again for as long as the start waits for a copy that ends, starts
// once the shortage ends, and says it as a shortage when it lasts. The two
// lasting waits run side by side.
TEST_F(Installation, UnManqueDeRessourcesEstAttenduPuisDitSansAccuserLeDossier)
{
    using qvtest::VerrouillageRefuse;
    const qvtest::ArretIntercepte arret;
    LibererInstanceUnique();
    {
        const VerrouillageRefuse passagere(EMFILE, VerrouillageRefuse::Ouverture, 3);
        EXPECT_TRUE(VerifierInstanceUnique());
        EXPECT_EQ(passagere.Refus(), 3);
    }
    {
        const VerrouillageRefuse passagere(ENFILE, VerrouillageRefuse::Ouverture, 3);
        PrendreVerrouChargement();
        EXPECT_EQ(passagere.Refus(), 3);
        ASSERT_TRUE(SemaphoreChargement);
        EXPECT_GE(SemaphoreChargement->Handle, 0);
        SemaphoreChargement->Deverrouiller();
    }
    LibererInstanceUnique();
    EXPECT_TRUE(messages->Messages().isEmpty());

    const VerrouillageRefuse durable(EMFILE, VerrouillageRefuse::Ouverture);
    const QString raison = "Trop de fichiers ouverts.";
    const QString suite = "Le système manque de ressources pour l'instant : relancez Quarvelo dans un moment.";
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // Short of memory for the lock itself, this time.
        const VerrouillageRefuse sansMemoire(ENOBUFS, VerrouillageRefuse::Verrou);
        QElapsedTimer attente;
        attente.start();
        const bool refuse = !VerifierInstanceUnique();
        const bool attendu = attente.elapsed() >= kDelaiSemaphoreMs * 9 / 10;
        const bool dit = messages->Textes()
                         == QStringList{TexteVerrouRefuse(FichierInstanceUnique(), "Mémoire tampon insuffisante.", suite)};
        if (!dit)
            fprintf(stderr, "%s\n", qPrintable(messages->Textes().join(" | ")));
        _exit(refuse && attendu && dit ? 0 : 1);
    }
    QElapsedTimer attente;
    attente.start();
    EXPECT_THROW(PrendreVerrouChargement(), qvtest::ArretDemande);
    EXPECT_GE(attente.elapsed(), kDelaiSemaphoreMs * 9 / 10);
    EXPECT_EQ(messages->Textes(),
              QStringList{TexteVerrouRefuse(DossierEcritureProgramme() + kNomFichierSemaphore, raison, suite)});
    int etat = 0;
    waitpid(enfant, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

// With no runtime folder of the user's own (none, one others may write in,
// one of another user) and no temporary folder named, the single-copy lock
// goes to a folder of the user's own, never to the root nor to a folder
// others may write in, and closed to the others if an earlier run left it
// open; a link planted where that folder goes is refused, not followed.
TEST_F(Installation, VerrouDUneSeuleCopieSansDossierDExecutionVaDansUnDossierALUtilisateur)
{
    constexpr uid_t kPersonne = 65534;
    DossierTest ouvert;
    ASSERT_EQ(::chmod(QFile::encodeName(ouvert.chemin()).constData(), 0777), 0);
    DossierTest etranger;
    const bool root = ::geteuid() == 0;
    QString cheminEtranger = root ? etranger.chemin() : QStringLiteral("/");
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(etranger.chemin()).constData(), kPersonne, kPersonne), 0);
    }
    for (const QString& session : {QString(), ouvert.chemin(), cheminEtranger}) {
        SCOPED_TRACE(session.isEmpty() ? "no runtime folder" : session.toStdString());
        DossierTest maison;
        DossierTest cible;
        EXPECT_EQ(DansUnEnfant([&] {
                      if (session.isEmpty())
                          qunsetenv("XDG_RUNTIME_DIR");
                      else
                          qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
                      qunsetenv("TMPDIR");
                      qunsetenv("XDG_CACHE_HOME");
                      qputenv("HOME", QFile::encodeName(maison.chemin()));
                      LibererInstanceUnique();
                      const QString chemin = FichierInstanceUnique();
                      const QString dossier = QFileInfo(chemin).path();
                      if (!chemin.startsWith(maison.chemin())
                          || QFileInfo(dossier).fileName() != "execution-" + IdentiteMachineAttendue())
                          return 10;
                      // One left open to others by an earlier run is closed again.
                      if (!session.isEmpty() && ::chmod(QFile::encodeName(dossier).constData(), 0777) != 0)
                          return 17;
                      if (!VerifierInstanceUnique() || !messages->Textes().isEmpty())
                          return 11;
                      struct stat etat {};
                      if (::lstat(QFile::encodeName(dossier).constData(), &etat) != 0 || !S_ISDIR(etat.st_mode)
                          || (etat.st_mode & 0777) != 0700 || etat.st_uid != ::geteuid())
                          return 12;
                      LibererInstanceUnique();
                      // A link where the folder goes: told, not followed.
                      if (!QDir(dossier).removeRecursively() || !QFile::link(cible.chemin(), dossier))
                          return 13;
                      if (VerifierInstanceUnique())
                          return 14;
                      const QStringList dit{RefusDossierPriveAttendu(dossier)};
                      if (messages->Textes() != dit)
                          return 15;
                      return QDir(cible.chemin()).isEmpty() ? 0 : 16;
                  }),
                  0);
        EXPECT_FALSE(QFileInfo::exists("/" + QFileInfo(FichierInstanceUnique()).fileName()));
    }
}

// A home missing from the environment, or the root there ("/", "//"), is
// the account's: the single-copy lock, the temporary folder and the data
// folder go under it, never to the root. An account whose home is the root
// too keeps them in folders of the user's own in the temporary folder.
TEST_F(Installation, SansMaisonDansLEnvironnementLesDossiersVontChezLeCompte)
{
    const bool racineAvant = QFileInfo::exists(QStringLiteral("/.cache"));
    const bool partageAvant = QFileInfo::exists(QStringLiteral("/.local"));
    for (const char* maisonEnv : {static_cast<const char*>(nullptr), "/", "//", "/."}) {
        for (const bool compteALaRacine : {false, true}) {
            SCOPED_TRACE(std::string(maisonEnv ? maisonEnv : "no HOME") + (compteALaRacine ? ", account at /" : ""));
            DossierTest compte;
            DossierTest temp;
            EXPECT_EQ(DansUnEnfant([&] {
                          qunsetenv("XDG_RUNTIME_DIR");
                          qunsetenv("XDG_CACHE_HOME");
                          qunsetenv("XDG_DATA_HOME");
                          qputenv("TMPDIR", QFile::encodeName(temp.chemin()));
                          if (maisonEnv)
                              qputenv("HOME", maisonEnv);
                          else
                              qunsetenv("HOME");
                          ForcerDossierCompte(compteALaRacine ? QStringLiteral("/") : compte.chemin());
                          ForcerDossierTemporaire(QString());
                          ForcerDossierDonneesProgramme(QString());
                          // No installation folder it may write: the data go to the user's.
                          ForcerDossierExecutable(temp.fichier("absent/"));
                          LibererInstanceUnique();
                          const QString dossier = QFileInfo(FichierInstanceUnique()).path() + '/';
                          const QString attendu =
                              compteALaRacine ? temp.fichier("quarvelo-execution-" + QString::number(::geteuid()) + "/")
                                              : compte.fichier(".cache/Quarvelo/execution-" + IdentiteMachineAttendue() + "/");
                          if (dossier != attendu) {
                              fprintf(stderr, "%s\n", qPrintable(dossier));
                              return 10;
                          }
                          if (!VerifierInstanceUnique() || !messages->Textes().isEmpty())
                              return 11;
                          struct stat etat {};
                          if (::lstat(QFile::encodeName(dossier).constData(), &etat) != 0 || !S_ISDIR(etat.st_mode)
                              || (etat.st_mode & 0777) != 0700 || etat.st_uid != ::geteuid())
                              return 12;
                          LibererInstanceUnique();
                          const QString chez = compteALaRacine ? temp.chemin() : compte.chemin();
                          if (!DossierTemporairePrive().startsWith(chez)) {
                              fprintf(stderr, "%s\n", qPrintable(DossierTemporairePrive()));
                              return 13;
                          }
                          if (!DossierDonneesProgramme().startsWith(chez)) {
                              fprintf(stderr, "%s\n", qPrintable(DossierDonneesProgramme()));
                              return 14;
                          }
                          return 0;
                      }),
                      0);
        }
    }
    if (!racineAvant) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.cache")));
    }
    if (!partageAvant) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.local")));
    }
}

// A home missing from the environment is the one the system's accounts
// give the user (read there, not made up): a user whose account's home is
// not the root keeps his folders under it, even where it cannot be made.
TEST_F(Installation, SansMaisonDansLEnvironnementLaMaisonEstCelleDuCompte)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to run as a user whose account gives a home";
    const struct passwd* compte = ::getpwuid(qvtest::kSecondUtilisateur.Uid);
    ASSERT_NE(compte, nullptr);
    const QString maison = QDir::cleanPath(QFile::decodeName(compte->pw_dir));
    if (!maison.startsWith('/') || maison == QDir::rootPath())
        GTEST_SKIP() << "the account of uid " << qvtest::kSecondUtilisateur.Uid << " has no home but the root";
    DossierTest temp;
    ASSERT_EQ(::chmod(QFile::encodeName(temp.chemin()).constData(), 01777), 0);
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] {
        for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            qunsetenv(variable);
        qputenv("TMPDIR", QFile::encodeName(temp.chemin()));
        ForcerDossierCompte(QString());
        ForcerDossierTemporaire(QString());
        const QString execution = DossierExecutionPrive();
        const QString temporaire = DossierTemporairePrive();
        const bool ok = execution == maison + "/.cache/Quarvelo/execution-" + IdentiteMachineAttendue() + "/"
                        && temporaire == maison + "/.cache/Quarvelo/temp/";
        if (!ok)
            fprintf(stderr, "%s %s\n", qPrintable(execution), qPrintable(temporaire));
        return ok && QDir(temp.chemin()).isEmpty();
    }));
}

// With no home but the root, the private temporary and data folders are
// named after the user in the system's temporary folder, where anyone may
// take the name first: another user's folder there, or his link, is told
// with its path and reason and the start stops, having put nothing in it;
// a name still free becomes a folder of the user's own.
TEST_F(Installation, SansMaisonUnDossierPriveDontUnAutreAPrisLeNomEstDitEtPasUtilise)
{
    using qvtest::kPremierUtilisateur;
    using qvtest::kSecondUtilisateur;
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to play the user and another who takes the name first";
    // The system's temporary folder: all may make a name there, none may
    // remove another's.
    DossierTest systeme;
    ASSERT_EQ(::chmod(QFile::encodeName(systeme.chemin()).constData(), 01777), 0);
    const QString nom = systeme.fichier("quarvelo-" + QString::number(kPremierUtilisateur.Uid));
    const QString texteRefus = RefusDossierPriveAttendu(nom);
    enum class Avant { Libre, DossierDeLAutre, LienDeLAutre, DossierALuiLaisseOuvert };
    for (const Avant avant : {Avant::Libre, Avant::DossierDeLAutre, Avant::LienDeLAutre, Avant::DossierALuiLaisseOuvert}) {
        SCOPED_TRACE(int(avant));
        DossierTest cible;
        const QByteArray nomOctets = QFile::encodeName(nom);
        const QByteArray cibleOctets = QFile::encodeName(QDir::cleanPath(cible.chemin()));
        ASSERT_EQ(::chmod(cibleOctets.constData(), 0777), 0);
        if (avant == Avant::DossierDeLAutre || avant == Avant::LienDeLAutre) {
            ASSERT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 0, [&] {
                return avant == Avant::DossierDeLAutre ? ::mkdir(nomOctets.constData(), 0777) == 0
                                                       : ::symlink(cibleOctets.constData(), nomOctets.constData()) == 0;
            }));
        } else if (avant == Avant::DossierALuiLaisseOuvert) {
            ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 0, [&] { return ::mkdir(nomOctets.constData(), 0777) == 0; }));
        }
        const bool refuse = avant == Avant::DossierDeLAutre || avant == Avant::LienDeLAutre;
        EXPECT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
            for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                qunsetenv(variable);
            qputenv("TMPDIR", QFile::encodeName(systeme.chemin()));
            ForcerDossierCompte(QStringLiteral("/"));
            ForcerDossierTemporaire(QString());
            ForcerDossierDonneesProgramme(QString());
            ForcerDossierExecutable(systeme.fichier("absent/"));
            messages->Vider();
            const qvtest::ArretIntercepte arret;
            bool arrete = false;
            try {
                PreparerDossiersProgramme();
            } catch (const qvtest::ArretDemande&) {
                arrete = true;
            }
            if (refuse) {
                if (!arrete || messages->Textes() != QStringList{texteRefus}) {
                    fprintf(stderr, "%s\n", qPrintable(messages->Textes().join('|')));
                    return false;
                }
                return QDir(cible.chemin()).isEmpty();
            }
            if (arrete || !messages->Textes().isEmpty() || CheminTemp != nom + "/temp"
                || CheminDonneesProgramme != nom + "/donnees/")
                return false;
            for (const QString& dossier : {nom, nom + "/temp", nom + "/donnees"}) {
                struct stat etat {};
                if (::lstat(QFile::encodeName(dossier).constData(), &etat) != 0 || !S_ISDIR(etat.st_mode)
                    || etat.st_uid != ::geteuid() || (etat.st_mode & 07777) != 0700)
                    return false;
            }
            return true;
        }));
        EXPECT_TRUE(QDir(cible.chemin()).isEmpty());
        if (QFileInfo(nom).isSymLink())
            ASSERT_TRUE(QFile::remove(nom));
        else
            ASSERT_TRUE(QDir(nom).removeRecursively());
    }
}

// The same for the folder of the single-copy lock: another user's folder
// or link under its name in the system's temporary folder stops the start
// with the private folder's message, not the lock file's advice about its
// folder, and nothing is made in it.
TEST_F(Installation, SansMaisonLeDossierDExecutionDontUnAutreAPrisLeNomEstDitCommeDossierPrive)
{
    using qvtest::kPremierUtilisateur;
    using qvtest::kSecondUtilisateur;
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to play the user and another who takes the name first";
    DossierTest systeme;
    ASSERT_EQ(::chmod(QFile::encodeName(systeme.chemin()).constData(), 01777), 0);
    const QString nom = systeme.fichier("quarvelo-execution-" + QString::number(kPremierUtilisateur.Uid));
    const QStringList dit{RefusDossierPriveAttendu(nom)};
    for (const bool lien : {false, true}) {
        SCOPED_TRACE(lien ? "link" : "folder");
        DossierTest cible;
        const QByteArray nomOctets = QFile::encodeName(nom);
        const QByteArray cibleOctets = QFile::encodeName(QDir::cleanPath(cible.chemin()));
        ASSERT_EQ(::chmod(cibleOctets.constData(), 0777), 0);
        ASSERT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 0, [&] {
            return lien ? ::symlink(cibleOctets.constData(), nomOctets.constData()) == 0
                        : ::mkdir(nomOctets.constData(), 0777) == 0;
        }));
        EXPECT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
            for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                qunsetenv(variable);
            qputenv("TMPDIR", QFile::encodeName(systeme.chemin()));
            ForcerDossierCompte(QStringLiteral("/"));
            ForcerDossierDonneesProgramme(systeme.fichier("donnees"));
            messages->Vider();
            LibererInstanceUnique();
            if (VerifierInstanceUnique() || messages->Textes() != dit) {
                fprintf(stderr, "%s\n", qPrintable(messages->Textes().join('|')));
                return false;
            }
            return true;
        }));
        EXPECT_TRUE(QDir(cible.chemin()).isEmpty());
        if (lien)
            ASSERT_TRUE(QFile::remove(nom));
        else
            ASSERT_TRUE(QDir(nom).removeRecursively());
    }
}

TEST_F(Installation, UnDossierDuProgrammeQueLUtilisateurNePeutEcrireResteCeluiDuProgramme)
{
    // A system-wide installation that the user may read but not write, and
    // the user's own home. Root writes anywhere: the check runs in a child
    // that has become "nobody"; any other user gets a folder it cannot write.
    DossierTest installation;
    DossierTest maison;
    installation.ecrire("aideqv12.chm", "ITSF");
    installation.ecrire("videos/llp3.jar", "jar");
    const QByteArray cheminInstallation = QFile::encodeName(installation.chemin());
    const bool root = ::geteuid() == 0;
    constexpr uid_t kPersonne = 65534;
    ASSERT_EQ(::chmod(cheminInstallation.constData(), root ? 0755 : 0555), 0);
    if (root) {
        for (const QString& dossier : {maison.chemin(), temporaire.chemin()})
            ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), kPersonne, kPersonne), 0);
    }
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        if (root && (::setgid(kPersonne) != 0 || ::setuid(kPersonne) != 0))
            _exit(2);
        if (::access(cheminInstallation.constData(), W_OK) == 0)
            _exit(3);
        qputenv("HOME", QFile::encodeName(maison.chemin()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(maison.fichier("donnees")));
        ForcerDossierExecutable(installation.chemin());
        ForcerDossierDonneesProgramme(QString());
        PreparerDossiersProgramme();
        const bool ok = CheminProgramme == installation.chemin()
                        && CheminDonneesProgramme.startsWith(maison.fichier("donnees/"))
                        && CheminParametres == CheminDonneesProgramme && CheminBase == CheminDonneesProgramme
                        && DossierEcritureProgramme() == CheminDonneesProgramme
                        && CheminTravail == CheminDonneesProgramme + "WorkQV" && QFileInfo(CheminTravail).isDir()
                        && FichierAide == installation.fichier("aideqv12.chm")
                        && DossierVideos() == installation.fichier("videos/") && LecteurVideoPresent();
        _exit(ok ? 0 : 1);
    }
    int etat = 0;
    waitpid(enfant, &etat, 0);
    ForcerDossierExecutable(QString());
    ::chmod(cheminInstallation.constData(), 0700);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
}

TEST_F(Installation, LesFichiersEcritsVontAuDossierDesDonneesDuProgramme)
{
    // The folder the program may write is not its own: the lock file, the
    // data sets' registry, the work folder and the settings go there.
    DossierTest installation;
    ForcerDossierExecutable(installation.chemin());
    DossierTest donnees;
    FenetreEnregistree fenetre(donnees.chemin());
    messages->AjouterReponse(ReponseMessage::Non); // no school header wanted
    DemarrerDonnees(fenetre);
    ForcerDossierExecutable(QString());
    EXPECT_EQ(CheminProgramme, installation.chemin());
    EXPECT_EQ(CheminDonneesProgramme, programme.chemin());
    EXPECT_TRUE(QFileInfo::exists(programme.fichier(kNomFichierSemaphore)));
    EXPECT_TRUE(QFileInfo(programme.fichier("WorkQV")).isDir());
    EXPECT_EQ(CheminRegistre(), programme.chemin() + NomFichierRegistre);
    EXPECT_EQ(QDir(installation.chemin()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST(Demarrage, TitreEtPolice)
{
    qvtest::Garder<QString> debut(AnneeDebut), fin(AnneeFin);
    AnneeDebut = "24";
    AnneeFin = "25";
    EXPECT_EQ(TitrePrincipal(), QString("Quarvelo module Vurorer Année 2024-2025"));
    EXPECT_EQ(ChoisirPoliceInterface({"DejaVu Sans", "Tahoma"}), QString("Tahoma"));
    EXPECT_EQ(ChoisirPoliceInterface({"tahoma", "DejaVu Sans"}), QString("MS Sans Sherif"));
}

// Only state 2 with its flag is an interrupted conversion; it is marked done
// and the settings file written, every other pair is left as read.
TEST_F(Installation, ConversionInterrompueMarqueeFinie)
{
    CheminParametres = programme.chemin();
    struct Cas
    {
        bool drapeau;
        uint8_t etat;
        bool attenduDrapeau;
        uint8_t attenduEtat;
        bool ecrit;
    };
    const Cas cas[] = {
        {true, 2, false, 3, true},
        {true, 1, true, 1, false},
        {false, 2, false, 2, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.etat) + (c.drapeau ? 10 : 0));
        QFile::remove(programme.chemin() + "quarvelg.env");
        Options.DrapeauConversion = c.drapeau;
        Options.ValeurConversion = c.etat;
        ConvertirEtatReprise();
        EXPECT_EQ(Options.DrapeauConversion, c.attenduDrapeau);
        EXPECT_EQ(Options.ValeurConversion, c.attenduEtat);
        EXPECT_EQ(QFileInfo::exists(programme.chemin() + "quarvelg.env"), c.ecrit);
    }
}

// A run that stops before its end (the wizard's "Annuler" stops the
// program at once) takes its lock file with it, as its normal end does.
TEST_F(Installation, UnArretAvantLaFinEmporteLeFichierDeVerrouillage)
{
    const QString chemin = DossierEcritureProgramme() + kNomFichierSemaphore;
    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        PrendreVerrouChargement();
        if (!QFileInfo::exists(chemin))
            _exit(2);
        ArreterProgramme(0);
    }
    int etat = 0;
    while (waitpid(enfant, &etat, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_FALSE(QFileInfo::exists(chemin));
}

namespace {

// The program folder of a terminal server: shared by two users' group,
// 2770, the installation's.
class InstallationPartagee : public Installation
{
protected:
    void SetUp() override
    {
        Installation::SetUp();
        if (!qvtest::PeutPrendreUtilisateurs())
            GTEST_SKIP() << "needs root, to play two users of one group";
        if (!qvtest::PreparerDossierPartage(programme.chemin(), partage))
            GTEST_SKIP() << qvtest::kRaisonDossierPartage;
        ForcerDossierDonneesProgramme(partage);
        CheminDonneesProgramme = partage;
    }
    // The start of Qui under umask 077 up to its lock: true when it shows
    // Attendu, and no more.
    bool Demarrer(const qvtest::Utilisateur& Qui, const QStringList& Attendu, const std::function<void()>& Avant = {})
    {
        return qvtest::EnTantQue(Qui, 077, [&] {
            const qvtest::ArretIntercepte arret;
            if (Avant)
                Avant();
            try {
                PrendreVerrouChargement();
            } catch (const qvtest::ArretDemande&) {
            }
            return messages->Textes() == Attendu;
        });
    }
    QString partage = programme.fichier("partage/");
};

} // namespace

// While the first user runs, the second's start says that a copy runs, as
// the start-up does for one of its own; once that run is killed, the
// second starts, its lock file left closed to no one.
TEST_F(InstallationPartagee, LaCopieDUnAutreUtilisateurEstDiteOuverteEtSonVerrouLaisseNeBloquePas)
{
    const QString chemin = partage + kNomFichierSemaphore;
    qvtest::RunEnTantQue premier(qvtest::kPremierUtilisateur, [] {
        PrendreVerrouChargement();
        return SemaphoreChargement->Handle;
    });
    ASSERT_TRUE(premier.Tient());
    EXPECT_TRUE(Demarrer(qvtest::kSecondUtilisateur,
                         {TitreLogiciel + " est déjà ouvert sur votre ordinateur... Lancement stoppé."}));
    premier.Tuer();
    ASSERT_TRUE(QFileInfo::exists(chemin));
    EXPECT_TRUE(Demarrer(qvtest::kSecondUtilisateur, {}));
}

// A lock file another user left closed to this one where nothing tells
// whether a run of theirs holds it (another PID namespace): the start says
// so, not that the folder cannot be written.
TEST_F(InstallationPartagee, UnVerrouFermeDUnAutreQuiNePeutEtreJugeEstDitLaisseParLui)
{
    const QString chemin = partage + kNomFichierSemaphore;
    ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] {
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return fd >= 0 && ::close(fd) == 0;
    }));
    EXPECT_TRUE(Demarrer(qvtest::kSecondUtilisateur,
                         {"Le fichier de verrouillage " + chemin
                          + " a été laissé par un autre utilisateur et ne peut pas être ouvert : Accès refusé."
                            " Si Quarvelo n'est plus ouvert sur cet ordinateur, supprimez ce fichier, puis relancez "
                            "Quarvelo. Lancement stoppé."},
                         [] { DefinirListeVerrous([](ino_t) { return VerrouListe::Inconnu; }); }));
    EXPECT_EQ(QFileInfo(chemin).ownerId(), qvtest::kPremierUtilisateur.Uid);
}

// The same lock file held by the first user's run, seen from a copy in a
// container of its own (its own PID namespace and /proc), where the
// system's list of locks shows none of the machine's other runs: the run
// is not taken for gone there, its file is not replaced, and the start
// says it was left by another user rather than take it.
TEST_F(InstallationPartagee, UnVerrouFermeDUnAutreTenuNEstPasPrisDepuisUnConteneur)
{
    if (!qvtest::PeutPrendreConteneur())
        GTEST_SKIP() << "no PID and mount namespace of a container of its own can be made here";
    const QString chemin = partage + kNomFichierSemaphore;
    const QByteArray nom = QFile::encodeName(chemin);
    qvtest::RunEnTantQue premier(qvtest::kPremierUtilisateur, [&] {
        const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? fd : -1;
    });
    ASSERT_TRUE(premier.Tient());
    const QStringList attendu{"Le fichier de verrouillage " + chemin
                              + " a été laissé par un autre utilisateur et ne peut pas être ouvert : Accès refusé."
                                " Si Quarvelo n'est plus ouvert sur cet ordinateur, supprimez ce fichier, puis "
                                "relancez Quarvelo. Lancement stoppé."};
    EXPECT_TRUE(qvtest::EnTantQueDansUnConteneur(qvtest::kSecondUtilisateur, 077, [&] {
        const qvtest::ArretIntercepte arret;
        try {
            PrendreVerrouChargement();
        } catch (const qvtest::ArretDemande&) {
        }
        if (messages->Textes() != attendu)
            fprintf(stderr, "%s\n", qPrintable(messages->Textes().join('|')));
        return messages->Textes() == attendu;
    }));
    EXPECT_EQ(QFileInfo(chemin).ownerId(), qvtest::kPremierUtilisateur.Uid);
}

// The work folder the first user's start makes under umask 077 is the
// group's, as its folder gives: the second user's end-of-session copy is
// written there, and the first may read it.
TEST_F(InstallationPartagee, LeDossierDeTravailEstAuGroupeEtLaCopieDeFinDeSeanceDeLAutreSEcrit)
{
    // The fixture's temporary folder is root's: this user's start stops on
    // it, as on any private folder not the user's own.
    const QString prive = partage + "temp-premier";
    ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] {
        ForcerDossierTemporaire(prive);
        PreparerDossiersProgramme();
        return QFileInfo(CheminTravail).isDir();
    }));
    const QString travail = partage + "WorkQV";
    EXPECT_EQ(qvtest::ModeDe(travail), 02770u);
    EXPECT_EQ(qvtest::GroupeDe(travail), qvtest::kGroupePartage);
    ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] {
        return RemplacerFichier(partage + "Quarvelo.db0", "base");
    }));
    const QString copie = travail + "/sauvC1.qvc";
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] {
        CheminTravail = travail;
        CheminBase = partage;
        return EcrireCopieSauvegarde(copie, QStringLiteral("La copie de sauvegarde de fin de séance n'a pas pu être écrite"));
    }));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] {
        QByteArray contenu;
        return LireFichierOctets(copie, contenu) && !contenu.isEmpty();
    }));
}

// The first user's start under umask 077 makes the year's folder of data
// sets and the set's Synth folder the group's, as the program folder
// gives: the second user opens the set the first one put in the year's
// folder, puts one of its own there, and saves a synthesis in Synth.
TEST_F(InstallationPartagee, LeDossierDeLAnneeEtSynthSontAuGroupeEtLAutreYTravaille)
{
    const qvtest::HorlogeFixe horloge(QDateTime(QDate(2025, 10, 1), QTime(8, 0)));
    // Not "Donnees": the older edition's folder of sets, which becomes the
    // year's.
    const QString donnees = partage + "base/";
    ASSERT_TRUE(qvtest::PreparerDossierPartage(programme.chemin(), donnees));
    const QString annee = partage + "QVM25";
    const QString jeu = annee + "/Doss1/Cons1/";
    ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] {
        // The fixture's private folders are root's: this user's own.
        const QString execution = partage + "execution-premier";
        ForcerDossierTemporaire(partage + "temp-premier");
        if (::mkdir(QFile::encodeName(execution).constData(), 0700) != 0)
            return false;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(execution));
        FenetreEnregistree fenetre(donnees);
        messages->AjouterReponse(ReponseMessage::Non);
        const qvtest::ArretIntercepte arret;
        try {
            DemarrerDonnees(fenetre);
        } catch (const qvtest::ArretDemande&) {
            return false;
        }
        // Nothing refused on the way: every file of the new set is written.
        if (messages->Textes() != QStringList{kMessageNomEcoleAbsent})
            return false;
        // A set put in the year's folder, as its installation makes it.
        return CreerDossiersDonnees(jeu) && RemplacerFichier(jeu + "Quarvelo.db0", "jeu");
    }));
    for (const QString& dossier : {annee, donnees + "Synth"}) {
        SCOPED_TRACE(dossier.toStdString());
        EXPECT_EQ(qvtest::ModeDe(dossier), 02770u);
        EXPECT_EQ(qvtest::GroupeDe(dossier), qvtest::kGroupePartage);
    }
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] {
        QByteArray contenu;
        return LireFichierOctets(jeu + "Quarvelo.db0", contenu) && contenu == "jeu";
    }));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] {
        const QString sien = annee + "/Doss2/Cons1/";
        return CreerDossiersDonnees(sien) && RemplacerFichier(sien + "Quarvelo.db0", "autre");
    }));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] {
        return RemplacerFichier(donnees + "Synth/synth.1", "synthese");
    }));
}
