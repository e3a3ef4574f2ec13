// The access of what the program makes in a data folder that the users of
// one machine share through a group, whatever umask each runs under, and
// the in-use mark given back as it was taken.
#include "commun/autreutilisateur.h"
#include "commun/dossiertest.h"

#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string_view>
#include <tuple>

#include <cstddef>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::GroupeDe;
using qvtest::kGroupePartage;
using qvtest::kPremierUtilisateur;
using qvtest::kSecondUtilisateur;
using qvtest::ModeDe;
using qvtest::SousUmask;

namespace {

constexpr const char* kRaisonRoot =
    "needs root, to play two users of one group (an ordinary user's sibling runs under umask 077 alone)";

bool Lisible(const QString& Chemin)
{
    QByteArray contenu;
    return LireFichierOctets(Chemin, contenu);
}

// The ways the writers make a file new, each on a path of its folder.
struct Createur
{
    const char* nom;
    std::function<bool(const QString&)> creer;
};
const std::vector<Createur>& Createurs()
{
    static const std::vector<Createur> createurs = {
        {"RemplacerFichier", [](const QString& c) { return RemplacerFichier(c, "plan"); }},
        {"AjouterAuFichier", [](const QString& c) { return AjouterAuFichier(c, "ligne\r\n"); }},
        {"OuvrirFichierEnPlace",
         [](const QString& c) {
             const int fd = OuvrirFichierEnPlace(c, O_CREAT);
             return fd >= 0 && ::close(fd) == 0;
         }},
        // A file written beside its target, then renamed over it: the backup
        // of the data folder it is written in.
        {"DonnerAccesCopie",
         [](const QString& c) {
             const QByteArray provisoire = QFile::encodeName(c + ".provisoire");
             const int fd = ::open(provisoire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
             const bool ok = fd >= 0 && DonnerAccesCopie(fd, c, QFileInfo(c).path());
             return ::close(fd) == 0 && ok && ::rename(provisoire.constData(), QFile::encodeName(c).constData()) == 0;
         }},
    };
    return createurs;
}

// Hides this process's /proc behind an empty folder, in a mount namespace
// of its own (a user namespace too where it is not root): what a system
// without /proc, or a kernel that does not tell the umask there, shows.
bool CacherProc()
{
    if (::unshare(::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", "/proc", "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=16k") == 0
           && !QFileInfo::exists(QStringLiteral("/proc/self/status"));
}

// From here on, a call that sets the umask ends this process.
bool InterdireUmask()
{
    struct sock_filter filtre[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_umask, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog programme {};
    programme.len = static_cast<unsigned short>(sizeof filtre / sizeof filtre[0]);
    programme.filter = filtre;
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programme) == 0;
}

} // namespace

TEST(AccesDossier, UnFichierOuUnDossierNeufPrendLesBitsDeSonDossier)
{
    struct Cas
    {
        mode_t dossier, masque, fichier, sousDossier, marqueur;
    };
    // The group's bits as the folder gives them where its group may add
    // files, whatever the umask; elsewhere, and for the others always, no
    // wider than the umask; the others' read (and search) only, never their
    // write bit nor an execute bit on a file. A group's marker, which
    // whoever may replace the folder's files must read and record in, is
    // read and written by the group and by the others where they may
    // write in the folder, unless its sticky bit keeps each one's files.
    const Cas cas[] = {
        {02770, 022, 0660, 02770, 0660}, {0750, 022, 0640, 0750, 0640},  {0755, 022, 0644, 0755, 0644},
        {0700, 022, 0600, 0700, 0600},   {0777, 022, 0664, 0775, 0666},  {01777, 022, 0664, 0775, 0664},
        {0711, 022, 0600, 0711, 0600},   {0070, 022, 0660, 0770, 0660},  {02770, 077, 0660, 02770, 0660},
        {02775, 077, 0660, 02770, 0660}, {0770, 077, 0660, 0770, 0660},  {0777, 077, 0660, 0770, 0666},
        {0773, 077, 0660, 0770, 0666},   {0776, 077, 0660, 0770, 0660},
        // A folder of the user's own: the umask's privacy holds there.
        {0755, 077, 0600, 0700, 0600},   {0750, 077, 0600, 0700, 0600},  {02750, 027, 0640, 02750, 0640},
        {0755, 002, 0644, 0755, 0644},   {0755, 027, 0640, 0750, 0640},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(ModeFichierNouveau(c.dossier, c.masque), c.fichier) << std::oct << c.dossier << " " << c.masque;
        EXPECT_EQ(ModeDossierNouveau(c.dossier, c.masque), c.sousDossier) << std::oct << c.dossier << " " << c.masque;
        EXPECT_EQ(ModeOuvertAuxRemplacants(c.dossier, c.masque), c.marqueur)
            << std::oct << c.dossier << " " << c.masque;
    }
    // The process's own umask, read as set.
    EXPECT_TRUE(SousUmask(027, [] { return MasqueCreation() == 027; }));
    EXPECT_TRUE(SousUmask(077, [] { return MasqueCreation() == 077; }));
}

// The umask is read, never set, even for a moment: another thread's file
// made meanwhile would get the mask set. Where the system does not tell it
// (no /proc, or no "Umask:" line there), the most private one stands in.
// Each run is a child whose umask call would end it.
TEST(AccesDossier, LeMasqueEstLuSansJamaisEtrePoseEtLePlusPriveQuandRienNeLeDit)
{
    EXPECT_TRUE(SousUmask(027, [] { return InterdireUmask() && MasqueCreation() == 027; }));
    if (!SousUmask(022, [] { return CacherProc(); }))
        GTEST_SKIP() << "no mount namespace here to hide /proc in";
    EXPECT_TRUE(SousUmask(022, [] { return CacherProc() && InterdireUmask() && MasqueCreation() == 077; }));
    // What a new file then gets: nothing for the others, the group only
    // what a shared folder gives it.
    EXPECT_TRUE(SousUmask(022, [] {
        return CacherProc() && InterdireUmask() && ModeFichierNouveau(0755, MasqueCreation()) == 0600
               && ModeFichierNouveau(02770, MasqueCreation()) == 0660;
    }));
}

// What any user can see: under umask 077, in a folder of its own group,
// each writer's new file and each new folder gets the group's bits.
TEST(AccesDossier, SousUmask077ChaqueCreateurDonneLAccesDuDossier)
{
    DossierTest d;
    const QString partage = d.fichier("partage");
    ASSERT_TRUE(QDir().mkpath(partage));
    ASSERT_EQ(::chmod(QFile::encodeName(partage).constData(), 02770), 0);
    for (const Createur& c : Createurs()) {
        const QString chemin = partage + QLatin1Char('/') + QLatin1String(c.nom);
        EXPECT_TRUE(SousUmask(077, [&] { return c.creer(chemin); })) << c.nom;
        EXPECT_EQ(ModeDe(chemin), 0660u) << c.nom;
    }
    EXPECT_TRUE(SousUmask(077, [&] { return CreerDossiersDonnees(partage + "/Plans/Doss1"); }));
    EXPECT_EQ(ModeDe(partage + "/Plans"), 02770u);
    EXPECT_EQ(ModeDe(partage + "/Plans/Doss1"), 02770u);
    // A file replaced keeps its own mode, not the folder's.
    d.ecrire("partage/prive", "ancien");
    ASSERT_EQ(::chmod(QFile::encodeName(partage + "/prive").constData(), 0640), 0);
    EXPECT_TRUE(SousUmask(077, [&] { return RemplacerFichier(partage + "/prive", "nouveau"); }));
    EXPECT_EQ(ModeDe(partage + "/prive"), 0640u);
}

// Outside a shared folder the umask holds: under umask 077 what each
// writer makes in a folder of the user's own (0755) is the user's alone;
// under umask 022, as any program makes it there.
TEST(AccesDossier, HorsDUnDossierPartageLeMasqueDeLUtilisateurTient)
{
    for (const auto& [masque, fichier, dossier] :
         {std::tuple{mode_t(077), mode_t(0600), mode_t(0700)}, std::tuple{mode_t(022), mode_t(0644), mode_t(0755)}}) {
        SCOPED_TRACE(std::to_string(masque));
        DossierTest d;
        const QString prive = d.fichier("prive");
        ASSERT_TRUE(QDir().mkpath(prive));
        ASSERT_EQ(::chmod(QFile::encodeName(prive).constData(), 0755), 0);
        for (const Createur& c : Createurs()) {
            const QString chemin = prive + QLatin1Char('/') + QLatin1String(c.nom);
            EXPECT_TRUE(SousUmask(masque, [&] { return c.creer(chemin); })) << c.nom;
            // A copy of the data folder gives the others nothing, whatever the umask.
            const bool copie = std::string_view(c.nom) == "DonnerAccesCopie";
            EXPECT_EQ(ModeDe(chemin), copie ? fichier & ~mode_t(S_IRWXO) : fichier) << c.nom;
        }
        EXPECT_TRUE(SousUmask(masque, [&] { return CreerDossiersDonnees(prive + "/Plans/Doss1"); }));
        EXPECT_EQ(ModeDe(prive + "/Plans"), dossier);
        EXPECT_EQ(ModeDe(prive + "/Plans/Doss1"), dossier);
    }
}

// A backup written elsewhere than in its data folder (a key, a folder the
// user picks), both folders of the user's own group so that only their
// bits decide: the group gets what the copy's folder gives only where the
// data folder gives it too, and the others never get anything.
TEST(AccesDossier, UneCopieDesDonneesNeDonneQueCeQueSonDossierEtLesDonneesDonnent)
{
    struct Cas
    {
        mode_t donnees, copie, masque, attendu;
    };
    const Cas cas[] = {
        // Data of the user's own, copied into a folder the group shares.
        {0700, 02775, 022, 0600},
        {0750, 02770, 077, 0600},
        // Both open to the others under the usual umask: the copy is not.
        {0755, 0755, 022, 0640},
        {0755, 0775, 002, 0640},
        // Shared data copied where the group shares too, or into a folder
        // of the user's own.
        {02770, 02775, 077, 0660},
        {02770, 0755, 077, 0600},
        {02770, 0755, 022, 0640},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << std::oct << c.donnees << " into " << c.copie << " under " << c.masque);
        DossierTest d;
        const QString donnees = d.fichier("donnees");
        const QString copie = d.fichier("copie");
        ASSERT_TRUE(QDir().mkpath(donnees) && QDir().mkpath(copie));
        ASSERT_EQ(::chmod(QFile::encodeName(donnees).constData(), c.donnees), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(copie).constData(), c.copie), 0);
        const QString archive = copie + "/sauv.qvc";
        EXPECT_TRUE(SousUmask(c.masque, [&] {
            const QByteArray provisoire = QFile::encodeName(archive + ".provisoire");
            const int fd = ::open(provisoire.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            const bool ok = fd >= 0 && DonnerAccesCopie(fd, archive, donnees);
            return ::close(fd) == 0 && ok && ::rename(provisoire.constData(), QFile::encodeName(archive).constData()) == 0;
        }));
        EXPECT_EQ(ModeDe(archive), c.attendu);
    }
}

// A private folder moved into the data folder (a received set unpacked in
// the temporary folder) takes the access of its new place; a marked file
// keeps its mark, a link is left as it is.
TEST(AccesDossier, UnArbreDeplaceDansLeDossierPrendSonAcces)
{
    DossierTest d;
    const QString partage = d.fichier("partage");
    ASSERT_TRUE(QDir().mkpath(partage));
    ASSERT_EQ(::chmod(QFile::encodeName(partage).constData(), 02770), 0);
    d.ecrire("prive/Notes/tableau.1", "t");
    d.ecrire("prive/quarvelo.db0", "b");
    ASSERT_TRUE(QFile::link(d.fichier("prive/quarvelo.db0"), d.fichier("prive/lien")));
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("prive/Notes/tableau.1")).constData(), 0400), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("prive/quarvelo.db0")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("prive/Notes")).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("prive")).constData(), 0700), 0);
    ASSERT_TRUE(QDir().rename(d.fichier("prive"), partage + "/Jeu"));

    DonnerAccesArbre(partage + "/Jeu/");

    EXPECT_EQ(ModeDe(partage + "/Jeu"), 02770u);
    EXPECT_EQ(ModeDe(partage + "/Jeu/Notes"), 02770u);
    EXPECT_EQ(ModeDe(partage + "/Jeu/quarvelo.db0"), 0660u);
    EXPECT_EQ(ModeDe(partage + "/Jeu/Notes/tableau.1"), 0440u);
    EXPECT_TRUE(QFileInfo(partage + "/Jeu/lien").isSymLink());
}

// The two users of the issue: the first saves under umask 077 what the
// second must then read and write, and the other way round; in a setgid
// folder the system gives the group, elsewhere the writer does.
TEST(AccesDossier, DeuxUtilisateursLisentEtEcriventCeQueLAutreACree)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonRoot;
    for (const mode_t modeDossier : {mode_t(02770), mode_t(0770)}) {
        SCOPED_TRACE(std::to_string(modeDossier));
        DossierTest d;
        const QString partage = d.fichier("partage");
        if (!qvtest::PreparerDossierPartage(d.chemin(), partage, modeDossier))
            GTEST_SKIP() << qvtest::kRaisonDossierPartage;
        for (const Createur& c : Createurs()) {
            const QString chemin = partage + QLatin1Char('/') + QLatin1String(c.nom);
            ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] { return c.creer(chemin); })) << c.nom;
            EXPECT_EQ(ModeDe(chemin), 0660u) << c.nom;
            EXPECT_EQ(GroupeDe(chemin), kGroupePartage) << c.nom;
            EXPECT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 077, [&] {
                return Lisible(chemin) && AjouterAuFichier(chemin, "suite") && RemplacerFichier(chemin, "autre");
            })) << c.nom;
            // Replaced by the second user, it keeps its mode and group: the
            // first may still read and write it.
            EXPECT_EQ(ModeDe(chemin), 0660u) << c.nom;
            EXPECT_EQ(GroupeDe(chemin), kGroupePartage) << c.nom;
            EXPECT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077,
                                          [&] { return Lisible(chemin) && RemplacerFichier(chemin, "3"); }))
                << c.nom;
        }
        const QString plans = partage + "/Plans/Doss1";
        ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
            return CreerDossiersDonnees(plans) && RemplacerFichier(plans + "/plan3.cla", "plan");
        }));
        EXPECT_EQ(GroupeDe(partage + "/Plans"), kGroupePartage);
        EXPECT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 077, [&] {
            return Lisible(plans + "/plan3.cla") && RemplacerFichier(plans + "/plan4.cla", "autre plan");
        }));
    }
}

// A folder of a group its creator is not in: the new file stays in the
// creator's own group, which gets none of the bits the folder gives.
TEST(AccesDossier, UnGroupeQueLeCreateurNePeutDonnerNeRecoitRien)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonRoot;
    DossierTest d;
    const QString dossier = d.fichier("dossier");
    if (!qvtest::PreparerDossierPartage(d.chemin(), dossier, 0770))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    constexpr gid_t kAutreGroupe = 65531;
    ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), kPremierUtilisateur.Uid, kAutreGroupe), 0);
    for (const Createur& c : Createurs()) {
        const QString chemin = dossier + QLatin1Char('/') + QLatin1String(c.nom);
        ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 002, [&] { return c.creer(chemin); })) << c.nom;
        EXPECT_EQ(GroupeDe(chemin), kPremierUtilisateur.Gid) << c.nom;
        EXPECT_EQ(ModeDe(chemin), 0600u) << c.nom;
    }
}

// A group's markers are what the other user's opening reads to finish a
// save killed during its renames: each one written is the group's.
TEST(AccesDossier, LesMarqueursDUnGroupeSontLisiblesParLeGroupe)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonRoot;
    DossierTest d;
    const QString partage = d.fichier("partage");
    if (!qvtest::PreparerDossierPartage(d.chemin(), partage))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
        // Every regular file synced on the way: the two new files, then a
        // marker's, each written beside its name before its rename.
        static int fichiers;
        static bool prives;
        fichiers = 0;
        prives = false;
        DefinirSynchronisationDisque([](int fd) {
            struct stat etat {};
            if (::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode)) {
                ++fichiers;
                prives |= (etat.st_mode & 07777) != 0660 || etat.st_gid != kGroupePartage;
            }
            return ::fsync(fd);
        });
        TGroupeEcritures groupe(partage);
        const bool ecrits = RemplacerFichier(partage + "/quarvelo.db0", "base")
                            && RemplacerFichier(partage + "/quarvelo.db1", "eleves") && groupe.Valider();
        DefinirSynchronisationDisque(nullptr);
        return ecrits && fichiers >= 3 && !prives;
    }));
    EXPECT_EQ(ModeDe(partage + "/quarvelo.db1"), 0660u);
}

// A save of the first user, under umask 077, killed after its first
// rename: the second user's opening reads its marker and its new files and
// finishes the group, so the set is whole for both.
TEST(AccesDossier, UnGroupeTueSousUmask077EstFiniParLOuvertureDeLAutre)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonRoot;
    DossierTest d;
    const QString partage = d.fichier("partage");
    if (!qvtest::PreparerDossierPartage(d.chemin(), partage))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    const QString base = partage + "/quarvelo.db0";
    const QString eleves = partage + "/quarvelo.db1";
    ASSERT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
        if (!RemplacerFichier(base, "ancienne base") || !RemplacerFichier(eleves, "anciens eleves"))
            return false;
        // The marker, then one rename: the kill lands between the two renames.
        static int etapes;
        etapes = 0;
        DefinirEtapeGroupe([] {
            if (++etapes == 2)
                ::_exit(0);
        });
        TGroupeEcritures groupe(partage);
        RemplacerFichier(base, "nouvelle base");
        RemplacerFichier(eleves, "nouveaux eleves");
        groupe.Valider();
        return false;
    }));
    QByteArray lu;
    ASSERT_TRUE(LireFichierOctets(base, lu));
    ASSERT_EQ(lu, "nouvelle base") << "the kill came before the first rename";
    ASSERT_TRUE(LireFichierOctets(eleves, lu));
    ASSERT_EQ(lu, "anciens eleves") << "the kill came after the second rename";
    ASSERT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 022, [&] {
        TerminerRemplacementsInterrompus(partage);
        QByteArray contenu;
        return LireFichierOctets(eleves, contenu) && contenu == "nouveaux eleves";
    }));
    ASSERT_TRUE(LireFichierOctets(eleves, lu));
    EXPECT_EQ(lu, "nouveaux eleves");
    // The group is done: its marker goes with it.
    EXPECT_TRUE(QDir(partage).entryList({"*renommages*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Marked, then unmarked: exactly the write bits it had, a second mark in
// between clearing nothing more.
TEST(MarqueUtilisation, RendLesBitsDEcritureQuElleAOtes)
{
    DossierTest d;
    for (const mode_t mode : {mode_t(0660), mode_t(0600), mode_t(0644), mode_t(0640), mode_t(0622)}) {
        d.ecrire("synth.1", "s");
        const QString chemin = d.fichier("synth.1");
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), mode), 0);
        ASSERT_TRUE(PoserMarqueUtilisation(chemin));
        EXPECT_EQ(ModeDe(chemin), mode & ~0222u) << std::oct << mode;
        EXPECT_TRUE(EstMarqueUtilisation(chemin));
        ASSERT_TRUE(PoserMarqueUtilisation(chemin));
        ASSERT_TRUE(OterMarqueUtilisation(chemin));
        EXPECT_EQ(ModeDe(chemin), mode) << std::oct << mode;
        // Once given back, nothing is owed any more.
        ASSERT_TRUE(OterMarqueUtilisation(chemin));
        EXPECT_EQ(ModeDe(chemin), mode) << std::oct << mode;
        QFile::remove(chemin);
    }
}

// A mark this run did not set (another workstation's, a killed run's)
// gives back what the folder gives a new file to those who read the file;
// a file without a mark only gets its owner's write bit, as before.
TEST(MarqueUtilisation, UneMarqueTrouveeRendLesEcrituresDuDossier)
{
    struct Cas
    {
        mode_t dossier, fichier, apres;
    };
    const Cas cas[] = {
        {02770, 0440, 0660}, {02770, 0400, 0600}, {0755, 0444, 0644}, {0750, 0440, 0640},
        {0777, 0444, 0664},  {02770, 0640, 0640}, {02770, 0040, 0260},
    };
    for (const Cas& c : cas) {
        DossierTest d;
        d.ecrire("dossier/synth.1", "s");
        const QString chemin = d.fichier("dossier/synth.1");
        ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), c.fichier), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("dossier")).constData(), c.dossier), 0);
        EXPECT_TRUE(OterMarqueUtilisation(chemin));
        EXPECT_EQ(ModeDe(chemin), c.apres) << std::oct << c.dossier << " " << c.fichier;
    }
}

// A file of the other user cannot be marked: the mark says so by its
// false, changes nothing, and the owner's next save of it by this user
// works, keeps the group's access and makes the file markable.
TEST(MarqueUtilisation, UnFichierDeLAutreUtilisateurNEstPasMarque)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << kRaisonRoot;
    DossierTest d;
    const QString partage = d.fichier("partage");
    if (!qvtest::PreparerDossierPartage(d.chemin(), partage))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    const QString chemin = partage + "/synth.1";
    ASSERT_TRUE(qvtest::EnTantQue(kSecondUtilisateur, 077, [&] { return RemplacerFichier(chemin, "s"); }));
    ASSERT_EQ(ModeDe(chemin), 0660u);
    EXPECT_TRUE(qvtest::EnTantQue(kPremierUtilisateur, 077, [&] {
        return !PoserMarqueUtilisation(chemin) && !EstMarqueUtilisation(chemin) && !OterMarqueUtilisation(chemin)
               && RemplacerFichier(chemin, "enregistre") && PoserMarqueUtilisation(chemin)
               && OterMarqueUtilisation(chemin);
    }));
    EXPECT_EQ(ModeDe(chemin), 0660u);
    EXPECT_EQ(GroupeDe(chemin), kGroupePartage);
}
