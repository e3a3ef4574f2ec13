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

// A backup saved outside the data folder, in a folder the user chooses,
// gives no one what the data folder does not give them: its group's bits
// only where that folder and the data share their group, never the
// others'. Root gives a folder any group.
TEST(AccesPartageBase, UneSauvegardeAilleursNeDonneQueCeQueLesDonneesDonnent)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to give the folders the groups of the cases";
    DossierTest d;
    const QString donnees = d.fichier("Donnees/");
    Partager(donnees);
    d.ecrire("Donnees/quarvelo.db0", "base");
    const gid_t groupeDonnees = qvtest::GroupeDe(donnees);
    constexpr gid_t kAutreGroupe = 65531;
    const struct
    {
        const char* nom;
        mode_t dossier;
        gid_t groupe;
        mode_t masque;
        mode_t attendu;
    } cas[] = {
        {"a folder of the user's own", 0755, kAutreGroupe, 022, 0600},
        {"a documents folder of another group", 02775, kAutreGroupe, 022, 0600},
        {"a documents folder of the data's group", 02775, groupeDonnees, 022, 0660},
        {"a folder open to all", 01777, kAutreGroupe, 077, 0600},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString dossier = d.fichier(QString::fromLatin1(c.nom).replace(' ', '_'));
        ASSERT_TRUE(QDir().mkpath(dossier));
        ASSERT_EQ(::chown(QFile::encodeName(dossier).constData(), uid_t(-1), c.groupe), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), c.dossier), 0);
        const QString archive = dossier + "/sauv.qvc";
        EXPECT_TRUE(SousUmask(c.masque, [&] { return CreerArchiveSauvegarde(archive, donnees, donnees) == 1; }));
        EXPECT_EQ(ModeDe(archive), c.attendu);
    }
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
