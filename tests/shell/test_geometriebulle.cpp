/*
 * Checks the arithmetic that sizes a help balloon, places it beside a control and aims its
 * pointer, without opening a window. The size comes from the text lines, and the direction then
 * decides the window's corner, the offset of the text and the three points of the pointer. Window
 * positions share the control's coordinates, while the text and pointer are relative to the
 * balloon. The last test covers the summing of parent offsets.
 */
#include "shell/geometriebulle.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

const QStringList kDixCaracteres = {QStringLiteral("0123456789")}; // W = 60, H = 45

} // namespace

TEST(GeometrieBulle, LaTailleSuitLaPlusLongueLigneEtLeNombreDeLignes)
{
    const GeometrieBulle une = CalculerGeometrieBulle(kDixCaracteres, 1, QRect(), false, 0, 0, -1);
    EXPECT_EQ(une.Fenetre.size(), QSize(110, 65));
    EXPECT_EQ(une.Texte, QSize(60, 45));

    const GeometrieBulle trois =
        CalculerGeometrieBulle({QStringLiteral("a"), QStringLiteral("abcde"), QString()}, 1, QRect(), false, 0, 0, -1);
    // The longest line has 5 characters, 5 x 6 = 30 wide. The empty string counts as a line: two
    // more lines than above add 20, 45 to 65.
    EXPECT_EQ(trois.Texte, QSize(30, 65));
}

// A control at (200, 100), 40 x 20; the balloon is 110 x 65, its text 60 x 45.
TEST(GeometrieBulle, ChaqueDirectionPlaceLaBulleEtSaPointe)
{
    const QRect control(200, 100, 40, 20);
    struct Cas
    {
        int direction;
        QPoint coin;
        QPoint controles;
        QRect rectangle;
        std::array<QPoint, 3> pointe;
    };
    // Adding the pointer's last point to the window's corner gives the spot aimed at. Direction 3:
    // (190, 122) + (30, 0) = (220, 122), just under the control's centre.
    const Cas cas[] = {
        {1, {92, 88}, {0, 0}, {0, 0, 60, 45}, {QPoint(59, 27), QPoint(59, 37), QPoint(110, 22)}},
        {2, {242, 88}, {50, 0}, {50, 0, 60, 45}, {QPoint(50, 7), QPoint(50, 17), QPoint(0, 22)}},
        {3, {190, 122}, {0, 20}, {0, 20, 60, 45}, {QPoint(35, 20), QPoint(45, 20), QPoint(30, 0)}},
        {4, {190, 37}, {0, 0}, {0, 0, 60, 45}, {QPoint(15, 44), QPoint(25, 44), QPoint(30, 65)}},
        {5, {110, 115}, {0, 20}, {0, 20, 60, 45}, {QPoint(20, 20), QPoint(45, 20), QPoint(110, 0)}},
        {6, {220, 115}, {50, 20}, {50, 20, 60, 45}, {QPoint(65, 20), QPoint(90, 20), QPoint(0, 0)}},
        {7, {110, 45}, {0, 0}, {0, 0, 60, 45}, {QPoint(20, 44), QPoint(45, 44), QPoint(110, 65)}},
        {8, {220, 45}, {50, 0}, {50, 0, 60, 45}, {QPoint(65, 44), QPoint(90, 44), QPoint(0, 65)}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.direction);
        const GeometrieBulle g = CalculerGeometrieBulle(kDixCaracteres, c.direction, control, true, 0, 0, -1);
        EXPECT_TRUE(g.Forme);
        EXPECT_EQ(g.Fenetre, QRect(c.coin, QSize(110, 65)));
        EXPECT_EQ(g.Controles, c.controles);
        EXPECT_EQ(g.Rectangle, c.rectangle);
        EXPECT_EQ(g.Pointe, c.pointe);
    }
}

TEST(GeometrieBulle, UnePositionFixeGardeLaPointeSurLeControle)
{
    const QRect control(200, 100, 40, 20);
    // Direction 3 at X = 150: the tip aims at the control's centre, 220 - 150.
    EXPECT_EQ(CalculerGeometrieBulle(kDixCaracteres, 3, control, false, 150, 10, -1).Pointe[2], QPoint(70, 0));
    // A last argument other than -1 replaces the computed tip, here 100 instead of 70.
    EXPECT_EQ(CalculerGeometrieBulle(kDixCaracteres, 3, control, false, 150, 10, 100).Pointe[2], QPoint(100, 0));
    const GeometrieBulle g = CalculerGeometrieBulle(kDixCaracteres, 4, control, false, 150, 10, -1);
    EXPECT_EQ(g.Fenetre.topLeft(), QPoint(150, 10));
    EXPECT_EQ(g.Pointe[2], QPoint(70, 65));
}

TEST(GeometrieBulle, UneDirectionInconnueDonneUnRectangleSansForme)
{
    const GeometrieBulle g = CalculerGeometrieBulle(kDixCaracteres, 9, QRect(200, 100, 40, 20), true, 0, 0, -1);
    EXPECT_FALSE(g.Forme);
    // The window falls back to the control's own corner and keeps its usual size.
    EXPECT_EQ(g.Fenetre, QRect(200, 100, 110, 65));
}

TEST(GeometrieBulle, LaMonteeParLesParentsSArreteAuPremierÀZéro)
{
    EXPECT_EQ(CumulerPosition(10, {}), 10);
    EXPECT_EQ(CumulerPosition(10, {5, 7}), 22);
    // The sum stops at the first parent that is zero or negative: 10 + 5 = 15, and the 7 is not
    // reached.
    EXPECT_EQ(CumulerPosition(10, {5, 0, 7}), 15);
    EXPECT_EQ(CumulerPosition(10, {-3, 7}), 10);
}
