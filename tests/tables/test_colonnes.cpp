/*
 * Checks how a table grid stores, shares and reads back its column settings, and how it looks up
 * periods and students. The tests either write through a setter and look at the raw cells, or fill
 * raw cells and call a getter, which pins down both the stored form and the displayed one. In a
 * column, row 0 is the title, row 1 the subtitle, row 2 the coefficient, rows 20 and 21 the links,
 * and student rows start at 22. How far a write spreads depends on the kind of table and of
 * period. Ids become names through global lists, which the fixture fills before each test.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/octets.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "tables/grilletableau.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

#include <set>

using qv::TGrilleTableau;
using qv::TypeTableau;
using qvtest::Cp;
using qvtest::Octets;

namespace {

using qvtest::M;

// Periods of the fixture: 0 and 1 normal, 2 an exam, 3 a simulation, 4 the year.
constexpr int Examen = 2;
constexpr int Simulation = 3;
// The year is the block after the last period, so this must equal the count given to
// SetNombrePeriodes in Preparer.
constexpr int Annee = 4;

// Fixture whose lists know teachers 12 and 15, subject 3 and synthesis folder 2. The tests use ids
// outside these, such as teacher 40 or subject 99, for entries that have left the base.
class ColonnesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        qv::Options.NombreMaxColonnes = M;
        qv::Options.LibellesMatieres = false;
        qv::ListeProfesseurs = { std::make_shared<qv::TProfesseur>(
                                     12, QStringLiteral("Dupont"), QStringLiteral("Jean"), 0, 3, "", ""),
            std::make_shared<qv::TProfesseur>(
                15, QStringLiteral("Martin"), QStringLiteral("Claire"), 1, 0, "", "") };
        // Three names for one subject: "MATHS" is the usual title, "Mathématiques" replaces it
        // when LibellesMatieres is on, and the last is given when the long title is asked for.
        qv::ListeMatieres
            = { std::make_shared<qv::TMatiere>(3, QStringLiteral("MATHS"), std::array<QString, 5> {},
                QStringLiteral("Mathématiques"), 0, 0, 0, 0, QStringLiteral("Mathématiques approfondies")) };
        qv::ListeDossSynth = { std::make_shared<qv::TDossSynth>(2, QStringLiteral("Troisièmes"), QString()) };
    }

    // A table of the given kind with two normal periods, an exam and a
    // simulation.
    static void Preparer(TGrilleTableau& t, TypeTableau Type)
    {
        t.SetTypeTableau(Type);
        // The count of 4 includes the exam and the simulation; the two types set below then tell
        // them apart from the normal periods.
        t.SetNombrePeriodes(4);
        t.SetNombrePeriodesExamen(1);
        t.SetNombreSimulations(1);
        t.SetTypePeriode(Examen, 1);
        t.SetTypePeriode(Simulation, 2);
        t.SetNomPeriode(QStringLiteral("Trimestre 1"), 0);
        t.SetNomPeriode(QStringLiteral("Trimestre 2"), 1);
        t.SetNomPeriode(QStringLiteral("Brevet blanc"), Examen);
        t.SetNomPeriode(QStringLiteral("Simul 1"), Simulation);
    }

    // "table.tab" of a teacher folder, version 2.
    void EcrireListe(int Dossier, int Id, const char* Nom) const
    {
        // The list holds a single table. Calling this again for the same folder replaces the list,
        // which the test on recap titles relies on to rename a table.
        QDir().mkpath(dossier.chemin() + QStringLiteral("Notes/Doss%1").arg(Dossier));
        Octets o;
        o.u16(1).u16(uint16_t(Id)).u16(2).zeros(8);
        o.i32(Id).texte(Cp(Nom), 25).u8(0).i32(1).booleen(true).f64(41000.5);
        dossier.ecrire(QStringLiteral("Notes/Doss%1/table.tab").arg(Dossier), o);
    }

    // Reads the stored cell itself, going round the getters that turn ids into names or read from
    // another period.
    static QString Cellule(const TGrilleTableau& t, int Periode, int Colonne, int Row)
    {
        return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
    }
};

// Each case writes one setting in one period of a fresh table, then looks at all five blocks. The
// set of filled blocks must match exactly, so a write that spreads too far fails just like one
// that does not spread enough.
TEST_F(ColonnesTest, PartageEntrePeriodes)
{
    using Ecriture = std::function<void(TGrilleTableau&, int)>;
    using Lecture = std::function<QString(const TGrilleTableau&, int)>;
    const Lecture titre = [](const TGrilleTableau& t, int p) { return Cellule(t, p, 4, 0); };
    const Lecture sousTitre = [](const TGrilleTableau& t, int p) { return Cellule(t, p, 4, 1); };
    const Lecture coef = [](const TGrilleTableau& t, int p) { return Cellule(t, p, 4, 2); };
    const Lecture lienDossier = [](const TGrilleTableau& t, int p) { return Cellule(t, p, 4, 20); };
    const Lecture lienTableau = [](const TGrilleTableau& t, int p) { return Cellule(t, p, 4, 21); };
    // Marks are one string per period, kept after the block's M value columns at offset 3, 5 or 6,
    // each kind on a row of its own.
    const auto marques = [](int Decalage, int Row) {
        return Lecture([=](const TGrilleTableau& t, int p) {
            return t.GetCellule(TGrilleTableau::DebutBloc(p) + M + Decalage, Row);
        });
    };
    struct Cas
    {
        const char* nom;
        TypeTableau type;
        int periode;
        Ecriture ecrire;
        Lecture lire;
        std::set<int> periodes;
    };
    using enum TypeTableau;
    // In a class synthesis, titles and subtitles go to the normal periods and the year,
    // sub-subject and print marks to the normal periods only, and a link written in period 1 is
    // stored in period 0; an exam keeps its own. Grey and no-import marks stay where they are
    // written, as do a teacher table's settings. A recap table shares the coefficient "M" but not
    // a number. A final exam synthesis shares periods 0 to 2, leaving out the simulation and the
    // year.
    const Cas cas[] = {
        { "titre synthèse", SyntheseClasse, 1, [](auto& t, int p) { t.SetTitreColonne(p, 4, "MATHS"); }, titre,
            { 0, 1, Annee } },
        { "titre examen", SyntheseClasse, Examen, [](auto& t, int p) { t.SetTitreColonne(p, 4, "MATHS"); }, titre,
            { Examen } },
        { "sous-titre synthèse", SyntheseClasse, 1, [](auto& t, int p) { t.SetSousTitreColonne(p, 4, "Dupont   Jean"); },
            sousTitre, { 0, 1, Annee } },
        { "sous-matières", SyntheseClasse, 1, [](auto& t, int p) { t.SetMarquesSousMatieres(p, "*"); }, marques(3, 1),
            { 0, 1 } },
        { "sous-matières examen", SyntheseClasse, Examen, [](auto& t, int p) { t.SetMarquesSousMatieres(p, "*"); },
            marques(3, 1), { Examen } },
        { "impression forcée", SyntheseClasse, 1, [](auto& t, int p) { t.SetMarquesImpressionForcee(p, "*"); },
            marques(5, 0), { 0, 1 } },
        { "impression interdite", SyntheseClasse, 1, [](auto& t, int p) { t.SetMarquesImpressionInterdite(p, "*"); },
            marques(6, 5), { 0, 1 } },
        { "grisées", SyntheseClasse, 1, [](auto& t, int p) { t.SetMarquesGrisees(p, "*"); }, marques(6, 4), { 1 } },
        { "sans import", SyntheseClasse, 1, [](auto& t, int p) { t.SetMarquesSansImport(p, "*"); },
            marques(6, 7), { 1 } },
        { "lien synthèse", SyntheseClasse, 1, [](auto& t, int p) { t.SetDossierLien(4, p, "12", true); }, lienDossier,
            { 0 } },
        { "lien examen", SyntheseClasse, Examen, [](auto& t, int p) { t.SetDossierLien(4, p, "12", true); },
            lienDossier, { Examen } },
        { "titre professeur", Professeur, 1, [](auto& t, int p) { t.SetTitreColonne(p, 4, "DS 1"); }, titre, { 1 } },
        { "sous-matières professeur", Professeur, 1, [](auto& t, int p) { t.SetMarquesSousMatieres(p, "*"); },
            marques(3, 1), { 1 } },
        { "lien professeur", Professeur, 1, [](auto& t, int p) { t.SetTableauLien(4, p, "2/1", false); }, lienTableau,
            { 1 } },
        { "coefficient M récapitulatif", Recapitulatif, 1, [](auto& t, int p) { t.SetCoefficient(p, 4, "M", false); },
            coef, { 0, 1 } },
        { "coefficient récapitulatif", Recapitulatif, 1, [](auto& t, int p) { t.SetCoefficient(p, 4, "2", false); },
            coef, { 1 } },
        { "sous-titre récapitulatif", Recapitulatif, 1, [](auto& t, int p) { t.SetSousTitreColonne(p, 4, "4e B"); },
            sousTitre, { 1 } },
        { "titre examen final", SyntheseExamen, 1, [](auto& t, int p) { t.SetTitreColonne(p, 4, "E1"); }, titre,
            { 0, 1, 2 } },
        { "coefficient examen final", SyntheseExamen, 1, [](auto& t, int p) { t.SetCoefficient(p, 4, "2", false); },
            coef, { 0, 1, 2 } },
        { "sous-titre examen final", SyntheseExamen, 0, [](auto& t, int p) { t.SetSousTitreColonne(p, 4, "Français"); },
            sousTitre, { 0, 1, 2 } },
    };
    for (const Cas& c : cas) {
        TGrilleTableau t;
        Preparer(t, c.type);
        c.ecrire(t, c.periode);
        std::set<int> ecrites;
        for (int p = 0; p <= Annee; ++p)
            if (!c.lire(t, p).isEmpty())
                ecrites.insert(p);
        EXPECT_EQ(ecrites, c.periodes) << c.nom;
    }
}

TEST_F(ColonnesTest, LecturesPartagees)
{
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    t.SetMarquesSousMatieres(0, QStringLiteral("*"));
    // The column comes first and the period second here, the reverse of the order of Cellule and
    // of the title and coefficient methods.
    EXPECT_TRUE(t.EstSousMatiere(0, 1));
    EXPECT_TRUE(t.EstSousMatiere(0, Annee)); // read from period 0
    EXPECT_FALSE(t.EstSousMatiere(0, Examen));
    t.SetMarquesGrisees(0, QStringLiteral("*"));
    // Grey marks are not shared: those of period 0 must not show in period 1.
    EXPECT_FALSE(t.ColonneGrisee(0, 1));

    TGrilleTableau examen;
    Preparer(examen, TypeTableau::SyntheseExamen);
    examen.SetCellule(TGrilleTableau::ColonneGrille(0, 2), 2, QStringLiteral("2,5"));
    examen.SetCellule(TGrilleTableau::ColonneGrille(Annee, 2), 2, QStringLiteral("4"));
    // Period 1 has no coefficient of its own and reads period 0's, with the decimal comma turned
    // into a point; the year reads its own cell.
    EXPECT_EQ(examen.GetCoefficient(1, 2), QStringLiteral("2.5"));
    EXPECT_EQ(examen.GetCoefficient(Annee, 2), QStringLiteral("4"));
}

TEST_F(ColonnesTest, SuiteDeCoefficientsDUneSynthese)
{
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    // The steps run one after the other on the same table, so each expected row builds on the one
    // before. The five values are periods 0 and 1, the exam, the simulation and the year.
    struct Etape
    {
        int periode;
        const char* texte;
        bool toutes;
        const char* attendu[5];
    };
    // "M" goes to the normal periods and the year. A number replacing a number stays in its
    // period, as 3 does, unless toutes is set, as for 4; even then the exam keeps its 1 and the
    // simulation stays empty.
    const Etape etapes[] = {
        { 1, "M", false, { "M", "M", "", "", "M" } },
        { 1, "2", false, { "2", "2", "", "", "2" } }, // replacing "M" changes every period
        { 1, "3", false, { "2", "3", "", "", "2" } },
        { Examen, "1", false, { "2", "3", "1", "", "2" } },
        { 0, "4", true, { "4", "4", "1", "", "4" } },
    };
    for (const Etape& e : etapes) {
        t.SetCoefficient(e.periode, 5, QString::fromUtf8(e.texte), e.toutes);
        for (int p = 0; p <= Annee; ++p)
            EXPECT_EQ(Cellule(t, p, 5, 2), QString::fromUtf8(e.attendu[p])) << e.texte << " période " << p;
    }
}

TEST_F(ColonnesTest, ProfesseursDUneColonne)
{
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    // Fills by hand the three blocks that share a subtitle, so that stored ids can be tested
    // without going through the setter.
    const auto poser = [&](const char* texte) {
        for (int p : { 0, 1, Annee })
            t.SetCellule(TGrilleTableau::ColonneGrille(p, 0), 1, QString::fromUtf8(texte));
    };
    poser("12/np/15/np/");
    // Several teachers are shown by last name only; a single one, further down, by last and first
    // name.
    EXPECT_EQ(t.GetSousTitreColonne(1, 0), QStringLiteral("Dupont, Martin"));
    // With true the result is the number of teachers; with false it is the id at a rank counted
    // from 1, so rank 2 gives 15 and rank 3, past the end, gives 0.
    EXPECT_EQ(t.GetProfesseurColonne(1, 0, 0, true), 2);
    EXPECT_EQ(t.GetProfesseurColonne(1, 0, 2, false), 15);
    EXPECT_EQ(t.GetProfesseurColonne(1, 0, 3, false), 0);
    poser("0/np/15/np/");
    // An entry of 0 is no teacher: it is not counted, and 15 moves up to rank 1.
    EXPECT_EQ(t.GetProfesseurColonne(0, 0, 0, true), 1);
    EXPECT_EQ(t.GetProfesseurColonne(0, 0, 1, false), 15);
    poser("12");
    EXPECT_EQ(t.GetSousTitreColonne(0, 0), QStringLiteral("Dupont   Jean"));
    EXPECT_EQ(t.GetProfesseurColonne(0, 0, 1, false), 12);

    // A teacher who left the base: the column forgets him.
    poser("40");
    t.SetCellule(TGrilleTableau::ColonneGrille(Examen, 0), 1, QStringLiteral("40"));
    // This read also writes: as teacher 40 is not in the list, it puts 0 in the shared blocks,
    // which the loop below checks. The exam's cell, not being shared, keeps its 40.
    EXPECT_EQ(t.GetSousTitreColonne(1, 0), QString());
    for (int p : { 0, 1, Annee })
        EXPECT_EQ(Cellule(t, p, 0, 1), QStringLiteral("0")) << p;
    EXPECT_EQ(Cellule(t, Examen, 0, 1), QStringLiteral("40"));

    struct Cas
    {
        const char* texte;
        const char* stocke;
    };
    // Names are stored as ids. In the second case the leading empty name becomes 0 and the unknown
    // one -1, while the empty name before Dupont adds no entry. Without a separator a single id is
    // stored, or 0 for an empty text.
    const Cas cas[] = { { "Dupont   Jean/np/Martin   Claire/np/", "12/np/15/np/" },
        { "/np/Inconnu   Paul/np//np/Dupont   Jean/np/", "0/np/-1/np/12/np/" }, { "Martin   Claire", "15" },
        { "", "0" } };
    for (const Cas& c : cas) {
        t.SetSousTitreColonne(1, 0, QString::fromUtf8(c.texte));
        EXPECT_EQ(Cellule(t, 0, 0, 1), QString::fromUtf8(c.stocke)) << c.texte;
    }

    TGrilleTableau prof;
    Preparer(prof, TypeTableau::Professeur);
    prof.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, QStringLiteral("12"));
    // In a teacher table the subtitle is plain text: "12" is shown as it stands and names no
    // teacher.
    EXPECT_EQ(prof.GetProfesseurColonne(0, 0, 1, false), 0);
    EXPECT_EQ(prof.GetSousTitreColonne(0, 0), QStringLiteral("12"));
}

TEST_F(ColonnesTest, TitresDesColonnes)
{
    for (TypeTableau type : { TypeTableau::Professeur, TypeTableau::SyntheseClasse, TypeTableau::Recapitulatif,
                              TypeTableau::SyntheseExamen }) {
        TGrilleTableau t;
        Preparer(t, type);
        // Value columns start two cells into a block, so column M + 2 falls on offset M + 4, the
        // average, in every kind of table.
        EXPECT_EQ(t.GetTitreColonne(1, M + 2, false), QStringLiteral("Moyenne générale"))
            << qv::NumeroTypeTableau(type);
    }

    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    struct Cas
    {
        const char* brut;
        bool libelles, long_;
        const char* titre;
    };
    // The ids -1 and -2 give two fixed titles. A subject id missing from the list gives an empty
    // title, and so does a text that is neither a number nor a known period; an exam's name is
    // matched whatever its case and comes back as it was stored.
    const Cas cas[] = { { "-1", false, false, "Mat. Pple" }, { "-2", false, true, "Moy.Int" },
        { "3", false, false, "MATHS" }, { "3", true, false, "Mathématiques" },
        { "3", false, true, "Mathématiques approfondies" }, { "99", false, false, "" },
        { "abc", false, false, "" }, { "brevet BLANC", false, false, "brevet BLANC" } };
    for (const Cas& c : cas) {
        qv::Options.LibellesMatieres = c.libelles;
        t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, QString::fromUtf8(c.brut));
        EXPECT_EQ(t.GetTitreColonne(1, 0, c.long_), QString::fromUtf8(c.titre)) << c.brut;
    }
    qv::Options.LibellesMatieres = false;
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 0, QStringLiteral("3"));
    EXPECT_EQ(t.GetIdMatiereColonne(1, 0), 3);
    // The year lists the subjects, then the periods.
    EXPECT_EQ(t.GetTitreColonne(Annee, 0, false), QStringLiteral("MATHS"));
    EXPECT_EQ(t.GetTitreColonne(Annee, 1, false), QStringLiteral("Trimestre 1"));
    EXPECT_EQ(t.GetTitreColonne(Annee, 2, false), QStringLiteral("Trimestre 2"));

    struct CasEcriture
    {
        const char* texte;
        const char* stocke;
        int id;
    };
    // Subjects are found whatever their case and stored by id, unknown ones as 0. An exam's name
    // is stored as text, and its id reads as -1, the same as for "Mat. Pple", so the id alone does
    // not tell the two apart.
    const CasEcriture ecritures[] = { { "maths", "3", 3 }, { "Mat. Pple", "-1", -1 }, { "Moy.Int", "-2", -2 },
        { "Brevet blanc", "Brevet blanc", -1 }, { "Physique", "0", 0 } };
    for (const CasEcriture& c : ecritures) {
        t.SetTitreColonne(0, 1, QString::fromUtf8(c.texte));
        EXPECT_EQ(Cellule(t, Annee, 1, 0), QString::fromUtf8(c.stocke)) << c.texte;
        EXPECT_EQ(t.GetIdMatiereColonne(1, 1), c.id) << c.texte;
    }
    t.SetTitreColonne(Examen, 1, QStringLiteral("MATHS"));
    EXPECT_EQ(Cellule(t, Examen, 1, 0), QStringLiteral("3"));
    EXPECT_EQ(t.GetIdMatiereColonne(Examen, 1), 3);
    TGrilleTableau prof;
    Preparer(prof, TypeTableau::Professeur);
    EXPECT_EQ(prof.GetIdMatiereColonne(0, 0), -1);
}

TEST_F(ColonnesTest, TitreDUnRecapitulatifSuitSonTableauSource)
{
    EcrireListe(12, 4, "Contrôles");
    TGrilleTableau t;
    Preparer(t, TypeTableau::Recapitulatif);
    t.NomDossier = QStringLiteral("Dupont   Jean");
    // The title is looked up in the list of teacher 12, whom NomDossier names. The 1 in this row
    // is no teacher of the fixture and does not choose the folder.
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 20, QStringLiteral("1"));
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 21, QStringLiteral("4"));
    EXPECT_EQ(t.GetTitreColonne(1, 0, false), QStringLiteral("Contrôles"));
    EcrireListe(12, 4, "Devoirs communs");
    // The title cell was never written: the name comes from the list file at each read, so a
    // renamed table shows its new name here.
    EXPECT_EQ(t.GetTitreColonne(1, 0, false), QStringLiteral("Devoirs communs"));

    // A coefficient of "M" makes the column an average without a source table, so it can take a
    // fixed title, shared with period 1.
    t.SetCoefficient(0, 1, QStringLiteral("M"), false);
    t.SetTitreColonne(0, 1, QStringLiteral("Moy.Int"));
    EXPECT_EQ(t.GetTitreColonne(1, 1, false), QStringLiteral("Moy.Int"));
    t.SetSousTitreColonne(1, 1, QStringLiteral("4e B"));
    // An M column refuses a subtitle, whereas a recap column without "M" keeps the same text.
    EXPECT_EQ(Cellule(t, 1, 1, 1), QString());
}

TEST_F(ColonnesTest, LiensDImport)
{
    EcrireListe(12, 4, "Contrôles");
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    const auto lien = [&](int p, int c, const char* dossier, const char* tableau) {
        t.SetCellule(TGrilleTableau::ColonneGrille(p, c), 20, QString::fromUtf8(dossier));
        t.SetCellule(TGrilleTableau::ColonneGrille(p, c), 21, QString::fromUtf8(tableau));
    };
    lien(0, 0, "12", "4");
    lien(0, 1, "40", "4"); // teacher gone
    lien(0, 2, "12", "9"); // table gone
    lien(0, 3, "2/0", ""); // period link through the folder row
    lien(0, 4, "", "2/1"); // period link through the table row
    struct Cas
    {
        int colonne;
        const char* dossier;
        const char* tableau;
        int idDossier, idTableau;
        bool lie;
    };
    // The ids come back as stored even when the teacher or table is gone; only the name is then
    // empty, and ColonneALien wants both to exist. For a period link the id is the source period,
    // 2 in "2/0", the name is that period's, and the column does not count as linked.
    const Cas cas[] = { { 0, "Dupont   Jean", "Contrôles", 12, 4, true }, { 1, "", "", 40, 4, false },
        { 2, "Dupont   Jean", "", 12, 9, false }, { 3, "Brevet blanc", "", 2, 0, false },
        { 4, "", "Brevet blanc", 0, 2, false }, { 5, "", "", 0, 0, false } };
    for (const Cas& c : cas) {
        // Normal periods read period 0's link.
        EXPECT_EQ(t.GetNomDossierLien(c.colonne, 1), QString::fromUtf8(c.dossier)) << c.colonne;
        EXPECT_EQ(t.GetNomTableauLien(c.colonne, 1), QString::fromUtf8(c.tableau)) << c.colonne;
        EXPECT_EQ(t.GetIdDossierLien(c.colonne, 1), c.idDossier) << c.colonne;
        EXPECT_EQ(t.GetIdTableauLien(c.colonne, 1), c.idTableau) << c.colonne;
        EXPECT_EQ(t.ColonneALien(c.colonne, 1), c.lie) << c.colonne;
    }

    // With false the text is a name to be turned into an id; with true, as further down, it is
    // already an id.
    t.SetDossierLien(6, 1, QStringLiteral("Martin   Claire"), false);
    EXPECT_EQ(Cellule(t, 0, 6, 20), QStringLiteral("15"));
    // The folder has to be set before the table, since the table's name is looked up in that
    // folder's list: "Contrôles" is 4 in Dupont's.
    t.SetDossierLien(6, 1, QStringLiteral("Dupont   Jean"), false);
    t.SetTableauLien(6, 1, QStringLiteral("Contrôles"), false);
    EXPECT_EQ(Cellule(t, 0, 6, 21), QStringLiteral("4"));
    // An unknown table is stored as -1, while an empty name, as for the folder below, empties the
    // cell.
    t.SetTableauLien(6, 1, QStringLiteral("Absent"), false);
    EXPECT_EQ(Cellule(t, 0, 6, 21), QStringLiteral("-1"));
    t.SetDossierLien(6, 1, QString(), false);
    EXPECT_EQ(Cellule(t, 0, 6, 20), QString());

    TGrilleTableau examen;
    Preparer(examen, TypeTableau::SyntheseExamen);
    // In a final exam synthesis the folder is one of the synthesis folders, not a teacher. Neither
    // case nor accents matter in the search, and the link stays in the period it was written in.
    examen.SetDossierLien(0, 1, QStringLiteral("troisiemes"), false);
    EXPECT_EQ(Cellule(examen, 1, 0, 20), QStringLiteral("2"));
    examen.SetTableauLien(0, 1, QStringLiteral("7"), true);
    EXPECT_EQ(examen.GetNomDossierLien(0, 1), QStringLiteral("Troisièmes"));
}

TEST_F(ColonnesTest, LiensDePeriodes)
{
    struct Cas
    {
        const char* texte;
        int source, cible;
    };
    // The text is the source period, a slash, then the target period. A missing side gives -1, and
    // so does a text without a slash, for both sides.
    const Cas cas[] = { { "2/0", 2, 0 }, { "/1", -1, 1 }, { "3/", 3, -1 }, { "12", -1, -1 }, { "", -1, -1 },
        { "1/2/3", 1, 0 } };
    for (const Cas& c : cas) {
        EXPECT_EQ(TGrilleTableau::GetPeriodeSourceLien(QString::fromUtf8(c.texte)), c.source) << c.texte;
        EXPECT_EQ(TGrilleTableau::GetPeriodeCibleLien(QString::fromUtf8(c.texte)), c.cible) << c.texte;
    }

    // A teacher table's column of period 1 tied to the exam period.
    TGrilleTableau t;
    Preparer(t, TypeTableau::Professeur);
    t.SetNombreLignesEleves(2);
    const int moyenneExamen = TGrilleTableau::DebutBloc(Examen) + M + 4;
    const int ensembleExamen = TGrilleTableau::DebutBloc(Examen) + M + 3;
    t.SetCellule(moyenneExamen, 22, QStringLiteral("12.5"));
    t.SetCellule(moyenneExamen, 23, QStringLiteral("AB"));
    t.SetCellule(ensembleExamen, 3, QStringLiteral("12.5"));
    t.SetCellule(ensembleExamen, 19, QStringLiteral("0"));
    t.SetTitreColonne(1, 0, QStringLiteral("Brevet blanc"));
    // Source 2 is the exam and target 1 the period that holds the column.
    t.SetTableauLien(0, 1, QStringLiteral("2/1"), false);
    // Student rows are copied from the exam's M + 4 column, rows 3 and 19 from its M + 3 column.
    // The 0 in row 19 must come across too and not pass for an empty cell.
    t.RecopierLiensPeriodes();
    EXPECT_EQ(Cellule(t, 1, 0, 22), QStringLiteral("12.5"));
    EXPECT_EQ(Cellule(t, 1, 0, 23), QStringLiteral("AB"));
    EXPECT_EQ(Cellule(t, 1, 0, 3), QStringLiteral("12.5"));
    EXPECT_EQ(Cellule(t, 1, 0, 19), QStringLiteral("0"));
    // The same column in period 0 is not the target and must stay empty.
    EXPECT_EQ(Cellule(t, 0, 0, 22), QString());

    // A synthesis column tied through its folder row.
    TGrilleTableau s;
    Preparer(s, TypeTableau::SyntheseClasse);
    s.SetNombreLignesEleves(1);
    s.SetCellule(TGrilleTableau::DebutBloc(Simulation) + M + 4, 22, QStringLiteral("9"));
    // Source 3 is the simulation and target 0 the first period, so the 9 has to land in column 3
    // of period 0.
    s.SetDossierLien(3, 0, QStringLiteral("3/0"), true);
    s.SetTitreColonne(0, 3, QStringLiteral("Simul 1"));
    s.RecopierLiensPeriodes();
    EXPECT_EQ(Cellule(s, 0, 3, 22), QStringLiteral("9"));
}

TEST_F(ColonnesTest, NumerosDeColonnes)
{
    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::Professeur);
    t.SetNombrePeriodes(2);
    for (int c = 0; c < 3; ++c)
        t.SetTitreColonne(0, c, QStringLiteral("DS %1").arg(c));
    t.SetTitreColonne(1, 0, QStringLiteral("DS"));
    t.SetNumeroColonne(1, 0, 5);
    t.SetNumeroColonne(2, 0, 0); // never written
    EXPECT_EQ(Cellule(t, 0, 2, 20), QString());
    EXPECT_EQ(t.NouveauNumeroColonne(1, 0), 0);

    // Numbering goes on from the highest number in use: column 1 keeps its 5, so column 0 gets 6
    // and column 2 gets 7, and the period's counter stops at 7.
    t.NumeroterColonnes();
    EXPECT_EQ(t.GetNumeroColonne(0, 0), 6);
    EXPECT_EQ(t.GetNumeroColonne(1, 0), 5);
    EXPECT_EQ(t.GetNumeroColonne(2, 0), 7);
    EXPECT_EQ(t.CompteursColonnes[0], 7);
    EXPECT_EQ(t.GetNumeroColonne(0, 1), 0); // the last period is left alone
    // Number 5 sits in column 1: it is found with 0 as the last argument and no longer with 2, so
    // that argument is where the search begins.
    EXPECT_TRUE(t.NumeroColonneUtilise(0, 5, 0));
    EXPECT_FALSE(t.NumeroColonneUtilise(0, 5, 2));

    // A file holding the highest number: the columns after it stay unnumbered
    // rather than wrap round.
    TGrilleTableau plein;
    plein.SetTypeTableau(TypeTableau::Professeur);
    plein.SetNombrePeriodes(2);
    for (int c = 0; c < 2; ++c)
        plein.SetTitreColonne(0, c, QStringLiteral("DS %1").arg(c));
    // The largest value of a 32-bit signed int, so there is no next number to give.
    plein.SetNumeroColonne(0, 0, 2147483647);
    plein.NumeroterColonnes();
    EXPECT_EQ(Cellule(plein, 0, 1, 20), QString());
    EXPECT_EQ(plein.NouveauNumeroColonne(1, 0), 0);

    TGrilleTableau synthese;
    Preparer(synthese, TypeTableau::SyntheseClasse);
    synthese.SetTitreColonne(0, 0, QStringLiteral("MATHS"));
    // A class synthesis keeps a folder link in row 20, where a teacher table keeps the number, so
    // numbering must leave that cell alone.
    synthese.NumeroterColonnes();
    EXPECT_EQ(Cellule(synthese, 0, 0, 20), QString());
}

TEST_F(ColonnesTest, ColonnesUtiliseesEtSousMatieres)
{
    TGrilleTableau t;
    Preparer(t, TypeTableau::Professeur);
    // Marks never written read as M spaces, so each column has a character at its index.
    EXPECT_EQ(t.GetMarquesSousMatieres(0), QString(M, QLatin1Char(' ')));
    EXPECT_FALSE(t.EstSousMatiere(0, 0));
    EXPECT_TRUE(t.EstHorsGroupe(0, 0));
    EXPECT_FALSE(t.EstMatierePrincipale(0, 0));
    EXPECT_EQ(t.GetNombreColonnes(0, true), 0);

    t.SetNombreLignesEleves(1);
    t.SetCellule(TGrilleTableau::ColonneGrille(0, 4), 22, QStringLiteral("12"));
    // The count goes up to the last column in use, empty ones included: a single mark in column 4
    // gives 5.
    EXPECT_EQ(t.GetNombreColonnes(0, true), 5);
    t.SetMarquesSousMatieres(0, QStringLiteral("** *"));
    // With false the sub-subjects are left out: stars on columns 0, 1 and 3 leave columns 2 and 4.
    EXPECT_EQ(t.GetNombreColonnes(0, false), 2);
    struct Cas
    {
        int colonne;
        bool sous, principale, hors;
    };
    // Each column gets exactly one of the three answers: starred, not starred but within the 5
    // columns in use, or past them, like column 5.
    const Cas cas[] = { { 0, true, false, false }, { 1, true, false, false }, { 2, false, true, false },
        { 3, true, false, false }, { 4, false, true, false }, { 5, false, false, true } };
    for (const Cas& c : cas) {
        EXPECT_EQ(t.EstSousMatiere(c.colonne, 0), c.sous) << c.colonne;
        EXPECT_EQ(t.EstMatierePrincipale(c.colonne, 0), c.principale) << c.colonne;
        EXPECT_EQ(t.EstHorsGroupe(c.colonne, 0), c.hors) << c.colonne;
    }

    TGrilleTableau s;
    Preparer(s, TypeTableau::SyntheseClasse);
    s.SetTitreColonne(0, 2, QStringLiteral("MATHS"));
    // The title written in period 0 is shared with period 1, so column 2 counts as used there too
    // and gives 3.
    EXPECT_EQ(s.GetNombreColonnes(1, true), 3);
    EXPECT_EQ(s.GetNombreColonnes(Annee, true), 5); // plus the two normal periods
}

TEST_F(ColonnesTest, PeriodesEtEleves)
{
    TGrilleTableau t;
    Preparer(t, TypeTableau::SyntheseClasse);
    // Neither case nor accents matter in the comparison.
    EXPECT_TRUE(t.EstNomExamen(QStringLiteral("BRÉVET blanc")));
    EXPECT_FALSE(t.EstNomExamen(QStringLiteral("Simul 1")));
    EXPECT_TRUE(t.EstNomSimulation(QStringLiteral("simul 1")));
    EXPECT_EQ(t.ChercherPeriodeExamen(QStringLiteral("brevet blanc")), Examen);
    // A normal period's name exists in the table but is not an exam's, hence -1.
    EXPECT_EQ(t.ChercherPeriodeExamen(QStringLiteral("Trimestre 1")), -1);

    struct Verrou
    {
        const char* cellule;
        bool verrouillee, saisie;
    };
    // Both 1 and 2 lock the period, but only 2 answers yes to the second question; another number
    // or an empty cell counts as unlocked.
    for (const Verrou v : { Verrou { "1", true, false }, Verrou { "2", true, true },
             Verrou { "3", false, false }, Verrou { "", false, false } }) {
        t.SetCellule(TGrilleTableau::DebutBloc(1) + M + 5, 6, QString::fromUtf8(v.cellule));
        EXPECT_EQ(t.PeriodeVerrouillee(1), v.verrouillee) << v.cellule;
        EXPECT_EQ(t.PeriodeVerrouilleeSaisie(1), v.saisie) << v.cellule;
    }

    struct Absence
    {
        const char* cellule;
        int mode;
        const char* texte;
    };
    const int absences = TGrilleTableau::DebutBloc(1) + M + 6;
    // The cell is a mode, a slash, then a text. A mode that is not a number reads as 0, and
    // without a slash the text is empty.
    for (const Absence a : { Absence { "2/abs.txt", 2, "abs.txt" }, Absence { "", 0, "" },
             Absence { "x/y", 0, "y" }, Absence { "3", 3, "" } }) {
        t.SetCellule(absences, 2, QString::fromUtf8(a.cellule));
        EXPECT_EQ(t.GetModeAbsences(1), a.mode) << a.cellule;
        EXPECT_EQ(t.GetAbsencesPeriode(1), QString::fromUtf8(a.texte)) << a.cellule;
    }
    t.SetCellule(absences, 2, QStringLiteral("2/ancien"));
    // Changing the text must keep the mode in front of the slash.
    t.SetAbsencesPeriode(1, QStringLiteral("nouveau"));
    EXPECT_EQ(t.GetCellule(absences, 2), QStringLiteral("2/nouveau"));

    t.SetNombreLignesEleves(4);
    // An id of -1 marks a deleted student; 0 does not, since the table counts as free of them once
    // row 1 gets id 8.
    const char* ids[] = { "5", "-1", "7", "0" };
    for (int e = 0; e < 4; ++e)
        t.SetCellule(0, 22 + e, QString::fromUtf8(ids[e]));
    t.SetCellule(0, 26, QStringLiteral("9")); // beyond the student rows
    EXPECT_EQ(t.ChercherLigneEleve(7), 2);
    EXPECT_EQ(t.ChercherLigneEleve(9), -1);
    EXPECT_TRUE(t.EleveDansTableau(5));
    EXPECT_EQ(t.GetIdEleve(1), -1);
    EXPECT_TRUE(t.ContientElevesSupprimes());
    t.SetIdEleve(1, 8);
    EXPECT_FALSE(t.ContientElevesSupprimes());
    t.SetModeTri(2);
    EXPECT_EQ(t.GetCellule(M + 5, 7), QStringLiteral("2"));

    struct Ligne
    {
        int fichier, matrice;
    };
    // The file puts the student rows right after row 2. With 4 students, file rows 0 to 2 keep
    // their number, 3 to 6 become 22 to 25, and 7 to 25 become 3 to 21.
    for (const Ligne l : { Ligne { 0, 0 }, Ligne { 2, 2 }, Ligne { 3, 22 }, Ligne { 6, 25 }, Ligne { 7, 3 },
             Ligne { 25, 21 } })
        EXPECT_EQ(TGrilleTableau::LigneFichierVersLigne(l.fichier, 4), l.matrice) << l.fichier;
}

} // namespace
