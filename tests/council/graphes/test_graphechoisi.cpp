// The charts window's decisions without the window: titles, the data
// check, the legend panel of each kind and the option a swatch stores.
#include "graphestest.h"

#include "council/graphes/graphechoisi.h"
#include "printing/travailpdf.h"

#include "commun/dossiertest.h"

using namespace qv;
using namespace qvtest;

namespace {

// The fixture is a table of three periods and three students with one subject. Student row 1 has
// the mark 8 but no average, which the refusal tests rely on. A new fixture object is built for
// each test, so changes to the table or recorded messages do not carry over.
class GrapheChoisiTest : public GrapheTest
{
protected:
    void SetUp() override
    {
        GrapheTest::SetUp();
        Preparer(TypeTableau::Professeur, 3, 3);
        for (int p = 0; p < 3; ++p) {
            Colonne(p, 0, QStringLiteral("Maths"), "1", {"12", "8", "15"}, "11.7");
            // This cell holds the class average of the period, apart from the subject's own
            // average. The data check for the class fails once it is emptied, and the legend shows
            // it as 11.7.
            t.SetCellule(TGrilleTableau::ColonneGrille(p, M + 1), 3, QStringLiteral("11.7"));
            MoyenneEleve(p, 0, QStringLiteral("12"));
            MoyenneEleve(p, 2, QStringLiteral("15"));
        }
        // The middle period is current, so the legend tests have both an earlier period to list
        // and a later one to leave out.
        t.SetPeriodeCourante(1);
    }
    BoitesEnregistrees messages;
};

// The period in the title comes from the argument: index 2 gives "Trimestre 3" although the
// current period is 1. Kind 4 names the student without a period, and kinds 6 and 8 take the
// table's own label.
TEST_F(GrapheChoisiTest, TitreParGenre)
{
    struct Cas {
        int Type;
        QString Attendu;
    };
    const QString eleve = QStringLiteral("Dossier - 3e A - Jean DUPONT");
    for (const Cas& k : {Cas{1, eleve + QStringLiteral(" - Trimestre 3")}, Cas{2, eleve + QStringLiteral(" - Trimestre 3")},
                         Cas{3, eleve + QStringLiteral(" - Trimestre 3")}, Cas{4, eleve},
                         Cas{5, eleve + QStringLiteral(" - Trimestre 3")}, Cas{6, t.GetLibelleTableau()},
                         Cas{8, t.GetLibelleTableau()}, Cas{9, QStringLiteral("inchangé")}}) {
        // The text is reset on each pass, so that kind 9, which has no title, can be seen to leave
        // the caller's string untouched.
        QString titre = QStringLiteral("inchangé");
        GetTitreGraphe(t, 2, k.Type, QStringLiteral("Jean"), QStringLiteral("DUPONT"), titre);
        EXPECT_EQ(titre, k.Attendu) << k.Type;
    }
}

TEST_F(GrapheChoisiTest, SansMoyenneLeGraphiqueEstRefuse)
{
    EXPECT_TRUE(VerifierDonneesGraphe(true, t, 1, 1));
    EXPECT_TRUE(messages->Textes().isEmpty());
    // The student argument counts from 1 here: 1 is row 0, with an average of 12, and 2 is row 1,
    // which has none.
    EXPECT_FALSE(VerifierDonneesGraphe(true, t, 2, 1));
    EXPECT_TRUE(VerifierDonneesGraphe(false, t, 0, 1));
    // Emptying the class cell of period 1 turns the check that has just passed into a refusal, so
    // this must come after it.
    t.SetCellule(TGrilleTableau::ColonneGrille(1, M + 1), 3, QString());
    EXPECT_FALSE(VerifierDonneesGraphe(false, t, 0, 1));
    // The whole list is compared: the two refusals give one message each, with different wording,
    // and the accepted checks add none.
    EXPECT_EQ(messages->Textes(),
              (QStringList{QStringLiteral("Dossier - 3e A  Action impossible : vous n'avez pas de notes ! "),
                           QStringLiteral("Dossier - 3e A  Action impossible : vous n'avez pas de moyennes ! ")}));
    // The evolution is titled for a student and checked for the class.
    EXPECT_FALSE(VerificationPourEleve(4));
    EXPECT_TRUE(VerificationPourEleve(5));
}

// With no average at all, the drawing is refused before anything reaches the canvas. A single
// average is enough to allow it, and the student still without one is counted in none of the three
// groups.
TEST_F(GrapheChoisiTest, LivretsSansAucuneMoyenneNeDessinentRien)
{
    Preparer(TypeTableau::Professeur, 1, 2);
    CanevasEnregistreur c;
    EXPECT_FALSE(DessinerGraphe(6, QSize(1000, 800), c, 0, QStringLiteral("3e A"), t, false));
    EXPECT_TRUE(c.Traces.empty());
    EXPECT_EQ(messages->Textes(), QStringList{QStringLiteral("Action impossible : vous n'avez pas de moyennes ! ")});
    MoyenneEleve(0, 1, QStringLiteral("7.5"));
    EXPECT_EQ(CompterLivrets(t), (std::array<int, 3>{1, 0, 0}));
    EXPECT_TRUE(DessinerGraphe(6, QSize(1000, 800), c, 0, QStringLiteral("3e A"), t, false));
}

TEST_F(GrapheChoisiTest, PeriodesPrecedentesProposeesApresLaPremiere)
{
    for (int type = 1; type <= 8; ++type) {
        // Period 0 has nothing before it, so the choice is not offered there for any kind.
        EXPECT_FALSE(PeriodesPrecedentesProposees(type, 0)) << type;
        EXPECT_EQ(PeriodesPrecedentesProposees(type, 1), type == 3 || type == 5 || type == 7 || type == 8) << type;
    }
}

// The same state object goes through the four calls, so each call must also undo what the one
// before it set. The student key visible for kind 1 must go for kind 3, and row 3, filled by the
// levels of kind 2, must be hidden again for kind 4.
TEST_F(GrapheChoisiTest, LegendeDuProfilEtDuDiagrammeEnEtoile)
{
    TEtatLegendeGraphe e;
    const auto& cg = Options.CouleursGraphiques;
    PreparerLegendeGraphe(e, 1, false, t, 0);
    // The average is stored as "12" and shown with one decimal.
    EXPECT_EQ(e.MoyenneEleve, QStringLiteral("12.0"));
    EXPECT_EQ(e.MoyenneClasse, QStringLiteral("11.7"));
    EXPECT_TRUE(e.EleveVisible && e.ClasseVisible && e.MoyenneEleveVisible);
    EXPECT_FALSE(e.NotesVisible || e.DisqueVisible || e.BarresVisibles || e.TitreNiveauxVisible);
    EXPECT_EQ(e.CouleurEleve, cg[0]);
    for (const auto& l : e.Lignes)
        EXPECT_FALSE(l.LibelleVisible || l.CouleurVisible || l.TexteVisible);

    // With the earlier periods the star's rows are the periods, the current
    // one in the student's colour, and the student key goes.
    PreparerLegendeGraphe(e, 3, true, t, 0);
    EXPECT_TRUE(e.DisqueVisible);
    EXPECT_FALSE(e.EleveVisible);
    EXPECT_EQ(e.TitreNiveaux, QStringLiteral("Périodes"));
    EXPECT_TRUE(e.Lignes[1].CouleurVisible);
    // Row 2 is the period after the current one, so it gets no swatch.
    EXPECT_FALSE(e.Lignes[2].CouleurVisible);
    EXPECT_EQ(e.Lignes[0].Couleur, cg[28]);
    EXPECT_EQ(e.Lignes[1].Couleur, cg[2]);
    EXPECT_EQ(e.Lignes[1].Texte, QStringLiteral("Trimestre 2"));
    EXPECT_EQ(e.Lignes[1].Libelle, QStringLiteral("2"));
    EXPECT_FALSE(e.Lignes[1].TexteCentre);

    // The detailed profile: levels after the period rows, at left 30, no swatch.
    PreparerLegendeGraphe(e, 2, false, t, 0);
    EXPECT_EQ(e.Lignes[0].Texte, QStringLiteral("[20:15["));
    EXPECT_EQ(e.Lignes[5].Texte, QStringLiteral("[5:0]"));
    EXPECT_EQ(e.Lignes[2].Libelle, QStringLiteral("C+"));
    EXPECT_EQ(e.Lignes[0].GaucheTexte, 30);
    EXPECT_TRUE(e.Lignes[0].TexteVisible);
    EXPECT_FALSE(e.Lignes[0].CouleurVisible);
    EXPECT_FALSE(e.Lignes[6].TexteVisible);

    // The evolution: every period of the table, the bar choice.
    PreparerLegendeGraphe(e, 4, false, t, 0);
    EXPECT_TRUE(e.BarresVisibles);
    EXPECT_FALSE(e.EleveVisible);
    // Row 2 shows although the earlier periods are not asked for and the current period is 1: kind
    // 4 ignores both.
    EXPECT_TRUE(e.Lignes[2].TexteVisible);
    EXPECT_FALSE(e.Lignes[3].TexteVisible);
    EXPECT_EQ(e.Lignes[0].GaucheTexte, 53);
}

TEST_F(GrapheChoisiTest, LegendeDesMoyennesSansPeriodesLesDixIntervalles)
{
    TEtatLegendeGraphe e;
    const auto& cg = Options.CouleursGraphiques;
    PreparerLegendeGraphe(e, 8, false, t, 0);
    EXPECT_EQ(e.TitreNiveaux, QStringLiteral("Niveaux"));
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_TRUE(e.Lignes[k].TexteVisible && e.Lignes[k].CouleurVisible);
        EXPECT_FALSE(e.Lignes[k].LibelleVisible);
        // Row k stands for the marks from 2k to 2k + 2 and takes colour 16 + k. Row 3 is thus
        // [6,8[ with colour 19, and the last row is closed at 20 so that full marks have a place.
        EXPECT_EQ(e.Lignes[k].Couleur, cg[16 + k]);
        EXPECT_TRUE(e.Lignes[k].TexteCentre);
    }
    EXPECT_EQ(e.Lignes[3].Texte, QStringLiteral("[6,8["));
    EXPECT_EQ(e.Lignes[9].Texte, QStringLiteral("[18,20]"));

    // The levels chart without the periods: the levels with their colours.
    PreparerLegendeGraphe(e, 7, false, t, 0);
    EXPECT_EQ(e.Lignes[2].Couleur, cg[12]);
    EXPECT_TRUE(e.Lignes[2].CouleurVisible);
    // Row 6 was filled by the ten intervals just before, so it must be cleared when only six
    // levels remain.
    EXPECT_FALSE(e.Lignes[6].TexteVisible);
}

// The index must be the palette entry the legend reads, or a new colour would not show. Period
// rows use 28 + row, levels 10 + row and intervals 16 + row. For kinds 3 and 5 the current
// period's row uses 2 and 5 instead, while kind 8 keeps 28 + 1 = 29 even for that row.
TEST_F(GrapheChoisiTest, CouleurQueGardeChaquePastille)
{
    struct Cas {
        int Type;
        PastilleGraphe Pastille;
        int Ligne;
        bool Periodes;
        // The value -1 means that this kind of chart stores no colour for the swatch.
        int Indice;
    };
    using P = PastilleGraphe;
    // Current period 1.
    for (const Cas& k : {Cas{1, P::Eleve, 0, false, 0}, Cas{2, P::Classe, 0, false, 27}, Cas{3, P::Eleve, 0, true, 2},
                         Cas{5, P::Classe, 0, false, 6}, Cas{4, P::Eleve, 0, false, -1}, Cas{5, P::Notes, 0, false, 4},
                         Cas{3, P::Notes, 0, false, -1}, Cas{7, P::Disque, 0, false, 38},
                         Cas{3, P::Ligne, 1, true, 2}, Cas{5, P::Ligne, 1, true, 5}, Cas{3, P::Ligne, 0, true, 28},
                         Cas{7, P::Ligne, 3, false, 13}, Cas{7, P::Ligne, 3, true, 31}, Cas{8, P::Ligne, 3, false, 19},
                         Cas{8, P::Ligne, 1, true, 29}, Cas{4, P::Ligne, 1, false, 29}})
        EXPECT_EQ(IndiceCouleurPastille(k.Type, k.Pastille, k.Ligne, 1, k.Periodes), k.Indice)
            << k.Type << " " << int(k.Pastille) << " " << k.Ligne;
}

TEST_F(GrapheChoisiTest, ImprimerGrapheDessineSurLaPageDuTravail)
{
    DossierTest dossier;
    // The folder is declared before the job, so it is destroyed after it and outlives the file
    // written there.
    TTravailPdf travail(dossier.fichier("graphe.pdf"));
    Imprimante = &travail;
    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    InitialiserPage(false);
    CanevasEnregistreur c(travail.Canevas()->Peintre());
    // The recorder draws with the page's own painter. Putting it in the global that printing uses
    // lets the test read back what was printed.
    CanevasImpression = &c;
    ImprimerGraphe(1, 0, QStringLiteral("DUPONT Jean"), t);
    // Kind 12 does not exist: nothing is printed, not even its title.
    ImprimerGraphe(12, 0, QStringLiteral("rien"), t);
    CanevasImpression = travail.Canevas();
    ASSERT_TRUE(travail.Terminer());
    Imprimante = nullptr;
    // The search gives a null pointer when the text is absent, so the test must stop here before
    // the next line reads the size.
    ASSERT_TRUE(c.Texte(QStringLiteral("DUPONT Jean")));
    EXPECT_EQ(c.Texte(QStringLiteral("DUPONT Jean"))->Taille, 12);
    EXPECT_TRUE(c.Texte(QStringLiteral("Profil élève")));
    EXPECT_FALSE(c.Texte(QStringLiteral("rien")));
}

} // namespace
