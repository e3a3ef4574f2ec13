// A new data set made by a user under umask 077 in a folder its group
// shares: every base file and folder the start-up creates is the group's.
#include "shell/demarrage.h"

#include "base/globales.h"
#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "platform/dossiers.h"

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

namespace {

class AccesJeuNeuf : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ForcerDossierDonneesProgramme(programme.chemin());
        CheminProgramme = programme.chemin();
        AnneePrecedenteDebut = QStringLiteral("23");
    }
    DossierTest programme;
    qvtest::Garder<QString> cheminProgramme_{CheminProgramme};
    qvtest::Garder<QString> cheminDonnees_{CheminDonneesProgramme};
};

} // namespace

TEST_F(AccesJeuNeuf, LesFichiersDeBaseCreesSousUmask077SontAuGroupe)
{
    // The setgid bit in 02770 makes entries created here take this folder's group.
    ASSERT_EQ(::chmod(QFile::encodeName(dossier.chemin()).constData(), 02770), 0);
    // The mask belongs to the whole process, so a child takes it and the test keeps its own.
    // Leaving by _exit stops the child from running on into the other tests.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(077);
        LireFichiersBase();
        ::_exit(0);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    const QStringList fichiers = QDir(dossier.chemin()).entryList(QDir::Files);
    EXPECT_TRUE(fichiers.contains(QStringLiteral("Quarvelo.dba")));
    // A plain creation under umask 077 gives 0666 & ~077 = 0600, so 0660 shows that the group's
    // bits were granted all the same.
    for (const QString& nom : fichiers)
        EXPECT_EQ(ModeDe(dossier.fichier(nom)), 0660u) << nom.toStdString();
    // A subfolder must keep the setgid bit too, or files made inside it would lose the shared
    // group.
    EXPECT_EQ(ModeDe(dossier.fichier("Notes")), 02770u);
}
