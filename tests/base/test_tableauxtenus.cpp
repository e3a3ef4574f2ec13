// A data set is never replaced nor removed whole under another copy of the
// program that has one of its tables open: that copy's next save would land,
// by its path, in whatever stands there afterwards. Each road that does it
// is refused, naming the table and that copy's workstation, and goes as
// before once the copy has closed the table.
#include "commun/autrecopie.h"
#include "commun/autreutilisateur.h"
#include "commun/dossiertest.h"
#include "commun/dossiertmpfs.h"
#include "commun/installationtest.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"
#include "commun/vuefuse.h"

#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/listesbase.h"
#include "base/reprisedonnees.h"
#include "base/ouverturejeu.h"
#include "base/sauvegarde.h"
#include "base/tableauxtenus.h"
#include "base/vcons.h"
#include "platform/boitemessage.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomstemporaires.h"
#include "platform/temoin.h"
#include "platform/verroutableau.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;
using qvtest::AutreCopieTableau;
using qvtest::ContenuRecu;
using qvtest::Cp;
using qvtest::FichiersSousDossier;

namespace {

// Another copy of the program, on the workstation POSTE-B, with the table
// file Chemin open.
std::unique_ptr<AutreCopieTableau> OuvrirAilleurs(const QString& Chemin)
{
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    auto copie = std::make_unique<AutreCopieTableau>(Chemin);
    DefinirNomPosteTravail(QString());
    EXPECT_TRUE(copie->Ouverte());
    return copie;
}

// Records and answers as the tests' recorder does, and runs Pendant while
// the box of index Rang waits for its answer (the user thinking it over).
class BoitePendantQuestion : public EnregistreurMessages
{
public:
    BoitePendantQuestion(int Rang, std::function<void()> Pendant)
        : rang_(Rang)
        , pendant_(std::move(Pendant))
    {
    }
    ReponseMessage Afficher(
        TypeMessage Type, const QString& Texte, BoutonsMessage Boutons, QWidget* Parent) override
    {
        if (Messages().size() == rang_)
            pendant_();
        return EnregistreurMessages::Afficher(Type, Texte, Boutons, Parent);
    }

private:
    int rang_;
    std::function<void()> pendant_;
};

const QString kTenuAilleurs = QStringLiteral("le tableau 3e A du dossier Troisième est ouvert dans une autre "
                                             "copie de Quarvelo, sur le poste POSTE-B.");
const QString kFermerPuisRecommencer
    = QStringLiteral("\nFermez ce tableau dans l'autre copie de Quarvelo, puis recommencez.");

class RemplacementJeu : public qvtest::InstallationTest
{
protected:
    // The set "3e A" of this workstation, registered and chosen in the
    // wizard, with its synthesis table; no previous copy.
    void Preparer()
    {
        QDir(Jeu("3")).removeRecursively();
        QDir(CheminTemp).removeRecursively();
        QDir().mkpath(CheminTemp);
        Installer({ { "Troisième", "3e A", 3, 12, "secret", 0 } });
        QFile table(Tableau());
        ASSERT_TRUE(table.open(QIODevice::WriteOnly));
        table.write("synthèse");
        table.close();
        ASSERT_TRUE(LireRegistreDonnees());
        VConsCourant = std::make_shared<TVCons>(*ChercherVCons(3, 12, 0));
        CheminJeuDonnees = Jeu("3/Cons12");
        boites->Vider();
    }
    QString Tableau() const { return Jeu("3/Cons12/Synth/Doss3/Synth.12"); }
    QString Archive()
    {
        const QString source = ailleurs.fichier("recu.d");
        if (!QFileInfo::exists(source)) {
            qvtest::EcrireContenuRecu(source, {});
            qvtest::ZipperContenu(source, ailleurs.fichier("recu.qvc"));
        }
        return ailleurs.fichier("recu.qvc");
    }
    bool RienDeballe() const { return QDir(CheminTemp).isEmpty(); }

    // A road that replaces or removes the set whole, with what it says when
    // refused, the answers it asks for, and what it leaves when it goes.
    struct Route
    {
        const char* nom;
        std::function<bool()> suivre;
        QString refus;
        int questions;
        bool deballeAvant; // only its content says which set it replaces
        std::function<void()> verifierFait;
    };
    std::vector<Route> Routes()
    {
        return {
            { "archive chargée sur le jeu", [this] { return ChargerArchiveJeu(Archive()); },
                kInstallationRefusee + kTenuAilleurs + kFermerPuisRecommencer, 0, false,
                [this] {
                    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
                    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("poste"));
                } },
            { "nouvelle synthèse déjà sur le poste", [this] { return ChargerNouveauJeu(Archive()); },
                kInstallationRefusee + kTenuAilleurs + kFermerPuisRecommencer, 1, true,
                [this] {
                    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("reçu"));
                    EXPECT_EQ(Marque(Jeu("3/ExC12")), Cp("poste"));
                } },
            { "suppression du jeu", [] { return SupprimerJeuCourant(QStringLiteral("secret")); },
                QStringLiteral("La synthèse 3e A n'a pas été supprimée : ") + kTenuAilleurs
                    + kFermerPuisRecommencer,
                2, false,
                [this] {
                    EXPECT_FALSE(QFileInfo::exists(Jeu("3/Cons12")));
                    EXPECT_EQ(RegistreEcrit(), qvtest::OctetsRegistre({}));
                } },
        };
    }
};

} // namespace

TEST_F(RemplacementJeu, RefuseSousUneAutreCopieQuiTientUnTableauPuisFaitQuandElleLeFerme)
{
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.nom);
        Preparer();
        const auto avant = FichiersSousDossier(Jeu("3"));
        const QByteArray registre = RegistreEcrit();
        auto autre = OuvrirAilleurs(Tableau());
        for (int i = 0; i < route.questions; ++i)
            boites->AjouterReponse(ReponseMessage::Oui);

        EXPECT_FALSE(route.suivre());
        EXPECT_EQ(boites->Textes(), QStringList { route.refus });
        EXPECT_EQ(FichiersSousDossier(Jeu("3")), avant);
        EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12")));
        EXPECT_EQ(RegistreEcrit(), registre);
        if (!route.deballeAvant) {
            EXPECT_TRUE(RienDeballe());
        }

        autre->Fermer();
        boites->Vider();
        for (int i = 0; i < route.questions; ++i)
            boites->AjouterReponse(ReponseMessage::Oui);
        EXPECT_TRUE(route.suivre());
        EXPECT_EQ(boites->Textes().size(), route.questions) << boites->Textes().join('\n').toStdString();
        route.verifierFait();
    }
}

// The user may take his time over a question: a copy that opens a table
// meanwhile is still found, once the answer is given.
TEST_F(RemplacementJeu, UnTableauOuvertAilleursPendantLaQuestionEstVuApresLaReponse)
{
    for (const Route& route : Routes()) {
        if (route.questions == 0)
            continue;
        for (int rang = 0; rang < route.questions; ++rang) {
            SCOPED_TRACE(std::string(route.nom) + ", question " + std::to_string(rang + 1));
            Preparer();
            const auto avant = FichiersSousDossier(Jeu("3"));
            const QByteArray registre = RegistreEcrit();
            std::unique_ptr<AutreCopieTableau> autre;
            auto boite
                = std::make_unique<BoitePendantQuestion>(rang, [&] { autre = OuvrirAilleurs(Tableau()); });
            BoitePendantQuestion* enregistreur = boite.get();
            for (int i = 0; i < route.questions; ++i)
                enregistreur->AjouterReponse(ReponseMessage::Oui);
            auto precedente = InstallerBoiteMessage(std::move(boite));

            const bool suivie = route.suivre();
            const QStringList textes = enregistreur->Textes();
            InstallerBoiteMessage(std::move(precedente));
            EXPECT_FALSE(suivie);
            ASSERT_TRUE(autre);
            ASSERT_EQ(textes.size(), route.questions + 1) << textes.join('\n').toStdString();
            EXPECT_EQ(textes.last(), route.refus);
            EXPECT_EQ(FichiersSousDossier(Jeu("3")), avant);
            EXPECT_FALSE(QFileInfo::exists(Jeu("3/ExC12")));
            EXPECT_EQ(RegistreEcrit(), registre);
        }
    }
}

// A table of the previous copy, which these roads delete, counts as well.
TEST_F(RemplacementJeu, UnTableauOuvertDansLaCopiePrecedenteCompteAussi)
{
    for (const Route& route : Routes()) {
        SCOPED_TRACE(route.nom);
        Preparer();
        qvtest::EcrireContenuRecu(Jeu("3/ExC12"), {.marque = "précédente"});
        const QString precedent = Jeu("3/ExC12/Synth/Doss3/Synth.12");
        ASSERT_TRUE(QFile(Tableau()).copy(precedent));
        const auto autre = OuvrirAilleurs(precedent);
        const auto avant = FichiersSousDossier(Jeu("3"));
        EXPECT_FALSE(route.suivre());
        EXPECT_EQ(boites->Textes(), QStringList{route.refus});
        EXPECT_EQ(FichiersSousDossier(Jeu("3")), avant);
        if (!route.deballeAvant) {
            EXPECT_TRUE(RienDeballe());
        }
    }
}

// An archive of the set that cannot take the place of the copy here leaves
// that copy's names and password to the wizard's next step: the check had
// taken the archive's.
TEST_F(RemplacementJeu, UneArchiveQuiNePrendPasSaPlaceLaisseAuJeuSonMotDePasse)
{
    QDir(Jeu("3")).removeRecursively();
    Installer({ { "Ancien nom", "3e A", 3, 12, "vieux", 0 } });
    ASSERT_TRUE(LireRegistreDonnees());
    VConsCourant = std::make_shared<TVCons>(*ChercherVCons(3, 12, 0));
    // Where the copy here should go stands a file that no deletion of a
    // folder removes.
    QFile bouchon(Jeu("3/ExC12"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();

    EXPECT_FALSE(ChargerArchiveJeu(Archive()));
    ASSERT_EQ(boites->Textes().size(), 1);
    EXPECT_TRUE(boites->Textes()[0].startsWith(QStringLiteral("Impossible d'installer les données reçues")));
    EXPECT_EQ(Marque(Jeu("3/Cons12")), Cp("poste"));
    EXPECT_EQ(VConsCourant->MotDePasse, QStringLiteral("vieux"));
    EXPECT_EQ(VConsCourant->NomDossier, QStringLiteral("Ancien nom"));
}

namespace {

// The restore, on the demonstration set: its synthesis 3A and the teacher
// table "3A Allemand LV2" of KELLER Anja.
class RestaurationSousUneAutreCopie : public qvtest::InstallationTest
{
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        InitialiserListesBase();
        ASSERT_TRUE(qvtest::OuvrirJeuDemoInstalle(QStringLiteral(QV_ARCHIVE_DEMO)));
        ChargerBase();
        archive = ailleurs.fichier("sauv.qvc");
        ASSERT_TRUE(EcrireCopieSauvegarde(archive, "échec"));
        jeu = QDir::cleanPath(CheminBase);
        boites->Vider();
    }
    void TearDown() override
    {
        LibererListesBase();
        InstallationTest::TearDown();
    }
    QString Ancienne() const
    {
        return CheminJeu(VConsCourant->NumDossier, VConsCourant->NumSelection, VConsCourant->Genre, true);
    }

    QString archive;
    QString jeu;
};

} // namespace

TEST_F(RestaurationSousUneAutreCopie, RienNEstDeballeNiRenommeEtChaqueTableauEstNomme)
{
    const auto synthese = OuvrirAilleurs(CheminBase + "Synth/Doss1/Synth.4");
    const auto professeur = OuvrirAilleurs(CheminBase + "Notes/Doss7/tableau.3");
    const auto avant = FichiersSousDossier(jeu);
    QString raison;
    EXPECT_FALSE(RestaurerSauvegarde(archive, {}, &raison));
    const QString tableaux
        = QStringLiteral("ces tableaux sont ouverts dans une autre copie de Quarvelo :\n"
                         "le tableau 3A Allemand LV2 du dossier KELLER   Anja, sur le poste POSTE-B ;\n"
                         "le tableau 3A du dossier Conseils de classe, sur le poste POSTE-B.");
    EXPECT_EQ(raison, QStringLiteral("2 tableaux de ce jeu de données sont ouverts dans une autre copie de Quarvelo."));
    EXPECT_EQ(boites->Textes(),
        QStringList { kRestaurationRefusee + tableaux
            + "\nFermez-les là où ils sont ouverts, puis recommencez." });
    EXPECT_EQ(FichiersSousDossier(jeu), avant);
    EXPECT_FALSE(QFileInfo::exists(Ancienne()));
    EXPECT_TRUE(QDir(CheminTemp).isEmpty());
    EXPECT_EQ(QDir::cleanPath(CheminBase), jeu);
}

// A table held in the previous copy (ExS) refuses the restore at its first
// look, under its own heading: nothing is unzipped.
TEST_F(RestaurationSousUneAutreCopie, UnTableauOuvertDansLaCopiePrecedenteRefuseAvantLExtraction)
{
    ASSERT_TRUE(QDir().mkpath(Ancienne() + "/Synth/Doss1"));
    ASSERT_TRUE(QFile::copy(jeu + "/Synth/Doss1/Synth.4", Ancienne() + "/Synth/Doss1/Synth.4"));
    const auto autre = OuvrirAilleurs(Ancienne() + "/Synth/Doss1/Synth.4");
    const auto avant = FichiersSousDossier(QFileInfo(jeu).absolutePath());
    bool deballe = false;
    EXPECT_FALSE(RestaurerSauvegarde(archive, [&](int, int) { deballe = true; }));
    EXPECT_FALSE(deballe);
    EXPECT_EQ(boites->Textes(),
              QStringList{kRestaurationRefusee
                          + "le tableau Synth.4 du dossier Synth/Doss1 est ouvert dans une autre copie de Quarvelo, "
                            "sur le poste POSTE-B."
                          + kFermerPuisRecommencer});
    EXPECT_TRUE(QDir(CheminTemp).isEmpty());
    EXPECT_EQ(FichiersSousDossier(QFileInfo(jeu).absolutePath()), avant);
}

// A copy that opens a table while the backup is being unzipped is found
// before anything is moved, in the copy in place or in the previous one
// (whose lists, here, name nothing: the file's place does); the set keeps
// its own password, which the check had taken from the backup.
TEST_F(RestaurationSousUneAutreCopie, UnTableauOuvertPendantLExtractionEstVuAvantLeRemplacement)
{
    const struct
    {
        const char* nom;
        bool precedente;
        QString tenu;
    } cas[] = {
        {"copie en place", false, QStringLiteral("le tableau 3A du dossier Conseils de classe")},
        {"copie précédente", true, QStringLiteral("le tableau Synth.4 du dossier Synth/Doss1")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QString tableau = jeu + "/Synth/Doss1/Synth.4";
        if (c.precedente) {
            ASSERT_TRUE(QDir().mkpath(Ancienne() + "/Synth/Doss1"));
            ASSERT_TRUE(QFile::copy(tableau, Ancienne() + "/Synth/Doss1/Synth.4"));
            tableau = Ancienne() + "/Synth/Doss1/Synth.4";
        }
        VConsCourant->MotDePasse = QStringLiteral("propre");
        const auto avant = FichiersSousDossier(QFileInfo(jeu).absolutePath());
        boites->Vider();
        std::unique_ptr<AutreCopieTableau> autre;
        QString raison;
        EXPECT_FALSE(RestaurerSauvegarde(
            archive,
            [&](int, int) {
                if (!autre)
                    autre = OuvrirAilleurs(tableau);
            },
            &raison));
        ASSERT_TRUE(autre);
        const QString tenu
            = c.tenu + QStringLiteral(" est ouvert dans une autre copie de Quarvelo, sur le poste POSTE-B.");
        EXPECT_EQ(raison, tenu);
        EXPECT_EQ(boites->Textes(), QStringList{kInstallationRefusee + tenu + kFermerPuisRecommencer});
        EXPECT_EQ(FichiersSousDossier(QFileInfo(jeu).absolutePath()), avant);
        EXPECT_EQ(VConsCourant->MotDePasse, QStringLiteral("propre"));
    }
}

// A lock that names no workstation yet names none; a long list is cut.
TEST(RaisonTableauxOuvertsAilleurs, SansPosteEtAuDelaDeDixTableaux)
{
    EXPECT_EQ(RaisonTableauxOuvertsAilleurs({{"3A", "Conseils de classe", {}}}),
        QStringLiteral("le tableau 3A du dossier Conseils de classe est ouvert dans une autre copie de Quarvelo."));
    std::vector<TableauOuvertAilleurs> tenus;
    for (int i = 1; i <= 12; ++i)
        tenus.push_back({QString::number(i), QStringLiteral("D"), {QStringLiteral("P"), std::nullopt, false}});
    const QStringList lignes = RaisonTableauxOuvertsAilleurs(tenus).split('\n');
    ASSERT_EQ(lignes.size(), 12);
    EXPECT_EQ(lignes[1], QStringLiteral("le tableau 1 du dossier D, sur le poste P ;"));
    EXPECT_EQ(lignes[10], QStringLiteral("le tableau 10 du dossier D, sur le poste P."));
    EXPECT_EQ(lignes[11], QStringLiteral("et 2 autres."));
}

namespace {

// A copy that has a table open through a view that keeps its lock to
// itself (bindfs, as a sandbox's portal; sshfs, as a workstation reaching
// the server's folder): the folder and the other views see the lock file,
// naming the copy's workstation, but not its flock. An opening from the
// other side leaves it, and the refusal counts the table, for as long as
// the copy lives, either way round; once it is gone (its number gone in
// this namespace) the next opening removes its lock.
void UnTableauOuvertParUneVueResteTenuPourLesAutres(qvtest::GenreVue Genre)
{
    qvtest::DossierTest d;
    d.ecrire("Notes/Doss7/tableau.3", "t");
    const qvtest::VueFuse vue(d.chemin(), Genre);
    if (!vue.Montee())
        GTEST_SKIP() << vue.Raison().toStdString();
    for (const bool porteurParLaVue : {true, false}) {
        SCOPED_TRACE(porteurParLaVue ? "le porteur par la vue" : "l'ouvreur par la vue");
        const QString porteur = porteurParLaVue ? vue.chemin() : d.chemin();
        const QString ouvreur = porteurParLaVue ? d.chemin() : vue.chemin();
        const QString tableau = ouvreur + "Notes/Doss7/tableau.3";
        const QString verrou = CheminVerrouTableau(tableau);
        auto copie = OuvrirAilleurs(porteur + "Notes/Doss7/tableau.3");
        ReprendreDossierDonnees(ouvreur);
        EXPECT_TRUE(QFileInfo::exists(verrou));
        EXPECT_TRUE(VerrouTableauTenuAilleurs(tableau));
        const auto tenus = TableauxOuvertsAilleurs({ouvreur});
        ASSERT_EQ(tenus.size(), 1u);
        EXPECT_EQ(tenus[0].Tableau, "tableau.3");
        EXPECT_EQ(tenus[0].Detenteur.Poste, "POSTE-B");
        copie->Tuer();
        ReprendreDossierDonnees(ouvreur);
        EXPECT_FALSE(QFileInfo::exists(verrou));
        EXPECT_TRUE(TableauxOuvertsAilleurs({ouvreur}).empty());
        OterMarqueUtilisation(tableau);
    }
}

} // namespace

TEST(VerrouParUneVue, UnTableauOuvertParBindfsResteTenuPourLesAutres)
{
    UnTableauOuvertParUneVueResteTenuPourLesAutres(qvtest::GenreVue::Bindfs);
}

TEST(VerrouParUneVue, UnTableauOuvertParSshfsResteTenuPourLesAutres)
{
    UnTableauOuvertParUneVueResteTenuPourLesAutres(qvtest::GenreVue::Sshfs);
}

namespace {

// A number no process of this namespace has any more.
pid_t NumeroDisparu()
{
    const pid_t enfant = ::fork();
    if (enfant == 0)
        ::_exit(0);
    ::waitpid(enfant, nullptr, 0);
    return enfant;
}

// Writes the lock file of Tableau as a holder whose flock this view does
// not see: its workstation's line, then Enregistrement; Age seconds old.
void EcrireVerrouVu(const QString& Tableau, const QByteArray& Enregistrement, qint64 Age)
{
    QFile verrou(CheminVerrouTableau(Tableau));
    ASSERT_TRUE(verrou.open(QIODevice::WriteOnly | QIODevice::Truncate));
    verrou.write("POSTE-B\n" + Enregistrement);
    verrou.close();
    const struct timespec dates[2] = {{::time(nullptr) - Age, 0}, {::time(nullptr) - Age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(CheminVerrouTableau(Tableau)).constData(), dates, 0), 0);
}

} // namespace

// A table lock whose flock looks free counts as its holder's until what it
// records proves that holder gone, or until it has not been kept young past
// the age bound; an old one still counts for the refusal while its table
// carries the in-use mark. The opening removes exactly what does not count.
TEST(VerrouParUneVue, UnVerrouLibreNeCompteQueSelonCeQuIlProuve)
{
    QString raison;
    const QString tmpfs = qvtest::RacineTmpfs(raison);
    if (tmpfs.isEmpty())
        GTEST_SKIP() << raison.toStdString();
    const QByteArray vivantParUneVue = ContenuTemoin(PosteEncode(), ::getpid(), false);
    const struct
    {
        const char* nom;
        QByteArray enregistrement;
        qint64 age;
        bool marque;
        bool compte;
        bool reste;
    } cas[] = {
        {"par une vue, vivant", vivantParUneVue, 0, false, true, true},
        {"par une vue, vivant, pas gardé jeune", vivantParUneVue, 2 * kAgeRestesAbandonnes, false, false, false},
        {"par une vue, vivant, pas gardé jeune, marqué", vivantParUneVue, 2 * kAgeRestesAbandonnes, true, true,
         false},
        {"par une vue, numéro disparu", ContenuTemoin(PosteEncode(), NumeroDisparu(), false), 0, true, false,
         false},
        {"vue sûre des deux côtés", ContenuTemoin(PosteEncode(), ::getpid(), true), 0, true, false, false},
        {"version précédente", QByteArray(), 0, false, true, true},
        {"version précédente, pas gardé jeune", QByteArray(), 2 * kAgeRestesAbandonnes, false, false, false},
        {"illisible", QByteArray("quarvelo-temoin 1\nposte x\n"), 0, false, true, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        qvtest::DossierTest d(tmpfs);
        d.ecrire("Synth/Doss1/Synth.4", "t");
        const QString tableau = d.fichier("Synth/Doss1/Synth.4");
        EcrireVerrouVu(tableau, c.enregistrement, c.age);
        if (c.marque)
            PoserMarqueUtilisation(tableau);
        EXPECT_EQ(TableauxOuvertsAilleurs({d.chemin()}).size(), c.compte ? 1u : 0u);
        ReprendreDossierDonnees(d.chemin());
        EXPECT_EQ(QFileInfo::exists(CheminVerrouTableau(tableau)), c.reste);
        OterMarqueUtilisation(tableau);
    }
}

// A user who may not signal the holder (kill() refused, EPERM) does not
// take its number for gone: the holder's lock, free to that user's view,
// stays, and so does a live run's witness, for that user's opening.
TEST(VerrouParUneVue, UnAutreUtilisateurNePrendPasUnNumeroVivantPourDisparu)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "another user is needed (root only)";
    qvtest::DossierTest d;
    ASSERT_EQ(::chmod(QFile::encodeName(d.chemin()).constData(), 0777), 0);
    d.ecrire("Synth/Doss1/Synth.4", "t");
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("Synth/Doss1")).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(d.fichier("Synth")).constData(), 0777), 0);
    const QString tableau = d.fichier("Synth/Doss1/Synth.4");
    // This process is the holder, through a view that keeps its lock.
    EcrireVerrouVu(tableau, ContenuTemoin(PosteEncode(), ::getpid(), false), 0);
    const pid_t porteur = ::getpid();
    const QString poste = PosteEncode();
    const QString temoin = NomTemoin(poste, porteur, QStringLiteral("autre0"));
    d.ecrire(temoin, ContenuTemoin(PosteEncode(), ::getpid(), false));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 022, [&] {
        const int dossier = ::open(QFile::encodeName(d.chemin()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const VieTemoin vie = JugerTemoin(dossier, QFile::encodeName(temoin), poste, porteur);
        ::close(dossier);
        return vie == VieTemoin::Incertaine && VerrouTableauTenuAilleurs(tableau);
    }));
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 022, [&] {
        ReprendreDossierDonnees(d.chemin());
        return true;
    }));
    EXPECT_TRUE(QFileInfo::exists(CheminVerrouTableau(tableau)));
    EXPECT_TRUE(QFileInfo::exists(d.fichier(temoin)));
}

namespace {

// "le 17/12/2026 à 14:05", as the messages say a moment.
QString Moment(qint64 Secondes)
{
    const QDateTime date = QDateTime::fromSecsSinceEpoch(Secondes);
    return "le " + date.toString("dd/MM/yyyy") + " à " + date.toString("hh:mm");
}

qint64 DateChangement(const QString& Chemin)
{
    struct stat etat {};
    return ::stat(QFile::encodeName(Chemin).constData(), &etat) == 0 ? qint64(etat.st_mtim.tv_sec) : 0;
}

} // namespace

// A lock free to this view, its holder alive through another view or
// killed there, cannot be closed on request: the refusal names its
// workstation and its last sign of life, and says when it is let go if
// that copy is gone (an hour later, or, that hour past while its table
// stays marked, at the set's next opening).
TEST(VerrouParUneVue, LeRefusDitLeDernierSigneDeVieEtQuandLeTableauEstLibere)
{
    auto enregistreur = std::make_unique<EnregistreurMessages>();
    EnregistreurMessages* boites = enregistreur.get();
    auto precedente = InstallerBoiteMessage(std::move(enregistreur));
    const QByteArray vivantParUneVue = ContenuTemoin(PosteEncode(), ::getpid(), false);
    qvtest::DossierTest d;
    d.ecrire("Synth/Doss1/Synth.4", "t");
    d.ecrire("Synth/Doss1/Synth.5", "t");
    const QString jeune = d.fichier("Synth/Doss1/Synth.4");
    const QString ancien = d.fichier("Synth/Doss1/Synth.5");
    EcrireVerrouVu(jeune, vivantParUneVue, 600);
    const qint64 rajeuni = DateChangement(CheminVerrouTableau(jeune));
    const QString fermer = QStringLiteral("Fermez ce tableau dans l'autre copie de Quarvelo, puis recommencez.");

    QString raison;
    EXPECT_TRUE(RefuserSiTableauxOuvertsAilleurs({d.chemin()}, "Refusé : ", &raison));
    const QString tenu = "le tableau Synth.4 du dossier Synth/Doss1 est ouvert dans une autre copie de Quarvelo, "
                         "sur le poste POSTE-B (dernier signe de vie " + Moment(rajeuni) + ").";
    EXPECT_EQ(boites->Textes(), QStringList{"Refusé : " + tenu + "\n" + fermer
                                            + " Si cette copie n'est plus ouverte, le tableau sera libéré "
                                            + Moment(rajeuni + kAgeRestesAbandonnes) + "."});
    EXPECT_EQ(raison, tenu);

    boites->Vider();
    QFile::remove(CheminVerrouTableau(jeune));
    EcrireVerrouVu(ancien, vivantParUneVue, 2 * kAgeRestesAbandonnes);
    PoserMarqueUtilisation(ancien);
    const qint64 vieux = DateChangement(CheminVerrouTableau(ancien));
    EXPECT_TRUE(RefuserSiTableauxOuvertsAilleurs({d.chemin()}, "Refusé : "));
    EXPECT_EQ(boites->Textes(),
              QStringList{"Refusé : le tableau Synth.5 du dossier Synth/Doss1 est ouvert dans une autre copie de "
                          "Quarvelo, sur le poste POSTE-B (dernier signe de vie " + Moment(vieux) + ").\n" + fermer
                          + " Si cette copie n'est plus ouverte, le tableau sera libéré à la prochaine ouverture de "
                            "ce jeu de données."});

    boites->Vider();
    EcrireVerrouVu(jeune, vivantParUneVue, 600);
    EXPECT_TRUE(RefuserSiTableauxOuvertsAilleurs({d.chemin()}, "Refusé : "));
    ASSERT_EQ(boites->Textes().size(), 1);
    EXPECT_TRUE(boites->Textes()[0].endsWith(
        "\nFermez-les là où ils sont ouverts, puis recommencez. Ceux d'une copie qui n'est plus ouverte seront "
        "libérés une heure après son dernier signe de vie. Ceux dont le dernier signe de vie date de plus d'une heure "
        "seront libérés à la prochaine ouverture de ce jeu de données."))
        << boites->Textes()[0].toStdString();
    OterMarqueUtilisation(ancien);
    InstallerBoiteMessage(std::move(precedente));
}
