/*
 * Tests how the print layout of a report card (flags, texts, column widths) is read from a table
 * file and then adapted to a period's type. The first two tests build cells, write them as a file
 * and load it through the fixture's Charger, to see how a short options string is completed. The
 * others fill a TGrilleTableau in memory, set the type of its second period with DeuxPeriodes,
 * call AdapterMiseEnPageExamen and compare the layout arrays. That call rewrites the table it is
 * given, so what was there before has to be copied or known beforehand.
 */
#include "commun/basetest.h"
#include "printing/fichiertableautest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "printing/miseenpagebulletin.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

using namespace qv;
using namespace qvtest;

namespace {

// Fixture that puts MTest in the global Options as the maximum column count, the same constant the
// tests use to address option cells.
class MiseEnPageBulletinTest : public BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = MTest;
        CheminTemp = dossier.chemin() + "temp";
    }
    void TearDown() override
    {
        CheminTemp.clear();
        BaseTest::TearDown();
    }

    // Loads the file Nom from the test directory into t. The paths and names are set after
    // Reinitialiser so that they are in place when ChargerFichier runs. Since libre starts false
    // and etat starts at Charge, success needs the call to set libre and to leave or put etat at
    // Charge.
    bool Charger(TGrilleTableau& t, const QString& Nom)
    {
        t.Reinitialiser();
        t.Chemin = dossier.fichier(Nom);
        t.NomDossier = QStringLiteral("D");
        t.NomTableau = QStringLiteral("T");
        bool libre = false;
        EtatChargement etat = EtatChargement::Charge;
        t.ChargerFichier(libre, etat, false, CheminTemp + QLatin1Char(' '), true);
        return libre && etat == EtatChargement::Charge;
    }

    // A synthesis of two periods, the second of type Type.
    static void DeuxPeriodes(TGrilleTableau& t, int Type)
    {
        // Block 1 is the second period, as periods count from 0. Type 0 leaves the layout alone,
        // while 1 and 2 bring in the exam layout.
        t.SetCellule(TGrilleTableau::DebutBloc(1) + MTest + 5, 4, QString::number(Type));
    }

    // Built before SetUp changes NombreMaxColonnes and destroyed after TearDown, so it spans the
    // whole change to the global.
    Garder<TFichierOptions> options_{Options};
};

TEST_F(MiseEnPageBulletinTest, UneChaineDOptionsCourteSeCompleteParLesDefauts)
{
    CellulesTableau c = CellulesDeBase(1, 1);
    c[{ ColonneTest(0, 0), 0 }] = QStringLiteral("FRANC");
    // One flag stored (0, clear) and two widths: the rest are defaults.
    c[{ MTest + 4, 0 }] = QStringLiteral(" ");
    // 50 and 45 land in widths 0 and 1; the other 21 expected widths come from the defaults.
    c[{ MTest + 5, 21 }] = QStringLiteral("50/i/45/i/");
    dossier.ecrire("synthese", OctetsTableau(c, 1, 1, 1));
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, "synthese"));
    // The loop below checks every flag against this set, so a flag missing here must be clear, not
    // just unchecked.
    const std::set<int> actives = { 3,  4,  6,  11, 18, 24, 25, 26, 38, 39,  51,  56,  59,  63,  64,  65,  69, 73,
                                    77, 79, 81, 82, 85, 90, 91, 103, 104, 105, 107, 113, 117, 118, 119, 120 };
    // 95 and 96 follow the columns they enable (1 or 2, 43 or 44), all clear here.
    for (int k = 0; k < NombreOptionsBulletin; ++k)
        EXPECT_EQ(t.OptionsImpression[static_cast<std::size_t>(k)], actives.count(k) == 1) << k;
    // What a few of them mean on the report card: extreme marks and
    // levels, no class position, comments in the rows, the general
    // average, two A4 pages.
    EXPECT_TRUE(t.OptionsImpression[OptionBulletin::NotesExtremes]);
    EXPECT_TRUE(t.OptionsImpression[OptionBulletin::Niveaux]);
    EXPECT_FALSE(t.OptionsImpression[OptionBulletin::ColonneRangOuNombre]);
    EXPECT_TRUE(t.OptionsImpression[OptionBulletin::AppreciationsProfesseurs]);
    EXPECT_TRUE(t.OptionsImpression[OptionBulletin::MoyenneGenerale]);
    EXPECT_FALSE(t.OptionsImpression[OptionBulletin::UneSeuleFeuille]);
    EXPECT_EQ((std::vector<int32_t>(t.LargeursColonnes.begin(), t.LargeursColonnes.end())),
              (std::vector<int32_t>{ 50, 45, 0, 1, 1, 0, 2, 2, 3, 0, 40, 30, 1, 0, 0, 0, 0, 0, 0, 0, 0, 30, 1 }));
}

TEST_F(MiseEnPageBulletinTest, LesRangsSuiventLeursColonnesQuandLaChaineEstCourte)
{
    CellulesTableau c = CellulesDeBase(1, 1);
    c[{ ColonneTest(0, 0), 0 }] = QStringLiteral("FRANC");
    // Flags 0..44 stored: 2 (class position) and 43 (its exam copy) set.
    QString options(45, QLatin1Char(' '));
    // One trigger of each pair is enough: 2 without 1 turns on 95, and 43 without 44 turns on 96.
    // Both results lie beyond the 45 stored characters, so they can only be derived.
    options[2] = QLatin1Char('x');
    options[43] = QLatin1Char('x');
    c[{ MTest + 4, 0 }] = options;
    dossier.ecrire("synthese", OctetsTableau(c, 1, 1, 1));
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, "synthese"));
    EXPECT_TRUE(t.OptionsImpression[95]);
    EXPECT_TRUE(t.OptionsImpression[96]);
    EXPECT_FALSE(t.OptionsImpression[0]); // stored clear, not defaulted
}

TEST_F(MiseEnPageBulletinTest, UnePeriodeNormaleGardeSaMiseEnPage)
{
    TGrilleTableau t;
    // A mixed pattern and a different text in each slot make a moved or cleared entry show up in
    // the comparison.
    for (int k = 0; k < NombreOptionsBulletin; ++k)
        t.OptionsImpression[static_cast<std::size_t>(k)] = k % 3 == 0;
    for (int k = 0; k < NombreTextesBulletin; ++k)
        t.TextesBulletin[static_cast<std::size_t>(k)] = QString::number(k);
    DeuxPeriodes(t, 0);
    const auto options = t.OptionsImpression;
    const auto textes = t.TextesBulletin;
    const auto largeurs = t.LargeursColonnes;
    AdapterMiseEnPageExamen(t, 1);
    AdapterMiseEnPageExamen(t, 0);
    EXPECT_EQ(t.OptionsImpression, options);
    EXPECT_EQ(t.TextesBulletin, textes);
    EXPECT_EQ(t.LargeursColonnes, largeurs);
}

TEST_F(MiseEnPageBulletinTest, LaMiseEnPageExamenRemplaceLaNormale)
{
    // Each pair: the flag of the report card and the exam layout's copy.
    const std::pair<int, int> copies[] = {
        { 0, 39 },   { 1, 43 },   { 2, 44 },   { 95, 96 },  { 3, 40 },   { 4, 48 },   { 5, 62 },   { 6, 58 },
        { 9, 42 },   { 10, 51 },  { 11, 56 },  { 16, 47 },  { 17, 57 },  { 18, 38 },  { 19, 52 },  { 20, 41 },
        { 21, 49 },  { 22, 53 },  { 23, 50 },  { 30, 54 },  { 31, 46 },  { 97, 101 }, { 98, 102 }, { 37, 55 },
        { 63, 65 },  { 67, 75 },  { 68, 76 },  { 69, 77 },  { 70, 78 },  { 81, 82 },  { 85, 86 },  { 87, 89 },
        { 90, 91 },  { 92, 94 },  { 103, 109 }, { 104, 110 }, { 105, 111 }, { 106, 112 }, { 107, 113 }, { 108, 114 },
    };
    // These flags end clear whatever they held. Only the round with valeur false proves it,
    // because there they start set.
    const int effaces[] = { 7, 8, 66, 12, 60, 61 };
    for (bool valeur : { true, false }) {
        SCOPED_TRACE(valeur);
        TGrilleTableau t;
        DeuxPeriodes(t, 1);
        // Everything starts at the opposite of valeur and only the sources get valeur. No target
        // is also a source, so a target can match only if it was copied: with valeur true, flag 0
        // starts clear and takes the set flag 39.
        t.OptionsImpression.fill(!valeur);
        for (const auto& [cible, source] : copies)
            t.OptionsImpression[static_cast<std::size_t>(source)] = valeur;
        AdapterMiseEnPageExamen(t, 1);
        for (const auto& [cible, source] : copies)
            EXPECT_EQ(t.OptionsImpression[static_cast<std::size_t>(cible)], valeur) << cible;
        for (int k : effaces)
            EXPECT_FALSE(t.OptionsImpression[static_cast<std::size_t>(k)]) << k;
        // Every mark is listed in the detail.
        EXPECT_TRUE(t.OptionsImpression[15]);
        // Flags the exam layout does not touch.
        EXPECT_EQ(t.OptionsImpression[24], !valeur);
        EXPECT_EQ(t.OptionsImpression[83], !valeur);
    }
}

TEST_F(MiseEnPageBulletinTest, LargeursEtTextesDeLExamenEtDeLaSimulation)
{
    for (int type : { 1, 2 }) {
        SCOPED_TRACE(type);
        TGrilleTableau t;
        DeuxPeriodes(t, type);
        // Each width encodes its own index, so the expected list shows where each came from: 110
        // in slot 0 is width 10, slots 2 to 9 take 13 to 20, and 11 and 12 take 21 and 22. Slots
        // 1, 10 and 13 to 22 keep their values.
        for (int k = 0; k < NombreLargeursBulletin; ++k)
            t.LargeursColonnes[static_cast<std::size_t>(k)] = 100 + k;
        for (int k = 0; k < NombreTextesBulletin; ++k)
            t.TextesBulletin[static_cast<std::size_t>(k)] = QStringLiteral("t%1").arg(k);
        AdapterMiseEnPageExamen(t, 1);
        EXPECT_EQ((std::vector<int32_t>(t.LargeursColonnes.begin(), t.LargeursColonnes.end())),
                  (std::vector<int32_t>{ 110, 101, 113, 114, 115, 116, 117, 118, 119, 120, 110, 121, 122, 113, 114,
                                         115, 116, 117, 118, 119, 120, 121, 122 }));
        const auto& T = t.TextesBulletin;
        EXPECT_EQ(T[0], QStringLiteral("t29"));
        EXPECT_EQ(T[1], QStringLiteral("t30"));
        EXPECT_EQ(T[2], QStringLiteral("t32"));
        // The texts in these slots have no exam counterpart and must be emptied, or the normal
        // period's wording would stay on the exam card.
        for (int k = 3; k <= 10; ++k)
            EXPECT_TRUE(T[static_cast<std::size_t>(k)].isEmpty()) << k;
        EXPECT_EQ(T[11], QStringLiteral("t25"));
        EXPECT_EQ(T[14], QStringLiteral("t28"));
        EXPECT_TRUE(T[15].isEmpty());
        EXPECT_EQ(T[16], QStringLiteral("t34"));
        EXPECT_EQ(T[17], QStringLiteral("t17"));
        EXPECT_EQ(T[20], QStringLiteral("t33"));
        // The only text checked here that depends on the type: slot 21 takes text 31 for type 1
        // and text 53 for type 2.
        EXPECT_EQ(T[21], type == 1 ? QStringLiteral("t31") : QStringLiteral("t53"));
        EXPECT_EQ(T[46], QStringLiteral("Moyennes"));
        EXPECT_EQ(T[47], QStringLiteral("Elève"));
        EXPECT_EQ(T[48], QStringLiteral("Classe"));
    }
}

TEST_F(MiseEnPageBulletinTest, SeuleLaCopieDImpressionChange)
{
    TGrilleTableau synthese;
    DeuxPeriodes(synthese, 1);
    // Flag 39 is the source of flag 0, so if the copy shared its flags with the original, flag 0
    // of synthese would become set and the check below would fail.
    synthese.OptionsImpression[39] = true;
    synthese.TextesBulletin[3] = QStringLiteral("Vie scolaire");
    TGrilleTableau impression;
    impression.Copier(synthese);
    AdapterMiseEnPageExamen(impression, 1);
    EXPECT_TRUE(impression.TextesBulletin[3].isEmpty());
    EXPECT_FALSE(synthese.OptionsImpression[0]);
    EXPECT_EQ(synthese.TextesBulletin[3], QStringLiteral("Vie scolaire"));
    EXPECT_FALSE(synthese.OptionsImpression[15]);
}

} // namespace
