/*
 * Exercises the steps that open a data set: listing the sets, checking the password, loading a
 * received archive and deleting a set. A test usually installs a registry with local data folders,
 * makes one entry current with Choisir, then runs a step. The outcome is read from the marks in
 * the folders, the bytes of the registry, the recorded message boxes and globals such as
 * CheminBase. Those globals carry the current set from one call to the next, so an entry must be
 * chosen before a step that works on the current set.
 */
#include "commun/installationtest.h"
#include "commun/octets.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/ouverturejeu.h"
#include "base/vcons.h"
#include "platform/boitemessage.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::ArretDemande;
using qvtest::ContenuRecu;
using qvtest::Cp;

namespace {

class OuvertureJeu : public qvtest::InstallationTest
{
protected:
    // The registry must already be installed, since it is read again here. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Choisir(int32_t NumDossier, int32_t NumSelection, uint8_t Genre)
    {
        ASSERT_TRUE(LireRegistreDonnees());
        const auto entree = ChercherVCons(NumDossier, NumSelection, Genre);
        ASSERT_TRUE(entree);
        // The current set is a copy of its own, so later changes to it do not write into the entry
        // that was found.
        VConsCourant = std::make_shared<TVCons>(*entree);
        CheminJeuDonnees = CheminJeu(NumDossier, NumSelection, Genre);
    }
    // Writes the content into a folder named after the archive plus ".d", then zips that folder.
    // Two archives in one test need different names, or they would share both the folder and the
    // file.
    QString Archive(const ContenuRecu& Contenu, const QString& Nom = QStringLiteral("recu.qvc"))
    {
        const QString source = ailleurs.fichier(Nom + ".d");
        qvtest::EcrireContenuRecu(source, Contenu);
        qvtest::ZipperContenu(source, ailleurs.fichier(Nom));
        return ailleurs.fichier(Nom);
    }
};

} // namespace

TEST_F(OuvertureJeu, ListeTrieeParNomDeJeuAvecLaMarqueDesSelections)
{
    // The entries are given out of order. The fields are folder name, set name, folder number, set
    // number, password and kind; kind 1 earns the "  (*)" mark in the label.
    Installer({{"Troisième", "zèbre", 3, 12, "", 0}, {"Latin", "Écho", 5, 2, "", 1}, {"Cinquième", "alpha", 4, 7, "", 0}});
    ASSERT_TRUE(LireRegistreDonnees());
    const QStringList libelles = ListerJeuxAssistant();
    EXPECT_EQ(libelles, (QStringList{QStringLiteral("Cinquième - alpha"), QStringLiteral("Latin - Écho  (*)"),
                                     QStringLiteral("Troisième - zèbre")}));
    // Each item leads back to its own entry, kind included.
    for (int i = 0; i < libelles.size(); ++i) {
        const auto jeu = ChercherJeuAssistant(i);
        ASSERT_TRUE(jeu) << i;
        EXPECT_EQ(LibelleJeu(*jeu), libelles[i]);
    }
    EXPECT_EQ(ChercherJeuAssistant(-1), nullptr);
    // Three items have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(ChercherJeuAssistant(3), nullptr);
}

TEST_F(OuvertureJeu, MotDePasseComparaisonEtSecours)
{
    const TVCons protege(QStringLiteral("D"), QStringLiteral("S"), 1, 1, QStringLiteral("secret"), 0);
    const TVCons ouvert(QStringLiteral("D"), QStringLiteral("S"), 1, 1, QString(), 0);
    const struct
    {
        // A reference is enough because both sets are declared before the table and outlive it.
        const TVCons& jeu;
        const char* secours;
        const char* saisi;
        bool accepte;
    } cas[] = {
        {protege, "", "secret", true},   {protege, "", "SÉCRET", true}, {protege, "", "", false},
        {protege, "", "secre", false},   {ouvert, "", "", true},        {ouvert, "", "x", false},
        {protege, "clef", "clef", true}, {protege, "clef", "", false},
    };
    // Case and accents are ignored, so "SÉCRET" opens "secret", but the length must match. A set
    // without a password accepts only the empty entry. The recovery password opens a protected set
    // when one is set, and an empty entry still does not.
    for (const auto& c : cas) {
        Options.MotDePasseSecours = QString::fromUtf8(c.secours);
        EXPECT_EQ(MotDePasseAccepte(QString::fromUtf8(c.saisi), c.jeu), c.accepte) << c.saisi << " / " << c.secours;
    }
}

TEST_F(OuvertureJeu, TroisiemeMotDePasseErroneArreteLeProgramme)
{
    VConsCourant = std::make_shared<TVCons>(QStringLiteral("D"), QStringLiteral("S"), 1, 1, QStringLiteral("secret"), 0);
    EXPECT_FALSE(ValiderMotDePasse(QStringLiteral("a")));
    EXPECT_FALSE(ValiderMotDePasse(QStringLiteral("b")));
    // In the tests the stop of the program arrives as the exception ArretDemande. The third
    // failure shows its own error box first and then the closing notice, which makes four boxes.
    EXPECT_THROW(ValiderMotDePasse(QStringLiteral("c")), ArretDemande);
    EXPECT_EQ(boites->Textes(), (QStringList{kMotDePasseErrone, kMotDePasseErrone, kMotDePasseErrone, kFermetureModule}));

    // Two wrong then the right one go on.
    boites->Vider();
    // The count is global and still holds the failures from above; without this reset the next
    // wrong entry would not be a first try.
    NombreEssaisMotDePasse = 0;
    EXPECT_FALSE(ValiderMotDePasse(QStringLiteral("a")));
    EXPECT_FALSE(ValiderMotDePasse(QStringLiteral("b")));
    EXPECT_TRUE(ValiderMotDePasse(QStringLiteral("secret")));
    EXPECT_EQ(boites->Textes().size(), 2);
}

TEST_F(OuvertureJeu, ArchivesDuDossierSeulEtEnMinuscules)
{
    // Only the extension ".qvc" as written counts: "BACKUP.QVC" is no data file.
    QDir().mkpath(ailleurs.fichier("sous"));
    // "qvc" has no dot and "sous/c.qvc" lies one level down, so neither may be listed.
    for (const char* nom : {"b.qvc", "a.qvc", "BACKUP.QVC", "c.Qvc", "notes.zip", "qvc", "sous/c.qvc"})
        ailleurs.ecrire(nom, "x");
    // The paths come back complete and sorted, although b.qvc was written first. A folder that
    // does not exist gives an empty list and no error.
    EXPECT_EQ(ArchivesDonnees(ailleurs.chemin()), (QStringList{ailleurs.fichier("a.qvc"), ailleurs.fichier("b.qvc")}));
    EXPECT_TRUE(ArchivesDonnees(ailleurs.fichier("absent")).isEmpty());
}

TEST_F(OuvertureJeu, EtapeSourceDateeParLeJournalEtDossierDesArchives)
{
    Installer({{"Troisième", "3e A", 3, 12, "", 0}});
    Choisir(3, 12, 0);
    // Without a journal the sentence ends right after the fixed text.
    EXPECT_EQ(PreparerEtapeSource(), kContinuerPoste + ".");
    EXPECT_EQ(CheminModule, Jeu("3/Cons12"));
    EXPECT_EQ(Options.DossierDonneesModule, DossierProgrammeOptions());

    // The journal lies beside the data folder, its name being the folder name plus "journal.qvc",
    // and not inside it.
    QFile journal(Jeu("3/Cons12journal.qvc"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write("14/12/2026 17:05\r\n");
    // Closing flushes the line to disk before the step reads it. The CRLF must not appear in the
    // sentence.
    journal.close();
    EXPECT_EQ(PreparerEtapeSource(), kContinuerPoste + " le 14/12/2026 17:05.");
}

TEST_F(OuvertureJeu, ArchiveDuJeuChoisiRemplaceLaCopieDuPoste)
{
    // The local entry has another folder name and password than the archive, so the registry check
    // below can show that both were replaced.
    Installer({{"Ancien nom", "3e A", 3, 12, "vieux", 0}});
    Choisir(3, 12, 0);
    ASSERT_TRUE(ChargerArchiveJeu(Archive({})));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
    // The former local copy is not lost: it now stands in ExC12, while Cons12 holds the received
    // data.
    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("poste"));
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    // The entry takes the received folder name and password.
    EXPECT_EQ(RegistreEcrit(), qvtest::OctetsRegistre({{"Troisième", "3e A", 3, 12, "secret", 0}}));
}

TEST_F(OuvertureJeu, ArchiveRefuseeLaissantLaCopieDuPoste)
{
    Installer({{"Troisième", "3e A", 3, 12, "secret", 0}});
    QFile abimee(ailleurs.fichier("abimee.qvc"));
    ASSERT_TRUE(abimee.open(QIODevice::WriteOnly));
    // The text begins with the ZIP signature, so it is the unpacking that must fail and not just a
    // look at the first bytes.
    abimee.write("PK\x03\x04 pas une archive");
    abimee.close();
    const QString pasLaBonneVersion = Archive({.version = "111109"}, "version.qvc");
    const QString autreJeu = Archive({.syntheses = {{13, "3e B"}}}, "autre.qvc");
    const QByteArray registreAvant = RegistreEcrit();

    const struct
    {
        QString archive;
        // This is the expected return value. It is true for the archive of another set even though
        // nothing is installed: the step ends there with the local data, as the message says.
        bool ferme;
        QString message;
    } cas[] = {
        // Only the load failure: the version test is not made on it.
        {abimee.fileName(), false, kChargementEchoue},
        {pasLaBonneVersion, false, kJeuVersionIncompatible},
        {autreJeu, true,
         QStringLiteral("Les données de cette sauvegarde ne sont pas celles du professeur 3e A. \nLes données chargées "
                        "sont celles enregistrées sur le disque dur de cet ordinateur.")},
    };
    for (const auto& c : cas) {
        // Each round starts from a freshly read entry, so no case sees what the previous one left
        // in the current set.
        Choisir(3, 12, 0);
        boites->Vider();
        // A value other than the expected one, so that the check below proves the call moved the
        // path to the local copy.
        CheminBase = programme.chemin();
        EXPECT_EQ(ChargerArchiveJeu(c.archive), c.ferme) << qPrintable(c.archive);
        EXPECT_EQ(boites->Textes(), QStringList{c.message});
        EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("poste"));
        // A refusal must also leave no copy set aside.
        EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12")));
        EXPECT_EQ(RegistreEcrit(), registreAvant);
        if (c.ferme) {
            EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
        }
    }
}

TEST_F(OuvertureJeu, NouveauJeuInstalleEtEnregistre)
{
    Installer({});
    ASSERT_TRUE(LireRegistreDonnees());
    // Number 1 with kind 1 leads to the folder Sel1 instead of Cons1. The names and the password
    // in the registry come from the archive, as the registry was empty.
    ASSERT_TRUE(ChargerNouveauJeu(Archive({.selection = 1})));
    EXPECT_EQ(CheminBase, Jeu("3/Sel1/"));
    EXPECT_EQ(RegistreEcrit(), qvtest::OctetsRegistre({{"Troisième", "Latin", 3, 1, "secret", 1}}));
}

TEST_F(OuvertureJeu, SuppressionDuJeuChoisiSeulementApresConfirmationsLeNommant)
{
    // Both sets carry number 12 and differ only by folder, so deleting by number alone would also
    // hit the second one.
    Installer({{"Troisième", "3e A", 3, 12, "secret", 0}, {"Quatrième", "4e B", 4, 12, "", 0}});
    qvtest::EcrireContenuRecu(Jeu("3/ExC12"), {});
    // The temporary QFile closes at the end of the statement and leaves an empty journal.
    QFile(Jeu("3/Cons12journal.qvc")).open(QIODevice::WriteOnly);
    // A folder of the same number in the program folder is no data set.
    qvtest::EcrireContenuRecu(programme.fichier("Cons12"), {.marque = "autre"});
    const QString question = QStringLiteral("Etes-vous sûr de vouloir supprimer la synthèse 3e A ?");
    const QString attention = QStringLiteral(
        "ATTENTION ! Vous allez supprimer la synthèse 3e A (numéro 12). Etes-vous sûr de vouloir continuer ?");

    // A wrong password asks nothing and counts no try; a No keeps everything.
    Choisir(3, 12, 0);
    EXPECT_FALSE(SupprimerJeuCourant(QStringLiteral("faux")));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(NombreEssaisMotDePasse, 0);
    // Answers are used in the order they are queued: Yes to the first question, No to the second,
    // which names the set and its number.
    boites->AjouterReponse(ReponseMessage::Oui);
    boites->AjouterReponse(ReponseMessage::Non);
    EXPECT_FALSE(SupprimerJeuCourant(QStringLiteral("secret")));
    EXPECT_EQ(boites->Textes(), (QStringList{question, attention}));
    EXPECT_TRUE(QFileInfo::exists(Jeu("3/Cons12")));

    boites->Vider();
    boites->AjouterReponse(ReponseMessage::Oui);
    boites->AjouterReponse(ReponseMessage::Oui);
    ASSERT_TRUE(SupprimerJeuCourant(QStringLiteral("secret")));
    EXPECT_EQ(boites->Textes(), (QStringList{question, attention}));
    // The data, the copy set aside and the journal go together; the set in folder 4 and the folder
    // beside the program must remain.
    for (const char* parti : {"3/Cons12", "3/ExC12", "3/Cons12journal.qvc"})
        EXPECT_FALSE(QFileInfo::exists(Jeu(parti))) << parti;
    EXPECT_EQ(Marque(Jeu("4/Cons12")), Cp("poste"));
    EXPECT_EQ(Marque(programme.fichier("Cons12")), Cp("autre"));
    EXPECT_EQ(RegistreEcrit(), qvtest::OctetsRegistre({{"Quatrième", "4e B", 4, 12, "", 0}}));
}
