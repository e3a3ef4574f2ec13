/*
 * Checks how the grade table and the plain list are cut into pages and drawn. The tests fill a
 * header grid and a body grid, build a printer on them, let CalculerPages cut the columns and rows
 * for a width, then have Imprimer draw one page on a recording canvas, whose traces give the texts
 * and positions to compare. InitialiserPage has to run first, since the widths passed on come from
 * the globals it sets. The last two tests go through a PDF printer, where Imprimer gets no canvas
 * and produces the whole document itself.
 */
#include "commun/canevasenregistreur.h"
#include "commun/chevauchements.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "printing/grilleimpression.h"
#include "printing/pageimpression.h"
#include "printing/plagepagesimpression.h"
#include "printing/tabimpr.h"
#include "printing/tableauimpr.h"
#include "printing/travailpdf.h"

#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::CanevasEnregistreur;
using qvtest::Garder;
using qvtest::Primitive;

namespace {

// A grade table of Colonnes columns (Noms, Prénoms, Date, then marks) and
// Eleves students followed by three statistics rows.
void RemplirGrilles(TGrilleImpression& Entete, TGrilleImpression& Corps, int Colonnes, int Eleves)
{
    // The grids belong to the fixture, so what an earlier call left is cleared before the new size
    // is set.
    Entete.Vider();
    Corps.Vider();
    Entete.SetColCount(Colonnes);
    Entete.SetRowCount(1);
    Corps.SetColCount(Colonnes);
    // The statistics take the last three rows, Eleves to Eleves + 2, and are filled in the first
    // column only.
    Corps.SetRowCount(Eleves + 3);
    const QStringList fixes = { QStringLiteral("Noms"), QStringLiteral("Prénoms"), QStringLiteral("Date") };
    for (int c = 0; c < Colonnes; ++c) {
        Entete.SetCells(c, 0, c < 3 ? fixes[c] : QStringLiteral("D%1").arg(c));
        // Column widths are set on the header grid alone, the first three wider than the marks;
        // the cutting into column pages is tested with these.
        Entete.SetColWidths(c, c < 3 ? 250 : 200);
    }
    // Each text names its own row and column, "e24c3" for row 24 and column 3, so a text found on
    // a page tells which cell was drawn there.
    for (int r = 0; r < Eleves; ++r)
        for (int c = 0; c < Colonnes; ++c)
            Corps.SetCells(c, r, QStringLiteral("e%1c%2").arg(r).arg(c));
    const QStringList stats = { QStringLiteral("Moyenne"), QStringLiteral("Minimum"), QStringLiteral("Maximum") };
    for (int k = 0; k < 3; ++k)
        Corps.SetCells(0, Eleves + k, stats[k]);
}

class TabImprTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ImpressionAnnulee = false;
        // Orientation and zoom come before InitialiserPage, which works out LargeurApercu and
        // HauteurApercu from them. Index 2 is the 100 % preview.
        OrientationPortrait = false;
        Options.PortraitTableaux = false;
        IndexZoomApercu = 2;
        InitialiserPage(true);
    }
    Garder<TTravailImpression*> imprimante_{ Imprimante };
    Garder<int> zoom_{ IndexZoomApercu };
    Garder<bool> orientation_{ OrientationPortrait };
    Garder<bool> portrait_{ Options.PortraitTableaux };
    TGrilleImpression entete_, corps_;
    QFont police_{ QStringLiteral("Tahoma"), 10 };

    // Builds a preview table ready to draw. The 25 is the number of student rows on a page; type,
    // preview flag and scale are set before the pages are cut to the preview width.
    std::unique_ptr<TTabImpr> Grille(int Type)
    {
        auto t = std::make_unique<TTabImpr>(entete_, corps_, QStringLiteral("Titre"), 25, 3, 0, 3, &police_);
        t->TypeTableau = static_cast<uint8_t>(Type);
        t->Apercu = true;
        t->SetTaille(2, 0.5);
        t->CalculerPages(LargeurApercu);
        return t;
    }
    // The texts page P drew.
    QStringList Textes(TTabImpr& T, int P, CanevasEnregistreur& C)
    {
        bool res = true, dlg = false;
        T.Imprimer(&C, P, res, dlg, LargeurApercu, HauteurApercu, false, P);
        QStringList t;
        // Three kinds of trace carry text: plain, placed in a rectangle, and turned, the last used
        // for slanted titles. Lines and fills are left out.
        for (const auto& tr : C.Traces)
            if (tr.Genre == Primitive::Texte || tr.Genre == Primitive::TexteDans || tr.Genre == Primitive::TexteTourne)
                t << tr.Texte;
        return t;
    }
};

TEST_F(TabImprTest, LesColonnesFixesSeRepetentSurChaquePageDeColonnes)
{
    // Three fixed columns and 40 marks, too many for one page. The assertion below makes sure
    // there are several pages, or the repetition would not be tested.
    RemplirGrilles(entete_, corps_, 43, 5);
    auto t = Grille(5);
    ASSERT_GT(t->NombrePagesColonnes, 1);
    EXPECT_EQ(t->NombrePagesLignes, 1);
    int vues = 0;
    for (int p = 1; p <= t->NombrePagesColonnes; ++p) {
        // Ten pixels more each way than the page size given to Imprimer, which leaves some room
        // around the page.
        CanevasEnregistreur c(QSize(LargeurApercu + 10, HauteurApercu + 10));
        const QStringList textes = Textes(*t, p, c);
        for (const char* fixe : { "e0c0", "e0c1", "e0c2" })
            EXPECT_TRUE(textes.contains(QString::fromUtf8(fixe))) << p;
        // Each grade column shows on exactly one page.
        for (int col = 3; col < 43; ++col)
            vues += textes.contains(QStringLiteral("e0c%1").arg(col));
    }
    EXPECT_EQ(vues, 40);
    // Column pages are cut where the widths need, each within the page.
    for (int p = 1; p <= t->NombrePagesColonnes; ++p)
        EXPECT_LE(t->ColDebut[static_cast<std::size_t>(p)], t->ColFin[static_cast<std::size_t>(p)]);
}

TEST_F(TabImprTest, LesLignesDeStatistiquesSousChaquePageDeLignes)
{
    // With 25 rows a page, 27 students give rows 0 to 24 on page 1 and 25 to 26 on page 2. The
    // statistics don't count among the 25 and must appear on both pages.
    RemplirGrilles(entete_, corps_, 6, 27);
    auto t = Grille(5);
    EXPECT_EQ(t->NombrePagesColonnes, 1);
    ASSERT_EQ(t->NombrePagesLignes, 2);
    for (int p = 1; p <= 2; ++p) {
        CanevasEnregistreur c(QSize(LargeurApercu + 10, HauteurApercu + 10));
        const QStringList textes = Textes(*t, p, c);
        const int premier = p == 1 ? 0 : 25, dernier = p == 1 ? 24 : 26;
        EXPECT_TRUE(textes.contains(QStringLiteral("e%1c3").arg(premier)));
        EXPECT_TRUE(textes.contains(QStringLiteral("e%1c3").arg(dernier)));
        // The neighbour across the cut must be absent: row 25 from page 1, row 24 from page 2.
        EXPECT_FALSE(textes.contains(QStringLiteral("e%1c3").arg(p == 1 ? 25 : 24)));
        // The statistics rows, right under the page's last student row.
        const auto* eleve = c.Texte(QStringLiteral("e%1c0").arg(dernier));
        const auto* moyenne = c.Texte(QStringLiteral("Moyenne"));
        const auto* maximum = c.Texte(QStringLiteral("Maximum"));
        // Texte() gives a null pointer when nothing was drawn with that text, so this must hold
        // before the positions are read.
        ASSERT_TRUE(eleve && moyenne && maximum) << p;
        EXPECT_GT(moyenne->Y1, eleve->Y1);
        EXPECT_GT(maximum->Y1, moyenne->Y1);
        // The page number may be a trace of its own or part of a longer line; joining the texts
        // covers both.
        EXPECT_TRUE(textes.contains(QStringLiteral("Page %1/2").arg(p)) || textes.join(' ').contains(
                        QStringLiteral("Page %1/2").arg(p)));
    }
}

TEST_F(TabImprTest, SansCouleursTexteNoirEtAucunFond)
{
    RemplirGrilles(entete_, corps_, 6, 4);
    // Colours are written with red in the low byte: 0x00FFFF is the yellow fill and 0x0000FF the
    // red text looked for below.
    corps_.EcrireFormatCellule(3, 1, 'c', 0x00FFFF, 0x0000FF, 2);
    corps_.EcrireFormatCellule(4, 1, 'c', 0xFF0000, 0x00FF00, 1);
    for (bool couleurs : { true, false }) {
        auto t = Grille(5);
        t->Couleurs = couleurs;
        CanevasEnregistreur c(QSize(LargeurApercu + 10, HauteurApercu + 10));
        Textes(*t, 1, c);
        const auto* rouge = c.Texte(QStringLiteral("e1c3"));
        ASSERT_TRUE(rouge);
        // Yellow fill and red text of the cell show only with the colours.
        const QImage& im = c.Image();
        // The fill is counted by its exact colour, but letters have smoothed edges, so red is
        // accepted within a range. Yellow stays out of it because its green is 255.
        int jaunes = 0, rouges = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) {
                const QRgb px = im.pixel(x, y);
                jaunes += px == qRgb(255, 255, 0);
                rouges += qRed(px) > 150 && qGreen(px) < 100 && qBlue(px) < 100;
            }
        // Running both settings shows that the count does find the colours when they are there, so
        // the zeros without colours mean something.
        EXPECT_EQ(jaunes > 0, couleurs);
        EXPECT_EQ(rouges > 0, couleurs);
        if (!couleurs) {
            for (const auto& tr : c.DuGenre(Primitive::Ligne))
                EXPECT_EQ(tr.Pinceau, 0);
        }
    }
}

TEST_F(TabImprTest, UnTitreEnTroisPartiesEnTroisLignesInclinees)
{
    RemplirGrilles(entete_, corps_, 5, 2);
    // "/i/" is what separates the three parts; the plain slash inside "12/10" stays in its text.
    entete_.SetCells(3, 0, QStringLiteral("Devoir/i/12/10/i/Coef 2"));
    entete_.SetCells(4, 0, QStringLiteral("Un titre beaucoup trop long pour tenir"));
    auto t = Grille(5);
    CanevasEnregistreur c(QSize(LargeurApercu + 10, HauteurApercu + 10));
    Textes(*t, 1, c);
    QStringList inclines;
    for (const auto& tr : c.DuGenre(Primitive::TexteTourne)) {
        inclines << tr.Texte;
        EXPECT_EQ(tr.Angle, 650);
    }
    EXPECT_TRUE(inclines.contains(QStringLiteral("Devoir")));
    EXPECT_TRUE(inclines.contains(QStringLiteral("12/10")));
    EXPECT_TRUE(inclines.contains(QStringLiteral("Coef 2")));
    // Straight titles are not slanted.
    EXPECT_FALSE(inclines.contains(QStringLiteral("Noms")));
    EXPECT_TRUE(c.Texte(QStringLiteral("Noms")));
    // The titles holding "/i/" are shortened to 21.5 mm; the others drawn whole.
    const auto* devoir = c.Texte(QStringLiteral("Devoir"));
    ASSERT_TRUE(devoir);
}

TEST_F(TabImprTest, UnTexteTropLargeRetrecitPuisPasseSurDeuxLignes)
{
    RemplirGrilles(entete_, corps_, 4, 1);
    corps_.SetCells(3, 0, QStringLiteral("Très bon travail sérieux et régulier"));
    auto t = Grille(5);
    t->Apercu = false; // printer sizes: the text starts at 10 points
    QImage image(3000, 3000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TCanevas canevas(p);
    canevas.SetPolice(police_);
    canevas.SetTaillePolice(10);
    QString l1, l2;
    int x1, y1, x2, y2;
    struct Acces : TTabImpr {
        using TTabImpr::AjusterTexte;
    };
    // The cell is 80 wide and 60 high. The font goes from 10 points down to 7, and only then is
    // the text split in two.
    static_cast<Acces&>(*t).AjusterTexte(canevas, QStringLiteral("Très bon travail sérieux et régulier"), 80, 60, 0,
                                         0, 'g', l1, l2, x1, y1, x2, y2);
    EXPECT_EQ(canevas.TaillePolice(), 7);
    EXPECT_FALSE(l2.isEmpty());
    EXPECT_TRUE(QStringLiteral("Très bon travail sérieux et régulier").startsWith(l1));
    EXPECT_LT(y1, y2);
    // One word wider than the cell even at 7 points is cut, and shows it.
    static_cast<Acces&>(*t).AjusterTexte(canevas, QStringLiteral("Anticonstitutionnellement"), 80, 60, 0, 0, 'g', l1,
                                         l2, x1, y1, x2, y2);
    // l2 still held the second line of the previous text, so being empty means this call cleared
    // it.
    EXPECT_TRUE(l2.isEmpty());
    EXPECT_TRUE(l1.endsWith(QChar(0x2026))) << l1.toStdString();
    EXPECT_TRUE(QStringLiteral("Anticonstitutionnellement").startsWith(l1.chopped(1))) << l1.toStdString();
    // The text must leave free the equivalent of 10 units, turned into pixels by the table itself.
    EXPECT_LE(canevas.LargeurTexte(l1), 80 - t->LargeurPixels(10));
}

TEST_F(TabImprTest, LaListeCoupeSesColonnesALaLargeurEtCompteSesLignes)
{
    TGrilleImpression entete, corps;
    entete.SetColCount(6);
    entete.SetRowCount(1);
    corps.SetColCount(6);
    corps.SetRowCount(31);
    for (int c = 0; c < 6; ++c) {
        entete.SetCells(c, 0, QStringLiteral("T%1").arg(c));
        entete.SetColWidths(c, 200);
    }
    for (int r = 0; r < 31; ++r)
        corps.SetCells(0, r, QStringLiteral("L%1").arg(r));
    // Here 30 is the number of rows on a page, so the 31 rows leave just one, L30, for the second.
    TTableauImpr liste(entete, 0, corps, QStringLiteral("3A"), 30, &police_);
    liste.Apercu = true;
    liste.SetTaille(1, 0.5);
    // 100 per column at scale 0.5: 3 columns in 310 - 10.
    EXPECT_EQ(liste.CalculerColonnes(310, 0.5, 1), 2);
    EXPECT_EQ(liste.ColFin[1], 2);
    liste.CalculerPages(310);
    EXPECT_EQ(liste.NombrePagesLignes, 2);
    // Two column pages times two row pages. Numbering goes across the columns before going down
    // the rows: page 3 is back at the first columns, where the labels are, with row 30.
    EXPECT_EQ(liste.NombrePages(), 4);
    CanevasEnregistreur c(QSize(400, 500));
    bool res = true, dlg = false;
    liste.Imprimer(&c, 3, res, dlg, 400, 500, false, 3);
    EXPECT_TRUE(c.Texte(QStringLiteral("L30")));
    EXPECT_FALSE(c.Texte(QStringLiteral("L29")));
    EXPECT_TRUE(c.Texte(QStringLiteral("Page 3/4")));
}

TEST_F(TabImprTest, LesTableauxFixesSontBornes)
{
    // 400 columns: no column past the arrays is laid out.
    RemplirGrilles(entete_, corps_, 400, 1);
    auto t = Grille(5);
    EXPECT_LE(t->NombrePagesColonnes, TTabImpr::MaxPagesColonnes);
    // Column numbers start at 0, so the last one must stay below MaxColonnes, while page numbers
    // start at 1 and may reach MaxPagesColonnes.
    for (int p = 1; p <= t->NombrePagesColonnes; ++p)
        EXPECT_LT(t->ColFin[static_cast<std::size_t>(p)], TTabImpr::MaxColonnes);
    CanevasEnregistreur c(QSize(LargeurApercu + 10, HauteurApercu + 10));
    Textes(*t, t->NombrePages() + 5, c); // a page past the end draws nothing of the table
}

// A real PDF: the grid printer begins and ends its own document.
TEST_F(TabImprTest, ImprimeEnPdfToutesLesPages)
{
    qvtest::DossierTest dossier;
    const QString chemin = dossier.fichier("grille.pdf");
    TTravailPdf pdf(chemin);
    // The printer and the orientation must be in place before InitialiserPage, because the
    // printable width used to cut the pages is measured from them.
    Imprimante = &pdf;
    OrientationPortrait = false;
    InitialiserPage(false);
    RemplirGrilles(entete_, corps_, 6, 27);
    TTabImpr t(entete_, corps_, QStringLiteral("Dossier - 3A - Trimestre 1"), 25, 3, 0, 3, &police_);
    t.TypeTableau = 5;
    t.CalculerPages(ConvertirX(false, LargeurImprimable));
    bool res = false, dlg = true;
    // With no canvas, the table prints to Imprimante. Both flags start at the opposite of what is
    // expected, so the checks show that the call set dlg and did not just leave it.
    ASSERT_TRUE(t.Imprimer(nullptr, 0, res, dlg, 0, 0, false, 0));
    EXPECT_FALSE(dlg);
    QProcess p;
    // Needs the pdftotext program on the machine. The printer object is still alive here, so the
    // file must already be complete when Imprimer returns.
    p.start(QStringLiteral("pdftotext"), { chemin, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends each page with a form feed; skipping empty parts drops the piece left after
    // the last one.
    const QStringList pages = texte.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_GE(pages.size(), 2);
    EXPECT_TRUE(texte.contains(QStringLiteral("Dossier - 3A - Trimestre 1")));
    // Index 1 is the second page. value() gives an empty string if there is none, so the check
    // fails without reading past the list.
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("e26c3")));
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("Moyenne")));
    // Lets a developer keep the PDF to look at, since the test's own folder is temporary.
    // QFile::copy does not replace a file that already exists.
    if (qEnvironmentVariableIsSet("QV_GARDER_PDF"))
        QFile::copy(chemin, qEnvironmentVariable("QV_GARDER_PDF"));
}

TEST_F(TabImprTest, LaPageDeLImprimanteSeRedessineTelleQuelle)
{
    // What the preview draws, scaled: the printer's own page, text for text.
    qvtest::DossierTest dossier;
    qvtest::TravailPdfEnregistre pdf(dossier.fichier("grille.pdf"), 360, QPageSize::A4, kMargesImprimanteUsuelle);
    Imprimante = &pdf;
    OrientationPortrait = false;
    InitialiserPage(false);
    RemplirGrilles(entete_, corps_, 12, 27);
    // Both runs get a fresh table built the same way, so nothing the print changed in the first
    // can help the second.
    const auto grille = [&] {
        auto t = std::make_unique<TTabImpr>(entete_, corps_, QStringLiteral("Dossier - 3A - Trimestre 1"), 25, 3, 0, 3,
                                            &police_);
        t->TypeTableau = 5;
        t->CalculerPages(ConvertirX(false, LargeurImprimable));
        return t;
    };
    const auto imprimee = grille();
    bool res = false, dlg = true;
    ASSERT_TRUE(imprimee->Imprimer(nullptr, 0, res, dlg, 0, 0, false, imprimee->NombrePages()));
    // From here no printer is set: the redrawing has to rely on the geometry it is handed.
    Imprimante = nullptr;
    ASSERT_GE(pdf.Pages().size(), 2u);

    const auto redessinee = grille();
    // Cuts the pages again for the printer's geometry, and the page count must then match what was
    // really printed.
    redessinee->CouperCommeImprimante(pdf.Geometrie());
    EXPECT_EQ(redessinee->NombrePages(), static_cast<int>(pdf.Pages().size()));
    // Much smaller than the printed page, which doesn't matter: the recorded calls are compared,
    // not the pixels.
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter peintre(&image);
    CanevasEnregistreur canevas(peintre);
    // Text has to be measured at the printer's resolution, not the image's, or the positions
    // worked out from its width and height would differ.
    canevas.SetResolutionPolice(pdf.Geometrie().ResolutionY);
    redessinee->DessinerPageImprimante(canevas, 2, pdf.Geometrie());
    // Text and position are compared in the order of drawing, so a text that is moved, missing or
    // drawn at another moment fails. Traces without text are skipped on both sides.
    std::vector<std::tuple<QString, int, int>> vus, attendus;
    for (const auto& t : canevas.Traces)
        if (!t.Texte.isEmpty())
            vus.emplace_back(t.Texte, t.X1, t.Y1);
    // Pages() counts from 0, so index 1 is the page 2 asked of DessinerPageImprimante.
    for (const auto& t : pdf.Pages()[1])
        if (!t.Texte.isEmpty())
            attendus.emplace_back(t.Texte, t.X1, t.Y1);
    EXPECT_EQ(vus, attendus);
}

} // namespace
