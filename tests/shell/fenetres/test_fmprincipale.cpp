/*
 * Drives the main window without a user: its menu texts and toolbar icons, the number of times it
 * counts itself activated, and what remains open once quitting has been refused. The tests that
 * refuse to quit replace the backup step with a scripted answer and queue replies for the message
 * boxes, so that close() can run to its end. Tests that set globals such as the access level place
 * guards on them first. The closing dialog is also tried alone, in both of its modes.
 */
#include "shell/fenetres/fmprincipale.h"

#include "base/fenetres/fmclosevprofcons.h"
#include "base/globales.h"
#include "commun/attentes.h"
#include "commun/gardes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The main window with a scripted backup window.
class Principale : public TfmPrincipale
{
public:
    bool sauvegardeAcceptee = false;
    int sauvegardesMontrees = 0;

protected:
    // The closing road reaches this override through the virtual call, so no backup dialog blocks
    // the test. With the default answer false, the no-backup warning comes before the quit
    // question.
    bool MontrerSauvegardeFermeture() override
    {
        ++sauvegardesMontrees;
        return sauvegardeAcceptee;
    }
};

} // namespace

TEST(FmPrincipale, MenusEtBoutonsPortentLeursLibelles)
{
    TfmPrincipale fenetre;
    const std::pair<const char*, const char*> cas[] = {
        {"mnQuitter1", "&Quitter"},
        {"mnSauvegarder1", "&Sauvegarder..."},
        {"mnElevesRegr", "&Elèves et regroupements"},
        {"mnDossiersdebulletins1", "Dossiers des &synthèses"},
        {"mnVurorerdeclasse", "Vurorer de classe ..."},
        {"mnOuvrirTabSynth", "&Ouvrir"},
        {"mnlacolonnen2", "la colonne n°"},
        {"mnRepartDetaille", "Répartition détaillée des moyennes"},
        {"mnTriParClasse", "Tri &alphabétique par classe"},
        {"mnAbsSconet", "de Sconet Absence..."},
        {"mnPrfrences1", "Préférences ..."},
        {"mnLogoQV", "En-tête Quarvelo"},
        {"mnRepInstall", "Répertoire d'installation"},
        {"tbAjoutEleveRgr", "Ajouter un élève au regroupement"},
        {"cbInfoCours", "Info en cours"},
    };
    for (const auto& [nom, texte] : cas) {
        QAction* action = fenetre.Action(nom);
        // The assertion ends the test on an unknown name, before the next line would dereference a
        // null action.
        ASSERT_TRUE(action) << nom;
        EXPECT_EQ(action->text(), QString::fromUtf8(texte)) << nom;
    }
    const QStringList barres{"tbStandard", "tblBases", "ToolBarDivers", "ToolBarGraphiques", "ToolBarOutils"};
    for (const QString& nom : barres) {
        auto* barre = fenetre.findChild<QToolBar*>(nom);
        ASSERT_TRUE(barre) << nom.toStdString();
        for (QAction* bouton : barre->actions()) {
            // This one is exempt from the icon check; its text is covered by the table above.
            if (bouton->objectName() == "cbInfoCours")
                continue;
            const QIcon icone = bouton->icon();
            ASSERT_FALSE(icone.isNull()) << bouton->objectName().toStdString();
            EXPECT_FALSE(icone.pixmap(16, QIcon::Disabled).isNull());
        }
    }
    EXPECT_EQ(fenetre.imlBoutons().size(), 33);
    // Both image lists must keep the same length, so that an index valid in one is valid in the
    // other.
    EXPECT_EQ(fenetre.imlInactifs().size(), fenetre.imlBoutons().size());
    EXPECT_EQ(fenetre.Curseur(20).shape(), Qt::SizeVerCursor);

    // The non-visual and hidden parts.
    ASSERT_TRUE(fenetre.openLogo);
    EXPECT_EQ(fenetre.openLogo->windowTitle(), QStringLiteral("Sélectionnez le fichier \"nomecole.qv\""));
    EXPECT_EQ(fenetre.openLogo->nameFilters(), QStringList{"nomecole.qv"});
    ASSERT_TRUE(fenetre.mSousVersion);
    EXPECT_FALSE(fenetre.mSousVersion->isVisible());
}

TEST(FmPrincipale, ActivationAuPremierAffichageEtQuandLeCadreRedevientSeul)
{
    // Guards are declared before the window, so the window is destroyed first and the globals are
    // restored after it.
    qvtest::Garder<uint8_t> niveau(NiveauAcces);
    qvtest::Garder<QString> debut(AnneeDebut), fin(AnneeFin);
    AnneeDebut = "24";
    AnneeFin = "25";
    // Starts from a level other than 1, so that finding 1 after show() proves that the first
    // activation set it.
    NiveauAcces = 4;
    TfmPrincipale fenetre;
    fenetre.resize(800, 600);
    fenetre.show();
    EXPECT_EQ(fenetre.NombreActivations(), 1);
    EXPECT_EQ(NiveauAcces, 1);
    EXPECT_EQ(fenetre.windowTitle(), QString("Quarvelo module Vurorer Année 2024-2025"));

    // A dialog that comes and goes does not activate the frame.
    {
        QDialog dialogue(&fenetre);
        dialogue.show();
        // Events run once with the dialog open and again after its destruction, so both focus
        // changes are delivered before the count is read.
        QApplication::processEvents();
    }
    QApplication::processEvents();
    EXPECT_EQ(fenetre.NombreActivations(), 1);

    // The last child window closing does.
    QMdiSubWindow* enfant = fenetre.ZoneMdi()->addSubWindow(new QWidget);
    enfant->setAttribute(Qt::WA_DeleteOnClose);
    enfant->show();
    // The child must be the active one, so that closing it takes the area from one active window
    // to none.
    fenetre.ZoneMdi()->setActiveSubWindow(enfant);
    QApplication::processEvents();
    enfant->close();
    QApplication::processEvents();
    EXPECT_EQ(fenetre.NombreActivations(), 2);

    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        fenetre.grab().save(qEnvironmentVariable("QV_CAPTURE"));
}

TEST(FmPrincipale, QuitterNonLaisseLeProgrammeTourner)
{
    qvtest::BoitesEnregistrees messages;
    Principale fenetre;
    fenetre.show();
    // Replies are queued in the order in which the boxes appear; the texts recorded below confirm
    // that order.
    messages->AjouterReponse(ReponseMessage::Ok);  // the no-backup warning
    messages->AjouterReponse(ReponseMessage::Non); // the quit question
    EXPECT_FALSE(fenetre.close());
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_EQ(fenetre.sauvegardesMontrees, 1);
    EXPECT_EQ(messages->Textes(), (QStringList{kAvertissementSauvegarde, kQuestionQuitter}));
}

TEST(FmPrincipale, QuitterNonNeFermeQueLaFenetreDuTableau)
{
    qvtest::BoitesEnregistrees messages;
    qvtest::Garder<uint8_t> niveau(NiveauAcces);
    Principale fenetre;
    fenetre.resize(800, 600);
    fenetre.show();
    // An administrator with the synthesis folders and a table on screen.
    NiveauAcces = 2;
    const auto heberger = [&fenetre](const char* Nom) {
        auto* fille = new QWidget;
        // FenetreFille finds a hosted window by this object name, so the name goes on the inner
        // widget and not on its frame.
        fille->setObjectName(QString::fromLatin1(Nom));
        QMdiSubWindow* cadre = fenetre.ZoneMdi()->addSubWindow(fille);
        cadre->setAttribute(Qt::WA_DeleteOnClose);
        cadre->show();
    };
    heberger("fmDossiersBulletins");
    heberger("fmTableau");
    QApplication::processEvents();
    messages->AjouterReponse(ReponseMessage::Ok);  // the no-backup warning
    messages->AjouterReponse(ReponseMessage::Non); // the quit question
    EXPECT_FALSE(fenetre.close());
    QApplication::processEvents();
    // Refusing to quit still costs the table window, while the folder window and the administrator
    // level survive.
    EXPECT_FALSE(fenetre.FenetreFille(QStringLiteral("fmTableau")));
    EXPECT_TRUE(fenetre.FenetreFille(QStringLiteral("fmDossiersBulletins")));
    EXPECT_EQ(NiveauAcces, 2);
    EXPECT_EQ(messages->Textes(), (QStringList{kAvertissementSauvegarde, kQuestionQuitter}));
    fenetre.FermerFenetresFilles(false);
}

TEST(FmCloseVprofcons, TitresDesDeuxModes)
{
    TfmCloseVprofcons fenetre;
    fenetre.SetModeFermeture(2);
    EXPECT_EQ(fenetre.windowTitle(), QString("Fermeture"));
    EXPECT_EQ(fenetre.Titre(), QString("Fermeture de Quarvelo module Vurorer"));
    fenetre.SetModeFermeture(1);
    EXPECT_EQ(fenetre.windowTitle(), QString("Sauvegarder"));
    EXPECT_EQ(fenetre.Titre(), QString("Sauvegarde de vos données"));
    // Declining gives the rejection the closing road warns about.
    qvtest::PlusTard([&] { fenetre.findChild<QPushButton*>("btnannuler")->click(); });
    EXPECT_EQ(fenetre.exec(), QDialog::Rejected);
}
