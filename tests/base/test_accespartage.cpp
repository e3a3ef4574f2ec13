// What the data set's writers make new in a data folder shared by the users
// of one machine: the backup, what a restore unpacks, a first seating
// plan, each with the access its folder gives whatever the umask.
#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/dossiertest.h"

#include "base/archive.h"
#include "base/planclasse.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::ModeDe;
using qvtest::SousUmask;

namespace {

void Partager(const QString& Dossier)
{
    ASSERT_TRUE(QDir().mkpath(Dossier));
    ASSERT_EQ(::chmod(QFile::encodeName(Dossier).constData(), 02770), 0);
}

} // namespace

TEST(AccesPartageBase, SauvegardeEtRestaurationSousUmask077DonnentLAccesDuDossier)
{
    DossierTest d;
    const QString donnees = d.fichier("Donnees/");
    Partager(donnees);
    const auto sauvegarder = [&] { return CreerArchiveSauvegarde(donnees + "sauv.qvc", donnees, donnees) == 2; };
    d.ecrire("Donnees/quarvelo.db0", "base");
    d.ecrire("Donnees/Notes/Doss1/tableau.1", "tableau");
    ASSERT_TRUE(PoserMarqueUtilisation(donnees + "Notes/Doss1/tableau.1"));

    EXPECT_TRUE(SousUmask(077, sauvegarder));
    EXPECT_EQ(ModeDe(donnees + "sauv.qvc"), 0660u);
    // An archive replaced keeps its own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(donnees + "sauv.qvc").constData(), 0640), 0);
    EXPECT_TRUE(SousUmask(077, sauvegarder));
    EXPECT_EQ(ModeDe(donnees + "sauv.qvc"), 0640u);

    const QString restaure = d.fichier("Restaure/");
    Partager(restaure);
    EXPECT_TRUE(SousUmask(077, [&] { return DezipperArchive(true, donnees + "sauv.qvc", restaure) == 2; }));
    EXPECT_EQ(ModeDe(restaure + "quarvelo.db0"), 0660u);
    EXPECT_EQ(ModeDe(restaure + "Notes"), 02770u);
    EXPECT_EQ(ModeDe(restaure + "Notes/Doss1"), 02770u);
    // The in-use mark the archive carries stays, with the group's reading.
    EXPECT_EQ(ModeDe(restaure + "Notes/Doss1/tableau.1"), 0440u);
}

class AccesPlanTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ViderPlan();
        PlanClasse.Modifie = true;
        PlanClasse.PlanDeClasse = true;
        IdPlan = 3;
    }
};

// The seating plan first saved by a user under umask 077, its folder made
// on the way: both the group's.
TEST_F(AccesPlanTest, UnPremierPlanSousUmask077EstAuGroupe)
{
    Partager(dossier.chemin());
    QString chemin;
    CheminPlan(3, true, chemin);
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(chemin).path()));
    EXPECT_TRUE(SousUmask(077, [&] { return EnregistrerPlan(chemin); }));
    EXPECT_EQ(ModeDe(QFileInfo(chemin).path()), 02770u);
    EXPECT_EQ(ModeDe(chemin), 0660u);
}

// The same by two users: the second one's plan window reads what the
// first one saved.
TEST_F(AccesPlanTest, LePlanDUnUtilisateurSeLitChezLAutre)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to play two users of one group (UnPremierPlanSousUmask077EstAuGroupe is the "
                        "ordinary user's sibling)";
    const QString partage = dossier.fichier("partage/");
    if (!qvtest::PreparerDossierPartage(dossier.chemin(), partage))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    CheminBase = partage;
    QString chemin;
    CheminPlan(3, true, chemin);
    ASSERT_TRUE(qvtest::EnTantQue(qvtest::kPremierUtilisateur, 077, [&] { return EnregistrerPlan(chemin); }));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077, [&] { return LirePlan(chemin); }));
}
