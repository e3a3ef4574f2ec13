/*
 * Runs the restore window on the demo set, opened and loaded in memory, and checks the files, the
 * global lists, the options and the texts after a success or a refusal. A test usually makes a
 * backup, changes the set, then calls Restaurer(), which takes the window from the choice of the
 * archive to its final page. The replaced data is expected in the folder ancienne: there after a
 * success, absent when the set was left alone. A window serves for one restore, so the test that
 * restores twice builds a second one.
 */
#include "commun/autrecopie.h"
#include "commun/installationtest.h"
#include "commun/disquedefaillant.h"
#include "commun/jeudemo.h"
#include "commun/vuefuse.h"

#include "base/fenetres/fmrestaurer.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/optionsbase.h"
#include "base/servicesfenetres.h"
#include "base/sauvegarde.h"
#include "base/vcons.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomstemporaires.h"
#include "platform/verroutableau.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

using namespace qv;

namespace {

class Restauration : public TfmRestaurer
{
public:
    // Stands for the user's choice; left empty, it acts as a dialog that was given up.
    QString sauvegardeChoisie;

protected:
    QString ChoisirSauvegarde() override { return sauvegardeChoisie; }
};

// Replaces the whole content of an existing file. The destructor closes it on return, so a backup
// made next reads the new bytes.
void EcrireFichierEntier(const QString& Chemin, const QByteArray& Octets)
{
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Octets);
}

class FenetreRestauration : public qvtest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        // The lists are set up before ChargerBase() fills them from the demo set, and TearDown()
        // frees them before the base fixture cleans up.
        InitialiserListesBase();
        ASSERT_TRUE(qvtest::OuvrirJeuDemoInstalle(QStringLiteral(QV_ARCHIVE_DEMO))) << boites->Textes().join(QLatin1Char('\n')).toStdString();
        ChargerBase();
        boites->Vider();
        // Allocated with new because the window frees itself once closed.
        fenetre = new Restauration;
        // Worked out while the demo set is the current one. This is the set's second folder, where
        // a restore leaves the data it replaces.
        ancienne = CheminJeu(VConsCourant->NumDossier, VConsCourant->NumSelection, VConsCourant->Genre, true);
    }
    void TearDown() override
    {
        // The QPointer is null if the window has already freed itself, and deleting null does
        // nothing, so the window is not freed twice.
        delete fenetre.data();
        LibererListesBase();
        InstallationTest::TearDown();
    }

    template <class T>
    T* w(const char* nom) const
    {
        T* controle = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_TRUE(controle) << nom;
        return controle;
    }
    // Chooses the archive and restores it, as the user does.
    void Restaurer(const QString& Archive)
    {
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
        // These checks need a window on which nothing has been chosen yet: Restore is off and the
        // name panel hidden.
        EXPECT_FALSE(w<QPushButton>("btRestaurer")->isEnabled());
        EXPECT_FALSE(w<QWidget>("pnNom")->isVisible());
        fenetre->sauvegardeChoisie = Archive;
        // The same button goes forward, then back: once an archive is chosen it reads "Précédent",
        // and another click would undo the choice.
        w<QPushButton>("btSuivant")->click();
        EXPECT_EQ(w<QPushButton>("btSuivant")->text(), QStringLiteral("&Précédent"));
        EXPECT_EQ(w<QLineEdit>("edRestaurer")->text(), Archive);
        ASSERT_TRUE(w<QPushButton>("btRestaurer")->isEnabled());
        // The restore runs inside this click, so the final page can be checked as soon as it
        // returns. A refusal ends on that page too, and each test checks the reason given there.
        w<QPushButton>("btRestaurer")->click();
        // Whatever became of it, the window ends on "Fermer" and says it.
        EXPECT_TRUE(w<QLabel>("pnFin")->isVisible());
        EXPECT_FALSE(w<QWidget>("pnProgress")->isVisible());
        EXPECT_EQ(w<QPushButton>("btAnnuler")->text(), QStringLiteral("&Fermer"));
        EXPECT_FALSE(w<QPushButton>("btRestaurer")->isEnabled());
    }
    // Reads through CheminBase at the time of the call, so after a restore it tells which content
    // is in place.
    QByteArray Marque() const { return qvtest::LireOctets(CheminBase + "Synth/marque.txt"); }

    QPointer<Restauration> fenetre;
    QString ancienne;
};

} // namespace

TEST_F(FenetreRestauration, LaSauvegardeDuJeuOuvertReprendSaPlace)
{
    // Copied because CheminBase is a global that the restore could change; it must have the same
    // value at the end.
    const QString base = CheminBase;
    EcrireFichierEntier(base + "Synth/marque.txt", "sauvegardée");
    const QString archive = ailleurs.fichier("sauv.qvc");
    ASSERT_TRUE(EcrireCopieSauvegarde(archive, "échec"));
    // Work after the backup, and a table left marked in use.
    EcrireFichierEntier(base + "Synth/marque.txt", "après");
    const QString tableau = base + "Notes/Doss1/tableau.1";
    // The mark is set after the backup was taken, so the restored table must come back without it.
    ASSERT_TRUE(PoserMarqueUtilisation(tableau));
    Options.AnneeDebutBase = "01";
    const int eleves = int(ListeEleves.size());
    // Emptying the list makes the reload visible: the former count can return only if the base is
    // read again.
    ListeEleves.clear();

    Restaurer(archive);
    EXPECT_TRUE(boites->Textes().isEmpty()) << boites->Textes().join('\n').toStdString();
    EXPECT_EQ(w<QLabel>("pnFin")->text(), QStringLiteral("Restauration terminée ! Cliquez sur \"Fermer\""));
    EXPECT_EQ(CheminBase, base);
    EXPECT_EQ(Marque(), "sauvegardée");
    EXPECT_EQ(qvtest::LireOctets(ancienne + "/Synth/marque.txt"), "après");
    EXPECT_FALSE(EstMarqueUtilisation(tableau));
    // The base is read again and the options carry the current year.
    EXPECT_EQ(int(ListeEleves.size()), eleves);
    EXPECT_EQ(Options.AnneeDebutBase, AnneeDebut);
    // A wrong year is put back in memory before the options are read, so the value found next can
    // come only from the file.
    Options.AnneeDebutBase = "01";
    ASSERT_TRUE(LireOptionsBase(CheminBase));
    EXPECT_EQ(Options.AnneeDebutBase, AnneeDebut);
}

TEST_F(FenetreRestauration, UneAnneeQueLesOptionsRestaureesNePrennentPasNEstPasGardee)
{
    // The backup's options hold another year; once the copy is in place the
    // options file takes no write: said, and memory holds the file's year.
    Options.AnneeDebutBase = "01";
    Options.AnneeFinBase = "02";
    // Saved before the backup is made, so that the archive carries the years 01 and 02.
    ASSERT_TRUE(EnregistrerOptionsBase());
    const QString archive = ailleurs.fichier("sauv.qvc");
    ASSERT_TRUE(EcrireCopieSauvegarde(archive, "échec"));
    // Memory returns to the current year, so finding "01" after the restore shows that it was read
    // from the restored file.
    Options.AnneeDebutBase = AnneeDebut;
    {
        // What is written beside the options file, once the copy is there.
        const QString base = QFileInfo(CheminBase).canonicalFilePath();
        // Refuses, as if the disk were full, writes to files lying directly in the set's folder;
        // those of subfolders such as Synth go through. The canonical path is used so that links
        // in the path do not spoil the comparison. The refusal ends with the block, before the
        // options are read again.
        qvtest::EcritureRefusee disque(
            [&](const QString& Fichier, unsigned long) { return QFileInfo(Fichier).absolutePath() == base; }, ENOSPC);
        Restaurer(archive);
    }
    ASSERT_EQ(boites->Textes().size(), 1) << boites->Textes().join('\n').toStdString();
    EXPECT_TRUE(boites->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier qvoption.env")))
        << boites->Textes()[0].toStdString();
    // The new year could not be stored, so keeping it in memory would make the program and the
    // file disagree.
    EXPECT_EQ(Options.AnneeDebutBase, QStringLiteral("01"));
    EXPECT_EQ(Options.AnneeFinBase, QStringLiteral("02"));
    ASSERT_TRUE(LireOptionsBase(CheminBase));
    EXPECT_EQ(Options.AnneeDebutBase, QStringLiteral("01"));
}

TEST_F(FenetreRestauration, LaSauvegardeDUnAutreJeuEstRefusee)
{
    EcrireFichierEntier(CheminBase + "Synth/marque.txt", "poste");
    const QString archive = ailleurs.fichier("autre.qvc");
    // Readable content that belongs to another set: the refusal must rest on whose data it is, not
    // on a damaged archive.
    qvtest::EcrireContenuRecu(archive + ".d", {.marque = "autre"});
    qvtest::ZipperContenu(archive + ".d", archive);
    // The options file of the copy in place carries another year: a refused
    // backup leaves it as it is.
    Options.AnneeDebutBase = "01";
    ASSERT_TRUE(EnregistrerOptionsBase());
    // Kept as raw bytes, so that even a rewrite with the same year but another layout would show.
    const QByteArray options = qvtest::LireOctets(CheminBase + "qvoption.env");

    Restaurer(archive);
    EXPECT_EQ(qvtest::LireOctets(CheminBase + "qvoption.env"), options);
    EXPECT_EQ(boites->Textes(),
              QStringList{"Les données de cette sauvegarde ne sont pas celles du professeur " + VConsCourant->NomSelection
                          + ". \nLes données chargées sont celles enregistrées sur le disque dur de cet ordinateur."});
    EXPECT_EQ(w<QLabel>("pnFin")->text(),
              QStringLiteral("Aucune donnée n'a été restaurée : cette sauvegarde n'est pas celle du jeu de données "
                             "ouvert.\nCliquez sur \"Fermer\""));
    EXPECT_EQ(Marque(), "poste");
    // No folder was set aside, so the data in place was not swapped out and put back under another
    // name.
    EXPECT_FALSE(QFileInfo::exists(ancienne));
}

TEST_F(FenetreRestauration, UneArchiveEndommageeLaisseLeJeuCommeIlEtait)
{
    EcrireFichierEntier(CheminBase + "Synth/marque.txt", "poste");
    const QString archive = ailleurs.fichier("abimee.qvc");
    // Starts with the signature of a zip file but has no archive behind it, so looking at the
    // first bytes is not enough to turn it down.
    EcrireFichierEntier(archive, "PK\x03\x04 ce n'est plus une archive");
    const int eleves = int(ListeEleves.size());

    Restaurer(archive);
    EXPECT_EQ(boites->Textes(), QStringList{kChargementEchoue});
    EXPECT_EQ(w<QLabel>("pnFin")->text(),
              QStringLiteral("Aucune donnée n'a été restaurée : l'archive de sauvegarde n'a pas pu être lue en "
                             "entier.\nCliquez sur \"Fermer\""));
    EXPECT_EQ(Marque(), "poste");
    EXPECT_FALSE(QFileInfo::exists(ancienne));
    // The pupils in memory must be as many as before, since the program goes on with the set that
    // was loaded.
    EXPECT_EQ(int(ListeEleves.size()), eleves);
}

// Another copy of the program has the synthesis 3A of the set open: the
// backup is neither unzipped nor put in place, the user is told which table
// to close and where; once that copy has closed it, the restore goes.
TEST_F(FenetreRestauration, UnTableauOuvertDansUneAutreCopieEmpecheLaRestauration)
{
    const QString base = CheminBase;
    EcrireFichierEntier(base + "Synth/marque.txt", "sauvegardée");
    const QString archive = ailleurs.fichier("sauv.qvc");
    ASSERT_TRUE(EcrireCopieSauvegarde(archive, "échec"));
    EcrireFichierEntier(base + "Synth/marque.txt", "après");
    // The workstation name is changed only while the other copy takes the table, so that its lock
    // says POSTE-B. It is then reset, and the restore does not run under the same name as the
    // holder.
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    auto autre = std::make_unique<qvtest::AutreCopieTableau>(base + "Synth/Doss1/Synth.4");
    DefinirNomPosteTravail(QString());
    ASSERT_TRUE(autre->Ouverte());
    // Taken once the lock is held, so whatever the other copy added to the folder is part of the
    // reference.
    const auto avant = qvtest::FichiersSousDossier(base);

    Restaurer(archive);
    const QString tenu = QStringLiteral("le tableau 3A du dossier Conseils de classe est ouvert dans une autre copie "
                                        "de Quarvelo, sur le poste POSTE-B.");
    EXPECT_EQ(boites->Textes(),
              QStringList{"La sauvegarde n'a pas été restaurée : " + tenu
                          + "\nFermez ce tableau dans l'autre copie de Quarvelo, puis recommencez."});
    EXPECT_EQ(w<QLabel>("pnFin")->text(),
              "Aucune donnée n'a été restaurée : " + tenu + "\nCliquez sur \"Fermer\"");
    EXPECT_EQ(qvtest::FichiersSousDossier(base), avant);
    EXPECT_FALSE(QFileInfo::exists(ancienne));
    // Nothing is left in the temporary folder either, in keeping with a check made before the
    // archive is unzipped.
    EXPECT_TRUE(QDir(CheminTemp).isEmpty());

    autre->Fermer();
    w<QPushButton>("btAnnuler")->click();
    // No event loop runs in the test, so the deferred deletion is carried out by hand before a
    // fresh window takes the place of the closed one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenetre = new Restauration;
    boites->Vider();
    Restaurer(archive);
    EXPECT_TRUE(boites->Textes().isEmpty()) << boites->Textes().join('\n').toStdString();
    EXPECT_EQ(w<QLabel>("pnFin")->text(), kRestaurationTerminee);
    EXPECT_EQ(Marque(), "sauvegardée");
    EXPECT_EQ(qvtest::LireOctets(ancienne + "/Synth/marque.txt"), "après");
}

// A copy that holds the synthesis through a view that keeps its flock to
// itself, or was killed there: the user cannot close it on request, and is
// told its workstation, its last sign of life, and when the table is let go
// if that copy is gone.
TEST_F(FenetreRestauration, UnTableauTenuParUneVueDitQuandIlSeraLibere)
{
    const QString base = CheminBase;
    const qvtest::VueFuse vue(base);
    // The test needs a mounted view; where none can be had it is skipped with the reason, not
    // failed.
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    const QString archive = ailleurs.fichier("sauv.qvc");
    ASSERT_TRUE(EcrireCopieSauvegarde(archive, "échec"));
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    // The other copy opens the same table by its path in the view, while the restore works on the
    // real path in base.
    auto autre = std::make_unique<qvtest::AutreCopieTableau>(vue.fichier("Synth/Doss1/Synth.4"));
    DefinirNomPosteTravail(QString());
    ASSERT_TRUE(autre->Ouverte());
    // Ten minutes ago, rounded down to a whole minute, as the messages show no seconds: a clock at
    // 100000 gives 99400, then 99360.
    const qint64 rajeuni = (::time(nullptr) - 600) / 60 * 60;
    const struct timespec dates[2] = {{rajeuni, 0}, {rajeuni, 0}};
    // The lock file's date serves as the last sign of life. Setting it back lets the test know the
    // exact time the message must quote.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(CheminVerrouTableau(base + "Synth/Doss1/Synth.4")).constData(),
                          dates, 0),
              0);
    const auto avant = qvtest::FichiersSousDossier(base);

    Restaurer(archive);
    // Builds the moment as the messages write it, in local time, with the day, then hours and
    // minutes.
    const auto moment = [](qint64 Secondes) {
        const QDateTime date = QDateTime::fromSecsSinceEpoch(Secondes);
        return "le " + date.toString("dd/MM/yyyy") + " à " + date.toString("hh:mm");
    };
    const QString tenu = "le tableau 3A du dossier Conseils de classe est ouvert dans une autre copie de Quarvelo, "
                         "sur le poste POSTE-B (dernier signe de vie " + moment(rajeuni) + ").";
    // The release is announced 3600 seconds after the last sign of life: a lock last refreshed at
    // 10:20 is said to be let go at 11:20.
    EXPECT_EQ(boites->Textes(),
              QStringList{"La sauvegarde n'a pas été restaurée : " + tenu
                          + "\nFermez ce tableau dans l'autre copie de Quarvelo, puis recommencez. Si cette copie "
                            "n'est plus ouverte, le tableau sera libéré " + moment(rajeuni + 3600) + "."});
    EXPECT_EQ(w<QLabel>("pnFin")->text(), "Aucune donnée n'a été restaurée : " + tenu + "\nCliquez sur \"Fermer\"");
    EXPECT_EQ(qvtest::FichiersSousDossier(base), avant);
    EXPECT_TRUE(QDir(CheminTemp).isEmpty());
    // The other copy lets go of the table while the view it works through is still mounted.
    autre->Fermer();
}

TEST_F(FenetreRestauration, PrecedentRevientAuChoix)
{
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
    // Giving up the choice changes nothing.
    w<QPushButton>("btSuivant")->click();
    EXPECT_EQ(w<QPushButton>("btSuivant")->text(), QStringLiteral("&Suivant"));
    // No such file is made: the test goes back before restoring, so the name is all it needs.
    fenetre->sauvegardeChoisie = ailleurs.fichier("x.qvc");
    w<QPushButton>("btSuivant")->click();
    // This second click is on "Précédent" and must undo the choice entirely: label, Restore button
    // and name panel.
    w<QPushButton>("btSuivant")->click();
    EXPECT_EQ(w<QPushButton>("btSuivant")->text(), QStringLiteral("&Suivant"));
    EXPECT_FALSE(w<QPushButton>("btRestaurer")->isEnabled());
    EXPECT_FALSE(w<QWidget>("pnNom")->isVisible());
    // The window is freed when it closes.
    w<QPushButton>("btAnnuler")->click();
    // Deletion is only posted when the window closes, so it is delivered here before the pointer
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenetre.isNull());
}

// Records the help shown and the topic it showed.
class AideEnregistree : public IServicesFenetres
{
public:
    // The topic is read at the moment help is asked for, so the list tells what the user would
    // have seen.
    void AfficherAide() override { Rubriques.append(ContexteAideCourant()); }
    QList<int> Rubriques;
};

TEST_F(FenetreRestauration, LeBoutonDAideMontreLaRubriqueDeLaRestauration)
{
    auto services = std::make_unique<AideEnregistree>();
    // Ownership passes to InstallerServicesFenetres() on the next line, so this plain pointer is
    // the way left to read the record.
    AideEnregistree* aide = services.get();
    auto anciens = InstallerServicesFenetres(std::move(services));
    fenetre->show();
    // Cleared first, so that topic 201 can come only from the click on the help button.
    ServicesFenetres().DefinirContexteAide(0);
    w<QToolButton>("wbxAide")->click();
    EXPECT_EQ(aide->Rubriques, QList<int>{201});
    // The former services go back after the last use of aide, which must not be read from here on.
    // Later tests then find the services they expect.
    InstallerServicesFenetres(std::move(anciens));
}
