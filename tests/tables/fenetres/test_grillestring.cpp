/*
 * Exercises the string grid through its public interface: text splitters, cell formats, prefix
 * search, row marking, painting, scrolling, selection, column moves and the in-place editor. The
 * drawing tests write cells, render the viewport into an image through a small bench, and compare
 * single pixels or ink counts with positions worked out from CellRect. The behaviour tests build
 * their own grid and send it key and mouse events or call its setters. Colours are written as
 * TColor, with red in the low byte, and pass through Rvb before they meet a pixel. A QApplication
 * must be running, and the test with the throwing slot needs it to be a TApplicationQv.
 */
#include "tables/fenetres/grillestring.h"

#include "commun/comptebips.h"
#include "commun/gardes.h"
#include "galeriegrille.h"

#include "shell/fenetres/applicationqv.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace qv;
using qvtest::CompteBips;

namespace {

// A shown grid without fixed cells and scroll bars, the current cell parked
// at (0, 0) so the cells under test are drawn as ordinary cells.
struct Banc
{
    explicit Banc(int colonnes, int lignes, int largeur = 120, int hauteur = 30)
    {
        g.SetScrollBars(TScrollStyle::ssNone);
        g.SetColCount(colonnes);
        g.SetRowCount(lignes);
        // A new grid starts with one fixed column and one fixed row and (1, 1) as the current
        // cell. The fixed counts go to 0 first, so that (0, 0) is an ordinary cell when SetCol and
        // SetRow move there.
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        g.SetDefaultColWidth(largeur);
        g.SetDefaultRowHeight(hauteur);
        g.SetCol(0);
        g.SetRow(0);
        g.setFrameShape(QFrame::NoFrame);
        // Without a window frame, and sized once shown: a bench wider than
        // the screen stays so, where a window the program shows is brought
        // within the screen as soon as its frame is known.
        g.setWindowFlag(Qt::FramelessWindowHint);
        g.show();
        // Each cell takes one pixel more than its size, for its grid line: a bench of 1 x 7 cells
        // of 200 x 24 measures 201 x 175. A smaller view would let CellRect reach past the image
        // that the pixel checks read.
        g.resize(colonnes * (largeur + 1), lignes * (hauteur + 1));
    }
    // Renders the viewport as it stands at the call, so a test that changes the grid afterwards
    // has to ask for a new image. The magenta fill makes a spot the grid left unpainted stand out
    // from the colours the tests expect.
    QImage Image()
    {
        QImage image(g.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        g.viewport()->render(&image);
        return image;
    }
    // Measures with the viewport as paint device, so the width follows the resolution the grid
    // itself draws at.
    int Largeur(const QString& texte) const { return QFontMetrics(g.font(), g.viewport()).horizontalAdvance(texte); }
    TGrilleString g;
};

// Converts to the byte order of an image pixel and drops the alpha byte, as Pixel does, so the two
// can be compared directly. TColor 0x0000FF is red and comes out as 0xFF0000.
QRgb Rvb(TColor c) { return VersQColor(c).rgb() & 0xFFFFFF; }
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The first column of r, from the left, that holds a pixel other than fond.
int PremiereEncre(const QImage& image, const RectCellule& r, QRgb fond)
{
    // Right and Bottom are exclusive, as everywhere with RectCellule: a cell of {0, 0, 30, 10} has
    // its last pixel at (29, 9).
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            if (Pixel(image, x, y) != fond)
                return x;
    // No ink at all. Tests use this value too, to show that an area stayed empty.
    return -1;
}

// Counts the pixels of r that pass the test. The rectangle has to lie within the image, since no
// coordinate is checked before it is read.
int CompterPixels(const QImage& image, const RectCellule& r, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y)
            n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

// Loose thresholds, so that the blended pixels at the edge of an antialiased glyph or frame can
// still count as red, or as dark in Sombre.
bool Rouge(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool Sombre(QColor c) { return c.lightness() < 100; }

} // namespace

TEST(Decoupage, LesTroisDecoupeursEtLeursMarqueursManquants)
{
    struct Quatre
    {
        const char* texte;
        const char *a, *b, *c, *d;
    };
    // A missing marker gives an empty part and eats the first two characters of the rest.
    const Quatre quatre[] = {
        {"", "", "", "", ""},
        {"12/p/Pa/c/Ab/l/Re/t/", "12", "Pa", "Ab", "Re"},
        {"?/p/1/c/", "?", "1", "", ""},
        {"ab/c/x/l/", "", "", "x", ""},
        {"12/p/Pa", "12", "", "", ""},
    };
    // Trace of "ab/c/x/l/": /p/ is missing, so the first part is empty and "ab" is eaten, leaving
    // "/c/x/l/". Now /c/ stands at the start, which gives an empty second part and leaves "x/l/".
    // The third part is "x" and nothing remains for the fourth.
    for (const Quatre& cas : quatre) {
        QString a, b, c, d;
        TGrilleString::DecouperEnQuatre(QString::fromUtf8(cas.texte), a, b, c, d);
        EXPECT_EQ(QStringList({a, b, c, d}), QStringList({cas.a, cas.b, cas.c, cas.d})) << cas.texte;
    }

    struct Deux
    {
        const char* texte;
        const char *a, *b;
    };
    // The second part needs its closing marker as well: "8/s/12/s/" gives 8 and 12, while "8/s/12"
    // loses the 12.
    const Deux deux[] = {{"8/s/12/s/", "8", "12"}, {"8", "", ""}, {"8/s/12", "8", ""}, {"", "", ""}};
    for (const Deux& cas : deux) {
        QString a, b;
        TGrilleString::DecouperEnDeux(QString::fromUtf8(cas.texte), a, b);
        EXPECT_EQ(QStringList({a, b}), QStringList({cas.a, cas.b})) << cas.texte;
    }

    struct Trois
    {
        const char* texte;
        const char *p1, *p2, *p3;
        int lignes;
    };
    // Unlike the other two splitters, this one accepts a last part without a closing marker, so
    // "Maths/s/Dupont" gives both names. The result matches the number of parts that hold text,
    // but is at least 1: "a/s//s/c" gives 2 and an empty string 1. Anything after a third marker
    // is dropped, as the "d" of the last case.
    const Trois trois[] = {
        {"", "", "", "", 1},          {"Maths", "Maths", "", "", 1},       {"Maths/s/Dupont", "Maths", "Dupont", "", 2},
        {"a/s/b/s/c/s/", "a", "b", "c", 3}, {"a/s//s/c", "a", "", "c", 2}, {"a/s/b/s/c/s/d", "a", "b", "c", 3},
    };
    for (const Trois& cas : trois) {
        QString p1, p2, p3;
        EXPECT_EQ(TGrilleString::DecouperEnTrois(QString::fromUtf8(cas.texte), p1, p2, p3), cas.lignes) << cas.texte;
        EXPECT_EQ(QStringList({p1, p2, p3}), QStringList({cas.p1, cas.p2, cas.p3})) << cas.texte;
    }
}

TEST(GrilleString, UneCelluleSansFormatSeLitAvecLesValeursDeLaGrille)
{
    TGrilleString g;
    g.SetColor(0x123456);
    g.SetFontColor(0x00FF00);
    g.SetDefaultAlign('D');
    g.SetContour(3);
    // The outputs start with values the grid would not give back, such as style 9 and a non-null
    // picture, so an output that LireFormatCellule failed to write would be noticed.
    char al = 0, ab = 0;
    TColor bg = 0, fc = 0;
    uint8_t st = 9;
    // A mere marker value: it is compared with null later and must not be dereferenced.
    const TBitmap* image = reinterpret_cast<const TBitmap*>(1);
    g.LireFormatCellule(2, 3, al, bg, fc, st, ab, image);
    EXPECT_EQ(al, 'D');
    EXPECT_EQ(bg, 0x123456);
    EXPECT_EQ(fc, 0x00FF00);
    // The style of a cell without a format is the grid's contour, set to 3 above.
    EXPECT_EQ(st, 3);
    EXPECT_EQ(ab, 'g');
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(g.GetTagCellule(2, 3), -1);
    EXPECT_EQ(g.GetBitmapCellule(2, 3), nullptr);
    EXPECT_EQ(g.Objects(2, 3), nullptr);
    // Outside the grid, too.
    EXPECT_EQ(g.GetTagCellule(-1, 99), -1);
    // Reading outside the grid is allowed and gives the same answers as an empty cell: tag -1 and
    // an empty string.
    EXPECT_EQ(g.Cells(99, 2), QString());
}

TEST(GrilleString, LesEcrituresDeFormatGardentCeQueLesAppelantsAttendent)
{
    TGrilleString g;
    // Both pictures live on the stack and the grid gets their addresses, so it must not take
    // ownership of them. The checks below compare addresses, since the grid hands back the very
    // pointer it was given.
    QPixmap coche(4, 4);
    QPixmap autre(4, 4);
    g.EcrireCellule(1, 1, QStringLiteral("6A"), 'c', 0x0000FF, 0xFF0000, 5, 'a', &coche, 42);
    g.EcrireCoulCell(1, 1, 0x00FF00);

    // A rewrite replaces every field but keeps the swatch colour.
    g.EcrireCellule(1, 1, QStringLiteral("6B"), 'd', 0x111111, 0x222222, 5, 'g', nullptr, 7);
    // These two are assertions because the next lines go through the pointers; a plain expectation
    // would carry on into a null dereference.
    ASSERT_NE(g.Objects(1, 1), nullptr);
    ASSERT_NE(g.Objects(1, 1)->CoulCell, nullptr);
    // The colour is read from the format object itself, because LireFormatCellule answers with
    // CoulCell instead of Couleur for a style-5 cell that has one.
    EXPECT_EQ(g.Objects(1, 1)->Couleur, 0x111111);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("6B"));
    EXPECT_EQ(g.GetTagCellule(1, 1), 7);
    char al, ab;
    TColor bg, fc;
    uint8_t st;
    const TBitmap* image;
    g.LireFormatCellule(1, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(bg, 0x00FF00) << "a style-5 cell reads back its swatch colour";

    // Without text and tag: the tag stays, a new format gets -1.
    g.EcrireFormatCellule(1, 1, 'g', 0x333333, 0x444444, 0, 'd', &coche);
    // EcrireFormatCellule takes neither text nor tag, so 7 and "6B" come from the earlier
    // EcrireCellule. Callers can restyle a cell without losing the tag that identifies it.
    EXPECT_EQ(g.GetTagCellule(1, 1), 7);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("6B"));
    g.EcrireFormatCellule(2, 2, 'g', 0x333333, 0x444444, 0, 'd', nullptr);
    EXPECT_EQ(g.GetTagCellule(2, 2), -1);

    // A picture on a formatted cell ignores the placement asked for.
    g.SetBitmapCellule(1, 1, 'c', &autre);
    EXPECT_EQ(g.GetBitmapCellule(1, 1), &autre);
    // The 'd' comes from the EcrireFormatCellule call above; the 'c' passed to SetBitmapCellule
    // had no effect because the cell already had a format.
    EXPECT_EQ(g.Objects(1, 1)->AlignBitmap, 'd');
    // On a bare cell it creates a format from the grid's values.
    g.SetDefaultAlign('C');
    g.SetColor(0x555555);
    g.SetBitmapCellule(3, 3, 'c', &coche);
    g.LireFormatCellule(3, 3, al, bg, fc, st, ab, image);
    // Alignment and background were taken from the grid when the format was created, while the
    // placement 'c' is honoured here because there was no earlier one to keep.
    EXPECT_EQ(al, 'C');
    EXPECT_EQ(bg, 0x555555);
    EXPECT_EQ(ab, 'c');
    EXPECT_EQ(image, &coche);
    EXPECT_EQ(g.GetTagCellule(3, 3), -1);
}

TEST(GrilleString, DesCellulesEcritesPareilChangentChacuneSansToucherLesAutres)
{
    TGrilleString g;
    g.SetColCount(4);
    g.SetRowCount(4);
    QPixmap gris(4, 4);
    // Four cells are written with identical values, then three of them are changed, each through a
    // different writer. If equal cells rested on one common format, any writer that altered it in
    // place would show up in the fourth cell.
    for (int c = 0; c < 4; ++c)
        g.EcrireCellule(c, 1, QStringLiteral("oui"), 'c', 0xFFFFFF, 0x008000, 5, 'a', nullptr, -1);
    g.EcrireCoulCell(0, 1, 0x0000FF);
    g.SetBitmapCellule(1, 1, 'c', &gris);
    g.EcrireFormatCellule(2, 1, 'd', 0x111111, 0x222222, 0, 'g', nullptr);

    char al, ab;
    TColor bg, fc;
    uint8_t st;
    const TBitmap* image;
    g.LireFormatCellule(0, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(bg, 0x0000FF);
    EXPECT_EQ(g.GetBitmapCellule(1, 1), &gris);
    g.LireFormatCellule(2, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(al, 'd');
    // The fourth cell still reads as it was written.
    g.LireFormatCellule(3, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(al, 'c');
    EXPECT_EQ(bg, 0xFFFFFF);
    EXPECT_EQ(fc, 0x008000);
    EXPECT_EQ(image, nullptr);
    // EcrireCoulCell gave a swatch colour to cell (0, 1) alone, so its neighbour must still have
    // none.
    EXPECT_EQ(g.Objects(3, 1)->CoulCell, nullptr);
}

TEST(GrilleString, AlignementEtContourInvalidesBipentEtPrennentLeurDefaut)
{
    struct Cas
    {
        char donne;
        char garde;
        bool bip;
    };
    const Cas alignements[] = {{'C', 'C', false}, {'D', 'D', false}, {'G', 'G', false},
                               {'c', 'G', true},  {'g', 'G', true},  {'X', 'G', true}};
    for (const Cas& cas : alignements) {
        CompteBips bips;
        TGrilleString g;
        // Starting from 'D' separates the two possible reactions to a bad code: falling back to
        // 'G', which is expected, and keeping the previous value. Lower-case codes, valid for a
        // cell, are refused here.
        g.SetDefaultAlign('D');
        g.SetDefaultAlign(cas.donne);
        EXPECT_EQ(g.DefaultAlign(), cas.garde) << cas.donne;
        EXPECT_EQ(bips.n, cas.bip ? 1 : 0) << cas.donne;
    }
    // The range runs past both ends. Contours 0 to 4 are accepted; -1 and 5 to 9 beep once and
    // give 0, not the 2 set just before. Styles 5 to 8 exist for single cells but cannot be the
    // grid's default.
    for (int contour = -1; contour <= 9; ++contour) {
        CompteBips bips;
        TGrilleString g;
        g.SetContour(2);
        g.SetContour(contour);
        const bool valide = contour >= 0 && contour <= 4;
        EXPECT_EQ(g.Contour(), valide ? contour : 0) << contour;
        EXPECT_EQ(bips.n, valide ? 0 : 1) << contour;
    }
}

TEST(GrilleString, LesCompteursRetrecisOubliententLesCellulesHorsDeLaGrille)
{
    TGrilleString g;
    g.SetColCount(3);
    g.SetRowCount(3);
    g.EcrireCellule(2, 2, QStringLiteral("x"), 'g', 0, 0, 0, 'a', nullptr, 5);
    // Column 3 is the first one past a count of 3. The write is ignored without growing the grid.
    g.SetCells(3, 0, QStringLiteral("hors"));
    EXPECT_EQ(g.Cells(3, 0), QString()) << "a cell beyond the counts is not kept";
    g.SetRowCount(0);
    EXPECT_EQ(g.RowCount(), 1) << "a grid keeps one row";
    // The fixed row has to give way when a single row is left, so the count of fixed rows drops to
    // 0 with it.
    EXPECT_EQ(g.FixedRows(), 0);
    // Growing back must not bring the old contents to light: text and tag of (2, 2) were forgotten
    // when the rows went away.
    g.SetRowCount(3);
    EXPECT_EQ(g.Cells(2, 2), QString());
    EXPECT_EQ(g.GetTagCellule(2, 2), -1);
}

TEST(ChercherTexte, PremiereCelluleQuiCommenceParLeTexte)
{
    TGrilleString g;
    g.SetColCount(3);
    g.SetRowCount(5);
    // One hundred characters, with the only difference at the last one, to test the limit of 99
    // compared characters.
    const QString longue = QString(99, u'a') + QStringLiteral("b");
    const QStringList col0 = {QStringLiteral("5A"), QStringLiteral("6B"), QStringLiteral("6A"),
                              QString::fromUtf8("Élise"), longue};
    for (int r = 0; r < col0.size(); ++r)
        g.SetCells(0, r, col0[r]);
    // Placed in the first row but the last column: a search that went column by column would still
    // find it, so the other cases pin the row order only through their own rows.
    g.SetCells(2, 0, QStringLiteral("Zoé"));

    struct Cas
    {
        QString texte;
        bool trouve;
        int col, row;
    };
    const Cas cas[] = {
        {QString(), true, 0, 0},
        {QStringLiteral("6"), true, 0, 1},
        {QStringLiteral("6a"), true, 0, 2},
        {QStringLiteral("zO"), true, 2, 0},                              // row by row, whatever the column
        {QString::fromUtf8("élise"), false, 0, 5},                      // accented letters keep their case
        {QString::fromUtf8("Élise"), true, 0, 3},
        {QString(99, u'A') + QStringLiteral("zzz"), true, 0, 4},        // only 99 characters take part
        {QStringLiteral("7"), false, 0, 5},
    };
    for (const Cas& c : cas) {
        // Both outputs start at -7 to show that they are written on failure too. A failed search
        // gives column 0 and a row equal to RowCount, here 5, which is not a valid row: callers
        // must test the result before using it.
        int col = -7, row = -7;
        EXPECT_EQ(g.ChercherTexte(c.texte, col, row), c.trouve) << c.texte.toStdString();
        EXPECT_EQ(col, c.col) << c.texte.toStdString();
        EXPECT_EQ(row, c.row) << c.texte.toStdString();
    }
}

// MarquerLigne colours column 0 of the given row and, on the way, gives a format to the cells of
// that column that had none. Existing formats on other rows stay as they are, and so do the other
// columns.
TEST(MarquerLigne, MarqueLaLigneEtDonneUnFormatAChaqueCelluleDeLaColonne0)
{
    for (int contour : {0, 2}) {
        TGrilleString g;
        g.SetColCount(2);
        g.SetRowCount(4);
        g.SetContour(contour);
        g.EcrireCellule(0, 3, QStringLiteral("t"), 'd', 0x010203, 0x040506, 1, 'c', nullptr, 9);
        g.MarquerLigne(1);
        g.MarquerLigne(2);
        // The font colour of a mark depends on the grid's contour, which is why the test runs with
        // both 0 and 2.
        const TColor marque = contour == 2 ? CouleurTexteCourant : CouleurTexteSelection;
        for (int r = 0; r < 4; ++r) {
            // The loop reads the format through a reference just below, so a missing one has to
            // end the test here.
            ASSERT_NE(g.Objects(0, r), nullptr) << r;
            const TFormatCell& f = *g.Objects(0, r);
            if (r == 1 || r == 2) {
                EXPECT_EQ(f.Couleur, cl::Highlight) << "rows marked earlier stay marked";
                EXPECT_EQ(f.CouleurFonte, marque);
            } else if (r == 3) {
                EXPECT_EQ(f.Couleur, 0x010203);
                EXPECT_EQ(f.Align, 'd');
                EXPECT_EQ(f.Tag, 9);
            } else {
                EXPECT_EQ(f.Couleur, g.Color());
                EXPECT_EQ(f.Align, 'G');
                EXPECT_EQ(f.Tag, -1);
            }
        }
        EXPECT_EQ(g.Objects(1, 1), nullptr);
    }
}

// --- Drawing --------------------------------------------------------------

TEST(DessinGrille, DecalagesDesAlignements)
{
    // Row 0 holds the current cell and is left out. Each of the other rows tries one alignment of
    // the same short text, so that the start of its ink can be compared from row to row.
    Banc banc(1, 7, 200, 24);
    TGrilleString& g = banc.g;
    const QString t = QStringLiteral("Il");
    QPixmap image(10, 8);
    image.fill(Qt::red);
    g.SetCells(0, 1, t); // no format: DefaultAlign 'G'
    g.EcrireCellule(0, 2, t, 'g', cl::White, cl::Black, 0, 'a', nullptr, -1);
    g.EcrireCellule(0, 3, t, 'c', cl::White, cl::Black, 0, 'a', nullptr, -1);
    g.EcrireCellule(0, 4, t, 'd', cl::White, cl::Black, 0, 'a', nullptr, -1);
    g.EcrireCellule(0, 5, t, 'g', cl::White, cl::Black, 0, 'g', &image, -1);
    g.EcrireCellule(0, 6, t, 'x', cl::White, cl::Black, 0, 'g', &image, -1);
    const QImage rendu = banc.Image();
    const QRgb blanc = Rvb(cl::White);
    const auto zoneTexte = [&](int r) {
        // Skips 16 pixels: the 10 of the picture, then 2 and 4 of margin. Row 5 must have its text
        // begin just there, while the text of row 6, written at the left edge, has to fit inside
        // the skipped part for the check to hold.
        RectCellule c = g.CellRect(0, r);
        c.Left += 16; // past the picture of rows 5 and 6
        return c;
    };
    const RectCellule c1 = g.CellRect(0, 1);
    // A glyph seldom begins exactly where it is written. Row 1 has no format and is written at
    // Left + 2, so what remains between that point and the first ink is the bearing to add to each
    // expected position.
    const int porte = PremiereEncre(rendu, c1, Rvb(g.Color())) - (c1.Left + 2); // the glyph's own bearing
    const int w = banc.Largeur(t);
    const int L = c1.Left;
    const int R = c1.Right;
    EXPECT_EQ(PremiereEncre(rendu, g.CellRect(0, 2), blanc), L + 4 + porte);
    // With a text 20 pixels wide in a cell of 200, the start is (200 - 20) / 2 - 1 + 2 = 91 pixels
    // from the left, plus the bearing.
    EXPECT_EQ(PremiereEncre(rendu, g.CellRect(0, 3), blanc), L + (R - L - w) / 2 - 1 + 2 + porte);
    EXPECT_EQ(PremiereEncre(rendu, g.CellRect(0, 4), blanc), R - w - 4 + 2 + porte);
    EXPECT_EQ(PremiereEncre(rendu, zoneTexte(5), blanc), L + 10 + 2 + 4 + porte) << "room for the picture";
    EXPECT_EQ(PremiereEncre(rendu, zoneTexte(6), blanc), -1) << "an unknown code writes at the left edge";
    EXPECT_EQ(Pixel(rendu, L + 3, g.CellRect(0, 5).Top + 12), qRgb(255, 0, 0) & 0xFFFFFF);
}

TEST(DessinGrille, ImagesPlaceesADroiteAuCentreEtParDefaut)
{
    Banc banc(1, 4, 100, 30);
    TGrilleString& g = banc.g;
    QPixmap image(6, 6);
    image.fill(Qt::red);
    // Row 3 passes 'a' as placement, which hands the choice to this default, so it must come out
    // like row 1 with its explicit 'd'.
    g.AlignBitmapDefaut = 'd';
    g.EcrireCellule(0, 1, QStringLiteral("a"), 'g', cl::White, cl::Black, 0, 'd', &image, -1);
    g.EcrireCellule(0, 2, QString(), 'g', cl::White, cl::Black, 0, 'c', &image, -1);
    g.EcrireCellule(0, 3, QStringLiteral("a"), 'g', cl::White, cl::Black, 0, 'a', &image, -1);
    const QImage rendu = banc.Image();
    const QRgb rouge = qRgb(255, 0, 0) & 0xFFFFFF;
    for (int r : {1, 3}) {
        const RectCellule c = g.CellRect(0, r);
        // First line of the picture: the middle of a row 30 high, less half of the 6 pixels of the
        // picture, is Top + 12.
        const int y = c.Top + 15 - 3;
        // A picture 6 wide with 2 pixels of margin covers Right - 8 to Right - 3. The probes take
        // both end columns and the pixel just outside each of them.
        EXPECT_EQ(Pixel(rendu, c.Right - 8, y), rouge) << r;
        EXPECT_EQ(Pixel(rendu, c.Right - 3, y), rouge) << r;
        EXPECT_NE(Pixel(rendu, c.Right - 2, y), rouge) << r;
        EXPECT_NE(Pixel(rendu, c.Right - 9, y), rouge) << r;
    }
    const RectCellule c = g.CellRect(0, 2);
    // The cell has no text, so its first ink is the picture's left column: 50 for the middle less
    // 3 for half the picture.
    EXPECT_EQ(PremiereEncre(rendu, c, Rvb(cl::White)), c.Left + 50 - 3);
}

TEST(DessinGrille, CadreDeSelectionAvecEtSansMultiSelect)
{
    for (bool multi : {false, true}) {
        Banc banc(1, 4, 100, 30);
        TGrilleString& g = banc.g;
        g.SetMultiSelect(multi);
        const QString t = QStringLiteral("WWW");
        g.EcrireCellule(0, 1, t, 'g', 0x0000FF, 0x0000FF, 1, 'a', nullptr, -1);            // red frame, red text
        // This cell differs from the one in row 3 by its font colour alone. At style 1,
        // CouleurTexteSelection is what makes the grid draw a cell as marked.
        g.EcrireCellule(0, 2, t, 'g', g.Color(), CouleurTexteSelection, 1, 'a', nullptr, -1); // marked
        g.EcrireCellule(0, 3, t, 'g', g.Color(), 0x0000FF, 1, 'a', nullptr, -1);
        g.SetRow(1);
        const QImage rendu = banc.Image();
        const QRgb haut = Rvb(cl::Highlight);
        const QRgb fond = Rvb(g.Color());

        const RectCellule courante = g.CellRect(0, 1);
        const QRgb rouge = qRgb(255, 0, 0) & 0xFFFFFF;
        EXPECT_EQ(Pixel(rendu, courante.Left, courante.Top + 1), rouge) << "a 2-pixel frame of the cell's own colour";
        EXPECT_EQ(Pixel(rendu, courante.Left + 1, courante.Bottom - 1), rouge);
        // The highlight begins inside the 2-pixel frame, so the box's first pixel is at Left + 2,
        // Top + 2 and its last at Right - 3, Bottom - 3.
        EXPECT_EQ(Pixel(rendu, courante.Left + 2, courante.Top + 2), haut) << "the current row's box";
        EXPECT_EQ(Pixel(rendu, courante.Right - 3, courante.Bottom - 3), haut);

        const RectCellule marquee = g.CellRect(0, 2);
        EXPECT_EQ(Pixel(rendu, marquee.Right - 3, marquee.Top + 2), haut) << "a marked cell shows the highlight";

        const RectCellule autre = g.CellRect(0, 3);
        EXPECT_EQ(Pixel(rendu, autre.Right - 3, autre.Top + 2), fond);
        // Under MultiSelect the cell's own font colour gives way to black when the cell is not
        // marked; otherwise its red is kept. Both the absence of red and the presence of dark ink
        // are checked, since a cell with no text at all would pass the first.
        if (multi) {
            EXPECT_EQ(CompterPixels(rendu, autre, Rouge), 0) << "unmarked cells are written in black";
            EXPECT_GT(CompterPixels(rendu, autre, Sombre), 0);
        } else {
            EXPECT_GT(CompterPixels(rendu, autre, Rouge), 0) << "the cell keeps its font colour";
        }
    }
}

TEST(DessinGrille, BandeEtCoinDUneCouleurSysteme)
{
    Banc banc(1, 3, 100, 30);
    TGrilleString& g = banc.g;
    ASSERT_EQ(g.Color(), cl::Window);
    g.EcrireCellule(0, 1, QString(), 'g', cl::InfoBk, cl::Black, 2, 'a', nullptr, -1);
    g.EcrireCellule(0, 2, QString(), 'g', cl::InfoBk, cl::Black, 3, 'a', nullptr, -1);
    const QImage rendu = banc.Image();
    // The band's colour is derived by negating the cell's TColor. For a system colour such as
    // InfoBk, 0xFF000018, the 32-bit result is 0x00FFFFE8; with red in the low byte that reads red
    // E8, green FF, blue FF.
    const QRgb bande = qRgb(0xE8, 0xFF, 0xFF) & 0xFFFFFF; // -0xFF000018 = 0x00FFFFE8
    const QRgb info = Rvb(cl::InfoBk);
    // Were the two colours equal, the checks on band and background below could not tell one from
    // the other.
    ASSERT_NE(bande, info);

    const RectCellule b = g.CellRect(0, 1);
    // The band is 7 pixels wide, from Left to Left + 6; Left + 7 already has the cell's colour.
    for (int x = b.Left; x < b.Left + 7; ++x)
        EXPECT_EQ(Pixel(rendu, x, b.Top + 15), bande) << x;
    EXPECT_EQ(Pixel(rendu, b.Left, b.Top), bande) << "the band covers the full height";
    EXPECT_EQ(Pixel(rendu, b.Left + 7, b.Top + 15), info);
    EXPECT_EQ(Pixel(rendu, b.Right - 1, b.Top + 1), info);

    const RectCellule c = g.CellRect(0, 2);
    // Style 3 draws a small mark in the lower left corner. On the line Bottom - 3, the probes at
    // Left + 2 and Left + 5 fall inside it, those at Left + 1 and Left + 6 just outside.
    EXPECT_EQ(Pixel(rendu, c.Left + 2, c.Bottom - 6), bande);
    EXPECT_EQ(Pixel(rendu, c.Left + 5, c.Bottom - 3), bande);
    EXPECT_EQ(Pixel(rendu, c.Left + 6, c.Bottom - 3), info);
    EXPECT_EQ(Pixel(rendu, c.Left + 1, c.Bottom - 3), info);
}

TEST(DessinGrille, LaPastilleRetientSaCouleur)
{
    Banc banc(1, 2, 100, 30);
    TGrilleString& g = banc.g;
    g.EcrireCellule(0, 1, QString(), 'g', 0x00FF00, cl::Black, 5, 'a', nullptr, -1);
    const RectCellule c = g.CellRect(0, 1);
    QImage rendu = banc.Image();
    const QRgb vert = qRgb(0, 255, 0) & 0xFFFFFF;
    // The swatch sits near the right edge. Its fill reaches left to Right - 18, with a white edge
    // at Right - 19 and a silver one at Right - 5.
    EXPECT_EQ(Pixel(rendu, c.Right - 12, c.Top + 15), vert);
    EXPECT_EQ(Pixel(rendu, c.Right - 18, c.Top + 5), vert);
    EXPECT_EQ(Pixel(rendu, c.Right - 19, c.Top + 10), Rvb(cl::White));
    EXPECT_EQ(Pixel(rendu, c.Right - 5, c.Top + 10), Rvb(cl::Silver));
    EXPECT_EQ(Pixel(rendu, c.Left + 10, c.Top + 15), Rvb(g.Color())) << "the rest of the cell is the grid colour";

    // The colour read back is the one last drawn, until the next drawing.
    g.EcrireFormatCellule(0, 1, 'g', 0xFF0000, cl::Black, 5, 'a', nullptr);
    char al, ab;
    TColor bg, fc;
    uint8_t st;
    const TBitmap* image;
    g.LireFormatCellule(0, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(bg, 0x00FF00);
    rendu = banc.Image();
    g.LireFormatCellule(0, 1, al, bg, fc, st, ab, image);
    EXPECT_EQ(bg, 0xFF0000);
    EXPECT_EQ(Pixel(rendu, c.Right - 12, c.Top + 15), qRgb(0, 0, 255) & 0xFFFFFF);
}

TEST(DessinGrille, PetitsTextesDesStyles6a8)
{
    Banc banc(1, 5, 80, 60);
    TGrilleString& g = banc.g;
    // Styles 6, 7 and 8 split the text with DecouperEnQuatre, DecouperEnDeux and DecouperEnTrois
    // in mind: the same markers as in the splitter tests decide which parts appear. "812" has no
    // marker, so both of its parts are empty and the cell stays blank.
    g.EcrireCellule(0, 1, QStringLiteral("8/s/12/s/"), 'g', cl::White, cl::Black, 7, 'a', nullptr, -1);
    g.EcrireCellule(0, 2, QStringLiteral("812"), 'g', cl::White, cl::Black, 7, 'a', nullptr, -1);
    g.EcrireCellule(0, 3, QStringLiteral("?/p/"), 'g', cl::White, cl::Black, 6, 'a', nullptr, -1);
    g.EcrireCellule(0, 4, QStringLiteral("a/s/b/s/c"), 'g', cl::White, cl::Black, 8, 'a', nullptr, -1);
    const QImage rendu = banc.Image();
    const QRgb blanc = Rvb(cl::White);
    // Counts what differs from white, which works because each cell under test has a white
    // background.
    const auto encre = [&](const RectCellule& r) {
        return CompterPixels(rendu, r, [&](QColor c) { return (c.rgb() & 0xFFFFFF) != blanc; });
    };

    const RectCellule a = g.CellRect(0, 1);
    // The cell is cut into four quarters. The two parts of style 7 must lie on the diagonal from
    // top left to bottom right and leave the other two quarters without a single inked pixel.
    const int mx = (a.Left + a.Right) / 2;
    const int my = (a.Top + a.Bottom) / 2;
    EXPECT_GT(encre({a.Left, a.Top, mx, my}), 0) << "8 top left";
    EXPECT_GT(encre({mx, my, a.Right, a.Bottom}), 0) << "12 bottom right";
    EXPECT_EQ(encre({mx, a.Top, a.Right, my}), 0);
    EXPECT_EQ(encre({a.Left, my, mx, a.Bottom}), 0);
    EXPECT_EQ(encre(g.CellRect(0, 2)), 0) << "no marker, nothing shown";

    // "?" alone is bold: its ink matches the bold glyph of the grid's font.
    const auto encreDe = [&](bool gras) {
        QFont f = g.font();
        f.setBold(gras);
        QImage ref(60, 40, QImage::Format_RGB32);
        ref.fill(Qt::white);
        QPainter p(&ref);
        p.setFont(f);
        p.setPen(QColor(0, 0, 255));
        p.drawText(10, 30, QStringLiteral("?"));
        // The painter must be finished before the image is read.
        p.end();
        return CompterPixels(ref, {0, 0, 60, 40}, [](QColor c) { return c.rgb() != qRgb(255, 255, 255); });
    };
    const RectCellule q = g.CellRect(0, 3);
    // If the font had no distinct bold, the comparison on the next line would succeed with either
    // weight and prove nothing.
    ASSERT_NE(encreDe(true), encreDe(false));
    EXPECT_EQ(encre(q), encreDe(true));
    EXPECT_GT(CompterPixels(rendu, q, [](QColor c) { return c.blue() > c.red() + 60; }), 0) << "line 1 is blue";

    // Three parts on three lines.
    const RectCellule t = g.CellRect(0, 4);
    // Scans the cell from top to bottom and notes each passage from an empty line to an inked one.
    // The letters a, b and c each form a single block, so three bands mean three lines of text; a
    // dotted letter such as "i" would count twice.
    std::vector<int> bandes;
    bool dansBande = false;
    for (int y = t.Top; y < t.Bottom; ++y) {
        const bool ligne = encre({t.Left, y, t.Right, y + 1}) > 0;
        if (ligne && !dansBande)
            bandes.push_back(y);
        dansBande = ligne;
    }
    EXPECT_EQ(bandes.size(), 3u);
}

TEST(DessinGrille, UneLigneTropBasseNeMontrePasDeTexte)
{
    // Rows 6 pixels high, too low for the text, which must then be left out altogether, not drawn
    // cut.
    Banc banc(1, 3, 100, 6);
    TGrilleString& g = banc.g;
    g.EcrireCellule(0, 1, QStringLiteral("WWWW"), 'g', cl::White, cl::Black, 0, 'a', nullptr, -1);
    g.EcrireCellule(0, 2, QStringLiteral("WWWW"), 'g', 0x0000FF, cl::Black, 1, 'a', nullptr, -1);
    const QImage rendu = banc.Image();
    EXPECT_EQ(CompterPixels(rendu, g.CellRect(0, 1), Sombre), 0);
    // Style 1 with its own colour fills the whole low cell.
    const RectCellule c = g.CellRect(0, 2);
    // The count has to equal the cell's whole area, 100 x 6 = 600 pixels, so not one pixel may
    // keep another colour.
    EXPECT_EQ(CompterPixels(rendu, c, Rouge), c.Largeur() * c.Hauteur());
}

TEST(DessinGrille, LesTextesSontCoupesA255Caracteres)
{
    Banc banc(1, 3, 1600, 24);
    TGrilleString& g = banc.g;
    // With 254 spaces the first W is character 255 and still shows; with 255 spaces, in the next
    // row, the first W is number 256 and is cut off.
    g.SetCells(0, 1, QString(254, u' ') + QStringLiteral("WWW"));
    g.SetCells(0, 2, QString(255, u' ') + QStringLiteral("WWW"));
    // The whole text has to fit in the 1600-pixel cell. Otherwise the missing ink in row 2 could
    // come from the cell's edge instead of the length limit.
    ASSERT_LT(banc.Largeur(QString(255, u' ') + QStringLiteral("WWW")), 1590);
    const QImage rendu = banc.Image();
    EXPECT_GT(CompterPixels(rendu, g.CellRect(0, 1), Sombre), 0);
    EXPECT_EQ(CompterPixels(rendu, g.CellRect(0, 2), Sombre), 0);
}

TEST(DessinGrille, LaCelluleCouranteEstEncadreeEtLeSurvolAussi)
{
    Banc banc(3, 3, 60, 24);
    TGrilleString& g = banc.g;
    g.SetFixedRows(1);
    g.SetCol(1);
    g.SetRow(1);
    const RectCellule c = g.CellRect(1, 1);
    QImage rendu = banc.Image();
    const QRgb marron = qRgb(0x80, 0, 0) & 0xFFFFFF;
    // The frame of the current cell lies on the cell's own outermost pixels, unlike the hover
    // frame below, which is drawn on the grid lines around it.
    EXPECT_EQ(Pixel(rendu, c.Left, c.Top), marron);
    EXPECT_EQ(Pixel(rendu, c.Right - 1, c.Bottom - 1), marron);

    const RectCellule s = g.CellRect(2, 2);
    g.SurvolerCase(s.Left + 5, s.Top + 5);
    EXPECT_EQ(g.CaseSurvolee(), (TGrilleString::Case{2, 2}));
    EXPECT_EQ(g.CaseEncadree(), (TGrilleString::Case{2, 2}));
    rendu = banc.Image();
    // The hover frame is raised: white at Left - 1 and Top - 1, gray at Right and Bottom, all of
    // them positions outside the cell's rectangle.
    EXPECT_EQ(Pixel(rendu, s.Left - 1, s.Top - 1), Rvb(cl::White));
    EXPECT_EQ(Pixel(rendu, s.Left - 1, s.Bottom - 1), Rvb(cl::White));
    EXPECT_EQ(Pixel(rendu, s.Right, s.Top + 3), Rvb(cl::Gray));
    EXPECT_EQ(Pixel(rendu, s.Left + 3, s.Bottom), Rvb(cl::Gray));

    // A fixed cell erases the frame but leaves the framed cell as it was.
    const RectCellule f = g.CellRect(2, 0);
    g.SurvolerCase(f.Left + 5, f.Top + 5);
    EXPECT_EQ(g.CaseSurvolee(), (TGrilleString::Case{2, 0}));
    // CaseEncadree still names (2, 2) although its frame is gone from the image, where the line is
    // silver again. It therefore does not tell whether a frame is visible.
    EXPECT_EQ(g.CaseEncadree(), (TGrilleString::Case{2, 2}));
    rendu = banc.Image();
    EXPECT_EQ(Pixel(rendu, s.Left + 3, s.Bottom), Rvb(cl::Silver));

    // Leaving the grid resets both cells to the default Case, which stands for no cell.
    // EffacerSurvol does the same for the framed one and also removes its frame.
    g.SurvolerCase(-5, 10);
    EXPECT_EQ(g.CaseSurvolee(), TGrilleString::Case{});
    EXPECT_EQ(g.CaseEncadree(), TGrilleString::Case{});
    g.SurvolerCase(s.Left + 5, s.Top + 5);
    g.EffacerSurvol();
    EXPECT_EQ(g.CaseEncadree(), TGrilleString::Case{});
    rendu = banc.Image();
    EXPECT_EQ(Pixel(rendu, s.Right, s.Top + 3), Rvb(cl::Silver));
}

// --- Size and scrolling ----------------------------------------------------

TEST(GrilleString, LeDefilementNePeintQueLesCellulesVisibles)
{
    TGrilleString g;
    g.SetColCount(120);
    g.SetRowCount(2000);
    // 240,000 written cells, against the few dozen that fit in a view of 400 x 300: painting that
    // walked the whole grid would exceed the bound at once.
    for (int r = 0; r < 2000; ++r)
        for (int c = 0; c < 120; ++c)
            g.EcrireCellule(c, r, QString::number(r * 1000 + c), 'g', cl::White, cl::Black, 2, 'a', nullptr, -1);
    g.resize(400, 300);
    g.show();
    const auto peindre = [&] {
        // The counter runs on from one painting to the next, so it is reset right before the
        // rendering that is to be measured.
        g.RemettreCompteurPeinture();
        QImage image(g.viewport()->size(), QImage::Format_RGB32);
        g.viewport()->render(&image);
        return g.NombreCellulesPeintes();
    };
    // Visible whole or in part: the fixed ones, the whole ones and one cut at each edge.
    const auto visibles = [&] {
        return int64_t(g.FixedCols() + g.VisibleColCount() + 1) * (g.FixedRows() + g.VisibleRowCount() + 1);
    };
    const int64_t auDebut = peindre();
    EXPECT_GT(auDebut, 0);
    EXPECT_LE(auDebut, visibles());

    g.verticalScrollBar()->setValue(1000);
    // The scroll bar counts from the first row that can scroll. Row 0 is fixed, so value 0 means
    // row 1 and value 1000 means row 1001.
    EXPECT_EQ(g.TopRow(), 1001);
    g.horizontalScrollBar()->setValue(50);
    EXPECT_EQ(g.LeftCol(), 51);
    const int64_t apres = peindre();
    EXPECT_LE(apres, visibles());
    EXPECT_EQ(apres, auDebut) << "the same window of cells, wherever it is";

    // Beyond the last row, 1999: the setter has to limit the value, or the view would be left with
    // no cells to paint.
    g.SetTopRow(5000);
    EXPECT_LE(g.TopRow(), 1999);
    EXPECT_LE(peindre(), visibles());
}

TEST(GrilleString, DispositionDesCellulesFixesEtDefilees)
{
    // One fixed column 30 wide and one fixed row 10 high, then cells of 50 x 20,
    // lines of 1, in a 200 x 100 view: the fixed parts take 31 and 11 pixels.
    TGrilleString g;
    g.SetScrollBars(TScrollStyle::ssNone);
    g.setFrameShape(QFrame::NoFrame);
    g.SetColCount(6);
    g.SetRowCount(10);
    g.SetDefaultColWidth(50);
    g.SetDefaultRowHeight(20);
    g.SetColWidths(0, 30);
    g.SetRowHeights(0, 10);
    g.resize(200, 100);
    g.show();
    // Every rectangle below is worked out for this exact size, so a platform that gives the window
    // another one must stop the test here.
    ASSERT_EQ(g.viewport()->size(), QSize(200, 100));

    // After the fixed column 169 pixels remain, and each column takes 51 with its line: three fit
    // whole, up to 184. Below the fixed row 89 remain for rows of 21, so four fit. Cells cut at
    // the edge are not counted.
    EXPECT_EQ(g.VisibleColCount(), 3);
    EXPECT_EQ(g.VisibleRowCount(), 4);
    EXPECT_EQ(g.CellRect(0, 0), (RectCellule{0, 0, 30, 10}));
    EXPECT_EQ(g.CellRect(1, 1), (RectCellule{31, 11, 81, 31}));
    EXPECT_EQ(g.CellRect(3, 2), (RectCellule{133, 32, 183, 52}));
    EXPECT_EQ(g.CellRect(4, 1), (RectCellule{184, 11, 234, 31})) << "cut at the edge, still shown";
    EXPECT_EQ(g.CellRect(5, 1), RectCellule{}) << "past the edge";

    // The first scrolled cells stop where the last ones fill the view.
    g.SetLeftCol(10);
    g.SetTopRow(99);
    // Columns 3 to 5 need 153 of the 169 pixels and a fourth would not fit, so 3 is the furthest
    // first column. In the same way rows 6 to 9 are the last four.
    EXPECT_EQ(g.LeftCol(), 3);
    EXPECT_EQ(g.TopRow(), 6);
    EXPECT_EQ(g.CellRect(1, 1), RectCellule{}) << "scrolled out";
    EXPECT_EQ(g.CellRect(0, 6), (RectCellule{0, 11, 30, 31}));
    EXPECT_EQ(g.CellRect(3, 6), (RectCellule{31, 11, 81, 31}));
    int c = 0, r = 0;
    g.MouseToCell(40, 15, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(3, 6));
    g.MouseToCell(5, 5, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 0));
    // One coordinate too small and one just past the 100 pixels of the view: outside the cells
    // both outputs become -1.
    g.MouseToCell(-1, 100, c, r);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(-1, -1));

    // A move of the current cell scrolls just enough to show it whole.
    g.SetLeftCol(1);
    g.SetTopRow(1);
    g.SetRow(9);
    g.SetCol(5);
    EXPECT_EQ(g.TopRow(), 6);
    EXPECT_EQ(g.LeftCol(), 3);
    // Going back up, the target becomes the first scrolled row or column, the smallest move that
    // shows it whole.
    g.SetRow(2);
    g.SetCol(2);
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.LeftCol(), 2);
    g.SetOptions(g.Options() | goRowSelect);
    g.SetCol(5);
    EXPECT_EQ(g.LeftCol(), 2) << "a whole-row selection does not scroll sideways";

    // Dragging the far edge of a fixed cell resizes it.
    g.SetOptions(g.Options() | goColSizing | goRowSizing);
    // The line after fixed column 0 is at x = 30. Pressing there and releasing at x = 50 gives a
    // width of 50; the same gesture on the line at y = 10 then gives row 0 a height of 25.
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, QPoint(30, 5));
    QTest::mouseMove(g.viewport(), QPoint(50, 5));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(g.ColWidths(0), 50);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseMove(g.viewport(), QPoint(5, 25));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(5, 25));
    EXPECT_EQ(g.RowHeights(0), 25);
}

TEST(GrilleString, UneExceptionPendantUnDefilementLaisseLesBarresDefilerLaSuite)
{
    // A slot that throws on a bar the grid moves to follow the current row:
    // the application's net catches it, and the bar the user then drags
    // still scrolls the grid.
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    qvtest::BoitesEnregistrees messages;
    TGrilleString g;
    g.SetColCount(4);
    g.SetRowCount(30);
    g.resize(300, 200);
    g.show();
    bool lancee = false;
    QObject::connect(g.verticalScrollBar(), &QScrollBar::valueChanged, &g, [&lancee] {
        // std::exchange returns the old value, so the slot throws on its first call and stays
        // quiet afterwards; the later setValue must go through undisturbed.
        if (!std::exchange(lancee, true))
            throw std::runtime_error("Le disque est plein.");
    });
    // Ctrl+End moves the current row to the last one, and the grid moves the bar itself to follow.
    // The exception thus arises in the middle of the grid's own scrolling.
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(lancee);
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Le disque est plein.")});
    ASSERT_GT(g.TopRow(), 1);
    // The real point of the test. If a state set by the grid for its own move of the bar survived
    // the exception, this change would be ignored and TopRow would stay where it was.
    g.verticalScrollBar()->setValue(0);
    EXPECT_EQ(g.TopRow(), 1);
}

TEST(GrilleString, LaSelectionSuitLesTouchesEtLaSouris)
{
    TGrilleString g;
    g.SetColCount(4);
    g.SetRowCount(30);
    g.resize(300, 200);
    g.show();
    std::vector<std::pair<int, int>> demandes;
    // OnSelectCell is asked before the current cell moves and can refuse through permis. Row 3 is
    // refused here; the request is recorded all the same.
    g.OnSelectCell = [&](int c, int r, bool& permis) {
        demandes.emplace_back(c, r);
        permis = r != 3;
    };
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2) << "the window refused row 3";
    EXPECT_EQ(demandes.back(), std::make_pair(1, 3));
    // The jump goes straight from row 2 to 29, so the refused row 3 does not stand in its way: the
    // target alone is put to the handler.
    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), 29);
    EXPECT_GT(g.TopRow(), 1) << "the current row is scrolled into view";
    EXPECT_NE(g.CellRect(1, 29), RectCellule{});

    const RectCellule c = g.CellRect(2, g.TopRow());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(c.Left + 3, c.Top + 3));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), g.TopRow());
    const RectCellule fixe = g.CellRect(0, g.TopRow());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(fixe.Left + 3, fixe.Top + 3));
    EXPECT_EQ(g.Col(), 2) << "a fixed cell is not selected";
}

// The gallery window is a test helper; the test build compiles only the test
// files themselves, so its code comes in here.
#include "galeriegrille.cpp"

TEST(GalerieGrille, ChaqueStyleDessineChaqueSorteDeCellule)
{
    qvtest::GalerieGrille galerie;
    galerie.show();
    const QImage rendu = galerie.Rendu();
    // An aid for looking at the gallery by eye: when the variable names a file, the image is saved
    // there. The checks do not depend on it.
    if (const QString fichier = qEnvironmentVariable("QV_GALERIE"); !fichier.isEmpty())
        rendu.save(fichier);
    TGrilleString& g = galerie.Grille();
    // Rows 1 to 9 show styles 0 to 8, hence the r - 1 in the message.
    for (int r = 1; r <= 9; ++r) {
        for (int c = qvtest::GalerieGrille::Simple; c < qvtest::GalerieGrille::NombreColonnes; ++c) {
            const RectCellule cellule = g.CellRect(c, r);
            // A cell out of view has an empty rectangle, and the next line would then read a pixel
            // outside it.
            ASSERT_GT(cellule.Largeur(), 0);
            // The pixel near the upper right corner serves as the cell's background; the cell
            // passes as soon as one other pixel differs from it.
            const QRgb fond = Pixel(rendu, cellule.Right - 1, cellule.Top + 1);
            EXPECT_GT(CompterPixels(rendu, cellule, [&](QColor p) { return (p.rgb() & 0xFFFFFF) != fond; }), 0)
                << "style " << r - 1 << ", column " << c;
        }
    }
    const RectCellule basse = g.CellRect(qvtest::GalerieGrille::CouleurPropre, 10);
    EXPECT_EQ(Pixel(rendu, basse.Left, basse.Top), qRgb(0xFF, 0xFF, 0x80) & 0xFFFFFF);
}

TEST(GrilleString, DeplacerUneColonneEmporteTextesFormatsEtLargeur)
{
    TGrilleString g;
    g.SetColCount(4);
    g.SetRowCount(3);
    g.SetOptions(g.Options() | goColMoving);
    g.resize(400, 120);
    g.show();
    // The column gets a header text with a format and tag, a plain text in row 2 and a width of
    // its own, so each kind of content can be followed to the new place.
    g.EcrireCellule(1, 0, QStringLiteral("T1"), 'c', cl::White, cl::Black, 1, 'a', nullptr, 11);
    g.SetCells(1, 2, QStringLiteral("n1"));
    g.SetColWidths(1, 80);
    std::vector<std::pair<int, int>> deplacements;
    QObject::connect(&g, &TGrilleString::ColonneDeplacee, [&](int de, int vers) { deplacements.emplace_back(de, vers); });

    // Dragging a header cell onto another column moves it there.
    const RectCellule de = g.CellRect(1, 0);
    const RectCellule vers = g.CellRect(3, 0);
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, QPoint(de.Left + 20, de.Top + 5));
    QTest::mouseMove(g.viewport(), QPoint(vers.Left + 5, vers.Top + 5));
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(vers.Left + 5, vers.Top + 5));
    ASSERT_EQ(deplacements.size(), 1u);
    EXPECT_EQ(deplacements[0], std::make_pair(1, 3));
    EXPECT_EQ(g.Cells(3, 0), QStringLiteral("T1"));
    EXPECT_EQ(g.GetTagCellule(3, 0), 11);
    EXPECT_EQ(g.Cells(3, 2), QStringLiteral("n1"));
    EXPECT_EQ(g.ColWidths(3), 80);
    // The other columns were empty, so whatever now stands at index 1 must be empty too. A copy in
    // place of a move would leave T1 behind.
    EXPECT_EQ(g.Cells(1, 0), QString());
    EXPECT_EQ(g.GetTagCellule(1, 0), -1);
}

TEST(GrilleString, LEditeurDeCelluleValideOuAnnule)
{
    TGrilleString g;
    g.resize(400, 200);
    g.show();
    std::vector<QString> edites;
    QObject::connect(&g, &TGrilleString::TexteCelluleEdite,
                     [&](int c, int r, const QString& t) { edites.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(t)); });
    // The current cell of a new grid is (1, 1), which is the cell the typed text must reach.
    QTest::keyClick(&g, Qt::Key_X);
    EXPECT_EQ(g.InplaceEditor(), nullptr) << "no editor without goEditing";

    g.SetOptions(g.Options() | goEditing);
    QTest::keyClick(&g, Qt::Key_X);
    ASSERT_NE(g.InplaceEditor(), nullptr);
    EXPECT_TRUE(g.InplaceEditor()->isVisible());
    // Keys now go to the editor. The X that opened it has already become its first character, so Y
    // makes "xy".
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Y);
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Return);
    // After Return the editor is hidden but not destroyed: InplaceEditor still returns it, and F2
    // shows it again below.
    EXPECT_FALSE(g.InplaceEditor()->isVisible());
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("xy"));
    EXPECT_EQ(edites, std::vector<QString>{QStringLiteral("1,1=xy")});

    QTest::keyClick(&g, Qt::Key_F2);
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Z);
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("xy")) << "Escape keeps the cell";
    // Escape sends no signal either, so listeners hear of accepted edits alone.
    EXPECT_EQ(edites.size(), 1u);
}

TEST(GrilleString, LEditeurDeCelluleGardeCeQueLaPageDeCodeTient)
{
    // A cell's text goes to a file as a box's does: a letter the code page
    // lacks becomes its nearest, with a beep.
    qvtest::CompteBips bips;
    TGrilleString g;
    g.resize(400, 200);
    g.SetOptions(g.Options() | goEditing);
    g.show();
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_NE(g.InplaceEditor(), nullptr);
    // Two letters are put to the test: the barred L has a near letter and becomes L, while the
    // Chinese character has none and is dropped. The space before it stays, which explains the one
    // at the end of the expected text. This replaces the contents of the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("M. \u0141ukasz \u6C49"));
    QTest::keyClick(g.InplaceEditor(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("M. Lukasz "));
    // One beep for the whole paste, although two characters were affected.
    EXPECT_EQ(bips.n, 1);
}

TEST(DessinGrille, LaSelectionDeLigneEtendLaLigneCouranteAuCadreDeSelection)
{
    for (bool ligneEntiere : {false, true}) {
        Banc banc(3, 3, 60, 24);
        TGrilleString& g = banc.g;
        if (ligneEntiere)
            g.SetOptions(g.Options() | goRowSelect);
        // The cells carry no text, so the probe below hits plain background or highlight and not a
        // glyph.
        for (int c = 0; c < 3; ++c)
            g.EcrireCellule(c, 1, QString(), 'g', g.Color(), cl::Black, 1, 'a', nullptr, -1);
        g.SetRow(1);
        const QImage rendu = banc.Image();
        const RectCellule voisine = g.CellRect(2, 1);
        // The current cell is in column 0 and the probe in column 2. With goRowSelect the
        // highlight must reach it; without, it keeps the grid's colour. Five pixels in, the probe
        // is clear of the 2-pixel frame of style 1.
        EXPECT_EQ(Pixel(rendu, voisine.Left + 5, voisine.Top + 5), Rvb(ligneEntiere ? cl::Highlight : g.Color()))
            << ligneEntiere;
    }
}
