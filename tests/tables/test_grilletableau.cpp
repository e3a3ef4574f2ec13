/*
 * Checks how a document grid keeps its settings as text in fixed cells of its own matrix: typed
 * setters format a value into a cell, and getters parse it back or fall back on a default. Many
 * tests therefore plant raw text with SetCellule and read it through a getter, or set a value and
 * look at the cell. Other settings are plain fields, which matter for the reset. The fixture fixes
 * the column limit, the default report-card period and the clock, because cell positions and
 * defaults depend on them.
 */
#include "tables/grilletableau.h"

#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "platform/boitemessage.h"
#include "platform/horloge.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

using qv::TGrilleTableau;
using qv::TypeTableau;

namespace {

using qvtest::M;

// Cell positions in these tests are computed from M, so the global column limit must equal M
// before a grid is built. SetUp also puts the report-card option back to 0, since one test changes
// it.
class GrilleTableauTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qv::Options.NombreMaxColonnes = M;
        qv::Options.PeriodeBulletinParDefaut = 0;
    }

    const QDate aujourdhui { 2013, 3, 14 };
    // Stops the clock on the same day as aujourdhui; unreadable or new dates fall back on that
    // day.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2013, 3, 14), QTime(10, 0))};
    qvtest::BoitesEnregistrees messages;
};

TEST_F(GrilleTableauTest, DocumentNeuf)
{
    TGrilleTableau t;
    EXPECT_EQ(t.GetVersion(), 121109);
    EXPECT_EQ(t.GetTypeTableau(), TypeTableau::NonDefini);
    EXPECT_EQ(t.GetNombrePeriodes(), 0);
    EXPECT_EQ(t.GetPeriodeCourante(), 0);
    EXPECT_EQ(t.GetNombreDecimales(), 1);
    // The step is stored as text padded on the left to six characters, with as many decimals as
    // the table uses.
    EXPECT_EQ(t.GetCellule(0, 5), QStringLiteral("   0.1"));
    EXPECT_DOUBLE_EQ(t.GetPasArrondi(), 0.1);
    EXPECT_EQ(t.OptionArrondi, 3);
    EXPECT_EQ(t.GetCellule(0, 6), QStringLiteral("0;0"));
    // Zeros were never written into the empty cells...
    for (auto [col, row] :
        { std::pair { 1, 1 }, { 0, 2 }, { 0, 3 }, { 1, 3 }, { 1, 6 }, { M + 4, 1 }, { M + 5, 1 } })
        EXPECT_EQ(t.GetCellule(col, row), QString()) << col << "," << row;
    // ...but the report-card period always writes.
    EXPECT_EQ(t.GetCellule(M + 6, 6), QStringLiteral("0"));
    // With no periods the last one is 0 - 1 = -1, and the stored 0 reads as that.
    EXPECT_EQ(t.GetPeriodeBulletin(), -1);
    // Chart heights stored as 0 read as their defaults.
    EXPECT_EQ(t.GetCellule(M + 4, 2), QStringLiteral("0/0"));
    // One cell holds two heights as "first/second". A 0 in either half stands for the default, 16
    // for position and evolution, 12 for levels.
    EXPECT_EQ(t.GetHauteurGraphPosition(), 16);
    EXPECT_EQ(t.GetHauteurGraphPosition2(), 16);
    EXPECT_EQ(t.GetHauteurGraphEvolution(), 16);
    EXPECT_EQ(t.GetHauteurGraphEvolution2(), 16);
    EXPECT_EQ(t.GetHauteurGraphNiveaux(), 12);
    EXPECT_EQ(t.GetHauteurGraphNiveaux2(), 12);
    EXPECT_EQ(t.GetCellule(M + 4, 20), QStringLiteral("14/03/2013"));
    EXPECT_EQ(t.GetDateFin(), aujourdhui);
    EXPECT_FALSE(t.GetTitresFiges());
    EXPECT_EQ(t.CouleurExamens, 0xD7FFFF);
    EXPECT_TRUE(t.GriserLignes);
    EXPECT_TRUE(t.AfficherRangs);
    EXPECT_EQ(t.Seuils[1], 0);
}

TEST_F(GrilleTableauTest, TextesDeVersion)
{
    struct Cas
    {
        const char* cellule;
        int version;
    };
    // Known product texts map to fixed numbers and a bare number is taken as it stands. Other text
    // gives 0, as does a known text in another case.
    const Cas cas[] = { { "Quarvelo 22.0", 1202 }, { "Quarvelo 21.1", 1002 }, { "Quarvelo 5.20", 1000 },
        { "Note 3.0", 0 }, { "120900", 120900 }, { "quarvelo 21.1", 0 }, { "", 0 } };
    TGrilleTableau t;
    for (const Cas& c : cas) {
        t.SetCellule(0, 0, QString::fromUtf8(c.cellule));
        EXPECT_EQ(t.GetVersion(), c.version) << c.cellule;
    }
    t.SetVersion();
    EXPECT_EQ(t.GetCellule(0, 0), QStringLiteral("121109"));
}

TEST_F(GrilleTableauTest, EntierJamaisZeroDansUneCaseVide)
{
    struct Cas
    {
        const char* avant;
        int valeur;
        const char* apres;
    };
    // A 0 is written over existing text but not into an empty cell, so that unused cells stay
    // empty. Over "abc", 0 replaces the text while -255 leaves it alone.
    const Cas cas[] = { { "", 0, "" }, { "5", 0, "0" }, { "", 3, "3" }, { "7", 7, "7" }, { "abc", 0, "0" },
        { "abc", -255, "abc" }, { "-3", -3, "-3" } };
    TGrilleTableau t;
    for (const Cas& c : cas) {
        t.SetCellule(M + 4, 1, QString::fromUtf8(c.avant));
        t.SetIdClasse(c.valeur);
        EXPECT_EQ(t.GetCellule(M + 4, 1), QString::fromUtf8(c.apres)) << c.avant << " <- " << c.valeur;
    }
    t.SetCellule(7, 30, QString());
    // The general setter follows the same rule at an arbitrary cell, not only the one behind
    // SetIdClasse.
    t.SetCelluleEntier(7, 30, 0);
    EXPECT_EQ(t.GetCellule(7, 30), QString());
}

TEST_F(GrilleTableauTest, PeriodeCouranteEtPeriodeBulletin)
{
    TGrilleTableau t;
    t.SetNombrePeriodes(3);
    struct Cas
    {
        const char* cellule;
        int periode;
    };
    // With 3 periods the valid values run from 0 to 3, where 3 is the year. "4" is out of range
    // and "x" is no number, so both read as 0.
    for (const Cas c : { Cas { "3", 3 }, Cas { "4", 0 }, Cas { "2", 2 }, Cas { "x", 0 } }) {
        t.SetCellule(0, 3, QString::fromUtf8(c.cellule));
        EXPECT_EQ(t.GetPeriodeCourante(), c.periode) << c.cellule;
    }

    t.SetPeriodeCourante(1);
    struct CasBulletin
    {
        const char* cellule;
        uint8_t defaut;
        int periode;
    };
    // A number in the cell wins over the option, even 0, and is capped at the last period: 7 gives
    // 2. An empty cell takes the option, which counts from 1: 2 gives period 1, and 9 is capped at
    // 2. An option of 0 means the current period, here 1.
    const CasBulletin cas[] = { { "7", 0, 2 }, { "0", 2, 0 }, { "", 2, 1 }, { "", 9, 2 }, { "", 0, 1 } };
    for (const CasBulletin& c : cas) {
        qv::Options.PeriodeBulletinParDefaut = c.defaut;
        t.SetCellule(M + 6, 6, QString::fromUtf8(c.cellule));
        EXPECT_EQ(t.GetPeriodeBulletin(), c.periode) << c.cellule << " / " << int(c.defaut);
    }
    // The year as current period is capped at the last period.
    qv::Options.PeriodeBulletinParDefaut = 0;
    t.SetPeriodeCourante(3);
    EXPECT_EQ(t.GetPeriodeBulletin(), 2);
    // The cell is empty at this point, and 0 must still be written: left empty, it would hand the
    // choice back to the option.
    t.SetPeriodeBulletin(0);
    EXPECT_EQ(t.GetCellule(M + 6, 6), QStringLiteral("0"));
}

TEST_F(GrilleTableauTest, PeriodesDeSimulation)
{
    TGrilleTableau t;
    t.SetNombrePeriodes(3);
    t.SetNombreSimulations(1);
    // 3 periods less 1 simulation leave periods 0 and 1 as normal ones, so period 2 is the
    // simulation.
    ASSERT_EQ(t.GetNombrePeriodesNormales(), 2);
    ASSERT_TRUE(t.SetTypePeriode(2, 2));
    const int cellule = TGrilleTableau::DebutBloc(2) + M + 6;
    struct Cas
    {
        const char* texte;
        int modele, source;
    };
    // The text is "model/source". A missing model, or a text with no slash, gives -1; a missing
    // source gives 0. A source of 9 is capped at 3, the year, and "1/2", which names the
    // simulation's own period as its source, reads as 3 too.
    const Cas cas[] = { { "2/9", 2, 3 }, { "/1", -1, 1 }, { "4/0", 4, 0 }, { "4", -1, 0 }, { "4/", 4, 0 },
        { "1/2", 1, 3 } };
    for (const Cas& c : cas) {
        t.SetCellule(cellule, 10, QString::fromUtf8(c.texte));
        EXPECT_EQ(t.GetModeleSimulation(2), c.modele) << c.texte;
        EXPECT_EQ(t.GetSourceSimulation(2), c.source) << c.texte;
    }

    // Period 1's model cell is the number of simulations: such a period is
    // refused, and the number stays what it was.
    TGrilleTableau u;
    u.SetNombrePeriodes(2);
    u.SetNombreSimulations(1);
    // The refusal is reported by the return value and one message box, not by an exception. Period
    // 1 keeps type 0.
    EXPECT_FALSE(u.SetTypePeriode(1, 2));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages().at(0).texte.startsWith(QStringLiteral("Action impossible : ")));
    EXPECT_EQ(u.GetTypePeriode(1), 0);
    EXPECT_EQ(u.GetNombreSimulations(), 1);
    EXPECT_EQ(u.GetModeleSimulation(1), -1);
    // The same period accepts type 1: the clash concerns type 2 alone, which needs the model cell.
    EXPECT_TRUE(u.SetTypePeriode(1, 1));
    EXPECT_EQ(u.GetCellule(TGrilleTableau::DebutBloc(1) + M + 5, 4), QStringLiteral("1"));
}

TEST_F(GrilleTableauTest, TypesDePeriode)
{
    TGrilleTableau t;
    t.SetTypePeriode(0, 0);
    EXPECT_EQ(t.GetCellule(M + 5, 4), QStringLiteral("0")); // always written
    t.SetTypePeriode(3, 3);
    // A stored 3 reads as 1 by default; passing true gives the number actually stored.
    EXPECT_EQ(t.GetTypePeriode(3), 1);
    EXPECT_EQ(t.GetTypePeriode(3, true), 3);
    // Blocks are M + 5 columns wide, so block 3 starts 3 * (M + 5) columns after block 0 and its
    // type sits at the same offset, M + 5.
    EXPECT_EQ(t.GetCellule(3 * (M + 5) + M + 5, 4), QStringLiteral("3"));
}

TEST_F(GrilleTableauTest, HauteursDesGraphiques)
{
    TGrilleTableau t;
    t.SetCellule(M + 4, 2, QString());
    // Setting one height rewrites the whole pair, so the absent second half is filled with its
    // default, 16.
    t.SetHauteurGraphPosition(20);
    EXPECT_EQ(t.GetCellule(M + 4, 2), QStringLiteral("20/16"));
    t.SetHauteurGraphPosition2(9);
    EXPECT_EQ(t.GetCellule(M + 4, 2), QStringLiteral("20/9"));
    EXPECT_EQ(t.GetHauteurGraphPosition(), 20);
    EXPECT_EQ(t.GetHauteurGraphPosition2(), 9);

    t.SetHauteurGraphNiveaux2(30); // over the reset's 0/0
    EXPECT_EQ(t.GetCellule(M + 5, 3), QStringLiteral("12/30"));
    // Text without a slash is not a pair: even the first height falls back to 16 instead of
    // reading 25.
    t.SetCellule(M + 5, 2, QStringLiteral("25"));
    EXPECT_EQ(t.GetHauteurGraphEvolution(), 16);
    EXPECT_EQ(t.GetHauteurGraphEvolution2(), 16);
    t.SetCellule(M + 5, 2, QStringLiteral("25/18"));
    EXPECT_EQ(t.GetHauteurGraphEvolution(), 25);
    EXPECT_EQ(t.GetHauteurGraphEvolution2(), 18);
}

TEST_F(GrilleTableauTest, PasDArrondi)
{
    struct Cas
    {
        int decimales;
        double pas;
        const char* texte;
        double relu;
    };
    // The step is rounded to the table's decimals when written and read back from that text. With
    // one decimal 0.25 becomes "0.3" and stays 0.3; with two it survives.
    const Cas cas[] = { { 1, 0.25, "   0.3", 0.3 }, { 2, 0.25, "  0.25", 0.25 }, { 0, 1, "     1", 1 },
        { 1, 0.5, "   0.5", 0.5 }, { 2, 0.01, "  0.01", 0.01 } };
    TGrilleTableau t;
    for (const Cas& c : cas) {
        t.SetNombreDecimales(c.decimales);
        t.SetPasArrondi(c.pas);
        EXPECT_EQ(t.GetCellule(0, 5), QString::fromUtf8(c.texte)) << c.pas;
        EXPECT_DOUBLE_EQ(t.GetPasArrondi(), c.relu) << c.pas;
    }
    t.SetCellule(0, 5, QStringLiteral("pas"));
    EXPECT_EQ(t.GetPasArrondi(), -1);
}

TEST_F(GrilleTableauTest, DatesEtTexte)
{
    TGrilleTableau t;
    struct Cas
    {
        const char* texte;
        QDate date;
    };
    // 31 February does not exist and reads as today, like empty text or a word. Days and months
    // are accepted without a leading zero, though the setter below writes them with one.
    const Cas cas[] = { { "31/02/2005", aujourdhui }, { "", aujourdhui }, { "demain", aujourdhui },
        { "05/03/2006", QDate(2006, 3, 5) }, { "5/3/2006", QDate(2006, 3, 5) } };
    for (const Cas& c : cas) {
        t.SetCellule(M + 4, 21, QString::fromUtf8(c.texte));
        EXPECT_EQ(t.GetDateFin(), c.date) << c.texte;
    }
    t.SetDateDebut(QDate(2012, 9, 4));
    EXPECT_EQ(t.GetCellule(M + 4, 20), QStringLiteral("04/09/2012"));

    t.SetResponsable(QStringLiteral("M. Dupré"));
    EXPECT_EQ(t.GetResponsable(), QStringLiteral("M. Dupré"));
    t.SetTitresFiges(true);
    // The flag is stored as "x" for true and an empty cell for false.
    EXPECT_EQ(t.GetCellule(M + 6, 0), QStringLiteral("x"));
    EXPECT_TRUE(t.GetTitresFiges());
    t.SetTitresFiges(false);
    EXPECT_EQ(t.GetCellule(M + 6, 0), QString());
}

TEST_F(GrilleTableauTest, ReinitialiserRepartDeZero)
{
    TGrilleTableau t;
    t.SetNombrePeriodes(3);
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    // Row 200 lies beyond the 62 announced rows, so a reset that went by the counts would leave
    // this text behind.
    t.SetCellule(5, 200, QStringLiteral("ancienne note"));
    t.SetCellule(3 * (M + 5) + 7, 22, QStringLiteral("12"));
    t.NomTableau = QStringLiteral("3e A");
    t.Seuils[1] = 15;
    t.GriserLignes = false;
    t.MasquerElevesSupprimes = true;
    t.Examen4e = true;
    t.SeuilsGrades1 = { 1, 2, 3, 4 };
    t.LibellesGrades1[3] = QStringLiteral("Très bien");
    t.SeuilsGrades2[3] = 7;
    t.Reinitialiser();
    EXPECT_EQ(t.GetCellule(5, 200), QString());
    EXPECT_EQ(t.GetCellule(3 * (M + 5) + 7, 22), QString());
    EXPECT_EQ(t.GetNombrePeriodes(), 0);
    EXPECT_EQ(t.GetTypeTableau(), TypeTableau::NonDefini);
    EXPECT_TRUE(t.NomTableau.isEmpty());
    EXPECT_EQ(t.Seuils[1], 0);
    EXPECT_TRUE(t.GriserLignes);
    // These wait for the next load.
    EXPECT_TRUE(t.MasquerElevesSupprimes);
    EXPECT_TRUE(t.Examen4e);
    // The first three thresholds are cleared while the fourth keeps its 4, like its label. The
    // second set does not follow this: its fourth value goes back to 0.
    EXPECT_EQ(t.SeuilsGrades1, (std::array<double, 4> { 0, 0, 0, 4 }));
    EXPECT_EQ(t.LibellesGrades1[3], QStringLiteral("Très bien"));
    EXPECT_EQ(t.SeuilsGrades2[3], 0);
    EXPECT_EQ(t.NombreLignes(), 62);
}

} // namespace
