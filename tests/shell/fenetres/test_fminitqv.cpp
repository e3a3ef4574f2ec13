// The Initialisations window on a copy of the demonstration set: only the
// photo folder can be chosen and stored; and the reload of the current
// school year from the program folder.
#include "principaledemotest.h"

#include "base/fichiersbase.h"
#include "base/listesbase.h"
#include "base/lignesparametres.h"
#include "base/optionsbase.h"
#include "commun/commeunautre.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/anneescolaire.h"
#include "shell/demarrage.h"
#include "shell/fenetres/fminitqv.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <memory>

using namespace qv;

namespace {

// Fixture that replaces the window's static file chooser with one that answers from reponse and
// notes each starting folder in departs. No real file dialog opens, so a test picks its answer
// before clicking a browse button.
class InitQVTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        // Done after the base SetUp so that it takes the CheminBase of the copied set; the tests
        // then find the options file in that folder.
        CheminParametres = CheminBase;
        precedent_ = TfmInitQV::ChoisirFichierPhoto;
        TfmInitQV::ChoisirFichierPhoto = [this](QWidget*, const QString& Depart) {
            departs.append(Depart);
            // An empty reponse, its value until a test sets it, plays the part of a cancelled
            // browse.
            return reponse;
        };
    }
    void TearDown() override
    {
        // The replacement captures this, so it must not stay in the static member once the fixture
        // is gone.
        TfmInitQV::ChoisirFichierPhoto = precedent_;
        // Deleted while the main window it was built on still exists. If a test has already
        // deleted it, the QPointer is null and the delete does nothing.
        delete fenetre.data();
        PrincipaleDemoTest::TearDown();
    }
    void Ouvrir()
    {
        fenetre = new TfmInitQV(principale.get());
        // The tests read the window after it closes, for instance isVisible(), so closing must not
        // delete it.
        fenetre->setAttribute(Qt::WA_DeleteOnClose, false);
        fenetre->show();
    }

    QPointer<TfmInitQV> fenetre;
    QStringList departs;
    QString reponse;

private:
    // These guards are built with the fixture, before SetUp changes the paths, and destroyed after
    // TearDown, so they cover the whole test.
    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<QString> programme_{CheminProgramme};
    qvtest::Garder<QString> annee_{CheminAnneeScolaire};
    qvtest::Garder<QString> debut_{AnneeDebut};
    qvtest::Garder<QString> fin_{AnneeFin};
    std::function<QString(QWidget*, const QString&)> precedent_;
};

} // namespace

TEST_F(InitQVTest, LeDossierDesPhotosChoisiEstEnregistre)
{
    Ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Initialisations"));
    EXPECT_EQ(fenetre->size(), QSize(690, 486));
    EXPECT_EQ(fenetre->pcinit->currentIndex(), 0);
    EXPECT_EQ(fenetre->pcinit->tabText(0), QStringLiteral("Définition des chemins d'accès"));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(fenetre->pcinit->isTabVisible(i)) << i;
    EXPECT_FALSE(fenetre->btnEnregTout->isVisibleTo(fenetre));
    for (QLineEdit* boite : {fenetre->EDchr, fenetre->edPEl, fenetre->edbaseGEP, fenetre->edAbsGEP, fenetre->edText})
        EXPECT_FALSE(boite->isEnabled());
    // Indexes 0 to 4 go with the disabled path boxes; index 5 is the photo folder's browse button,
    // used by all the tests that choose a folder.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(fenetre->BoutonsParcourir[i]->isEnabled());
    EXPECT_TRUE(fenetre->BoutonsParcourir[5]->isEnabled());
    EXPECT_TRUE(fenetre->edPhoto->isReadOnly());
    EXPECT_TRUE(fenetre->edPhoto->text().isEmpty() || fenetre->edPhoto->text().endsWith(u'\\'));
    fenetre->wbxAide->click();
    EXPECT_EQ(ContexteAide, 22);
    messages->Vider(); // no help file beside the tests
    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE"));

    // A cancelled browse changes nothing.
    fenetre->BoutonsParcourir[5]->click();
    EXPECT_FALSE(fenetre->InitialisationsModifiees);
    // The chooser returns a file, but only its folder is kept: "photos 2026/DUPONT.jpg" must
    // become the Windows form of "photos 2026" with a closing backslash.
    reponse = dossier.chemin() + QStringLiteral("photos 2026/DUPONT.jpg");
    fenetre->BoutonsParcourir[5]->click();
    EXPECT_TRUE(fenetre->InitialisationsModifiees);
    const QString attendu = CheminVersWindows(dossier.chemin() + QStringLiteral("photos 2026")) + QStringLiteral("\\");
    EXPECT_EQ(fenetre->edPhoto->text(), attendu);
    fenetre->btnEnregChemins->click();
    EXPECT_FALSE(fenetre->InitialisationsModifiees);
    // Emptied in memory so that the value compared below can only come from the file just saved.
    Options.DossierPhotos.clear();
    ASSERT_TRUE(LireOptionsBase(CheminBase));
    EXPECT_EQ(Options.DossierPhotos, attendu);
    // Nothing is left to save, so the window closes without a question; the empty message list
    // shows it.
    fenetre->btnAnnuler->click();
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
    EXPECT_FALSE(fenetre->isVisible());
}

// The data set's options file is another user's private file: its read
// says so with its path and reason, and the photo folder chosen is not
// saved over it with the options in memory; the change stays to be made.
TEST_F(InitQVTest, UnFichierDOptionsIllisibleNEstPasRemplace)
{
    const QString chemin = CheminFichierParametres(CheminBase, QStringLiteral("qvoption.env"));
    // Read before the file is made unreadable, to compare byte for byte at the end of the test.
    const QByteArray contenu = qvtest::LireFichierIllisible(chemin);
    ASSERT_FALSE(contenu.isEmpty());
    QString raison;
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, contenu, raison))
        GTEST_SKIP() << raison.toStdString();
    // The settings beside it are the other user's to read and write.
    ASSERT_EQ(::chmod(QFile::encodeName(CheminFichierParametres(CheminBase, QStringLiteral("quarvelg.env"))).constData(),
                      0666),
              0);
    {
        // The other identity lasts for this block only; the final read of the file and the closing
        // of the window come after it ends.
        qvtest::CommeUnAutre autre;
        messages->Vider();
        // Opening the window reads the options file, so the read error is expected at once, before
        // any click.
        Ouvrir();
        EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Erreur dans la lecture du fichier qvoption.env :  (")
                                                  + chemin + QStringLiteral(") Accès refusé.")})
            << messages->Textes().join(u'|').toStdString();
        messages->Vider();
        reponse = dossier.chemin() + QStringLiteral("photos/DUPONT.jpg");
        fenetre->BoutonsParcourir[5]->click();
        fenetre->btnEnregChemins->click();
        EXPECT_EQ(messages->Textes(),
                  QStringList{QStringLiteral("Erreur dans l'enregistrement du fichier qvoption.env :  (") + chemin
                              + QStringLiteral(") Accès refusé.")});
        // The flag stays set after the refused save, which is why closing the window later asks
        // its question.
        EXPECT_TRUE(fenetre->InitialisationsModifiees);
    }
    EXPECT_EQ(qvtest::LireFichierIllisible(chemin), contenu);
    // The answer is queued before the click because the question is asked, and answered, inside
    // it.
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->btnAnnuler->click();
}

TEST_F(InitQVTest, FermerSansEnregistrerDemande)
{
    const QByteArray avant = dossier.lire(QStringLiteral("demo/qvoption.env"));
    Ouvrir();
    reponse = dossier.chemin() + QStringLiteral("ailleurs/X.bmp");
    fenetre->BoutonsParcourir[5]->click();
    messages->AjouterReponse(ReponseMessage::Non);
    fenetre->btnAnnuler->click();
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Voulez-vous enregistrer les modifications ? ")});
    EXPECT_FALSE(fenetre->isVisible());
    // The bytes on disk, not the options in memory, show that No wrote nothing.
    EXPECT_EQ(dossier.lire(QStringLiteral("demo/qvoption.env")), avant);

    // Yes saves before closing.
    Ouvrir();
    // reponse still holds "ailleurs/X.bmp", so the folder refused a moment ago is chosen again and
    // makes a new pending change.
    fenetre->BoutonsParcourir[5]->click();
    messages->AjouterReponse(ReponseMessage::Oui);
    fenetre->btnAnnuler->click();
    EXPECT_NE(dossier.lire(QStringLiteral("demo/qvoption.env")), avant);
}

TEST_F(InitQVTest, UnEnregistrementQuiEchoueGardeLeChangementAFaire)
{
    // The options file marked in use (root would write it all the same: the
    // mark is checked), then a disk that takes nothing.
    const QString options = dossier.fichier(QStringLiteral("demo/qvoption.env"));
    // Each entry sets up one failure and returns the object that keeps it going. The mark stays on
    // the file by itself, so the first entry returns a null pointer; the second refuses every
    // write with ENOSPC for as long as its object lives.
    const std::function<std::unique_ptr<qvtest::EcritureRefusee>()> pannes[] = {
        [&] {
            EXPECT_TRUE(PoserMarqueUtilisation(options));
            EXPECT_TRUE(EstMarqueUtilisation(options));
            return std::unique_ptr<qvtest::EcritureRefusee>();
        },
        [] { return std::make_unique<qvtest::EcritureRefusee>([](const QString&, unsigned long) { return true; }, ENOSPC); },
    };
    for (const auto& panne : pannes) {
        // Takes off the mark set by the previous pass, so that the second pass meets the disk
        // failure alone.
        OterMarqueUtilisation(options);
        Ouvrir();
        const QString avant = Options.DossierPhotos;
        reponse = dossier.chemin() + QStringLiteral("photos 2026/DUPONT.jpg");
        fenetre->BoutonsParcourir[5]->click();
        const QString choisi = fenetre->edPhoto->text();
        // Taken before the failure is set up and compared after both failed saves, so a file left
        // behind by either of them would show.
        const auto fichiers = qvtest::FichiersSousDossier(dossier.chemin());
        // Held until the end of the pass: the save tried on closing must fail as well as the one
        // from the button.
        const auto disque = panne();
        messages->Vider();
        fenetre->btnEnregChemins->click();
        ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
        EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier qvoption.env")))
            << messages->Textes()[0].toStdString();
        EXPECT_TRUE(fenetre->InitialisationsModifiees);
        // After a failed save the option in memory is the old folder while the box still shows the
        // new one, so the user can try again without choosing anew.
        EXPECT_EQ(Options.DossierPhotos, avant);
        EXPECT_EQ(fenetre->edPhoto->text(), choisi);

        // Yes on closing fails the same way: the window stays on the choice.
        messages->AjouterReponse(ReponseMessage::Oui);
        fenetre->btnAnnuler->click();
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_TRUE(fenetre->InitialisationsModifiees);
        EXPECT_EQ(Options.DossierPhotos, avant);
        EXPECT_EQ(qvtest::FichiersSousDossier(dossier.chemin()), fichiers);

        // No closes, as before.
        messages->AjouterReponse(ReponseMessage::Non);
        fenetre->btnAnnuler->click();
        EXPECT_FALSE(fenetre->isVisible());
        EXPECT_EQ(Options.DossierPhotos, avant);
        // The next pass opens its own window. Deleting through the QPointer leaves it null, so
        // TearDown has nothing to delete twice.
        delete fenetre.data();
    }
}

TEST_F(InitQVTest, UneAnneeDontLesElevesSupprimesSontIllisiblesSOuvreEtLeDit)
{
    CheminProgramme = dossier.chemin() + QStringLiteral("programme/");
    const QString annee = AnneeEnCoursDebut;
    // The folders carry the first year of the school year: with "20" this would be
    // programme/QVA20/BD20/, under CheminProgramme, where the load looks.
    const QString base = QStringLiteral("programme/QVA") + annee + QStringLiteral("/BD") + annee + u'/';
    qvtest::CopierJeuDemo(dossier, base);
    // Three bytes are too few for this file, so its read ends with the unexpected-end message
    // checked below.
    dossier.ecrire(base + QStringLiteral("Quarvelo.db8"), "abc");
    messages->Vider();
    // The files read after it are read all the same, not left as they were.
    ListeNiveaux.clear();
    ListeSynth.clear();
    ASSERT_TRUE(ChargerAnneeScolaire(annee, false));
    // Exactly one message: the damaged file is reported, yet the load still returns true.
    EXPECT_EQ(messages->Textes(), QStringList{kErreurLectureElevesSupprimes + kFinFichierInattendue});
    EXPECT_FALSE(ListeEleves.empty());
    EXPECT_FALSE(ListeNiveaux.empty());
    EXPECT_FALSE(ListeSynth.empty());
    // The load must leave the damaged file as it found it, not write an empty list over it.
    EXPECT_EQ(dossier.lire(base + QStringLiteral("Quarvelo.db8")), QByteArray("abc"));
}

TEST_F(InitQVTest, RevenirALAnneeEnCours)
{
    CheminProgramme = dossier.chemin() + QStringLiteral("programme/");
    // The program folder itself must exist for the year's folders to be made in it; the last part
    // of the test leaves it out on purpose.
    ASSERT_TRUE(QDir().mkpath(CheminProgramme));
    // Starting years that the checks can tell from the current one: No must leave "20" in place,
    // Yes must replace both.
    AnneeDebut = QStringLiteral("20");
    AnneeFin = QStringLiteral("21");
    const QString annee = AnneeEnCoursDebut;

    // No base for the current year yet: an empty one, said so.
    messages->AjouterReponse(ReponseMessage::Non);
    principale->mnChargerAnneeEnCoursClick();
    EXPECT_EQ(messages->Textes().last(), QuestionChargerAnnee(AnneeEnCoursDebut, AnneeEnCoursFin));
    EXPECT_EQ(AnneeDebut, QStringLiteral("20"));
    messages->AjouterReponse(ReponseMessage::Oui);
    principale->mnChargerAnneeEnCoursClick();
    // The question comes first and this notice after it, hence the look at the last message only.
    EXPECT_EQ(messages->Textes().last(), kAucuneDonneeAnnee);
    const QString base = CheminProgramme + QStringLiteral("QVA") + annee + QStringLiteral("/BD") + annee + u'/';
    EXPECT_EQ(CheminBase, base);
    EXPECT_EQ(CheminAnneeScolaire, CheminProgramme + QStringLiteral("QVA") + annee + u'/');
    EXPECT_TRUE(ExisteDossier(base));
    EXPECT_EQ(AnneeDebut, AnneeEnCoursDebut);
    EXPECT_EQ(AnneeFin, AnneeEnCoursFin);
    EXPECT_TRUE(ListeEleves.empty());

    // With a base there, it is loaded.
    ASSERT_TRUE(QDir(base).removeRecursively());
    // This relative path names the same folder as base, because CheminProgramme lies under the
    // test folder. The empty base made above was removed first, so only the copied set is there.
    qvtest::CopierJeuDemo(dossier, QStringLiteral("programme/QVA") + annee + QStringLiteral("/BD") + annee + u'/');
    messages->Vider();
    // Called directly rather than through the menu, so no question is asked and the message list
    // must stay empty.
    ASSERT_TRUE(ChargerAnneeScolaire(annee, false));
    EXPECT_TRUE(messages->Textes().isEmpty()) << messages->Textes().join(u'|').toStdString();
    EXPECT_FALSE(ListeEleves.empty());

    // Folders that cannot be made: the message, and the program stops.
    CheminProgramme = dossier.chemin() + QStringLiteral("absent/sous/");
    {
        // While this object lives, the program's stop arrives as an ArretDemande exception, which
        // lets the test go on and read the message.
        qvtest::ArretIntercepte arret;
        messages->AjouterReponse(ReponseMessage::Oui);
        EXPECT_THROW(principale->mnChargerAnneeEnCoursClick(), qvtest::ArretDemande);
    }
    EXPECT_TRUE(messages->Textes().last().startsWith(QStringLiteral("Impossible de créer le répertoire ")));
}
