/*
 * Exercises a string grid whose announced size, 420 columns by 62 rows at first, limits the row
 * and column views but not the cells that can be stored. The tests write through one path (a cell,
 * a view, a whole-row assignment) and read back through another, so views and grid must share one
 * store. Lengths are asked of the grid at the time of the call, so a view taken earlier follows
 * later changes of the counts. The last test covers the search for a row's last filled column.
 */
#include "tables/grillechaine.h"

#include <gtest/gtest.h>

using qv::EInvalidGridOperation;
using qv::TGrilleChaine;

namespace {

// Compared in full with the exception's Message(), so a change of wording in the grid has to be
// made here too.
const QString MessageRefus = QStringLiteral("Impossible d'insérer ou de supprimer les lignes de la grille");

TEST(GrilleChaine, CellulesHorsDesComptes)
{
    TGrilleChaine g;
    struct Cas
    {
        int col, row;
    };
    // 419,61 is the last cell inside the default counts; 5000,5000 and 500,70 lie outside them.
    // Reading there must give an empty string, not an error.
    for (const Cas c :
        { Cas { 0, 0 }, Cas { 419, 61 }, Cas { 5000, 5000 }, Cas { 63, 0 }, Cas { 64, 0 }, Cas { 500, 70 } })
        EXPECT_EQ(g.GetCellule(c.col, c.row), QString()) << c.col << "," << c.row;

    // Writes beyond the counts are kept. Columns 63 and 64 sit on either side of a multiple of 64,
    // where an error in the storage arithmetic would mix up neighbours.
    for (const Cas c : { Cas { 500, 70 }, Cas { 63, 0 }, Cas { 64, 0 }, Cas { 0, 3000 } })
        g.SetCellule(c.col, c.row, QStringLiteral("%1/%2").arg(c.col).arg(c.row));
    for (const Cas c : { Cas { 500, 70 }, Cas { 63, 0 }, Cas { 64, 0 }, Cas { 0, 3000 } })
        EXPECT_EQ(g.GetCellule(c.col, c.row), QStringLiteral("%1/%2").arg(c.col).arg(c.row));
    // Neighbours of written cells stay empty.
    EXPECT_EQ(g.GetCellule(501, 70), QString());
    EXPECT_EQ(g.GetCellule(62, 0), QString());
    EXPECT_EQ(g.GetCellule(500, 69), QString());
    // Storing at column 500 and row 3000 must not enlarge the announced size.
    EXPECT_EQ(g.NombreColonnes(), 420);
    EXPECT_EQ(g.NombreLignes(), 62);
}

TEST(GrilleChaine, LongueurDesVues)
{
    TGrilleChaine g;
    EXPECT_EQ(g.GetColonne(3).Count(), 62);
    EXPECT_EQ(g.GetLigne(3).Count(), 420);
    // Both 0 and -4 are raised to 1. A column's length is the number of rows and a row's length
    // the number of columns, hence 1 for each view below.
    g.SetNombreLignes(0);
    g.SetNombreColonnes(-4);
    EXPECT_EQ(g.GetColonne(3).Count(), 1);
    EXPECT_EQ(g.GetLigne(3).Count(), 1);
    // The same view is handed out each time.
    EXPECT_EQ(&g.GetLigne(7), &g.GetLigne(7));
    // A row and a column with the same number must not share one cached view.
    EXPECT_NE(static_cast<void*>(&g.GetLigne(7)), static_cast<void*>(&g.GetColonne(7)));
    qv::TStringGridStringsFC nulle(&g, 0);
    EXPECT_EQ(nulle.Count(), 0);
    EXPECT_EQ(nulle.Get(2), QString());
    // A negative index names no row: it never takes row 0's place.
    EXPECT_EQ(g.GetLigne(-1).Count(), 0);
    EXPECT_EQ(g.GetLigne(-1).Add(QStringLiteral("x")), -1);
    // Row 0 carries Index 1, which leaves Index 0 for a view that names nothing, like nulle above.
    EXPECT_EQ(g.GetLigne(0).Index, 1);
}

TEST(GrilleChaine, VuesLisentEtEcriventLaGrille)
{
    TGrilleChaine g;
    g.GetLigne(2).Put(5, QStringLiteral("a"));
    g.GetColonne(4).Put(9, QStringLiteral("b"));
    EXPECT_EQ(g.GetCellule(5, 2), QStringLiteral("a"));
    EXPECT_EQ(g.GetCellule(4, 9), QStringLiteral("b"));
    // Column 5 at row 2 is the cell that row 2 wrote at column 5: the two directions cross on one
    // stored text.
    EXPECT_EQ(g.GetColonne(5).Get(2), QStringLiteral("a"));
    EXPECT_EQ(g.GetLigne(9)[4], QStringLiteral("b"));
    EXPECT_EQ(g.GetLigne(9).GetObject(4), nullptr);
    int objet = 0;
    // The call is accepted but the pointer is dropped, so GetObject still gives null afterwards.
    g.GetLigne(9).PutObject(4, &objet);
    EXPECT_EQ(g.GetLigne(9).GetObject(4), nullptr);
}

TEST(GrilleChaine, AjouterDansLaPremiereCaseVide)
{
    TGrilleChaine g;
    g.SetNombreColonnes(5);
    auto& ligne = g.GetLigne(1);
    for (int i = 0; i < 3; ++i)
        ligne.Put(i, QStringLiteral("x"));
    // Add fills the first empty cell and returns its index: 0 to 2 are taken, so 3, then 4. With 5
    // columns the row is then full and -1 comes back.
    EXPECT_EQ(ligne.Add(QStringLiteral("n")), 3);
    EXPECT_EQ(g.GetCellule(3, 1), QStringLiteral("n"));
    EXPECT_EQ(ligne.Add(QStringLiteral("m")), 4);
    EXPECT_EQ(ligne.Add(QStringLiteral("plein")), -1);
    // A cell beyond the count is not part of the view.
    EXPECT_EQ(g.GetCellule(5, 1), QString());

    // Column 0 now has two cells: row 0 is empty and takes "c", after which no cell is free.
    g.SetNombreLignes(2);
    auto& colonne = g.GetColonne(0);
    EXPECT_EQ(colonne.Add(QStringLiteral("c")), 0);
    EXPECT_EQ(colonne.Add(QStringLiteral("d")), -1); // row 1 holds "x"
}

TEST(GrilleChaine, InsererEtSupprimerRefuses)
{
    TGrilleChaine g;
    g.SetCellule(0, 0, QStringLiteral("garde"));
    // Two views that contain the written cell and one on an untouched row: the refusal must not
    // depend on the contents.
    qv::TStringGridStringsFC* vues[] = { &g.GetLigne(0), &g.GetColonne(0), &g.GetLigne(40) };
    for (auto* vue : vues) {
        try {
            vue->Insert(0, QStringLiteral("x"));
            // Without this line a call that throws nothing would skip the catch block and the test
            // would pass.
            ADD_FAILURE() << "Insert accepté";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_EQ(e.Message(), MessageRefus);
        }
        try {
            vue->Delete(0);
            ADD_FAILURE() << "Delete accepté";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_EQ(e.Message(), MessageRefus);
        }
    }
    // A refused call must neither overwrite the cell nor shift it to the right.
    EXPECT_EQ(g.GetCellule(0, 0), QStringLiteral("garde"));
    EXPECT_EQ(g.GetCellule(1, 0), QString());
}

TEST(GrilleChaine, AffecterCopieAuPlusLaLongueurDeLaVue)
{
    TGrilleChaine g;
    g.SetNombreColonnes(3);
    // The view has 3 cells, so "d" and "e" are dropped, although the grid could store them past
    // its count.
    g.SetLigne(4, QStringList { "a", "b", "c", "d", "e" });
    EXPECT_EQ(g.GetCellule(0, 4), QStringLiteral("a"));
    EXPECT_EQ(g.GetCellule(2, 4), QStringLiteral("c"));
    EXPECT_EQ(g.GetCellule(3, 4), QString());

    // A shorter source leaves the rest of the view as it was.
    g.SetLigne(4, QStringList { "z" });
    EXPECT_EQ(g.GetCellule(0, 4), QStringLiteral("z"));
    EXPECT_EQ(g.GetCellule(1, 4), QStringLiteral("b"));

    // View to view: a row copied into a column.
    g.SetNombreLignes(2);
    // Row 4 holds z, b, c and lies beyond the count of 2 rows, yet it can still be read. Column 7
    // is only 2 long, so "c" is not copied.
    g.SetColonne(7, g.GetLigne(4));
    EXPECT_EQ(g.GetCellule(7, 0), QStringLiteral("z"));
    EXPECT_EQ(g.GetCellule(7, 1), QStringLiteral("b"));
    EXPECT_EQ(g.GetCellule(7, 2), QString());
}

TEST(GrilleChaine, EffacerUneVue)
{
    TGrilleChaine g;
    g.SetCellule(1, 3, QStringLiteral("a"));
    g.SetCellule(900, 3, QStringLiteral("loin"));
    g.SetCellule(1, 4, QStringLiteral("b"));
    g.GetLigne(3).Clear();
    EXPECT_EQ(g.GetCellule(1, 3), QString());
    EXPECT_EQ(g.GetCellule(900, 3), QString()); // every stored cell of the row
    EXPECT_EQ(g.GetCellule(1, 4), QStringLiteral("b"));

    g.SetCellule(2, 0, QStringLiteral("c"));
    g.SetCellule(2, 61, QStringLiteral("d"));
    g.SetCellule(2, 62, QStringLiteral("hors"));
    g.GetColonne(2).Clear();
    EXPECT_EQ(g.GetCellule(2, 0), QString());
    EXPECT_EQ(g.GetCellule(2, 61), QString());
    EXPECT_EQ(g.GetCellule(2, 62), QStringLiteral("hors")); // beyond the column's length
}

TEST(GrilleChaine, ViderNeLaisseAucuneCellule)
{
    TGrilleChaine g;
    auto& vue = g.GetLigne(90);
    g.SetNombreLignes(100);
    g.SetNombreColonnes(1000);
    g.SetCellule(3, 90, QStringLiteral("dans le compte"));
    g.SetCellule(3, 150, QStringLiteral("au-delà du compte"));
    g.SetCellule(999, 0, QStringLiteral("en-tête"));
    // Besides the texts, the counts set above are lost: they return to 420 and 62.
    g.Vider();
    EXPECT_EQ(g.GetCellule(3, 90), QString());
    EXPECT_EQ(g.GetCellule(3, 150), QString());
    EXPECT_EQ(g.GetCellule(999, 0), QString());
    EXPECT_EQ(g.NombreColonnes(), 420);
    EXPECT_EQ(g.NombreLignes(), 62);
    // Views handed out before stay usable.
    EXPECT_EQ(&g.GetLigne(90), &vue);
    // Row 90 is past the 62 rows again, but a row view is limited by the number of columns, so
    // position 1 is still valid.
    vue.Put(1, QStringLiteral("après"));
    EXPECT_EQ(g.GetCellule(1, 90), QStringLiteral("après"));
}

} // namespace

TEST(GrilleChaine, DerniereColonneRemplieDUneLigne)
{
    TGrilleChaine g;
    g.SetCellule(3, 2, "a");
    g.SetCellule(63, 2, "b");
    g.SetCellule(64, 2, "c");
    g.SetCellule(130, 2, "d");
    struct Cas
    {
        int debut;
        int fin;
        int attendu;
    };
    // Both bounds are included, and a range with no text gives debut - 1: 4..62 gives 3, 131..300
    // gives 130. A negative start counts as 0, so -5..2 gives -1 and not -6.
    for (const Cas c : {Cas{0, 200, 130}, Cas{0, 129, 64}, Cas{0, 63, 63}, Cas{0, 62, 3}, Cas{4, 62, 3},
                        Cas{65, 129, 64}, Cas{3, 3, 3}, Cas{131, 300, 130}, Cas{-5, 2, -1}})
        EXPECT_EQ(g.DerniereColonneRemplie(2, c.debut, c.fin), c.attendu) << c.debut << ".." << c.fin;
    // An emptied cell, a row never written, a row out of the matrix.
    g.SetCellule(130, 2, QString());
    // Writing "" empties a cell just as a null QString does, so 130 and 64 both stop counting and
    // 63 is left.
    g.SetCellule(64, 2, "");
    EXPECT_EQ(g.DerniereColonneRemplie(2, 0, 200), 63);
    EXPECT_EQ(g.DerniereColonneRemplie(1, 0, 200), -1);
    // The rule debut - 1 holds here as well: 10 - 1 = 9.
    EXPECT_EQ(g.DerniereColonneRemplie(500, 10, 200), 9);
    // Every cell's text counts, whatever wrote it.
    g.GetLigne(2).Put(70, "e");
    EXPECT_EQ(g.DerniereColonneRemplie(2, 0, 200), 70);
}
