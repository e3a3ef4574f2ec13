// What the table options window stores and enables, without the window.
#include "tableaucalcul.h"

#include "base/fichieroptions.h"
#include "tables/grilletableau.h"
#include "tables/optiontab.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Limits are stored in 8 bits, so the clamp must come before the narrowing: 256 would otherwise
// wrap to 0 instead of giving 20. Text that is not a whole number gives 0, and so does one too
// large for an int, which fails to parse and is not clamped to 20. Surrounding blanks are
// accepted.
TEST(OptionTabSeuils, BornesEntreZeroEtVingt)
{
    const struct
    {
        const char* texte;
        int attendu;
    } cas[] = {{"12", 12}, {"0", 0}, {"20", 20}, {"21", 20}, {"300", 20}, {"256", 20}, {"-5", 0},
               {"abc", 0}, {"", 0},   {"7.5", 0}, {" 9 ", 9},  {"99999999999", 0}};
    for (const auto& c : cas)
        EXPECT_EQ(BornerSeuil(QString::fromLatin1(c.texte)), c.attendu) << c.texte;
}

// The comparison is made on the texts and not on their values, so "08" is not the default "8".
TEST(OptionTabSeuils, ParDefaut)
{
    EXPECT_TRUE(SeuilsSontParDefaut({"15", "12", "10", "8", "5", "0"}));
    EXPECT_FALSE(SeuilsSontParDefaut({"15", "12", "10", "8", "5", "1"}));
    EXPECT_FALSE(SeuilsSontParDefaut({"15", "12", "10", "08", "5", "0"}));
}

// For a Professeur table the entry lock alone turns Neutraliser off. PageCoefficients needs both a
// Recapitulatif table and university mode: the synthesis with that mode on does not get it, nor
// does the summary with it off.
TEST(OptionTabEtat, SelonLeGenreEtLaPeriode)
{
    using T = TypeTableau;
    // Kind, period, periods, locked for entry, university.
    const EtatOptionTab prof = DeciderOptionTab(T::Professeur, 0, 3, false, false);
    EXPECT_TRUE(prof.Neutraliser && prof.Couleur && prof.ControleVisible && prof.Precision && prof.FigerTitres);
    EXPECT_FALSE(prof.AnneeDetaillee || prof.PageCoefficients);
    EXPECT_FALSE(DeciderOptionTab(T::Professeur, 0, 3, true, false).Neutraliser);

    const EtatOptionTab synthese = DeciderOptionTab(T::SyntheseClasse, 1, 3, false, true);
    EXPECT_TRUE(synthese.AnneeDetaillee && synthese.Couleur);
    EXPECT_FALSE(synthese.Neutraliser || synthese.ControleVisible || synthese.PageCoefficients);

    const EtatOptionTab recap = DeciderOptionTab(T::Recapitulatif, 0, 2, false, true);
    EXPECT_TRUE(recap.PageCoefficients);
    EXPECT_FALSE(recap.Couleur || recap.Neutraliser);
    EXPECT_FALSE(DeciderOptionTab(T::Recapitulatif, 0, 2, false, false).PageCoefficients);

    // An exam synthesis: no frozen titles; no precision at its last block.
    EXPECT_FALSE(DeciderOptionTab(T::SyntheseExamen, 1, 2, false, false).FigerTitres);
    EXPECT_TRUE(DeciderOptionTab(T::SyntheseExamen, 1, 2, false, false).Precision);
    // Periods count from 0, so period 2 of 2 is the block after the last period.
    EXPECT_FALSE(DeciderOptionTab(T::SyntheseExamen, 2, 2, false, false).Precision);
    EXPECT_TRUE(DeciderOptionTab(T::SyntheseClasse, 2, 2, false, false).Precision);
}

TEST(OptionTabValeurs, AppliquerPuisRelire)
{
    TGrilleTableau t;
    qvtest::PreparerTableau(t, TypeTableau::Professeur, 2, 1);
    qvtest::EcrireColonne(t, 0, 0, "1", {"12"});
    // Neutraliser is stored for the current period only, so the period is chosen before reading
    // and applying; entry 1 changes and entry 0 does not.
    t.SetPeriodeCourante(1);
    ValeursOptionTab v = LireOptionTab(t);
    EXPECT_EQ(v.Seuils, (std::array<QString, 6>{"15", "12", "10", "8", "5", "0"}));

    v.TitresFiges = true;
    v.Neutraliser = true;
    v.OptionArrondi = 2;
    // The six texts land at indices 1 to 6 of the table's limits, leaving index 0 at 0. Each is
    // clamped on the way, so "300" reads back as "20", and "x" and "-3" as "0".
    v.Seuils = {"18", "300", "11", "x", "4", "-3"};
    v.AfficherRangs = false;
    v.GriserLignes = false;
    v.ExamensDansAnnee = true;
    v.MasquerElevesSupprimes = true;
    v.ControleAppreciations = true;
    v.CouleurExamens = Couleur(0x123456);
    AppliquerOptionTab(t, v);

    EXPECT_TRUE(t.GetTitresFiges());
    EXPECT_TRUE(t.NeutraliserNotes[1]);
    EXPECT_FALSE(t.NeutraliserNotes[0]);
    EXPECT_EQ(t.OptionArrondi, 2);
    // Rounding option 2 also sets the step and the number of decimals, which must agree for 0.25
    // to be shown in full.
    EXPECT_DOUBLE_EQ(t.GetPasArrondi(), 0.25);
    EXPECT_EQ(t.GetNombreDecimales(), 2);
    EXPECT_EQ(t.Seuils, (std::array<uint8_t, 7>{0, 18, 20, 11, 0, 4, 0}));
    EXPECT_EQ(t.CouleurExamens, Couleur(0x123456));
    EXPECT_TRUE(t.ControleAppreciations);

    const ValeursOptionTab relu = LireOptionTab(t);
    EXPECT_EQ(relu.Seuils, (std::array<QString, 6>{"18", "20", "11", "0", "4", "0"}));
    EXPECT_TRUE(relu.Neutraliser && relu.TitresFiges && relu.ExamensDansAnnee && relu.MasquerElevesSupprimes);
    EXPECT_FALSE(relu.AfficherRangs || relu.GriserLignes);
    EXPECT_EQ(relu.OptionArrondi, 2);
}

// For this kind the window's colour is only a display value. Applying must not write it back, or
// opening and confirming the options would replace the table's own colour; the appreciation check
// is ignored in the same way.
TEST(OptionTabValeurs, CouleurEtControleSelonLeGenre)
{
    TGrilleTableau t;
    qvtest::PreparerTableau(t, TypeTableau::Recapitulatif, 1, 1);
    t.CouleurExamens = Couleur(0x00FF00);
    // The kinds without exam periods show the default and keep their own.
    ValeursOptionTab v = LireOptionTab(t);
    EXPECT_EQ(v.CouleurExamens, kCouleurExamensDefaut);
    v.CouleurExamens = Couleur(0x0000FF);
    v.ControleAppreciations = true;
    AppliquerOptionTab(t, v);
    EXPECT_EQ(t.CouleurExamens, Couleur(0x00FF00));
    EXPECT_FALSE(t.ControleAppreciations);
}

} // namespace
