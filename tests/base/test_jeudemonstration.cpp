#include "commun/installationtest.h"

#include "base/globales.h"
#include "base/jeudemonstration.h"
#include "base/jeurecu.h"
#include "base/ouverturejeu.h"
#include "base/vcons.h"

#include <QFileInfo>
#include <gtest/gtest.h>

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
    const TVCons jeu = *ListeVCons.front();
    EXPECT_TRUE(MotDePasseAccepte(QStringLiteral(QV_MOT_DE_PASSE_DEMO), jeu));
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
    Installer({{"Troisième", "3e A", 3, 12, "secret", 0}});
    const QByteArray registre = RegistreEcrit();
    EXPECT_FALSE(InstallerJeuDemonstration(kArchive));
    EXPECT_EQ(RegistreEcrit(), registre);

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
    qvtest::EcrireContenuRecu(dossier + "/travail", {.marque = "travail"});

    QFile::remove(programme.fichier("quarve25.dbn"));
    ListeVCons.clear();
    ASSERT_TRUE(InstallerJeuDemonstration(kArchive));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(RegistreEcrit(), registre);
    EXPECT_EQ(Marque(dossier + "/travail"), "travail");
}
