// The frame every chart shares: the print box by orientation, legend and
// kind, the scale factor of a column, the columns a student chart shows,
// the page question asked once per print run, and the averages count.
#include "graphestest.h"

#include "council/graphes/choixpagesimpression.h"
#include "council/graphes/legendesgraphe.h"
#include "council/graphes/repartitions.h"
#include "platform/couleurs.h"

using namespace qv;
using namespace qvtest;

namespace {

// Adds nothing to GrapheTest: the name gives these tests a suite of their own, with the base's
// SetUp and document t.
class CadreGrapheTest : public GrapheTest
{
};

TEST_F(CadreGrapheTest, LaBoiteImprimeeSuitLOrientationLaLegendeEtLeGenre)
{
    Imprimante = nullptr;
    // a and b are the left and right sides as fractions of LargeurImprimable, c and d the top and
    // bottom as fractions of HauteurImprimable.
    struct Cas {
        bool Portrait, Legende;
        int Code;
        double a, b, c, d;
    };
    // The sides depend on the three inputs together, not on one alone: code 2 starts at 0.1 of the
    // height in portrait without a legend and in landscape with one, but at 0.2 in landscape
    // without.
    const Cas cas[] = {
        {true, true, 1, 0.1, 0.9, 0.2, 0.7},    {true, false, 2, 0.1, 0.9, 0.1, 0.7},
        {false, true, 3, 0.2, 0.95, 0.2, 0.9},  {false, true, 2, 0.25, 0.95, 0.1, 0.9},
        {false, true, 1, 0.25, 0.95, 0.2, 0.9}, {false, false, 3, 0.2, 0.8, 0.2, 0.9},
        {false, false, 2, 0.2, 0.8, 0.2, 0.9},  {false, false, 6, 0.2, 0.8, 0.2, 0.8},
        {true, true, 6, 0.1, 0.9, 0.2, 0.8},    {false, true, 6, 0.25, 0.95, 0.2, 0.8},
    };
    for (const Cas& k : cas) {
        // The orientation is set before InitialiserPage, and the page laid out again for each
        // case, because the expected values read the printable size from globals.
        OrientationPortrait = k.Portrait;
        InitialiserPage(false);
        SCOPED_TRACE(testing::Message() << k.Portrait << k.Legende << k.Code);
        const TCadreGraphe cadre = CalculerCadreGraphe(k.Portrait, k.Legende, k.Code);
        // Each side is rounded in page units first and converted to pixels after; the opposite
        // order could differ by a pixel and fail the exact comparison.
        EXPECT_EQ(cadre.Left, ConvertirX(false, ArrondiPair(k.a * LargeurImprimable)));
        EXPECT_EQ(cadre.Right, ConvertirX(false, ArrondiPair(k.b * LargeurImprimable)));
        EXPECT_EQ(cadre.Top, ConvertirY(false, ArrondiPair(k.c * HauteurImprimable)));
        EXPECT_EQ(cadre.Bottom, ConvertirY(false, ArrondiPair(k.d * HauteurImprimable)));
    }
    // The default page at 360 dots per inch, in portrait: 0.1 W is 203
    // tenths of a millimetre, pixel 288.
    OrientationPortrait = true;
    InitialiserPage(false);
    // A literal, so that a wrong ConvertirX cannot hide on both sides of the comparison: 203 / 254
    // inch at 360 dots is 287.7, hence 288.
    EXPECT_EQ(CalculerCadreGraphe(true, true, 1).Left, 288);
}

TEST_F(CadreGrapheTest, LesLibellesInclinesSousLaBoiteRestentSurLaPage)
{
    // The labels' band keeps its 40 mm in page units, within the printable
    // page: clear of the portrait legend frame, above the footer in landscape,
    // where 40 mm under the box would leave the sheet.
    Imprimante = nullptr;
    CanevasEnregistreur c;
    c.SetTaillePolice(8);
    for (const bool portrait : {true, false})
        for (const bool legende : {true, false}) {
            SCOPED_TRACE(testing::Message() << portrait << legende);
            OrientationPortrait = Options.PortraitGraph = portrait;
            Options.AfficherLegende = legende;
            InitialiserPage(false);
            TCadreGraphe cadre = CalculerCadreGraphe(portrait, legende, GrapheProfilEleve);
            // PlacerBandeLibelles may move the bottom of the box it is given, as the screen case
            // below shows; the copy proves that in print it stays put.
            const TCadreGraphe avant = cadre;
            const TBandeLibelles bande = PlacerBandeLibelles(cadre, QSize(), true, c, {QStringLiteral(" Maths")}, 600);
            EXPECT_EQ(cadre.Bottom, avant.Bottom);
            EXPECT_EQ(bande.Haut, cadre.Bottom - 20);
            EXPECT_EQ(bande.Droite, ConvertirX(false, LargeurImprimable, true));
            // Portrait with a legend ends the band just above 0.8 of the page, portrait without
            // one gives it the full 40 mm, and landscape is only held within the printable height.
            if (portrait && legende)
                EXPECT_EQ(bande.Bas, YFraction(0.8) - EcartLibelle(c)); // clear of the frame
            else if (portrait)
                EXPECT_EQ(bande.Bas, cadre.Bottom + ConvertirY(false, 400) - ConvertirY(false, 0));
            else
                EXPECT_LT(bande.Bas, ConvertirY(false, HauteurImprimable));
            // The + 1 lets a band of exactly 40 mm pass, which portrait without a legend reaches.
            // Subtracting the position of 0 turns the converted 400 into a length.
            EXPECT_LT(bande.Bas, cadre.Bottom + ConvertirY(false, 400) - ConvertirY(false, 0) + 1);
        }
    // On the screen, a label longer than the room under the box raises it,
    // by a third of its height at most.
    TCadreGraphe cadre = CadreEcran(QSize(400, 300), 0.1, 0.1, 0.9, 0.9);
    const TBandeLibelles bande = PlacerBandeLibelles(cadre, QSize(400, 300), false, c,
                                                     {QStringLiteral("Sciences de la vie et de la Terre")}, 900);
    // The box runs from 30 to 270, so the largest rise is 240 / 3 = 80: the bottom goes to 190 and
    // the band starts at 180.
    EXPECT_EQ(cadre.Bottom, 270 - (270 - 30) / 3);
    EXPECT_EQ(bande.Haut, cadre.Bottom - 10);
    EXPECT_EQ(bande.Bas, 300);
}

TEST_F(CadreGrapheTest, LaLegendeCommenceSous81OuA10PourCentDeLaHauteur)
{
    Imprimante = nullptr;
    InitialiserPage(false);
    Options.PortraitGraph = true;
    DefinirHautLegende();
    EXPECT_EQ(HautLegende, ConvertirY(false, ArrondiPair(0.81 * HauteurImprimable)));
    // The page is not laid out again, so both expected values share one HauteurImprimable and the
    // option alone moves the legend. HautLegende is a stored global: DefinirHautLegende has to run
    // again after the change.
    Options.PortraitGraph = false;
    DefinirHautLegende();
    EXPECT_EQ(HautLegende, ConvertirY(false, ArrondiPair(0.1 * HauteurImprimable)));
}

TEST_F(CadreGrapheTest, FacteurDEchelleDuCoefficient)
{
    Preparer(TypeTableau::Professeur, 1, 1);
    const struct {
        const char* Coef;
        double Facteur;
    } cas[] = {
        {"", 1}, {"2", 1}, {"/40", 2}, {"/10", 0.5}, {"M", 1}, {"+", 1}, {"x", 1},
        // A mark out of 40 weighing 2 comes to 20 as "/40" does.
        {"\\40/2", 2}, {"\\10/3", 0.5},
    };
    // The factor is the column's scale over 20, so "/40" gives 40 / 20 = 2 and "/10" gives 0.5. A
    // plain weight, a letter or an empty cell leaves it at 1.
    for (const auto& k : cas) {
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, QString::fromUtf8(k.Coef));
        EXPECT_DOUBLE_EQ(FacteurEchelle(t, 0, 0), k.Facteur) << k.Coef;
    }
}

TEST_F(CadreGrapheTest, ColonnesDUnGrapheDEleve)
{
    Preparer(TypeTableau::Professeur, 1, 2);
    Colonne(0, 0, "A", "1", {"12", "5"}, "");
    Colonne(0, 1, "B", "1", {"AB", "6"}, "");
    Colonne(0, 2, "C", "1", {"9", "7"}, "");
    Colonne(0, 3, "D", "1", {nullptr, "8"}, "");
    // The position in the string is the column's number: the star at position 2 makes C a
    // sub-subject.
    t.SetMarquesSousMatieres(0, QStringLiteral("  * "));
    Options.SousMatieresGraphiques = true;
    // For the first student B holds text and D is empty, so A and C remain.
    EXPECT_EQ(ColonnesGraphe(t, 0, 0), (std::vector<int>{0, 2}));
    // The last argument lets in a column whose mark is text, here "AB", but still not the empty D.
    EXPECT_EQ(ColonnesGraphe(t, 0, 0, true), (std::vector<int>{0, 1, 2}));
    Options.SousMatieresGraphiques = false;
    EXPECT_EQ(ColonnesGraphe(t, 0, 0), (std::vector<int>{0}));
    EXPECT_EQ(ColonnesGraphe(t, 0, 1), (std::vector<int>{0, 1, 3}));
}

TEST_F(CadreGrapheTest, LegendeLesClesDeCouleurSousLeurLigneEtLesNiveauxSurUneLigne)
{
    Imprimante = nullptr;
    OrientationPortrait = Options.PortraitGraph = true;
    InitialiserPage(false);
    // Needs the page laid out first, since the legend's top is a fraction of its printable height;
    // every y below is counted from it.
    DefinirHautLegende();
    Preparer(TypeTableau::SyntheseClasse, 2, 1);
    t.SetPeriodeCourante(1);
    CanevasEnregistreur c;
    c.SetTaillePolice(8);
    const int h = c.HauteurTexte(QStringLiteral("L"));
    const int x = 300, b = HautLegende;
    EcrireLegendeCouleurs(c, x, Couleur(0x111111), Couleur(0x222222), Couleur(0x333333), 2);
    const auto cles = c.DuGenre(Primitive::Rectangle);
    ASSERT_EQ(cles.size(), 3u);
    const int lignes[] = {50, 100, 150};
    for (int k = 0; k < 3; ++k) {
        // The keys stand 5, 10 and 15 mm down, each one text line lower still, and are 10 mm wide
        // and one line high.
        const int y = b + ConvertirY(false, lignes[k]) + h;
        EXPECT_EQ((std::array{cles[k].X1, cles[k].Y1, cles[k].X2, cles[k].Y2}),
                  (std::array{x, y, x + ConvertirX(false, 100), y + h}));
    }
    EXPECT_EQ(cles[2].Brosse, Couleur(0x333333));
    const Trace* notes = c.Texte(QStringLiteral("Notes"));
    ASSERT_TRUE(notes);
    // The text starts 15 mm from x: the 10 mm key, then a 5 mm gap.
    EXPECT_EQ((std::array{notes->X1, notes->Y1}), (std::array{x + ConvertirX(false, 150), cles[2].Y1}));

    // The star's periods go under its class key; the current one in its colour.
    c.Traces.clear();
    EcrireLegendePeriodes(GrapheDiagrammeEtoile, c, x, Couleur(0x444444), t, 2);
    const auto periodes = c.DuGenre(Primitive::Rectangle);
    ASSERT_EQ(periodes.size(), 2u);
    EXPECT_EQ(periodes[0].Y1, b + h + ConvertirY(false, 30) + ConvertirY(false, 50) + h);
    // The same palette entry that the star's own test expects for the polygon of period 0, so key
    // and polygon match.
    EXPECT_EQ(periodes[0].Brosse, Options.CouleursGraphiques[28]);
    EXPECT_EQ(periodes[1].Brosse, Couleur(0x444444));
    EXPECT_TRUE(c.Texte(QStringLiteral("Trimestre 2")));

    // In portrait the levels run along one line under their heading.
    c.Traces.clear();
    EcrireLegendeNiveaux(c, x, t, 0);
    const Trace* titre = c.Texte(QStringLiteral("Niveaux"));
    ASSERT_TRUE(titre);
    // Exactly the bottom of the third colour key, which starts at b + h + 15 mm and is h high: the
    // heading follows it without overlap.
    const int y0 = b + 2 * h + ConvertirY(false, 150);
    EXPECT_EQ(titre->Y1, y0);
    const Trace* a = c.Texte(QStringLiteral("A "));
    // The bounds come from the thresholds set by Preparer: A runs from 20 to 15, and the last
    // level from 5 to 0.
    const Trace* intervalleA = c.Texte(QStringLiteral("[20:15["));
    const Trace* b2 = c.Texte(QStringLiteral("B "));
    ASSERT_TRUE(a && intervalleA && b2 && c.Texte(QStringLiteral("[5:0[")));
    const int pas = h + ConvertirY(false, 50);
    EXPECT_EQ((std::array{a->X1, a->Y1, b2->Y1}), (std::array{x, y0 + pas, y0 + pas}));
    // Each interval is set off from its letter by the width of "C+", so that they line up whatever
    // the letter. The 50 here is in pixels, unlike the converted 100 between two levels.
    const int colonne = c.LargeurTexte(QStringLiteral("C+")) + 50;
    EXPECT_EQ(intervalleA->X1, x + colonne);
    EXPECT_EQ(b2->X1, x + colonne + c.LargeurTexte(QStringLiteral("[20:15[")) + ConvertirX(false, 100));
}

class ChoixCompte : public IChoixPagesImpression
{
public:
    ChoixCompte(bool Reponse, int& Appels) : reponse_(Reponse), appels_(Appels) {}
    bool Demander(int& De, int& A) override
    {
        ++appels_;
        EXPECT_EQ(De, 1);
        EXPECT_EQ(A, 1);
        return reponse_;
    }

private:
    bool reponse_;
    int& appels_;
};

// The caller keeps the state of a print run in premier and ok, passed to each call: the first call
// clears premier and stores the answer, and the next one returns it without asking.
TEST(ChoisirPagesImpression, LaQuestionNEstPoseeQuAuPremierAppelDuneImpression)
{
    for (const bool reponse : {false, true}) {
        int appels = 0;
        auto avant = InstallerChoixPagesImpression(std::make_unique<ChoixCompte>(reponse, appels));
        // ok starts as the opposite of the answer, so a call that failed to store it would be
        // seen.
        bool premier = true, ok = !reponse;
        int de = 0, a = 0;
        EXPECT_EQ(ChoisirPagesImpression(de, a, premier, ok), reponse);
        EXPECT_FALSE(premier);
        EXPECT_EQ(ChoisirPagesImpression(de, a, premier, ok), reponse);
        EXPECT_EQ(appels, 1);
        // The dialog is offered pages 1 to 1 while de and a start at 0: a yes brings the range
        // out, a no leaves both at 0.
        EXPECT_EQ(de, reponse ? 1 : 0);
        EXPECT_EQ(a, reponse ? 1 : 0);
        // Puts back what was installed before, so that this dialog, whose counter dies with the
        // loop's turn, is not asked again.
        InstallerChoixPagesImpression(std::move(avant));
    }
    // Without a dialog installed, the answer is yes.
    bool premier = true, ok = false;
    int de = 0, a = 0;
    EXPECT_TRUE(ChoisirPagesImpression(de, a, premier, ok));
}

TEST_F(CadreGrapheTest, CompterMoyennesArrondiesCommeLeDocumentEt20DansLeDernierIntervalle)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 8);
    const char* moyennes[] = {"20", "18", "8", "19.96", "9.96", "11.94", "", "Abs"};
    for (int e = 0; e < 8; ++e)
        MoyenneEleve(0, e, QString::fromUtf8(moyennes[e]));
    const struct {
        double Bas, Haut;
        int Nombre;
    } cas[] = {
        {18, 20, 3}, // 20, 18 and 19.96 shown 20.0
        {8, 10, 1},  // 8; 9.96 is shown 10.0
        {10, 12, 2}, // 9.96 and 11.94 shown 11.9
        {0, 2, 0},   // no average is no zero
        {0, 20, 6},
        {6, 8, 0},
    };
    // The lower bound counts and the upper does not, so 8 falls in 8 to 10 and not in 6 to 8; only
    // 20 is taken in as an upper bound. Over 0 to 20 the empty and "Abs" rows drop out, leaving 6
    // of 8.
    for (const auto& k : cas)
        EXPECT_EQ(CompterMoyennes(t, 0, k.Bas, k.Haut), k.Nombre) << k.Bas << " " << k.Haut;
}

} // namespace
