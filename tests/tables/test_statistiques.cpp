/*
 * Checks the figures a grade grid works out for itself: column and period statistics, ranks, year
 * columns and threshold rows. Typically a test fills a TGrilleTableau with marks, runs
 * CalculerTout or a single calculation step, then reads the results back from the cells. Periods
 * are numbered from 0, exams follow the ordinary periods, and the index after the last one is the
 * year. Column M + 1 of a period holds the statistics of its averages.
 */
#include "tableaucalcul.h"

#include "base/listesbase.h"
#include "base/outils.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace qv;
using qvtest::EcrireColonne;
using qvtest::M;
using qvtest::Moyenne;
using qvtest::Note;
using qvtest::PreparerTableau;
using qvtest::Statistique;

namespace {

// Reads one cell by period, column and row. In these tests row 0 is the title, row 2 the
// coefficient, and rows 3 to 7 the average, lowest, highest, count and sum.
QString Ligne(const TGrilleTableau& t, int Periode, int Colonne, int Row)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
}

// Expects rows 14 to 19 to carry Seuils[1] to Seuils[6]. The comparison is on text, so a different
// number format in the grid fails too.
void AttendreSeuils(const TGrilleTableau& t, int Periode, int Colonne)
{
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Ligne(t, Periode, Colonne, 13 + k), QString::number(t.Seuils[static_cast<std::size_t>(k)]))
            << "colonne " << Colonne << " ligne " << 13 + k;
}

void StatColonne(TGrilleTableau& t, int Colonne, int Periode)
{
    double somme, moyenne, min, max;
    int nombre;
    bool traitee;
    t.CalculerStatColonne(Colonne, Periode, somme, moyenne, min, max, nombre, traitee);
}

} // namespace

TEST(Statistiques, RangsPartagesEtElevesSupprimes)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 1, 6);
    EcrireColonne(t, 0, 0, "1", {"15.2", "14.8", "14.8", "12", "AB", "11"});
    // A -1 in the student column marks the sixth student as deleted. The 11 is still ranked fifth,
    // but the statistics leave it out: (15.2 + 14.8 + 14.8 + 12) / 4 = 14.2.
    t.SetCellule(0, TGrilleTableau::LigneEleves + 5, QStringLiteral("-1"));
    // Set before CalculerTout, so the 2/ar/1 expected further down also shows that recomputing a
    // rank keeps the display flag.
    t.SetAfficherRang(0, 1, true);
    t.CalculerTout();

    const char* rangs[] = {"1", "2", "2", "4", "", "5"};
    for (int e = 0; e < 6; ++e)
        EXPECT_EQ(t.GetRang(0, e), QString::fromLatin1(rangs[e])) << e;
    EXPECT_EQ(qvtest::Resultat(t, 0, 3, 1), QStringLiteral("2/ar/1"));
    EXPECT_EQ(qvtest::Resultat(t, 0, 3, 0), QStringLiteral("1/ar/0"));

    // The deleted student is out of the statistics, column and period alike.
    for (int colonne : {0, M + 1}) {
        EXPECT_EQ(Statistique(t, 0, colonne, 6), 4) << colonne;
        EXPECT_NEAR(Statistique(t, 0, colonne, 3), 14.2, 1e-12) << colonne;
        EXPECT_EQ(Statistique(t, 0, colonne, 4), 12) << colonne;
        EXPECT_EQ(Statistique(t, 0, colonne, 5), 15.2) << colonne;
        EXPECT_NEAR(Statistique(t, 0, colonne, 7), 56.8, 1e-12) << colonne;
    }

    // But a higher deleted student still pushes the others down.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves + 5, QStringLiteral("16"));
    // The 16 now beats 15.2, so the first student drops to 2, and the 12 drops to 5 with four
    // averages above it.
    t.CalculerTout();
    EXPECT_EQ(t.GetRang(0, 0), QStringLiteral("2"));
    EXPECT_EQ(t.GetRang(0, 3), QStringLiteral("5"));
    EXPECT_EQ(t.GetRang(0, 5), QStringLiteral("1"));
    EXPECT_EQ(Statistique(t, 0, M + 1, 5), 15.2);
}

// A whole year group with many equal averages: the ranks are those of the
// count of averages above each one, a student without an average unranked.
TEST(Statistiques, LesRangsDUneGrandeClasseSontCeuxDuComptage)
{
    TGrilleTableau t;
    const int eleves = 1000;
    PreparerTableau(t, TypeTableau::Professeur, 1, eleves);
    std::vector<double> moyennes;
    for (int e = 0; e < eleves; ++e) {
        // 37 and 23 share no factor, so n runs through 0 to 22 in a scattered order. 22 becomes
        // the code AB, the others 0.0 to 10.5, each shared by 43 or 44 students.
        const int n = (e * 37) % 23;
        const QString texte = n == 22 ? QStringLiteral("AB") : QString::number(n / 2.0, 'f', 1);
        // The average goes straight into its result cell, at offset M + 4 of the block, so
        // CalculerRangs is tested without the calculation that normally precedes it.
        t.SetCellule(TGrilleTableau::DebutBloc(0) + M + 4, TGrilleTableau::LigneEleves + e, texte);
        moyennes.push_back(ConvertirEnReel(texte));
    }
    t.CalculerRangs(0);
    for (int e = 0; e < eleves; ++e) {
        const double v = moyennes[static_cast<std::size_t>(e)];
        QString attendu;
        // A code has to convert to something not above -1, which keeps it out of the ranking. An
        // average of 0 passes and is ranked.
        if (v > -1)
            attendu = QString::number(
                1 + std::count_if(moyennes.begin(), moyennes.end(), [v](double w) { return w > v; }));
        ASSERT_EQ(t.GetRang(0, e), attendu) << e;
    }
}

TEST(Statistiques, LignesDeStatistiquesDUneColonne)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 1, 5);
    // The marks that count are 12, 8 and 15.5: AB has no number, and the 20 belongs to the student
    // marked deleted on the next line. Their sum is 35.5.
    EcrireColonne(t, 0, 0, "1", {"12", "8", "AB", "15.5", "20"});
    t.SetCellule(0, TGrilleTableau::LigneEleves + 4, QStringLiteral("-1"));
    EcrireColonne(t, 0, 1, "1", {"AB", "NN", nullptr, "DI", "AB"});
    EcrireColonne(t, 0, 2, "1", {"0", "0", nullptr, nullptr, nullptr});
    // Out of 200: the lowest mark is the true one, not 100.
    EcrireColonne(t, 0, 3, "/200", {"150", "120", "180", nullptr, nullptr});
    // Column 1 holds codes but no number. Old text is put in first, so the empty cells expected
    // later prove that the calculation clears them.
    for (int row = 3; row <= 13; ++row)
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), row, QStringLiteral("ancien"));
    for (int c = 0; c < 4; ++c)
        StatColonne(t, c, 0);

    EXPECT_EQ(Ligne(t, 0, 0, 6), QStringLiteral("3"));
    EXPECT_NEAR(Statistique(t, 0, 0, 3), 35.5 / 3, 1e-12);
    EXPECT_EQ(Statistique(t, 0, 0, 4), 8);
    EXPECT_EQ(Statistique(t, 0, 0, 5), 15.5);
    EXPECT_EQ(Statistique(t, 0, 0, 7), 35.5);
    const char* niveaux[] = {"1", "0", "1", "0", "1", "0"}; // 15.5 A, 12 C+, 8 D
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(t.GetEffectifNiveau(0, 0, k), QString::fromLatin1(niveaux[k])) << k;

    for (int row = 3; row <= 13; ++row)
        EXPECT_EQ(Ligne(t, 0, 1, row), QString()) << row;
    for (int c = 0; c < 4; ++c)
        AttendreSeuils(t, 0, c);

    // Zero is a real mark: two zeros give lowest 0 and highest 0, not empty cells, and both fall
    // in the last level.
    EXPECT_EQ(Statistique(t, 0, 2, 4), 0);
    EXPECT_EQ(Statistique(t, 0, 2, 5), 0);
    EXPECT_EQ(t.GetEffectifNiveau(0, 2, 5), QStringLiteral("2"));

    // Lowest and highest stay on the column's own scale of 200, unlike the levels below.
    EXPECT_EQ(Statistique(t, 0, 3, 4), 120);
    EXPECT_EQ(Statistique(t, 0, 3, 5), 180);
    // Levels are taken on the mark brought to /20: 15, 12 and 18.
    EXPECT_EQ(t.GetEffectifNiveau(0, 3, 0), QStringLiteral("2"));
    EXPECT_EQ(t.GetEffectifNiveau(0, 3, 2), QStringLiteral("1"));
}

TEST(Statistiques, PeriodeDontLesMoyennesSontToutesNulles)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 1, 2);
    // An average of 0 must count as an average: the highest value is 0 and the count 2, not blank
    // cells.
    EcrireColonne(t, 0, 0, "1", {"0", "0"});
    t.CalculerTout();
    EXPECT_EQ(Statistique(t, 0, M + 1, 5), 0);
    EXPECT_EQ(Statistique(t, 0, M + 1, 4), 0);
    EXPECT_EQ(Ligne(t, 0, M + 1, 6), QStringLiteral("2"));
    AttendreSeuils(t, 0, M + 1);
}

TEST(Statistiques, RangDansUneColonne)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 1, 5);
    EcrireColonne(t, 0, 0, "1", {"18", "18", "15", "12", "AB"});
    // The two 18 share first place, so the 15 is third and the 12 fourth. The code gets an empty
    // text.
    const char* textes[] = {" (1er)", " (1er)", " (3e)", " (4e)", ""};
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(t.GetRangTexte(0, 0, e), QString::fromLatin1(textes[e])) << e;
    EXPECT_EQ(t.GetRangTexte(0, 0, -1), QString());
}

TEST(Statistiques, CelluleDeRang)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 1, 1);
    // The cell holds the rank, then /ar/ and a display flag. The flag is on for exactly 1: a bare
    // 3 is hidden, and 3/ar/10 must not pass because it begins like 3/ar/1.
    const struct
    {
        const char* cellule;
        const char* rang;
        bool afficher;
    } cas[] = {{"3", "3", false}, {"3/ar/1", "3", true}, {"3/ar/0", "3", false}, {"3/ar/10", "3", false},
               {"/ar/1", "", true}, {"", "", false}};
    for (const auto& c : cas) {
        t.SetCellule(TGrilleTableau::DebutBloc(0) + M + 3, TGrilleTableau::LigneEleves, QString::fromLatin1(c.cellule));
        EXPECT_EQ(t.GetRang(0, 0), QString::fromLatin1(c.rang)) << c.cellule;
        EXPECT_EQ(t.GetAfficherRang(0, 0), c.afficher) << c.cellule;
    }
    // The last case left the cell empty, so the flag is written as 0. From here each setter must
    // change its own half and keep the other.
    t.SetRang(0, 0, QStringLiteral("7"));
    EXPECT_EQ(qvtest::Resultat(t, 0, 3, 0), QStringLiteral("7/ar/0"));
    t.SetAfficherRang(0, 0, true);
    EXPECT_EQ(qvtest::Resultat(t, 0, 3, 0), QStringLiteral("7/ar/1"));
    t.SetRang(0, 0, QStringLiteral("2"));
    EXPECT_EQ(qvtest::Resultat(t, 0, 3, 0), QStringLiteral("2/ar/1"));
}

TEST(Statistiques, AnneeDUnTableauDeProfesseur)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::Professeur, 2, 2, 1);
    EcrireColonne(t, 0, 0, "1", {"10", "16"});
    EcrireColonne(t, 1, 0, "1", {"14", "AB"});
    EcrireColonne(t, 2, 0, "1", {"20", "20"});
    t.CalculerTout();
    const int annee = 3;
    // In a teacher table the year's columns stand for the periods. Student 0 gets (10 + 14) / 2 =
    // 12; the AB of student 1 is left out of the mean, which gives 16 rather than 8.
    EXPECT_EQ(Ligne(t, annee, 0, 0), QStringLiteral("P1"));
    EXPECT_EQ(Ligne(t, annee, 1, 0), QStringLiteral("P2"));
    EXPECT_EQ(Ligne(t, annee, 1, 2), QStringLiteral("1"));
    EXPECT_EQ(Ligne(t, annee, 2, 0), QString());
    EXPECT_EQ(Moyenne(t, annee, 0), 12);
    EXPECT_EQ(Moyenne(t, annee, 1), 16);
    EXPECT_EQ(t.GetRang(annee, 1), QStringLiteral("1"));

    // Exams counted in the year take the columns after the periods.
    t.ExamensDansAnnee = true;
    t.CalculerTout();
    EXPECT_EQ(Ligne(t, annee, 2, 0), QStringLiteral("P3"));
    EXPECT_NEAR(Moyenne(t, annee, 0), 44.0 / 3, 1e-12);
    EXPECT_EQ(Moyenne(t, annee, 1), 18);
}

TEST(Statistiques, AnneeDUneSyntheseDeClasse)
{
    // Three periods, nine subjects, exams not in the year: 12 year columns,
    // the year average is the mean of the three period averages.
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::SyntheseClasse, 3, 2);
    t.SetLargeurFichier(9);
    // Student 0 gets 8 + p + c % 3, so column 1 reads 9, 10 and 11 over the periods. The
    // QByteArray temporary lives until the end of the full call expression, which keeps its
    // constData pointer valid for EcrireColonne.
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 9; ++c)
            EcrireColonne(t, p, c, c == 0 ? "2" : "1",
                          {QByteArray::number(8 + p + c % 3).constData(), p == 1 ? "AB" : "12"},
                          QString::number(c + 1));
    // Index 3 is the year. Its own coefficient of 4 must survive CalculerTout and not give way to
    // the 2 used in the periods.
    t.SetCoefficient(3, 0, QStringLiteral("4"), false);
    t.CalculerTout();

    const int annee = 3;
    EXPECT_EQ(t.GetNombreColonnes(annee, true), 12);
    // The nine subjects come first, so the three period averages sit in columns 9 to 11.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Ligne(t, annee, 9 + k, 0), QStringLiteral("P%1").arg(k + 1));
        EXPECT_EQ(Ligne(t, annee, 9 + k, 2), QStringLiteral("1"));
        EXPECT_EQ(Note(t, annee, 9 + k, 0), t.GetMoyenneEleve(k, 0));
    }
    double somme = 0;
    for (int k = 0; k < 3; ++k)
        somme += Moyenne(t, k, 0);
    EXPECT_NEAR(Moyenne(t, annee, 0), somme / 3, 1e-12);
    // Subject columns: the mean over the periods, rounded, under the
    // year's own coefficient; the last code when there is no number.
    EXPECT_EQ(Note(t, annee, 1, 0), QStringLiteral("  10.0"));
    EXPECT_EQ(Ligne(t, annee, 0, 2), QStringLiteral("4"));
    // 12, AB and 12 give 12.0: the code neither counts as 0 nor hides the numbers.
    EXPECT_EQ(Note(t, annee, 4, 1), QStringLiteral("  12.0"));
    EXPECT_EQ(Statistique(t, annee, 1, 6), 2);
}

TEST(Statistiques, AnneeDetailleeAvecExamens)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::SyntheseClasse, 2, 2, 1);
    // In the detailed year the two subjects fill columns 0 and 1 and the exam's average is added
    // as column 2. The ordinary periods get no column of their own, hence the empty title in
    // column 3.
    t.AnneeDetaillee = true;
    t.ExamensDansAnnee = true;
    for (int p = 0; p < 2; ++p) {
        EcrireColonne(t, p, 0, "1", {"10", "14"}, QStringLiteral("1"));
        EcrireColonne(t, p, 1, "1", {"12", "16"}, QStringLiteral("2"));
    }
    EcrireColonne(t, 2, 0, "1", {"20", "4"}, QStringLiteral("1"));
    t.SetCoefficient(3, 0, QStringLiteral("1"), false);
    t.SetCoefficient(3, 1, QStringLiteral("1"), false);
    t.CalculerTout();

    const int annee = 3;
    // The exam takes the first column after the subjects, under its name.
    EXPECT_EQ(Ligne(t, annee, 2, 0), QStringLiteral("P3"));
    EXPECT_EQ(Ligne(t, annee, 2, 2), QStringLiteral("1"));
    EXPECT_EQ(Ligne(t, annee, 3, 0), QString());
    // With coefficients of 1 throughout, (10 + 12 + 20) / 3 = 14 and (14 + 16 + 4) / 3 = 34 / 3.
    EXPECT_EQ(Moyenne(t, annee, 0), 14);
    EXPECT_NEAR(Moyenne(t, annee, 1), 34.0 / 3, 1e-12);
    // The year's overall statistics are those of the averages just computed.
    EXPECT_NEAR(Statistique(t, annee, M + 1, 3), (14 + 34.0 / 3) / 2, 1e-12);
    EXPECT_EQ(Statistique(t, annee, M + 1, 5), 14);
}

TEST(Statistiques, AnneeDUneSyntheseDExamenAuDemiPointSuperieur)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::SyntheseExamen, 2, 4);
    // This rounding would leave the first student at (12 + 13.5) / 2 = 12.75. The year of an exam
    // synthesis goes up to the next half point instead, 13.0, while 12.5 and 12 stay put. With
    // codes alone, the last one is kept.
    t.SetNombreDecimales(2);
    t.SetPasArrondi(0.01);
    EcrireColonne(t, 0, 0, "1", {"12", "12", "12", "AB"});
    EcrireColonne(t, 1, 0, "1", {"13.5", "13", "12", "NN"});
    t.CalculerTout();
    const char* attendu[] = {"  13.0", "  12.5", "  12.0", "NN"};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(Note(t, 2, 0, e), QString::fromLatin1(attendu[e])) << e;
    // The table's own rounding is back.
    EXPECT_EQ(t.GetNombreDecimales(), 2);
    EXPECT_EQ(t.GetPasArrondi(), 0.01);
}

TEST(Statistiques, ColonneSansImportSeulementDansUneSynthese)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::SyntheseClasse, 1, 1);
    EcrireColonne(t, 0, 0, "1", {"12"}, QStringLiteral("1"));
    // A period link: the column takes its statistics from the linked period.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 20, QStringLiteral("0/0"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 3, QStringLiteral("importée"));
    double somme, moyenne, min, max;
    int nombre;
    // Starts as true, so the false expected after the call has to come from CalculerStatColonne.
    bool traitee = true;
    t.CalculerStatColonne(0, 0, somme, moyenne, min, max, nombre, traitee);
    EXPECT_FALSE(traitee);
    EXPECT_EQ(Ligne(t, 0, 0, 3), QStringLiteral("importée"));
    // The table has one period, so period 1 is the year, where the column is computed.
    t.CalculerStatColonne(0, 1, somme, moyenne, min, max, nombre, traitee);
    EXPECT_TRUE(traitee);
}

TEST(Statistiques, PredicatsEtSeuils)
{
    TGrilleTableau t;
    PreparerTableau(t, TypeTableau::SyntheseClasse, 2, 2);
    EcrireColonne(t, 0, 0, "1", {"AB", nullptr}, QStringLiteral("7"));
    EcrireColonne(t, 1, 0, "1", {nullptr, "12"}, QStringLiteral("7"));
    EcrireColonne(t, 0, 1, "1", {nullptr, nullptr}, QStringLiteral("8"));
    EcrireColonne(t, 0, 2, "1", {nullptr, nullptr}, QStringLiteral("7"));
    // The fourth argument asks for a number instead of accepting a code; the third lets the other
    // periods count. AB therefore fails once a number is required, but the 12 of period 1 makes up
    // for it.
    EXPECT_TRUE(t.ColonneANotes(0, 0, false, false));
    EXPECT_FALSE(t.ColonneANotes(0, 0, false, true));
    EXPECT_TRUE(t.ColonneANotes(0, 0, true, true));
    EXPECT_FALSE(t.ColonneANotes(1, 0, true, false));
    // Subject 7 heads columns 0 and 2 of period 0, and the rightmost is returned.
    EXPECT_EQ(t.ChercherColonneMatiere(7, 0), 2);
    EXPECT_EQ(t.ChercherColonneMatiere(9, 0), -1);

    t.EcrireSeuils();
    for (int p = 0; p <= 2; ++p) {
        for (int c = 0; c < 3; ++c)
            AttendreSeuils(t, p, c);
        AttendreSeuils(t, p, M + 1);
    }
}

// The whole recomputation works each computed column's statistics out once;
// it must leave every cell as the student-by-student road does.
TEST(Statistiques, LeCalculDUnBlocDonneCeQueDonneLeCalculEleveParEleve)
{
    for (const TypeTableau type : {TypeTableau::Professeur, TypeTableau::SyntheseClasse}) {
        SCOPED_TRACE(static_cast<int>(type));
        TGrilleTableau a;
        TGrilleTableau b;
        for (TGrilleTableau* t : {&a, &b}) {
            PreparerTableau(*t, type, 2, 5);
            for (int p = 0; p < 2; ++p) {
                // Sub-subjects 1 and 2 under main column 3, an average
                // column at 5, a bonus column at 6.
                EcrireColonne(*t, p, 0, "2", {"12", "7.5", "AB", "15", "9"});
                EcrireColonne(*t, p, 1, "1", {"14", nullptr, "11", "16.5", "8"});
                EcrireColonne(*t, p, 2, "3", {"10", "13", "NN", "12", "20"});
                // Column 3 gets no marks of its own. The string set below flags columns 1 and 2 as
                // its sub-subjects by character position.
                EcrireColonne(*t, p, 3, "2", {nullptr, nullptr, nullptr, nullptr, nullptr});
                EcrireColonne(*t, p, 4, "/10", {"6", "8", "9.5", nullptr, "3"});
                EcrireColonne(*t, p, 5, type == TypeTableau::Professeur ? "M" : "1", {});
                EcrireColonne(*t, p, 6, "B1", {"12", "14", nullptr, "18", "11"});
                t->SetMarquesSousMatieres(p, QStringLiteral(" **"));
            }
        }
        a.CalculerTout();

        double somme, moyenne, min, max;
        int nombre;
        bool traitee;
        const int np = b.GetNombrePeriodes();
        // The order matters: statistics and ranks need the averages, and the year needs the
        // finished periods.
        for (int p = 0; p < np; ++p) {
            for (int e = 0; e < b.GetNombreLignesEleves(); ++e)
                b.CalculerMoyenneEleve(e, p);
            for (int c = 0; c < b.GetNombreColonnes(p, true); ++c)
                b.CalculerStatColonne(c, p, somme, moyenne, min, max, nombre, traitee);
            b.CalculerStatPeriode(p, somme, moyenne, min, max, nombre);
            b.CalculerRangs(p);
        }
        b.CalculerAnnee();
        b.CalculerRangs(np);

        // Guards against a hollow success, since two grids left empty would also be equal.
        ASSERT_FALSE(a.GetMoyenneEleve(0, 0).isEmpty());
        for (int col = 0; col < (np + 1) * (M + 5); ++col)
            for (int row = 0; row < TGrilleTableau::LigneEleves + 5; ++row)
                ASSERT_EQ(a.GetCellule(col, row), b.GetCellule(col, row)) << "cellule " << col << ", " << row;
    }
}
