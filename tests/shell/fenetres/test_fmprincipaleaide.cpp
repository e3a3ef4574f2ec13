/*
 * Triggers the help and web commands of the main window and compares what they ask the desktop to
 * open with the expected address or path. The fixture gives them a temporary program folder with
 * small placeholder files, known site addresses and a help file, then records openings and
 * messages instead of showing them. Other tests follow the help topic from the global context to
 * the help system, and check the closing of child windows, the reuse of the about box and the
 * thickness of a moved toolbar.
 */
#include "shell/fenetres/dlgacces.h"
#include "shell/fenetres/fmaboutkt.h"
#include "shell/fenetres/fmprincipale.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "commun/attentes.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/ouverturesenregistrees.h"
#include "shell/systemeaide.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The main window over a program folder of its own, with the help file
// and the videos installed, and the desktop's openings recorded.
class MenusAide : public ::testing::Test
{
protected:
    // Runs after the members are built, so the window already exists when the path and addresses
    // change; its commands have to read them when triggered, not keep copies from construction.
    void SetUp() override
    {
        CheminProgramme = programme.chemin();
        Options.AdresseSiteWeb = QStringLiteral("https://www.zeq.fr");
        Options.AdresseAssistance = QStringLiteral("https://assistance.zeq.fr");
        programme.ecrire("aideqv12.chm", "ITSF");
        programme.ecrire("videos/llp3.jar", "jar");
        programme.ecrire("videos/vdbajel.htm", "<html></html>");
        SystemeAide.DefinirFichier(programme.fichier("aideqv12.chm"));
    }
    // No guard covers the help system, so its file is cleared here, while the temporary folder
    // still exists.
    void TearDown() override { SystemeAide.DefinirFichier(QString()); }

    qvtest::DossierTest programme;
    qvtest::BoitesEnregistrees messages;
    qvtest::OuverturesEnregistrees ouvertures;
    // Each guard takes the value before SetUp changes it. Members are destroyed in reverse order,
    // so the window, declared last, goes before the globals are restored.
    qvtest::Garder<QString> cheminProgramme_{CheminProgramme};
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<int> contexte_{ContexteAide};
    TfmPrincipale fenetre;
};

QMdiSubWindow* AjouterFenetreFille(TfmPrincipale& Fenetre)
{
    QMdiSubWindow* enfant = Fenetre.ZoneMdi()->addSubWindow(new QWidget);
    enfant->setAttribute(Qt::WA_DeleteOnClose);
    enfant->show();
    // Made active explicitly because the help command behaves differently with and without a child
    // window.
    Fenetre.ZoneMdi()->setActiveSubWindow(enfant);
    return enfant;
}

} // namespace

TEST_F(MenusAide, ChaqueCommandeOuvreSaPage)
{
    const QString site = "https://www.zeq.fr";
    const std::pair<const char*, QString> cas[] = {
        {"ZEQsurleweb1", site},
        {"ClubZEQ1", site + "/zeq/page.asp?page=club"},
        {"unesousversion1", site + "/produits/qv.asp"},
        {"Questionsrponses1", site + "/support/faqlistquest.asp"},
        {"mnmanuelQV", site + "/zeq/page.asp?page=qvmanuel"},
        {"mnLogoQV", site + "/zeq/page.asp?page=qventete"},
        {"Services1", site},
        {"Dmos1", site + "/support/teledemo.asp"},
        {"Documentation1", site + "/zeq/page.asp?page=docs"},
        {"Tarifs1", site + "/zeq/page.asp?page=tarif"},
        {"LettredinformationZEQ1", site + "/zeq/page.asp?page=lettre"},
        {"mnPriseEnMain", "https://assistance.zeq.fr/code"},
        {"mnRepInstall", QDir(programme.chemin()).absolutePath()},
        {"mnVAjoutEl", programme.fichier("videos/videosqv.htm")},
        {"mnSommairedelaide1", programme.fichier("aideqv12.chm")},
    };
    for (const auto& [nom, adresse] : cas) {
        QAction* action = fenetre.Action(nom);
        ASSERT_TRUE(action) << nom;
        // Emptied before each trigger, so the comparison proves that this command opened exactly
        // one address. For example, mnLogoQV must leave only the site address followed by
        // /zeq/page.asp?page=qventete.
        ouvertures->Vider();
        action->trigger();
        EXPECT_EQ(ouvertures.Textes(), QStringList{adresse}) << nom;
    }
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();

    EXPECT_EQ(fenetre.Action("mnSommairedelaide1")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(fenetre.Action("mnPriseEnMain")->text(), QString("&Prise en main à distance..."));
    EXPECT_EQ(fenetre.Action("mnVBqAppr")->text(), QString("Banque d'appréciations"));
    EXPECT_FALSE(fenetre.Action("mnMiseAJour")->isEnabled());
    EXPECT_FALSE(fenetre.Action("mnAnimation")->isEnabled());
}

TEST_F(MenusAide, AideSansFenetreOuvreLeSommaire)
{
    // A dialog shown before leaves its topic; with no window the default
    // topic is shown all the same.
    ContexteAide = 28;
    fenetre.mnSommairedelaide1Click();
    EXPECT_EQ(SystemeAide.DerniereRubrique(), 0);

    fenetre.show();
    AjouterFenetreFille(fenetre);
    // With a child window present the context is used as it stands: 105 goes in and 105 is shown,
    // whereas 28 gave 0 above.
    ContexteAide = 105;
    fenetre.mnSommairedelaide1Click();
    EXPECT_EQ(SystemeAide.DerniereRubrique(), 105);
    // Both calls opened the help file, the one that fell back to topic 0 included.
    EXPECT_EQ(ouvertures->Adresses().size(), 2);
}

TEST_F(MenusAide, BoutonAideDUneFenetreMontreSaRubrique)
{
    TdlgAcces acces(&fenetre, fenetre.ZoneMdi());
    acces.show();
    acces.wbxAide->click();
    // The test never sets 28 itself: the topic comes from the dialog whose help button was
    // clicked.
    EXPECT_EQ(SystemeAide.DerniereRubrique(), 28);
    EXPECT_EQ(ouvertures.Textes(), QStringList{programme.fichier("aideqv12.chm")});
}

TEST_F(MenusAide, EnvoyerLesDonneesFermeLesFenetresApresAvertissement)
{
    fenetre.show();
    AjouterFenetreFille(fenetre);
    // The item itself is the administrator's; the command is what is tried.
    fenetre.mnEnvoieDonneesClick();
    // Lets the pending close and delete events run before the list of child windows is read.
    QApplication::processEvents();
    EXPECT_TRUE(fenetre.ZoneMdi()->subWindowList().isEmpty());
    EXPECT_EQ(messages->Textes(), QStringList{"Toutes les fenêtres vont être fermées."});
    EXPECT_TRUE(ouvertures->Adresses().isEmpty());
}

TEST_F(MenusAide, AProposMontreLaVersionInterneSurF10)
{
    Options.NumeroVersion = 121109;
    bool vu = false;
    // Scheduled before the trigger, which does not return until the modal box is closed by the
    // click on OK at the end.
    qvtest::PlusTard([&] {
        auto* boite = fenetre.findChild<TfmAboutKT*>();
        // A failed assertion here leaves only the lambda, not the test. The flag vu, set after the
        // checks, tells the outer code that they were reached.
        ASSERT_TRUE(boite);
        EXPECT_FALSE(boite->lbVersionInterne->isVisible());
        QTest::keyClick(boite, Qt::Key_F10);
        EXPECT_TRUE(boite->lbVersionInterne->isVisible());
        EXPECT_EQ(boite->lbVersionInterne->text(), QString("121109"));
        EXPECT_EQ(boite->btnOK->text(), QString("&OK"));
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            boite->grab().save(qEnvironmentVariable("QV_CAPTURE"));
        vu = true;
        boite->btnOK->click();
    });
    fenetre.Action("mnproposdeQuarvelo1")->trigger();
    EXPECT_TRUE(vu);
    // Created once for the run.
    qvtest::PlusTard([&] { fenetre.findChild<TfmAboutKT*>()->btnOK->click(); });
    fenetre.Action("mnproposdeQuarvelo1")->trigger();
    EXPECT_EQ(fenetre.findChildren<TfmAboutKT*>().size(), 1);
}

TEST_F(MenusAide, BarreDeplaceeGardeLaHauteurDesAutres)
{
    qvtest::Garder<int> hauteur(HauteurBarreOutils);
    // Set before the window is shown, so the bars take this height from their first layout.
    HauteurBarreOutils = 31;
    fenetre.show();
    auto* barre = fenetre.findChild<QToolBar*>("ToolBarOutils");
    ASSERT_TRUE(barre);
    // On the left side the bar stands upright, so its thickness is its width: 31 is expected
    // there, then 31 as height once it is back on top.
    fenetre.addToolBar(Qt::LeftToolBarArea, barre);
    // The new orientation and size are settled by the layout, so events must run before measuring.
    QApplication::processEvents();
    EXPECT_EQ(barre->width(), 31);
    fenetre.addToolBar(Qt::TopToolBarArea, barre);
    QApplication::processEvents();
    EXPECT_EQ(barre->height(), 31);
}
