/*
 * Draws shapes, lines, texts and images on a QPainter that the caller owns. Outlined shapes first
 * push the pen and brush attributes to the painter, then take their rectangle from Contour. Texts
 * use the font from PoliceDessin both to measure and to draw, so a width asked for beforehand
 * matches the result. Lines chain through a stored position that DeplacerVers sets and LigneVers
 * moves on.
 */
#include "printing/canevas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qv {

TCanevas::TCanevas(QPainter& Peintre) : peintre_(Peintre)
{
    police_ = QFont(QStringLiteral("Times New Roman"), 10);
}

int TCanevas::ResolutionX() const
{
    // With no device behind the painter, 96 dots per inch keeps the callers' scaling usable.
    return peintre_.device() ? peintre_.device()->logicalDpiX() : 96;
}

int TCanevas::ResolutionY() const
{
    return peintre_.device() ? peintre_.device()->logicalDpiY() : 96;
}

void TCanevas::SetPolice(const QFont& Police)
{
    police_ = Police;
    // A QFont sized in pixels reports -1 points. PoliceDessin scales from the point size, so such
    // a font needs a real one.
    if (police_.pointSize() <= 0)
        police_.setPointSize(8);
}

int TCanevas::TaillePolice() const
{
    return police_.pointSize();
}

void TCanevas::SetTaillePolice(int Points)
{
    police_.setPointSize(std::max(1, Points));
}

void TCanevas::SetGras(bool Gras)
{
    police_.setBold(Gras);
}

void TCanevas::SetItalique(bool Italique)
{
    police_.setItalic(Italique);
}

void TCanevas::SetSouligne(bool Souligne)
{
    police_.setUnderline(Souligne);
}

void TCanevas::AppliquerTrait() const
{
    if (StyleTrait == StylePinceau::Aucun) {
        peintre_.setPen(Qt::NoPen);
        return;
    }
    QPen pen(VersQColor(CouleurPinceau));
    // Qt takes width 0 as a cosmetic pen, one device pixel at any scale; at least 1 makes thin
    // lines follow the painter's scaling like the others.
    pen.setWidth(std::max(1, EpaisseurPinceau));
    switch (StyleTrait) {
    case StylePinceau::Tirets: pen.setStyle(Qt::DashLine); break;
    case StylePinceau::Points: pen.setStyle(Qt::DotLine); break;
    case StylePinceau::TiretPoint: pen.setStyle(Qt::DashDotLine); break;
    case StylePinceau::TiretPointPoint: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    // Qt's default bevel join would cut the corners of thickly outlined rectangles.
    pen.setJoinStyle(Qt::MiterJoin);
    peintre_.setPen(pen);
}

void TCanevas::AppliquerFond() const
{
    switch (StyleFond) {
    case StyleBrosse::Vide: peintre_.setBrush(Qt::NoBrush); break;
    case StyleBrosse::CroixDiagonale: peintre_.setBrush(QBrush(VersQColor(CouleurBrosse), Qt::DiagCrossPattern)); break;
    default: peintre_.setBrush(VersQColor(CouleurBrosse)); break;
    }
}

namespace {

// The rectangle to hand QPainter for a shape covering (X1, Y1) to (X2, Y2)
// excluded: a one-pixel pen covers one pixel more than the rectangle's
// width, no pen covers exactly it.
QRect Contour(int X1, int Y1, int X2, int Y2, bool AvecTrait)
{
    // From (10, 10) to (20, 15) with a pen, the rectangle is 9 by 4 and its outline ends on column
    // 19 and row 14; without one it is 10 by 5. The corners may come in either order.
    const int d = AvecTrait ? 1 : 0;
    return QRect(std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1) - d, std::abs(Y2 - Y1) - d);
}

} // namespace

void TCanevas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    AppliquerTrait();
    AppliquerFond();
    peintre_.drawRect(Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun));
}

void TCanevas::RectangleArrondi(int X1, int Y1, int X2, int Y2, int LargeurCoin, int HauteurCoin)
{
    AppliquerTrait();
    AppliquerFond();
    // The corner sizes are whole widths and heights, while Qt wants radii: 20 gives a radius of
    // 10.
    peintre_.drawRoundedRect(Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun), LargeurCoin / 2.0, HauteurCoin / 2.0, Qt::AbsoluteSize);
}

void TCanevas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    AppliquerTrait();
    AppliquerFond();
    peintre_.drawEllipse(Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun));
}

void TCanevas::Secteur(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    AppliquerTrait();
    AppliquerFond();
    const QRect cadre = Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun);
    const QPointF centre((X1 + X2) / 2.0, (Y1 + Y2) / 2.0);
    // Degrees counter-clockwise from the right, the y axis pointing down.
    const auto angle = [&](int X, int Y) {
        return std::atan2(centre.y() - Y, X - centre.x()) * 180.0 / M_PI;
    };
    const double debut = angle(X3, Y3);
    // In a box from (0, 0) to (100, 100), rays towards (100, 50) and (50, 0) are at 0 and 90
    // degrees, so the sector spans 90. Swapped, they give -90, which becomes 270.
    double etendue = angle(X4, Y4) - debut;
    if (etendue <= 0)
        etendue += 360;
    // Qt counts pie angles in sixteenths of a degree: 90 degrees is passed as 1440.
    peintre_.drawPie(cadre, qRound(debut * 16), qRound(etendue * 16));
}

void TCanevas::Remplir(const QRect& Zone)
{
    switch (StyleFond) {
    case StyleBrosse::Vide: return;
    case StyleBrosse::CroixDiagonale: peintre_.fillRect(Zone, QBrush(VersQColor(CouleurBrosse), Qt::DiagCrossPattern)); return;
    default: peintre_.fillRect(Zone, VersQColor(CouleurBrosse)); return;
    }
}

void TCanevas::DeplacerVers(int X, int Y)
{
    position_ = QPoint(X, Y);
}

void TCanevas::LigneVers(int X, int Y)
{
    AppliquerTrait();
    peintre_.drawLine(position_, QPoint(X, Y));
    position_ = QPoint(X, Y);
}

void TCanevas::Ligne(int X1, int Y1, int X2, int Y2)
{
    // The line goes through the virtual LigneVers, so an override sees it too, with its start in
    // Position().
    DeplacerVers(X1, Y1);
    LigneVers(X2, Y2);
}

QFont TCanevas::PoliceDessin() const
{
    if (resolutionPolice_ <= 0)
        return police_;
    QFont police = police_;
    // A pixel size makes Qt ignore the device's own resolution. 10 points at 600 dots per inch
    // give 83 pixels; the floor of 1 is there because Qt refuses a size of 0.
    police.setPixelSize(std::max(1, static_cast<int>(std::lround(police_.pointSizeF() * resolutionPolice_ / 72.0))));
    return police;
}

QFontMetrics TCanevas::Mesures() const
{
    const QFont police = PoliceDessin();
    // Metrics made without the device would measure a font in points at the screen's resolution.
    return peintre_.device() ? QFontMetrics(police, peintre_.device()) : QFontMetrics(police);
}

int TCanevas::LargeurTexte(const QString& Texte) const
{
    return Mesures().horizontalAdvance(Texte);
}

int TCanevas::HauteurTexte(const QString&) const
{
    // The height is the font's line height, the same for any text.
    return Mesures().height();
}

void TCanevas::EcrireTexte(int X, int Y, const QString& Texte)
{
    const QFontMetrics m = Mesures();
    if (StyleFond == StyleBrosse::Plein)
        peintre_.fillRect(QRect(X, Y, m.horizontalAdvance(Texte), m.height()), VersQColor(CouleurBrosse));
    peintre_.setFont(PoliceDessin());
    peintre_.setPen(VersQColor(CouleurTexte));
    // Qt places text by its baseline, so the ascent is added to get from the cell's top to it.
    peintre_.drawText(QPoint(X, Y + m.ascent()), Texte);
}

void TCanevas::EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte)
{
    peintre_.save();
    if (StyleFond == StyleBrosse::Plein)
        peintre_.fillRect(Zone, VersQColor(CouleurBrosse));
    // Intersecting narrows a clip already set instead of replacing it; the restore below brings
    // the former one back.
    peintre_.setClipRect(Zone, Qt::IntersectClip);
    peintre_.setFont(PoliceDessin());
    peintre_.setPen(VersQColor(CouleurTexte));
    peintre_.drawText(QPoint(X, Y + Mesures().ascent()), Texte);
    peintre_.restore();
}

void TCanevas::EcrireTexteTourne(const QRect& Zone, int X, int Y, const QString& Texte, int Angle, bool Decoupe)
{
    // Saved and restored around the turn, so the canvas is left as it was.
    peintre_.save();
    if (Decoupe) {
        if (StyleFond == StyleBrosse::Plein)
            peintre_.fillRect(Zone, VersQColor(CouleurBrosse));
        // The clip is set before the turn because Zone is in page coordinates, not in those of the
        // turned text.
        peintre_.setClipRect(Zone, Qt::IntersectClip);
    }
    peintre_.translate(X, Y);
    // Qt turns clockwise for positive angles, hence the sign: 900 becomes -90 degrees. The origin
    // was moved to (X, Y) first, so the text pivots about that corner.
    peintre_.rotate(-Angle / 10.0);
    peintre_.setFont(PoliceDessin());
    peintre_.setPen(VersQColor(CouleurTexte));
    peintre_.drawText(QPoint(0, Mesures().ascent()), Texte);
    peintre_.restore();
}

void TCanevas::DessinerImage(const QRect& Zone, const QImage& Image)
{
    if (Image.isNull())
        return;
    peintre_.drawImage(Zone, Image);
}

} // namespace qv
