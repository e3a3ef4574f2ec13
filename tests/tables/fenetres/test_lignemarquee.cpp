// The registry's marked-row test over the string grid the windows fill.
#include "base/vcons.h"
#include "tables/fenetres/grillestring.h"

#include <QPixmap>
#include <gtest/gtest.h>

using namespace qv;

TEST(ExisteLigneMarquee, LigneMarqueeDUneGrille)
{
    TGrilleString grille;
    grille.SetColCount(2);
    grille.SetRowCount(3);
    QPixmap coche(4, 4);
    QPixmap autre(4, 4);
    EXPECT_FALSE(ExisteLigneMarquee(grille, nullptr));
    EXPECT_FALSE(ExisteLigneMarquee(grille, &coche));

    // A mark without a name in column 0 does not count.
    grille.SetCells(1, 0, QStringLiteral("x"));
    grille.SetBitmapCellule(0, 1, 'c', &coche);
    grille.SetCells(0, 2, QStringLiteral("Tableau"));
    grille.SetBitmapCellule(0, 2, 'c', &autre);
    EXPECT_FALSE(ExisteLigneMarquee(grille, nullptr));
    EXPECT_FALSE(ExisteLigneMarquee(grille, &coche));

    grille.SetBitmapCellule(0, 2, 'c', &coche);
    EXPECT_TRUE(ExisteLigneMarquee(grille, &coche));
    grille.SetCells(1, 2, QStringLiteral("x"));
    EXPECT_TRUE(ExisteLigneMarquee(grille, nullptr));
}
