/*
 * Checks a PDF print job and the canvas it draws through, from two sides. The job tests start a
 * job, draw at 360 units per inch and end it, then read the written file back with the external
 * tools pdftotext, pdftoppm and pdfinfo, without which those checks cannot pass. The canvas tests
 * need no file: a fixture paints on a 400 by 400 image, and the test reads its pixels once the
 * painter has ended. Positions are checked with some slack, as glyph edges depend on font
 * rendering.
 */
#include "commun/dossiertest.h"

#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "printing/travailpdf.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::DossierTest;

namespace {

// A tool that cannot start, runs past 30 seconds or returns a non-zero code gives a null string,
// so callers see a failed match rather than a separate error.
QString Executer(const QString& Programme, const QStringList& Arguments)
{
    QProcess p;
    p.start(Programme, Arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The box, in points, of the first word Mot that pdftotext finds.
QRectF BoiteDuMot(const QString& Pdf, const QString& Mot)
{
    // The final "-" sends the result to standard output, where Executer picks it up. The boxes are
    // in points, with y counted down from the top of the page.
    const QString html = Executer(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), Pdf, QStringLiteral("-") });
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                               "yMax=\"([0-9.]+)\">%1</word>")
                                    .arg(QRegularExpression::escape(Mot)));
    const auto m = re.match(html);
    // A missing word gives a null box, which the caller must test before it trusts the
    // coordinates.
    if (!m.hasMatch())
        return QRectF();
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// Page 1 rendered in grey at Resolution dots per inch.
QImage Rendu(const QString& Pdf, int Resolution, const DossierTest& Dossier)
{
    const QString base = Dossier.fichier("rendu");
    // With -singlefile the output is named after base with no page number added, and -gray makes
    // it a .pgm, so the name loaded below is known in advance. If the tool fails, the image
    // returned is null.
    Executer(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QString::number(Resolution), QStringLiteral("-gray"),
                                           QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-l"), QStringLiteral("1"), Pdf, base });
    return QImage(base + QStringLiteral(".pgm"));
}

int PixelsSombres(const QImage& Image, const QRect& Zone)
{
    int n = 0;
    // Clipping keeps pixel() inside the image. A zone wholly outside it is empty and counts 0, so
    // a zero proves something only where the zone overlaps the page.
    const QRect z = Zone.intersected(Image.rect());
    for (int y = z.top(); y <= z.bottom(); ++y)
        for (int x = z.left(); x <= z.right(); ++x)
            if (qGray(Image.pixel(x, y)) < 128)
                ++n;
    return n;
}

TEST(TravailPdf, LeTexteEstPoseParSonCoinHautGauche)
{
    DossierTest dossier;
    const QString pdf = dossier.fichier("bulletin.pdf");
    TTravailPdf travail(pdf);
    travail.SetTitre(QStringLiteral("Bulletins de 3A"));
    ASSERT_TRUE(travail.Commencer());
    EXPECT_TRUE(travail.EnCours());
    TCanevas& c = *travail.Canevas();
    c.SetPolice(QFont(QStringLiteral("DejaVu Sans"), 12));
    c.StyleFond = StyleBrosse::Vide;
    // 360 dots per inch: (360, 720) is one inch from the left, two from the top.
    c.EcrireTexte(360, 720, QStringLiteral("Bonjour"));
    ASSERT_TRUE(travail.NouvellePage());
    // The reference taken on page 1 is used again here: the job has to keep the same canvas object
    // when it changes page.
    c.EcrireTexte(720, 360, QStringLiteral("Suite"));
    EXPECT_FALSE(QFile::exists(pdf)); // nothing until the job ends
    ASSERT_TRUE(travail.Terminer());
    EXPECT_FALSE(travail.EnCours());

    const QRectF boite = BoiteDuMot(pdf, QStringLiteral("Bonjour"));
    ASSERT_FALSE(boite.isNull());
    // 360 units at 360 per inch make one inch, or 72 points; in the same way 720 units down make
    // 144 points.
    EXPECT_NEAR(boite.left(), 72, 2);
    // The text's cell starts at the top: its glyphs lie just below 144 pt.
    EXPECT_GE(boite.top(), 143);
    // The upper bound catches text set too low. Were y taken as the baseline, a 12 point word
    // would start some 11 points higher, near 133, and fail the lower bound.
    EXPECT_LT(boite.top(), 150);
    const QString info = Executer(QStringLiteral("pdfinfo"), { pdf });
    // The word boundary keeps a count such as 20 from passing for 2.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Bulletins de 3A")));
}

TEST(TravailPdf, UnePageA4EntiereA360Points)
{
    DossierTest dossier;
    TTravailPdf travail(dossier.fichier("a.pdf"));
    TGeometrieImprimante g = travail.Geometrie();
    EXPECT_EQ(g.ResolutionX, 360);
    // A4 is 210 by 297 mm: 210 / 25.4 * 360 = 2976.4 and 297 / 25.4 * 360 = 4209.4. The tolerance
    // of 1 allows either rounding.
    EXPECT_NEAR(g.LargeurPixels, 2976, 1);
    EXPECT_NEAR(g.HauteurPixels, 4209, 1);
    EXPECT_EQ(g.LargeurMm, 210);
    travail.SetOrientation(false);
    // The test holds its own copy of the geometry, so it must ask again after the page is turned;
    // the long side is then the width.
    g = travail.Geometrie();
    EXPECT_NEAR(g.LargeurPixels, 4209, 1);
    EXPECT_FALSE(travail.Portrait());
}

TEST(TravailPdf, LeTexteDecoupeResteDansSaZone)
{
    DossierTest dossier;
    const QString pdf = dossier.fichier("decoupe.pdf");
    TTravailPdf travail(pdf);
    ASSERT_TRUE(travail.Commencer());
    TCanevas& c = *travail.Canevas();
    c.SetPolice(QFont(QStringLiteral("DejaVu Sans"), 40));
    c.StyleFond = StyleBrosse::Vide;
    // Twelve capitals at 40 points are far wider than the 400 units of the zone, so without
    // clipping they would run on across the page.
    c.EcrireTexteDans(QRect(360, 360, 400, 400), 360, 360, QStringLiteral("MMMMMMMMMMMM"));
    ASSERT_TRUE(travail.Terminer());
    // At 36 dots per inch, a tenth of the page's pixels.
    const QImage image = Rendu(pdf, 36, dossier);
    ASSERT_FALSE(image.isNull());
    // The zone's 360 and 400 units become 36 and 40 pixels at this resolution. Some ink must be
    // there, or the empty check below would pass on a blank page.
    EXPECT_GT(PixelsSombres(image, QRect(36, 36, 40, 40)), 20);
    // The clip ends at pixel 76; starting at 78 leaves a small margin for blurred edges.
    EXPECT_EQ(PixelsSombres(image, QRect(78, 30, 200, 60)), 0);
}

TEST(TravailPdf, UnTravailAbandonneLaisseLAncienFichier)
{
    DossierTest dossier;
    dossier.ecrire("bulletin.pdf", "ancien");
    {
        TTravailPdf travail(dossier.fichier("bulletin.pdf"));
        ASSERT_TRUE(travail.Commencer());
        travail.Canevas()->EcrireTexte(10, 10, QStringLiteral("brouillon"));
        travail.Abandonner();
        EXPECT_FALSE(travail.EnCours());
        // Once abandoned, the job refuses both a new page and a normal end, so a late call cannot
        // replace the old file.
        EXPECT_FALSE(travail.NouvellePage());
        EXPECT_FALSE(travail.Terminer());
    }
    EXPECT_EQ(dossier.lire("bulletin.pdf"), QByteArray("ancien"));
    // Nor does a job left running when it goes.
    {
        // Here nothing ends the job but its destructor, which must abandon it rather than write
        // it.
        TTravailPdf travail(dossier.fichier("bulletin.pdf"));
        ASSERT_TRUE(travail.Commencer());
    }
    EXPECT_EQ(dossier.lire("bulletin.pdf"), QByteArray("ancien"));
    // The single name also proves that neither job left a working file behind in the folder.
    EXPECT_EQ(QDir(dossier.chemin()).entryList(QDir::Files), QStringList{ QStringLiteral("bulletin.pdf") });
}

TEST(TravailPdf, UnDossierAbsentFaitEchouerLeDebut)
{
    DossierTest dossier;
    TTravailPdf travail(dossier.fichier("absent/bulletin.pdf"));
    EXPECT_FALSE(travail.Commencer());
    EXPECT_FALSE(travail.EnCours());
    // With no job started there is no canvas, so callers must check Commencer before they draw.
    EXPECT_EQ(travail.Canevas(), nullptr);
}

// Drawing on a preview image, read back pixel by pixel.
class DessinTest : public ::testing::Test
{
protected:
    DessinTest() : image_(400, 400, QImage::Format_RGB32)
    {
        // A new QImage holds undefined pixels; without this fill the checks for white or dark
        // pixels would mean nothing.
        image_.fill(Qt::white);
        peintre_.begin(&image_);
        canevas_ = std::make_unique<TCanevas>(peintre_);
        canevas_->SetPolice(QFont(QStringLiteral("DejaVu Sans"), 20));
    }
    // The order matters: the canvas goes before the painter it draws through, and the painter ends
    // before the image is read. Nothing may be drawn after this call.
    QImage Fin()
    {
        canevas_.reset();
        peintre_.end();
        return image_;
    }

    // Declared in this order, the members are destroyed canvas first, then painter, then image,
    // even when a test stops before calling Fin.
    QImage image_;
    QPainter peintre_;
    std::unique_ptr<TCanevas> canevas_;
};

TEST_F(DessinTest, RectangleRempliEtContour)
{
    canevas_->CouleurBrosse = GetCouleurGrise(4);
    canevas_->CouleurPinceau = Couleur(0x0000FF); // red
    // The right and bottom edges are exclusive: the outline's last column is 49, and column 50
    // stays white.
    canevas_->Rectangle(10, 10, 50, 30);
    canevas_->StyleFond = StyleBrosse::Vide;
    canevas_->Ellipse(100, 100, 140, 140);
    const QImage i = Fin();
    EXPECT_EQ(i.pixelColor(30, 20), QColor(0xA3, 0xA3, 0xA3));
    EXPECT_EQ(i.pixelColor(10, 20), QColor(255, 0, 0));
    EXPECT_EQ(i.pixelColor(49, 20), QColor(255, 0, 0));
    EXPECT_EQ(i.pixelColor(50, 20), QColor(Qt::white));
    EXPECT_EQ(i.pixelColor(120, 120), QColor(Qt::white));
}

TEST_F(DessinTest, TexteInclineVersLeHaut)
{
    canevas_->StyleFond = StyleBrosse::Vide;
    // The angle is in tenths of a degree, so 900 is a quarter turn.
    EcrireTexteIncline(*canevas_, QRect(0, 0, 400, 400), 200, 300, QStringLiteral("MMMMMM"), 900, 0, true);
    const QImage i = Fin();
    // Bottom to top: the text rises from (200, 300) and lies to its right
    // only by its height.
    const auto sombres = [&](const QRect& z) {
        int n = 0;
        for (int y = z.top(); y <= z.bottom(); ++y)
            for (int x = z.left(); x <= z.right(); ++x)
                n += qGray(i.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(sombres(QRect(200, 150, 40, 150)), 50);
    EXPECT_EQ(sombres(QRect(250, 0, 150, 400)), 0);
    EXPECT_EQ(sombres(QRect(0, 301, 400, 99)), 0);
}

TEST_F(DessinTest, EtoilesSansCadreNonDessinees)
{
    canevas_->StyleFond = StyleBrosse::Vide;
    // The two calls differ in place and in the last flag: with true the stars are left out, with
    // false they are drawn.
    EcrireTexteIncline(*canevas_, QRect(0, 0, 200, 100), 10, 10, QStringLiteral("*****"), 0, 0, true);
    EcrireTexteIncline(*canevas_, QRect(0, 200, 200, 300), 10, 210, QStringLiteral("*****"), 0, 0, false);
    const QImage i = Fin();
    int haut = 0, bas = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            // One pass counts both areas, the second 200 rows below the first.
            haut += qGray(i.pixel(x, y)) < 128;
            bas += qGray(i.pixel(x, y + 200)) < 128;
        }
    EXPECT_EQ(haut, 0);
    EXPECT_GT(bas, 10);
}

TEST_F(DessinTest, TexteCentreEtBitmapEtire)
{
    // EcrireTexteCentre takes no canvas argument and draws on this global one, so it must be set
    // first.
    CanevasImpression = canevas_.get();
    canevas_->StyleFond = StyleBrosse::Vide;
    EcrireTexteCentre(200, 10, QStringLiteral("HHHH"));
    QImage bitmap(2, 2, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 0, 255));
    DessinerBitmap(*canevas_, QRect(100, 200, 100, 50), bitmap);
    const QImage i = Fin();
    // Fin has destroyed the canvas, so the global must not keep pointing to it.
    CanevasImpression = nullptr;
    int gauche = 400, droite = 0;
    // Only the top 60 rows are scanned: the blue bitmap has a grey value of 39 and would count as
    // dark text if it were included.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
            if (qGray(i.pixel(x, y)) < 128) {
                gauche = std::min(gauche, x);
                droite = std::max(droite, x);
            }
    EXPECT_NEAR((gauche + droite) / 2.0, 200, 3);
    EXPECT_EQ(i.pixelColor(100, 200), QColor(0, 0, 255));
    // A 2 by 2 bitmap stretched to 100 by 50 from (100, 200) ends at (199, 249), and the next
    // pixel on the diagonal is still white.
    EXPECT_EQ(i.pixelColor(199, 249), QColor(0, 0, 255));
    EXPECT_EQ(i.pixelColor(200, 250), QColor(Qt::white));
}

} // namespace
