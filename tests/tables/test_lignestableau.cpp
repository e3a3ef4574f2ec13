// Whole student rows of a document: moved with every cell of every period
// block, deleted with the counts, and sorted by the three keys.
#include "base/fichieroptions.h"
#include "tables/grilletableau.h"
#include "tables/lignestableau.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv;

namespace {

// Two periods and the year block; row e holds "e:col" in every cell of
// its columns.
void Remplir(TGrilleTableau& t, int Eleves)
{
    t.SetNombrePeriodes(2);
    t.SetNombreLignesEleves(Eleves);
    const int colonnes = TGrilleTableau::DebutBloc(2) + Options.NombreMaxColonnes + 7;
    if (t.NombreColonnes() < colonnes)
        t.SetNombreColonnes(colonnes);
    for (int e = 0; e < Eleves; ++e)
        for (int c = 0; c < colonnes; ++c)
            t.SetCellule(c, TGrilleTableau::LigneEleves + e, QString::number(e) + ":" + QString::number(c));
}

QString Cellule(const TGrilleTableau& T, int Colonne, int Eleve)
{
    return T.GetCellule(Colonne, TGrilleTableau::LigneEleves + Eleve);
}

} // namespace

TEST(LignesTableau, UneLigneSupprimeeOuEchangeeEmporteToutesSesCellules)
{
    const int m = Options.NombreMaxColonnes;
    // The ids, a grade of period 0, the year's average.
    const int colonnes[] = {0, 1, TGrilleTableau::ColonneGrille(0, 3), TGrilleTableau::DebutBloc(2) + m + 4};
    TGrilleTableau t;
    Remplir(t, 4);
    EchangerLignesDocument(t, 0, 3);
    SupprimerLigneDocument(t, 1);
    EXPECT_EQ(t.GetNombreLignesEleves(), 3);
    for (const int c : colonnes) {
        EXPECT_EQ(Cellule(t, c, 0), "3:" + QString::number(c));
        EXPECT_EQ(Cellule(t, c, 1), "2:" + QString::number(c));
        EXPECT_EQ(Cellule(t, c, 2), "0:" + QString::number(c));
        EXPECT_TRUE(Cellule(t, c, 3).isEmpty());
    }
    // The last row goes without anything moving; a row outside is ignored.
    SupprimerLigneDocument(t, 2);
    SupprimerLigneDocument(t, 5);
    EXPECT_EQ(t.GetNombreLignesEleves(), 2);
    EXPECT_EQ(Cellule(t, 0, 1), "2:0");
}

TEST(LignesTableau, LesTroisClesDeTri)
{
    const auto trier = [](std::vector<QString> Cles, bool Decroissant) {
        TrierLignes(
            static_cast<int>(Cles.size()),
            [&](int a, int b) { return Decroissant ? Cles[b] > Cles[a] : Cles[a] > Cles[b]; },
            [&](int a, int b) { std::swap(Cles[a], Cles[b]); });
        return Cles;
    };
    EXPECT_EQ(trier({CleTriAlphabetique("Émile", "zoé"), CleTriAlphabetique("ADAM", "Léa"),
                     CleTriAlphabetique("emile", "Anne")},
                    false),
              (std::vector<QString>{"ADAM LEA", "EMILE ANNE", "EMILE ZOE"}));
    EXPECT_EQ(CleTriAlphabetique("Émile", "Zoé"), CleTriAlphabetique("EMILE", "zoe"));
    // The class code compares as shown: 3a comes after 3B.
    EXPECT_EQ(trier({CleTriClasse("3a", "A", "A"), CleTriClasse("3B", "Z", "Z"), CleTriClasse("3A", "M", "M")},
                    false),
              (std::vector<QString>{"3A M M", "3B Z Z", "3a A A"}));

    TGrilleTableau t;
    Remplir(t, 3);
    const int moyenne = TGrilleTableau::DebutBloc(0) + Options.NombreMaxColonnes + 4;
    t.SetCellule(moyenne, TGrilleTableau::LigneEleves + 0, "12.5");
    t.SetCellule(moyenne, TGrilleTableau::LigneEleves + 1, "AB");
    t.SetCellule(moyenne, TGrilleTableau::LigneEleves + 2, "15");
    TrierLignes(
        3, [&](int a, int b) { return CleTriMoyenne(t, 0, b) > CleTriMoyenne(t, 0, a); },
        [&](int a, int b) { EchangerLignesDocument(t, a, b); });
    EXPECT_EQ(Cellule(t, 0, 0), "2:0");
    EXPECT_EQ(Cellule(t, 0, 1), "0:0");
    EXPECT_EQ(Cellule(t, 0, 2), "1:0");
}
