// The checks behind a committed mark, a coefficient given for a column, the
// choice of the neutralised mark and the year texts, on small documents.
#include "commun/basetest.h"
#include "tableaucalcul.h"

#include "base/outils.h"
#include "tables/grilletableau.h"
#include "tables/nombrescellules.h"
#include "tables/saisienotes.h"
#include "tables/vuetableau.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::EcrireColonne;
using qvtest::Moyenne;
using qvtest::PreparerTableau;

namespace {

// Each test gets a document of its own. A test may call PreparerTableau on it several times to go
// from one type of table to another.
class SaisieNotes : public qvtest::BaseTest
{
protected:
    TGrilleTableau t;
};

TEST(VerifierNote, LaNoteContreLeMaximumDeSaColonne)
{
    struct Cas
    {
        const char* coef;
        const char* saisi;
        const char* attendu;
        EtatNote etat;
    };
    // The coefficient sets the maximum: "/10" gives 10, "\10/2" gives 10 as well, and a plain
    // number or an empty text gives 20. The maximum itself is accepted. A comma becomes a point,
    // and a mark above the maximum or below 0 keeps its text with "!!!" added, so "12,5" under
    // "/10" becomes "12.5!!!".
    const Cas cas[] = {
        {"/10", "12,5", "12.5!!!", EtatNote::HorsLimites},
        {"/10", "7,5", "7.5", EtatNote::Valide},
        {"/10", "10", "10", EtatNote::Valide},
        {"\\10/2", "10", "10", EtatNote::Valide},
        {"\\10/2", "10.5", "10.5!!!", EtatNote::HorsLimites},
        {"2", "20", "20", EtatNote::Valide},
        {"2", "20.5", "20.5!!!", EtatNote::HorsLimites},
        {"", "18", "18", EtatNote::Valide},
        {"/0", "25", "25!!!", EtatNote::HorsLimites}, // a refused coefficient keeps 20
        {"/30", "-1", "-1!!!", EtatNote::HorsLimites},
        {"/30", "0", "0", EtatNote::Valide},
        {"1", "abs", "abs", EtatNote::PasNombre},
        {"1", "AB", "AB", EtatNote::PasNombre},
        {"1", "", "", EtatNote::PasNombre},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.coef) + " " + c.saisi);
        QString texte = QString::fromUtf8(c.saisi);
        double valeur = 0;
        // The text is passed by reference and rewritten, so the state and the text are checked
        // separately.
        EXPECT_EQ(VerifierTexteNote(texte, MaximumColonne(QString::fromUtf8(c.coef)), valeur), c.etat);
        EXPECT_EQ(texte, QString::fromUtf8(c.attendu));
    }
}

TEST(VerifierNote, LesCodesDExamenEtLesAppreciationsJointes)
{
    // Case does not matter, but the whole text must be the code: "abs" begins like "ab" and is
    // refused.
    EXPECT_TRUE(EstCodeExamen("ab"));
    EXPECT_TRUE(EstCodeExamen("Nn"));
    EXPECT_TRUE(EstCodeExamen("DI"));
    EXPECT_FALSE(EstCodeExamen("abs"));

    Options.NombreMaxColonnes = qvtest::M;
    TGrilleTableau t;
    // The result has three parts whatever comes in: missing ones are added empty and a fourth one
    // is dropped.
    EXPECT_EQ(JoindreAppreciation(t, ""), "/ -- // -- /");
    EXPECT_EQ(JoindreAppreciation(t, "Bien"), "Bien/ -- // -- /");
    EXPECT_EQ(JoindreAppreciation(t, "a/ -- /b"), "a/ -- /b/ -- /");
    EXPECT_EQ(JoindreAppreciation(t, "a/ -- /b/ -- /c/ -- /d"), "a/ -- /b/ -- /c");
}

TEST_F(SaisieNotes, UnCoefficientEcritEstNormalise)
{
    // The last two arguments are the number of periods and the number of students.
    PreparerTableau(t, TypeTableau::Professeur, 3, 2);
    struct Cas
    {
        const char* saisi;
        const char* attendu;
    };
    // Decimals beyond the second are cut, not rounded: "1.256" gives "1.25" and "1.999" gives
    // "1.99". Working on the text matters because 4.1 x 100 is slightly under 410 in a double, and
    // cutting that would give 4.09. An exponent is worked out first: "1.2345e1" is 12.345, hence
    // "12.34".
    const Cas cas[] = {
        {"2,5", "2.5"}, {"1.256", "1.25"}, {" 3 ", "3"}, {".5", "0.5"}, {"", "0"},
        {"1.25", "1.25"}, {"/15", "/15"}, {"+*2", "+*2"}, {"m", "M"}, {"\\10/2", "\\10/2"},
        // Cut on the text, not through a double.
        {"4,1", "4.1"}, {"2.05", "2.05"}, {"5.01", "5.01"}, {"4.109", "4.10"}, {"1.999", "1.99"},
        {"2.500", "2.500"}, {"1.2345e1", "12.34"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisi);
        // After the typed text come the old coefficient, which is returned on a refusal, and those
        // of the left and right neighbours, which matter for "M".
        EXPECT_EQ(VerifierCoefficient(t, 0, 1, QString::fromUtf8(c.saisi), "1", "1", "1"),
                  QString::fromUtf8(c.attendu));
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
    // What the cut leaves is a coefficient the averages can read.
    double valeur = 0, coef = 0, autre = 0;
    // Starts at a value that is not expected, so the 0 checked below must have been written by the
    // call.
    uint8_t genre = 9;
    EXPECT_TRUE(AnalyserCoefficient(VerifierCoefficient(t, 0, 1, "1.256", "1", "1", "1"), valeur, genre, coef, autre));
    EXPECT_EQ(genre, 0);
    EXPECT_DOUBLE_EQ(valeur, 1.25);
    // The column is covered by the file.
    EXPECT_EQ(t.GetLargeurFichier(), 2);
}

TEST_F(SaisieNotes, LesGrandsCoefficientsFontPoserLesQuestionsDansLOrdre)
{
    PreparerTableau(t, TypeTableau::Professeur, 3, 2);
    // 30: was "/30" meant?
    messages->AjouterReponse(ReponseMessage::Oui);
    // The answer is queued before the call that asks the question. Yes turns 30 into "/30"; no,
    // further down, keeps it as typed.
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "30", "2", "", ""), "/30");
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Textes().front(), "30 est un coefficient très grand et inhabituel. Vous avez peut-être voulu "
                                          "taper '/30'. Voulez-vous corriger ?");
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Non);
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "30", "2", "", ""), "30");
    messages->Vider();
    // "/60": correct it?
    messages->AjouterReponse(ReponseMessage::Oui);
    // "re" is not a coefficient: it tells the caller that the user wants to correct the entry.
    // Callers have to test for it before they store the result.
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "/60", "2", "", ""), "re");
    EXPECT_EQ(messages->Textes().front(),
              "/60 est un coefficient très grand et inhabituel. Voulez-vous corriger ?");
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Non);
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "/60", "2", "", ""), "/60");
    messages->Vider();
    // 19 and "/50" are usual.
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "19", "2", "", ""), "19");
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "/50", "2", "", ""), "/50");
    EXPECT_TRUE(messages->Messages().isEmpty());
    // A text that is no coefficient gives the old one back, or "0".
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "abc", "2", "", ""), "2");
    EXPECT_EQ(VerifierCoefficient(t, 0, 0, "abc", "", "", ""), "0");
    EXPECT_EQ(messages->Textes().front(), "abc n'est pas un coefficient correct. ");
}

TEST_F(SaisieNotes, LeCoefficientMEtLesRefusParGenre)
{
    PreparerTableau(t, TypeTableau::Professeur, 3, 2);
    // Periods are numbered from 0, so their count, 3 here, is the index of the year that follows
    // them.
    const int annee = t.GetNombrePeriodes();
    struct Cas
    {
        const char* nom;
        int periode;
        int colonne;
        const char* gauche;
        const char* droite;
        const char* attendu;
        const char* message;
    };
    // Sub-subjects 2 and 3, main subject 4.
    QString marques(qvtest::M, QLatin1Char(' '));
    // One character per column, a star for a sub-subject. The first column after a run of stars, 4
    // here, is the main subject of that group.
    marques[2] = QLatin1Char('*');
    marques[3] = QLatin1Char('*');
    t.SetMarquesSousMatieres(0, marques);
    t.SetPeriodeCourante(0);
    // An "M" column averages the marks to its left, so it is refused in a first column. It is also
    // refused beside another "M" and in a group of sub-subjects. A refusal returns the old
    // coefficient "2" with a single message.
    const Cas cas[] = {
        {"première colonne", 0, 0, "", "1", "2", "Le coefficient 'M' ne peut pas être saisi dans une première colonne. "},
        {"voisine M à gauche", 0, 6, "M", "1", "2", "Le coefficient 'M' ne peut pas être saisi dans cette colonne. "},
        {"voisine M à droite", 0, 6, "1", "M", "2", "Le coefficient 'M' ne peut pas être saisi dans cette colonne. "},
        {"sous-matière", 0, 2, "1", "1", "2", "Le coefficient 'M' ne peut pas être saisi dans cette colonne. "},
        {"matière principale", 0, 4, "1", "1", "2",
         "M n'est pas un coefficient correct pour cette matière principale. Saisir un coefficient entier ou décimal."},
        {"accepté", 0, 6, "1", "1", "M", nullptr},
        {"accepté dans l'année d'un tableau", annee, 6, "1", "1", "M", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages->Vider();
        EXPECT_EQ(VerifierCoefficient(t, c.periode, c.colonne, "M", "2", c.gauche, c.droite), c.attendu);
        if (c.message) {
            ASSERT_EQ(messages->Messages().size(), 1);
            EXPECT_EQ(messages->Textes().front(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(messages->Messages().isEmpty());
        }
    }
    // A main subject without a coefficient takes "1".
    messages->Vider();
    // "/20" is refused for a main subject and there is no old coefficient to return, so "1" takes
    // its place, where an ordinary column would get "0".
    EXPECT_EQ(VerifierCoefficient(t, 0, 4, "/20", "", "1", "1"), "1");

    // A class synthesis refuses "M" in the year, changing an "M" column there,
    // and the kinds out of a maximum.
    PreparerTableau(t, TypeTableau::SyntheseClasse, 3, 2);
    const int an = t.GetNombrePeriodes();
    messages->Vider();
    // Column 3 in the year of a synthesis, where a teacher's table accepted "M" above. The
    // restriction depends on the type of the table.
    EXPECT_EQ(VerifierCoefficient(t, an, 3, "M", "2", "1", "1"), "2");
    EXPECT_EQ(messages->Textes().front(), "Le coefficient 'M' ne peut pas être saisi dans la période \"Année\". Vous "
                                          "devez le saisir dans une des périodes de notation.");
    messages->Vider();
    EXPECT_EQ(VerifierCoefficient(t, an, 3, "2", "M", "1", "1"), "M");
    EXPECT_EQ(messages->Textes().front(),
              "Impossible de modifier une colonne ayant un coefficient 'M' dans la période \"Année\". ");
    messages->Vider();
    EXPECT_EQ(VerifierCoefficient(t, 0, 3, "/20", "2", "1", "1"), "2");
    EXPECT_EQ(messages->Textes().front(),
              "Action impossible : Le coefficient /20 n'est pas valide dans une synthèse. Les coefficients acceptés "
              "sont les coefficients entiers, décimaux, 'M' et '+'.'");
    // 30 in a synthesis: no "/60" question, the "/30" one, then the refusal.
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    // Yes turns 30 into "/30", which a synthesis does not accept, so the old "2" comes back after
    // two messages: the question and the refusal.
    EXPECT_EQ(VerifierCoefficient(t, 0, 3, "30", "2", "1", "1"), "2");
    EXPECT_EQ(messages->Messages().size(), 2);
    messages->Vider();
    EXPECT_EQ(VerifierCoefficient(t, 0, 3, "/60", "2", "1", "1"), "2");
    EXPECT_EQ(messages->Messages().size(), 1); // the refusal only
    messages->Vider();
    EXPECT_EQ(VerifierCoefficient(t, 0, 3, "+", "2", "1", "1"), "+");
    EXPECT_EQ(VerifierCoefficient(t, 0, 3, "1,5", "2", "1", "1"), "1.5");
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// ---- Neutralised marks ------------------------------------------------------------

TEST_F(SaisieNotes, LaNoteANeutraliserEstLaPlusBasseSurVingt)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 5);
    EcrireColonne(t, 0, 0, "1", {"8", "9", "AB", "12", "5"});
    EcrireColonne(t, 0, 1, "2", {"14", "9", "NN", "12", "15"});
    EcrireColonne(t, 0, 2, "/10", {"6", "9", nullptr, "8", "1"}); // 12, 18, -, 16, 2 out of 20
    EcrireColonne(t, 0, 3, "M", {"1", "1", nullptr, "1", "0"});   // an average column never counts
    EcrireColonne(t, 0, 4, "", {nullptr, nullptr, nullptr, nullptr, "0"}); // nor a refused coefficient
    struct Cas
    {
        int eleve;
        int colonne;
    };
    // Marks are compared out of 20. Student 0 has 8, 14 and 12, so column 0. Students 1 and 3 have
    // equal lowest marks in columns 0 and 1, and column 1 is taken. Student 2 has codes and no
    // number, hence -1. Student 4 has 5, 15 and 2, so column 2, in spite of the zeros in the two
    // columns that do not count.
    const Cas cas[] = {{0, 0}, {1, 1}, {2, -1}, {3, 1}, {4, 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.eleve);
        EXPECT_EQ(ColonneANeutraliser(t, 0, c.eleve, 5), c.colonne);
    }
    // 8, 14, 6: the 8 out, (14 x 2 + 6) / (2 + 0.5).
    EXPECT_FALSE(PeriodeANotesNeutralisees(t, 0));
    t.SetLargeurFichier(5);
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves, "*8");
    EXPECT_TRUE(PeriodeANotesNeutralisees(t, 0));
    CalculerMoyenneEleveFenetre(t, 0, 0);
    // 34 / 2.5 = 13.6. The mark under "/10" weighs 0.5 because its maximum is half of 20. With the
    // 8 still counted the result would be 42 / 3.5 = 12.
    EXPECT_NEAR(Moyenne(t, 0, 0), 13.6, 1e-9);
    // A neutralised mark is no number: the next lowest would be chosen.
    EXPECT_EQ(ColonneANeutraliser(t, 0, 0, 5), 2);
    // A star before a code is no neutralised mark.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves, "*AB");
    EXPECT_FALSE(PeriodeANotesNeutralisees(t, 0));
}

TEST_F(SaisieNotes, UnGroupeEtUneColonneMoyenneALaFenetre)
{
    PreparerTableau(t, TypeTableau::Professeur, 1, 2);
    EcrireColonne(t, 0, 0, "1", {"AB", "12"});
    EcrireColonne(t, 0, 1, "1", {"NN", "14"});
    EcrireColonne(t, 0, 2, "M", {"old", "old"});
    // The window says why the column has no average; the document keeps it.
    t.CalculerMoyenneEleve(0, 0);
    // The document's own calculation leaves the column alone when the group has no number. The
    // window's version writes a code there, and of "AB" and "NN" it is the later one. For the
    // other student both marks are numbers: (12 + 14) / 2 = 13.
    EXPECT_EQ(qvtest::Note(t, 0, 2, 0), "old");
    CalculerMoyenneEleveFenetre(t, 0, 0);
    EXPECT_EQ(qvtest::Note(t, 0, 2, 0), "NN");
    CalculerMoyenneEleveFenetre(t, 1, 0);
    EXPECT_NEAR(ConvertirEnReel(qvtest::Note(t, 0, 2, 1)), 13, 1e-9);

    // Class averages of a group: the main column takes their weighted mean.
    PreparerTableau(t, TypeTableau::SyntheseClasse, 1, 1);
    EcrireColonne(t, 0, 0, "1", {"10"});
    EcrireColonne(t, 0, 1, "3", {"14"});
    EcrireColonne(t, 0, 2, "1", {nullptr});
    QString marques(qvtest::M, QLatin1Char(' '));
    // Columns 0 and 1 are the sub-subjects, which makes column 2 their main subject.
    marques[0] = marques[1] = QLatin1Char('*');
    t.SetMarquesSousMatieres(0, marques);
    // Grid row 3 holds the class average of a column, which this calculation reads instead of the
    // students' marks.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 3, "10");
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 3, "14");
    double v = 0;
    // (10 x 1 + 14 x 3) / (1 + 3) = 13. The value is returned and also stored as the average of
    // the main column.
    ASSERT_TRUE(CalculerMoyenneClasseGroupe(t, 0, 2, v));
    EXPECT_DOUBLE_EQ(v, 13);
    EXPECT_DOUBLE_EQ(ConvertirEnReel(t.GetMoyenneColonne(0, 2)), 13);
    EXPECT_FALSE(CalculerMoyenneClasseGroupe(t, 0, 1, v)); // column 1 closes no group
}

// ---- Year texts -------------------------------------------------------------------

TEST(DemiPoint, ArrondiAuDemiPointSuperieur)
{
    // A value already on a half point stays, the others go up to the next one: 12.1 gives 12.5 and
    // even 0.01 gives 0.5.
    const std::pair<double, double> cas[] = {{12.1, 12.5}, {12, 12}, {12.6, 13}, {12.5, 12.5}, {0.01, 0.5},
                                             {(11.2 + 12.1 + 13) / 3, 12.5}};
    for (const auto& [valeur, attendu] : cas)
        EXPECT_DOUBLE_EQ(ArrondirDemiPointSuperieur(valeur), attendu) << valeur;
}

TEST_F(SaisieNotes, LaMoyenneAnnuelleDUneSyntheseDExamenAuDemiPoint)
{
    PreparerTableau(t, TypeTableau::SyntheseExamen, 3, 4);
    t.SetNombreDecimales(2);
    t.SetPasArrondi(0.01);
    // Two decimals, a step of 0.01 and option 4 differ from what the guard sets, so the checks at
    // the end can see that they came back.
    t.OptionArrondi = 4;
    for (int p = 0; p < 3; ++p)
        EcrireColonne(t, p, 0, "1", {p == 0 ? "11.2" : p == 1 ? "12.1" : "13", "12", p == 2 ? "12.6" : "12.6",
                                     p == 0 ? "AB" : nullptr});
    {
        // The guard changes the document's rounding for the length of this block and restores it
        // on leaving. Student 0 has 11.2, 12.1 and 13, a mean of 12.1, shown as 12.5.
        const GardeArrondiDemiPoint garde(t, true);
        EXPECT_EQ(t.GetNombreDecimales(), 1);
        EXPECT_EQ(t.OptionArrondi, 2);
        EXPECT_EQ(TexteAnneeMatiere(t, 0, 0, true), "  12.5");
        EXPECT_EQ(TexteAnneeMatiere(t, 0, 1, true), "  12.0");
        EXPECT_EQ(TexteAnneeMatiere(t, 0, 2, true), "  13.0");
        // Only a code: the last period's cell, here empty.
        EXPECT_EQ(TexteAnneeMatiere(t, 0, 3, true), "");
    }
    EXPECT_EQ(t.GetNombreDecimales(), 2);
    EXPECT_DOUBLE_EQ(t.GetPasArrondi(), 0.01);
    EXPECT_EQ(t.OptionArrondi, 4);
}

TEST_F(SaisieNotes, LaMoyenneAnnuelleDUneSyntheseDeClasse)
{
    PreparerTableau(t, TypeTableau::SyntheseClasse, 2, 3);
    EcrireColonne(t, 0, 0, "1", {"X", "AB", "10"});
    EcrireColonne(t, 1, 0, "1", {"12", nullptr, "13"});
    // With the last argument true, a code in a period wins over the marks of the others; with
    // false it is ignored and 12 alone makes the average. A student with a code and no mark gets
    // the code, here "AB", unlike in the exam synthesis above.
    EXPECT_EQ(TexteAnneeMatiere(t, 0, 0, true), "X");
    EXPECT_EQ(TexteAnneeMatiere(t, 0, 0, false), "  12.0");
    EXPECT_EQ(TexteAnneeMatiere(t, 0, 1, true), "AB");
    EXPECT_EQ(TexteAnneeMatiere(t, 0, 2, true), "  11.5");
}

TEST(AnneeDetaillee, LaLigneDeChaquePeriodeEtDeLAnnee)
{
    // Two normal periods: three lines per student, the year's last.
    const int nn = 2;
    const int K = nn + 1;
    EXPECT_EQ(LigneAnneeDetaillee(0, nn, 0), 0);
    EXPECT_EQ(LigneAnneeDetaillee(0, nn, nn), 2);
    // Student times lines per student plus period: 3 x 3 + 1 = 10.
    EXPECT_EQ(LigneAnneeDetaillee(3, nn, 1), 10);
    for (int e = 0; e < 4; ++e) {
        for (int k = 0; k <= nn; ++k) {
            const int ligne = LigneAnneeDetaillee(e, nn, k);
            // The two functions used here go back from a line to its student and its kind, so they
            // take K, the lines per student, and not the number of periods.
            EXPECT_EQ(EleveDeLigneAnnee(ligne, K), e);
            EXPECT_EQ(EstLigneAnnee(ligne, K), k == nn);
        }
    }
}

} // namespace
