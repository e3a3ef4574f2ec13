// Import links: a synthesis column filled from the teacher table it names,
// over small table files laid out here line by line.
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "fichiertableautest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/servicesfenetres.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;
// The text must keep matching professor 2 of SetUp: the list files are written under the id, while
// links and table paths carry this folder name, surname and first name joined by three spaces.
const QString kProf = QStringLiteral("DUPONT   Jean");
const QString kBalises = QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/");

// These four helpers reach the columns that follow a period's M mark columns: +2 for the comment,
// +3 for the overall statistics, +4 for the student's average and +5 for the lock.
int Moy(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 4;
}
int Generale(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 3;
}
// Called with the number of periods instead of a period, it reaches the block after the last one,
// which holds the comment on the whole year: Appr(4) in a table of four periods.
int Appr(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 2;
}
// The lock sits in row 6 of this column. The tests write "1" or "2" there, and both count as
// locked.
int Verrou(int Periode)
{
    return TGrilleTableau::DebutBloc(Periode) + M + 5;
}

// The wait window's texts and gauge, as the update sets them.
class ServicesEnregistres : public IServicesFenetres
{
public:
    void MontrerPatientez() override { montree = true; }
    void DefinirTachePatientez(const QString& Texte) override { tache = Texte; }
    void DefinirJaugePatientez(int Maximum, int Progression) override
    {
        // Each call overwrites the previous one, so a test reads the gauge as the last step of the
        // update left it.
        maximum = Maximum;
        progression = Progression;
    }
    bool montree = false;
    QString tache;
    // The gauge starts at -1 so that one never set cannot be mistaken for one set to 0.
    int maximum = -1;
    int progression = -1;
};

// Each test starts with professor 2, whose folder lists five tables, and one synthesis folder. Of
// those tables only "Maths 3A" has a file; the others are list entries, enough for tests that look
// at what a table is based on. The synthesis lives in memory: a test calls PreparerSynthese
// itself, and writes the file if it needs one on disk.
class LiensImportTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // The column helpers and EcrireFichier count with M, so the program's column maximum must
        // be the same value before a table is built.
        Options.NombreMaxColonnes = M;
        CreerTableauxPartages();
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(2, "DUPONT", "Jean", 0, 1, "", ""));
        std::array<QString, 6> options{};
        // Students 11..14 in class 3, 21 in class 4; 21 and 12 take Latin
        // (grouping 5).
        for (int id : { 11, 12, 13, 14, 21 })
            ListeEleves.push_back(std::make_shared<TEleve>(id, "N", "P", "", id == 21 ? 4 : 3, "", "F", 0, false,
                                                           options, false, "*****", "", 0, 0, -1, "", ""));
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(5, 12));
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(5, 21));
        // Grouping 6 holds student 21 alone, so its table "Grec" shares nobody with class 3,
        // whereas "Latin" reaches class 3 through student 12.
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(6, 21));
        ListeClasses.push_back(std::make_shared<TClasse>(3, "3A", "Troisième A", 0, 0, int16_t(0), int16_t(0), 0));
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(1, "Conseils", ""));
        // Opening a QFile for writing does not create missing folders, so both must exist before
        // the lists and tables are written.
        QDir().mkpath(CheminDossierTableaux(CheminBase, false, 2));
        QDir().mkpath(CheminDossierTableaux(CheminBase, true, 1));
        ProchainIdListeTableaux = 0;
        // In each entry the number after the type is a class when the flag behind it is true and a
        // grouping when it is false: "Maths 4A" is based on class 4, "Latin" on grouping 5.
        EnregistrerFichierListeTableaux(
            { std::make_shared<TListTableaux>(1, "Maths 3A", TypeTableau::Professeur, 3, true, 0.0),
              std::make_shared<TListTableaux>(2, "Maths 4A", TypeTableau::Professeur, 4, true, 0.0),
              std::make_shared<TListTableaux>(3, "Latin", TypeTableau::Professeur, 5, false, 0.0),
              std::make_shared<TListTableaux>(4, "Grec", TypeTableau::Professeur, 6, false, 0.0),
              std::make_shared<TListTableaux>(5, "Recap", TypeTableau::Recapitulatif, 3, true, 0.0) },
            CheminBase, false, 2);
        // This table has id 1 like "Maths 3A", so a table id means nothing without its folder. The
        // gathering test tells the two apart by origin and folder id.
        EnregistrerFichierListeTableaux({ std::make_shared<TListTableaux>(1, "3A", TypeTableau::SyntheseClasse, 3,
                                                                          true, 0.0) },
                                        CheminBase, true, 1);
        EcrireTableauProfesseur();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the shared tables go before the base class cleans
        // up.
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    // "Maths 3A": three terms and the exam "Brevet blanc" (period 3), rows
    // for students 12, 11 and 13 with their averages, comments and the
    // overall statistics; student 12 has no comment in term 2.
    void EcrireTableauProfesseur()
    {
        TGrilleTableau t;
        t.SetTypeTableau(TypeTableau::Professeur);
        t.SetNombrePeriodes(4);
        t.SetNombrePeriodesExamen(1);
        for (int p = 0; p < 3; ++p)
            t.SetNomPeriode(QStringLiteral("T%1").arg(p + 1), p);
        t.SetNomPeriode(QStringLiteral("Brevet blanc"), 3);
        // The period count includes the exam, which becomes one through its type. Here it is
        // period 3, while the synthesis has it as period 2, so an import that matched by number
        // would miss it.
        t.SetTypePeriode(3, 1);
        t.SetIdClasse(3);
        t.SetNombreLignesEleves(3);
        // The order differs from the synthesis, which lists 11 first. An import that went by row
        // position would give student 11 the average "12.0".
        const int ids[] = { 12, 11, 13 };
        for (int f = 0; f < 3; ++f) {
            t.SetIdEleve(f, ids[f]);
            t.SetCellule(1, L + f, kBalises);
            for (int p = 0; p < 4; ++p) {
                // Every mark is the same "10", so a value such as "11.0" in the synthesis can only
                // have come from the average column.
                t.SetCellule(TGrilleTableau::ColonneGrille(p, 0), L + f, QStringLiteral("10"));
                // The average spells out its source as student.period: "11.3" is student 11 in
                // period 3.
                t.SetCellule(Moy(p), L + f, QStringLiteral("%1.%2").arg(ids[f]).arg(p));
                if (!(ids[f] == 12 && p == 1))
                    t.SetCellule(Appr(p), L + f, QStringLiteral("Bien%1/ -- /b/ -- /c").arg(p));
            }
        }
        // Row L + 1 is student 11, the second of the ids above.
        t.SetCellule(Appr(4), L + 1, QStringLiteral("Annee/ -- // -- /"));
        // Each statistic names its period and its row, so "s0.3" found elsewhere shows which cell
        // was copied.
        for (int p = 0; p < 4; ++p)
            for (int k = 3; k <= 19; ++k)
                t.SetCellule(Generale(p), k, QStringLiteral("s%1.%2").arg(p).arg(k));
        QString chemin;
        ConstruireCheminTableau(CheminBase, kProf, "Maths 3A", chemin, FichierTableau, false);
        EcrireFichier(chemin, t, 4);
    }

    // Periodes must be the table's own period count. The snapshot takes one block more, for the
    // year: a table of four periods gives five blocks of M + 5 columns.
    static void EcrireFichier(const QString& Chemin, const TGrilleTableau& t, int Periodes)
    {
        QFile f(Chemin);
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qvtest::OctetsLignes(qvtest::Disposer(qvtest::Instantane(t, (Periodes + 1) * (M + 5), 62), 61,
                                                t.GetNombreLignesEleves(), Periodes, QString(), true)));
    }

    // Class synthesis of class 3: terms P1 and P2 and the exam "BREVET
    // BLANC" (period 2); rows for 11, 12, 13 (marked "X": no Maths) and
    // 14, whom the teacher's table does not list. Column 0 is linked to
    // Maths 3A.
    void PreparerSynthese(TGrilleTableau& s)
    {
        // The table is emptied first, so nothing set earlier on the same object remains.
        s.Reinitialiser();
        s.SetTypeTableau(TypeTableau::SyntheseClasse);
        s.SetNombrePeriodes(3);
        s.SetNombrePeriodesExamen(1);
        s.SetNomPeriode("P1", 0);
        s.SetNomPeriode("P2", 1);
        // The capitals differ from the teacher's "Brevet blanc", so the exam's import also shows
        // that period names are compared without case.
        s.SetNomPeriode("BREVET BLANC", 2);
        s.SetTypePeriode(2, 1);
        s.SetIdClasse(3);
        // These names must match folder 1 and table 1 of SetUp: the gathering test expects those
        // ids on the pieces taken from the synthesis.
        s.NomDossier = QStringLiteral("Conseils");
        s.NomTableau = QStringLiteral("3A");
        s.SetNombreLignesEleves(4);
        const int ids[] = { 11, 12, 13, 14 };
        for (int i = 0; i < 4; ++i) {
            s.SetIdEleve(i, ids[i]);
            s.SetCellule(1, L + i, kBalises);
        }
        for (int p = 0; p < 3; ++p) {
            // Row 0 holds the subject's id, which the gathered pieces give back as MatiereId.
            s.SetCellule(TGrilleTableau::ColonneGrille(p, 0), 0, "1");
            s.SetCellule(TGrilleTableau::ColonneGrille(p, 0), 2, "1");
            for (int i = 0; i < 4; ++i)
                s.SetCellule(TGrilleTableau::ColonneGrille(p, 0), L + i, i == 2 ? "x" : "9");
        }
        s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, "2");
        // The link of period 0 serves both normal terms, so P2 gets none of its own; the exam
        // needs a separate link.
        Lier(s, 0, 0, "Maths 3A");
        Lier(s, 0, 2, "Maths 3A");
    }

    static void Lier(TGrilleTableau& s, int Colonne, int Periode, const QString& Tableau)
    {
        s.SetDossierLien(Colonne, Periode, kProf, false);
        s.SetTableauLien(Colonne, Periode, Tableau, false);
    }

    // Eleve is a row index, not a student id: 0 is student 11 and 3 is student 14. The mark is
    // read in column 0.
    static QString Cellule(const TGrilleTableau& s, int Periode, int Eleve)
    {
        return s.GetCellule(TGrilleTableau::ColonneGrille(Periode, 0), L + Eleve);
    }
};

TEST_F(LiensImportTest, UnePeriodeNormaleSertToutesLesPeriodesNormalesSaufLaVerrouillee)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    // P2 is locked before the import, which would otherwise fill it through the link of period 0.
    s.SetCellule(Verrou(1), 6, "1");
    ASSERT_TRUE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 0, -1));

    // Matched by id, whatever the rows' order.
    EXPECT_EQ(Cellule(s, 0, 0), "11.0");
    EXPECT_EQ(Cellule(s, 0, 1), "12.0");
    // "X" keeps its mark; a student the teacher does not list is emptied.
    EXPECT_EQ(Cellule(s, 0, 2), "x");
    EXPECT_TRUE(Cellule(s, 0, 3).isEmpty());
    // The locked term keeps every value and its statistics.
    for (int i : { 0, 1, 3 })
        EXPECT_EQ(Cellule(s, 1, i), "9") << i;
    // PreparerSynthese leaves the statistics rows empty, so a value here would mean that the
    // teacher's "s1.3" had been copied into the locked term.
    EXPECT_TRUE(s.GetCellule(TGrilleTableau::ColonneGrille(1, 0), 3).isEmpty());
    // Statistics from the linked table's overall column.
    for (int k = 3; k <= 19; ++k)
        EXPECT_EQ(s.GetCellule(TGrilleTableau::ColonneGrille(0, 0), k), QStringLiteral("s0.%1").arg(k));
    // The exam keeps its own cells.
    EXPECT_EQ(Cellule(s, 2, 0), "9");
    // Every matched student has a comment in term 1, student 12 none in
    // term 2.
    EXPECT_TRUE(s.ColonneSansImport(0, 0));
    EXPECT_FALSE(s.ColonneSansImport(0, 1));
    // Importing keeps the link, so the column can be updated again.
    EXPECT_EQ(s.GetNomTableauLien(0, 0), "Maths 3A");
}

TEST_F(LiensImportTest, UnEleveMarqueXQueLeTableauLieNeCitePasGardeSonX)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    // Student 14, whom the teacher does not list, does not take Maths.
    for (int p = 0; p < 3; ++p)
        s.SetCellule(TGrilleTableau::ColonneGrille(p, 0), L + 3, "X");
    // The data differ from the previous test only in student 14's mark: a "9" is emptied when the
    // teacher does not list the student, an "X" stays. The capital is kept as it was written.
    ASSERT_TRUE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 0, -1));
    EXPECT_EQ(Cellule(s, 0, 3), "X");
    EXPECT_EQ(Cellule(s, 1, 3), "X");
    EXPECT_EQ(Cellule(s, 0, 0), "11.0");
}

TEST_F(LiensImportTest, UnExamenLitLExamenDeMemeNomQuelQueSoitSonNumero)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    ASSERT_TRUE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 2, -1));
    EXPECT_EQ(Cellule(s, 2, 0), "11.3");
    EXPECT_EQ(s.GetCellule(TGrilleTableau::ColonneGrille(2, 0), 3), "s3.3");
    // Importing the exam leaves the normal terms alone, although their link names the same table.
    EXPECT_EQ(Cellule(s, 0, 0), "9");

    // An exam the teacher's table does not hold loses its link and marks.
    s.SetNomPeriode("Oral", 2);
    // The import still returns true: an exam that cannot be found breaks its link but does not
    // count as a failure, unlike the unreadable table of the next test.
    ASSERT_TRUE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 2, -1));
    EXPECT_FALSE(s.ColonneALien(0, 2));
    EXPECT_TRUE(Cellule(s, 2, 0).isEmpty());
    EXPECT_TRUE(s.ColonneALien(0, 0));
}

TEST_F(LiensImportTest, UnTableauIllisibleNeChangeRien)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    QString chemin;
    ConstruireCheminTableau(CheminBase, kProf, "Maths 3A", chemin, FichierTableau, false);
    PoserMarqueUtilisation(chemin);
    EXPECT_FALSE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 0, -1));
    EXPECT_EQ(Cellule(s, 0, 0), "9");
    // The mark stands for another user of the table, so a refused import must leave it in place.
    EXPECT_TRUE(EstMarqueUtilisation(chemin));
    // With the mark still there, the second import would be refused for the same reason as the
    // first and would show nothing about the truncated file.
    OterMarqueUtilisation(chemin);
    QFile::resize(chemin, 100);
    EXPECT_FALSE(ImporterColonne(s, kProf, "Maths 3A", ImportSilencieux, 0, 0, -1));
    EXPECT_EQ(Cellule(s, 0, 0), "9");
}

TEST_F(LiensImportTest, TableauConcerneSynthese)
{
    TGrilleTableau classe3;
    PreparerSynthese(classe3);
    TGrilleTableau classe4;
    classe4.SetTypeTableau(TypeTableau::SyntheseClasse);
    // This synthesis gets no student rows. Student 21 belongs to class 4 and to grouping 6, yet
    // "Grec" is expected not to concern it: the grouping is compared with the students the
    // synthesis lists, not with the class's students in the base.
    classe4.SetIdClasse(4);
    TGrilleTableau groupe;
    groupe.SetTypeTableau(TypeTableau::SyntheseClasse);
    groupe.SetIdRegroupement(6);
    groupe.SetNombreLignesEleves(1);
    groupe.SetIdEleve(0, 21);
    struct Cas
    {
        const TGrilleTableau* synthese;
        const char* tableau;
        bool attendu;
    };
    const Cas cas[] = {
        { &classe3, "Maths 3A", true },   // its class
        { &classe4, "Maths 3A", false },  // another class
        { &classe3, "maths 3a", true },   // names compared without case
        { &classe3, "Latin", true },      // a grouping with a 3A student
        { &classe4, "Grec", false },      // a grouping with none of them
        { &classe3, "Recap", true },      // not a plain teacher table
        { &classe3, "Absent", false },
        { &groupe, "Maths 4A", true },    // a class of one of its students
        { &groupe, "Maths 3A", false },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TableauConcerneSynthese(*c.synthese, kProf, c.tableau), c.attendu) << c.tableau;

    // A list in use on another workstation breaks no link.
    QString liste;
    ConstruireCheminTableau(CheminBase, kProf, "", liste, FichierListeDossier, false);
    PoserMarqueUtilisation(liste);
    // The same pair gave false in the cases above. When the list cannot be read the answer must be
    // true, because a false would make the update erase a valid link.
    EXPECT_TRUE(TableauConcerneSynthese(classe4, kProf, "Maths 3A"));
    OterMarqueUtilisation(liste);
}

TEST_F(LiensImportTest, LaMiseAJourEffaceLesLiensRompusEtImporteLesAutres)
{
    auto services = std::make_unique<ServicesEnregistres>();
    // Ownership moves to the installer on the next line. This pointer serves to read the recorded
    // values and must not be used once the former services are put back.
    ServicesEnregistres* vue = services.get();
    auto ancien = InstallerServicesFenetres(std::move(services));
    TGrilleTableau s;
    PreparerSynthese(s);
    // Column 1 names Maths 4A, which concerns another class; column 2 a
    // teacher the base no longer holds.
    for (int c : { 1, 2 }) {
        s.SetCellule(TGrilleTableau::ColonneGrille(0, c), 0, "1");
        for (int p = 0; p < 2; ++p)
            s.SetCellule(TGrilleTableau::ColonneGrille(p, c), L, "7");
    }
    Lier(s, 1, 0, "Maths 4A");
    // Row 20 holds the linked teacher's id and row 21 the table's id. The base has no professor
    // 99, so the link cannot be resolved.
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 20, "99");
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 21, "1");
    // Column 3 copies period 0's averages into period 1: no import link.
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 3), 0, "1");
    // The slash sets this copy apart from a teacher's id, and the update must leave the cell as it
    // is.
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 3), 20, "0/1");

    MettreAJourSynthese(true, s, true, ImportSilencieux, -1);
    EXPECT_EQ(Cellule(s, 0, 0), "11.0");
    EXPECT_EQ(Cellule(s, 1, 0), "11.1");
    EXPECT_EQ(Cellule(s, 2, 0), "11.3");
    // A broken link takes the marks with it, in P2 as well, since the link of period 0 stands for
    // both terms.
    for (int c : { 1, 2 }) {
        EXPECT_FALSE(s.ColonneALien(c, 0)) << c;
        EXPECT_TRUE(s.GetCellule(TGrilleTableau::ColonneGrille(0, c), 20).isEmpty()) << c;
        EXPECT_TRUE(s.GetCellule(TGrilleTableau::ColonneGrille(1, c), L).isEmpty()) << c;
    }
    EXPECT_EQ(s.GetCellule(TGrilleTableau::ColonneGrille(0, 3), 20), "0/1");
    EXPECT_TRUE(vue->montree);
    EXPECT_EQ(vue->tache, QStringLiteral("Mise à jour de la synthèse  3A.... Veuillez patienter."));
    // Term 2's four columns and the exam's one, less one.
    EXPECT_EQ(vue->maximum, 4);
    EXPECT_EQ(vue->progression, 4);
    InstallerServicesFenetres(std::move(ancien));
}

TEST_F(LiensImportTest, UnLienRompuNEffacePasUnePeriodeVerrouillee)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    // The locked term is the one that carries the link. The broken link is erased all the same,
    // but P1 keeps its "9" while the unlocked P2 is emptied.
    s.SetCellule(Verrou(0), 6, "2");
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 20, "99");
    ActualiserLiensImport(s, true);
    EXPECT_TRUE(s.GetCellule(TGrilleTableau::ColonneGrille(0, 0), 20).isEmpty());
    EXPECT_EQ(Cellule(s, 0, 0), "9");
    EXPECT_TRUE(Cellule(s, 1, 0).isEmpty());
    // The exam's own link still imports.
    EXPECT_EQ(Cellule(s, 2, 0), "11.3");
}

TEST_F(LiensImportTest, LeRassemblementRecueilleLesMorceauxDUnEleve)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    // An unlinked column of the synthesis, and the student's own comment.
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 0, "7");
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 1), 2, "1");
    s.SetCellule(TGrilleTableau::ColonneGrille(1, 1), 2, "1");
    s.SetCellule(TGrilleTableau::ColonneGrille(0, 1), L, "14.5");
    s.SetAppreciation(1, 0, "Conseil/ -- // -- /");
    // The list is global: it is emptied before the update so that older pieces do not count, and
    // again at the end for the next test.
    ListePedagoEleves.clear();
    // The last argument limits the gathering to student 11, where the other updates pass -1.
    MettreAJourSynthese(false, s, true, ImportRassemblement, 11);

    int depuisProfesseur = 0;
    bool annee = false;
    bool note = false;
    bool avis = false;
    for (const auto& m : ListePedagoEleves) {
        EXPECT_EQ(m->EleveId, 11);
        if (m->Origine == 0 && m->MatiereId == 1) {
            ++depuisProfesseur;
            EXPECT_EQ(m->IdDossier, 2);
            EXPECT_EQ(m->IdTableau, 1);
            // Periode follows the synthesis: its exam, period 2, is the teacher's period 3, hence
            // "11.3" and "Bien3".
            EXPECT_EQ(m->Texte, QStringLiteral("11.%1").arg(m->Periode == 2 ? 3 : m->Periode));
            EXPECT_EQ(m->Partie1, QStringLiteral("Bien%1").arg(m->Periode == 2 ? 3 : m->Periode));
        }
        // Subject -1 marks a comment tied to no subject, and period 3, one past the synthesis's
        // last, stands for the year. The teacher's table keeps this comment in block 4.
        annee |= m->Origine == 0 && m->MatiereId == -1 && m->Periode == 3 && m->Partie1 == "Annee";
        note |= m->Origine == 1 && m->MatiereId == 7 && m->Periode == 0 && m->Texte == "14.5" && m->IdDossier == 1
                && m->IdTableau == 1;
        avis |= m->Origine == 1 && m->MatiereId == -1 && m->Periode == 1 && m->Partie1 == "Conseil";
    }
    // Terms 1 and 2, and the exam.
    EXPECT_EQ(depuisProfesseur, 3);
    EXPECT_TRUE(annee);
    EXPECT_TRUE(note);
    EXPECT_TRUE(avis);
    ListePedagoEleves.clear();
}

TEST_F(LiensImportTest, UnRecapitulatifLieEstActualiseEtEnregistreAvantLaLecture)
{
    // "Recap" copies Maths 3A in its column 0 but still holds old values.
    TGrilleTableau r;
    r.SetTypeTableau(TypeTableau::Recapitulatif);
    r.SetNombrePeriodes(1);
    r.SetNomPeriode("T1", 0);
    r.SetIdClasse(3);
    r.SetNombreLignesEleves(1);
    r.SetIdEleve(0, 11);
    r.SetCellule(1, L, kBalises);
    r.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, "1");
    r.SetCellule(TGrilleTableau::ColonneGrille(0, 0), L, "3");
    r.SetCellule(Moy(0), L, "3");
    // The ids of the link: professor 2, table 1, which is "Maths 3A".
    r.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 20, "2");
    r.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 21, "1");
    QString chemin;
    ConstruireCheminTableau(CheminBase, kProf, "Recap", chemin, FichierTableau, false);
    EcrireFichier(chemin, r, 1);

    TGrilleTableau s;
    PreparerSynthese(s);
    // Only the link of period 0 moves to "Recap"; the exam still reads "Maths 3A".
    Lier(s, 0, 0, "Recap");
    MettreAJourSynthese(false, s, true, ImportSilencieux, -1);

    TGrilleTableau relu;
    // Reopening the file proves that the refreshed values were saved, not merely used for the
    // import.
    ASSERT_TRUE(relu.Ouvrir(kProf, "Recap", true, CheminBase, false));
    EXPECT_EQ(relu.GetCellule(TGrilleTableau::ColonneGrille(0, 0), L), "11.0");
    EXPECT_EQ(relu.GetCellule(TGrilleTableau::ColonneGrille(0, 0), 1), "3A");
    // Compared as a number, because the recalculated average need not be written the way the
    // teacher's "11.0" is.
    EXPECT_EQ(ConvertirEnReel(relu.GetCellule(Moy(0), L)), 11);
    EXPECT_EQ(Cellule(s, 0, 0), relu.GetCellule(Moy(0), L));
    EXPECT_FALSE(EstMarqueUtilisation(chemin));
}

TEST_F(LiensImportTest, LeChargementPourImpressionMetLaSyntheseAJour)
{
    TGrilleTableau s;
    PreparerSynthese(s);
    QString chemin;
    ConstruireCheminTableau(CheminBase, "Conseils", "3A", chemin, FichierTableau, true);
    // The file holds the old "9" marks, so the "11.0" found after loading can only come from the
    // update.
    EcrireFichier(chemin, s, 3);
    TGrilleTableau impression;
    // Period 1 is the one printed, yet P1 is refreshed too, as both terms share the link of period
    // 0.
    ASSERT_TRUE(ChargerTableauImpression(impression, "Conseils", "3A", 1, true, false));
    EXPECT_EQ(Cellule(impression, 0, 0), "11.0");
    EXPECT_EQ(Cellule(impression, 1, 0), "11.1");
    // Its exam is not the period printed.
    EXPECT_EQ(Cellule(impression, 2, 0), "9");
}

} // namespace
