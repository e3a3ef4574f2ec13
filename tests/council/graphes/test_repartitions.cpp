// The class charts on the screen: averages per two-point bin, students per
// level, and the report-book half disc with its percentages.
#include "graphestest.h"

#include "council/graphes/repartitions.h"

using namespace qv;
using namespace qvtest;

namespace {

// The expected colours are read through cg, which points into Options.CouleursGraphiques instead
// of copying it, so an assertion compares with the colours held at that moment.
class RepartitionTest : public GrapheTest
{
protected:
    // The position in the list is the student row: the first text goes to row 0, the next to row
    // 1. An empty text stands for a student without an average.
    void Moyennes(int Periode, std::initializer_list<const char*> Textes)
    {
        int e = 0;
        for (const char* m : Textes)
            MoyenneEleve(Periode, e++, QString::fromUtf8(m));
    }
    CanevasEnregistreur c;
    const TColor* cg = Options.CouleursGraphiques.data();
};

TEST_F(RepartitionTest, MoyennesDixIntervallesDeDeuxPoints)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 5);
    // 3 falls in bin 1, 9 and 9.5 in bin 4, 19 and 20 in bin 9, whose upper bound is included.
    // That leaves three bars and a tallest count of 2.
    Moyennes(0, {"20", "19", "9", "9.5", "3"});
    // 1000 x 800: box 100, 80, 900, 720; bins of 80; Max 2, so a row unit
    // of (576 - 80) / 4 = 124 above the base line at 576.
    DessinerRepartitionMoyennes(QSize(1000, 800), c, t, false);
    GarderImage(c, QStringLiteral("moyennes"));
    std::vector<std::array<int, 5>> barres;
    for (const Trace& r : c.DuGenre(Primitive::Rectangle)) {
        EXPECT_EQ(r.Fond, StyleBrosse::Plein);
        EXPECT_EQ(r.Pinceau, Couleur(0xFFFFFF));
        barres.push_back({r.X1, r.Y1, r.X2, r.Y2, r.Brosse});
    }
    // Bin n starts at 100 + 80 n and takes colour 16 + n: bin 4 runs from 420 to 500 in cg[20].
    // One student tops out at 576 - 124 = 452, two at 576 - 248 = 328.
    EXPECT_EQ(barres, (std::vector<std::array<int, 5>>{
                          {180, 452, 260, 576, cg[17]}, {420, 328, 500, 576, cg[20]}, {820, 328, 900, 576, cg[25]}}));
    // A count's dotted line starts at 94, six pixels left of the axis at 100, so that it doubles
    // as the tick.
    EXPECT_TRUE(ALigne(c, 94, 452, 900, 452, Couleur(0x000000), 1, StylePinceau::Points));
    EXPECT_TRUE(ALigne(c, 94, 328, 900, 328, Couleur(0x000000), 1, StylePinceau::Points));
    // 204 would be the line for a count of 3, above the maximum of 2.
    EXPECT_FALSE(ALigne(c, 94, 204, 900, 204, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 80, 100, 576, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 576, 900, 576, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 820, 576, 820, 590, Couleur(0x000000)));
    const Trace* dernier = c.Texte(QStringLiteral("[18, 20]"));
    ASSERT_TRUE(dernier);
    // 860 is the middle of the last bin, 820 + 40, and the label is centred on it by its own
    // measured width.
    EXPECT_EQ(dernier->X1, 860 - c.LargeurTexte(QStringLiteral("[18, 20]")) / 2);
    EXPECT_EQ(dernier->Y1, 590);
    EXPECT_TRUE(c.Texte(QStringLiteral("[0, 2[")));
    const Trace* deux = c.Texte(QStringLiteral("2  "));
    ASSERT_TRUE(deux);
    // Each count ends where its tick begins, left of the axis.
    EXPECT_EQ(deux->X1 + c.LargeurTexte(QStringLiteral("2  ")), 94);
    EXPECT_TRUE(c.Texte(QStringLiteral("Dossier - 3e A")));
}

TEST_F(RepartitionTest, AvecLesPeriodesLesIntervallesImpairsSontHachures)
{
    Preparer(TypeTableau::SyntheseClasse, 2, 2);
    Moyennes(0, {"3", "9"});
    Moyennes(1, {"3", "8.5"});
    // The second period is made current so that the expected chart holds both periods, 0 and 1.
    t.SetPeriodeCourante(1);
    Options.AfficherPeriodes = true;
    DessinerRepartitionMoyennes(QSize(1000, 800), c, t, false);
    GarderImage(c, QStringLiteral("moyennesperiodes"));
    std::vector<std::array<int, 6>> barres;
    for (const Trace& r : c.DuGenre(Primitive::Rectangle))
        barres.push_back({r.X1, r.X2, r.Brosse, r.Pinceau, int(r.Fond), 0});
    // The styles are turned into ints so that they fit in the same array as the coordinates and
    // colours.
    const int hachure = int(StyleBrosse::CroixDiagonale), plein = int(StyleBrosse::Plein);
    // The two periods share each bin's 80 pixels.
    EXPECT_EQ(barres, (std::vector<std::array<int, 6>>{{180, 220, cg[28], cg[28], hachure, 0},
                                                       {220, 260, cg[29], cg[29], hachure, 0},
                                                       {420, 460, cg[28], Couleur(0xFFFFFF), plein, 0},
                                                       {460, 500, cg[29], Couleur(0xFFFFFF), plein, 0}}));
}

TEST_F(RepartitionTest, NiveauxUneBarreParNiveauEtLeurNombre)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 6);
    // Six levels share the 600 pixels of the box, 100 each, and the bar covers the first 50. The
    // blank fifth count still has to give a bar.
    Niveaux(0, M + 1, {"3", "0", "2", "1", "", "0"});
    // Box 200, 80, 800, 640: unit (640 - 80 - 50) div 3 = 170, base line 590.
    DessinerRepartitionNiveaux(QSize(1000, 800), c, QStringLiteral("3e A"), false, t);
    GarderImage(c, QStringLiteral("niveaux"));
    const auto barres = c.DuGenre(Primitive::Rectangle);
    ASSERT_EQ(barres.size(), 6u);
    // A count of 3 reaches 590 - 3 * 170 = 80, the top of the box, and a count of 2 stops at 590 -
    // 340 = 250.
    EXPECT_EQ((std::array{barres[0].X1, barres[0].Y1, barres[0].X2, barres[0].Y2}), (std::array{200, 80, 250, 590}));
    EXPECT_EQ(barres[0].Brosse, cg[10]);
    EXPECT_EQ((std::array{barres[2].X1, barres[2].Y1, barres[2].X2, barres[2].Y2}), (std::array{400, 250, 450, 590}));
    EXPECT_EQ(barres[5].Brosse, cg[15]);
    // An empty level is a flat bar with its base line, and the number 0.
    EXPECT_TRUE(ALigne(c, 300, 590, 350, 590, Couleur(0x000000)));
    const Trace* trois = c.Texte(QStringLiteral("3"));
    ASSERT_TRUE(trois);
    // The number is centred on the bar, 200 + 25 = 225, and sits 20 pixels above its top, at 80 -
    // 20 = 60.
    EXPECT_EQ((std::array{trois->X1, trois->Y1}), (std::array{225 - c.LargeurTexte(QStringLiteral("3")) / 2, 60}));
    const Trace* a = c.Texte(QStringLiteral("A "));
    ASSERT_TRUE(a);
    EXPECT_EQ((std::array{a->X1, a->Y1}), (std::array{225 - c.LargeurTexte(QStringLiteral("A ")) / 2, 600}));
}

TEST_F(RepartitionTest, NiveauxTousVidesDesBarresPlates)
{
    // No count is entered, so the largest is 0. This is the case where the row unit has no maximum
    // to be divided by.
    Preparer(TypeTableau::SyntheseClasse, 1, 1);
    DessinerRepartitionNiveaux(QSize(1000, 800), c, QString(), false, t);
    for (const Trace& r : c.DuGenre(Primitive::Rectangle))
        EXPECT_EQ(r.Y1, 590);
    int zeros = 0;
    for (const Trace& x : c.DuGenre(Primitive::Texte))
        if (x.Texte == QLatin1String("0")) {
            ++zeros;
            // The 0 keeps the usual 20 pixels above the bar's top, here the base line: 590 - 20.
            EXPECT_EQ(x.Y1, 570);
        }
    EXPECT_EQ(zeros, 6);
}

TEST_F(RepartitionTest, LivretsUnDemiDisqueEnTroisSecteurs)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 6);
    // The blank average is left out of the total: of five students, one is under 8, two are from 8
    // up to 12 and two from 12, which gives 20, 40 and 40 %.
    Moyennes(0, {"5", "9", "10", "14", "15", ""});
    // Box 200, 160, 800, 640: centre (500, 400), semi-axes 300 and 240.
    DessinerRepartitionLivrets(QSize(1000, 800), c, QStringLiteral("3e A"), false, t);
    GarderImage(c, QStringLiteral("livrets"));
    const auto secteurs = c.DuGenre(Primitive::Secteur);
    ASSERT_EQ(secteurs.size(), 3u);
    for (const Trace& s : secteurs)
        EXPECT_EQ((std::array{s.X1, s.Y1, s.X2, s.Y2}), (std::array{200, 160, 800, 640}));
    // 20 % of the half turn is 36 degrees, so the first sector ends at 500 + 300 cos 36 = 743 and
    // 400 - 240 sin 36 = 259. The second ends at 36 + 72 = 108 degrees, and each sector starts at
    // the point where the one before ends.
    EXPECT_EQ((std::array{secteurs[0].X3, secteurs[0].Y3, secteurs[0].X4, secteurs[0].Y4}),
              (std::array{800, 400, 743, 259}));
    EXPECT_EQ((std::array{secteurs[1].X3, secteurs[1].Y3, secteurs[1].X4, secteurs[1].Y4}),
              (std::array{743, 259, 407, 172}));
    EXPECT_EQ((std::array{secteurs[2].X3, secteurs[2].Y3, secteurs[2].X4, secteurs[2].Y4}),
              (std::array{407, 172, 200, 400}));
    EXPECT_EQ(secteurs[1].Brosse, cg[8]);
    // The first band's label right of its middle point, the last one's left.
    const Trace* bas = c.Texte(QStringLiteral("[0,8[ :"));
    ASSERT_TRUE(bas);
    // The middle of the first band, at 18 degrees, is the point (785, 326). The label starts 20
    // pixels right of it and 35 above, and its percentage comes 20 pixels lower.
    EXPECT_EQ((std::array{bas->X1, bas->Y1}), (std::array{805, 291}));
    const Trace* vingt = c.Texte(QStringLiteral("20,00 %"));
    ASSERT_TRUE(vingt);
    EXPECT_EQ((std::array{vingt->X1, vingt->Y1}), (std::array{805, 311}));
    const Trace* haut = c.Texte(QStringLiteral("[12,20[ :"));
    ASSERT_TRUE(haut);
    // The last band runs from 108 to 180 degrees. Its middle at 144 has x = 257, and the label's
    // right edge stops 20 pixels short of it.
    EXPECT_EQ(haut->X1 + c.LargeurTexte(QStringLiteral("[12,20[ :")), 257 - 20);
    EXPECT_TRUE(c.Texte(QStringLiteral("40,00 %")));
    const Trace* titre = c.Texte(QStringLiteral("3e A"));
    ASSERT_TRUE(titre);
    EXPECT_EQ(titre->Y1, 90);
}

TEST_F(RepartitionTest, LivretsUneSeuleBandeFaitToutLeDemiDisque)
{
    Preparer(TypeTableau::SyntheseClasse, 1, 3);
    // 12 opens the last band, and 20 belongs to it too although its label is written "[12,20[".
    Moyennes(0, {"12", "13", "20"});
    DessinerRepartitionLivrets(QSize(1000, 800), c, QString(), false, t);
    const auto secteurs = c.DuGenre(Primitive::Secteur);
    // The two empty bands give no sector, and the remaining one goes from the right end of the
    // diameter to the left end.
    ASSERT_EQ(secteurs.size(), 1u);
    EXPECT_EQ((std::array{secteurs[0].X3, secteurs[0].Y3, secteurs[0].X4, secteurs[0].Y4}),
              (std::array{800, 400, 200, 400}));
    EXPECT_EQ(secteurs[0].Brosse, cg[9]);
    // The empty bands still print their percentage, with a leading blank. The comparison is on the
    // whole text, so "100,00 %" is not counted.
    int vides = 0;
    for (const Trace& x : c.DuGenre(Primitive::Texte))
        vides += x.Texte == QLatin1String(" 0,00 %");
    EXPECT_EQ(vides, 2);
    EXPECT_TRUE(c.Texte(QStringLiteral("100,00 %")));
}

} // namespace
