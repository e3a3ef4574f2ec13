// Every chart kind on a class of the shipped demonstration set, in its
// second term with the earlier periods: each student of the class gets his
// bars, polygons and strokes, and the class charts count every student.
#include "graphestest.h"

#include "commun/basetest.h"
#include "commun/jeudemo.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "council/graphes/diagrammeetoile.h"
#include "council/graphes/evolutionannee.h"
#include "council/graphes/legendesgraphe.h"
#include "council/graphes/profilseleve.h"
#include "council/graphes/repartitions.h"

using namespace qv;
using namespace qvtest;

namespace {

class GraphesJeuDemoTest : public BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        InitialiserParametresDefaut(1);
        Options.NombreMaxColonnes = 100;
        CheminBase = CopierJeuDemo(dossier);
        ChargerBase();
        const auto& classe = ListeClasses.front();
        const int32_t dossierSynthese = GetIdDossierSyntheseClasse(ListeSynth, classe->Id);
        const int32_t idSynthese = GetIdTableauSyntheseClasse(ListeSynth, classe->Id);
        ASSERT_TRUE(t.Ouvrir(GetNomDossierSynthese(dossierSynthese), GetNomTableau(idSynthese, dossierSynthese, true),
                             true, CheminBase, true));
        t.SetPeriodeCourante(1);
        Options.AfficherPeriodes = true;
    }
    Garder<TFichierOptions> options_{Options};
    TGrilleTableau t;
};

TEST_F(GraphesJeuDemoTest, ChaqueGenrePourChaqueEleveDeLaClasse)
{
    const int eleves = t.GetNombreLignesEleves();
    ASSERT_GT(eleves, 0);
    const int colonnes = t.GetNombreColonnes(1, true);
    const QString titre = t.NomTableau;
    for (int e = 0; e < eleves; ++e) {
        SCOPED_TRACE(e);
        CanevasEnregistreur profil, detaille, etoile, evolution, compare;
        DessinerProfilEleve(profil.Image().size(), profil, e, false, t, titre);
        DessinerProfilDetaille(detaille.Image().size(), detaille, e, false, t, titre);
        DessinerDiagrammeEtoile(etoile.Image().size(), etoile, e, false, t, titre);
        DessinerEvolutionAnnee(evolution.Image().size(), evolution, e, false, t, titre);
        DessinerProfilCompare(compare.Image().size(), compare, e, false, t, titre);
        const auto& cg = Options.CouleursGraphiques;
        EXPECT_EQ(Rectangles(profil, cg[0]).size(), std::size_t(colonnes));
        EXPECT_EQ(Rectangles(detaille, cg[26]).size(), std::size_t(colonnes));
        EXPECT_EQ(Rectangles(compare, cg[4]).size(), std::size_t(colonnes));
        // Two terms of marks in every subject.
        EXPECT_EQ(evolution.DuGenre(Primitive::Rectangle).size(), std::size_t(2 * colonnes));
        // An axis per subject, and a segment per subject and period after the first.
        EXPECT_EQ(etoile.DuGenre(Primitive::Rectangle).size(), std::size_t(2 * colonnes));
        if (e == 0) {
            GarderImage(profil, QStringLiteral("demo-profil"));
            GarderImage(detaille, QStringLiteral("demo-profildetaille"));
            GarderImage(etoile, QStringLiteral("demo-etoile"));
            GarderImage(evolution, QStringLiteral("demo-evolution"));
            GarderImage(compare, QStringLiteral("demo-profilcompare"));
        }
    }
    CanevasEnregistreur livrets, niveaux, moyennes;
    DessinerRepartitionLivrets(livrets.Image().size(), livrets, titre, false, t);
    DessinerRepartitionNiveaux(niveaux.Image().size(), niveaux, titre, false, t);
    DessinerRepartitionMoyennes(moyennes.Image().size(), moyennes, t, false);
    GarderImage(livrets, QStringLiteral("demo-livrets"));
    GarderImage(niveaux, QStringLiteral("demo-niveaux"));
    GarderImage(moyennes, QStringLiteral("demo-moyennes"));
    int comptes = 0;
    for (int i = 0; i < 10; ++i)
        comptes += CompterMoyennes(t, 1, 2 * i, 2 * i + 2);
    EXPECT_EQ(comptes, eleves);
    EXPECT_FALSE(livrets.DuGenre(Primitive::Secteur).empty());
    EXPECT_EQ(moyennes.DuGenre(Primitive::Rectangle).size() > 0, true);
}

// The levels of 3A by the thresholds its synthesis carries: the legend
// reads the usual intervals and the class spreads over several levels, a bar
// each, instead of standing whole in A.
TEST_F(GraphesJeuDemoTest, LesNiveauxDe3ASuiventLesSeuilsHabituels)
{
    TGrilleTableau s;
    ASSERT_TRUE(qvtest::OuvrirSyntheseDeClasse(QStringLiteral("3A"), s));
    s.SetPeriodeCourante(0);
    Options.AfficherPeriodes = false;

    CanevasEnregistreur niveaux;
    DessinerRepartitionNiveaux(niveaux.Image().size(), niveaux, s.NomTableau, false, s);
    GarderImage(niveaux, QStringLiteral("demo-niveaux-3A"));
    // One bar per level, in the level's colour: those of students stand up.
    int barres = 0;
    const auto& cg = Options.CouleursGraphiques;
    for (const Trace& x : niveaux.DuGenre(Primitive::Rectangle))
        if (std::find(cg.begin() + 10, cg.begin() + 16, x.Brosse) != cg.begin() + 16
            && x.Fond == StyleBrosse::Plein)
            barres += x.Y1 < x.Y2;
    EXPECT_GE(barres, 3);

    CanevasEnregistreur legende;
    EcrireLegendeNiveaux(legende, 0, s, 0);
    for (const char* intervalle : {"[20:15[", "[15:12[", "[12:10[", "[10:8[", "[8:5[", "[5:0["})
        EXPECT_TRUE(legende.Texte(QString::fromLatin1(intervalle))) << intervalle;
}

} // namespace
