// The star diagram on the screen: the disk, the ticks, the student's and
// the class's polygons with their markers, the axes and their names.
#include "graphestest.h"

#include "commun/chevauchements.h"

#include "council/graphes/diagrammeetoile.h"

using namespace qv;
using namespace qvtest;

namespace {

class EtoileTest : public GrapheTest
{
protected:
    // 1000 x 800: centre (500, 400), 16 pixels per mark.
    CanevasEnregistreur c;
    const TColor* cg = Options.CouleursGraphiques.data();

    // One student's star of Matieres subjects drawn at Taille under Titre,
    // the upright axis (the one a quarter of the way round) named
    // "Anglais LV1", the longest name; gives the axes' names.
    QStringList DessinerSousTitre(CanevasEnregistreur& e, const QSize Taille, const int Matieres, const QString& Titre)
    {
        Preparer(TypeTableau::Professeur, 1, 1);
        QStringList noms;
        for (int m = 0; m < Matieres; ++m) {
            noms << (m == Matieres / 4 ? QStringLiteral("Anglais LV1") : QStringLiteral("Matière %1").arg(m));
            Colonne(0, m, noms.last(), "1", {"20"}, "20");
        }
        e.SetPolice(Options.PoliceImpression);
        e.SetTaillePolice(8);
        DessinerDiagrammeEtoile(Taille, e, 0, false, t, Titre);
        return noms;
    }
};

TEST_F(EtoileTest, DeuxMatieresDonnentDeuxAxesOpposes)
{
    Preparer(TypeTableau::Professeur, 1, 2);
    Colonne(0, 0, "Maths", "/40", {"12", "12"}, "12");
    Colonne(0, 1, "Anglais", "1", {"10", "6"}, "8");
    DessinerDiagrammeEtoile(QSize(1000, 800), c, 0, false, t, QStringLiteral("Dupont"));
    GarderImage(c, QStringLiteral("etoile"));
    const auto disque = c.DuGenre(Primitive::Ellipse);
    ASSERT_EQ(disque.size(), 21u); // the disk, then ten ticks per axis
    EXPECT_EQ((std::array{disque[0].X1, disque[0].Y1, disque[0].X2, disque[0].Y2}), (std::array{340, 240, 660, 560}));
    EXPECT_EQ(disque[0].Brosse, cg[38]);
    EXPECT_EQ(disque[0].Pinceau, cg[38]);
    // The mark 2 on the first axis, the mark 20 on the second.
    EXPECT_EQ((std::array{disque[1].X1, disque[1].Y1, disque[1].X2, disque[1].Y2}), (std::array{530, 398, 534, 402}));
    EXPECT_EQ((std::array{disque[20].X1, disque[20].Y1}), (std::array{178, 398}));
    // Marks brought to 20 by the column's scale: 12 out of 40 sits at 6,
    // and so does the class average of 12 out of 40.
    EXPECT_TRUE(ALigne(c, 596, 400, 340, 400, cg[2], 2, StylePinceau::Plein));
    EXPECT_TRUE(ALigne(c, 340, 400, 596, 400, cg[2], 2)); // closing
    const auto carres = c.DuGenre(Primitive::Rectangle);
    ASSERT_EQ(carres.size(), 2u);
    EXPECT_EQ((std::array{carres[0].X1, carres[0].Y1, carres[0].X2, carres[0].Y2}), (std::array{336, 396, 344, 404}));
    EXPECT_EQ((std::array{carres[1].X1, carres[1].Y1}), (std::array{592, 396}));
    EXPECT_TRUE(ALigne(c, 596, 400, 372, 400, cg[3]));
    EXPECT_TRUE(ALigne(c, 368, 400, 372, 396, cg[3])); // diamond around (372, 400)
    EXPECT_TRUE(ALigne(c, 500, 400, 820, 400, Couleur(0x000000), 1));
    EXPECT_TRUE(ALigne(c, 500, 400, 180, 400, Couleur(0x000000), 1));
    // The names hang under the ends of the level axes, a little past them.
    const Trace* maths = c.Texte(QStringLiteral("Maths"));
    ASSERT_TRUE(maths);
    EXPECT_EQ(maths->Y1, 400);
    EXPECT_GT(maths->X1, 820);
    const Trace* anglais = c.Texte(QStringLiteral("Anglais"));
    ASSERT_TRUE(anglais);
    EXPECT_EQ(anglais->Y1, 400);
    EXPECT_LT(anglais->X1 + c.LargeurTexte(QStringLiteral("Anglais")), 180);
    for (const auto& [texte, x] : {std::pair{"0", 500}, {"20", 820}, {"10", 660}}) {
        const Trace* e = c.Texte(QString::fromLatin1(texte));
        ASSERT_TRUE(e) << texte;
        EXPECT_EQ((std::array{e->X1, e->Y1}), (std::array{x, 368})) << texte;
    }
}

// Whatever the number of subjects, each name stands just past the end of
// its axis, on the side the axis points to, and neither its axis nor the
// axis' ticks touch it: upright, level and slanting axes alike.
TEST_F(EtoileTest, ChaqueNomSeTientAuBoutDeSonAxeSansLeToucher)
{
    for (const int matieres : {1, 2, 3, 4, 5, 6, 8, 12, 13, 16}) {
        SCOPED_TRACE(testing::Message() << matieres << " matières");
        Preparer(TypeTableau::Professeur, 1, 1);
        for (int m = 0; m < matieres; ++m)
            Colonne(0, m, QStringLiteral("Matière %1").arg(m), "1", {"20"}, "20");
        CanevasEnregistreur e;
        DessinerDiagrammeEtoile(QSize(1000, 800), e, 0, false, t, QString());
        const auto constats = Chevauchements(e.Traces, {QRect(0, 0, 1000, 800), true, 0, 2});
        EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
        const int h = e.HauteurTexte(QStringLiteral("L"));
        for (int m = 0; m < matieres; ++m) {
            const QString nom = QStringLiteral("Matière %1").arg(m);
            const Trace* x = e.Texte(nom);
            ASSERT_TRUE(x) << nom.toStdString();
            const double theta = 2 * M_PI * m / matieres;
            const QPointF bout(500 + std::cos(theta) * 320, 400 - std::sin(theta) * 320);
            const QRectF boite(x->X1, x->Y1, e.LargeurTexte(nom), h);
            // Past the end: the box is no nearer the centre than the end is,
            // and no farther from the end than a line.
            const QPointF proche(std::clamp(bout.x(), boite.left(), boite.right()),
                                 std::clamp(bout.y(), boite.top(), boite.bottom()));
            EXPECT_LE(QLineF(bout, proche).length(), h) << nom.toStdString();
            EXPECT_GE(QLineF(QPointF(500, 400), boite.center()).length(), 320) << nom.toStdString();
        }
    }
}

// On the screen the title stands over the star, where the upright axis
// ends: its name, and every other, stays under the title's band, the star
// made smaller for it, at the sizes of the assessment's chart, the charts
// window's and more; nothing else is drawn over another either.
TEST_F(EtoileTest, LesNomsDesAxesRestentSousLeTitre)
{
    const QString titre = QStringLiteral("Théo CHEVALIER - Année");
    for (const QSize taille : {QSize(622, 528), QSize(622, 480), QSize(763, 580), QSize(1000, 800), QSize(600, 430)})
        for (const int matieres : {4, 8, 12, 16}) {
            SCOPED_TRACE(testing::Message() << taille.width() << "x" << taille.height() << ", " << matieres
                                            << " matières");
            CanevasEnregistreur e(taille);
            const QStringList noms = DessinerSousTitre(e, taille, matieres, titre);
            if (matieres == 12 && taille == QSize(622, 528))
                GarderImage(e, QStringLiteral("etoile-titre"));
            const Trace* x = e.Texte(titre);
            ASSERT_TRUE(x);
            const int basTitre = x->Y1 + x->Encre.bottom();
            for (const QString& nom : noms) {
                const Trace* n = e.Texte(nom);
                ASSERT_TRUE(n) << nom.toStdString();
                EXPECT_GT(n->Y1 + n->Encre.top(), basTitre) << nom.toStdString();
            }
            const auto constats = Chevauchements(e.Traces, {QRect(QPoint(0, 0), taille), true, 1, 2});
            EXPECT_TRUE(constats.empty()) << TexteConstats(constats);
        }
}

// Where the star is made smaller for the title, the names keep from the
// title's line the gap a chart's labels keep from what they label, a third
// of a line: the upright axis's name never stands against the title. The
// star shrinks by steps that repeat every 50 pixels of height: the chart
// of the assessment's width, a pixel taller at a time over two of them.
TEST_F(EtoileTest, LesNomsGardentUnEcartSousLaLigneDuTitre)
{
    const QString titre = QStringLiteral("Théo CHEVALIER - Année");
    for (int h = 400; h <= 500; ++h)
        for (const int matieres : {4, 12}) {
            const QSize taille(622, h);
            SCOPED_TRACE(testing::Message() << taille.width() << "x" << taille.height() << ", " << matieres
                                            << " matières");
            CanevasEnregistreur e(taille);
            const QStringList noms = DessinerSousTitre(e, taille, matieres, titre);
            const Trace* x = e.Texte(titre);
            ASSERT_TRUE(x);
            e.SetGras(true);
            const int basLigneTitre = x->Y1 + e.HauteurTexte(titre);
            e.SetGras(false);
            const int tiers = e.HauteurTexte(QStringLiteral("L")) / 3;
            for (const QString& nom : noms) {
                const Trace* n = e.Texte(nom);
                ASSERT_TRUE(n) << nom.toStdString();
                EXPECT_GE(n->Y1 - basLigneTitre, tiers) << nom.toStdString();
            }
        }
}

// However many subjects, "0" stands at the scale's zero, ten marks from
// "10" as "10" is from "20", and no axis runs through it: it sits on a patch
// of the disk's colour, or of the page's once it passes the disk's edge.
TEST_F(EtoileTest, LeZeroResteAuCentreDeLEchelleSansQuUnAxeLeBarre)
{
    for (const int matieres : {3, 5, 8, 13, 16})
        for (const int disque : {10, 1}) {
            SCOPED_TRACE(testing::Message() << matieres << " matières, disque " << disque);
            Preparer(TypeTableau::Professeur, 1, 1);
            for (int m = 0; m < matieres; ++m)
                Colonne(0, m, QStringLiteral("M%1").arg(m), "1", {"1"}, "1");
            Options.TailleDisque = disque;
            CanevasEnregistreur e;
            DessinerDiagrammeEtoile(QSize(1000, 800), e, 0, false, t, QString());
            const Trace* zero = e.Texte(QStringLiteral("0"));
            const Trace* dix = e.Texte(QStringLiteral("10"));
            const Trace* vingt = e.Texte(QStringLiteral("20"));
            ASSERT_TRUE(zero && dix && vingt);
            EXPECT_EQ((std::array{zero->X1, dix->X1, vingt->X1}), (std::array{500, 660, 820}));
            EXPECT_EQ(zero->Y1, dix->Y1);
            EXPECT_FALSE(zero->FondTexte.isEmpty());
            EXPECT_EQ(zero->Brosse, disque == 10 ? cg[38] : Couleur(0xFFFFFF));
            const auto constats = Chevauchements(e.Traces, {QRect(0, 0, 1000, 800), true, 0});
            for (const QString& k : constats)
                EXPECT_FALSE(k.startsWith(QStringLiteral("«0»"))) << k.toStdString();
        }
}

TEST_F(EtoileTest, UneSeuleMatiereReduitLePolygoneASonPoint)
{
    Preparer(TypeTableau::Professeur, 1, 1);
    Colonne(0, 0, "Maths", "1", {"15"}, "12");
    Options.TailleDisque = 20;
    DessinerDiagrammeEtoile(QSize(1000, 800), c, 0, false, t, QString());
    const auto disque = c.DuGenre(Primitive::Ellipse);
    EXPECT_EQ((std::array{disque[0].X1, disque[0].X2}), (std::array{180, 820})); // the whole star
    EXPECT_TRUE(ALigne(c, 740, 400, 740, 400, cg[2], 2));
    EXPECT_TRUE(ALigne(c, 692, 400, 692, 400, cg[3]));
}

TEST_F(EtoileTest, AvecLesPeriodesUnPolygoneParPeriodeDansSaCouleur)
{
    Preparer(TypeTableau::Professeur, 2, 1);
    Colonne(0, 0, "Maths", "1", {nullptr}, "");
    Colonne(0, 1, "Anglais", "1", {"5"}, "");
    Colonne(0, 2, "EPS", "1", {"10"}, "");
    Colonne(1, 0, "Maths", "1", {"10"}, "10");
    Colonne(1, 1, "Anglais", "1", {"10"}, "10");
    Colonne(1, 2, "EPS", "1", {"10"}, "10");
    t.SetPeriodeCourante(1);
    Options.AfficherPeriodes = true;
    DessinerDiagrammeEtoile(QSize(1000, 800), c, 0, false, t, QString());
    GarderImage(c, QStringLiteral("etoileperiodes"));
    // Period 0 has no mark on the first axis: its polygon starts on the
    // second (5 at 120 degrees) and closes on itself from the third.
    const QPoint a(500 + ArrondiPair(std::cos(2 * M_PI / 3) * 80), 400 - ArrondiPair(std::sin(2 * M_PI / 3) * 80));
    const QPoint b(500 + ArrondiPair(std::cos(4 * M_PI / 3) * 160), 400 - ArrondiPair(std::sin(4 * M_PI / 3) * 160));
    EXPECT_TRUE(ALigne(c, a.x(), a.y(), b.x(), b.y(), cg[28], 2));
    EXPECT_TRUE(ALigne(c, b.x(), b.y(), a.x(), a.y(), cg[28], 2));
    EXPECT_TRUE(ALigne(c, 660, 400, 500 + ArrondiPair(std::cos(2 * M_PI / 3) * 160),
                       400 - ArrondiPair(std::sin(2 * M_PI / 3) * 160), cg[2], 2));
}

} // namespace
