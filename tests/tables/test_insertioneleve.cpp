// Inserting a student: the chooser's lines, the number they end with, the
// empty document row that makes room for him; and the marks erased by
// student, column or period.
#include "commun/basetest.h"
#include "tableaucalcul.h"

#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "tables/effacementnotes.h"
#include "tables/grilletableau.h"
#include "tables/insertioneleve.h"
#include "tables/lignestableau.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv;
using qvtest::M;

namespace {

using qvtest::L;

// All students get the same birth date, so their lines differ by name, first name and number
// alone.
std::shared_ptr<TEleve> Eleve(int Id, const QString& Nom, const QString& Prenom, int Classe)
{
    auto e = std::make_shared<TEleve>();
    e->Id = Id;
    e->Nom = Nom;
    e->Prenom = Prenom;
    e->DateNaissance = QStringLiteral("01/02/2010");
    e->ClasseId = Classe;
    return e;
}

// options_ is a member, so it takes hold of Options before SetUp changes the column limit.
class InsertionEleveTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = M;
    }
    qvtest::Garder<TFichierOptions> options_{Options};
};

TEST_F(InsertionEleveTest, LesLignesDuChoixSontTrieesSansLesElevesSupprimes)
{
    // The students are given out of order, and Durand belongs to the class of deleted students, so
    // two lines are expected from three. "Ábel" must sort among the A's despite its accent.
    ListeEleves = {Eleve(7, "Martin", "Zoé", 0), Eleve(12, "Durand", "Léa", IdClasseElevesSupprimes),
                   Eleve(3, "Ábel", "Paul", 0)};
    const QStringList lignes = LignesElevesInsertion();
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0], "Ábel   Paul   01/02/2010      3");
    EXPECT_EQ(lignes[1], "Martin   Zoé   01/02/2010      7");
    // Building the lines sorts the shared list itself: number 3 was put in last and now comes
    // first. Code that holds positions in ListeEleves must not keep them across this call.
    EXPECT_EQ(ListeEleves.front()->Id, 3);
    // The number follows the last three blanks; a second showing gives the
    // same lines.
    EXPECT_EQ(IdLigneEleveInsertion(lignes[1]), 7);
    EXPECT_EQ(LignesElevesInsertion(), lignes);
    // This text has a single blank, so there is no run of three to find the number by, and the
    // result is -1.
    EXPECT_EQ(IdLigneEleveInsertion("sans numero"), -1);
    EXPECT_EQ(IdLigneEleveInsertion(""), -1);
}

TEST_F(InsertionEleveTest, UneLigneInsereeEnTeteDecaleToutesLesAutres)
{
    TGrilleTableau t;
    qvtest::PreparerTableau(t, TypeTableau::Professeur, 2, 20);
    for (int e = 0; e < 20; ++e) {
        // One marker goes into a mark column of period 1 and one into the year's block after the
        // last period, so a shift that misses the far columns shows up.
        t.SetCellule(TGrilleTableau::ColonneGrille(1, 3), L + e, QString::number(e));
        t.SetCellule(TGrilleTableau::DebutBloc(2) + M + 4, L + e, "Y" + QString::number(e));
    }
    // Inserting at 0 is the hardest case, since all 20 rows move down. The new row has student
    // number 0 and empty cells.
    InsererLigneDocument(t, 0);
    EXPECT_EQ(t.GetNombreLignesEleves(), 21);
    EXPECT_EQ(t.GetIdEleve(0), 0);
    EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(1, 3), L), "");
    for (int e = 0; e < 20; ++e) {
        // The student on old row e had number e + 1; he is now on row e + 1 with the same number,
        // marks and year text.
        EXPECT_EQ(t.GetIdEleve(e + 1), e + 1);
        EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(1, 3), L + e + 1), QString::number(e));
        EXPECT_EQ(t.GetCellule(TGrilleTableau::DebutBloc(2) + M + 4, L + e + 1), "Y" + QString::number(e));
    }
    // At the end: nothing moves.
    InsererLigneDocument(t, 21);
    EXPECT_EQ(t.GetNombreLignesEleves(), 22);
    EXPECT_EQ(t.GetIdEleve(20), 20);
    EXPECT_EQ(t.GetIdEleve(21), 0);
}

TEST_F(InsertionEleveTest, EffacerGardeLesAppreciationsEtLesSeuils)
{
    TGrilleTableau t;
    qvtest::PreparerTableau(t, TypeTableau::Professeur, 2, 2);
    for (int c = 0; c < 5; ++c) {
        qvtest::EcrireColonne(t, 0, c, "1", {"10", "12"});
        qvtest::EcrireColonne(t, 1, c, "1", {"8", "9"});
        // Rows 3 and 14 both belong to the column, but erasing a column's marks clears row 3 and
        // keeps row 14, so both are filled here.
        t.SetCellule(TGrilleTableau::ColonneGrille(0, c), 3, "11");
        t.SetCellule(TGrilleTableau::ColonneGrille(0, c), 14, "15");
    }
    t.SetLargeurFichier(5);
    const int commentaire = TGrilleTableau::DebutBloc(0) + M + 2;
    t.SetCellule(commentaire, L, "Bien");
    const int resultat = TGrilleTableau::DebutBloc(0) + M + 4;
    t.SetCellule(resultat, L, "10");

    // One student in one period: his marks and his result go, his comment stays. The other student
    // and the other period must not be touched.
    EffacerNotesEleveDocument(t, 0, 0);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(qvtest::Note(t, 0, c, 0), "");
        EXPECT_EQ(qvtest::Note(t, 0, c, 1), "12");
        EXPECT_EQ(qvtest::Note(t, 1, c, 0), "8");
    }
    EXPECT_EQ(t.GetCellule(resultat, L), "");
    EXPECT_EQ(t.GetCellule(commentaire, L), "Bien");

    // Columns 2 to 4, as the window does it one column at a time.
    for (int c = 1; c <= 3; ++c)
        EffacerNotesColonneDocument(t, 0, c);
    for (int c = 0; c < 5; ++c) {
        // Student 1 is the one to look at, because student 0 has no marks left in period 0. The
        // indexes 1 to 3 are zero-based.
        const bool effacee = c >= 1 && c <= 3;
        EXPECT_EQ(qvtest::Note(t, 0, c, 1), effacee ? "" : "12") << c;
        EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(0, c), 3), effacee ? "" : "11") << c;
        EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(0, c), 14), "15") << c;
    }

    EffacerNotesPeriodeDocument(t, 1);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(qvtest::Note(t, 1, c, 0), "");
        EXPECT_EQ(qvtest::Note(t, 1, c, 1), "");
    }
    // The control for the period erasure: column 0 of period 0 was spared by the column pass and
    // must still hold student 1's mark.
    EXPECT_EQ(qvtest::Note(t, 0, 0, 1), "12");
    EXPECT_EQ(t.GetCellule(commentaire, L), "Bien");
}

} // namespace
