/*
 * Checks how a grade table turns coefficient and mark texts into averages, totals, levels,
 * mentions and university credits. A typical test prepares the table, writes its columns with
 * EcrireColonne, runs CalculerMoyenneEleve for a student and period, then reads the result cells
 * back as text or as numbers. The same call also fills derived columns, such as column averages,
 * sub-subject groups and credits, so their cells are checked after it. Part of the input comes
 * from globals (the university mode, the subject list and the coefficient lists), several of which
 * the fixture resets after each test.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "tableaucalcul.h"

#include "base/globales.h"
#include "base/gradesuniversite.h"
#include "base/listesbase.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qv;
using qvtest::EcrireColonne;
using qvtest::Moyenne;
using qvtest::Note;
using qvtest::PreparerTableau;
using qvtest::Resultat;

namespace {

class Moyennes : public qvtest::BaseTest
{
protected:
    // These are globals, so the lists and the switch filled by RecapitulatifCoefficientsParCas
    // would otherwise change the averages of later tests. GoogleTest calls this after a failed
    // expectation too, which is why the reset belongs here and not at the end of a test body.
    void TearDown() override
    {
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
        CalculMoyActif = false;
        InitialiserGradesUniversite();
        BaseTest::TearDown();
    }

    // GoogleTest builds a new fixture for each test, but the cases looped over inside one test
    // share this table. Loops that write columns therefore prepare it again for each case.
    TGrilleTableau t;

private:
    // TearDown does not touch ModeUniversite, which CreditsUniversitaires switches on; this
    // member, built from that flag, covers it for the lifetime of one fixture and is destroyed
    // after TearDown has run.
    qvtest::Garder<bool> universite_{ModeUniversite};
};

// One column of a single-student case, as the texts typed in its coefficient and mark cells. The
// position in the case's vector becomes the column index.
struct ColonneCas
{
    const char* coef;
    const char* note;
};

} // namespace

TEST_F(Moyennes, FormaterNoteArrondiAuPasAvecLAjoutQuiFaitMonterLesMoities)
{
    const struct
    {
        double pas;
        int decimales;
        double valeur;
        const char* texte;
    } cas[] = {
        {0.5, 1, 12.25, "  12.5"}, {0.5, 1, 12.24, "  12.0"}, {1, 0, 9.5, "    10"},
        {0.25, 2, 13.125, " 13.25"}, {0.25, 2, 13.12, " 13.00"}, {0.1, 1, 12.34, "  12.3"},
        {0.1, 1, 14.95, "  15.0"}, {0.01, 2, 7.005, "  7.01"}, {1, 0, 8.4999, "     8"},
        {0.1, 1, 123.45, " 123.5"},
    };
    for (const auto& c : cas) {
        t.SetNombreDecimales(c.decimales);
        t.SetPasArrondi(c.pas);
        EXPECT_EQ(t.FormaterNote(c.valeur), QString::fromLatin1(c.texte)) << c.valeur << " pas " << c.pas;
    }
}

// The mark is brought to a scale of 20 before the comparison: 8 with "/10" is 16, and 30 with
// "\40/2" is 15, both level 0. The limits are not treated alike: a mark equal to 15 gets the upper
// level, but one equal to 12, 10, 8 or 5 gets the lower, so 12.5 gives 1 and 12 gives 2.
TEST_F(Moyennes, NiveauSelonLesSeuilsEtLeCoefficient)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 1);
    const struct
    {
        const char* coef;
        double note;
        int niveau;
    } cas[] = {
        {"1", 15, 0},  {"1", 12.5, 1}, {"1", 12, 2}, {"1", 10, 3}, {"1", 8, 4},     {"1", 5, 5},
        {"1", 0, 5},   {"1", 19, 0},   {"1", 14.96, 0}, // rounded to 15.0 first
        {"/10", 8, 0}, {"/10", 5, 3},  {"\\40/2", 30, 0}, {"+", 13, 1}, {"M", 11, 2},
        {"x", 18, 5}, // a refused coefficient counts as 0
    };
    for (const auto& c : cas)
        EXPECT_EQ(t.CalculerNiveau(QString::fromLatin1(c.coef), t.Seuils, c.note), c.niveau)
            << c.coef << " " << c.note;
}

TEST_F(Moyennes, MentionDUneNoteOuDeLaMoyenne)
{
    PreparerTableau(t, TypeTableau::SyntheseClasse, 1, 1);
    t.SeuilsCouleurs = {0, 16, 14, 12, 10, 8, 0};
    // Text indices from the highest band to the lowest; they are not consecutive, so a band number
    // cannot be used as an offset.
    const std::vector<std::pair<int, const char*>> textes = {{42, "TB"}, {43, "B"}, {44, "AB"},
                                                             {35, "P"},  {36, "I"}, {45, "TI"}};
    for (const auto& [i, texte] : textes)
        t.TextesBulletin[static_cast<std::size_t>(i)] = QString::fromLatin1(texte);
    const struct
    {
        const char* note;
        const char* mention;
    } cas[] = {{"20", "TB"}, {"16", "TB"}, {"15.96", "TB"}, {"15.9", "B"}, {"13", "AB"}, {"11", "P"},
               {"9", "I"},   {"0", "TI"},  {"20.5", ""},    {"AB", ""},   {"", ""}};
    const int col = TGrilleTableau::ColonneGrille(0, 0);
    for (const auto& c : cas) {
        t.SetCellule(col, TGrilleTableau::LigneEleves, QString::fromLatin1(c.note));
        EXPECT_EQ(t.GetNoteAffichee(0, 0, 0), QString::fromLatin1(c.mention)) << c.note;
    }
    // Past the grade columns the period average is read.
    t.SetCellule(TGrilleTableau::DebutBloc(0) + qvtest::M + 4, TGrilleTableau::LigneEleves,
                 QStringLiteral(" 1.25000000000000E+0001"));
    EXPECT_EQ(t.GetNoteAffichee(0, 0, qvtest::M + 1), QStringLiteral("AB"));
}

// A plain coefficient is a weight, and "/x" weighs x/20 without rescaling the points: 5 on "/10"
// and 10 on "/20" give 15 / 1.5 = 10. "\10/20" rescales 5 to 10 first. A bonus adds only its
// points above 10, times its factor, and no weight: 12 + (14 - 10) x 2 = 20. The cap applies to
// the average alone, so 25 and 19 keep a total of 44.
TEST_F(Moyennes, ChaqueGenreDeCoefficientCompteSelonSaRegle)
{
    const struct
    {
        const char* nom;
        std::vector<ColonneCas> colonnes;
        double moyenne; // -1: no average
        double total;
        const char* coefs;
    } cas[] = {
        {"coefficients", {{"2", "12"}, {"1", "15"}}, 13, 39, "  3.0000"},
        {"décimal à la virgule", {{"1,5", "12"}, {"1", "14,5"}}, 13, 32.5, "  2.5000"},
        {"notes sur x", {{"/10", "5"}, {"/20", "10"}}, 10, 15, "  1.5000"},
        {"barème et poids", {{"\\10/20", "5"}}, 10, 10, "  1.0000"},
        {"bonus k = 2", {{"1", "12"}, {"+*2", "14"}}, 20, 20, "  1.0000"},
        {"bonus sous 10", {{"1", "12"}, {"+", "8"}}, 12, 12, "  1.0000"},
        {"colonnes ignorées", {{"1", "12"}, {"0", "20"}, {"/0", "20"}, {"", "20"}, {"x", "20"}}, 12, 12,
         "  1.0000"},
        {"plafond à 20", {{"1", "25"}, {"1", "19"}}, 20, 44, "  2.0000"},
        {"bonus seul", {{"+", "15"}}, -1, 0, ""},
        {"codes", {{"1", "AB"}, {"2", "12"}, {"1", "DI"}}, 12, 24, "  2.0000"},
    };
    for (const auto& c : cas) {
        PreparerTableau(t, TypeTableau::Professeur, 1, 1);
        int i = 0;
        for (const auto& colonne : c.colonnes)
            EcrireColonne(t, 0, i++, colonne.coef, {colonne.note});
        t.CalculerMoyenneEleve(0, 0);
        // Without an average the cells must be empty, because a written 0 would read as a real
        // mark.
        if (c.moyenne < 0) {
            EXPECT_EQ(Resultat(t, 0, 4, 0), QString()) << c.nom;
            EXPECT_EQ(Resultat(t, 0, 5, 0), QString()) << c.nom;
        } else {
            EXPECT_NEAR(Moyenne(t, 0, 0), c.moyenne, 1e-12) << c.nom;
            EXPECT_NEAR(ConvertirEnReel(Resultat(t, 0, 5, 0)), c.total, 1e-12) << c.nom;
        }
        EXPECT_EQ(Resultat(t, 0, 6, 0), QString::fromLatin1(c.coefs)) << c.nom;
    }
}

// Averages and totals use a scientific form with 14 decimals, a four-digit exponent and a leading
// blank where a minus sign would go; the coefficient sum has four decimals padded to eight
// characters. These are exact texts, so a change of format breaks whatever compares the cells.
TEST_F(Moyennes, LesFormesDesNombresEcritsDansLesCellules)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 1);
    EcrireColonne(t, 0, 0, "1", {"12.5"});
    t.CalculerMoyenneEleve(0, 0);
    EXPECT_EQ(Resultat(t, 0, 4, 0), QStringLiteral(" 1.25000000000000E+0001"));
    EXPECT_EQ(Resultat(t, 0, 5, 0), QStringLiteral(" 1.25000000000000E+0001"));
    EXPECT_EQ(Resultat(t, 0, 6, 0), QStringLiteral("  1.0000"));

    EcrireColonne(t, 0, 0, "3", {"0.07"});
    t.CalculerMoyenneEleve(0, 0);
    EXPECT_EQ(Resultat(t, 0, 4, 0), QStringLiteral(" 7.00000000000000E-0002"));
    EXPECT_EQ(Resultat(t, 0, 5, 0), QStringLiteral(" 2.10000000000000E-0001"));
}

// The average cell takes the last code met from left to right, so AB then DI gives DI.
TEST_F(Moyennes, UnEleveSansNoteChiffreePrendLeDernierCodeSansRangNiTotal)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 3);
    EcrireColonne(t, 0, 0, "1", {"AB", "AB", "12"});
    EcrireColonne(t, 0, 1, "1", {"DI", "*14", nullptr});
    EcrireColonne(t, 0, 2, "1", {nullptr, nullptr, nullptr});
    for (int e = 0; e < 3; ++e) {
        // Old values are planted before the calculation, so the empty cells checked below show
        // that it erased them. Student 2 has a numeric average and keeps the rank.
        t.SetRang(0, e, QStringLiteral("1"));
        t.SetCellule(TGrilleTableau::DebutBloc(0) + qvtest::M + 5, TGrilleTableau::LigneEleves + e,
                     QStringLiteral("ancien"));
        t.CalculerMoyenneEleve(e, 0);
    }
    EXPECT_EQ(Resultat(t, 0, 4, 0), QStringLiteral("DI"));
    // A neutralised mark ("*" first) clears the code met before it.
    EXPECT_EQ(Resultat(t, 0, 4, 1), QString());
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(Resultat(t, 0, 3, e), QString()) << e;
        EXPECT_EQ(Resultat(t, 0, 5, e), QString()) << e;
        EXPECT_EQ(Resultat(t, 0, 6, e), QString()) << e;
    }
    EXPECT_EQ(Moyenne(t, 0, 2), 12);
    EXPECT_EQ(t.GetRang(0, 2), QStringLiteral("1"));
}

// Columns 0 and 1 are the sub-subjects, column 2 is the main column that receives their result,
// and column 3 is an ordinary subject. Rounding comes before the group average: with 10.04 instead
// of 10.0, student 1 would get 11.51 and not 11.5.
TEST_F(Moyennes, GroupeDeSousMatieresPlafonneEtMoyenneDeClassePonderee)
{
    PreparerTableau(t, TypeTableau::SyntheseClasse, 1, 3);
    t.SetMarquesSousMatieres(0, QStringLiteral("**"));
    EcrireColonne(t, 0, 0, "1", {"18", "10.04", "AB"}, QStringLiteral("1"));
    EcrireColonne(t, 0, 1, "3", {"24", "12", nullptr}, QStringLiteral("2"));
    EcrireColonne(t, 0, 2, "2", {nullptr, nullptr, nullptr}, QStringLiteral("3"));
    EcrireColonne(t, 0, 3, "1", {"10", "10", "10"}, QStringLiteral("4"));
    for (int e = 0; e < 3; ++e)
        t.CalculerMoyenneEleve(e, 0);

    // The sub-subject marks are rounded in place.
    EXPECT_EQ(Note(t, 0, 0, 1), QStringLiteral("  10.0"));
    // (18 + 3 x 24) / 4 = 22.5, capped; (10 + 36) / 4 = 11.5; a student with
    // codes only gets the group's last code.
    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 2, 0)), 20);
    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 2, 1)), 11.5);
    EXPECT_EQ(Note(t, 0, 2, 2), QStringLiteral("AB"));
    // The main column counts, the sub-subjects do not: (2 x 20 + 10) / 3.
    EXPECT_NEAR(Moyenne(t, 0, 0), 50.0 / 3, 1e-12);
    EXPECT_EQ(Moyenne(t, 0, 2), 10);

    // Class average of the main column: the weighted mean of the group's
    // class averages, (14 x 1 + 18 x 3) / 4, not the mean of its cells.
    double somme, moyenne, min, max;
    int nombre;
    bool traitee;
    // The statistics of both sub-subjects must exist before the next CalculerMoyenneEleve, which
    // derives the main column's class average from them. Averaging the cells 20 and 11.5 would
    // give 15.75 instead of 17.
    t.CalculerStatColonne(0, 0, somme, moyenne, min, max, nombre, traitee);
    t.CalculerStatColonne(1, 0, somme, moyenne, min, max, nombre, traitee);
    t.CalculerMoyenneEleve(0, 0);
    EXPECT_EQ(qvtest::Statistique(t, 0, 2, 3), 17);
    EXPECT_EQ(qvtest::Statistique(t, 0, 2, 6), 2);
}

// An "M" column averages the columns since the previous "M" or empty column: column 4 uses only
// columns 2 and 3, (12 + 16 x 3) / 4 = 15. Column 6 turns 30 out of 10 into 60, uncapped.
TEST_F(Moyennes, ColonneMoyenneSurLesColonnesASaGaucheSansPlafond)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 3);
    EcrireColonne(t, 0, 0, "1", {"8", "AB", "0"});
    EcrireColonne(t, 0, 1, "M", {nullptr, "ancien", "ancien"});
    EcrireColonne(t, 0, 2, "1", {"12", "12", "12"});
    EcrireColonne(t, 0, 3, "3", {"16", "16", "16"});
    EcrireColonne(t, 0, 4, "M", {nullptr, nullptr, nullptr});
    EcrireColonne(t, 0, 5, "/10", {"30", "30", "30"});
    EcrireColonne(t, 0, 6, "M", {nullptr, nullptr, nullptr});
    // Column 7 stays empty and ends the range of column 9.
    EcrireColonne(t, 0, 8, "1", {"14", "14", "14"});
    EcrireColonne(t, 0, 9, "M", {nullptr, nullptr, nullptr});
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 7), 0, QString());
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, QStringLiteral("1"));
    for (int e = 0; e < 3; ++e)
        t.CalculerMoyenneEleve(e, 0);

    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 1, 0)), 8);
    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 4, 0)), 15);
    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 6, 0)), 60);
    EXPECT_EQ(ConvertirEnReel(Note(t, 0, 9, 0)), 14);
    // The average columns add nothing: (8 + 12 + 48 + 30 + 14) / 6.5.
    EXPECT_NEAR(Moyenne(t, 0, 0), 112 / 6.5, 1e-12);
    // Without a usable mark in its range the column keeps its text.
    EXPECT_EQ(Note(t, 0, 1, 1), QStringLiteral("ancien"));
    // The statistics of the average column follow its cells.
    EXPECT_EQ(qvtest::Statistique(t, 0, 4, 6), 3);

    // Every column of the range usable but none weighing: the cell empties.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, QStringLiteral("0"));
    // The mark 0 is a usable number, unlike the AB of student 1; only its weight is missing, so
    // the cell is cleared and not left as it was.
    t.CalculerMoyenneEleve(2, 0);
    EXPECT_EQ(Note(t, 0, 1, 2), QString());
}

// With the case applied student 0 gets (12 x 3 + 16) / 4 = 13; with the columns' own coefficients
// student 2, who has the same marks, gets (12 + 16) / 2 = 14.
TEST_F(Moyennes, RecapitulatifCoefficientsParCas)
{
    PreparerTableau(t, TypeTableau::Recapitulatif, 1, 3);
    EcrireColonne(t, 0, 0, "1", {"12", "12", "12"});
    EcrireColonne(t, 0, 1, "M", {nullptr, nullptr, nullptr});
    EcrireColonne(t, 0, 2, "1", {"16", nullptr, "16"});
    // The id in row 21 ties a grade column to its entry in ListeCalculMoy. The "M" column between
    // them gets none.
    for (const auto& [colonne, id] : {std::pair{0, 10}, std::pair{2, 11}}) {
        t.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 20, QStringLiteral("5"));
        t.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 21, QString::number(id));
    }
    ListeCalculMoy = {std::make_shared<TCalculMoy>(1, 10, true, "3"), std::make_shared<TCalculMoy>(1, 11, true, "")};
    ListeCasCalcul = {std::make_shared<TChaineCas>(1, "11")};
    CalculMoyActif = true;
    for (int e = 0; e < 2; ++e)
        t.CalculerMoyenneEleve(e, 0);
    // Marks in both columns: case "11", column 0 weighs 3, column 2 keeps its own.
    EXPECT_EQ(Moyenne(t, 0, 0), 13);
    // A number in one column only: the columns' own coefficients.
    EXPECT_EQ(Moyenne(t, 0, 1), 12);

    CalculMoyActif = false;
    t.CalculerMoyenneEleve(2, 0);
    EXPECT_EQ(Moyenne(t, 0, 2), 14);
}

// A subject earns its weight in credits at 10 or more, or from 6 up when the general average
// reaches 10. In the second case 88 / 8 = 11 admits the 8, giving 3 + 2 + 2 = 7; in the first,
// 9.33 leaves only 3. A bonus earns its factor, so 1 + 2 = 3.
TEST_F(Moyennes, CreditsUniversitaires)
{
    ModeUniversite = true;
    for (int id : {1, 2, 3, 4, 5, 9})
        ListeMatieres.push_back(std::make_shared<TMatiere>(id, id == 9 ? QStringLiteral("ECTS") : QStringLiteral("M%1").arg(id),
                                                           std::array<QString, 5>{}, QStringLiteral("Matière"), 0, 0,
                                                           0, 0, QString()));
    const struct
    {
        const char* nom;
        std::vector<ColonneCas> colonnes;
        double moyenne;
        const char* credits;
    } cas[] = {
        // Fx 10, F 6: the 8 is compensable, the 4 never counts.
        {"moyenne sous Fx", {{"3", "12"}, {"2", "8"}, {"1", "4"}}, 56.0 / 6, " 3 "},
        {"compensation", {{"3", "12"}, {"2", "8"}, {"1", "4"}, {"2", "16"}}, 11, " 7 "},
        // Marks out of x are compared out of 20: 15/40 is 7.5, compensable.
        {"note sur 40", {{"/40", "15"}, {"1", "14"}}, 29.0 / 3, " 1 "},
        {"crédits décimaux", {{"/30", "24"}}, 16, " 1,5 "},
        {"bonus", {{"1", "12"}, {"+*2", "13"}}, 18, " 3 "},
    };
    for (const auto& c : cas) {
        PreparerTableau(t, TypeTableau::SyntheseClasse, 1, 1);
        int i = 0;
        for (const auto& colonne : c.colonnes) {
            EcrireColonne(t, 0, i, colonne.coef, {colonne.note}, QString::number(i + 1));
            ++i;
        }
        // The credits are written into the column whose subject is named ECTS, here id 9. It has
        // no coefficient, so it does not weigh in the average.
        EcrireColonne(t, 0, i, "", {nullptr}, QStringLiteral("9"));
        t.CalculerMoyenneEleve(0, 0);
        // The cell keeps 15 significant digits, so 56 / 6 comes back slightly off and needs a
        // tolerance.
        EXPECT_NEAR(Moyenne(t, 0, 0), c.moyenne, 1e-12) << c.nom;
        EXPECT_EQ(Note(t, 0, i, 0), QString::fromLatin1(c.credits)) << c.nom;
    }
}
