// The preferences window over the demonstration set's settings: what it
// shows, what OK stores in the settings file and does to the tool bars,
// the default colours that survive a Cancel, the sorting question.
#include "principaledemotest.h"

#include "base/constantes.h"
#include "base/parametresgeneraux.h"
#include "commun/attentes.h"
#include "commun/commeunautre.h"
#include "commun/dossiertest.h"
#include "platform/marqueutilisation.h"
#include "shell/fenetres/controlescouleurs.h"
#include "shell/fenetres/fmpreferences.h"
#include "shell/preferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using namespace qv;

namespace {

class PreferencesTest : public qvtest::PrincipaleDemoTest
{
protected:
    void SetUp() override
    {
        PrincipaleDemoTest::SetUp();
        CheminParametres = CheminBase;
        NiveauAcces = 2;
        precedent_ = TPanneauCouleur::ChoisirCouleur;
        TPanneauCouleur::ChoisirCouleur = [this](const QColor& Depart, QWidget*) -> std::optional<QColor> {
            departs.append(Depart);
            return reponse;
        };
    }
    void TearDown() override
    {
        TPanneauCouleur::ChoisirCouleur = precedent_;
        delete fenetre.data();
        PrincipaleDemoTest::TearDown();
    }
    void Ouvrir()
    {
        if (!fenetre)
            fenetre = new TfmPreferences(principale.get());
        fenetre->show();
    }
    static void Cliquer(QWidget* Controle, QPoint Position = {5, 5})
    {
        QTest::mouseClick(Controle, Qt::LeftButton, {}, Position);
    }

    QPointer<TfmPreferences> fenetre;
    QList<QColor> departs;
    std::optional<QColor> reponse;

private:
    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<bool> impression_{DialogueImpressionCree};
    std::function<std::optional<QColor>(const QColor&, QWidget*)> precedent_;
};

} // namespace

TEST_F(PreferencesTest, OKEnregistreLesReglagesEtDisposeLesBarres)
{
    Options.BarreStandard = Options.BarreBases = Options.BarreDossiers = Options.BarreGraphiques
        = Options.BarreOutils = true;
    Options.FenetreDemarrage = 1;
    Options.Palette1 = false;
    Ouvrir();
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Préférences"));
    EXPECT_EQ(fenetre->pcPreferences->currentIndex(), 0);
    EXPECT_EQ(ContexteAide, 307);
    EXPECT_TRUE(fenetre->cbStandard->isChecked() && fenetre->cbOutils->isChecked());
    EXPECT_TRUE(fenetre->rbDossProf->isChecked());
    EXPECT_TRUE(fenetre->rbPalette2->isChecked());
    EXPECT_EQ(fenetre->PanneauxFond[1]->Couleur(), Options.CouleursGrilles[3]);
    EXPECT_EQ(fenetre->PanneauxGraphiques[16]->objectName(), QStringLiteral("cl0Moyennes"));
    EXPECT_EQ(fenetre->PanneauxGraphiques[16]->Couleur(), Options.CouleursGraphiques[16]);
    if (qEnvironmentVariableIsSet("QV_CAPTURE")) {
        for (int i = 0; i < 3; ++i) {
            fenetre->pcPreferences->setCurrentIndex(i);
            fenetre->grab().save(qEnvironmentVariable("QV_CAPTURE") + QString::number(i) + QStringLiteral(".png"));
        }
        fenetre->pcPreferences->setCurrentIndex(0);
    }

    // Every bar off, the synthesis folders at start, red names, a new
    // background for the tables list, a new colour for the 10-12 averages.
    for (QCheckBox* c : {fenetre->cbStandard, fenetre->cbBases, fenetre->cbDivers, fenetre->cbGraphiques,
                         fenetre->cbOutils})
        c->setChecked(false);
    fenetre->rbDossBull->setChecked(true);
    fenetre->rbPalette1->setChecked(true);
    fenetre->cbActiverControleAppr->setChecked(true);
    TGrilleCouleurs* grille = fenetre->GrillesTexte[2];
    Cliquer(grille, grille->RectangleCellule(9).center());
    reponse = QColor(1, 2, 3);
    Cliquer(fenetre->PanneauxFond[1]);
    EXPECT_EQ(departs, QList<QColor>{VersQColor(Options.CouleursGrilles[3])});
    Cliquer(fenetre->PanneauxGraphiques[21]);
    reponse.reset();
    Cliquer(fenetre->pnCoulPerVer); // cancelled: unchanged
    EXPECT_EQ(fenetre->pnCoulPerVer->Couleur(), Options.CouleurColonneSpeciale());
    // Nothing reaches the settings before OK.
    EXPECT_TRUE(Options.BarreStandard);

    fenetre->bOK->click();
    EXPECT_EQ(fenetre->result(), QDialog::Accepted);
    for (const char* nom : {"tbStandard", "tblBases", "ToolBarDivers", "ToolBarGraphiques", "ToolBarOutils"})
        EXPECT_TRUE(principale->findChild<QToolBar*>(QString::fromLatin1(nom))->isHidden()) << nom;

    // Read back from the file into fresh settings.
    InitialiserParametresDefaut(1);
    ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_FALSE(Options.BarreStandard || Options.BarreBases || Options.BarreDossiers || Options.BarreGraphiques
                 || Options.BarreOutils);
    EXPECT_EQ(Options.FenetreDemarrage, 2);
    EXPECT_TRUE(Options.Palette1);
    EXPECT_TRUE(Options.ControleAppreciations);
    EXPECT_EQ(Options.CouleursGrilles[4], Couleur(0x0000FF));
    EXPECT_EQ(Options.CouleursGrilles[3], CouleurRVB(1, 2, 3));
    EXPECT_EQ(Options.CouleursGraphiques[21], CouleurRVB(1, 2, 3));
}

TEST_F(PreferencesTest, DesReglagesQueLeFichierRefuseNeSontPasGardes)
{
    // The settings file marked in use: OK says so, keeps the dialog on the
    // choices, and neither the settings nor the bars change.
    Options.BarreStandard = true;
    Options.Palette1 = false;
    principale->DisposerBarresOutils();
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    const QString fichier = CheminParametres + QStringLiteral("quarvelg.env");
    ASSERT_TRUE(PoserMarqueUtilisation(fichier));
    ASSERT_TRUE(EstMarqueUtilisation(fichier));
    const auto fichiers = qvtest::FichiersSousDossier(dossier.chemin());
    Ouvrir();
    fenetre->cbStandard->setChecked(false);
    fenetre->rbPalette1->setChecked(true);
    messages->Vider();
    fenetre->bOK->click();
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier")))
        << messages->Textes()[0].toStdString();
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_NE(fenetre->result(), QDialog::Accepted);
    EXPECT_FALSE(fenetre->cbStandard->isChecked());
    EXPECT_TRUE(Options.BarreStandard);
    EXPECT_FALSE(Options.Palette1);
    EXPECT_FALSE(principale->findChild<QToolBar*>(QStringLiteral("tbStandard"))->isHidden());
    EXPECT_EQ(qvtest::FichiersSousDossier(dossier.chemin()), fichiers);
}

TEST_F(PreferencesTest, CouleursHorsGrilleParDefautAnnulerEtTri)
{
    Ouvrir();
    fenetre->GrillesTexte[0]->DefinirIndexPremierPlan(12);
    fenetre->reject();
    // An older file's colour outside the sixteen: the grid keeps its choice,
    // which OK then stores.
    Options.CouleursGrilles[0] = Couleur(0x123456);
    DialogueImpressionCree = true;
    Ouvrir();
    EXPECT_EQ(fenetre->pcPreferences->currentIndex(), 2);
    EXPECT_EQ(fenetre->GrillesTexte[0]->IndexPremierPlan(), 12);

    // The defaults go into the settings at once and stay after Cancel.
    Options.CouleursGrilles[3] = Couleur(0x010203);
    Options.CouleursGraphiques[0] = Couleur(0x010203);
    Options.CouleurEleveVurorer = 0;
    fenetre->btnCouleursParDefaut->click();
    fenetre->btnCouleursDefaut->click();
    EXPECT_EQ(fenetre->PanneauxFond[1]->Couleur(), Couleur(0xF0FFFF));
    EXPECT_EQ(fenetre->PanneauxGraphiques[0]->Couleur(), Couleur(0xFFC58A));
    fenetre->bAnnuler->click();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(Options.CouleursGrilles[i], CouleursParDefaut[i]) << i;
    EXPECT_EQ(Options.CouleurColonneSpeciale(), Couleur(0xFFF5EC));
    EXPECT_EQ(Options.CouleurElevesSupprimes, Couleur(0x0000FF));
    EXPECT_EQ(Options.CouleursGraphiques[0], Couleur(0xFFC58A));
    EXPECT_EQ(Options.CouleursGraphiques[37], Couleur(0x8080FF));
    EXPECT_EQ(Options.CouleurEleveVurorer, Couleur(0xFFC58A));
    EXPECT_EQ(Options.CouleurClasseVurorer, Couleur(0xBCFF79));

    // "Trier" answered No touches no table.
    const QByteArray avant = dossier.lire("demo/Synth/Doss1/Synth.1");
    messages->AjouterReponse(ReponseMessage::Non);
    Ouvrir();
    fenetre->wbxtrier->click();
    EXPECT_EQ(messages->Textes().last(), kQuestionTrierTableaux);
    EXPECT_EQ(dossier.lire("demo/Synth/Doss1/Synth.1"), avant);

    // OK untouched writes the same values back, the locked-period colour too.
    Options.CouleurColonneSpeciale() = Couleur(0x112233);
    Options.CouleursGrilles[0] = Couleur(0x000080);
    fenetre->reject();
    Ouvrir();
    fenetre->bOK->click();
    InitialiserParametresDefaut(1);
    ASSERT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_EQ(Options.CouleurColonneSpeciale(), Couleur(0x112233));
    EXPECT_EQ(Options.CouleursGrilles[0], Couleur(0x000080));

    EXPECT_EQ(IndexCouleurStandard(Couleur(0xFFFF00)), 14);
    EXPECT_EQ(IndexCouleurStandard(Couleur(0x123456)), -1);
}

TEST_F(PreferencesTest, LesOptionsDesGraphiquesOuvrentLaPageDesCouleurs)
{
    ServicesFenetres().MontrerPreferencesGraphiques();
    fenetre = fmPreferences.data();
    ASSERT_TRUE(fenetre);
    EXPECT_TRUE(fenetre->isVisible());
    // The call came back at once: the caller goes on while it is shown.
    EXPECT_EQ(QApplication::activeModalWidget(), fenetre.data());
    EXPECT_EQ(fenetre->pcPreferences->currentIndex(), 2);
}

// The settings file is another user's private file: the command says so
// with its path and reason and shows no settings in its stead, and no save
// of the settings in memory replaces it (the preferences, a print option,
// the start-up's own), until a read of it succeeds again.
TEST_F(PreferencesTest, UnFichierIllisibleNEstNiMontreNiRemplace)
{
    const QString chemin = CheminParametres + QStringLiteral("quarvelg.env");
    const QByteArray contenu = qvtest::LireFichierIllisible(chemin);
    ASSERT_FALSE(contenu.isEmpty());
    QString raison;
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, contenu, raison))
        GTEST_SKIP() << raison.toStdString();
    {
        qvtest::CommeUnAutre autre;
        messages->Vider();
        bool montree = false;
        qvtest::PlusTard([&] {
            montree = fmPreferences && fmPreferences->isVisible();
            if (montree)
                fmPreferences->reject();
        });
        principale->mnPrfrences1Click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(montree);
        EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Erreur dans la lecture du fichier Quarvelg.env :  (")
                                                  + chemin + QStringLiteral(") Accès refusé.")});
        messages->Vider();
        Options.MargeHaut += 1;
        EXPECT_FALSE(EnregistrerParametresGeneraux());
        EXPECT_EQ(messages->Textes(),
                  QStringList{QStringLiteral("Erreur dans l'enregistrement du fichier Quarvelg.env :  (") + chemin
                              + QStringLiteral(") Accès refusé.")});
    }
    EXPECT_EQ(qvtest::LireFichierIllisible(chemin), contenu);

    // Readable again and read, it is saved as any other.
    ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0600), 0);
    EXPECT_TRUE(LireParametresGeneraux(CheminParametres));
    EXPECT_TRUE(EnregistrerParametresGeneraux());
}
