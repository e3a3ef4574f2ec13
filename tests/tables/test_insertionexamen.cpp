// Inserting an exam period: the name rules, the new period in a synthesis
// and in a teacher table, and the batch over the demonstration syntheses
// and the teacher tables they are linked to.
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/installationtest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/insertionexamen.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;

// Column of the students' comments in a period's block. Passing the number of periods gives the
// year, whose block follows the last period; the helpers below work the same way.
int Commentaire(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 2;
}
// Column of the ranks, right after the comments. The tests write the raw cell text here and read
// it through GetAfficherRang.
int Rang(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 3;
}
// Reads the lock of a period as raw text, from row 6 of the column that also holds the period's
// type in row 4.
QString Verrou(const TGrilleTableau& T, int Periode)
{
    return T.GetCellule(TGrilleTableau::DebutBloc(Periode) + M + 5, 6);
}
// Writes the lock as raw text, so that a test can use different values for different periods and
// see which one moved where.
void Verrouiller(TGrilleTableau& T, int Periode, const QString& Valeur)
{
    T.SetCellule(TGrilleTableau::DebutBloc(Periode) + M + 5, 6, Valeur);
}
// Raw "model/source" text of a simulation. It is read without the getters, which correct
// out-of-range sources and could hide a number that was not updated.
QString Modele(const TGrilleTableau& T, int Periode)
{
    return T.GetCellule(TGrilleTableau::DebutBloc(Periode) + M + 6, 10);
}

// Periods named in order: the normal ones, Examens exams, Simulations
// simulations; two students; the year named as a loaded table names it.
void Preparer(TGrilleTableau& T, TypeTableau Type, const QStringList& Noms, int Examens, int Simulations)
{
    T.SetTypeTableau(Type);
    const int np = static_cast<int>(Noms.size());
    T.SetNombrePeriodes(np);
    T.SetNombrePeriodesExamen(Examens);
    T.SetNombreSimulations(Simulations);
    for (int p = 0; p < np; ++p) {
        T.SetNomPeriode(Noms[p], p);
        // Periods come in the order normal, exam, simulation. With 4 names, 1 exam and 1
        // simulation, normales is 2: periods 0 and 1 get type 0, period 2 type 1, period 3 type 2.
        const int normales = np - Examens - Simulations;
        T.SetTypePeriode(p, p < normales ? 0 : p < normales + Examens ? 1 : 2);
    }
    // The year is stored as one more period, at index np, without being counted in np.
    T.SetNomPeriode(QStringLiteral("Année"), np);
    T.SetNombreLignesEleves(2);
    T.SetIdEleve(0, 11);
    T.SetIdEleve(1, 12);
}

// Every cell of block Periode (its M+5 columns) over the rows in use.
QStringList Bloc(const TGrilleTableau& T, int Periode)
{
    QStringList cellules;
    // Columns are listed one after another, each giving L + 2 texts. A caller can thus keep the
    // first n columns of a block with mid(0, n * (L + 2)).
    for (int k = 2; k <= M + 6; ++k)
        for (int row = 0; row < L + 2; ++row)
            cellules << T.GetCellule(TGrilleTableau::DebutBloc(Periode) + k, row);
    return cellules;
}

} // namespace

// The forbidden words are found anywhere in the name, whatever the case or accents: "1er exâmen"
// is refused. "Examin" and "Simul" lack the full word, and "Nouveau" is allowed without its angle
// brackets. An empty name passes this check and is stopped by InsertionExamenPossible, which wants
// a name and a count of at least 1.
TEST(InsertionExamenNom, LesLibellesDuProgrammeSontRefuses)
{
    const struct {
        const char* nom;
        bool refuse;
    } cas[] = {
        {"Examen", true},           {"examen blanc", true},  {"EXAMEN", true},
        {"Éxamen final", true},     {"1er exâmen", true},    {"Simulation", true},
        {"simulation 2", true},     {"SIMULÀTION", true},    {"Brevet sîmulation", true},
        {"<Nouveau>", true},        {"<nouveau>", true},     {"x<NOUVÉAU>", true},
        {"Brevet blanc", false},    {"Examin", false},       {"Simul", false},
        {"Nouveau", false},         {"", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomExamenRefuse(QString::fromUtf8(c.nom)), c.refuse) << c.nom;

    EXPECT_FALSE(InsertionExamenPossible(QString(), 2));
    EXPECT_FALSE(InsertionExamenPossible(QStringLiteral("Oral"), 0));
    EXPECT_TRUE(InsertionExamenPossible(QStringLiteral("Oral"), 1));
}

// A synthesis with two normal periods, an exam and a simulation, built in
// memory: column 1 takes term 2's results (a period link), column 3 the
// simulation's.
class InsertionExamenSynthese : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options.NombreMaxColonnes = M;
        Preparer(t, TypeTableau::SyntheseClasse, {"T1", "T2", "Brevet blanc", "Simu"}, 1, 1);
        // Columns 1 and 3 are left blank here because their row 0 gets a period's name below, in
        // period 0.
        const char* matieres[] = {"4", "", "6", "", "7"};
        for (int c = 0; c < 5; ++c) {
            for (int p = 0; p < 2; ++p) {
                t.SetCellule(TGrilleTableau::ColonneGrille(p, c), 0, QString::fromLatin1(matieres[c]));
                t.SetCellule(TGrilleTableau::ColonneGrille(p, c), 1, QStringLiteral("%1/np/9/np/").arg(c + 1));
                // Each column gets a different number, so that a column copied to the wrong place
                // is noticed.
                t.SetCellule(TGrilleTableau::ColonneGrille(p, c), 2, QString::number(c + 1));
            }
        }
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, QStringLiteral("T2"));
        // The first number of a link is the period's index: 1 for term 2. In row 20 below, 3 is
        // the simulation, which the insertion will move.
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 21, QStringLiteral("1/0"));
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 3), 0, QStringLiteral("Simu"));
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 3), 20, QStringLiteral("3/0"));
        // One mark of each kind, on columns 0, 2 and 4.
        t.SetMarquesSousMatieres(0, QStringLiteral("*    "));
        t.SetMarquesImpressionForcee(0, QStringLiteral("  *  "));
        t.SetMarquesImpressionInterdite(0, QStringLiteral("    *"));

        // The exam and the simulation hold marks, a comment and a lock.
        t.SetCellule(TGrilleTableau::ColonneGrille(2, 0), L, QStringLiteral("12"));
        t.SetCellule(TGrilleTableau::ColonneGrille(3, 0), L, QStringLiteral("14"));
        t.SetCellule(Commentaire(3), L, QStringLiteral("Bonne simulation"));
        // Source 4 is the year, since the table has 4 periods.
        t.SetCellule(TGrilleTableau::DebutBloc(3) + M + 6, 10, QStringLiteral("2/4"));
        Verrouiller(t, 3, QStringLiteral("1"));
        // The year's comments, lock, rank shown and greyed marks.
        t.SetCellule(Commentaire(4), L, QStringLiteral("Année sérieuse"));
        t.SetCellule(Commentaire(4), L + 1, QStringLiteral("Des progrès"));
        t.SetCellule(Rang(4), L, QStringLiteral("2/ar/1"));
        t.SetMarquesGrisees(4, QStringLiteral(" *"));
        Verrouiller(t, 4, QStringLiteral("2"));
        // The year is made the current period, so the insertion has to move that number as well.
        t.SetPeriodeCourante(4);
    }

    qvtest::Garder<TFichierOptions> options_{Options};
    TGrilleTableau t;
};

TEST_F(InsertionExamenSynthese, LaPeriodeSeGlisseAvantLesSimulations)
{
    TGrilleTableau avant;
    // The state before the call, against which the moved and the untouched blocks are compared.
    avant.Copier(t);
    // Of the 4 periods, 0 and 1 are terms, 2 the exam and 3 the simulation. The new exam takes
    // index 3, pushing the simulation to 4 and the year from 4 to 5.
    ASSERT_EQ(AjouterPeriodeExamenSynthese(t, QStringLiteral("Oral")), ResultatAjoutExamen::Ajoutee);

    EXPECT_EQ(t.GetNombrePeriodes(), 5);
    EXPECT_EQ(t.GetNombrePeriodesExamen(), 2);
    EXPECT_EQ(t.GetNombreSimulations(), 1);
    EXPECT_EQ(t.GetNombrePeriodesNormales(), 2);
    EXPECT_EQ(t.GetNomPeriode(3), QStringLiteral("Oral"));
    EXPECT_EQ(t.GetTypePeriode(3), 1);
    EXPECT_EQ(Verrou(t, 3), QStringLiteral("0"));
    // The name is found in lower case too, so a later insertion under another spelling meets the
    // same period.
    EXPECT_TRUE(t.EstNomExamen(QStringLiteral("oral")));
    EXPECT_EQ(t.ChercherPeriodeExamen(QStringLiteral("Oral")), 3);

    // The first exam stays; the simulation and the year move whole.
    EXPECT_EQ(Bloc(t, 2), Bloc(avant, 2));
    // This compares the first M + 2 columns of the block, offsets 2 to M + 3: marks, comments and
    // ranks. The last columns stay out because one of them holds the source number, which must
    // change.
    EXPECT_EQ(Bloc(t, 4).mid(0, (M + 2) * (L + 2)), Bloc(avant, 3).mid(0, (M + 2) * (L + 2)));
    EXPECT_EQ(t.GetNomPeriode(4), QStringLiteral("Simu"));
    EXPECT_EQ(t.GetTypePeriode(4), 2);
    EXPECT_EQ(t.GetNote(4, 0, 0), QStringLiteral("14"));
    EXPECT_EQ(t.GetCellule(Commentaire(4), L), QStringLiteral("Bonne simulation"));
    EXPECT_EQ(Verrou(t, 4), QStringLiteral("1"));
    // Its source was the year: it still is.
    EXPECT_EQ(Modele(t, 4), QStringLiteral("2/5"));
    EXPECT_EQ(t.GetSourceSimulation(4), 5);
    EXPECT_EQ(t.GetCellule(Commentaire(5), L), QStringLiteral("Année sérieuse"));
    EXPECT_EQ(t.GetCellule(Commentaire(5), L + 1), QStringLiteral("Des progrès"));
    EXPECT_TRUE(t.GetAfficherRang(5, 0));
    EXPECT_EQ(t.GetMarquesGrisees(5), QStringLiteral(" *"));
    EXPECT_EQ(Verrou(t, 5), QStringLiteral("2"));
    EXPECT_EQ(t.GetNomPeriode(5), QStringLiteral("Année"));
    EXPECT_EQ(t.GetPeriodeCourante(), 5);

    // The column tied to the simulation still names it; the one tied to
    // term 2 is unchanged.
    EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(0, 3), 20), QStringLiteral("4/0"));
    EXPECT_EQ(t.GetNomDossierLien(3, 0), QStringLiteral("Simu"));
    EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(0, 1), 21), QStringLiteral("1/0"));

    // Column 1, tied to a period, is left out: 0, 2, 3, 4 close up, each
    // with its own marks; nothing else of the old block is left.
    const int depuis[] = {0, 2, 3, 4};
    for (int k = 0; k < 4; ++k) {
        const int de = TGrilleTableau::ColonneGrille(0, depuis[k]);
        const int vers = TGrilleTableau::ColonneGrille(3, k);
        for (int row = 0; row <= 1; ++row)
            EXPECT_EQ(t.GetCellule(vers, row), avant.GetCellule(de, row)) << k << " " << row;
        EXPECT_EQ(t.GetCoefficient(3, k), avant.GetCoefficient(0, depuis[k])) << k;
        // Column 3 was tied to the simulation through row 20. Its title is copied into the exam,
        // but this link is not.
        EXPECT_EQ(t.GetCellule(vers, 20), QString()) << k;
        EXPECT_EQ(t.GetCellule(vers, 21), QString()) << k;
    }
    EXPECT_EQ(t.GetNombreColonnes(3, true), 4);
    // The marks are strings with one character per column, so dropping column 1 shifts what
    // follows: the star of column 0 stays at 0, that of column 2 goes to 1 and that of column 4 to
    // 3.
    EXPECT_EQ(t.GetMarquesSousMatieres(3).left(5), QStringLiteral("*    "));
    EXPECT_EQ(t.GetMarquesImpressionForcee(3).left(5), QStringLiteral(" *   "));
    EXPECT_EQ(t.GetMarquesImpressionInterdite(3).left(5), QStringLiteral("   * "));
    // The layout is copied and nothing else: greyed marks, marks, comments and averages start
    // empty.
    EXPECT_EQ(t.GetMarquesGrisees(3).trimmed(), QString());
    EXPECT_EQ(t.GetNote(3, 0, 0), QString());
    EXPECT_EQ(t.GetCellule(Commentaire(3), L), QString());
    EXPECT_EQ(t.GetMoyenneEleve(3, 0), QString());
    EXPECT_EQ(t.GetModeleSimulation(3), -1);
    // The normal periods' marks are untouched.
    EXPECT_EQ(t.GetMarquesSousMatieres(1), avant.GetMarquesSousMatieres(1));
}

TEST_F(InsertionExamenSynthese, UnNomPresentOuUnTableauPleinNeChangeRien)
{
    TGrilleTableau avant;
    avant.Copier(t);
    // The name is compared without regard to case or accents, so both spellings meet the exam
    // already there.
    EXPECT_EQ(AjouterPeriodeExamenSynthese(t, QStringLiteral("BREVET BLANC")), ResultatAjoutExamen::DejaPresente);
    EXPECT_EQ(AjouterPeriodeExamenSynthese(t, QStringLiteral("Brévet blanc")), ResultatAjoutExamen::DejaPresente);
    // Block 3 still holds the simulation, so the refusal came before anything was moved.
    EXPECT_EQ(Bloc(t, 3), Bloc(avant, 3));
    EXPECT_EQ(t.GetNombrePeriodes(), 4);

    // Eleven periods are the most a table file holds.
    QStringList noms;
    for (int p = 0; p < TGrilleTableau::NombreMaxPeriodes; ++p)
        noms << QStringLiteral("P%1").arg(p);
    TGrilleTableau plein;
    // The maximum leaves out the year: with all periods used, Preparer still names the year at the
    // index after the last one.
    Preparer(plein, TypeTableau::SyntheseClasse, noms, 0, 0);
    EXPECT_EQ(AjouterPeriodeExamenSynthese(plein, QStringLiteral("Oral")), ResultatAjoutExamen::TropDePeriodes);
    EXPECT_EQ(plein.GetNombrePeriodes(), TGrilleTableau::NombreMaxPeriodes);
    // One name fewer leaves room for exactly one exam, which shows that the maximum itself is
    // allowed.
    noms.removeLast();
    Preparer(plein, TypeTableau::SyntheseClasse, noms, 0, 0);
    EXPECT_EQ(AjouterPeriodeExamenSynthese(plein, QStringLiteral("Oral")), ResultatAjoutExamen::Ajoutee);
    EXPECT_EQ(plein.GetNombrePeriodes(), TGrilleTableau::NombreMaxPeriodes);
}

TEST(InsertionExamenTableau, LaPeriodeEstVideEtLesSimulationsSuivent)
{
    qvtest::Garder<TFichierOptions> options_{Options};
    Options.NombreMaxColonnes = M;
    // The exam takes index 2 in both rounds. In the first only the year has to move; in the second
    // the simulation moves too.
    for (bool simulation : {false, true}) {
        TGrilleTableau t;
        Preparer(t, TypeTableau::Professeur,
                 simulation ? QStringList{"T1", "T2", "Simu"} : QStringList{"T1", "T2"}, 0, simulation ? 1 : 0);
        // The year's index equals the number of periods: 2 without the simulation, 3 with it.
        const int annee = t.GetNombrePeriodes();
        t.SetCellule(TGrilleTableau::ColonneGrille(1, 0), 0, QStringLiteral("DS 1"));
        t.SetCellule(TGrilleTableau::ColonneGrille(1, 0), L, QStringLiteral("9"));
        t.SetCellule(Commentaire(annee), L, QStringLiteral("Bilan"));
        Verrouiller(t, annee, QStringLiteral("1"));
        // The counters are indexed by period outside the cells, so they need their own shift:
        // period 1 keeps its 3, the simulation's 7 goes from index 2 to 3 and the exam starts at
        // 0.
        t.CompteursColonnes[1] = 3;
        if (simulation) {
            t.SetCellule(TGrilleTableau::ColonneGrille(1, 1), 0, QStringLiteral("Simu"));
            // The first number names the simulation, period 2, and must become 3; the second is
            // not a period and stays 1.
            t.SetCellule(TGrilleTableau::ColonneGrille(1, 1), 20, QStringLiteral("2/1"));
            t.SetCellule(TGrilleTableau::ColonneGrille(2, 0), 0, QStringLiteral("Sujet A"));
            t.SetCellule(TGrilleTableau::ColonneGrille(2, 0), L, QStringLiteral("15"));
            t.CompteursColonnes[2] = 7;
        }
        TGrilleTableau avant;
        avant.Copier(t);

        ASSERT_EQ(AjouterPeriodeExamenTableau(t, QStringLiteral("Brevet blanc")), ResultatAjoutExamen::Ajoutee);
        EXPECT_EQ(t.GetNombrePeriodes(), annee + 1);
        EXPECT_EQ(t.GetNombrePeriodesExamen(), 1);
        EXPECT_EQ(t.GetNombrePeriodesNormales(), 2);
        EXPECT_EQ(t.GetNomPeriode(2), QStringLiteral("Brevet blanc"));
        EXPECT_EQ(t.GetTypePeriode(2), 1);
        EXPECT_EQ(Verrou(t, 2), QStringLiteral("0"));
        // Unlike a synthesis, a teacher table gets its exam period without columns.
        EXPECT_EQ(t.GetNombreColonnes(2, true), 0);
        EXPECT_EQ(t.GetNote(1, 0, 0), QStringLiteral("9"));
        EXPECT_EQ(t.CompteursColonnes[1], 3);
        EXPECT_EQ(t.CompteursColonnes[2], 0);
        EXPECT_EQ(t.GetCellule(Commentaire(annee + 1), L), QStringLiteral("Bilan"));
        EXPECT_EQ(Verrou(t, annee + 1), QStringLiteral("1"));
        EXPECT_EQ(t.GetCellule(Commentaire(2), L), QString());
        if (simulation) {
            EXPECT_EQ(t.GetTypePeriode(3), 2);
            EXPECT_EQ(t.GetNomPeriode(3), QStringLiteral("Simu"));
            EXPECT_EQ(t.GetNote(3, 0, 0), QStringLiteral("15"));
            EXPECT_EQ(t.CompteursColonnes[3], 7);
            EXPECT_EQ(t.GetCellule(TGrilleTableau::ColonneGrille(1, 1), 20), QStringLiteral("3/1"));
            EXPECT_TRUE(t.EstNomSimulation(QStringLiteral("Simu")));
        }
    }
}

// The demonstration data set: the syntheses of "Conseils de classe", two
// terms each, every column linked to its teacher's table.
class InsertionExamenDemo : public ::testing::Test
{
protected:
    // The tests save to disk, so they work on a copy of the data. The lists are created and the
    // base loaded before the folder is looked up by its Id, and the shared tables exist before a
    // test uses TableauOuvert.
    void SetUp() override
    {
        CheminBase = qvtest::CopierJeuDemo(dossier);
        Options.NombreMaxColonnes = M;
        InitialiserListesBase();
        ChargerBase();
        CreerTableauxPartages();
        DossSynthCourant = ChercherParId(ListeDossSynth, 1);
        ASSERT_TRUE(DossSynthCourant);
        ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, true, 1));
        for (const auto& entree : ListeTableaux)
            syntheses << entree->Nom;
        // One test marks the second synthesis as in use while working on the first.
        ASSERT_GE(syntheses.size(), 2);
    }
    // Undoes SetUp in reverse: the shared tables go first, the base lists last.
    void TearDown() override
    {
        LibererTableauxPartages();
        DossSynthCourant.reset();
        LibererListesBase();
    }

    static QString Dossier() { return GetNomDossierCourant(true); }
    // The last argument asks for a synthesis's path; the teacher tables' paths below are built
    // with false.
    static QString CheminSynthese(const QString& Nom)
    {
        QString chemin;
        ConstruireCheminTableau(CheminBase, Dossier(), Nom, chemin, FichierTableau, true);
        return chemin;
    }

    // Keeps the file path beside the names, since usage marks and byte comparisons work on paths.
    struct Lien
    {
        QString dossier;
        QString tableau;
        QString chemin;
    };
    // The teacher tables the synthesis's period-0 columns link to, in order.
    static std::vector<Lien> Liens(const QString& Synthese)
    {
        TGrilleTableau s;
        EXPECT_TRUE(s.Ouvrir(Dossier(), Synthese, true, CheminBase, true));
        std::vector<Lien> liens;
        const int colonnes = s.GetNombreColonnes(0, true);
        for (int i = 0; i < colonnes; ++i) {
            // Columns without a link are skipped, so a position in the result equals the column
            // number only when all columns before it are linked.
            if (!s.ColonneALien(i, 0))
                continue;
            Lien lien{s.GetNomDossierLien(i, 0), s.GetNomTableauLien(i, 0), {}};
            ConstruireCheminTableau(CheminBase, lien.dossier, lien.tableau, lien.chemin, FichierTableau, false);
            liens.push_back(lien);
        }
        return liens;
    }
    // Opens the table from its file, so it sees what was really saved. The result is the exam's
    // index, or -1 if the table has no exam of that name.
    static int PeriodeExamen(const Lien& Lien, const QString& Nom, bool Synthese = false)
    {
        TGrilleTableau t;
        EXPECT_TRUE(t.Ouvrir(Lien.dossier, Lien.tableau, true, CheminBase, Synthese)) << Lien.tableau.toStdString();
        return t.ChercherPeriodeExamen(Nom);
    }

    // Members are destroyed in reverse order, so the folder outlives the others. base_ is built
    // before SetUp replaces CheminBase.
    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees boites;
    qvtest::Garder<QString> base_{CheminBase};
    qvtest::Garder<TFichierOptions> options_{Options};
    QStringList syntheses;
};

TEST_F(InsertionExamenDemo, UneSyntheseADeuxTrimestresRecoitLExamenEnPeriode2)
{
    const QString nom = syntheses[0];
    TGrilleTableau& s = *TableauOuvert;
    ASSERT_TRUE(s.Ouvrir(Dossier(), nom, true, CheminBase, true));
    ASSERT_EQ(s.GetNombrePeriodes(), 2);
    // With two periods the year is block 2, the very place the exam will take. These comments must
    // be found in block 3 afterwards.
    s.SetCellule(Commentaire(2), L, QStringLiteral("Une année réussie"));
    s.SetCellule(Commentaire(2), L + 3, QStringLiteral("Bon travail"));
    // Saved first, because avant is read from the file and has to contain the comments.
    ASSERT_TRUE(s.Enregistrer());
    TGrilleTableau avant;
    ASSERT_TRUE(avant.Ouvrir(Dossier(), nom, true, CheminBase, true));
    const int colonnes = avant.GetNombreColonnes(0, true);
    ASSERT_GT(colonnes, 5);

    std::vector<int> avancement;
    EXPECT_TRUE(InsererPeriodeExamen({nom}, Dossier(), QStringLiteral("Brevet blanc"),
                                     [&](int n) { avancement.push_back(n); }));
    // The progress function is called once, with 1, for the single synthesis.
    EXPECT_EQ(avancement, std::vector<int>{1});
    EXPECT_TRUE(boites->Textes().isEmpty()) << boites->Textes().join(" | ").toStdString();

    TGrilleTableau apres;
    ASSERT_TRUE(apres.Ouvrir(Dossier(), nom, true, CheminBase, true));
    EXPECT_EQ(apres.GetNombrePeriodes(), 3);
    EXPECT_EQ(apres.GetNombrePeriodesExamen(), 1);
    EXPECT_EQ(apres.GetNomPeriode(2), QStringLiteral("Brevet blanc"));
    EXPECT_EQ(apres.GetTypePeriode(2), 1);
    EXPECT_EQ(apres.GetNomPeriode(3), QStringLiteral("Année"));
    EXPECT_EQ(apres.GetCellule(Commentaire(3), L), QStringLiteral("Une année réussie"));
    EXPECT_EQ(apres.GetCellule(Commentaire(3), L + 3), QStringLiteral("Bon travail"));
    EXPECT_EQ(apres.GetCellule(Commentaire(2), L), QString());
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(Bloc(apres, p), Bloc(avant, p)) << p;
    // The synthesis's exam gets all the columns of period 0, as none of them is tied to a period
    // here.
    EXPECT_EQ(apres.GetNombreColonnes(2, true), colonnes);
    for (int c = 0; c < colonnes; ++c) {
        EXPECT_EQ(apres.GetIdMatiereColonne(2, c), avant.GetIdMatiereColonne(0, c)) << c;
        EXPECT_EQ(apres.GetSousTitreColonne(2, c), avant.GetSousTitreColonne(0, c)) << c;
        EXPECT_EQ(apres.GetNomDossierLien(c, 2), avant.GetNomDossierLien(c, 0)) << c;
        EXPECT_EQ(apres.GetNomTableauLien(c, 2), avant.GetNomTableauLien(c, 0)) << c;
    }

    // Every linked teacher table has it too, as its period 2, its year moved on.
    const std::vector<Lien> liens = Liens(nom);
    // All columns of this synthesis are linked, so the loop below covers one teacher table for
    // each.
    ASSERT_EQ(static_cast<int>(liens.size()), colonnes);
    for (const Lien& lien : liens) {
        TGrilleTableau t;
        ASSERT_TRUE(t.Ouvrir(lien.dossier, lien.tableau, true, CheminBase, false));
        EXPECT_EQ(t.ChercherPeriodeExamen(QStringLiteral("Brevet blanc")), 2) << lien.tableau.toStdString();
        EXPECT_EQ(t.GetNombrePeriodes(), 3);
        // The batch must leave no usage mark behind, or the table would count as open on another
        // computer.
        EXPECT_FALSE(EstMarqueUtilisation(lien.chemin));
    }
    EXPECT_FALSE(EstMarqueUtilisation(CheminSynthese(nom)));
}

TEST_F(InsertionExamenDemo, UneSyntheseOuUnTableauEnServiceEstSauteEtSignale)
{
    const QString libre = syntheses[0];
    const QString occupee = syntheses[1];
    const std::vector<Lien> liens = Liens(libre);
    // The table in use is the second, so there is one before it and at least one after it:
    // skipping it must not stop the loop.
    ASSERT_GE(liens.size(), 3u);
    const Lien& pris = liens[1];
    // Marks set here stand for another computer holding one teacher table and one whole synthesis.
    ASSERT_TRUE(PoserMarqueUtilisation(pris.chemin));
    ASSERT_TRUE(PoserMarqueUtilisation(CheminSynthese(occupee)));
    // Read after the marks are set, so the later comparison concerns the batch alone.
    const QByteArray octetsPris = qvtest::LireOctets(pris.chemin);
    const QByteArray octetsOccupee = qvtest::LireOctets(CheminSynthese(occupee));

    // The result is true because the free synthesis received its period, in spite of the two
    // refusals. The busy one comes first in the list, and its message comes first.
    EXPECT_TRUE(InsererPeriodeExamen({occupee, libre}, Dossier(), QStringLiteral("Brevet blanc")));
    EXPECT_EQ(boites->Textes(),
              (QStringList{"Action impossible : La synthèse " + occupee + " est ouverte sur un autre poste.",
                           "Action impossible : Le tableau " + pris.tableau + " est ouvert sur un autre poste."}));
    // Root could have written them: the mark alone kept them as they were.
    EXPECT_EQ(qvtest::LireOctets(pris.chemin), octetsPris);
    EXPECT_EQ(qvtest::LireOctets(CheminSynthese(occupee)), octetsOccupee);
    // The batch may remove its own marks but not one that was there before it.
    EXPECT_TRUE(EstMarqueUtilisation(pris.chemin));
    for (const Lien& lien : liens) {
        if (lien.chemin != pris.chemin) {
            EXPECT_EQ(PeriodeExamen(lien, QStringLiteral("Brevet blanc")), 2) << lien.tableau.toStdString();
        }
    }

    // Again, once the table is free: the synthesis has the period and is
    // left as it is, but the table that missed it receives it now.
    ASSERT_TRUE(OterMarqueUtilisation(pris.chemin));
    const QByteArray octetsSynthese = qvtest::LireOctets(CheminSynthese(libre));
    std::map<QString, QByteArray> octetsLies;
    for (const Lien& lien : liens)
        octetsLies[lien.chemin] = qvtest::LireOctets(lien.chemin);
    boites->Vider();
    // The result is false because no synthesis was changed, although a teacher table does receive
    // the period in this run. The other capitals check that the existing exam is recognised.
    EXPECT_FALSE(InsererPeriodeExamen({libre}, Dossier(), QStringLiteral("brevet BLANC")));
    EXPECT_TRUE(boites->Textes().isEmpty());
    EXPECT_EQ(qvtest::LireOctets(CheminSynthese(libre)), octetsSynthese);
    EXPECT_EQ(PeriodeExamen(pris, QStringLiteral("Brevet blanc")), 2);
    for (const Lien& lien : liens) {
        if (lien.chemin != pris.chemin) {
            // Tables that already have the exam are not even saved again: their bytes stay the
            // same.
            EXPECT_EQ(qvtest::LireOctets(lien.chemin), octetsLies[lien.chemin]) << lien.tableau.toStdString();
        }
    }
}

TEST_F(InsertionExamenDemo, ChaqueColonneLieeAtteintSonTableauMemeApresUneColonneSautee)
{
    // Column 0 is made a link to term 2 of the synthesis itself: it is left
    // out of the exam period, which then holds one column fewer than
    // period 0; the last column's table must still receive the period.
    const QString nom = syntheses[0];
    // Read before column 0 is changed, so liens.front() is still the table it used to point to.
    const std::vector<Lien> liens = Liens(nom);
    TGrilleTableau& s = *TableauOuvert;
    ASSERT_TRUE(s.Ouvrir(Dossier(), nom, true, CheminBase, true));
    const int colonnes = s.GetNombreColonnes(0, true);
    // The column changes its kind of link: row 20 is emptied and row 21 names period 1, term 2.
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 20, QString());
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 21, QStringLiteral("1/0"));
    // One star on column 1 and one on the last column, number colonnes - 1. With column 0 left out
    // they are expected at 0 and at colonnes - 2.
    s.SetMarquesImpressionInterdite(0, QStringLiteral(" *").leftJustified(M, QLatin1Char(' ')));
    s.SetMarquesImpressionForcee(0, QString(colonnes - 1, QLatin1Char(' ')) + QLatin1Char('*'));
    ASSERT_TRUE(s.Enregistrer());

    EXPECT_TRUE(InsererPeriodeExamen({nom}, Dossier(), QStringLiteral("Brevet blanc")));
    TGrilleTableau apres;
    ASSERT_TRUE(apres.Ouvrir(Dossier(), nom, true, CheminBase, true));
    EXPECT_EQ(apres.GetNombreColonnes(2, true), colonnes - 1);
    // The exam's column 0 is the old column 1, so the link must have moved with the rest of the
    // column.
    EXPECT_EQ(apres.GetNomTableauLien(0, 2), liens[1].tableau);
    EXPECT_TRUE(apres.ImpressionInterdite(0, 2));
    EXPECT_TRUE(apres.ImpressionForcee(colonnes - 2, 2));
    EXPECT_EQ(apres.GetNomTableauLien(colonnes - 2, 2), liens.back().tableau);
    // The exam's columns stop at colonnes - 2. A loop that used this shorter count on period 0
    // would miss the last table.
    EXPECT_EQ(PeriodeExamen(liens.back(), QStringLiteral("Brevet blanc")), 2);
    // Column 0 no longer points to this table, so it must not receive the exam.
    EXPECT_EQ(PeriodeExamen(liens.front(), QStringLiteral("Brevet blanc")), -1);
}
