// A tree moved into a shared data folder is given the folder's access
// without ever leaving it: any member of the folder's group may swap one
// of its folders for a link while the walk is under way.
#include "commun/autreutilisateur.h"
#include "commun/dossiertest.h"

#include "platform/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::ModeDe;

namespace {

// The swap another member of the group makes, once the walk has listed the
// folder it watches: that folder goes aside and a link to a folder outside
// the tree takes its name.
QString dossierEchange;
QString dehorsEchange;
void EchangerPourUnLien(const QString& Dossier)
{
    if (QDir::cleanPath(Dossier) != dossierEchange)
        return;
    dossierEchange.clear();
    QDir().rename(QDir::cleanPath(Dossier), QDir::cleanPath(Dossier) + QStringLiteral(".ecarte"));
    QFile::link(dehorsEchange, QDir::cleanPath(Dossier));
}

class AccesArbre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(partage()));
        ASSERT_EQ(::chmod(QFile::encodeName(partage()).constData(), 02770), 0);
        // Outside the tree: a private folder and file of the user's.
        d.ecrire("dehors/secret", "s");
        ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("dehors/secret")).constData(), 0600), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("dehors")).constData(), 0700), 0);
        d.ecrire("partage/Jeu/Notes/secret", "t");
        d.ecrire("partage/Jeu/Notes/Doss1/secret", "t");
    }
    void TearDown() override { DefinirEtapeArbre(nullptr); }
    QString partage() const { return QDir::cleanPath(d.fichier("partage")); }
    QString dehors() const { return QDir::cleanPath(d.fichier("dehors")); }
    DossierTest d;
};

} // namespace

// A folder swapped for a link after the walk listed it: what the walk then
// gives its access is what the folder held, wherever it went, never what
// the link leads to.
TEST_F(AccesArbre, UnDossierEchangePourUnLienPendantLeParcoursNeMeneQuAuDossier)
{
    struct Cas
    {
        const char* echange; // the folder swapped
        const char* deplace; // its file, where the folder went
    };
    for (const Cas& c : {Cas{"Jeu/Notes", "Jeu/Notes.ecarte/secret"},
                         Cas{"Jeu/Notes/Doss1", "Jeu/Notes/Doss1.ecarte/secret"}}) {
        SCOPED_TRACE(c.echange);
        for (const char* secret : {"Jeu/Notes/secret", "Jeu/Notes/Doss1/secret"})
            ASSERT_EQ(::chmod(QFile::encodeName(partage() + "/" + secret).constData(), 0600), 0);
        const QString echange = partage() + "/" + c.echange;
        dossierEchange = echange;
        dehorsEchange = dehors();
        DefinirEtapeArbre(EchangerPourUnLien);

        DonnerAccesArbre(partage() + "/Jeu");

        DefinirEtapeArbre(nullptr);
        ASSERT_TRUE(dossierEchange.isEmpty()) << "the walk never listed the folder";
        EXPECT_EQ(ModeDe(d.fichier("dehors/secret")), 0600u);
        EXPECT_EQ(ModeDe(dehors()), 0700u);
        EXPECT_EQ(ModeDe(partage() + "/" + c.deplace), 0660u);
        // The tree as it was, for the next swap.
        ASSERT_TRUE(QFile::remove(echange));
        ASSERT_TRUE(QDir().rename(echange + ".ecarte", echange));
    }
}

// Links there from the start, to a folder or to a file outside the tree,
// or the tree itself a link: each is left as it is, and what it leads to
// too.
TEST_F(AccesArbre, UnLienPresentDesLeDebutEstLaisseCommeIlEst)
{
    ASSERT_TRUE(QFile::link(dehors(), partage() + "/Jeu/lienDossier"));
    ASSERT_TRUE(QFile::link(d.fichier("dehors/secret"), partage() + "/Jeu/Notes/lienFichier"));
    ASSERT_TRUE(QFile::link(dehors(), partage() + "/lienJeu"));

    DonnerAccesArbre(partage() + "/lienJeu/");
    DonnerAccesArbre(partage() + "/Jeu");

    EXPECT_EQ(ModeDe(d.fichier("dehors/secret")), 0600u);
    EXPECT_EQ(ModeDe(dehors()), 0700u);
    EXPECT_EQ(ModeDe(partage() + "/Jeu/Notes/secret"), 0660u);
    EXPECT_EQ(ModeDe(partage() + "/Jeu/Notes/Doss1"), 02770u);
    EXPECT_TRUE(QFileInfo(partage() + "/Jeu/lienDossier").isSymLink());
    EXPECT_TRUE(QFileInfo(partage() + "/Jeu/Notes/lienFichier").isSymLink());
}
