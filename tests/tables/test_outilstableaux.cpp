/*
 * Checks two helpers that work on the shared grids, created before each test and freed after it:
 * the sort mode read from the open table and numbers formatted for the printed one.
 */
#include "base/fichieroptions.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/tableauxpartages.h"

#include <gtest/gtest.h>

using namespace qv;

class OutilsTableaux : public ::testing::Test
{
protected:
    void SetUp() override { CreerTableauxPartages(); }
    void TearDown() override { LibererTableauxPartages(); }
};

TEST_F(OutilsTableaux, ModeDeTriDuTableauOuvert)
{
    struct Cas { const char* cellule; int mode; };
    // Only 1 and 2 count as modes; 3, text and an empty cell give 0.
    for (const Cas c : {Cas{"", 0}, Cas{"0", 0}, Cas{"1", 1}, Cas{"2", 2}, Cas{"3", 0}, Cas{"x", 0}}) {
        TableauOuvert->SetCellule(Options.NombreMaxColonnes + 5, 7, QString::fromLatin1(c.cellule));
        EXPECT_EQ(GetModeTriTableau(), c.mode) << c.cellule;
    }
}

TEST_F(OutilsTableaux, NombreSurLePasDuTableauImprime)
{
    TableauImpression->InitialiserParametres();
    // 12.3 lies nearer to 12.5 than to 12.0.
    TableauImpression->SetPasArrondi(0.5);
    // On the half-point step, without the blanks of the 6-character field.
    EXPECT_EQ(FormaterNombreTableau("12,3"), QString("12.5"));
    EXPECT_EQ(FormaterNombreTableau("Abs"), QString("Abs"));
    EXPECT_EQ(FormaterNombreTableau(""), QString(""));
}
