// What the council and comment windows decide: who keeps council edits,
// the tab a council opens on, the student list, the bank target.
#include "commun/affichage.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "council/reglesvurorer.h"
#include "tables/grilletableau.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ReglesVurorer, DroitsSelonLeNiveauEtLOption)
{
    // At level 0 edits are not kept, yet saving is allowed whatever the option; at level 1 the
    // option decides both; level 2 keeps and saves even without it.
    struct Cas
    {
        uint8_t niveau;
        bool option;
        bool gardees;
        bool enregistrer;
    };
    for (const Cas& c : {Cas{0, false, false, true}, Cas{0, true, false, true}, Cas{1, false, false, false},
                         Cas{1, true, true, true}, Cas{2, false, true, true}}) {
        // Level and option make one trace number: 11 is level 1 with the option set.
        SCOPED_TRACE(int(c.niveau) * 10 + c.option);
        EXPECT_EQ(ModificationsVurorerGardees(c.niveau, c.option), c.gardees);
        EXPECT_EQ(EnregistrementVurorerPermis(c.niveau, c.option), c.enregistrer);
        EXPECT_EQ(SaisieObservationsPermise(c.niveau, c.option), c.enregistrer);
    }
}

TEST(ReglesVurorer, LOngletDOuvertureEtLaPeriodeDeChaqueOnglet)
{
    qvtest::Garder<TFichierOptions> options(Options);
    Options.NombreMaxColonnes = 100;
    TGrilleTableau t;
    t.SetNombrePeriodes(4);
    t.SetNombrePeriodesExamen(1);
    t.SetTypePeriode(3, 1);
    t.SetPeriodeCourante(1);
    EXPECT_EQ(OngletInitialVurorer(t), 1);
    // Periods 3 and 4 both open tab 3, but tab 3 leads back only to period 4, so the two functions
    // are not inverses of each other.
    t.SetPeriodeCourante(3);
    EXPECT_EQ(OngletInitialVurorer(t), 3);
    t.SetPeriodeCourante(4);
    EXPECT_EQ(OngletInitialVurorer(t), 3);
    EXPECT_EQ(PeriodeOngletVurorer(t, 2), 2);
    // The year tab is council column 3 and the synthesis's period 4.
    EXPECT_EQ(PeriodeOngletVurorer(t, 3), 4);
}

TEST(ReglesVurorer, LaListeDesElevesTrieeCacheLesSupprimesEtGardeChaqueLigne)
{
    const QList<LigneNomsVurorer> lignes{{"MARTIN", "Zoé", "3A"},
                                         {"*DURAND", "Paul", "3A"},
                                         {"ÉCHARD", "Léa", "SUPPR"},
                                         {"MARTIN", "Zoé", "3A"},
                                         {"BLANC", "Noé", "3A"}};
    QStringList textes;
    QList<int> rangs;
    for (const EleveListeVurorer& e : ElevesListeVurorer(lignes, true)) {
        textes << e.Texte;
        rangs << e.Ligne;
    }
    // The starred name and the SUPPR class are left out. Ligne is the index in the input, not the
    // sorted rank: BLANC comes first yet keeps 4, and the two identical MARTIN rows stay apart as
    // 0 and 3.
    EXPECT_EQ(textes, (QStringList{"BLANC Noé", "MARTIN Zoé", "MARTIN Zoé"}));
    EXPECT_EQ(rangs, (QList<int>{4, 0, 3}));
    // Without hiding, all five rows come back, the star still in the text.
    const QList<EleveListeVurorer> tous = ElevesListeVurorer(lignes, false);
    EXPECT_EQ(tous.size(), 5);
    EXPECT_TRUE(std::any_of(tous.begin(), tous.end(), [](const EleveListeVurorer& e) {
        return e.Texte == QLatin1String("*DURAND Paul") && e.Ligne == 1;
    }));
}

TEST(ReglesVurorer, LaCibleDeLaBanqueEstLeMemoDuGroupeALaHauteurDuBouton)
{
    const QList<PlaceMemo> memos{{64, 50, 0}, {134, 50, 0}, {204, 50, 0}, {64, 50, 1}};
    // The button's top is the memo's top plus half its height, less 35: here 124.
    EXPECT_EQ(HautBoutonBanque(memos[1]), 134 + 25 - 35);
    EXPECT_EQ(CibleBanqueAppreciations(124, 0, memos), 1);
    // The class comment shares Memo1's height in its own group.
    EXPECT_EQ(CibleBanqueAppreciations(54, 1, memos), 3);
    // 54 is 64 + 25 - 35, the button of memo 0 in group 0; a height of 10 matches no button and
    // gives -1.
    EXPECT_EQ(CibleBanqueAppreciations(54, 0, memos), 0);
    EXPECT_EQ(CibleBanqueAppreciations(10, 0, memos), -1);
}
