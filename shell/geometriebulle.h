#pragma once
// Where a balloon hint goes and what shape it takes, from its lines, the
// tail's direction and the control it explains: computed here so the
// balloon window only applies it.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <array>

namespace qv {

struct GeometrieBulle
{
    QRect Fenetre;        // in the owner's client area
    QSize Texte;          // the text area (and the rim)
    QPoint Controles;     // where the text area sits in the window
    bool Forme = false;   // false: a plain rectangle (unknown direction)
    QRect Rectangle;      // the rounded rectangle (corners 20 x 20), W x H
    std::array<QPoint, 3> Pointe{};
};

// Position of a control in its owner's client area: its own position plus
// that of each parent in Parents (nearest first) while it is positive; a
// parent at 0 or less stops the climb.
int CumulerPosition(int Position, const QList<int>& Parents);

// Control: the control's rectangle in the owner's client area (as given by
// CumulerPosition for its corner).
GeometrieBulle CalculerGeometrieBulle(const QStringList& Lignes, int Direction, const QRect& Control, bool Relatif,
                                      int X, int Y, int PointeX);

} // namespace qv
