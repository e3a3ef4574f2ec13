/*
 * Checks the page set-up, the conversion to pixels, the preview zoom, the shading colours and the
 * fitting of text into cells. The page tests write globals such as Imprimante, the margins and the
 * zoom index, call InitialiserPage, then read the globals and converters that depend on it, so
 * each change of input here is followed by a new call. The cell tests work on an image of their
 * own and measure their texts with its canvas, so their expected positions follow the font in use.
 * Lengths are in tenths of a millimetre: 2880 pixels at 360 dots per inch are 8 inches, hence
 * 2032.
 */
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Garder;

namespace {

// A printer that reports the printable area it is given, in pixels at 360
// dots per inch.
class ImprimanteFactice : public TTravailPdf
{
public:
    ImprimanteFactice(const QString& Chemin, int Largeur, int Hauteur)
        : TTravailPdf(Chemin), largeur_(Largeur), hauteur_(Hauteur)
    {
    }
    // Takes the place of the PDF printer's own geometry, so a test picks the pixel width
    // InitialiserPage works from. The same size comes back whichever way the page is turned: a
    // landscape case must pass its landscape width.
    TGeometrieImprimante Geometrie() const override
    {
        // Only the first two values vary. The resolution and the 210 by 297 stay the same even in
        // the cases that expect A3, so the format can't come from them.
        return { largeur_, hauteur_, 360, 360, 210, 297 };
    }

private:
    int largeur_, hauteur_;
};

class PageImpressionTest : public ::testing::Test
{
protected:
    // Left, right, top and bottom, in whole millimetres: 10 on the left moves position 0 to pixel
    // 142, which is 10 / 25.4 * 360 rounded. It only fills the options; InitialiserPage has to run
    // afterwards.
    void Marges(int G, int D, int H, int B)
    {
        Options.MargeGauche = G;
        Options.MargeDroite = D;
        Options.MargeHaut = H;
        Options.MargeBas = B;
    }

    // The guard takes the whole options object because the tests change margins, print font and
    // grey settings in it. These first three guards get no starting value, so a test that depends
    // on the printer, the canvas or an option sets it itself.
    Garder<TFichierOptions> options_{Options};
    Garder<TTravailImpression*> imprimante_{Imprimante};
    Garder<TCanevas*> canevas_{CanevasImpression};
    // A print run before, in the same process, may have been cancelled or
    // turned to landscape: these tests start from the program's defaults.
    Garder<bool> annulee_{ImpressionAnnulee, false};
    Garder<bool> portrait_{OrientationPortrait, true};
    // Index 1 is the 50 % zoom, which gives the 304 by 430 preview expected by the tests that
    // leave the zoom alone.
    Garder<int> zoom_{IndexZoomApercu, 1};
};

TEST_F(PageImpressionTest, SansImprimanteLaPageParDefautA360Points)
{
    Imprimante = nullptr;
    Marges(0, 0, 0, 0);
    InitialiserPage(false);
    EXPECT_EQ(LargeurPagePixels, 2880);
    EXPECT_EQ(HauteurPagePixels, 4067);
    EXPECT_EQ(ResolutionX, 360);
    EXPECT_EQ(LargeurImprimable, 2032);
    EXPECT_EQ(HauteurImprimable, 2869);
    EXPECT_EQ(LargeurApercu, 304);
    EXPECT_EQ(HauteurApercu, 430);
    EXPECT_FALSE(FormatA3);
}

TEST_F(PageImpressionTest, ConversionsAvecEtSansMargesEtEnApercu)
{
    Imprimante = nullptr;
    struct Cas {
        int G, D, H, B;
        int Valeur;
        // The two SansMarges columns are the results of ConvertirX with its last argument false.
        // In print they don't move with the margins: 100 gives 153 in both sets of rows.
        // ConvertirY is called without that argument, so it has one column for print and one for
        // preview.
        int Imprime, Apercu, ImprimeSansMarges, ApercuSansMarges;
        int ImprimeY, ApercuY;
    };
    // In the second row, 100 tenths of a millimetre are 100 * 360 / 254 = 141.7, so pixel 142.
    // With a top margin of 20 mm, vertical position 0 falls on 200 * 360 / 254 = 283.
    const Cas cas[] = {
        // Zero margins: 0 is the page's edge, pixel 5 of the preview image.
        { 0, 0, 0, 0, 0, 0, 5, 13, 6, 0, 5 },
        { 0, 0, 0, 0, 100, 142, 20, 153, 21, 142, 20 },
        { 0, 0, 0, 0, 2032, 2880, 309, 2864, 308, 2880, 309 },
        { 0, 0, 0, 0, 2869, 4066, 434, 4039, 432, 4066, 435 },
        { 10, 15, 20, 5, 0, 142, 17, 13, 6, 283, 28 },
        { 10, 15, 20, 5, 100, 264, 31, 153, 22, 412, 42 },
        { 10, 15, 20, 5, 1000, 1368, 165, 1415, 169, 1569, 177 },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.G << "/" << c.D << " " << c.Valeur);
        Marges(c.G, c.D, c.H, c.B);
        // Needed in each round, since the margins have just changed. It is called for a print, yet
        // the preview conversions are checked from the same set-up.
        InitialiserPage(false);
        EXPECT_EQ(ConvertirX(false, c.Valeur, true), c.Imprime);
        EXPECT_EQ(ConvertirX(true, c.Valeur, true), c.Apercu);
        EXPECT_EQ(ConvertirX(false, c.Valeur, false), c.ImprimeSansMarges);
        EXPECT_EQ(ConvertirX(true, c.Valeur, false), c.ApercuSansMarges);
        EXPECT_EQ(ConvertirY(false, c.Valeur), c.ImprimeY);
        EXPECT_EQ(ConvertirY(true, c.Valeur), c.ApercuY);
    }
}

TEST_F(PageImpressionTest, ZoomDeLApercu)
{
    Imprimante = nullptr;
    Marges(0, 0, 0, 0);
    struct Cas {
        int Index, Zoom, Largeur, Hauteur, X1000, Y1000, IndexApres;
    };
    // The preview size follows the zoom, but the 5 pixels before the page's edge do not. At 50 %,
    // 1000 of 2032 tenths across 304 pixels is 149.6, so 150, plus 5 gives 155; at 25 % it is 75
    // plus 5.
    const Cas cas[] = {
        { 0, 25, 152, 215, 80, 80, 0 },
        { 1, 50, 304, 430, 155, 155, 1 },
        { 2, 100, 608, 860, 304, 305, 2 },
        // No selection, or one the list does not have: 50 %, selected.
        { -1, 50, 304, 430, 155, 155, 1 },
        { 7, 50, 304, 430, 155, 155, 1 },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Index);
        IndexZoomApercu = c.Index;
        InitialiserPage(true);
        EXPECT_EQ(ZoomApercu, c.Zoom);
        EXPECT_EQ(LargeurApercu, c.Largeur);
        EXPECT_EQ(HauteurApercu, c.Hauteur);
        EXPECT_EQ(ConvertirX(true, 1000), c.X1000);
        EXPECT_EQ(ConvertirY(true, 1000), c.Y1000);
        // An index outside the list is not just read as 50 %: the global itself is rewritten to 1,
        // so the selection and the zoom agree afterwards.
        EXPECT_EQ(IndexZoomApercu, c.IndexApres);
    }
}

TEST_F(PageImpressionTest, TaillesDePolice)
{
    Imprimante = nullptr;
    struct Cas {
        int Index;
        bool Apercu;
        int Nominale, Taille;
    };
    // A print keeps the nominal size whatever the zoom index, while a preview shrinks it: 12
    // becomes 5 at index 1. At index 0 the sizes 3 and 10 both end at 1, the lowest allowed.
    const Cas cas[] = {
        { 1, false, 12, 12 }, { 0, false, 3, 3 },  { 1, true, 12, 5 }, { 2, true, 10, 9 },
        { 0, true, 10, 1 },   { 0, true, 3, 1 },   { 0, true, 50, 11 }, { 2, true, 50, 49 },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Index << " " << c.Apercu << " " << c.Nominale);
        IndexZoomApercu = c.Index;
        InitialiserPage(c.Apercu);
        // The table is indexed by the nominal point size, and the entry is the size to draw with.
        EXPECT_EQ(TaillesPolice[static_cast<std::size_t>(c.Nominale)], c.Taille);
    }
    // No size of the preview ever comes to 0.
    IndexZoomApercu = 0;
    InitialiserPage(true);
    // Qt wants point sizes above zero, so the lower bound matters most for the small sizes at the
    // smallest zoom.
    for (int n = 3; n <= 50; ++n)
        EXPECT_GE(TaillesPolice[static_cast<std::size_t>(n)], 1) << n;
    // A print after a preview has its real sizes back.
    InitialiserPage(false);
    EXPECT_EQ(TaillesPolice[10], 10);
}

TEST_F(PageImpressionTest, FormatA3SelonLaLargeurEtLOrientation)
{
    QTemporaryDir dossier;
    Marges(0, 0, 0, 0);
    struct Cas {
        int Largeur;
        bool Portrait;
        int Imprimable;
        bool A3;
    };
    // The widths sit on either side of each limit. In portrait 3544 pixels make 2500.5 tenths,
    // kept as 2500 and not A3, while 3545 make 2501 and are; in landscape the limit is 3500. The
    // last row shows that a width taken as A3 in portrait is not in landscape.
    const Cas cas[] = {
        { 3544, true, 2500, false },
        { 3545, true, 2501, true },
        { 4961, false, 3500, false },
        { 4962, false, 3501, true },
        { 3545, false, 2501, false },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Largeur);
        ImprimanteFactice imprimante(dossier.filePath("a.pdf"), c.Largeur, 5000);
        Imprimante = &imprimante;
        // Must be set before InitialiserPage, which both picks the A3 limit by it and passes it on
        // to the printer.
        OrientationPortrait = c.Portrait;
        InitialiserPage(false);
        EXPECT_EQ(LargeurImprimable, c.Imprimable);
        EXPECT_EQ(FormatA3, c.A3);
        // The page set-up turns the printer as the run asks.
        EXPECT_EQ(imprimante.Portrait(), c.Portrait);
        // The printer is a local of the loop body, so the global must let go of it before the
        // round ends or it would point at a destroyed object.
        Imprimante = nullptr;
    }
}

TEST_F(PageImpressionTest, UneImpressionAnnuleeNeChangeQueLaPolice)
{
    Imprimante = nullptr;
    Marges(0, 0, 0, 0);
    // A normal set-up first, with zero margins, gives the values that the cancelled call below has
    // to leave alone.
    InitialiserPage(false);
    // Image, painter and canvas are declared in this order because each is built on the one
    // before, and they are destroyed in reverse, the painter before its image.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter peintre(&image);
    TCanevas canevas(peintre);
    CanevasImpression = &canevas;
    Options.PoliceImpression = QFont(QStringLiteral("DejaVu Serif"), 14);
    Marges(20, 20, 20, 20);
    ImpressionAnnulee = true;
    InitialiserPage(true);
    EXPECT_EQ(LargeurPagePixels, 2880);
    // The telling check: a preview at the fixture's zoom would have turned 12 into 5. The font
    // still reaches the canvas, with its family and its 14 points.
    EXPECT_EQ(TaillesPolice[12], 12);
    EXPECT_EQ(canevas.Police().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(canevas.TaillePolice(), 14);
}

TEST_F(PageImpressionTest, GrisEtOmbrage)
{
    // Levels 1 to 4 give darker and darker greys; 0 and the levels from 5 up, tested at 5 and at
    // 255, the top of a uint8_t, give white.
    const std::pair<int, TColor> cas[] = { { 0, Couleur(0xFFFFFF) }, { 1, Couleur(0xDFDFDF) }, { 2, Couleur(0xCACACA) },
                                           { 3, Couleur(0xB6B6B6) }, { 4, Couleur(0xA3A3A3) }, { 5, Couleur(0xFFFFFF) },
                                           { 255, Couleur(0xFFFFFF) } };
    for (const auto& [niveau, couleur] : cas)
        EXPECT_EQ(GetCouleurGrise(static_cast<uint8_t>(niveau)), couleur) << niveau;
    Options.NiveauGris = 3;
    // A colour that is none of the greys, so the two results below can't be confused.
    Options.CouleurOmbrage = Couleur(0x00FFEE);
    Options.ImpressionGris = true;
    EXPECT_EQ(CouleurOmbrageImpression(), Couleur(0xB6B6B6));
    Options.ImpressionGris = false;
    EXPECT_EQ(CouleurOmbrageImpression(), Couleur(0x00FFEE));
}

TEST(NiemeMot, MotsSepares)
{
    struct Cas {
        int N;
        const char* Texte;
        const char* Mot;
    };
    // Words count from 1 and each blank separates, so two blanks in a row enclose an empty word:
    // in "a  b" word 2 is empty and word 3 is "b". A number below 1 or past the last word gives an
    // empty text.
    const Cas cas[] = {
        { 1, "a b c", "a" }, { 3, "a b c", "c" },  { 4, "a b c", "" },  { 0, "a b c", "" },
        { -2, "a b c", "" }, { 2, "a  b", "" },   { 3, "a  b", "b" },  { 1, "", "" },
        { 2, "mot", "" },    { 2, "un deux", "deux" }, { 2, "a ", "" },
    };
    for (const Cas& c : cas) {
        // Filled beforehand so that an empty result proves the function cleared the variable and
        // did not just leave it untouched.
        QString mot = QStringLiteral("avant");
        NiemeMot(c.N, QString::fromUtf8(c.Texte), mot);
        EXPECT_EQ(mot, QString::fromUtf8(c.Mot)) << c.N << " '" << c.Texte << "'";
    }
}

// A preview page image at 96 dots per inch, as the screen shows it.
class CelluleTest : public ::testing::Test
{
protected:
    CelluleTest() : image_(800, 600, QImage::Format_RGB32), peintre_(&image_), canevas_(peintre_)
    {
        canevas_.SetPolice(QFont(QStringLiteral("DejaVu Sans"), 10));
    }
    void SetUp() override
    {
        // A new QImage has undefined pixels until it is filled.
        image_.fill(Qt::white);
    }

    // Calls the fitting for a cell at 100, 50 that is 60 high. The "?" and -99 put in first show
    // which outputs the call wrote. Texte can come back cut, and a reduced font size stays on the
    // canvas. The result is 0 for a single line and 1 when the text was split into l1 to l3.
    int Ajuster(bool Reduire, QString& Texte, int Largeur, QChar Align)
    {
        l1 = l2 = l3 = QStringLiteral("?");
        x1 = y1 = x2 = y2 = x3 = y3 = -99;
        return AjusterTexteCellule(Reduire, canevas_, Texte, 100, 50, Largeur, 60, Align, l1, l2, l3, x1, y1, x2, y2,
                                   x3, y3);
    }
    // The width the text may use, a tenth less than the cell in integer arithmetic: 80 leaves 72.
    int L(int Largeur) const { return Largeur - Largeur / 10; }

    // The order of declaration is the order of construction: the painter needs the image, and the
    // canvas needs the painter.
    QImage image_;
    QPainter peintre_;
    TCanevas canevas_;
    QString l1, l2, l3;
    int x1, y1, x2, y2, x3, y3;
};

TEST_F(CelluleTest, UnTexteQuiTientResteSurUneLigne)
{
    const QString mot = QStringLiteral("Bien");
    const int w = canevas_.LargeurTexte(mot);
    const int h = canevas_.HauteurTexte(mot);
    struct Cas {
        QChar Align;
        int X;
    };
    // In a cell 200 wide, 'c' centres on 200, 'd' stops 20 before the right edge at 300, and 'g'
    // starts 6 in from the left. An unknown letter leaves x1 unset, though y1 is still written.
    const Cas cas[] = { { QLatin1Char('c'), 100 + 100 - w / 2 }, { QLatin1Char('d'), 100 + 200 - w - 20 },
                        { QLatin1Char('g'), 106 }, { QLatin1Char('x'), -99 } };
    for (const Cas& c : cas) {
        QString texte = mot;
        EXPECT_EQ(Ajuster(false, texte, 200, c.Align), 0);
        EXPECT_EQ(texte, mot);
        EXPECT_EQ(x1, c.X) << c.Align.toLatin1();
        EXPECT_EQ(y1, 50 + 30 - h / 2);
    }
}

TEST_F(CelluleTest, ReduireNeDescendPasSous7Points)
{
    const QString texte0 = QStringLiteral("Un commentaire assez long pour la cellule");
    // Just fits at 8 points.
    canevas_.SetTaillePolice(8);
    const int largeur8 = canevas_.LargeurTexte(texte0);
    canevas_.SetTaillePolice(12);
    QString texte = texte0;
    // Undoes the tenth that the fitting takes off, plus a little for rounding: a text of 180 gives
    // a cell of 202, whose usable width is 182.
    const int cellule = largeur8 * 10 / 9 + 2;
    EXPECT_EQ(Ajuster(true, texte, cellule, QLatin1Char('g')), 0);
    EXPECT_EQ(canevas_.TaillePolice(), 8);
    EXPECT_EQ(texte, texte0);
    // Far too narrow: 7 points at most, then the text is split.
    canevas_.SetTaillePolice(12);
    texte = texte0;
    EXPECT_EQ(Ajuster(true, texte, 60, QLatin1Char('g')), 1);
    EXPECT_EQ(canevas_.TaillePolice(), 7);
}

// A text cut to its cell shows it: a start of it, then "…".
void EstCoupe(const QString& Coupe, const QString& Entier)
{
    EXPECT_TRUE(Coupe.endsWith(QChar(0x2026))) << Coupe.toStdString();
    EXPECT_GT(Coupe.size(), 1) << Coupe.toStdString();
    EXPECT_TRUE(Entier.startsWith(Coupe.chopped(1))) << Coupe.toStdString();
}

TEST_F(CelluleTest, UnSeulMotTropLongEstCoupeParLaFin)
{
    const QString mot = QStringLiteral("Anticonstitutionnellement");
    QString texte = mot;
    // One word has no blank to split at, so the result stays 0 and the cut text comes back in
    // texte itself.
    EXPECT_EQ(Ajuster(false, texte, 80, QLatin1Char('g')), 0);
    EstCoupe(texte, mot);
    EXPECT_LE(canevas_.LargeurTexte(texte), L(80));
    // As long as it can be: one more letter would not fit.
    EXPECT_GT(canevas_.LargeurTexte(mot.left(texte.size()) + QChar(0x2026)), L(80));
    EXPECT_EQ(x1, 106);
}

TEST_F(CelluleTest, UnTexteTropLargeSeCoupeEnTroisLignes)
{
    // A cell as wide as "aaaa bbbb" needs: words are kept while the line
    // stays narrower than the usable width.
    const int w = canevas_.LargeurTexte(QStringLiteral("aaaa bbbb"));
    const int largeur = (w + 1) * 10 / 9 + 1;
    // These two stop the test if the font's widths don't let exactly two words fit on a line,
    // since the texts expected below would then mean nothing.
    ASSERT_GT(L(largeur), w);
    ASSERT_LT(L(largeur), canevas_.LargeurTexte(QStringLiteral("aaaa bbbb cccc")));
    QString texte = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg");
    EXPECT_EQ(Ajuster(false, texte, largeur, QLatin1Char('g')), 1);
    EXPECT_EQ(l1, QStringLiteral("aaaa bbbb"));
    EXPECT_EQ(l2, QStringLiteral("cccc dddd"));
    // The rest, cut to the width.
    EstCoupe(l3, QStringLiteral("eeee ffff gggg"));
    EXPECT_LE(canevas_.LargeurTexte(l3), L(largeur));
    const int t = canevas_.HauteurTexte(l1);
    // Split lines start at the cell's left edge, not 6 pixels in like a single line, and follow
    // each other at the text height plus 2.
    EXPECT_EQ(x1, 100);
    EXPECT_EQ(x2, 100);
    EXPECT_EQ(x3, 100);
    EXPECT_EQ(y1, 53);
    EXPECT_EQ(y2, 50 + t + 2);
    EXPECT_EQ(y3, y2 + t + 2);

    // Centred, on two lines: placed in the upper and lower quarters.
    texte = QStringLiteral("aaaa bbbb cccc");
    EXPECT_EQ(Ajuster(false, texte, largeur, QLatin1Char('c')), 1);
    EXPECT_EQ(l1, QStringLiteral("aaaa bbbb"));
    EXPECT_EQ(l2, QStringLiteral("cccc"));
    // Ajuster had put "?" here, so an empty l3 was really cleared by the call.
    EXPECT_TRUE(l3.isEmpty());
    EXPECT_EQ(x1, 100 + largeur / 2 - canevas_.LargeurTexte(l1) / 2);
    EXPECT_EQ(x2, 100 + largeur / 2 - canevas_.LargeurTexte(l2) / 2);
    EXPECT_EQ(y1, 50 + 30 - 15 - t / 2);
    EXPECT_EQ(y2, 50 + 30 + 15 - t / 2);

    // Centred on three lines: from the cell's top.
    texte = QStringLiteral("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(Ajuster(false, texte, largeur, QLatin1Char('c')), 1);
    EXPECT_EQ(l3, QStringLiteral("eeee"));
    EXPECT_EQ(y1, 50);
    EXPECT_EQ(y2, 50 + t + 2);
}

TEST_F(CelluleTest, UnPremierMotTropLargeFaitSaLigne)
{
    // The next line starts at the following word, not at the blank before
    // it, so no word loses a letter.
    const int largeur = canevas_.LargeurTexte(QStringLiteral("bbbb")) * 10 / 9 + 2;
    QString texte = QStringLiteral("aaaaaaaaaaaa bbbb cc");
    EXPECT_EQ(Ajuster(false, texte, largeur, QLatin1Char('g')), 1);
    EstCoupe(l1, QStringLiteral("aaaaaaaaaaaa"));
    EXPECT_LE(canevas_.LargeurTexte(l1), L(largeur));
    EXPECT_EQ(l2, QStringLiteral("bbbb"));
    EXPECT_EQ(l3, QStringLiteral("cc"));
}

} // namespace
