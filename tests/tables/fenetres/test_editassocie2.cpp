/*
 * Sends key, mouse and focus events to an edit box bound to a string grid and checks how each
 * steers the other. Typing shows the grid, clears its Synchroniser flag and moves it to the first
 * row that begins with the typed text. While the flag is clear, the grid's moves leave the box
 * alone; once the focus leaves the box, they copy their cell into it again. A beep counter created
 * ahead of the widgets tells a failed search from a successful one.
 */
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include "commun/comptebips.h"

#include <QFocusEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::CompteBips;

namespace {

// A window with a class box and its hidden choice list, as the students
// editor lays them out.
struct Fenetre
{
    Fenetre()
    {
        fenetre.resize(300, 200);
        boite = new TEditAssocie2(&fenetre);
        liste = new TGrilleString(&fenetre);
        liste->SetColCount(1);
        liste->SetRowCount(3);
        liste->SetFixedCols(0);
        liste->SetFixedRows(0);
        liste->SetCol(0);
        liste->SetRow(0);
        const char* classes[] = {"5A", "6B", "6A"};
        for (int r = 0; r < 3; ++r)
            liste->EcrireCellule(0, r, QString::fromLatin1(classes[r]), 'g', cl::White, cl::Black, 0, 'a', nullptr,
                                 -1);
        liste->setGeometry(0, 30, 150, 120);
        liste->hide();
        // The link is made in both directions: the box needs the grid to search it, and the grid
        // needs the box to write its cell back and to hide itself after a double click.
        boite->SetStrAlAssociee(liste);
        liste->SetEditAssocie(boite);
        fenetre.show();
    }
    void QuitterBoite()
    {
        // The event is sent straight to the box, so the result does not depend on whether the
        // platform gives the test window the focus.
        QFocusEvent sortie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(boite, &sortie);
    }
    // A cell may have no object attached, so the pointer is tested before its colour is read.
    bool Marquee(int r) const { return liste->Objects(0, r) && liste->Objects(0, r)->Couleur == cl::Highlight; }

    QWidget fenetre;
    // Both widgets are children of fenetre, whose destructor deletes them.
    TEditAssocie2* boite;
    TGrilleString* liste;
};

} // namespace

TEST(EditAssocie2, TaperChercheMarqueEtSelectionneLaPremiereLigne)
{
    CompteBips bips;
    Fenetre f;
    QTest::keyClick(f.boite, Qt::Key_6);
    EXPECT_TRUE(f.liste->isVisible()) << "a key shows the list";
    EXPECT_FALSE(f.liste->Synchroniser);
    EXPECT_EQ(f.liste->Row(), 1) << "6B comes before 6A";
    EXPECT_TRUE(f.Marquee(1));
    EXPECT_EQ(f.boite->text(), QStringLiteral("6")) << "the list's move does not overwrite what is typed";

    // "6a" no longer fits 6B in row 1 and finds 6A in row 2, so the search ignores case.
    QTest::keyClick(f.boite, Qt::Key_A);
    EXPECT_EQ(f.boite->text(), QStringLiteral("6a"));
    EXPECT_EQ(f.liste->Row(), 2);
    EXPECT_TRUE(f.Marquee(2));

    // Enter takes the entry, which searches once more, and hides the list.
    QTest::keyClick(f.boite, Qt::Key_Return);
    EXPECT_EQ(f.boite->text(), QStringLiteral("6A"));
    EXPECT_FALSE(f.liste->isVisible());
    EXPECT_EQ(f.liste->Row(), 2);
    EXPECT_EQ(bips.n, 0);

    // A click shows the list again.
    QTest::mouseClick(f.boite, Qt::LeftButton);
    EXPECT_TRUE(f.liste->isVisible());
}

TEST(EditAssocie2, UnTexteQuiNeCommenceAucuneLigneBipeEtNeChangeRien)
{
    CompteBips bips;
    Fenetre f;
    QTest::keyClick(f.boite, Qt::Key_6);
    // "6z" begins no row: one beep, while the row and mark found for "6" stay on row 1.
    QTest::keyClick(f.boite, Qt::Key_Z);
    EXPECT_EQ(bips.n, 1);
    EXPECT_EQ(f.liste->Row(), 1);
    EXPECT_TRUE(f.Marquee(1));
    EXPECT_FALSE(f.Marquee(2));
    // Back to an empty text: the first cell matches.
    QTest::keyClick(f.boite, Qt::Key_Backspace);
    QTest::keyClick(f.boite, Qt::Key_Backspace);
    EXPECT_EQ(f.boite->text(), QString());
    EXPECT_EQ(f.liste->Row(), 0);
    EXPECT_EQ(bips.n, 1);
}

TEST(EditAssocie2, ShiftNEntrePasEnModeSaisieEtLaSortieLeTermine)
{
    CompteBips bips;
    Fenetre f;
    QTest::keyClick(f.boite, Qt::Key_6, Qt::ShiftModifier);
    EXPECT_FALSE(f.liste->isVisible()) << "Shift held neither shows the list";
    EXPECT_TRUE(f.liste->Synchroniser) << "nor starts typing mode";
    EXPECT_EQ(f.liste->Row(), 0) << "and the change starts no search";
    EXPECT_FALSE(f.Marquee(1));

    // The box holds "6" again after these two keys, but typed without Shift, which turns typing
    // mode on.
    QTest::keyClick(f.boite, Qt::Key_Backspace);
    QTest::keyClick(f.boite, Qt::Key_6);
    EXPECT_FALSE(f.liste->Synchroniser);
    f.QuitterBoite();
    EXPECT_TRUE(f.liste->Synchroniser) << "leaving the box ends typing mode";
    // The grid's moves copy their text into the box again.
    f.liste->SetRow(0);
    EXPECT_EQ(f.boite->text(), QStringLiteral("5A"));
    QTest::keyClick(f.liste, Qt::Key_Down);
    EXPECT_EQ(f.boite->text(), QStringLiteral("6B"));
    EXPECT_EQ(bips.n, 0);
}

TEST(EditAssocie2, EntreeSurUneCelluleVideEtDoubleClicDansLaListe)
{
    Fenetre f;
    f.liste->SetCells(0, 0, QString());
    f.boite->setText(QStringLiteral("x"));
    // Enter takes the text of the current row, still row 0, even when that cell is empty.
    QTest::keyClick(f.boite, Qt::Key_Return);
    EXPECT_EQ(f.boite->text(), QString());

    f.liste->show();
    int doubles = 0;
    QObject::connect(f.liste, &TGrilleString::DoubleClic, [&] { ++doubles; });
    // Three pixels inside the cell's corner lands in row 1, in the coordinates of the viewport,
    // which receives a scroll area's mouse events.
    const RectCellule c = f.liste->CellRect(0, 1);
    QTest::mouseDClick(f.liste->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 3, c.Top + 3));
    EXPECT_EQ(doubles, 1) << "the window's own handler first";
    EXPECT_FALSE(f.liste->isVisible()) << "then a list with a bound box hides itself";
}

TEST(EditAssocie2, SansListeCEstUneBoitePlaine)
{
    CompteBips bips;
    // No grid is bound here, so the search, the copy on Enter and the display on click have
    // nothing to act on and must leave the text as typed.
    TEditAssocie2 boite;
    boite.show();
    QTest::keyClicks(&boite, QStringLiteral("6B"));
    QTest::keyClick(&boite, Qt::Key_Return);
    QTest::mouseClick(&boite, Qt::LeftButton);
    EXPECT_EQ(boite.text(), QStringLiteral("6B"));
    EXPECT_EQ(bips.n, 0);
}
