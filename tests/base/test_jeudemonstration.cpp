/*
 * Installs the demonstration set from its archive and checks the registry, the set's folder and
 * the message boxes. After installing, the tests empty ListeVCons and call LireRegistreDonnees, so
 * that what they compare comes from the registry file and not from memory. A false result with no
 * message box means there was nothing to do. The last test repeats the installation as another
 * user, once the program folder belongs to him.
 */
#include "commun/autreutilisateur.h"
#include "commun/installationtest.h"

#include "base/globales.h"
#include "base/jeudemonstration.h"
#include "base/jeurecu.h"
#include "base/ouverturejeu.h"
#include "base/vcons.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

using JeuDemonstration = qvtest::InstallationTest;

const QString kArchive = QStringLiteral(QV_ARCHIVE_DEMO);

} // namespace

TEST_F(JeuDemonstration, PremierLancementInstalleLeJeuUneSeuleFois)
{
    const QString optionsAvant = Options.MotDePasseNiveau2;
    ASSERT_TRUE(InstallerJeuDemonstration(kArchive));
    EXPECT_TRUE(boites->Textes().isEmpty());
    // Start-up state is kept: the wizard opens on what the program read.
    EXPECT_EQ(CheminBase, programme.chemin());
    EXPECT_EQ(Options.MotDePasseNiveau2, optionsAvant);
    EXPECT_EQ(VConsCourant, nullptr);

    ListeVCons.clear();
    ASSERT_TRUE(LireRegistreDonnees());
    EXPECT_EQ(ListerJeuxAssistant(), QStringList{QStringLiteral("Conseils de classe - Collège  (*)")});
    // A copy, so it stays usable whatever the second installation does to the list.
    const TVCons jeu = *ListeVCons.front();
    EXPECT_TRUE(MotDePasseAccepte(QStringLiteral(QV_MOT_DE_PASSE_DEMO), jeu));
    // Without this check, a set that accepted any password would pass the line above.
    EXPECT_FALSE(MotDePasseAccepte(QString(), jeu));
    const QString dossier = CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre);
    EXPECT_TRUE(QFileInfo(dossier + "/Quarvelo.db1").isFile());

    // A second run finds the set registered and changes nothing.
    const QByteArray registre = RegistreEcrit();
    EXPECT_FALSE(InstallerJeuDemonstration(kArchive));
    EXPECT_EQ(RegistreEcrit(), registre);
    EXPECT_FALSE(QFileInfo::exists(CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre, true)));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(JeuDemonstration, RienQuandUnJeuEstDejaEnregistreOuSansArchive)
{
    // A single registered set, quite unlike the demonstration one, is enough to hold the
    // installation back.
    Installer({{"Troisième", "3e A", 3, 12, "secret", 0}});
    const QByteArray registre = RegistreEcrit();
    EXPECT_FALSE(InstallerJeuDemonstration(kArchive));
    EXPECT_EQ(RegistreEcrit(), registre);

    // With the registry gone, the missing archive is the only reason left to refuse. The refusal
    // must not create a registry either.
    QFile::remove(programme.fichier("quarve25.dbn"));
    EXPECT_FALSE(InstallerJeuDemonstration(programme.fichier("absente.qvc")));
    EXPECT_FALSE(QFileInfo::exists(programme.fichier("quarve25.dbn")));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(JeuDemonstration, DossierRestePlusQueLeRegistreEstRelisteSansQuestion)
{
    ASSERT_TRUE(InstallerJeuDemonstration(kArchive));
    ListeVCons.clear();
    ASSERT_TRUE(LireRegistreDonnees());
    const TVCons jeu = *ListeVCons.front();
    const QByteArray registre = RegistreEcrit();
    const QString dossier = CheminJeu(jeu.NumDossier, jeu.NumSelection, jeu.Genre);
    // This marker is not in the archive. It would be lost if the second run replaced the folder
    // instead of listing it again.
    qvtest::EcrireContenuRecu(dossier + "/travail", {.marque = "travail"});

    QFile::remove(programme.fichier("quarve25.dbn"));
    ListeVCons.clear();
    ASSERT_TRUE(InstallerJeuDemonstration(kArchive));
    EXPECT_TRUE(boites->Textes().isEmpty());
    // Byte for byte the same registry: the set gets back its former numbers, names and password.
    EXPECT_EQ(RegistreEcrit(), registre);
    EXPECT_EQ(Marque(dossier + "/travail"), "travail");
}

// The archive the build puts beside the program installs the set for every
// user who may run that program, not only for the account that built it:
// read wherever the build's own executables may be run, and installed for
// real by another user than the build's.
TEST_F(JeuDemonstration, LArchiveDuProgrammeInstalleLeJeuPourUnAutreUtilisateurQueCeluiDeLaConstruction)
{
    // This test's executable, made by the same build as the archive.
    const mode_t executable = qvtest::ModeDe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const mode_t archive = qvtest::ModeDe(kArchive);
    // A mode of 0 would make the loop below pass without checking anything.
    ASSERT_NE(executable, 0u);
    // Shifting an execute bit left by two gives the read bit of the same class: 1 for others
    // becomes 4. An executable of mode 0755 thus asks for an archive that owner, group and others
    // can read, while 0750 asks nothing for others.
    for (const mode_t execution : {mode_t(S_IXUSR), mode_t(S_IXGRP), mode_t(S_IXOTH)})
        EXPECT_TRUE(!(executable & execution) || (archive & (execution << 2)))
            << std::oct << "archive " << archive << ", executable " << executable;

    // Placed after the mode check, so that part runs under any account.
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to run as another user than the build's";
    const qvtest::Utilisateur& autre = qvtest::kSecondUtilisateur;
    // If the archive belonged to that user, reading it would prove nothing about other accounts.
    ASSERT_NE(QFileInfo(kArchive).ownerId(), autre.Uid);
    // The program folder of that user's installation is his own.
    const QByteArray racine = QFile::encodeName(QDir::cleanPath(programme.chemin()));
    // The iterator below lists only what is inside the folder, so the root is handed over
    // separately. lchown acts on a link itself, never on its target.
    ASSERT_EQ(::lchown(racine.constData(), autre.Uid, autre.Gid), 0);
    QDirIterator parcours(programme.chemin(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
    while (parcours.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(parcours.next()).constData(), autre.Uid, autre.Gid), 0);
    const QByteArray dossierArchive = QFile::encodeName(QFileInfo(kArchive).path());
    // Asked as the other user, since root would be let through anywhere. A folder closed to him
    // comes from the machine's setup, so the test is skipped rather than failed.
    if (!qvtest::EnTantQue(autre, 022, [&] {
            return ::access(racine.constData(), W_OK | X_OK) == 0 && ::access(dossierArchive.constData(), X_OK) == 0;
        }))
        GTEST_SKIP() << "the other user cannot reach the build's folder or the test's (a private TMPDIR)";

    // Only one bool comes out of the lambda, so installation, absence of messages and the registry
    // read back are joined in it.
    EXPECT_TRUE(qvtest::EnTantQue(autre, 022, [&] {
        if (!InstallerJeuDemonstration(kArchive) || !boites->Textes().isEmpty())
            return false;
        ListeVCons.clear();
        return LireRegistreDonnees()
               && ListerJeuxAssistant() == QStringList{QStringLiteral("Conseils de classe - Collège  (*)")};
    }));
    // The owner of the registry proves that the file was really written under the other account.
    EXPECT_EQ(QFileInfo(programme.fichier("quarve25.dbn")).ownerId(), autre.Uid);
}
