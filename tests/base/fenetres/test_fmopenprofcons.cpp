/*
 * Walks the opening wizard through its three steps: choosing a set, typing its password, and
 * taking either the data on the computer or an archive. The fixture installs two small sets and
 * scripts the open dialog and the removable media. Tests act on the real widgets, then read the
 * step reached, the texts kept by boites, and CheminBase, which tells the set that was opened.
 * Where the program would end, the tests expect an ArretDemande exception out of the click.
 */
#include "commun/installationtest.h"
#include "commun/octets.h"

#include "base/fenetres/fmopenprofcons.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/ouverturejeu.h"
#include "base/vcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::ArretDemande;
using qvtest::Cp;

namespace {

// The wizard with its open dialog and its removable media scripted.
class Assistant : public TfmOpenProfCons
{
public:
    QString archiveChoisie;
    // Read again at each call, so assigning it after the window is shown amounts to plugging in a
    // medium.
    QStringList supports;

protected:
    QString ChoisirArchive(const QString&) override { return archiveChoisie; }
    QStringList Supports() const override { return supports; }
};

class FenetreOuverture : public qvtest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The values start with folder name, selection name, folder number, selection number and
        // password. The first set is thus found under 3/Cons12, and listed as "Troisième - zèbre".
        Installer({{"Troisième", "zèbre", 3, 12, "secret", 0}, {"Latin", "alpha", 5, 2, "", 1}});
        // The register is opened once the sets are installed; a test that installs other sets
        // repeats both calls in this order.
        OuvrirRegistreDonnees([] {});
    }

    template <class T>
    T* w(const char* nom) const
    {
        T* controle = assistant.findChild<T*>(QString::fromLatin1(nom));
        EXPECT_TRUE(controle) << nom;
        return controle;
    }
    void Montrer()
    {
        assistant.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&assistant));
    }
    // Index is a row of the list as displayed, not the order of installation: 0 is Latin and 1 is
    // Troisième with the fixture's sets. The password is typed but not submitted, so the caller
    // decides how to confirm it.
    void ChoisirEtTaper(int Index, const char* MotDePasse)
    {
        auto* liste = w<QComboBox>("cbnomProf");
        liste->setCurrentIndex(Index);
        // QComboBox does not emit activated() when the index is set by code, so the user's choice
        // is signalled by hand.
        emit liste->activated(Index);
        w<QPushButton>("spSuivant")->click();
        ASSERT_EQ(assistant.Etape(), 2);
        QTest::keyClicks(w<QLineEdit>("edMotPasse"), QString::fromUtf8(MotDePasse));
    }
    // The content is laid out in a folder beside the archive, "a.qvc.d" for "a.qvc". That name
    // does not end in ".qvc", so it does not pass for a second data file on a medium.
    QString Archive(const qvtest::ContenuRecu& Contenu, const QString& Chemin)
    {
        qvtest::EcrireContenuRecu(Chemin + ".d", Contenu);
        qvtest::ZipperContenu(Chemin + ".d", Chemin);
        return Chemin;
    }

    // Constructed before SetUp() installs the sets, so the list must be filled later than the
    // constructor.
    Assistant assistant;
};

} // namespace

TEST_F(FenetreOuverture, ListeTrieeEtCheminDuPosteJusquALaFermeture)
{
    Montrer();
    auto* liste = w<QComboBox>("cbnomProf");
    ASSERT_EQ(liste->count(), 2);
    // Latin was installed second and comes first here: the list is sorted.
    EXPECT_EQ(liste->itemText(0), QStringLiteral("Latin - alpha  (*)"));
    EXPECT_EQ(liste->itemText(1), QStringLiteral("Troisième - zèbre"));
    EXPECT_EQ(assistant.Etape(), 1);
    EXPECT_FALSE(w<QPushButton>("spPrec")->isVisible());
    EXPECT_FALSE(w<QLineEdit>("edMotPasse")->isEnabled());

    // The set's password is "secret", so the comparison has to ignore case.
    ChoisirEtTaper(1, "SECRET");
    QTest::keyClick(w<QLineEdit>("edMotPasse"), Qt::Key_Return);
    ASSERT_EQ(assistant.Etape(), 3);
    EXPECT_TRUE(w<QRadioButton>("rbContinue")->isChecked());
    EXPECT_TRUE(w<QPushButton>("spSuivant")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btnParcourirDD")->isEnabled());

    // Back and forth keeps the chosen set.
    w<QPushButton>("spPrec")->click();
    EXPECT_EQ(assistant.Etape(), 2);
    // The whole password is typed again, which works only if going back has emptied the field;
    // otherwise it would read "SECRETsecret".
    QTest::keyClicks(w<QLineEdit>("edMotPasse"), QStringLiteral("secret"));
    w<QPushButton>("spSuivant")->click();
    // The first click passed the password step; this one confirms the third, where rbContinue is
    // ticked, and opens the data already on the computer.
    w<QPushButton>("spSuivant")->click();
    EXPECT_FALSE(assistant.isVisible());
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    EXPECT_EQ(VConsCourant->NomSelection, QStringLiteral("zèbre"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreOuverture, TroisMotsDePasseErronesArretentLeProgramme)
{
    Montrer();
    ChoisirEtTaper(1, "a");
    w<QPushButton>("spSuivant")->click();
    QTest::keyClicks(w<QLineEdit>("edMotPasse"), QStringLiteral("b"));
    w<QPushButton>("spSuivant")->click();
    EXPECT_EQ(assistant.Etape(), 2);
    QTest::keyClicks(w<QLineEdit>("edMotPasse"), QStringLiteral("c"));
    // The first two errors leave the wizard on step 2. The third shows the same message, then the
    // closing one, which makes four texts in all, and the exception comes out of click().
    EXPECT_THROW(w<QPushButton>("spSuivant")->click(), ArretDemande);
    EXPECT_EQ(boites->Textes(), (QStringList{kMotDePasseErrone, kMotDePasseErrone, kMotDePasseErrone, kFermetureModule}));
}

TEST_F(FenetreOuverture, MotDePasseVideDUnJeuSansMotDePasse)
{
    Montrer();
    ChoisirEtTaper(0, "");
    auto* suivant = w<QPushButton>("spSuivant");
    // An untouched password field does not count as an empty password: Next is off and Return does
    // nothing. Typing a character and erasing it leaves the field just as empty, but as an answer
    // the user has given.
    EXPECT_FALSE(suivant->isEnabled());
    QTest::keyClick(w<QLineEdit>("edMotPasse"), Qt::Key_Return);
    EXPECT_EQ(assistant.Etape(), 2);
    QTest::keyClicks(w<QLineEdit>("edMotPasse"), QStringLiteral("x"));
    QTest::keyClick(w<QLineEdit>("edMotPasse"), Qt::Key_Backspace);
    ASSERT_TRUE(suivant->isEnabled());
    suivant->click();
    EXPECT_EQ(assistant.Etape(), 3);
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreOuverture, ArchiveSurUnSupportAmovible)
{
    qvtest::DossierTest support;
    assistant.supports = {support.chemin()};
    Archive({.marque = "support"}, support.fichier("a.qvc"));
    // This archive has another synthesis, number 13, and comes after "a.qvc" by name; the medium's
    // panel must propose "a.qvc".
    Archive({.syntheses = {{13, "3e B"}}}, support.fichier("autre.qvc"));
    // Not a data file: its extension is not written ".qvc".
    Archive({.marque = "autre"}, support.fichier("BACKUP.QVC"));
    Montrer();
    ChoisirEtTaper(1, "secret");
    w<QPushButton>("spSuivant")->click();
    ASSERT_EQ(assistant.Etape(), 3);

    w<QRadioButton>("rbautredonnees")->click();
    w<QCheckBox>("imgDk")->click();
    EXPECT_TRUE(w<QCheckBox>("imgDk")->isChecked());
    EXPECT_EQ(w<QLabel>("pnDK")->text(), support.fichier("a.qvc"));
    // Two data files on the medium: the user may pick the other one.
    EXPECT_TRUE(w<QPushButton>("btnParcourirDk")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btnParcourirDD")->isEnabled());

    w<QPushButton>("spSuivant")->click();
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("support"));
    // The data the computer held is not lost: it is found under ExC12, while Cons12 now has the
    // content of the archive.
    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("poste"));
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreOuverture, UnSupportBrancheApresLAffichageDeLEtapeEstTrouve)
{
    Montrer();
    ChoisirEtTaper(1, "secret");
    w<QPushButton>("spSuivant")->click();
    w<QRadioButton>("rbautredonnees")->click();
    w<QCheckBox>("imgDk")->click();
    ASSERT_EQ(w<QLabel>("pnDK")->text(), kIntroduireSupport);

    // The medium comes now; one data file on it, beside one that is none.
    qvtest::DossierTest support;
    Archive({.marque = "support"}, support.fichier("a.qvc"));
    Archive({.marque = "autre"}, support.fichier("BACKUP.QVC"));
    assistant.supports = {support.chemin()};
    // Nothing has told the window that a medium came, so this click has to look for one again and
    // take its only ".qvc" file.
    w<QPushButton>("spSuivant")->click();
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("support"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreOuverture, LeJeuChoisiEstCeluiDeLaLigneMemeAvecUnTiretDansSonNom)
{
    // Both items read "Conseils - 2024 - 3e A".
    Installer({{"Conseils - 2024", "3e A", 3, 12, "trois", 0}, {"Conseils", "2024 - 3e A", 5, 2, "cinq", 0}});
    OuvrirRegistreDonnees([] {});
    Montrer();
    auto* liste = w<QComboBox>("cbnomProf");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->itemText(0), liste->itemText(1));
    ChoisirEtTaper(1, "trois");
    w<QPushButton>("spSuivant")->click();
    ASSERT_EQ(assistant.Etape(), 3);
    w<QPushButton>("spSuivant")->click();
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(CheminBase, Jeu("3/Cons12/"));
    EXPECT_EQ(VConsCourant->NomDossier, QStringLiteral("Conseils - 2024"));
    EXPECT_TRUE(boites->Textes().isEmpty());
}

TEST_F(FenetreOuverture, SansSupportNiArchiveLaFenetreResteOuverte)
{
    Montrer();
    ChoisirEtTaper(1, "secret");
    w<QPushButton>("spSuivant")->click();
    w<QRadioButton>("rbautredonnees")->click();
    w<QCheckBox>("imgDk")->click();
    EXPECT_EQ(w<QLabel>("pnDK")->text(), kIntroduireSupport);

    // The hard disk's folder holds no archive: it is shown and Open stays off.
    w<QCheckBox>("imgDD")->click();
    EXPECT_EQ(w<QLabel>("pnDD")->text(), programme.chemin());
    EXPECT_FALSE(w<QPushButton>("spSuivant")->isEnabled());

    // An archive picked elsewhere that has gone is told, and the step stays.
    assistant.archiveChoisie = ailleurs.fichier("disparue.qvc");
    // The archive must exist when it is picked; it is removed further down, so that its absence is
    // met only on opening.
    Archive({}, assistant.archiveChoisie);
    w<QPushButton>("btnParcourirDD")->click();
    EXPECT_EQ(w<QLabel>("pnDD")->text(), assistant.archiveChoisie);
    // The folder is kept with the set for the next time.
    EXPECT_TRUE(QFileInfo(Jeu("3/Cons12/module.env")).isFile());
    QFile::remove(assistant.archiveChoisie);
    w<QPushButton>("spSuivant")->click();
    EXPECT_EQ(boites->Textes(), QStringList{MessageArchiveAbsente(assistant.archiveChoisie)});
    EXPECT_TRUE(assistant.isVisible());
    EXPECT_EQ(assistant.Etape(), 3);
}

TEST_F(FenetreOuverture, EchapEtFermetureSontIgnores)
{
    Montrer();
    // Escape, close() and reject() are each tried, and the window must outlast all three. Of the
    // ways tried here, only the Cancel button ends the program.
    QTest::keyClick(&assistant, Qt::Key_Escape);
    EXPECT_TRUE(assistant.isVisible());
    assistant.close();
    EXPECT_TRUE(assistant.isVisible());
    assistant.reject();
    EXPECT_TRUE(assistant.isVisible());
    EXPECT_THROW(w<QPushButton>("btnAnnuler")->click(), ArretDemande);
}

TEST_F(FenetreOuverture, CtrlF10SupprimeLeJeuChoisiApresConfirmation)
{
    Montrer();
    ChoisirEtTaper(1, "secret");
    // Two confirmations are asked, so two answers are queued. The second question names the
    // selection and its number, which lets the user see what is about to go.
    boites->AjouterReponse(ReponseMessage::Oui);
    boites->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(w<QLineEdit>("edMotPasse"), Qt::Key_F10, Qt::ControlModifier);
    ASSERT_EQ(boites->Messages().size(), 2);
    EXPECT_TRUE(boites->Messages()[1].texte.contains(QStringLiteral("la synthèse zèbre (numéro 12)")));
    EXPECT_FALSE(QFileInfo::exists(Jeu("3/Cons12")));
    // The password step belonged to the deleted set, so the wizard returns to the choice, with a
    // list that no longer has it.
    EXPECT_EQ(assistant.Etape(), 1);
    auto* liste = w<QComboBox>("cbnomProf");
    ASSERT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->itemText(0), QStringLiteral("Latin - alpha  (*)"));
}

TEST_F(FenetreOuverture, NouvelleSyntheseInstalleEtFerme)
{
    // Folder 7 and synthesis 40 match neither installed set, so the archive adds a third one,
    // opened at 7/Cons40. No password step is gone through.
    assistant.archiveChoisie = Archive({.dossier = 7, .syntheses = {{40, "6e C"}}}, ailleurs.fichier("nouveau.qvc"));
    Montrer();
    w<QPushButton>("spNvProf")->click();
    EXPECT_EQ(assistant.result(), QDialog::Accepted);
    EXPECT_EQ(CheminBase, Jeu("7/Cons40/"));
    EXPECT_EQ(ListeVCons.size(), 3u);
}
