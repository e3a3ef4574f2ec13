// The student profile, the compared profile and the detailed profile on
// the screen, through the primitives a small table draws: three students,
// a column on 20 and a column out of 40 weighing 2.
#include "graphestest.h"

#include <cmath>

#include "base/fichiersoutils.h"
#include "council/graphes/profilseleve.h"

using namespace qv;
using namespace qvtest;

namespace {

class ProfilTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        Preparer(TypeTableau::Professeur, 1, 3);
        Colonne(0, 0, "Maths", "1", {"12", "8", "16"}, "12", "8", "16");
        Colonne(0, 1, "Anglais", "\\40/2", {"30", "20", nullptr}, "20", "20", "30");
    }
    // The 1000 x 800 image gives the box 100, 80, 900, 720: a mark unit of
    // 31, the axis line at 700, a column unit of 133 for two subjects.
    CanevasEnregistreur c;
    const TColor* cg = Options.CouleursGraphiques.data();
};

TEST_F(ProfilTest, ProfilUnePaireDeBarresParMatiereALEchelleDe20)
{
    DessinerProfilEleve(QSize(1000, 800), c, 0, false, t, QStringLiteral("Dupont"));
    GarderImage(c, QStringLiteral("profil"));
    const auto eleve = Rectangles(c, cg[0]);
    ASSERT_EQ(eleve.size(), 2u);
    EXPECT_EQ((std::array{eleve[0].X1, eleve[0].Y1, eleve[0].X2, eleve[0].Y2}), (std::array{233, 700, 366, 328}));
    // 30 out of 40 is 15: 465 pixels, within the 620 of the axis.
    EXPECT_EQ((std::array{eleve[1].X1, eleve[1].Y1, eleve[1].X2, eleve[1].Y2}), (std::array{632, 700, 765, 235}));
    EXPECT_EQ(eleve[0].Pinceau, Couleur(0xFFFFFF));
    const auto classe = Rectangles(c, cg[1]);
    ASSERT_EQ(classe.size(), 2u);
    EXPECT_EQ((std::array{classe[0].X1, classe[0].Y1, classe[0].X2, classe[0].Y2}), (std::array{366, 700, 499, 328}));
    EXPECT_EQ((std::array{classe[1].X1, classe[1].Y1, classe[1].X2, classe[1].Y2}), (std::array{765, 700, 898, 390}));
    // Ticks after each pair, the grid with the mark 10 in solid red.
    EXPECT_TRUE(ALigne(c, 565, 700, 565, 710, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 964, 700, 964, 710, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 390, 1033, 390, Couleur(0x0000FF), 1, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 100, 669, 1033, 669, Couleur(0x000000), 1, StylePinceau::Points));
    EXPECT_TRUE(ALigne(c, 100, 700, 100, 80, Couleur(0x000000)));
    EXPECT_TRUE(ALigne(c, 100, 700, 1033, 700, Couleur(0x000000)));
    // The labels turned in the band under the axis, from the pair's left to
    // the image's right and bottom, each turned cell wholly in it.
    const Trace* maths = c.Texte(QStringLiteral(" Maths"));
    ASSERT_TRUE(maths);
    EXPECT_EQ(maths->Genre, Primitive::TexteTourne);
    EXPECT_EQ(maths->Angle, CalculerAngle(133, 40));
    EXPECT_EQ(maths->Zone, QRect(QPoint(233, 710), QPoint(999, 799)));
    const double angle = maths->Angle * M_PI / 1800;
    EXPECT_EQ(maths->X1, 233);
    EXPECT_EQ(maths->Y1, 799 - int(std::ceil(c.HauteurTexte(QStringLiteral(" Maths")) * std::cos(angle))));
    // The scale: "20 " ends at the axis.
    const Trace* vingt = c.Texte(QStringLiteral("20 "));
    ASSERT_TRUE(vingt);
    EXPECT_EQ(vingt->X1 + c.LargeurTexte(QStringLiteral("20 ")), 100);
    const Trace* titre = c.Texte(QStringLiteral("Dupont"));
    ASSERT_TRUE(titre);
    EXPECT_TRUE(titre->Gras);
    EXPECT_EQ(titre->Y1, 45);
}

TEST_F(ProfilTest, UnEleveSansNoteNAQueLeTexte)
{
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves + 2, QString());
    DessinerProfilEleve(QSize(1000, 800), c, 2, false, t, QStringLiteral("Durand"));
    ASSERT_EQ(c.Traces.size(), 1u);
    EXPECT_EQ(c.Traces[0].Texte, TexteSansNotes);
    EXPECT_EQ(c.Traces[0].Y1, 80);
    EXPECT_EQ(c.Traces[0].X1, 500 - c.LargeurTexte(TexteSansNotes) / 2);
}

TEST_F(ProfilTest, UneColonneSansTitreDUnTableauDeProfesseurPrendSaSecondeLigne)
{
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, QString());
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, QStringLiteral("12/10"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, QStringLiteral("Anglais"));
    DessinerProfilEleve(QSize(1000, 800), c, 0, false, t, QString());
    EXPECT_TRUE(c.Texte(QStringLiteral(" 12/10")));
    CanevasEnregistreur compare;
    DessinerProfilCompare(QSize(1000, 800), compare, 0, false, t, QString());
    EXPECT_FALSE(compare.Texte(QStringLiteral("  12/10")));
    EXPECT_TRUE(compare.Texte(QStringLiteral("  ")));
}

TEST_F(ProfilTest, ProfilCompareAvecLesPeriodesEtUneNoteManquanteReportee)
{
    Preparer(TypeTableau::Professeur, 2, 3);
    Colonne(0, 0, "Maths", "1", {"10"}, "10");
    Colonne(0, 1, "Anglais", "\\40/2", {nullptr}, "");
    Colonne(1, 0, "Maths", "1", {"12", "8", "16"}, "12", "8", "16");
    Colonne(1, 1, "Anglais", "\\40/2", {"30", "20"}, "20", "20", "30");
    t.SetPeriodeCourante(1);
    Options.AfficherPeriodes = true;
    DessinerProfilCompare(QSize(1000, 800), c, 0, false, t, QStringLiteral("Dupont"));
    GarderImage(c, QStringLiteral("profilcompare"));
    const auto etendue = Rectangles(c, cg[4]);
    ASSERT_EQ(etendue.size(), 2u);
    EXPECT_EQ((std::array{etendue[0].X1, etendue[0].Y1, etendue[0].X2, etendue[0].Y2}),
              (std::array{233, 452, 366, 204}));
    const TColor p0 = cg[28], p1 = cg[5], classe = cg[6];
    // Subject 0: strokes only.
    EXPECT_TRUE(ALigne(c, 233, 390, 366, 390, p0, 2, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 233, 328, 366, 328, p1, 2, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 233, 328, 366, 328, classe));
    // Subject 1, period 0 has no mark: its 10 goes on, out of 40 now, in
    // the dash-dot-dot style.
    EXPECT_TRUE(ALigne(c, 366, 390, 632, 545, p0, 1, StylePinceau::TiretPointPoint));
    EXPECT_TRUE(ALigne(c, 632, 545, 765, 545, p0, 1, StylePinceau::TiretPointPoint));
    EXPECT_TRUE(ALigne(c, 366, 328, 632, 235, p1, 2, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 632, 235, 765, 235, p1, 2, StylePinceau::Plein));
    // The class line keeps the width of the last period stroke.
    EXPECT_TRUE(ALigne(c, 366, 328, 632, 390, classe, 2, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 632, 390, 765, 390, classe, 2));
    // Silver dotted grid.
    EXPECT_TRUE(ALigne(c, 100, 669, 1033, 669, Couleur(0xC0C0C0), 1, StylePinceau::Points));
    const Trace* maths = c.Texte(QStringLiteral("  Maths"));
    ASSERT_TRUE(maths);
    EXPECT_EQ(maths->Zone, QRect(QPoint(166, 710), QPoint(999, 799)));
}

TEST_F(ProfilTest, ProfilDetailleUnHistogrammeDeNiveauxParMatiere)
{
    Preparer(TypeTableau::Professeur, 1, 1);
    Colonne(0, 0, "Maths", "1", {"*14"}, "");
    Niveaux(0, 0, {"1", "2", "0", "0", "0", "0"});
    Colonne(0, 1, "EPS", "1", {"AB"}, "");
    Niveaux(0, 1, {"3", "", "", "", "", ""});
    // 1200 x 800: box 120, 80, 1080, 720; cells of 160 x 160, unit 8.
    CanevasEnregistreur d(QSize(1200, 800));
    DessinerProfilDetaille(QSize(1200, 800), d, 0, false, t, QStringLiteral("Dupont"));
    GarderImage(d, QStringLiteral("profildetaille"));
    const auto choisi = Rectangles(d, cg[26]);
    ASSERT_EQ(choisi.size(), 1u); // 14 is a B; "AB" picks no bar
    EXPECT_EQ((std::array{choisi[0].X1, choisi[0].Y1, choisi[0].X2, choisi[0].Y2}), (std::array{143, 240, 166, 224}));
    const auto autres = Rectangles(d, cg[27]);
    ASSERT_EQ(autres.size(), 11u);
    EXPECT_EQ((std::array{autres[0].X1, autres[0].Y1, autres[0].X2, autres[0].Y2}), (std::array{120, 240, 143, 232}));
    EXPECT_EQ((std::array{autres[5].X1, autres[5].Y1, autres[5].X2, autres[5].Y2}), (std::array{280, 240, 303, 216}));
    EXPECT_TRUE(ALigne(d, 120, 240, 143, 240, Couleur(0x000000)));
    const Trace* ab = d.Texte(QStringLiteral("AB"));
    ASSERT_TRUE(ab);
    EXPECT_TRUE(ab->Gras);
    d.SetGras(true);
    EXPECT_EQ(ab->Zone.left(), 280 + 80 - d.LargeurTexte(QStringLiteral("AB")));
    EXPECT_EQ(ab->Zone.top(), 240 - 56);
    EXPECT_FALSE(d.Texte(QStringLiteral("*14")));
    const Trace* maths = d.Texte(QStringLiteral("Maths"));
    ASSERT_TRUE(maths);
    EXPECT_EQ(maths->Zone, QRect(QPoint(120, 248), QPoint(274, 267)));
}

} // namespace
