#include "base/constantes.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(Constantes, CountsOfEveryTable)
{
    EXPECT_EQ(Civilites.size(), 5u);
    EXPECT_EQ(LibellesRegimes.size(), 8u);
    EXPECT_EQ(TitresColonnesListe.size(), 32u);
    EXPECT_EQ(TitresColonnesBilan.size(), 6u);
    EXPECT_EQ(TitresEnteteTableau.size(), 4u);
    EXPECT_EQ(LettresNiveaux.size(), 6u);
    EXPECT_EQ(SeuilsNiveauxParDefaut.size(), 6u);
    EXPECT_EQ(TextesBulletin.size(), 48u);
    EXPECT_EQ(DescriptionsZonesBulletin.size(), 57u);
    EXPECT_EQ(CouleursParDefaut.size(), 58u);
    EXPECT_EQ(PagesVideos.size(), 17u);
    EXPECT_EQ(NomsVideos.size(), 17u);
    // No entry of a text table was left out by a miscount.
    for (const QString& t : TextesBulletin)
        EXPECT_FALSE(t.isEmpty());
    for (const QString& t : DescriptionsZonesBulletin)
        EXPECT_FALSE(t.isEmpty());
    for (const QString& t : TitresColonnesListe)
        EXPECT_FALSE(t.isEmpty());
}

TEST(Constantes, ExactTextsAtTheirIndexes)
{
    EXPECT_TRUE(Civilites[4].isEmpty());
    EXPECT_EQ(Civilites[3], QStringLiteral("M. et Mme"));
    EXPECT_EQ(LibellesRegimes[6], QStringLiteral("DPHorsEtab."));
    EXPECT_EQ(TitresColonnesListe[15], QStringLiteral("N° INE"));
    EXPECT_EQ(TitresColonnesListe[31], QStringLiteral("Téléphone"));
    EXPECT_EQ(TitresColonnesBilan[5], QStringLiteral("Appréciations"));
    EXPECT_EQ(TitresEnteteTableau[0][1], QStringLiteral("Date (jj/mm/aaaa)"));
    EXPECT_EQ(TitresEnteteTableau[3][0], QStringLiteral("Code épreuve"));
    EXPECT_EQ(TitresEnteteTableau[2][2], QStringLiteral("Coefficient"));
    EXPECT_EQ(TextesBulletin[15], QStringLiteral("Incidents ou sanctions au cours de la période :"));
    EXPECT_EQ(TextesBulletin[21], QStringLiteral("Bulletin du "));
    EXPECT_EQ(TextesBulletin[47], QStringLiteral("Coef."));
    EXPECT_EQ(DescriptionsZonesBulletin[4], QStringLiteral("Avis d'orientation (avis n°1)"));
    EXPECT_EQ(DescriptionsZonesBulletin[35], QStringLiteral("Mention D"));
    EXPECT_EQ(DescriptionsZonesBulletin[56], QStringLiteral("Coef."));
    EXPECT_EQ(SeuilsNiveauxParDefaut[2], 10);
    EXPECT_EQ(SeuilsNiveauxParDefaut[5], 0);
    EXPECT_EQ(NomsVideos[10], QStringLiteral("vtbajEx"));
    EXPECT_EQ(PagesVideos[0], QStringLiteral("vdbajel.htm"));
    EXPECT_EQ(PagesVideos[16], QStringLiteral("vstmper.htm"));
}

TEST(Constantes, LevelLettersAreTwoCharacters)
{
    const char* attendus[] = {"A ", "B ", "C+", "C-", "D ", "E "};
    for (size_t i = 0; i < LettresNiveaux.size(); ++i) {
        EXPECT_EQ(LettresNiveaux[i].size(), 2);
        EXPECT_EQ(LettresNiveaux[i], QLatin1String(attendus[i]));
    }
}

TEST(Constantes, DefaultColoursAtTheirIndexes)
{
    EXPECT_EQ(CouleursParDefaut[0], 0x000000);
    EXPECT_EQ(CouleursParDefaut[9], 0xFFFFFF);
    EXPECT_EQ(CouleursParDefaut[38], 0x8AFFC8);
    EXPECT_EQ(CouleursParDefaut[53], 0x8080FF);
    EXPECT_EQ(CouleursParDefaut[54], -16777192); // the system colour of tooltip backgrounds
    EXPECT_EQ(CouleursParDefaut[55], 0xFFF5EC);
    EXPECT_EQ(CouleursParDefaut[57], 0xBCFF79);
}

} // namespace
