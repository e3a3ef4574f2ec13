// The charts window on a class synthesis of the demonstration set, opened
// in the table window: each kind drawn with its legend, the previous and
// next students, the swatches, the settings written at close; and the chart
// options dialog.
#include "tables/fenetres/tableauouverttest.h"

#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/fenetres/reduction.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/servicesfenetres.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/fenetres/dlggraph.h"
#include "council/graphes/fenetres/fmoptionsgraph.h"
#include "council/graphes/graphechoisi.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace qv;

namespace {

// Pixels of the chart that are not white.
int PixelsDessines(const QImage& Image)
{
    int n = 0;
    // Every second pixel of every second row is read, so the count is about a quarter of the drawn
    // pixels: the 500 asked for below stands for some 2000. qRgb gives an opaque white, so a
    // transparent pixel counts as drawn too.
    for (int y = 0; y < Image.height(); y += 2)
        for (int x = 0; x < Image.width(); x += 2)
            if (Image.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
    return n;
}

// Each test gets a loaded table in its table window and a chart window not yet shown; Ouvrir then
// picks the chart and shows it. Period indexes start at 0, so the fixture's period 1 is the second
// one, which the tests on earlier periods depend on.
class FenetreGraphe : public qvtest::JeuDemoTableauxTest
{
protected:
    void SetUp() override
    {
        JeuDemoTableauxTest::SetUp();
        // The chart window writes its settings file when it closes; the path leads to the test's
        // own folder so that the tests can look for the file there.
        CheminParametres = dossier.chemin();
        // A fatal failure inside a helper only leaves the helper. The wrapper makes SetUp stop as
        // well, before a window is built on a table that did not load.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(true));
        tableau = new TfmTableau;
        tableau->resize(900, 560);
        bool ok = false;
        tableau->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        // The grid and the tab are set to the same index, then the tab's handler is called, so the
        // rows shown belong to the current period.
        TableauOuvert->SetPeriodeCourante(1);
        tableau->TabSet1->setCurrentIndex(1);
        tableau->TabSet1Click();
        graphe = new TDlgGraph;
        graphe->resize(900, 600);
        // Emptied last, so that a test expecting no message only sees those raised after the
        // setup.
        messages->Vider();
    }
    void TearDown() override
    {
        // The chart window moves the rows of the table window, so it goes first. TearDown also
        // runs when SetUp stopped early; both pointers are then null or valid, and deleting null
        // does nothing.
        delete graphe;
        delete tableau.data();
        JeuDemoTableauxTest::TearDown();
    }

    // What the main window's chart command does, the window shown without
    // waiting so the test can act on it.
    void Ouvrir(int Type)
    {
        TGrilleTableau& t = *TableauOuvert;
        graphe->TypeGraphe = Type;
        // One row number serves the names grid, LigneEleve and GetIdEleve, so all three must speak
        // of the same student.
        const int ligne = tableau->grNoms->Row();
        graphe->LigneEleve = ligne;
        // Kinds 1 to 5 are about one student and fill TitreEleve; 6 to 8 are about the class and
        // fill TitreClasse. Kind 3 therefore leaves TitreClasse as it was, and kind 7 leaves
        // TitreEleve.
        GetTitreGraphe(t, t.GetPeriodeCourante(), Type, tableau->grNoms->Cells(1, ligne),
                       tableau->grNoms->Cells(0, ligne), Type <= 5 ? graphe->TitreEleve : graphe->TitreClasse);
        ASSERT_TRUE(VerifierDonneesGraphe(VerificationPourEleve(Type), t, t.GetIdEleve(ligne), t.GetPeriodeCourante()));
        // Each command opens the window anew.
        graphe->hide();
        // show() does nothing on a visible window, so without the hide() before it a second Ouvrir
        // in the same test would skip what the window does on being shown, such as unticking
        // cbaffPeriode.
        graphe->show();
        graphe->AfficherGraphe();
    }
    void Capturer(const QString& Nom)
    {
        // QV_CAPTURE is a path prefix, not a folder: with "/tmp/a" and the name "dlggraph3" the
        // picture goes to "/tmp/a_qv_dlggraph3.png".
        if (qEnvironmentVariableIsSet("QV_CAPTURE"))
            graphe->grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_") + Nom + ".png");
    }

    // Built before SetUp runs and destroyed after TearDown, the two guards hold the values from
    // before the fixture touched them.
    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<TFichierOptions> options_{Options};
    QPointer<TfmTableau> tableau;
    TDlgGraph* graphe = nullptr;
};

TEST_F(FenetreGraphe, ChaqueGenreDessineAvecSaLegende)
{
    Options.AfficherLegende = true;
    for (int type = 1; type <= 8; ++type) {
        SCOPED_TRACE(type);
        Ouvrir(type);
        EXPECT_EQ(graphe->windowTitle(), LibelleGraphe(type));
        EXPECT_GT(PixelsDessines(graphe->ImageGraphe()), 500);
        EXPECT_EQ(graphe->bPrecedent->isEnabled(), type <= 5);
        EXPECT_TRUE(graphe->pnlegende->isVisible());
        // isHidden() tells only whether the widget itself was hidden, while isVisible() also needs
        // every parent to be shown.
        EXPECT_EQ(!graphe->rbBarre->isHidden(), type == 4);
        EXPECT_EQ(!graphe->edDisque->isHidden(), type == 3);
        EXPECT_EQ(!graphe->pnNotes->isHidden(), type == 5);
        // These four kinds offer the box because the current period is not the first; in period 0
        // it is gone, as the test on earlier periods checks for kind 3.
        EXPECT_EQ(graphe->cbaffPeriode->isVisible(), type == 3 || type == 5 || type == 7 || type == 8);
        EXPECT_EQ(graphe->pnClaMoy->text(), MoyenneGeneraleClasse(*TableauOuvert, 1));
        Capturer(QStringLiteral("dlggraph%1").arg(type));
    }
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(FenetreGraphe, SuivantEtPrecedentParcourentLesEleves)
{
    Ouvrir(1);
    // Rows count from 0, so 25 students give 24. At least three are needed, so that row 1, reached
    // below, is not already the last.
    const int dernier = TableauOuvert->GetNombreLignesEleves() - 1;
    ASSERT_GT(dernier, 1);
    graphe->bPrecedent->click();
    EXPECT_EQ(tableau->grNoms->Row(), 0);
    EXPECT_EQ(graphe->LigneEleve, 0);
    const QImage premier = graphe->ImageGraphe();
    graphe->bSuivant->click();
    EXPECT_EQ(tableau->grNoms->Row(), 1);
    EXPECT_EQ(tableau->grNotes->Row(), 1);
    EXPECT_EQ(graphe->LigneEleve, 1);
    EXPECT_TRUE(graphe->TitreEleve.contains(tableau->grNoms->Cells(0, 1)));
    EXPECT_TRUE(graphe->TitreEleve.endsWith(TableauOuvert->GetNomPeriode(1)));
    EXPECT_NE(graphe->ImageGraphe(), premier);
    EXPECT_EQ(graphe->pnElMoy->text(), MoyenneGeneraleEleve(*TableauOuvert, 1, 1));
    // The chart window keeps its own row in LigneEleve, so moving the grid by hand means setting
    // both. From the last row the next button must stay put and not wrap round to row 0.
    tableau->grNoms->SetRow(dernier);
    tableau->grNomsClick();
    graphe->LigneEleve = dernier;
    graphe->bSuivant->click();
    EXPECT_EQ(tableau->grNoms->Row(), dernier);
    EXPECT_EQ(graphe->LigneEleve, dernier);
}

TEST_F(FenetreGraphe, LesPeriodesPrecedentesSeulementApresLaPremiere)
{
    Ouvrir(3);
    EXPECT_TRUE(graphe->cbaffPeriode->isVisible());
    graphe->cbaffPeriode->setChecked(true);
    EXPECT_TRUE(Options.AfficherPeriodes);
    EXPECT_TRUE(graphe->pnEl->isHidden());
    EXPECT_FALSE(graphe->CouleursLignes[1]->isHidden());
    graphe->hide();

    TableauOuvert->SetPeriodeCourante(0);
    Ouvrir(3);
    // Showing again unticks the box, which turns the option off.
    EXPECT_FALSE(graphe->cbaffPeriode->isVisible());
    EXPECT_FALSE(graphe->cbaffPeriode->isChecked());
    EXPECT_FALSE(Options.AfficherPeriodes);
}

TEST_F(FenetreGraphe, UnePastilleChangeLaCouleurDuGraphique)
{
    TColor proposee = 0;
    // This hook stands in for the modal colour dialog: a colour means OK, an empty optional means
    // cancelled. It also notes the colour proposed, which must be the one stored for that swatch.
    graphe->ChoisirCouleur = [&proposee](TColor Initiale, QWidget*) -> std::optional<TColor> {
        proposee = Initiale;
        return Couleur(0x0000FF);
    };
    Ouvrir(3);
    graphe->cbaffPeriode->setChecked(true);
    const QImage avant = graphe->ImageGraphe();
    const TColor etoile = Options.CouleursGraphiques[2];
    // The current period's row is the star's student colour.
    QTest::mouseDClick(graphe->CouleursLignes[1], Qt::LeftButton);
    EXPECT_EQ(proposee, etoile);
    EXPECT_EQ(Options.CouleursGraphiques[2], Couleur(0x0000FF));
    EXPECT_NE(graphe->ImageGraphe(), avant);

    // A cancelled dialog keeps the swatch's colour, stored as it is.
    graphe->ChoisirCouleur = [](TColor, QWidget*) { return std::optional<TColor>(); };
    graphe->hide();
    Options.AfficherPeriodes = false;
    TableauOuvert->SetPeriodeCourante(1);
    Ouvrir(8);
    const TColor bin = Options.CouleursGraphiques[19];
    // The option is changed without the swatch knowing. After the cancelled dialog slot 19 must
    // hold the swatch's own colour again, not 0x123456, which shows that cancelling still stores a
    // value.
    Options.CouleursGraphiques[19] = Couleur(0x123456);
    QTest::mouseDClick(graphe->CouleursLignes[3], Qt::LeftButton);
    EXPECT_EQ(Options.CouleursGraphiques[19], bin);
    EXPECT_EQ(graphe->TextesLignes[3]->text(), QStringLiteral("[6,8["));
}

TEST_F(FenetreGraphe, LesPastillesDesNiveauxSontLesCouleursDesBarres)
{
    // In a later period the period rows would paint rows 0 and 1 in the
    // periods' colours; a cancelled dialog on them then stored a period's
    // grey as level A's colour.
    graphe->ChoisirCouleur = [](TColor, QWidget*) { return std::optional<TColor>(); };
    ASSERT_EQ(TableauOuvert->GetPeriodeCourante(), 1);
    Ouvrir(7);
    ASSERT_FALSE(graphe->cbaffPeriode->isChecked());
    const auto avant = Options.CouleursGraphiques;
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // Row k goes with colour slot 10 + k: row 0 with slot 10, row 5 with slot 15.
        EXPECT_EQ(graphe->CouleursLignes[k]->property("couleur").toInt(), avant[10 + k]);
        QTest::mouseDClick(graphe->CouleursLignes[k], Qt::LeftButton);
    }
    // The whole set is compared, so a colour written to a slot outside the six is caught too.
    EXPECT_EQ(Options.CouleursGraphiques, avant);
}

TEST_F(FenetreGraphe, LeGraphiqueALaTailleDeSonImageDesLOuverture)
{
    // As the main window's command does it: drawn on the hidden window at
    // its client area's size, then shown modally.
    TGrilleTableau& t = *TableauOuvert;
    graphe->hide();
    // The size differs from the 900 by 600 window of the fixture, so a drawing made at a size
    // other than the image's would show.
    graphe->DefinirTailleImage(QSize(1400, 1000));
    graphe->TypeGraphe = 8;
    GetTitreGraphe(t, t.GetPeriodeCourante(), 8, QString(), QString(), graphe->TitreClasse);
    QSize dessinee, image;
    // Queued beforehand because AfficherGraphe blocks while the window is modal. The lambda runs
    // inside that wait, reads both sizes and rejects the window, which lets the call return; its
    // captured locals are still alive then.
    qvtest::PlusTard([&] {
        dessinee = graphe->ImageGraphe().size();
        image = graphe->Image1->size();
        graphe->reject();
    });
    graphe->AfficherGraphe();
    // Two empty sizes would also be equal, so this check gives the next one its meaning.
    EXPECT_FALSE(image.isEmpty());
    EXPECT_EQ(dessinee, image);
}

TEST_F(FenetreGraphe, LaFermetureEcritLesParametresGeneraux)
{
    const QString fichier = dossier.fichier("quarvelg.env");
    // Removed first, so that the file's presence afterwards proves that the closing wrote it. The
    // test does this for reject() and again for close().
    QFile::remove(fichier);
    Ouvrir(6);
    graphe->cbAffLegende->setChecked(false);
    EXPECT_FALSE(Options.AfficherLegende);
    EXPECT_FALSE(graphe->pnlegende->isVisible());
    graphe->reject();
    EXPECT_TRUE(QFileInfo::exists(fichier));
    // Even when nothing changed.
    QFile::remove(fichier);
    Ouvrir(6);
    graphe->close();
    EXPECT_TRUE(QFileInfo::exists(fichier));
}

TEST_F(FenetreGraphe, LesOptionsReprisesALActivation)
{
    Ouvrir(4);
    EXPECT_TRUE(graphe->rbHist->isChecked());
    Options.GraphBarres = true;
    // Called directly, since real activation depends on the window system. It goes from options to
    // buttons; the click below goes the other way and is stored at once, without waiting for the
    // close.
    graphe->FormActivate();
    EXPECT_TRUE(graphe->rbBarre->isChecked());
    graphe->rbHist->setChecked(true);
    EXPECT_FALSE(Options.GraphBarres);
}

class FenetreOptionsGraphe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The guards below are already built at this point, so the defaults set here are undone
        // with the rest.
        InitialiserParametresDefaut(1);
        CheminParametres = dossier.chemin();
    }
    // Members are destroyed in reverse order, so the settings path is given back before the folder
    // goes.
    qvtest::DossierTest dossier;
    qvtest::Garder<QString> parametres_{CheminParametres};
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::BoitesEnregistrees messages;
};

TEST_F(FenetreOptionsGraphe, OkEnregistreAnnulerGardeLesOptions)
{
    TfmoptionsGraph f;
    Options.SousMatieresGraph() = false;
    Options.RayonDisque() = 7;
    Options.PortraitGraph = true;
    // Two rounds, because the controls must be filled from the options on every showing, not only
    // on the first.
    for (int fois = 0; fois < 2; ++fois) {
        f.show();
        EXPECT_FALSE(f.cbSmGraph->isChecked()) << fois;
        EXPECT_TRUE(f.rbPortraitG->isChecked());
        EXPECT_EQ(f.edDisque->text(), QStringLiteral("7"));
        f.hide();
    }
    f.show();
    f.cbSmGraph->setChecked(true);
    f.rbPaysageG->setChecked(true);
    f.rbBarre->setChecked(true);
    f.udDisque->setValue(12);
    f.btnAnnuler->click();
    EXPECT_FALSE(Options.SousMatieresGraph());
    EXPECT_TRUE(Options.PortraitGraph);
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("quarvelg.env")));

    // The choices dropped by the cancel are still in the controls until this showing reads the
    // options again.
    f.show();
    EXPECT_FALSE(f.cbSmGraph->isChecked());
    f.cbSmGraph->setChecked(true);
    f.cbLegende->setChecked(true);
    f.rbPaysageG->setChecked(true);
    f.rbBarre->setChecked(true);
    f.udDisque->setValue(12);
    f.btnOK->click();
    EXPECT_TRUE(Options.SousMatieresGraph());
    EXPECT_TRUE(Options.AfficherLegende);
    EXPECT_FALSE(Options.PortraitGraph);
    EXPECT_TRUE(Options.GraphBarres);
    EXPECT_EQ(Options.RayonDisque(), 12);
    EXPECT_TRUE(QFileInfo::exists(dossier.fichier("quarvelg.env")));
    if (qEnvironmentVariableIsSet("QV_CAPTURE")) {
        f.show();
        f.grab().save(qEnvironmentVariable("QV_CAPTURE") + QStringLiteral("_qv_fmoptionsgraph.png"));
    }
}

TEST_F(FenetreOptionsGraphe, DesOptionsQueLeFichierNePeutPrendreNeSontPasGardees)
{
    // A folder stands where the settings file goes: OK says so, the dialog
    // stays on the choices and the options are as before.
    ASSERT_TRUE(QDir().mkpath(dossier.fichier("quarvelg.env")));
    TfmoptionsGraph f;
    Options.GraphBarres = false;
    Options.RayonDisque() = 7;
    f.show();
    f.rbBarre->setChecked(true);
    f.udDisque->setValue(12);
    f.btnOK->click();
    // Fatal, because the next check reads the first message and needs it to exist.
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join(u'|').toStdString();
    EXPECT_TRUE(messages->Textes()[0].startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier")))
        << messages->Textes()[0].toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.rbBarre->isChecked());
    EXPECT_FALSE(Options.GraphBarres);
    EXPECT_EQ(Options.RayonDisque(), 7);
    EXPECT_TRUE(QFileInfo(dossier.fichier("quarvelg.env")).isDir());
}

// Minimised and restored, the options are not read again: what was chosen
// stays, and OK stores it.
TEST_F(FenetreOptionsGraphe, UneReductionGardeLesChoix)
{
    Options.SousMatieresGraph() = false;
    Options.PortraitGraph = true;
    Options.GraphBarres = false;
    Options.RayonDisque() = 7;
    TfmoptionsGraph f;
    f.show();
    f.cbSmGraph->setChecked(true);
    f.rbPaysageG->setChecked(true);
    f.rbBarre->setChecked(true);
    f.udDisque->setValue(12);
    // An ordinary show() reads the options again, which would bring back 7 for the radius; coming
    // back from the minimised state must keep 12.
    ASSERT_TRUE(qvtest::ReduireEtRestaurer(f));
    EXPECT_TRUE(f.cbSmGraph->isChecked());
    EXPECT_TRUE(f.rbBarre->isChecked());
    EXPECT_EQ(f.edDisque->text(), QStringLiteral("12"));
    f.btnOK->click();
    EXPECT_TRUE(Options.SousMatieresGraph());
    EXPECT_FALSE(Options.PortraitGraph);
    EXPECT_TRUE(Options.GraphBarres);
    EXPECT_EQ(Options.RayonDisque(), 12);
}

// OK in the options changes what the charts window draws.
TEST_F(FenetreGraphe, OptionsOkChangeLeDessin)
{
    Ouvrir(4);
    const QImage histogramme = graphe->ImageGraphe();
    TfmoptionsGraph f;
    f.show();
    f.rbBarre->setChecked(true);
    f.btnOK->click();
    // OK changes only the options, so the chart is redrawn by hand. The window is already visible,
    // so the call returns instead of waiting as a modal one.
    graphe->AfficherGraphe();
    EXPECT_NE(graphe->ImageGraphe(), histogramme);
}

} // namespace

namespace {

// Counts the calls in the test's own variable, held by reference, so that variable must outlive
// the installed service.
class ServicesCouleurs : public IServicesFenetres
{
public:
    explicit ServicesCouleurs(int& Appels) : appels_(Appels) {}
    void MontrerPreferencesGraphiques() override { ++appels_; }

private:
    int& appels_;
};

TEST_F(FenetreOptionsGraphe, CouleursOuvreLesPreferencesDesGraphiques)
{
    int appels = 0;
    auto avant = InstallerServicesFenetres(std::make_unique<ServicesCouleurs>(appels));
    TfmoptionsGraph f;
    f.show();
    f.btnCouleurs->click();
    EXPECT_EQ(appels, 1);
    // The options dialog stays open on its own choices.
    EXPECT_TRUE(f.isVisible());
    // The earlier services go back before the counter leaves scope, so nothing installed still
    // refers to it.
    InstallerServicesFenetres(std::move(avant));
}

} // namespace
