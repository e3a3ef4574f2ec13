// The evolution over the year of a synthesis whose current period is an
// exam: the bars of the normal periods only, as a histogram and as
// horizontal bars.
#include "graphestest.h"

#include "council/graphes/evolutionannee.h"

using namespace qv;
using namespace qvtest;

namespace {

class EvolutionTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        // Two terms and an exam; two subjects; S = 4 slots per subject.
        Preparer(TypeTableau::SyntheseClasse, 2, 1, 1);
        Colonne(0, 0, "1", "", {"10"}, "");
        Colonne(0, 1, "2", "", {"16"}, "");
        Colonne(1, 0, "1", "", {"14"}, "");
        Colonne(2, 0, "1", "", {"18"}, "");
        Colonne(2, 1, "2", "", {"18"}, "");
        t.SetPeriodeCourante(2);
    }
    CanevasEnregistreur c;
    const TColor* cg = Options.CouleursGraphiques.data();
};

TEST_F(EvolutionTest, HistogrammeUneBarreHachureeParPeriodeNormale)
{
    // 1000 x 800: slot width 100, mark unit 31, axis line at 700.
    DessinerEvolutionAnnee(QSize(1000, 800), c, 0, false, t, QStringLiteral("Dupont"));
    GarderImage(c, QStringLiteral("evolution"));
    std::vector<std::array<int, 4>> barres;
    for (const Trace& r : c.DuGenre(Primitive::Rectangle)) {
        EXPECT_EQ(r.Fond, StyleBrosse::CroixDiagonale);
        EXPECT_EQ(r.Pinceau, r.Brosse);
        barres.push_back({r.X1, r.Y1, r.X2, r.Y2});
    }
    // Period 0 in the second slot, period 1 in the third; the exam is not drawn.
    EXPECT_EQ(barres, (std::vector<std::array<int, 4>>{{200, 700, 300, 390}, {300, 700, 400, 266}, {600, 700, 700, 204}}));
    EXPECT_EQ(c.DuGenre(Primitive::Rectangle)[1].Brosse, cg[29]);
    EXPECT_TRUE(ALigne(c, 100, 390, 1000, 390, Couleur(0x0000FF), 1, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 500, 700, 500, 710, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 700, 1000, 700, Couleur(0x000000)));
}

TEST_F(EvolutionTest, BarresHorizontalesEtSansHachures)
{
    Options.GraphBarres = true;
    Options.HachuresGraphiques = false;
    DessinerEvolutionAnnee(QSize(1000, 800), c, 0, false, t, QString());
    GarderImage(c, QStringLiteral("evolutionbarres"));
    std::vector<std::array<int, 4>> barres;
    for (const Trace& r : c.DuGenre(Primitive::Rectangle)) {
        EXPECT_EQ(r.Fond, StyleBrosse::Plein);
        barres.push_back({r.X1, r.Y1, r.X2, r.Y2});
    }
    // Slot height 78 (77.5 to even), horizontal unit 40.
    EXPECT_EQ(barres, (std::vector<std::array<int, 4>>{{100, 158, 500, 236}, {100, 236, 660, 314}, {100, 470, 740, 548}}));
    // The mark 10 is the vertical line at 500.
    EXPECT_TRUE(ALigne(c, 500, 700, 500, 80, Couleur(0x0000FF), 1, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 100, 700, 900, 700, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 392, 95, 392, Couleur(0x000000)));
}

TEST_F(EvolutionTest, SansLesSousMatieresUneColonneNiDessineeNiComptee)
{
    t.SetMarquesSousMatieres(2, QStringLiteral(" *"));
    Options.SousMatieresGraphiques = false;
    DessinerEvolutionAnnee(QSize(1000, 800), c, 0, false, t, QString());
    std::vector<std::array<int, 4>> barres;
    for (const Trace& r : c.DuGenre(Primitive::Rectangle))
        barres.push_back({r.X1, r.Y1, r.X2, r.Y2});
    // One subject: slots of 200.
    EXPECT_EQ(barres, (std::vector<std::array<int, 4>>{{300, 700, 500, 390}, {500, 700, 700, 266}}));
}

} // namespace
