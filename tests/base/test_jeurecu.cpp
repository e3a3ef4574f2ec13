/*
 * Follows a received set from the temporary folder to its place among the installed sets, and
 * checks the files, the registry, the current set and the message boxes. EcrireContenu writes a
 * small base described by Contenu, with a marker text that Marque reads back to tell which copy
 * ended up where. The fixture points the global paths at a temporary program folder. An answer to
 * a question has to be queued before the call that opens the box. The first tests go through
 * ChargerJeuRecu; later ones call VerifierJeuCharge, InstallerJeuCharge and OuvrirJeuEnregistre
 * directly.
 */
#include "commun/affichage.h"
#include "commun/autreutilisateur.h"
#include "commun/dossiertest.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/gardes.h"
#include "commun/installationtest.h"
#include "commun/octets.h"
#include "commun/petitdisque.h"
#include "commun/zipzeros.h"

#include "base/archive.h"
#include "base/brouillage.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/vcons.h"
#include "platform/arretprogramme.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;
using qvtest::ArretDemande;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::ModeDe;
using qvtest::Octets;

namespace {

// One record of Quarvelo.db4, whose name and password are written in fields of 25 and 8
// characters.
struct DossierSynthese
{
    int32_t id;
    const char* nom;
    const char* motDePasse;
};

// One record of table.tab; EcrireContenu fills the rest of the record with fixed values.
struct Synthese
{
    int32_t id;
    const char* nom;
};

// What a received base holds; selection -1 means no selections file.
struct Contenu
{
    // The defaults make a valid base, with one folder numbered 3 and one synthesis numbered 12,
    // which installs as 3/Cons12. A test then names only the field it wants to change.
    std::vector<DossierSynthese> dossiers = {{3, "Troisième", "secret"}};
    // Kept apart from dossiers: a base with no folder, or with two, still gets its table in
    // Synth/Doss3.
    int32_t dossierListe = 3;
    std::vector<Synthese> syntheses = {{12, "3e A"}};
    // From 0 up the selections file is written, so 0 itself can be tried as an invalid number.
    int selection = -1;
    const char* version = "121109"; // nullptr: no general settings file
    const char* marque = "reçu";
};

// Creates the missing parent folders first. The fatal assertion needs a void function and leaves
// only this helper: after a failed open the calling test goes on.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QByteArray Lire(const QString& chemin)
{
    return qvtest::LireOctets(chemin);
}

// Overwrites the files it writes but removes none. A quarvelg.env or select file from an earlier
// call would stay, so tests that loop over cases empty the folder between two calls.
void EcrireContenu(const QString& racine, const Contenu& c)
{
    if (c.version) {
        // 163 lines; line 83 holds the version, scrambled.
        QByteArray env;
        // Counts from 1 to match the line numbers of the file; the 162 other lines just hold 0.
        for (int ligne = 1; ligne <= 163; ++ligne)
            env += (ligne == 83 ? VersCp1252(BrouillerTexte(QString::fromLatin1(c.version))) : QByteArray("0"))
                   + "\r\n";
        Ecrire(racine + "/quarvelg.env", env);
    }
    Octets db4;
    // The header takes 14 bytes: three 16-bit numbers, the first being the record count, then
    // eight zeros.
    db4.u16(uint16_t(c.dossiers.size())).u16(9).u16(0).zeros(8);
    for (const auto& d : c.dossiers)
        db4.i32(d.id).texte(Cp(d.nom), 25).texte(Cp(d.motDePasse), 8);
    Ecrire(racine + "/Quarvelo.db4", db4);

    Octets liste;
    // Same 14-byte header. One record adds 44 bytes, so the default table is 58 bytes long, the
    // size checked after a copy between disks.
    liste.u16(uint16_t(c.syntheses.size())).u16(20).u16(2).zeros(8);
    for (const auto& s : c.syntheses)
        liste.i32(s.id).texte(Cp(s.nom), 25).u8(1).i32(s.id).booleen(true).f64(46000.5);
    const QString synth = racine + QStringLiteral("/Synth/Doss%1/").arg(c.dossierListe);
    Ecrire(synth + "table.tab", liste);
    // The first line is the selection number, scrambled. Two entries follow, Latin and Option, and
    // selection 2 is registered under the second name.
    if (c.selection >= 0)
        Ecrire(synth + QStringLiteral("select.%1").arg(c.dossierListe),
               VersCp1252(BrouillerTexte(QString::number(c.selection)))
                   + "\r\nx\r\nLatin\r\n1\r\n12\r\nx\r\nOption\r\n0\r\n");
    Ecrire(racine + "/Synth/marque.txt", Cp(c.marque));
}

QByteArray Registre(std::initializer_list<qvtest::JeuRegistre> jeux)
{
    return qvtest::OctetsRegistre(jeux);
}

class JeuRecu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminProgramme = programme.chemin();
        // Only named here, not created: each test decides whether it is a folder, a link or a
        // place on another disk.
        CheminTemp = programme.fichier("tmp");
        CheminBase = programme.chemin();
        NomFichierRegistre = QStringLiteral("quarve25.dbn");
        // A prefix and not a folder: the number is joined straight to it, so set 3/Cons12 lives in
        // QVM25/Doss3/Cons12.
        CheminRelatifJeux = QStringLiteral("QVM25/Doss");
        QDir().mkpath(programme.fichier("QVM25"));
        ListeVCons.clear();
        VConsCourant.reset();
    }
    void TearDown() override
    {
        ListeVCons.clear();
        VConsCourant.reset();
    }

    QString Jeu(const char* relatif) const { return programme.fichier(QStringLiteral("QVM25/Doss") + relatif); }
    QByteArray Marque(const QString& dossier) const { return Lire(dossier + "/Synth/marque.txt"); }
    // Fills the list in memory only. The registry file stays absent until the code under test
    // writes it.
    void Enregistrer(const char* dossier, const char* selection, int32_t n, int32_t m, const char* mdp, uint8_t genre)
    {
        ListeVCons.push_back(std::make_shared<TVCons>(QString::fromUtf8(dossier), QString::fromUtf8(selection), n, m,
                                                      QString::fromUtf8(mdp), genre));
    }
    // A registry that was never written reads as a fixed text, absent between angle brackets,
    // which differs from an empty file.
    QByteArray RegistreEcrit() const { return Lire(programme.fichier("quarve25.dbn")); }

    DossierTest programme;
    qvtest::BoitesEnregistrees boites;

private:
    // The guards receive the globals when the fixture is built, before SetUp changes them. The
    // list and the current set have no guard, so they are emptied by hand before and after each
    // test.
    qvtest::Garder<QString> programme_{CheminProgramme};
    qvtest::Garder<QString> temp_{CheminTemp};
    qvtest::Garder<QString> base_{CheminBase};
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::ArretIntercepte arret_;
};

} // namespace

TEST_F(JeuRecu, NouveauConseilInstalleEnregistreEtCourant)
{
    EcrireContenu(CheminTemp, {});
    ASSERT_TRUE(ChargerJeuRecu());
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    // The received folder is used up by the installation, not left as a second copy.
    EXPECT_FALSE(QFileInfo::exists(CheminTemp));
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    EXPECT_EQ(RegistreEcrit(), Registre({{"Troisième", "3e A", 3, 12, "secret", 0}}));
    ASSERT_TRUE(VConsCourant);
    ASSERT_EQ(ListeVCons.size(), 1u);
    // The current set is an object of its own: changing it does not touch the entry in the list.
    EXPECT_NE(VConsCourant.get(), ListeVCons[0].get());
    EXPECT_EQ(VConsCourant->NomSelection, QStringLiteral("3e A"));
    EXPECT_EQ(VConsCourant->MotDePasse, QStringLiteral("secret"));
}

TEST_F(JeuRecu, MemeConseilRemplaceGardeUneAncienneCopie)
{
    Enregistrer("Autre", "4e B", 5, 1, "", 0);
    Enregistrer("Ancien nom", "Ancienne", 3, 12, "vieux", 0);
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ancien"});
    EcrireContenu(Jeu("3/ExC12"), {.marque = "plus ancien"});
    // This file exists only in the older backup. Its absence afterwards shows that ExC12 was
    // replaced as a whole, not merged with the copy put aside.
    Ecrire(Jeu("3/ExC12/perdu.txt"), "x");
    EcrireContenu(CheminTemp, {});
    boites->AjouterReponse(ReponseMessage::Oui);

    ASSERT_TRUE(ChargerJeuRecu());
    ASSERT_EQ(boites->Messages().size(), 1);
    // The only box is the question: a successful replacement shows nothing more.
    EXPECT_EQ(boites->Messages()[0].texte, kJeuExisteDeja);
    EXPECT_EQ(boites->Messages()[0].boutons, BoutonsMessage::OuiNon);
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("ancien"));
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12/perdu.txt")));
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    // The entry keeps its place and takes the received names and password.
    EXPECT_EQ(RegistreEcrit(),
              Registre({{"Autre", "4e B", 5, 1, "", 0}, {"Troisième", "3e A", 3, 12, "secret", 0}}));
    EXPECT_EQ(VConsCourant->NomDossier, QStringLiteral("Troisième"));
}

TEST_F(JeuRecu, MemeConseilRefuseArreteLeProgrammeSansRienDeplacer)
{
    Enregistrer("Ancien nom", "Ancienne", 3, 12, "vieux", 0);
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ancien"});
    EcrireContenu(CheminTemp, {});
    boites->AjouterReponse(ReponseMessage::Non);

    // Refusing stops the program, which reaches the test as an exception. The second text is the
    // closing message shown on the way out.
    EXPECT_THROW(ChargerJeuRecu(), ArretDemande);
    EXPECT_EQ(boites->Textes(), (QStringList{kJeuExisteDeja, kFermetureModule}));
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("ancien"));
    EXPECT_EQ(Marque(CheminTemp), Cp("reçu"));
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12")));
    // The old entry was in memory only, so an absent file shows that nothing was saved before the
    // stop.
    EXPECT_EQ(RegistreEcrit(), QByteArray("<absent>"));
}

TEST_F(JeuRecu, RemplacementQuiEchoueRendLaCopieEnPlace)
{
    // A received folder that cannot be moved (here a link to it): the
    // registered copy must stay where the set is opened from.
    Enregistrer("Ancien nom", "Ancienne", 3, 12, "vieux", 0);
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ancien"});
    const QString vrai = programme.fichier("recu");
    EcrireContenu(vrai, {});
    ASSERT_TRUE(QFile::link(vrai, CheminTemp));
    boites->AjouterReponse(ReponseMessage::Oui);

    EXPECT_FALSE(ChargerJeuRecu());
    // Whatever was moved during the attempt, the end state must be the one before it: the old copy
    // in Cons12 and no ExC12.
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("ancien"));
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12")));
    ASSERT_EQ(boites->Messages().size(), 2);
    EXPECT_EQ(boites->Messages()[1].type, TypeMessage::Erreur);
    EXPECT_TRUE(boites->Messages()[1].texte.startsWith(QStringLiteral("Impossible d'installer les données reçues")));
    // Had the entry taken the received name, the registry would describe data that is not in the
    // folder.
    EXPECT_EQ(ListeVCons[0]->NomSelection, QStringLiteral("Ancienne"));
}

TEST_F(JeuRecu, SelectionNouvelleOuDejaPresente)
{
    EcrireContenu(CheminTemp, {.selection = 2});
    ASSERT_TRUE(ChargerJeuRecu());
    EXPECT_EQ(Marque(Jeu("3/Sel2")), Cp("reçu"));
    // A selection goes to Sel2 instead of Cons12, with kind 1 and the name from the selections
    // file. Its folder password is kept.
    EXPECT_EQ(RegistreEcrit(), Registre({{"Troisième", "Option", 3, 2, "secret", 1}}));
    EXPECT_EQ(VConsCourant->Genre, kGenreSelection);

    // Received again: its number is not the folder's first synthesis, so the
    // copy here is opened as it is, as its registry entry.
    ListeVCons[0]->NomSelection = QStringLiteral("Gardée");
    EcrireContenu(CheminTemp, {.selection = 2, .marque = "second"});
    VConsCourant.reset();
    ASSERT_TRUE(ChargerJeuRecu());
    EXPECT_TRUE(boites->Textes().isEmpty());
    // The marker is still the first one, so the second delivery did not overwrite the installed
    // copy.
    EXPECT_EQ(Marque(Jeu("3/Sel2")), Cp("reçu"));
    EXPECT_EQ(CheminBase, Jeu("3/Sel2/"));
    ASSERT_TRUE(VConsCourant);
    EXPECT_NE(VConsCourant.get(), ListeVCons[0].get());
    EXPECT_EQ(VConsCourant->NomSelection, QStringLiteral("Gardée"));

    // A registry that lost the set gets it back.
    ListeVCons.clear();
    ASSERT_TRUE(ChargerJeuRecu());
    // The name is Option again because it is read from the data; Gardée belonged to the entry just
    // cleared.
    EXPECT_EQ(RegistreEcrit(), Registre({{"Troisième", "Option", 3, 2, "secret", 1}}));
}

TEST_F(JeuRecu, SelectionDontLeNumeroEstLaPremiereSyntheseDemandeLeRemplacement)
{
    // Selection 12 has the same number as the only synthesis, which is the case where an existing
    // folder leads to a question. No entry is registered, so the folder on disk is enough to
    // trigger it. The copy put aside is ExS12, where a council's would be ExC12.
    EcrireContenu(Jeu("3/Sel12"), {.marque = "ancien"});
    EcrireContenu(CheminTemp, {.selection = 12});
    boites->AjouterReponse(ReponseMessage::Oui);
    ASSERT_TRUE(ChargerJeuRecu());
    EXPECT_EQ(boites->Textes(), QStringList{kJeuExisteDeja});
    EXPECT_EQ(Marque(Jeu("3/Sel12")), Cp("reçu"));
    EXPECT_EQ(Marque(Jeu("3/ExS12")), Cp("ancien"));
}

TEST_F(JeuRecu, ContenuInvalideRefuseSansRienDeplacer)
{
    struct Cas
    {
        const char* nom;
        Contenu contenu;
    };
    // Each row changes one field of a valid base, so the refusal can come only from that field.
    const Cas cas[] = {
        {"deux dossiers de synthèse", {.dossiers = {{3, "A", ""}, {4, "B", ""}}}},
        {"aucun dossier de synthèse", {.dossiers = {}}},
        {"deux synthèses sans sélection", {.syntheses = {{12, "3e A"}, {13, "3e B"}}}},
        {"aucune synthèse", {.syntheses = {}}},
        {"sélection 0", {.selection = 0}},
        {"sélection hors des 36", {.selection = 40}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        boites->Vider();
        // A refused set stays in the temporary folder, so files of the previous row would mix with
        // the new ones.
        QDir(CheminTemp).removeRecursively();
        EcrireContenu(CheminTemp, c.contenu);
        EXPECT_FALSE(ChargerJeuRecu());
        EXPECT_EQ(boites->Textes(), QStringList{kJeuInvalide});
        EXPECT_EQ(Marque(CheminTemp), Cp("reçu"));
        // Not even the folder of the number, Doss3, may be created before the content has been
        // accepted.
        EXPECT_TRUE(QDir(programme.fichier("QVM25")).isEmpty());
        EXPECT_FALSE(VConsCourant);
    }
    EXPECT_EQ(RegistreEcrit(), QByteArray("<absent>"));
}

TEST_F(JeuRecu, VersionDuJeuRecu)
{
    EXPECT_NE(kJeuVersionIncompatible.indexOf(QStringLiteral("pas issu de la version 12 de Quarvelo.")), -1);
    struct Cas
    {
        const char* version;
        bool accepte;
    };
    // A four-digit number is an older file's: it reads as 121100.
    const Cas cas[] = {{nullptr, false}, {"131109", false}, {"12", false}, {"121199", true}, {"1211", true}};
    for (const Cas& c : cas) {
        // Streaming a null pointer into the trace is avoided by giving the row without a settings
        // file a name.
        SCOPED_TRACE(c.version ? c.version : "sans fichier");
        boites->Vider();
        QDir(CheminTemp).removeRecursively();
        // An accepted row installs 3/Cons12. Left there, it would make the next accepted row ask
        // about replacing it, with no answer queued.
        QDir(programme.fichier("QVM25")).removeRecursively();
        EcrireContenu(CheminTemp, {.version = c.version});
        EXPECT_EQ(ChargerJeuRecu(), c.accepte);
        EXPECT_EQ(boites->Textes().contains(kJeuVersionIncompatible), !c.accepte);
        // Accepted content is moved away, and refused content stays where it was received.
        EXPECT_EQ(QFileInfo::exists(CheminTemp), !c.accepte);
    }
}

TEST_F(JeuRecu, DossierDuJeuImpossibleACreerArreteLeProgramme)
{
    // A plain file has the name the folder needs, so creating the folder fails whatever rights the
    // test runs with.
    Ecrire(programme.fichier("QVM25/Doss3"), "un fichier");
    EcrireContenu(CheminTemp, {});
    EXPECT_THROW(ChargerJeuRecu(), ArretDemande);
    EXPECT_EQ(boites->Textes(),
              (QStringList{QStringLiteral("Impossible de créer le répertoire ") + programme.fichier("QVM25/Doss3")
                               + QStringLiteral(". Exécution stoppée. "),
                           kFermetureModule}));
    EXPECT_EQ(Marque(CheminTemp), Cp("reçu"));
}

// Unpacked in the private temporary folder, the received set takes the
// access of the folder of sets its group shares, as made there new; the
// folder of its number too.
TEST_F(JeuRecu, UnJeuRecuPrendLAccesDuDossierDesJeux)
{
    // Mode 2770 opens the folder to its owner and group, shuts out others, and its setgid bit
    // passes the group on to what is created inside. The expected results follow from it: 2770 for
    // folders, and 0660 for files, which take no execute bit.
    ASSERT_EQ(::chmod(QFile::encodeName(programme.fichier("QVM25")).constData(), 02770), 0);
    EcrireContenu(CheminTemp, {});
    // Everything received is first closed to the group, with 0700 and 0600, so group access seen
    // later can only come from the installation. The iterator does not return CheminTemp itself,
    // which is set after the loop.
    QDirIterator prive(CheminTemp, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (prive.hasNext()) {
        const QString chemin = prive.next();
        ::chmod(QFile::encodeName(chemin).constData(), QFileInfo(chemin).isDir() ? 0700 : 0600);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(CheminTemp).constData(), 0700), 0);
    ASSERT_TRUE(ChargerJeuRecu());
    // Folder 3 is made by the installation, while the two others come from the received set; both
    // ways must end with the same mode.
    for (const char* dossier : {"3", "3/Cons12", "3/Cons12/Synth/Doss3"})
        EXPECT_EQ(ModeDe(Jeu(dossier)), 02770u) << dossier;
    for (const char* fichier : {"3/Cons12/Quarvelo.db4", "3/Cons12/Synth/Doss3/table.tab"})
        EXPECT_EQ(ModeDe(Jeu(fichier)), 0660u) << fichier;
}

TEST_F(JeuRecu, InstallationDepuisUnAutreSystemeDeFichiers)
{
    // A rename cannot cross from one file system to another, so here the set has to be copied and
    // its source removed. When both paths are on the same device the test would prove nothing and
    // is skipped.
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || QStorageInfo(shm).device() == QStorageInfo(programme.chemin()).device())
        GTEST_SKIP() << "pas de second système de fichiers";
    QTemporaryDir ailleurs(shm + QStringLiteral("/quarvelo-XXXXXX"));
    ASSERT_TRUE(ailleurs.isValid());
    // A subfolder, because the installation removes CheminTemp and the temporary directory itself
    // belongs to its own object.
    CheminTemp = ailleurs.path() + QStringLiteral("/tmp");
    EcrireContenu(CheminTemp, {});
    ASSERT_TRUE(ChargerJeuRecu());
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    EXPECT_EQ(Lire(Jeu("3/Cons12/Synth/Doss3/table.tab")).size(), 14 + 44);
    EXPECT_FALSE(QFileInfo::exists(CheminTemp));
}

TEST_F(JeuRecu, VerifierJeuCharge)
{
    // The password neuf appears in no row, so finding it in the current set proves that it was
    // read from the data.
    EcrireContenu(CheminTemp, {.dossiers = {{3, "Troisième", "neuf"}}});
    struct Cas
    {
        const char* nom;
        TVCons jeu;
        bool idsSeuls;
        bool conforme;
    };
    // With idsSeuls the two numbers decide alone; without it the names must match too, upper and
    // lower case included. The first row asks for kind 1 to show that the kind comes from the
    // requested set.
    const Cas cas[] = {
        {"mêmes numéros et noms", TVCons("Troisième", "3e A", 3, 12, "", 1), false, true},
        {"noms en autre casse, numéros seuls", TVCons("TROISIÈME", "3E A", 3, 12, "", 0), true, true},
        {"noms en autre casse", TVCons("Troisième", "3E A", 3, 12, "", 0), false, false},
        {"autre synthèse", TVCons("Troisième", "3e A", 3, 13, "", 0), true, false},
        {"autre dossier", TVCons("Troisième", "3e A", 4, 12, "", 0), true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Throwaway values: a password still equal to z means the current set was left alone.
        auto courant = std::make_shared<TVCons>("x", "y", 0, 0, "z", 0);
        VConsCourant = courant;
        NombreEssaisMotDePasse = 2;
        CheminBase = programme.chemin();
        EXPECT_EQ(VerifierJeuCharge(c.jeu, c.idsSeuls), c.conforme);
        EXPECT_EQ(NombreEssaisMotDePasse, 0);
        // The base path moves to the received folder even when the check fails, so a caller that
        // needs the former path has to put it back.
        EXPECT_EQ(CheminBase, CheminTemp + "/");
        // The current set is filled in place, so the pointer others may share stays the same.
        EXPECT_EQ(VConsCourant, courant);
        if (c.conforme) {
            EXPECT_EQ(courant->NomDossier, QStringLiteral("Troisième"));
            EXPECT_EQ(courant->NomSelection, QStringLiteral("3e A"));
            EXPECT_EQ(courant->MotDePasse, QStringLiteral("neuf"));
            EXPECT_EQ(courant->Genre, c.jeu.Genre);
        } else {
            EXPECT_EQ(courant->MotDePasse, QStringLiteral("z"));
        }
    }
    // The current set checked against itself.
    VConsCourant = std::make_shared<TVCons>("Troisième", "3e A", 3, 12, "", 0);
    // The set compared is also the one being filled: its names must still match, and its empty
    // password becomes neuf.
    EXPECT_TRUE(VerifierJeuCharge(*VConsCourant, false));
    EXPECT_EQ(VConsCourant->MotDePasse, QStringLiteral("neuf"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

// A temporary folder on another disk than the sets: the received content
// is copied in, and a FIFO there is no data, left behind rather than
// waited on.
TEST_F(JeuRecu, ContenuCopieDUnAutreDisqueSansAttendreUnFifo)
{
    qvtest::PetitDisque disque(1024);
    EXIGER_PETIT_DISQUE(disque);
    CheminTemp = disque.chemin() + "tmp";
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ancien"});
    EcrireContenu(CheminTemp, {});
    // Opening a FIFO to read blocks until a writer comes, so a copy that treated it as an ordinary
    // file would hang here.
    const qvtest::FichierSpecial tube(CheminTemp + "/Synth/tube.1", qvtest::GenreSpecial::Fifo);
    ASSERT_TRUE(tube.Cree());

    QElapsedTimer montre;
    montre.start();
    EXPECT_TRUE(InstallerJeuCharge(true, 3, 12, kGenreConseil, QStringLiteral("3e A")));
    // Half a second leaves room for copying these few small files, but not for waiting on the
    // FIFO.
    EXPECT_LT(montre.elapsed(), 500);
    EXPECT_FALSE(tube.Debloquee());
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/Cons12/Synth/tube.1")));
    // The FIFO is not copied, yet it does not stop the temporary folder from being removed.
    EXPECT_FALSE(QFileInfo::exists(CheminTemp));
}

TEST_F(JeuRecu, InstallerJeuChargeGardeLeDossierInternet)
{
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ancien"});
    Ecrire(Jeu("3/Cons12/internet/page.htm"), "publiée");
    EcrireContenu(Jeu("3/ExC12"), {.marque = "plus ancien"});
    EcrireContenu(CheminTemp, {});

    // False says the data is not that of the requested set. The result is still true, although
    // nothing is installed: the message tells the user that the copy on the disk is the one in
    // use.
    EXPECT_TRUE(InstallerJeuCharge(false, 3, 12, kGenreConseil, QStringLiteral("3e A")));
    EXPECT_EQ(boites->Textes(), QStringList{QStringLiteral(
                                    "Les données de cette sauvegarde ne sont pas celles du professeur 3e A. \n"
                                    "Les données chargées sont celles enregistrées sur le disque dur de cet "
                                    "ordinateur.")});
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("ancien"));
    EXPECT_EQ(Marque(CheminTemp), Cp("reçu"));

    boites->Vider();
    EXPECT_TRUE(InstallerJeuCharge(true, 3, 12, kGenreConseil, QStringLiteral("3e A")));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    // The received set has no internet folder. The old one moves into the new copy, so published
    // pages survive the replacement.
    EXPECT_EQ(Lire(Jeu("3/Cons12/internet/page.htm")), QByteArray("publiée"));
    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("ancien"));
    // The folder is moved, not duplicated: neither the backup nor the program folder keeps one.
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12/internet")));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("internet")));
    EXPECT_FALSE(QFileInfo::exists(CheminTemp));
}

TEST_F(JeuRecu, OuvrirJeuEnregistre)
{
    const TVCons jeu("Troisième", "3e A", 3, 12, "secret", 0);
    Enregistrer("Troisième", "3e A", 3, 12, "secret", 0);
    VConsCourant = std::make_shared<TVCons>(jeu);
    EcrireContenu(Jeu("3/Cons12"), {.marque = "ici"});
    int choix = 0;
    QString archive;
    // Stands in for the file dialog. It captures archive by reference, so each stage below changes
    // the answer by assigning that variable, and choix counts how often the user is asked.
    const auto choisir = [&](const QString& titre, const QString& filtre) {
        ++choix;
        EXPECT_EQ(titre, QStringLiteral("Chemin d'accès aux données conseil"));
        EXPECT_EQ(filtre, QStringLiteral("Fichiers archives (*.qvc)"));
        return archive;
    };
    EXPECT_TRUE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(CheminJeuDonnees, Jeu("3/Cons12"));
    // The set's folder is present, so the user is not asked for an archive.
    EXPECT_EQ(choix, 0);

    // The folder has gone: given up, or an archive of another set.
    QDir(Jeu("3/Cons12")).removeRecursively();
    // Emptied so that the failures below can be seen to leave it unset.
    CheminJeuDonnees.clear();
    EXPECT_FALSE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(choix, 1);
    EXPECT_TRUE(boites->Textes().isEmpty());

    const QString source = programme.fichier("source");
    // Same folder number but synthesis 13 instead of 12: a readable archive of another set.
    EcrireContenu(source, {.dossiers = {{3, "Troisième", "neuf"}}, .syntheses = {{13, "3e B"}}});
    archive = programme.fichier("autre.qvc");
    CreerArchiveSauvegarde(archive, source + "/", source + "/");
    // Checking the unpacked data moves the base path to the temporary folder. The path saved here
    // must be back after a refusal and after a success alike.
    const QString baseAvant = CheminBase;
    EXPECT_FALSE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(boites->Textes(),
              QStringList{QStringLiteral("Les données de cette sauvegarde ne sont pas celles du professeur 3e A. ")});
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/Cons12")));
    EXPECT_TRUE(CheminJeuDonnees.isEmpty());
    EXPECT_EQ(CheminBase, baseAvant);

    // An archive of that very set puts its folder back.
    boites->Vider();
    QDir(source).removeRecursively();
    EcrireContenu(source, {.dossiers = {{3, "Troisième", "neuf"}}, .marque = "archivé"});
    archive = programme.fichier("jeu.qvc");
    CreerArchiveSauvegarde(archive, source + "/", source + "/");
    EXPECT_TRUE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(CheminJeuDonnees, Jeu("3/Cons12"));
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("archivé"));
    EXPECT_EQ(CheminBase, baseAvant);
    // The entry takes the password of the archive, neuf, in place of secret, since that is the one
    // the restored data holds.
    EXPECT_EQ(RegistreEcrit(), Registre({{"Troisième", "3e A", 3, 12, "neuf", 0}}));

    // A file that is no archive: the load-failure message.
    boites->Vider();
    QDir(Jeu("3/Cons12")).removeRecursively();
    archive = programme.fichier("abime.qvc");
    Ecrire(archive, "pas une archive");
    EXPECT_FALSE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(boites->Textes(), QStringList{kChargementEchoue});
}

// An archive refused on the way in says why: spread over diskettes, or too
// large for the disk of the temporary folder.
TEST_F(JeuRecu, OuvrirJeuEnregistreDitPourquoiLArchiveEstRefusee)
{
    const TVCons jeu("Troisième", "3e A", 3, 12, "secret", 0);
    Enregistrer("Troisième", "3e A", 3, 12, "secret", 0);
    VConsCourant = std::make_shared<TVCons>(jeu);
    QString archive = programme.fichier("disquette1.qvc");
    const auto choisir = [&archive](const QString&, const QString&) { return archive; };
    // A zip spread over several volumes starts with the marker 50 4B 07 08, ahead of the usual
    // file header 50 4B 03 04. The first eight bytes are enough to bring the specific message
    // instead of the general loading failure.
    Ecrire(archive, QByteArray("PK\x07\x08PK\x03\x04", 8) + QByteArray(100, '\0'));

    EXPECT_FALSE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(boites->Textes(), QStringList{kArchiveMultivolume});

    qvtest::PetitDisque disque(1024);
    EXIGER_PETIT_DISQUE(disque);
    boites->Vider();
    // Only the temporary folder is on the small disk; the archive stays with the program, so space
    // runs out while unpacking.
    CheminTemp = disque.chemin() + "tmp";
    archive = programme.fichier("bombe.qvc");
    // One gibibyte of zeros, 1 shifted left by 30, packs into a small file but cannot fit on the
    // small disk once unpacked.
    qvtest::FabriquerZipDeZeros(archive, "quarvelo.db0", uint64_t(1) << 30);

    EXPECT_FALSE(OuvrirJeuEnregistre(jeu, choisir));
    EXPECT_EQ(boites->Textes(), QStringList{QStringLiteral("Impossible d'extraire l'archive ") + archive
                                            + QStringLiteral(". Espace disque insuffisant.")});
    // A failed extraction must not leave a partial set where the registered one is expected.
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/Cons12")));
}
