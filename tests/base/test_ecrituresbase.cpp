#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/petitdisque.h"

#include "base/archive.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reprisedonnees.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::EcritureDefaillante;
using qvtest::PetitDisque;

namespace {

class EcrituresBase : public qvtest::BaseTest
{
};

// A base whose files all differ with Version: classes, students and
// groupings.
void RemplirBase(int Version, int Eleves)
{
    ViderBase();
    for (int i = 1; i <= 40; ++i)
        ListeClasses.push_back(std::make_shared<TClasse>(i, QStringLiteral("C%1v%2").arg(i).arg(Version),
                                                         QStringLiteral("Classe %1").arg(i), 0, 0, 0, 0, 0));
    for (int i = 1; i <= Eleves; ++i) {
        auto eleve = std::make_shared<TEleve>();
        eleve->Id = i;
        eleve->Nom = QStringLiteral("Eleve%1v%2").arg(i).arg(Version);
        ListeEleves.push_back(eleve);
    }
    ListeRgpments.push_back(std::make_shared<TRgpment>(1, QStringLiteral("Groupe v%1").arg(Version)));
}

// Every file of the folder and its bytes, temporary files included.
QMap<QString, QByteArray> Fichiers(const QString& dossier)
{
    QMap<QString, QByteArray> fichiers;
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dossier + nom);
        if (f.open(QIODevice::ReadOnly))
            fichiers.insert(nom, f.readAll());
    }
    return fichiers;
}

void Poser(const QString& dossier, const QMap<QString, QByteArray>& fichiers)
{
    for (const QString& nom : QDir(dossier).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dossier + nom);
    for (auto it = fichiers.begin(); it != fichiers.end(); ++it) {
        QFile f(dossier + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
    }
}

} // namespace

TEST_F(EcrituresBase, DisquePleinLeMessageDuProgrammePuisLeTexteFrancais)
{
    dossier.ecrire("Quarvelo.db0", QByteArray(279, 'a'));
    RemplirBase(1, 5);
    {
        EcritureDefaillante disque(100, ENOSPC);
        EXPECT_FALSE(EnregistrerFichierClasses(ListeClasses));
    }
    EXPECT_EQ(dossier.lire("Quarvelo.db0"), QByteArray(279, 'a'));
    EXPECT_EQ(messages->Textes(),
              QStringList{QStringLiteral("Erreur à l'enregistrement du fichier des classes (Quarvelo.db0)  : ")
                          + kEspaceInsuffisant});
}

TEST_F(EcrituresBase, BaseEnregistreeSurUnDisquePleinResteEntiere)
{
    PetitDisque disque;
    EXIGER_PETIT_DISQUE(disque);
    CheminBase = disque.chemin();
    RemplirBase(1, 20);
    ASSERT_TRUE(EnregistrerBase());
    const QMap<QString, QByteArray> avant = Fichiers(disque.chemin());
    disque.remplir();
    RemplirBase(2, 20);
    EXPECT_FALSE(EnregistrerBase());
    QMap<QString, QByteArray> apres = Fichiers(disque.chemin());
    apres.remove("remplissage");
    apres.remove("actionQV.qva"); // the error's journal line, appended where it can be
    EXPECT_EQ(QStringList(apres.keys()).join(' ').toStdString(), QStringList(avant.keys()).join(' ').toStdString());
    EXPECT_EQ(apres, avant);
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().first().endsWith(kEspaceInsuffisant)) << messages->Textes().first().toStdString();
}

TEST_F(EcrituresBase, FichiersTemporairesHorsDesMasquesEtOtesALOuverture)
{
    // No mask of an archive takes the writers' own names.
    QStringList noms = {kNomMarqueurRenommages};
    for (int i = 0; i < 50; ++i) {
        const QString chemin = dossier.fichier(QStringLiteral("simul.qv"));
        EcritureDefaillante rien(0, ENOSPC);
        static QString* sortie = nullptr;
        static QString dossierVu;
        QString vu;
        sortie = &vu;
        dossierVu = dossier.chemin();
        DefinirEcritureDisque([](int, const char*, unsigned long) -> long {
            for (const QString& n : QDir(dossierVu).entryList(QDir::Files | QDir::Hidden))
                if (EstFichierTemporaire(n))
                    *sortie = n;
            errno = ENOSPC;
            return -1;
        });
        RemplacerFichier(chemin, "x");
        ASSERT_FALSE(vu.isEmpty());
        noms.append(vu);
    }
    for (const QString& nom : noms)
        for (const MasqueArchive& masque : MasquesArchive())
            EXPECT_FALSE(CorrespondMasque(nom, masque.Nom)) << nom.toStdString() << " " << masque.Nom.toStdString();

    // At the next opening the leftovers of dead writers go, today's and
    // those of earlier versions; files that only look like them stay.
    struct Cas
    {
        const char* nom;
        bool ote;
    };
    const Cas cas[] = {
        {".~qvtmp-Ab3dE9xZ", true},
        {"Notes/.~qvtmp-Zz00aaBB", true},
        {"Quarvelo.db1.AbcDEf", true},
        {"Notes/tableau.1.qWeRtY", true},
        {"Quarvelo.db1.backup", false}, // one case: an extension a user chose
        {"Quarvelo.db1.Ab3dEf", false}, // a digit: not the earlier writers' form
        {"Quarvelo.db5.AbcDEf", false}, // no such file beside it
        {"lettre.doc.AbcDEf", false},   // beside a file of no data mask
        {"Quarvelo.db1", false},
        {"Notes/tableau.1", false},
        {"lettre.doc", false},
    };
    for (const Cas& c : cas)
        dossier.ecrire(c.nom, "x");
    // A killed extraction's folder goes with all it holds; a link in it is
    // removed as a link, and a link named as a leftover is not followed.
    const QString extraction = QStringLiteral(".~qvtmp-extraction-Ab12Cd");
    dossier.ecrire(extraction + "/anciens/0", "ancien");
    dossier.ecrire(extraction + "/1", "nouveau");
    ASSERT_TRUE(QFile::link(dossier.fichier("lettre.doc"), dossier.fichier(extraction + "/lien")));
    qvtest::DossierTest ailleurs;
    ailleurs.ecrire("Garde/.~qvtmp-Ab3dE9xZ", "hors du dossier");
    ASSERT_TRUE(QFile::link(ailleurs.fichier("Garde"), dossier.fichier(".~qvtmp-lien")));
    ReprendreDossierDonnees(dossier.chemin());
    for (const Cas& c : cas)
        EXPECT_EQ(!QFileInfo::exists(dossier.fichier(c.nom)), c.ote) << c.nom;
    EXPECT_FALSE(QFileInfo(dossier.fichier(extraction)).exists());
    EXPECT_EQ(ailleurs.lire("Garde/.~qvtmp-Ab3dE9xZ"), QByteArray("hors du dossier"));
}

TEST_F(EcrituresBase, BaseCoupeeEnPleinEnregistrementSeChargeAncienneOuNouvelle)
{
    const QString chemin = dossier.chemin();
    constexpr int kEleves = 1500;
    RemplirBase(1, kEleves);
    ASSERT_TRUE(EnregistrerBase());
    const QMap<QString, QByteArray> ancienne = Fichiers(chemin);
    RemplirBase(2, kEleves);
    QElapsedTimer duree;
    duree.start();
    ASSERT_TRUE(EnregistrerBase());
    const qint64 dureeUs = std::max<qint64>(duree.nsecsElapsed() / 1000, 2000);
    const QMap<QString, QByteArray> nouvelle = Fichiers(chemin);
    ASSERT_NE(ancienne, nouvelle);

    int anciennes = 0;
    int nouvelles = 0;
    QElapsedTimer total;
    total.start();
    for (int tour = 0; tour < 40 && total.elapsed() < 3000; ++tour) {
        SCOPED_TRACE(tour);
        Poser(chemin, ancienne);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            RemplirBase(2, kEleves);
            ::_exit(EnregistrerBase() ? 0 : 1);
        }
        ::usleep(static_cast<useconds_t>(QRandomGenerator::global()->bounded(dureeUs * 6 / 5)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        ViderBase();
        ChargerBase();
        const QMap<QString, QByteArray> lue = Fichiers(chemin);
        if (lue == ancienne)
            ++anciennes;
        else if (lue == nouvelle)
            ++nouvelles;
        else
            ADD_FAILURE() << "mixed base: " << QStringList(lue.keys()).join(' ').toStdString();
        EXPECT_EQ(ListeEleves.size(), std::size_t(kEleves));
    }
    EXPECT_GT(anciennes + nouvelles, 0);
}
