/*
 * Drives the backup window through its real widgets and checks what it writes, what it tells the
 * user and how it closes. Each test runs on the demo set opened by the fixture, with the file
 * dialog and the removable media replaced by values the test sets. Message boxes go through
 * boites, which gives the queued answers and keeps the texts shown. A test prepares the media or
 * the target, shows the window, clicks btnSauv, then compares the texts, the dialog result and the
 * archive. Answers must be queued before the click that raises the question.
 */
#include "commun/fichiersnonordinaires.h"
#include "commun/installationtest.h"
#include "commun/jeudemo.h"
#include "commun/petitdisque.h"

#include "base/archive.h"
#include "base/fenetres/fmclosevprofcons.h"
#include "base/globales.h"
#include "base/sauvegarde.h"
#include "base/vcons.h"
#include "platform/nomsfichiers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A failed open ends this helper only, and the test that called it goes on with a recorded
// failure. The file is closed when f goes out of scope, so the bytes are there for the caller's
// next step.
void EcrireFichier(const QString& Chemin, const QByteArray& Octets)
{
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Octets);
}

// The window with its save dialog and its removable media scripted.
class Sauvegarde : public TfmCloseVprofcons
{
public:
    QString fichierChoisi;
    // Handed out afresh at each call, so a test can plug in a medium while the window is open just
    // by assigning this list.
    QStringList supports;

protected:
    QString ChoisirFichier(const QString&, const QString&) override { return fichierChoisi; }
    QStringList Supports() const override { return supports; }
};

class FenetreSauvegarde : public qvtest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The tests build file names from VConsCourant, so the demo set has to be open first. On
        // failure the boxes shown so far are printed, as they tell the cause.
        ASSERT_TRUE(qvtest::OuvrirJeuDemoInstalle(QStringLiteral(QV_ARCHIVE_DEMO))) << boites->Textes().join(QLatin1Char('\n')).toStdString();
        // Drops whatever the opening said, because the tests compare the whole list of texts.
        boites->Vider();
    }

    // Both the object name and the widget type must match; a miss is reported with the name that
    // was asked for.
    template <class T>
    T* w(const char* nom) const
    {
        T* controle = fenetre.findChild<T*>(QString::fromLatin1(nom));
        EXPECT_TRUE(controle) << nom;
        return controle;
    }
    // The mode is given before the window is shown. Mode 2 is the one tested under the title
    // "Fermeture"; the other tests keep mode 1.
    void Montrer(int Mode = 1)
    {
        fenetre.SetModeFermeture(Mode);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    }
    QString Panneau(const char* nom) const { return w<QLabel>(nom)->text(); }
    // The number of files an archive holds, or -1 when it cannot be read.
    int Contenu(const QString& Archive)
    {
        // Really extracting into a scratch folder proves that the archive can be read. The -1
        // makes a check such as "more than 10 files" fail for a damaged archive just as for a
        // nearly empty one.
        qvtest::DossierTest extrait;
        try {
            return DezipperArchive(true, Archive, extrait.chemin());
        } catch (const ErreurArchive&) {
            return -1;
        }
    }

    // Built with the fixture, before SetUp() opens the demo set. What it shows of the current set
    // must therefore be worked out later than its constructor.
    Sauvegarde fenetre;
};

} // namespace

TEST_F(FenetreSauvegarde, ClotureProposeLeDisqueAuNomDeLaSelection)
{
    qvtest::DossierTest support;
    fenetre.supports = {support.chemin()};
    const QString nom = VConsCourant->NomSelection + ".qvc";
    Montrer(2);
    EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Fermeture"));
    // Both places are proposed under the same name, the selection's with ".qvc": the medium in its
    // panel, the hard disk as the actual target, since imgDD is the one ticked.
    EXPECT_EQ(Panneau("pnDK"), QDir::toNativeSeparators(support.chemin() + nom));
    EXPECT_EQ(fenetre.Cible(), QDir::toNativeSeparators(programme.chemin() + nom));
    EXPECT_TRUE(w<QCheckBox>("imgDD")->isChecked());
    EXPECT_FALSE(w<QPushButton>("BtnParcourirDK")->isEnabled());

    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(), QStringList{kSauvegardeTerminee});
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
    EXPECT_GT(Contenu(programme.fichier(nom)), 10);
}

// What the data folder holds that is no regular file stays out of the copy,
// and the end of the backup names it.
TEST_F(FenetreSauvegarde, CeQuiNEstPasUnFichierEstNommeALaFin)
{
    // A plain open of a FIFO for reading waits for a writer, so a copy that opened this entry
    // could hang. The backup has to pass it by and still finish.
    const qvtest::FichierSpecial piege(CheminBase + "piege.qv1", qvtest::GenreSpecial::Fifo);
    ASSERT_TRUE(piege.Cree());
    const QString cible = ailleurs.fichier("copie.qvc");
    Montrer();
    fenetre.DefinirCible(cible);

    w<QPushButton>("btnSauv")->click();
    EXPECT_FALSE(piege.Debloquee());
    EXPECT_EQ(boites->Textes(),
              QStringList{kSauvegardeTerminee + "\n\nCes fichiers du dossier des données ne sont pas dans la copie de "
                                                "sauvegarde, car ce ne sont pas des fichiers ordinaires :\npiege.qv1"});
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
    EXPECT_GT(Contenu(cible), 10);
}

// A data file kept behind a link, which the saves write through: the copy
// does not follow it, and the end of the backup names it.
TEST_F(FenetreSauvegarde, UnFichierDeDonneesDerriereUnLienEstNommeALaFin)
{
    qvtest::DossierTest dehors;
    // The file is moved out first because the link takes its old name, which must be free. The
    // data stays reachable through the link, as it is for a normal save.
    ASSERT_TRUE(QFile::rename(CheminBase + "Quarvelo.db1", dehors.fichier("eleves")));
    ASSERT_TRUE(QFile::link(dehors.fichier("eleves"), CheminBase + "Quarvelo.db1"));
    const QString cible = ailleurs.fichier("copie.qvc");
    Montrer();
    fenetre.DefinirCible(cible);

    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(),
              QStringList{kSauvegardeTerminee + "\n\nCes fichiers du dossier des données ne sont pas dans la copie de "
                                                "sauvegarde, car ce ne sont pas des fichiers ordinaires :\nQuarvelo.db1"});
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
    qvtest::DossierTest extrait;
    EXPECT_GT(DezipperArchive(true, cible, extrait.chemin()), 10);
    // The neighbouring data file is in the archive, so the absence of Quarvelo.db1 comes from the
    // link.
    EXPECT_TRUE(QFileInfo::exists(extrait.fichier("Quarvelo.db0")));
    EXPECT_FALSE(QFileInfo::exists(extrait.fichier("Quarvelo.db1")));
}

TEST_F(FenetreSauvegarde, DossierDuDisqueSelonLeReglage)
{
    // An empty setting and "a:\" both fall back to the program's folder; an existing folder is
    // proposed as it is.
    const struct
    {
        QString reglage;
        QString propose;
    } cas[] = {{"", programme.chemin()}, {"a:\\", programme.chemin()}, {ailleurs.chemin(), ailleurs.chemin()}};
    for (const auto& c : cas) {
        Options.DossierSauvegardeModule = c.reglage;
        EXPECT_EQ(DossierSauvegardeDisque(), c.propose) << c.reglage.toStdString();
    }
}

TEST_F(FenetreSauvegarde, UnNomEnZipEstEcritEnQvcEtSonDossierRetenu)
{
    Montrer();
    fenetre.fichierChoisi = ailleurs.fichier("copie.zip");
    w<QPushButton>("BtnParcourirDD")->click();
    // The chosen name is kept as typed until the save; only the file written takes ".qvc". The
    // folder is already recorded in module.env at this point, before any copy is made.
    EXPECT_EQ(fenetre.Cible(), ailleurs.fichier("copie.zip"));
    EXPECT_EQ(CheminDepuisWindows(Options.DossierSauvegardeModule), ailleurs.chemin());
    EXPECT_TRUE(QFileInfo(CheminBase + "module.env").isFile());

    w<QPushButton>("btnSauv")->click();
    EXPECT_GT(Contenu(ailleurs.fichier("copie.qvc")), 10);
    EXPECT_FALSE(QFileInfo::exists(ailleurs.fichier("copie.zip")));
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
}

TEST_F(FenetreSauvegarde, RemplacerUneCopieExistanteSeDemande)
{
    const QString cible = ailleurs.fichier("copie.qvc");
    // These bytes are no archive, so a later count above 10 proves that the file was replaced.
    EcrireFichier(cible, "ancienne");
    Montrer();
    fenetre.DefinirCible(cible);
    const QString question = QuestionRemplacerSauvegarde(cible, "dans le répertoire. ");
    EXPECT_EQ(question, "Le fichier " + cible + " existe déjà dans le répertoire. Voulez-vous le remplacer ?");

    // No: another name is asked for, the window stays, on the medium.
    boites->AjouterReponse(ReponseMessage::Non);
    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(), (QStringList{question, kAutreNomSauvegarde}));
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(fenetre.SauvegardeSurDisquette());
    EXPECT_EQ(qvtest::LireOctets(cible), "ancienne");

    // Yes: the copy is replaced.
    boites->Vider();
    // The refusal left the medium selected, so the hard disk is ticked again to aim at the
    // existing copy.
    w<QCheckBox>("imgDD")->click();
    boites->AjouterReponse(ReponseMessage::Oui);
    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(), (QStringList{question, kSauvegardeTerminee}));
    EXPECT_GT(Contenu(cible), 10);
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
}

TEST_F(FenetreSauvegarde, SansSupportAmovibleLaCopieNEstPasFaite)
{
    Montrer();
    w<QCheckBox>("imgDK")->click();
    EXPECT_EQ(Panneau("pnDK"), kIntroduireDisquette);
    EXPECT_TRUE(w<QPushButton>("BtnParcourirDK")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("BtnParcourirDD")->isEnabled());

    boites->AjouterReponse(ReponseMessage::Annuler);
    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(), (QStringList{kIntroduireDisquette, kSauvegardeNonFaite}));
    // Accepted means here that the window has closed, not that a copy was made: cancelling gives
    // the same result.
    EXPECT_EQ(fenetre.result(), QDialog::Accepted);
}

TEST_F(FenetreSauvegarde, CleBrancheeApresLOuvertureEstTrouvee)
{
    qvtest::DossierTest support;
    Montrer();
    w<QCheckBox>("imgDK")->click();
    // The key is plugged in once the window is open: saving looks again.
    fenetre.supports = {support.chemin()};
    w<QPushButton>("btnSauv")->click();
    EXPECT_EQ(boites->Textes(), QStringList{kSauvegardeTerminee});
    EXPECT_GT(Contenu(support.fichier(VConsCourant->NomSelection + ".qvc")), 10);
}

TEST_F(FenetreSauvegarde, UnSupportPleinGardeLAncienneCopie)
{
    qvtest::PetitDisque disque;
    EXIGER_PETIT_DISQUE(disque);
    const QString nom = VConsCourant->NomSelection + ".qvc";
    disque.ecrire(nom, "ancienne");
    // Filled after the old copy is written, so that copy is whole and the new one finds no room.
    disque.remplir();
    fenetre.supports = {disque.chemin()};
    Montrer();
    w<QCheckBox>("imgDK")->click();
    // Agreeing to the replacement makes the failed write, not a refusal, the reason why the old
    // copy stays.
    boites->AjouterReponse(ReponseMessage::Oui);
    w<QPushButton>("btnSauv")->click();
    // Stops the test before the second text is read if there are fewer: the question comes first,
    // then the failure.
    ASSERT_EQ(boites->Textes().size(), 2);
    EXPECT_TRUE(boites->Textes()[1].startsWith("La copie de sauvegarde n'a pas pu être réalisée ("));
    EXPECT_EQ(disque.lire(nom), "ancienne");
    EXPECT_TRUE(fenetre.isVisible());
}
