// The seating plan drawn on the window's image and printed on a portrait
// page, read back from the PDF.
#include "commun/affichage.h"
#include "commun/attentes.h"
#include "commun/basetest.h"
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "base/planclasse.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"
#include "shell/dessinplan.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// Runs a command-line tool and returns its standard output, waiting at most 30 seconds. A tool
// that cannot start gives an empty string, so the checks for expected text then fail and show that
// empty output.
QString SortiePlan(const QString& Programme, const QStringList& Arguments)
{
    QProcess p;
    p.start(Programme, Arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sets up a small plan in the program's globals: class 3 has two pupils, and a third pupil belongs
// to class 4 but still has a table. The tests draw or print from these globals, so a change here
// moves the pixel positions they check.
class DessinPlanTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.PoliceImpression = QFont(QStringLiteral("DejaVu Sans"));
        // The first element names std::tuple so that the list has a type; the braced ones after it
        // convert to that type.
        for (const auto& [id, nom, classe] : {std::tuple{1, "DURAND", 3}, {2, "MARTIN", 3}, {3, "PETIT", 4}}) {
            auto e = std::make_shared<TEleve>();
            e->Id = id;
            e->Nom = QString::fromLatin1(nom);
            e->Prenom = QStringLiteral("Zoé");
            e->ClasseId = classe;
            ListeEleves.push_back(e);
        }
        ViderPlan();
        PlanClasse.PlanDeClasse = true;
        // Matches the ClasseId of pupils 1 and 2. Pupil 3 has class 4, which is why the third
        // table is drawn without a name.
        IdPlan = 3;
        TitrePlan = QStringLiteral("3e A");
        LargeurTable = 140;
        ProfondeurTable = 60;
        // Entry 0 is the desk and the tables start at 1. The last two numbers are the left and top
        // corner in image pixels: the image test finds this desk's black square at (500, 600).
        PlanClasse.Elements[0] = {0, 0, 500, 600};
        // Counts the tables without the desk, so it is 3 while four entries are filled.
        NombreTables = 3;
        PlanClasse.Elements[1] = {1, 0, 100, 400};
        PlanClasse.Elements[2] = {2, 0, 300, 400};
        // Moved to another class: the table stays, empty.
        PlanClasse.Elements[3] = {3, 0, 500, 400};
    }

    // Members are constructed before SetUp runs, so these guards receive the globals before the
    // fixture changes them.
    Garder<TFichierOptions> options_{Options};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<bool> annulee_{ImpressionAnnulee};
    Garder<bool> portrait_{OrientationPortrait};
    Garder<QString> titre_{TitrePlan};
    // Fixes the date that the printed page must show as 09/03/2026.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
};

// Counts the pixels whose grey value is under 128. QRect's right and bottom are the last pixels
// inside, hence the inclusive loops: an 8 x 8 zone gives at most 64. The zone must lie within the
// image.
int Sombres(const QImage& Image, const QRect& Zone)
{
    int n = 0;
    for (int y = Zone.top(); y <= Zone.bottom(); ++y)
        for (int x = Zone.left(); x <= Zone.right(); ++x)
            n += qGray(Image.pixel(x, y)) < 128;
    return n;
}

TEST_F(DessinPlanTest, LImageMontreLeBureauLesTablesEtLesNoms)
{
    QImage image(1270, 700, QImage::Format_RGB32);
    // Pure red has a grey value of 87, so a spot left unpainted would count as dark. The white
    // corner and the zero count in the third table therefore also prove that the background was
    // painted.
    image.fill(Qt::red);
    DessinerPlan(image);
    EXPECT_EQ(image.pixel(0, 0), QColor(Qt::white).rgb());
    // The grab corners are black squares of 8.
    EXPECT_EQ(Sombres(image, QRect(100, 400, 8, 8)), 64);
    EXPECT_EQ(Sombres(image, QRect(500, 600, 8, 8)), 64);
    // Names inside the first two tables, none in the third.
    EXPECT_GT(Sombres(image, QRect(110, 408, 120, 44)), 20);
    // The zone starts 10 pixels right of and 8 below the table's corner, past the 8-pixel black
    // square, and stops short of the 140 x 60 edges, so what it counts is the name.
    EXPECT_GT(Sombres(image, QRect(310, 408, 120, 44)), 20);
    EXPECT_EQ(Sombres(image, QRect(510, 408, 120, 44)), 0);
    // "Bureau" and the title inside the desk.
    EXPECT_GT(Sombres(image, QRect(510, 615, 100, 45)), 20);
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        image.save(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-plan.png"));
}

TEST_F(DessinPlanTest, LesCoordonneesDuPlanSurLaPage)
{
    // Scales by page width over image width: 640 / 1280 x 2976 = 1488.
    EXPECT_EQ(ConvertirXPlan(640, 1280, 2976), 1488);
    EXPECT_EQ(ConvertirXPlan(0, 1280, 2976), 0);
    EXPECT_EQ(ConvertirYPlan(360, 1000, 4209), 842); // 360 / 1.8 / 1000 x 4209 = 841.8
    // An image width of zero gives 0 instead of a division by zero.
    EXPECT_EQ(ConvertirXPlan(10, 0, 2976), 0);
    EXPECT_EQ(TitreTravailPlan(), QStringLiteral("QV - Plan de 3e A"));
}

TEST_F(DessinPlanTest, LePlanImprimeSurUnePagePortrait)
{
    const QString pdf = dossier.fichier(QStringLiteral("plan.pdf"));
    TTravailPdf travail(pdf);
    travail.SetOrientation(false);
    // ImprimerPlan takes no job argument and finds it through this global, so the local job has to
    // outlive the call.
    Imprimante = &travail;
    ASSERT_TRUE(ImprimerPlan(1280, 1000));
    EXPECT_TRUE(travail.Portrait());
    // The -layout option keeps words of one printed line together, which the search for the whole
    // heading needs; the final dash sends the text to standard output.
    const QString texte = SortiePlan(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* attendu : {"Plan de la classe 3e A", "09/03/2026", "Bureau", "DURAND", "MARTIN", "Zoé"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("PETIT")));
    const QString info = SortiePlan(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("QV - Plan de 3e A"))) << info.toStdString();
    // QFile::copy does not replace an existing file, so delete an earlier preview to get a new
    // one.
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        QFile::copy(pdf, qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-plan.pdf"));
}

// The first layout of a class of 20, on the plan images of two screens and
// printed: no name crosses another table or name, none leaves the image or
// the sheet, the desk covers none.
TEST_F(DessinPlanTest, LePremierPlanNeCroisePasSesRangees)
{
    // The two remainders mix long and short names: 11 gives LEFEBVRE Maximilien, 12 gives MOREAU
    // Léa. Class 5 keeps these twenty apart from the fixture's pupils.
    for (int i = 11; i <= 30; ++i) {
        auto e = std::make_shared<TEleve>();
        e->Id = i;
        e->Nom = i % 2 ? QStringLiteral("LEFEBVRE") : QStringLiteral("MOREAU");
        e->Prenom = i % 3 ? QStringLiteral("Maximilien") : QStringLiteral("Léa");
        e->ClasseId = 5;
        ListeEleves.push_back(e);
    }
    IdPlan = 5;
    for (const QSize image : {QSize(1014, 698), QSize(1270, 970)}) {
        SCOPED_TRACE(image.height());
        // Needs IdPlan set beforehand, since it lays out that class. It replaces the fixture's
        // three tables, and the second pass must again give 20 tables, not 40.
        ConstruirePlanInitial(image.width(), image.height());
        ASSERT_EQ(NombreTables, 20);
        qvtest::CanevasEnregistreur c(image);
        DessinerPlan(c, image);
        auto constats = qvtest::Chevauchements(c.Traces, {QRect(QPoint(0, 0), image), true, 1});
        EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
        if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
            c.Enregistrer(qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-plan%1.png").arg(image.height()));

        // The image height goes into the file name, so the two passes write plan698.pdf and
        // plan970.pdf.
        qvtest::TravailPdfEnregistre travail(dossier.fichier(QStringLiteral("plan%1.pdf").arg(image.height())));
        Imprimante = &travail;
        ASSERT_TRUE(ImprimerPlan(image.width(), image.height()));
        constats = travail.Chevauchements({QRect(), true, 2});
        EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
    }
}

// What the plan's extent decides on a surface: no text off it, the date
// clear of the title.
std::vector<QString> HorsSurfaceOuSurLeTitre(const std::vector<QString>& Constats)
{
    // Selects findings by the wording of their message and by the fixed clock's date, so a change
    // to either would leave this list empty. Overlaps of other kinds are dropped.
    std::vector<QString> retenus;
    for (const QString& c : Constats)
        if (c.contains(QStringLiteral("sort de la feuille")) || c.contains(QStringLiteral("09/03/2026")))
            retenus.push_back(c);
    return retenus;
}

// A plan saved on a wide screen, out to 3000 x 1500, drawn on its image and
// printed from a main window of 1366 x 768: the plan's extent maps onto the
// page, so every table is on the sheet, and a name wider than its table at
// the far edge stays on the image and on the sheet.
TEST_F(DessinPlanTest, UnPlanEtenduSImprimeEntierSurLaPage)
{
    ListeEleves[0]->Nom = QStringLiteral("MONTGOLFIER-DESCHAMPS");
    PlanClasse.Elements[0] = {0, 0, 1440, 1300};
    // Ends exactly at the plan's extent: 2860 + 140 = 3000 and 1440 + 60 = 1500, the image size
    // expected below.
    PlanClasse.Elements[1] = {1, 0, 2860, 1440};
    PlanClasse.Elements[2] = {2, 0, 2860, 100};
    PlanClasse.Elements[3] = {3, 0, 0, 1440};
    const QSize image = TailleImagePourPlan(QSize(1356, 698));
    ASSERT_EQ(image, QSize(3000, 1500));
    qvtest::CanevasEnregistreur ecran(image);
    DessinerPlan(ecran, image);
    auto constats = HorsSurfaceOuSurLeTitre(qvtest::Chevauchements(ecran.Traces, {QRect(QPoint(0, 0), image), false, 1}));
    EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);

    const QString pdf = dossier.fichier(QStringLiteral("etendu.pdf"));
    qvtest::TravailPdfEnregistre travail(pdf);
    Imprimante = &travail;
    // Scaled by this window's width, a table at 2860 would land at about twice the page width. The
    // checks below pass when the scale comes from the plan's extent.
    ASSERT_TRUE(ImprimerPlan(1366, 768));
    // One pixel more each way, so that a rectangle ending exactly at LargeurPixels or
    // HauteurPixels still counts as inside.
    const QRect page(0, 0, travail.Geometrie().LargeurPixels + 1, travail.Geometrie().HauteurPixels + 1);
    ASSERT_EQ(travail.Pages().size(), 1u);
    int rectangles = 0;
    for (const auto& t : travail.Pages()[0]) {
        if (t.Genre != qvtest::Primitive::Rectangle)
            continue;
        ++rectangles;
        EXPECT_TRUE(page.contains(QRect(QPoint(t.X1, t.Y1), QPoint(t.X2, t.Y2))))
            << t.X1 << "," << t.Y1 << " " << t.X2 << "," << t.Y2;
    }
    // The desk plus the three tables, the empty one included: four rectangles.
    EXPECT_EQ(rectangles, 1 + NombreTables);
    constats = HorsSurfaceOuSurLeTitre(travail.Chevauchements({QRect(), false, 2}));
    EXPECT_TRUE(constats.empty()) << qvtest::TexteConstats(constats);
    const QString texte = SortiePlan(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const char* attendu : {"MONTGOLFIER-DESCHAMPS", "MARTIN", "Bureau"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    if (qEnvironmentVariableIsSet("QV_GARDER_APERCU"))
        QFile::copy(pdf, qEnvironmentVariable("QV_GARDER_APERCU") + QStringLiteral("-planetendu.pdf"));
}

TEST_F(DessinPlanTest, UnPlanAnnuleNeDonneAucunFichier)
{
    const QString pdf = dossier.fichier(QStringLiteral("annule.pdf"));
    TTravailPdf travail(pdf);
    Imprimante = &travail;
    // Queued before printing starts, so the test relies on this call running while ImprimerPlan is
    // at work. The cancelled job must return false, leave no file and no longer be in progress.
    qvtest::PlusTard([] { ImpressionAnnulee = true; });
    EXPECT_FALSE(ImprimerPlan(1280, 1000));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(travail.EnCours());
}

} // namespace
