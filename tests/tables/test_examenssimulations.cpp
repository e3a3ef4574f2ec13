// Exam and simulation columns and the removal of an exam or simulation
// period, on small documents built cell by cell.
#include "commun/basetest.h"
#include "tableaucalcul.h"

#include "base/fichieroptions.h"
#include "tables/examenssimulations.h"
#include "tables/grilletableau.h"
#include "tables/vuetableau.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::M;

namespace {

using qvtest::L;

QString Cellule(const TGrilleTableau& t, int Periode, int Colonne, int Row)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
}

void Ecrire(TGrilleTableau& t, int Periode, int Colonne, int Row, const QString& Texte)
{
    t.SetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row, Texte);
}

// Normales normal periods, one exam "Brevet", then one simulation "Simu".
void PreparerAvecSimulation(TGrilleTableau& t, TypeTableau Type, int Normales, int Eleves)
{
    qvtest::PreparerTableau(t, Type, Normales, Eleves, 1);
    t.SetNomPeriode(QStringLiteral("Brevet"), Normales);
    t.SetNombrePeriodes(Normales + 2);
    t.SetNombreSimulations(1);
    t.SetNomPeriode(QStringLiteral("Simu"), Normales + 1);
    t.SetTypePeriode(Normales + 1, 2);
}

class PeriodesExamenTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = M;
    }
    qvtest::Garder<TFichierOptions> options_{Options};
    TGrilleTableau t;
    TGrilleTableau copie;
};

TEST_F(PeriodesExamenTest, RetirerLExamenDUneSyntheseDecaleLesBlocsEtRenumeroteLesLiens)
{
    PreparerAvecSimulation(t, TypeTableau::SyntheseClasse, 2, 3);
    // Column 0 is tied to the exam, column 1 to the simulation, column 2
    // imports from a teacher table.
    Ecrire(t, 0, 0, 21, "2/0");
    Ecrire(t, 1, 1, 20, "3/1");
    Ecrire(t, 0, 2, 20, "5");
    Ecrire(t, 0, 2, 21, "7");
    for (int e = 0; e < 3; ++e) {
        Ecrire(t, 0, 0, L + e, "12");
        Ecrire(t, 1, 0, L + e, "13");
        Ecrire(t, 1, 1, L + e, "9");
    }
    Ecrire(t, 0, 0, 3, "12.5");
    // A column of the simulation itself tied to the exam.
    Ecrire(t, 3, 5, 21, "2/3");
    Ecrire(t, 3, 5, L, "8");
    Ecrire(t, 2, 0, L, "E");
    Ecrire(t, 3, 0, L, "S");
    t.SetCellule(TGrilleTableau::DebutBloc(4) + M + 4, L, "Y");
    t.NeutraliserNotes[3] = true;
    t.AbsencesPeriodes[3] = "1/abs";
    // The simulation starts from the year (period 4).
    t.SetCellule(TGrilleTableau::DebutBloc(3) + M + 6, 10, "1/4");

    ASSERT_TRUE(SupprimerPeriodeDocument(t, copie, 2));

    EXPECT_EQ(t.GetNombrePeriodes(), 3);
    EXPECT_EQ(t.GetNombrePeriodesExamen(), 0);
    EXPECT_EQ(t.GetNombreSimulations(), 1);
    EXPECT_EQ(t.GetTypePeriode(2), 2);
    EXPECT_EQ(Cellule(t, 2, 0, L), "S");
    EXPECT_EQ(t.GetCellule(TGrilleTableau::DebutBloc(3) + M + 4, L), "Y");
    EXPECT_EQ(t.GetCellule(TGrilleTableau::DebutBloc(4) + M + 4, L), "");
    EXPECT_EQ(LibellesOngletsPeriodes(t), (QStringList{"P1", "P2", "Simulation \"Simu\"", "Année"}));
    EXPECT_TRUE(t.NeutraliserNotes[2]);
    EXPECT_FALSE(t.NeutraliserNotes[3]);
    EXPECT_EQ(t.AbsencesPeriodes[2], "1/abs");

    // The exam's column loses its link and the values it took, in every
    // normal period.
    EXPECT_EQ(Cellule(t, 0, 0, 21), "");
    EXPECT_EQ(Cellule(t, 0, 0, 3), "");
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(Cellule(t, 0, 0, L + e), "");
        EXPECT_EQ(Cellule(t, 1, 0, L + e), "");
        EXPECT_EQ(Cellule(t, 1, 1, L + e), "9");
    }
    EXPECT_EQ(Cellule(t, 2, 5, 21), "");
    EXPECT_EQ(Cellule(t, 2, 5, L), "");
    // The simulation moved down one place, and so does its link; it still
    // starts from the year, now period 3.
    EXPECT_EQ(Cellule(t, 1, 1, 20), "2/1");
    EXPECT_EQ(t.GetCellule(TGrilleTableau::DebutBloc(2) + M + 6, 10), "1/3");
    EXPECT_EQ(Cellule(t, 0, 2, 20), "5");
    EXPECT_EQ(Cellule(t, 0, 2, 21), "7");
}

TEST_F(PeriodesExamenTest, DansUnTableauDeProfesseurChaquePeriodeGardeSesAutresDevoirs)
{
    PreparerAvecSimulation(t, TypeTableau::Professeur, 3, 2);
    // Period 1's column 0 (numbered 7) is tied to the exam; the same
    // column of periods 0 and 2 holds other assignments.
    Ecrire(t, 1, 0, 20, "7");
    Ecrire(t, 1, 0, 21, "3/1");
    Ecrire(t, 2, 1, 20, "4/2");
    for (int p = 0; p < 3; ++p)
        Ecrire(t, p, 0, L, QString::number(10 + p));

    ASSERT_TRUE(SupprimerPeriodeDocument(t, copie, 3));

    EXPECT_EQ(Cellule(t, 1, 0, 21), "");
    EXPECT_EQ(Cellule(t, 1, 0, 20), "7");
    EXPECT_EQ(Cellule(t, 1, 0, L), "");
    EXPECT_EQ(Cellule(t, 0, 0, L), "10");
    EXPECT_EQ(Cellule(t, 2, 0, L), "12");
    EXPECT_EQ(Cellule(t, 2, 1, 20), "3/2");
    EXPECT_EQ(t.GetNomPeriode(3), "Simu");
}

TEST_F(PeriodesExamenTest, LesRetraitsRefusesNeChangentRien)
{
    // A simulation cannot become the second period.
    PreparerAvecSimulation(t, TypeTableau::Professeur, 1, 2);
    Ecrire(t, 0, 0, L, "14");
    EXPECT_FALSE(SupprimerPeriodeDocument(t, copie, 1));
    EXPECT_EQ(messages->Textes(),
              QStringList{"Action impossible : une simulation ne peut pas être la deuxième période du tableau. "});
    EXPECT_EQ(t.GetNombrePeriodes(), 3);
    EXPECT_EQ(t.GetNombrePeriodesExamen(), 1);
    EXPECT_EQ(t.GetNomPeriode(1), "Brevet");
    // A normal period is no exam to remove.
    messages->Vider();
    EXPECT_FALSE(SupprimerPeriodeDocument(t, copie, 0));
    EXPECT_TRUE(messages->Textes().isEmpty());
    EXPECT_EQ(Cellule(t, 0, 0, L), "14");
}

TEST_F(PeriodesExamenTest, LeChoixDesPeriodesEtLesColonnesQuiLeRefusent)
{
    PreparerAvecSimulation(t, TypeTableau::SyntheseClasse, 2, 1);
    const ChoixPeriodesDevoir examens = ChoisirPeriodesDevoir(t, true);
    EXPECT_EQ(examens.Titre, "Ajouter un \"examen\"");
    EXPECT_EQ(examens.Info, "Sélectionnez l'examen que vous voulez ajouter :");
    EXPECT_EQ(examens.Periodes, QStringList{"Brevet"});
    const ChoixPeriodesDevoir simulations = ChoisirPeriodesDevoir(t, false);
    EXPECT_EQ(simulations.Titre, "Ajouter une \"simulation\"");
    EXPECT_EQ(simulations.Info, "Sélectionnez la simulation que vous voulez ajouter :");
    EXPECT_EQ(simulations.Periodes, QStringList{"Simu"});
    EXPECT_EQ(PeriodeExamen(t, 0), 2);
    EXPECT_EQ(PeriodeExamen(t, 1), -1);
    EXPECT_EQ(PeriodeSimulation(t, 0), 3);
    EXPECT_EQ(PeriodeSimulation(t, -1), -1);

    // Column 1 closes the sub-subject of column 0; column 2 is already
    // tied to the exam.
    qvtest::EcrireColonne(t, 0, 0, "1", {"10"});
    qvtest::EcrireColonne(t, 0, 1, "1", {"10"});
    QString marques(M, QLatin1Char(' '));
    marques[0] = QLatin1Char('*');
    t.SetMarquesSousMatieres(0, marques);
    Ecrire(t, 0, 2, 21, "2/0");
    EXPECT_EQ(RefusDevoir(t, 1, 0),
              "Action impossible : un devoir ne peut pas être inséré sur une matière principale. ");
    EXPECT_EQ(RefusDevoir(t, 2, 0), "Action impossible : un devoir ne peut pas être inséré sur une colonne qui "
                                    "possède un lien d'importation. ");
    EXPECT_EQ(RefusDevoir(t, 3, 0), "");
}

TEST_F(PeriodesExamenTest, UneColonneDeSimulationEstLieeEtInterditeDImpression)
{
    PreparerAvecSimulation(t, TypeTableau::Professeur, 3, 1);
    qvtest::EcrireColonne(t, 1, 4, "3", {"10"});
    EcrireCoefficientDevoir(t, 0, 4, false);
    LierColonneSimulation(t, 0, 4, 4);
    EXPECT_EQ(Cellule(t, 0, 4, 20), "4/0");
    EXPECT_EQ(Cellule(t, 0, 4, 21), "");
    EXPECT_TRUE(t.ImpressionInterdite(4, 0));
    EXPECT_EQ(t.GetCoefficient(0, 4), "0");
    EXPECT_EQ(t.GetCoefficient(2, 4), "0");
    // Period 1's column 4 is another assignment: its weight stays.
    EXPECT_EQ(t.GetCoefficient(1, 4), "3");
}

} // namespace
