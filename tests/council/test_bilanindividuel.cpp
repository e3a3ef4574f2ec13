// The individual assessment's decisions: the council column and the
// synthesis period it works on, the way through the students, the period
// keys, and what it stores for a student.
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "council/bilanindividuel.h"
#include "council/donneesvurorer.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class BilanIndividuel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitialiserParametresDefaut(1);
        Options.NombreMaxColonnes = 100;
        // Three terms, then a mock exam; the year block is period 4.
        t.SetTypeTableau(TypeTableau::SyntheseClasse);
        t.SetNombrePeriodes(4);
        t.SetNombrePeriodesExamen(1);
        t.SetTypePeriode(3, 1);
        for (int p = 0; p < 3; ++p)
            t.SetNomPeriode(QStringLiteral("Trimestre %1").arg(p + 1), p);
        t.SetNomPeriode(QStringLiteral("Brevet blanc"), 3);
        t.SetNombreLignesEleves(2);
        t.SetNombreEleves(2);
        t.SetIdEleve(0, 7);
        t.SetIdEleve(1, 8);
        const char* avis[5] = {"Félicitations", "Compliments", "Encouragements", "Mise en garde", "Avertissement"};
        for (int k = 0; k < 5; ++k)
            t.TextesBulletin[std::size_t(37 + k)] = QString::fromUtf8(avis[k]);
        d.ViderDonneesVurorer();
        d.NombrePeriodesVurorer = 3;
        d.NombreElevesVurorer = 1;
        d.ClesElevesVurorer[0] = QStringLiteral("7");
    }
    qvtest::Garder<TFichierOptions> options_{Options};
    TGrilleTableau t;
    TDonneesVurorer d;
};

// On the year tab the council works in its year column (3) and the
// road-safety certificate is the year block's (4), not the exam period
// that bears the council column's number.
TEST_F(BilanIndividuel, AnneeColonneDuConseilEtAttestationDuBlocAnnee)
{
    t.SetPeriodeCourante(1);
    EXPECT_EQ(ColonneBilan(t, d), 1);
    EXPECT_EQ(PeriodeAttestationBilan(t), 1);
    t.SetPeriodeCourante(4);
    EXPECT_EQ(ColonneBilan(t, d), 3);
    EXPECT_EQ(PeriodeAttestationBilan(t), 4);

    TSaisieBilan s;
    s.Attestation = true;
    s.LibelleSynthese = QStringLiteral("Encouragements");
    s.LibelleExamen = QStringLiteral("Aucun avis");
    s.LibelleOrientation = QStringLiteral("Aucun avis pour le moment");
    s.Observation = QStringLiteral("Une\r\nannée\x01 sérieuse");
    StockerBilanEleve(t, d, 0, t.GetPeriodeCourante(), s);
    EXPECT_TRUE(t.GetAfficherRang(4, 0));
    EXPECT_FALSE(t.GetAfficherRang(3, 0));
    EXPECT_EQ(d.AvisSynthese[0][3], 2);
    EXPECT_EQ(d.ObservationsVurorer[0][3], QStringLiteral("Uneannée sérieuse"));
    EXPECT_TRUE(LireBilanEleve(t, d, 0).Attestation);
    EXPECT_EQ(LireBilanEleve(t, d, 0).Observation, QStringLiteral("Uneannée sérieuse"));
}

TEST_F(BilanIndividuel, TroisBlancsDonnentLeCodeSansAvisEtUnEleveHorsConseilGardeSonAttestation)
{
    t.SetPeriodeCourante(0);
    TSaisieBilan s;
    s.LibelleSynthese = QStringLiteral("   ");
    s.LibelleExamen = QStringLiteral("   ");
    s.LibelleOrientation = QStringLiteral("   ");
    StockerBilanEleve(t, d, 0, t.GetPeriodeCourante(), s);
    EXPECT_EQ(d.AvisSynthese[0][0], 5);
    EXPECT_EQ(d.AvisExamen[0][0], 5);
    EXPECT_EQ(d.AvisOrientation[0][0], 4);
    EXPECT_EQ(LireBilanEleve(t, d, 0).LibelleSynthese, QStringLiteral("   "));

    s.Attestation = true;
    StockerBilanEleve(t, d, 1, t.GetPeriodeCourante(), s);
    EXPECT_TRUE(t.GetAfficherRang(0, 1));
    EXPECT_EQ(d.NombreElevesVurorer, 1);
}

TEST_F(BilanIndividuel, LOrdreCroissantRemonteLeTableau)
{
    struct Cas {
        uint8_t Ordre;
        int Ligne;
        bool Suivant;
        int Cible;
        bool Disponible;
    };
    for (const Cas& k : {Cas{0, 0, true, 1, true}, Cas{0, 0, false, -1, false}, Cas{1, 4, true, 5, false},
                         Cas{2, 0, true, -1, false}, Cas{2, 3, true, 2, true}, Cas{2, 4, false, 5, false},
                         Cas{2, 3, false, 4, true}}) {
        EXPECT_EQ(LigneVoisineBilan(k.Ordre, k.Ligne, k.Suivant), k.Cible) << int(k.Ordre) << k.Ligne << k.Suivant;
        EXPECT_EQ(VoisinDisponibleBilan(k.Ordre, k.Ligne, 4, k.Suivant), k.Disponible)
            << int(k.Ordre) << k.Ligne << k.Suivant;
    }
}

TEST_F(BilanIndividuel, ClesDesPeriodes)
{
    // The evolution always, the star and the compared profile with the earlier periods.
    EXPECT_TRUE(CleVisibleBilan(4, false, 1, 2));
    EXPECT_FALSE(CleVisibleBilan(4, false, 3, 4));
    EXPECT_FALSE(CleVisibleBilan(3, false, 3, 1));
    EXPECT_TRUE(CleVisibleBilan(3, true, 3, 4));
    EXPECT_FALSE(CleVisibleBilan(5, true, 2, 4));
    EXPECT_FALSE(CleVisibleBilan(1, true, 2, 1));
    EXPECT_EQ(LibelleCleBilan(t, 1), QStringLiteral("Trimestr."));
    EXPECT_EQ(LibelleCleBilan(t, 3), QStringLiteral("Trimestre."));
    EXPECT_EQ(LibelleCleBilan(t, 4), QStringLiteral("Année"));
    // The fourth key is the year's colour, not the third period's; the
    // current period's key takes the chart's student colour.
    EXPECT_EQ(IndiceCouleurCleBilan(3, 4, 1), 31);
    EXPECT_EQ(IndiceCouleurCleBilan(3, 3, 1), 30);
    EXPECT_EQ(IndiceCouleurCleBilan(3, 2, 1), 2);
    EXPECT_EQ(IndiceCouleurCleBilan(5, 2, 1), 5);
    EXPECT_EQ(IndiceCouleurCleBilan(4, 2, 1), 29);
}

} // namespace
