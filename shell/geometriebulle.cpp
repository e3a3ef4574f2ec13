/*
 * Works out a hint balloon: CumulerPosition brings a control's coordinate into its owner's area,
 * then CalculerGeometrieBulle sizes the text, shifts the window to the chosen side and sets the
 * tail. The window is 50 wider and 20 higher than the text area, which leaves strips for the tail.
 * Controles, Rectangle and Pointe are measured from the window's own corner.
 */
#include "shell/geometriebulle.h"

#include <algorithm>

namespace qv {

int CumulerPosition(int Position, const QList<int>& Parents)
{
    for (const int parent : Parents) {
        // Position 10 with parents 30, 0, 50 gives 40: the 50 beyond the 0 is not added.
        if (parent <= 0)
            break;
        Position += parent;
    }
    return Position;
}

GeometrieBulle CalculerGeometrieBulle(const QStringList& Lignes, int Direction, const QRect& Control, bool Relatif,
                                      int X, int Y, int PointeX)
{
    qsizetype longueur = 0;
    for (const QString& ligne : Lignes)
        longueur = std::max(longueur, ligne.size());
    // Sized from character and line counts, not font metrics: two lines, the longer of 20
    // characters, give W 120, H 55 and a window of 170 x 75.
    const int W = 6 * static_cast<int>(longueur);
    const int H = 10 * static_cast<int>(Lignes.size()) + 35;
    const int largeur = W + 50;
    const int hauteur = H + 20;

    GeometrieBulle g;
    g.Texte = QSize(W, H);
    int gauche = Relatif ? Control.left() : X;
    int haut = Relatif ? Control.top() : Y;
    const int cw = Control.width();
    const int ch = Control.height();
    // Integer halves toward zero, as C++ divides.
    switch (Direction) {
    case 1:
        if (Relatif) {
            // Centred on the control's height: H 55 and ch 25 raise the window by 15.
            haut -= (H - ch) / 2;
            gauche -= largeur - 2;
        }
        g.Controles = {0, 0};
        g.Rectangle = QRect(0, 0, W, H);
        g.Pointe = {QPoint(W - 1, H / 2 + 5), QPoint(W - 1, H / 2 + 15), QPoint(W + 50, H / 2)};
        break;
    case 2:
        if (Relatif) {
            haut -= (H - ch) / 2;
            gauche += cw + 2;
        }
        g.Controles = {50, 0};
        g.Rectangle = QRect(50, 0, W, H);
        g.Pointe = {QPoint(50, H / 2 - 15), QPoint(50, H / 2 - 5), QPoint(0, H / 2)};
        break;
    case 3:
    case 4: {
        if (Relatif) {
            haut += Direction == 3 ? ch + 2 : -(hauteur - 2);
            gauche -= (W - cw) / 2;
        }
        // The control's centre, seen from the window's left edge. It holds for an absolute X too,
        // so the tail still aims at the control.
        const int C = Control.left() + cw / 2 - gauche;
        if (Direction == 3) {
            // A PointeX of -1 means the control's centre; direction 4 ignores PointeX.
            const int T = PointeX == -1 ? C : PointeX;
            g.Controles = {0, 20};
            g.Rectangle = QRect(0, 20, W, H);
            g.Pointe = {QPoint(W / 2 + 5, 20), QPoint(W / 2 + 15, 20), QPoint(T, 0)};
        } else {
            g.Controles = {0, 0};
            g.Rectangle = QRect(0, 0, W, H);
            g.Pointe = {QPoint(W / 2 - 15, H - 1), QPoint(W / 2 - 5, H - 1), QPoint(C, H + 20)};
        }
        break;
    }
    case 5:
        if (Relatif) {
            // Directions 5 to 8 are the corners; the window overlaps the control by a few pixels
            // so the tail tip lands on it.
            haut += ch - 5;
            gauche -= largeur - 20;
        }
        g.Controles = {0, 20};
        g.Rectangle = QRect(0, 20, W, H);
        g.Pointe = {QPoint(W - 40, 20), QPoint(W - 15, 20), QPoint(W + 50, 0)};
        break;
    case 6:
        if (Relatif) {
            haut += ch - 5;
            gauche += cw - 20;
        }
        g.Controles = {50, 20};
        g.Rectangle = QRect(50, 20, W, H);
        g.Pointe = {QPoint(65, 20), QPoint(90, 20), QPoint(0, 0)};
        break;
    case 7:
        if (Relatif) {
            haut -= hauteur - 10;
            gauche -= largeur - 20;
        }
        g.Controles = {0, 0};
        g.Rectangle = QRect(0, 0, W, H);
        g.Pointe = {QPoint(W - 40, H - 1), QPoint(W - 15, H - 1), QPoint(W + 50, H + 20)};
        break;
    case 8:
        if (Relatif) {
            haut -= hauteur - 10;
            gauche += cw - 20;
        }
        g.Controles = {50, 0};
        g.Rectangle = QRect(50, 0, W, H);
        g.Pointe = {QPoint(65, H - 1), QPoint(90, H - 1), QPoint(0, H + 20)};
        break;
    default:
        // Forme stays false and no shift is applied.
        g.Fenetre = QRect(gauche, haut, largeur, hauteur);
        return g;
    }
    g.Forme = true;
    g.Fenetre = QRect(gauche, haut, largeur, hauteur);
    return g;
}

} // namespace qv
