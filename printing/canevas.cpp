#include "printing/canevas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace qv {

TCanevas::TCanevas(QPainter& Peintre) : peintre_(Peintre)
{
    police_ = QFont(QStringLiteral("Times New Roman"), 10);
}

int TCanevas::ResolutionX() const
{
    return peintre_.device() ? peintre_.device()->logicalDpiX() : 96;
}

int TCanevas::ResolutionY() const
{
    return peintre_.device() ? peintre_.device()->logicalDpiY() : 96;
}

void TCanevas::SetPolice(const QFont& Police)
{
    police_ = Police;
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
    pen.setWidth(std::max(1, EpaisseurPinceau));
    switch (StyleTrait) {
    case StylePinceau::Tirets: pen.setStyle(Qt::DashLine); break;
    case StylePinceau::Points: pen.setStyle(Qt::DotLine); break;
    case StylePinceau::TiretPoint: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    pen.setJoinStyle(Qt::MiterJoin);
    peintre_.setPen(pen);
}

void TCanevas::AppliquerFond() const
{
    if (StyleFond == StyleBrosse::Vide)
        peintre_.setBrush(Qt::NoBrush);
    else
        peintre_.setBrush(VersQColor(CouleurBrosse));
}

namespace {

// The rectangle to hand QPainter for a shape covering (X1, Y1) to (X2, Y2)
// excluded: a one-pixel pen covers one pixel more than the rectangle's
// width, no pen covers exactly it.
QRect Contour(int X1, int Y1, int X2, int Y2, bool AvecTrait)
{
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
    peintre_.drawRoundedRect(Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun), LargeurCoin / 2.0, HauteurCoin / 2.0, Qt::AbsoluteSize);
}

void TCanevas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    AppliquerTrait();
    AppliquerFond();
    peintre_.drawEllipse(Contour(X1, Y1, X2, Y2, StyleTrait != StylePinceau::Aucun));
}

void TCanevas::Remplir(const QRect& Zone)
{
    if (StyleFond == StyleBrosse::Vide)
        return;
    peintre_.fillRect(Zone, VersQColor(CouleurBrosse));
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
    DeplacerVers(X1, Y1);
    LigneVers(X2, Y2);
}

QFontMetrics TCanevas::Mesures() const
{
    return peintre_.device() ? QFontMetrics(police_, peintre_.device()) : QFontMetrics(police_);
}

int TCanevas::LargeurTexte(const QString& Texte) const
{
    return Mesures().horizontalAdvance(Texte);
}

int TCanevas::HauteurTexte(const QString&) const
{
    return Mesures().height();
}

void TCanevas::EcrireTexte(int X, int Y, const QString& Texte)
{
    const QFontMetrics m = Mesures();
    if (StyleFond == StyleBrosse::Plein)
        peintre_.fillRect(QRect(X, Y, m.horizontalAdvance(Texte), m.height()), VersQColor(CouleurBrosse));
    peintre_.setFont(police_);
    peintre_.setPen(VersQColor(CouleurTexte));
    peintre_.drawText(QPoint(X, Y + m.ascent()), Texte);
}

void TCanevas::EcrireTexteDans(const QRect& Zone, int X, int Y, const QString& Texte)
{
    peintre_.save();
    if (StyleFond == StyleBrosse::Plein)
        peintre_.fillRect(Zone, VersQColor(CouleurBrosse));
    peintre_.setClipRect(Zone, Qt::IntersectClip);
    peintre_.setFont(police_);
    peintre_.setPen(VersQColor(CouleurTexte));
    peintre_.drawText(QPoint(X, Y + Mesures().ascent()), Texte);
    peintre_.restore();
}

void TCanevas::DessinerImage(const QRect& Zone, const QImage& Image)
{
    if (Image.isNull())
        return;
    peintre_.drawImage(Zone, Image);
}

} // namespace qv
