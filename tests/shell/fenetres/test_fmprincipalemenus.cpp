/*
 * Checks that the main window's actions, tool-bar buttons and background follow the program state:
 * child windows present, table open, options, files near the program. A test sets globals or adds
 * a plain widget bearing a child window's object name, calls one of the window's refresh methods,
 * then reads the actions back. The checks read the state left by the last refresh, so a change of
 * state must be followed by a call. The open table is a global that the fixture sets aside and
 * puts back.
 */
#include "shell/fenetres/fmprincipale.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/servicesfenetres.h"
#include "commun/gardes.h"
#include "shell/fenetres/fmpatientez.h"
#include "shell/fenetres/servicesfenetresqt.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The main window, never shown, on a program state each test sets; the
// globals come back at the end.
class MenusPrincipale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NiveauAcces = 2;
        // The open year, 24-25, differs from the current one, 25-26, so the command that returns
        // to the current year is available and reads "2025 - 2026".
        AnneeDebut = "24";
        AnneeFin = "25";
        AnneeEnCoursDebut = "25";
        AnneeEnCoursFin = "26";
        ModeUniversite = false;
        CheminProgramme = dossier_.path() + "/";
        // The member starts null, so a test begins with no open table. The second swap, in
        // TearDown, puts the former table back and leaves the test's own one in the member, which
        // destroys it.
        std::swap(tableauAvant_, TableauOuvert);
    }
    void TearDown() override { std::swap(tableauAvant_, TableauOuvert); }

    // A bare widget is enough, as the window recognises its children by object name. The area's
    // frame owns it.
    QWidget* Fille(const QString& Nom)
    {
        auto* fille = new QWidget;
        fille->setObjectName(Nom);
        fenetre_.ZoneMdi()->addSubWindow(fille);
        return fille;
    }
    // Looks through the tool bars for the button that stands for an action. The result is null for
    // an action on no bar, so callers name one that has a button.
    QWidget* Bouton(const char* Nom)
    {
        QAction* action = fenetre_.Action(Nom);
        for (QToolBar* barre : fenetre_.findChildren<QToolBar*>())
            if (QWidget* bouton = barre->widgetForAction(action))
                return bouton;
        return nullptr;
    }

    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<QString> debut_{AnneeDebut}, fin_{AnneeFin}, enCoursDebut_{AnneeEnCoursDebut},
        enCoursFin_{AnneeEnCoursFin}, programme_{CheminProgramme};
    qvtest::Garder<bool> universite_{ModeUniversite};
    qvtest::Garder<TFichierOptions> options_{Options};
    std::unique_ptr<TGrilleTableau> tableauAvant_;
    QTemporaryDir dossier_;
    // Declared last and so destroyed first, while the folder, the table and the test's globals
    // still exist.
    TfmPrincipale fenetre_;
};

} // namespace

TEST_F(MenusPrincipale, AccueilPuisBasesArriventAuxMenusEtAuxBoutons)
{
    Options.InfoEnCours = true;
    fenetre_.ActualiserMenusAccueil();
    QAction* annee = fenetre_.Action("mnChargerAnneeEnCours");
    EXPECT_TRUE(annee->isEnabled());
    EXPECT_EQ(annee->text(), QString("Revenir à l'année en cours 2025 - 2026"));
    EXPECT_FALSE(fenetre_.Action("mnSUP")->isVisible());
    EXPECT_FALSE(fenetre_.Action("mnElevesRegr")->isEnabled()); // no class yet
    EXPECT_TRUE(fenetre_.FondAffiche());
    EXPECT_TRUE(Bouton("tbImprimer")->isEnabled());
    EXPECT_FALSE(Bouton("tbApercu")->isEnabled());
    EXPECT_FALSE(fenetre_.Action("cbInfoCours")->isEnabled());
    // Checked follows the option, enabled follows the window state: here the item is ticked yet
    // greyed.
    EXPECT_TRUE(fenetre_.Action("cbInfoCours")->isChecked());

    // The students editor comes: the bases state, through the services as
    // the editor's own code reaches it.
    QWidget* eleves = Fille("fmElevesRegr");
    auto* filtre = new QLineEdit("Latin", eleves);
    filtre->setObjectName("edFiltreRgr");
    // Takes the current services out and keeps them. They go back at the end, since the ones
    // installed next refer to this fixture's window and would outlive it.
    auto precedents = InstallerServicesFenetres(nullptr);
    InstallerServicesFenetresQt(&fenetre_);
    ServicesFenetres().ActualiserMenusBases();
    EXPECT_FALSE(fenetre_.FondAffiche());
    EXPECT_TRUE(Bouton("tbImprimer")->isEnabled());
    EXPECT_TRUE(Bouton("tbApercu")->isEnabled());
    EXPECT_TRUE(fenetre_.Action("mnAperuavantimpression")->isEnabled());
    EXPECT_FALSE(fenetre_.Action("mnInitQv")->isEnabled());
    EXPECT_TRUE(fenetre_.Action("cbInfoCours")->isEnabled());

    ServicesFenetres().ActualiserMenusImpression(2, "4e A", "Latin");
    EXPECT_EQ(fenetre_.Action("mnAperuavantimpression1")->text(), QString("de la liste d'élèves de Latin"));
    InstallerServicesFenetres(std::move(precedents));
    delete fmPatientez.data();
}

TEST_F(MenusPrincipale, UneSyntheseOuverteDonneSesApercusAuxMenusDuTableau)
{
    TableauOuvert = std::make_unique<TGrilleTableau>();
    TableauOuvert->SetTypeTableau(TypeTableau::SyntheseClasse);
    QWidget* tableau = Fille("fmTableau");
    // The context menu hangs under the table widget, where the main window has to find it and its
    // item by name.
    auto* contexte = new QMenu(tableau);
    contexte->setObjectName("mnContextEleve");
    QAction* bulletin = contexte->addAction("Aperçu du bulletin");
    bulletin->setObjectName("mnApercuBullEl");
    // Disabled first, so that finding it enabled later proves the refresh did it.
    bulletin->setEnabled(false);

    fenetre_.ActualiserMenusTableau();
    EXPECT_TRUE(fenetre_.Action("mnEdition")->isEnabled());
    EXPECT_TRUE(Bouton("tbEnregistrer")->isEnabled());
    EXPECT_FALSE(Bouton("tbOuvrir")->isEnabled());
    EXPECT_FALSE(fenetre_.Action("mnClasses")->isEnabled());

    // The two names are joined by three spaces in the texts: "DURAND" and "Léa" give "DURAND
    // Léa".
    fenetre_.ActualiserMenusImpression(5, "DURAND", "Léa");
    EXPECT_TRUE(bulletin->isEnabled());
    EXPECT_EQ(bulletin->text(), QString("Aperçu du bulletin papier de DURAND   Léa"));
    EXPECT_EQ(fenetre_.Action("mnApRelEleve")->text(), QString("du relevé de notes de DURAND   Léa"));
    auto* pmApercu = fenetre_.findChild<QMenu*>("pmApercu");
    ASSERT_TRUE(pmApercu);
    for (QAction* item : pmApercu->actions())
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(MenusPrincipale, VideosSelonLeLecteurAuPresDuProgramme)
{
    fenetre_.ActualiserMenusAccueil();
    EXPECT_FALSE(fenetre_.Action("mnVideos")->isEnabled());
    ASSERT_TRUE(QDir(dossier_.path()).mkpath("Videos"));
    // An empty file will do: its presence is what enables the menu, once the refresh below has
    // looked again.
    QFile lecteur(dossier_.path() + "/Videos/LLP3.jar");
    ASSERT_TRUE(lecteur.open(QIODevice::WriteOnly));
    lecteur.close();
    fenetre_.ActualiserMenusVideos();
    EXPECT_TRUE(fenetre_.Action("mnVideos")->isEnabled());
}

TEST_F(MenusPrincipale, DisposerBarresOutilsSuitLesPreferences)
{
    const QStringList noms{"tbStandard", "tblBases", "ToolBarDivers", "ToolBarGraphiques", "ToolBarOutils"};
    // Every bar is turned off first, so the result does not depend on the default options.
    Options.BarreStandard = Options.BarreBases = Options.BarreDossiers = Options.BarreGraphiques =
        Options.BarreOutils = false;
    fenetre_.DisposerBarresOutils();
    // The window is never shown, so isVisible() would be false for all the bars; isHidden() tells
    // whether the bar itself was hidden.
    for (const QString& nom : noms)
        EXPECT_TRUE(fenetre_.findChild<QToolBar*>(nom)->isHidden()) << nom.toStdString();

    Options.BarreStandard = true;
    Options.BarreOutils = true;
    fenetre_.DisposerBarresOutils();
    for (const QString& nom : noms) {
        const bool visible = nom == "tbStandard" || nom == "ToolBarOutils";
        EXPECT_EQ(fenetre_.findChild<QToolBar*>(nom)->isHidden(), !visible) << nom.toStdString();
    }
}

TEST_F(MenusPrincipale, ApresUnChangementDAccesLEtatDeLaFenetreRestante)
{
    Fille("fmDossiersBulletins");
    fenetre_.ActualiserMenusApresAcces(false);
    EXPECT_FALSE(fenetre_.FondAffiche());
    EXPECT_TRUE(fenetre_.Action("mnVider1")->isEnabled()); // folders state only
    fenetre_.ActualiserMenusApresAcces(true);
    // With true the home state comes back although the folders window is still in the area; with
    // false, above, that window decided the state.
    EXPECT_TRUE(fenetre_.FondAffiche());
    EXPECT_FALSE(fenetre_.Action("mnVider1")->isEnabled());
}
