/*
 * Exercises the recovery of damaged tables from a backup folder, both through the recovery window
 * and through direct calls to RecupererTableau and RecupererTableaux. The fixture makes two copies
 * of the demonstration set in a temporary folder, one as the working base and one as the backup.
 * The tests damage files on either side, run a recovery, then compare file bytes and message
 * texts. The window takes its table names and its mode from the folder services the fixture
 * installs, so the stub must be in place before a window is created.
 */
#include "commun/dossiertest.h"
#include "commun/enfanttue.h"
#include "commun/gardes.h"
#include "commun/installationtest.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reprisedonnees.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/fmrecuptabendommage.h"
#include "tables/recuperationtableaux.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::LireOctets;

namespace {

// The folder windows as the recovery window sees them.
class DossiersOuverts : public IServicesFenetres
{
public:
    // The stub answers true for just one of the two modes: with false here, a query for false
    // gives true and a query for true gives false.
    bool synthese = false;
    QStringList tableaux;
    bool FenetreDossiersExiste(bool Synthese) const override { return Synthese == synthese; }
    QStringList NomsTableauxDossiers() const override { return tableaux; }
};

// ASSERT_TRUE returns from this helper alone: a failed open is reported, but the calling test
// carries on. The file is closed when f goes out of scope, so its bytes can be read back after the
// call.
void EcrireFichier(const QString& Chemin, const QByteArray& Octets)
{
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Octets);
}

class Recuperation : public ::testing::Test
{
protected:
    // ChargerBase takes no path, so the program folder, the year and the base folder are set in
    // the globals before it runs.
    void SetUp() override
    {
        CheminProgramme = dossier.chemin();
        AnneeDebut = QStringLiteral("25");
        CheminBase = qvtest::CopierJeuDemo(dossier, "demo/");
        sauvegarde = qvtest::CopierJeuDemo(dossier, "QVA25/verifarc/");
        InitialiserListesBase();
        ChargerBase();
        // Teacher 10 is needed because Courant and Copie build their paths on the folder Doss10.
        for (const auto& professeur : ListeProfesseurs)
            if (professeur->Id == 10)
                ProfesseurCourant = professeur;
        ASSERT_TRUE(ProfesseurCourant);
        // The names are appended in id order from 1, so noms[0] belongs to tableau.1 and noms[3]
        // to tableau.4.
        for (int id = 1; id <= 4; ++id)
            noms.append(GetNomTableau(id, 10, false));
        auto services = std::make_unique<DossiersOuverts>();
        // Ownership goes to InstallerServicesFenetres two lines below. This raw pointer lets a
        // test change the stub's answers, and it must not be used once TearDown has put the former
        // services back.
        dossiers = services.get();
        dossiers->tableaux = noms;
        precedents = InstallerServicesFenetres(std::move(services));
    }
    void TearDown() override
    {
        InstallerServicesFenetres(std::move(precedents));
        ProfesseurCourant.reset();
        LibererListesBase();
    }
    QString Courant(int Id) const { return CheminBase + QStringLiteral("Notes/Doss10/tableau.%1").arg(Id); }
    QString Copie(int Id) const { return sauvegarde + QStringLiteral("Notes/Doss10/tableau.%1").arg(Id); }
    QString Texte(const QString& Nom, const char* Fin) const
    {
        return "Le tableau " + Nom + " du dossier " + GetNomDossierCourant(false) + Fin;
    }

    // Members are destroyed in reverse order, so the temporary folder, declared first, outlives
    // the others. The guards are built before SetUp runs and therefore see the globals as they
    // were before it changed them.
    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees boites;
    qvtest::Garder<QString> programme_{CheminProgramme};
    qvtest::Garder<QString> base_{CheminBase};
    qvtest::Garder<QString> annee_{AnneeDebut};
    QString sauvegarde;
    QStringList noms;
    DossiersOuverts* dossiers = nullptr;
    std::unique_ptr<IServicesFenetres> precedents;
};

} // namespace

TEST_F(Recuperation, SeuleUneCopieSaineRemplaceLeTableau)
{
    // Table 1 damaged here with a sound copy; 2 missing from the backup;
    // 3 an empty copy; 4 a damaged copy.
    const QByteArray saine = LireOctets(Copie(1));
    // The four tables get the same damaged bytes, so a table that was left alone can be recognised
    // at the end by that text.
    for (int id = 1; id <= 4; ++id)
        EcrireFichier(Courant(id), "abîmé ici");
    QFile::remove(Copie(2));
    EcrireFichier(Copie(3), "");
    EcrireFichier(Copie(4), "x\r\ny\r\n");

    QPointer<TfmRecupTabEndommage> fenetre = new TfmRecupTabEndommage;
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre));
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Restauration d'un tableau"));
    auto* liste = fenetre->findChild<QListWidget*>("lstTableau");
    ASSERT_EQ(liste->count(), 4);
    liste->selectAll();
    fenetre->findChild<QPushButton*>("btnRecup")->click();

    const QStringList textes = boites->Textes();
    ASSERT_FALSE(textes.isEmpty());
    // Other messages may be shown too, so the notices are picked out by their opening words before
    // their order is compared.
    QStringList notices;
    for (const QString& texte : textes)
        if (texte.startsWith("Le tableau "))
            notices.append(texte);
    // Table 1 gives no notice because it was replaced. The empty copy of table 3 counts as
    // damaged, not as missing.
    EXPECT_EQ(notices, (QStringList{Texte(noms[1], " n'existe pas dans la sauvegarde."),
                                    Texte(noms[2], " est endommagé dans la sauvegarde."),
                                    Texte(noms[3], " est endommagé dans la sauvegarde.")}));
    EXPECT_EQ(textes.last(), kRecuperationTerminee);

    EXPECT_EQ(LireOctets(Courant(1)), saine);
    for (int id = 2; id <= 4; ++id)
        EXPECT_EQ(LireOctets(Courant(id)), "abîmé ici") << id;
    // No event loop runs here, so the deferred deletion must be delivered by hand before the
    // QPointer can show that the window freed itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenetre.isNull());
}

TEST_F(Recuperation, UneRestaurationTueeNeLaisseQueDesRestesQueLOuvertureOte)
{
    // Killed as the copy is pushed to the disk: the table stays as it was,
    // and besides it only a temporary file of the program's own writer,
    // which the next opening removes.
    EcrireFichier(Courant(1), "abîmé ici");
    // Taken after the damage, so it describes the state the interrupted recovery has to leave. The
    // temporary file found below does not appear in this listing.
    const auto avant = qvtest::FichiersSousDossier(CheminBase);
    ASSERT_TRUE(qvtest::TuerALaSynchronisation(1, [&] { RecupererTableau(noms[0], false, sauvegarde); }));
    EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), avant);
    const QStringList restes = qvtest::RestesTemporaires(CheminBase);
    ASSERT_EQ(restes.size(), 1);
    EXPECT_TRUE(restes[0].startsWith(CheminBase + QStringLiteral("Notes/Doss10/"))) << restes[0].toStdString();
    ReprendreDossierDonnees(CheminBase);
    EXPECT_EQ(qvtest::RestesTemporaires(CheminBase).join(' ').toStdString(), "");
    EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), avant);
    // With the remains gone, the same recovery now runs to its end, which shows the interruption
    // blocks nothing later.
    EXPECT_EQ(RecupererTableau(noms[0], false, sauvegarde), EtatRecuperation::Remplace);
    EXPECT_EQ(LireOctets(Courant(1)), LireOctets(Copie(1)));
}

TEST_F(Recuperation, UneListeDuDossierDevenueIllisibleArreteLaRecuperationSansRienEcrire)
{
    EcrireFichier(Courant(1), "abîmé ici");
    QPointer<TfmRecupTabEndommage> fenetre = new TfmRecupTabEndommage;
    fenetre->show();
    // Another workstation damages the folder's list once the window listed
    // it: three tables announced, none there.
    EcrireFichier(CheminBase + QStringLiteral("Notes/Doss10/table.tab"),
                  qvtest::Octets().u16(3).u16(9).u16(2).zeros(8));
    // The list widget was filled before the damage, so its entries can still be selected; the
    // failure comes from the click.
    fenetre->findChild<QListWidget*>("lstTableau")->selectAll();
    fenetre->findChild<QPushButton*>("btnRecup")->click();
    // A single message is expected: the closing kRecuperationTerminee must not follow an aborted
    // recovery.
    EXPECT_EQ(boites->Textes(), QStringList{"La commande n'a pas pu aboutir. " + kFinFichierInattendue});
    EXPECT_EQ(LireOctets(Courant(1)), "abîmé ici");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fenetre.isNull());
}

TEST_F(Recuperation, UnTableauOuvertSurUnAutrePosteEstRefuseEtGardeSaMarque)
{
    // Table 1 is open elsewhere (its write bits off, which root would
    // ignore); table 2 follows and is replaced.
    const QByteArray saine = LireOctets(Copie(2));
    EcrireFichier(Courant(1), "en cours ailleurs");
    EcrireFichier(Courant(2), "abîmé ici");
    ASSERT_TRUE(PoserMarqueUtilisation(Courant(1)));

    RecupererTableaux({noms[0], noms[1]}, false, sauvegarde);
    // The refusal of the first table does not stop the loop: the second is replaced and the
    // closing message still comes.
    EXPECT_EQ(boites->Textes(), (QStringList{"Action impossible : " + Texte(noms[0], " est ouvert sur un autre poste."),
                                             kRecuperationTerminee}));
    // The mark belongs to the other workstation, so a refused recovery must leave it in place.
    EXPECT_TRUE(EstMarqueUtilisation(Courant(1)));
    EXPECT_EQ(LireOctets(Courant(1)), "en cours ailleurs");
    EXPECT_EQ(LireOctets(Courant(2)), saine);
}

TEST_F(Recuperation, RienDeSelectionneEtModeSynthese)
{
    RecupererTableaux({}, false, sauvegarde);
    EXPECT_EQ(boites->Textes(), QStringList{kRecuperationTerminee});

    dossiers->synthese = true;
    dossiers->tableaux = {"3A"};
    TfmRecupTabEndommage fenetre;
    // This window lives on the stack, so deleting itself on close would free memory that was not
    // allocated with new.
    fenetre.setAttribute(Qt::WA_DeleteOnClose, false);
    fenetre.show();
    EXPECT_TRUE(fenetre.ModeSynthese());
    EXPECT_EQ(fenetre.windowTitle(), QStringLiteral("Restauration d'une synthèse"));
    EXPECT_EQ(fenetre.findChild<QListWidget*>("lstTableau")->item(0)->text(), QStringLiteral("3A"));
}

TEST_F(Recuperation, LaSauvegardeEstCelleDeLAnneeScolaireChargee)
{
    qvtest::Garder<QString> annee(CheminAnneeScolaire);
    // No school year loaded yet: the current year's folder of the program.
    CheminAnneeScolaire.clear();
    EXPECT_EQ(DossierVerifarc(), dossier.chemin() + "QVA25/verifarc/");
    EXPECT_EQ(DossierVerifarc(), sauvegarde);
    // The year folder is given without a final slash; the expected result shows the function
    // adding "/verifarc/" itself.
    CheminAnneeScolaire = dossier.chemin() + "QVA24";
    EXPECT_EQ(DossierVerifarc(), dossier.chemin() + "QVA24/verifarc/");
}
