// The table window's column commands at the document level: inserting,
// clearing and recovering a column, sub-subjects and printing marks, and
// the recovery dialog's lists and reading of its source table.
#include "commun/basetest.h"
#include "commun/commeunautre.h"
#include "commun/octets.h"
#include "fichiertableautest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"
#include "tables/commandescolonnes.h"
#include "tables/grilletableau.h"
#include "tables/marquescolonnes.h"
#include "tables/recuperationcolonne.h"
#include "tables/dimensionstableau.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;
using qvtest::Cp;

namespace {

using qvtest::M;
using qvtest::L;

// Takes a column counted within its period; ColonneGrille turns the pair into the column of the
// whole grid, so the tests never compute block offsets themselves. Reads the raw cell, headers and
// statistics included.
QString Lire(const TGrilleTableau& t, int Periode, int Colonne, int Row)
{
    return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
}

// Writes one raw cell through SetCellule, so a test can prepare a state without going through the
// column commands it is about to check.
void Ecrire(TGrilleTableau& t, int Periode, int Colonne, int Row, const QString& Texte)
{
    t.SetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row, Texte);
}

// A mark string has one character per column, so the short form is padded with spaces to M
// characters. Marques(" *") marks column 1 and is followed by M - 2 spaces; without the padding
// the whole-string comparisons below would fail on length alone.
QString Marques(const char* Debut)
{
    return QString::fromUtf8(Debut).leftJustified(M, QLatin1Char(' '));
}

mode_t Mode(const QString& Chemin)
{
    struct stat s {};
    ::stat(QFile::encodeName(Chemin).constData(), &s);
    // Drops the file type and keeps the permission bits with setuid, setgid and sticky, so two
    // calls can be compared to show that a load changed none of them.
    return s.st_mode & 07777;
}

// Base of every test here. The two static builders fill a blank table cell by cell with texts that
// name their origin, so that after a command each assertion shows where a cell came from.
class CommandesColonnesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // The helpers pad mark strings to M and the tests use column M as the comments column, so
        // the global option has to agree before a table is filled.
        Options.NombreMaxColonnes = M;
    }

    // A teacher table: period 0 of Colonnes columns "DS1".. numbered 1..,
    // with a statistic and the marks of students 5 and 7; period 1 with one
    // column; the year block's period columns.
    static void PreparerProfesseur(TGrilleTableau& t, int Colonnes)
    {
        t.SetTypeTableau(TypeTableau::Professeur);
        t.SetNombrePeriodes(2);
        t.SetNombreLignesEleves(2);
        // Rows are matched by these identifiers when a column is recovered, so the source tables
        // below reuse 5 and 7 in other rows.
        t.SetIdEleve(0, 5);
        t.SetIdEleve(1, 7);
        for (int c = 0; c < Colonnes; ++c) {
            // The text is one more than the index: column 1 gets the title "DS2", the statistic
            // "moy2", the number 2, and the marks "12" and "22" for the two students.
            const QString n = QString::number(c + 1);
            Ecrire(t, 0, c, 0, QStringLiteral("DS") + n);
            Ecrire(t, 0, c, 2, QStringLiteral("1"));
            Ecrire(t, 0, c, 3, QStringLiteral("moy") + n);
            // Row 20 carries the column's own number, the one GetNumeroColonne is expected to
            // return after an insertion.
            Ecrire(t, 0, c, 20, n);
            Ecrire(t, 0, c, L, QStringLiteral("1") + n);
            Ecrire(t, 0, c, L + 1, QStringLiteral("2") + n);
        }
        // The counter holds the last number given out. Left at zero, it would not match the
        // numbers just written in row 20, and the next automatic number could not be Colonnes + 1.
        t.CompteursColonnes[0] = Colonnes;
        Ecrire(t, 1, 0, 0, QStringLiteral("T2"));
        Ecrire(t, 1, 0, L, QStringLiteral("14"));
        // With two periods, block 2 is the year. It sits right after the last period, so a shift
        // that ran past its own block would show here.
        for (int c = 0; c < 2; ++c)
            Ecrire(t, 2, c, L, QStringLiteral("annee%1").arg(c));
    }

    // A class synthesis: periods 0 and 1 normal, 2 an exam, 3 the year;
    // subjects 3, 5, 7 in every normal period and the year, whose next
    // columns hold the two periods.
    static void PreparerSynthese(TGrilleTableau& t)
    {
        t.SetTypeTableau(TypeTableau::SyntheseClasse);
        t.SetNombrePeriodes(3);
        t.SetNombrePeriodesExamen(1);
        t.SetTypePeriode(2, 1);
        t.SetNombreLignesEleves(1);
        t.SetIdEleve(0, 5);
        const char* matieres[] = {"3", "5", "7"};
        // The exam period gets the same subjects as the others, so a command that wrongly reached
        // it would visibly move or empty its cells.
        for (int p : {0, 1, 2, 3})
            for (int c = 0; c < 3; ++c) {
                Ecrire(t, p, c, 0, QString::fromUtf8(matieres[c]));
                Ecrire(t, p, c, 2, QStringLiteral("1"));
                // The text names the period and the original column: "p1c2" found in column 3 of
                // period 1 proves a shift of one within the same period.
                Ecrire(t, p, c, L, QStringLiteral("p%1c%2").arg(p).arg(c));
            }
        Ecrire(t, 3, 3, L, QStringLiteral("moyenneT1"));
        Ecrire(t, 3, 4, L, QStringLiteral("moyenneT2"));
        t.SetLargeurFichier(3);
    }
};

// ---- Inserting and clearing ----------------------------------------------------------

TEST_F(CommandesColonnesTest, InsererAvantLaPremiereColonneDUnTableauDeProfesseur)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 3);
    // Three different positions, 1, 2 and 0, so that each mark string can be checked for its own
    // shift.
    t.SetMarquesSousMatieres(0, Marques(" *"));
    t.SetMarquesGrisees(0, Marques("  *"));
    t.SetMarquesImpressionForcee(0, Marques("*"));

    // The -1 asks for an automatic number: the counter stands at 3, so the new column is number 4.
    InsererColonneDocument(t, 0, 0, -1);

    // Old columns 0 to 2 are now 1 to 3. Since a title was one more than its index, column c now
    // reads "DS" followed by c itself.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(Lire(t, 0, c, 0), QStringLiteral("DS%1").arg(c));
        EXPECT_EQ(Lire(t, 0, c, 3), QStringLiteral("moy%1").arg(c));
        EXPECT_EQ(Lire(t, 0, c, 20), QString::number(c));
        EXPECT_EQ(Lire(t, 0, c, L + 1), QStringLiteral("2%1").arg(c));
    }
    EXPECT_TRUE(Lire(t, 0, 0, 0).isEmpty());
    EXPECT_TRUE(Lire(t, 0, 0, 3).isEmpty());
    EXPECT_TRUE(Lire(t, 0, 0, L).isEmpty());
    // A new column is blank except for its number and a coefficient of 1, which it receives
    // without the caller asking.
    EXPECT_EQ(t.GetCoefficient(0, 0), QStringLiteral("1"));
    // GetNumeroColonne takes the column first and the period second, the reverse of GetCoefficient
    // just above. EstSousMatiere, ColonneGrisee and the printing mark queries use the same
    // column-first order.
    EXPECT_EQ(t.GetNumeroColonne(0, 0), 4);
    EXPECT_EQ(t.GetNombreColonnes(0, true), 4);
    // The marks travel with their columns; a teacher table's printing
    // marks stay where they are.
    EXPECT_EQ(t.GetMarquesSousMatieres(0), Marques("  *"));
    // The greyed mark was on column 2 and the insertion is at 0, so it moves to 3, still on the
    // column titled "DS3".
    EXPECT_EQ(t.GetMarquesGrisees(0), Marques("   *"));
    EXPECT_EQ(t.GetMarquesImpressionForcee(0), Marques("*"));
    // The other period and the year area are left clear of it.
    EXPECT_EQ(Lire(t, 1, 0, 0), QStringLiteral("T2"));
    EXPECT_TRUE(Lire(t, 1, 1, 0).isEmpty());
    EXPECT_EQ(Lire(t, 2, 0, L), QStringLiteral("annee0"));
    EXPECT_EQ(Lire(t, 2, 1, L), QStringLiteral("annee1"));
    EXPECT_TRUE(Lire(t, 2, 2, L).isEmpty());

    // A number chosen by the caller becomes the period's counter.
    InsererColonneDocument(t, 0, 2, 40);
    EXPECT_EQ(t.GetNumeroColonne(2, 0), 40);
    EXPECT_EQ(t.CompteursColonnes[0], 40);
}

TEST_F(CommandesColonnesTest, UnePeriodePleineEtLaColonneDesAppreciations)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 3);
    t.SetAppreciation(0, 0, QStringLiteral("Bon travail/ -- // -- /"));
    // At the comments column, the new column goes after the used ones and
    // the comments stay.
    InsererColonneDocument(t, 0, M, -1);
    EXPECT_EQ(Lire(t, 0, 2, 0), QStringLiteral("DS3"));
    // Columns 0 to 2 are in use, so the column asked for at M lands at index 3, recognisable by
    // its default coefficient.
    EXPECT_EQ(t.GetCoefficient(0, 3), QStringLiteral("1"));
    EXPECT_EQ(t.GetAppreciation(0, 0), QStringLiteral("Bon travail/ -- // -- /"));

    // A full period takes no more.
    TGrilleTableau plein;
    PreparerProfesseur(plein, M);
    // Every column up to M - 1 is taken. Shifting them would push the last one into the comments
    // column, so the call must leave the table as it is.
    InsererColonneDocument(plein, 0, 0, -1);
    EXPECT_EQ(Lire(plein, 0, 0, 0), QStringLiteral("DS1"));
    EXPECT_EQ(Lire(plein, 0, M - 1, 0), QStringLiteral("DS%1").arg(M));
}

TEST_F(CommandesColonnesTest, InsererDansUneSyntheseDecaleChaquePeriodeNormaleEtLAnnee)
{
    TGrilleTableau t;
    PreparerSynthese(t);
    t.SetMarquesSousMatieres(0, Marques(" *"));
    t.SetMarquesImpressionInterdite(0, Marques("  *"));
    // Period 1 greys column 0 while periods 0 and the year grey column 1. An insertion at 1 must
    // leave the first mark in place and move the others to 2, which shows that each period's
    // string is shifted on its own.
    for (int p : {0, 1, 3})
        t.SetMarquesGrisees(p, Marques(p == 1 ? "*" : " *"));
    t.SetMarquesGrisees(2, Marques("*"));

    // Asked for in period 1 only, yet periods 0 and 3 must shift too, because a synthesis keeps
    // the same subject in the same column across its normal periods and the year.
    InsererColonneDocument(t, 1, 1, -1);

    for (int p : {0, 1, 3}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Lire(t, p, 0, L), QStringLiteral("p%1c0").arg(p));
        EXPECT_TRUE(Lire(t, p, 1, L).isEmpty());
        EXPECT_EQ(Lire(t, p, 2, L), QStringLiteral("p%1c1").arg(p));
        EXPECT_EQ(Lire(t, p, 3, L), QStringLiteral("p%1c2").arg(p));
        EXPECT_EQ(t.GetCoefficient(p, 1), QStringLiteral("1"));
    }
    // The year's period columns move along with its subjects.
    EXPECT_EQ(Lire(t, 3, 4, L), QStringLiteral("moyenneT1"));
    EXPECT_EQ(Lire(t, 3, 5, L), QStringLiteral("moyenneT2"));
    // The exam period keeps its own columns and marks.
    EXPECT_EQ(Lire(t, 2, 1, L), QStringLiteral("p2c1"));
    EXPECT_EQ(t.GetMarquesGrisees(2), Marques("*"));
    // Shared marks and each period's greyed marks follow their subjects.
    EXPECT_EQ(t.GetMarquesSousMatieres(1), Marques("  *"));
    // Set through period 0 and read through period 1: the string is shared. Unlike in a teacher
    // table, the printing marks do move here, from column 2 to 3.
    EXPECT_EQ(t.GetMarquesImpressionInterdite(1), Marques("   *"));
    EXPECT_EQ(t.GetMarquesGrisees(0), Marques("  *"));
    EXPECT_EQ(t.GetMarquesGrisees(1), Marques("*"));
    EXPECT_EQ(t.GetMarquesGrisees(3), Marques("  *"));
}

TEST_F(CommandesColonnesTest, ViderUneColonneNeLaisseQueLesSeuils)
{
    TGrilleTableau t;
    PreparerSynthese(t);
    // The builder leaves rows 20 and 21 empty, so they are filled here; otherwise the check that
    // they are emptied would prove nothing. Period 0 is used although the command is given in
    // period 1, to show that clearing crosses periods.
    Ecrire(t, 0, 1, 20, QStringLiteral("12"));
    Ecrire(t, 0, 1, 21, QStringLiteral("4"));
    t.Seuils = {0, 15, 12, 10, 8, 5, 0};

    ViderColonneDocument(t, 1, 1);

    for (int p : {0, 1, 3})
        for (int r : {0, 2, 20, 21, L})
            EXPECT_TRUE(Lire(t, p, 1, r).isEmpty()) << p << "/" << r;
    EXPECT_EQ(Lire(t, 2, 1, L), QStringLiteral("p2c1"));
    const char* seuils[] = {"15", "12", "10", "8", "5", "0"};
    // Thresholds go to rows 14 to 19, starting from the second entry of Seuils: entry 1, here 15,
    // is in row 14 and entry 6, here 0, in row 19. Entry 0 is not among the rows checked.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Lire(t, 1, 1, 14 + i), QString::fromUtf8(seuils[i]));
}

TEST_F(CommandesColonnesTest, LesQuestionsDEffacementEtDeSuppression)
{
    const QString q = QStringLiteral("Etes-vous sûr de vouloir continuer ?");
    struct Cas
    {
        int premiere, derniere;
        bool lien;
        QString texte;
    };
    const Cas cas[] = {
        {2, 4, true, "Vous allez effacer tout le contenu des colonnes n° 2 à 4 et leurs liens d'importation. " + q},
        // The question follows the last column number directly.
        {2, 4, false, "Vous allez effacer tout le contenu des colonnes n° 2 à 4" + q},
        {3, 3, true, "Vous allez effacer tout le contenu de la colonne n° 3 et son lien d'importation. " + q},
        {3, 3, false, "Vous allez effacer tout le contenu de la colonne n° 3. " + q},
    };
    // Equal first and last numbers select the singular wording, "de la colonne n° 3" and "son
    // lien"; a range such as 2 to 4 selects the plural. The flag adds the mention of import links.
    for (const Cas& c : cas)
        EXPECT_EQ(QuestionEffacerColonnes(c.premiere, c.derniere, c.lien), c.texte);
    EXPECT_EQ(QuestionSupprimerColonnes(2, 2),
              "ATTENTION ! Vous allez supprimer la colonne n° 2 et perdre toutes ses données. " + q);
    EXPECT_EQ(QuestionSupprimerColonnes(2, 3),
              "ATTENTION ! Vous allez supprimer les colonnes n° 2 à 3 et perdre toutes leurs données. " + q);
}

// ---- Sub-subjects and printing marks ---------------------------------------------------

TEST_F(CommandesColonnesTest, LesRefusDUneSousMatiere)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 5);
    // Columns 1 and 2 form a group closed by 3; 4 holds an intermediate
    // average; 0 holds marks.
    t.SetMarquesSousMatieres(0, Marques(" **"));
    // The coefficient "M" in row 2 is what makes a column an average rather than a column of
    // marks.
    Ecrire(t, 0, 4, 2, QStringLiteral("M"));
    const QString pasSousMatiere
        = QStringLiteral("Action impossible : Cette colonne ne peut pas être définie comme une sous-matière. ");
    struct Cas
    {
        int colonne;
        QString refus;
    };
    // Column 4 is refused as an average and 3 as the main subject that closes the group. Column 2
    // is refused because column 1 before it is still a sub-subject: a group is undone from its
    // first column onward. An empty text means no refusal.
    const Cas cas[] = {
        {4, pasSousMatiere},
        {3, pasSousMatiere},
        {2, "Action impossible : Vous devez d'abord supprimer les sous-matières précédentes. "},
        {M, "Action impossible : Vous ne pouvez pas définir la colonne des appréciations comme sous-matière. "},
        // Giving its standing back to the first of the group is allowed.
        {1, QString()},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RefusSousMatiereInteractif(t, 0, c.colonne), c.refus) << c.colonne;
    TGrilleTableau sansGroupe;
    PreparerProfesseur(sansGroupe, 5);
    // Without a group, column 3 would become the main subject of column 2, but it is not a
    // sub-subject and holds the marks "14" and "24".
    EXPECT_EQ(RefusSousMatiereInteractif(sansGroupe, 0, 2),
              "Action impossible : La colonne de droite n'est pas une sous-matière et contient des notes. ");

    // Here the refusal depends on the right-hand neighbour: column 3 is refused because column 4
    // carries the "M".
    EXPECT_EQ(RefusDefinitionSousMatiere(t, 0, 3),
              "Action impossible : La matière à droite de celle-ci contient une moyenne intermédiaire (présence "
              "d'un coefficient 'M'). ");
    t.SetNomPeriode(QStringLiteral("Trimestre 2"), 1);
    Ecrire(t, 0, 1, 21, QStringLiteral("1/0"));
    // Column 1 must lose its mark first, since the refusal expected for column 0 applies to a
    // neighbour that is not itself a sub-subject and has a link, here the text just put in row 21.
    t.SetMarquesSousMatieres(0, Marques(""));
    EXPECT_EQ(RefusDefinitionSousMatiere(t, 0, 0),
              "Action impossible : La matière à droite de celle-ci n'est pas elle-même une sous-matière et possède "
              "un lien avec une période \"Examen\". ");
    // Column 2 has neither an "M" nor a link, so column 1 is accepted although column 2 holds
    // marks. This check does not look at marks, whereas RefusSousMatiereInteractif refuses a
    // similar case above.
    EXPECT_TRUE(RefusDefinitionSousMatiere(t, 0, 1).isEmpty());
    // The flag tells the present state: true when the column is a sub-subject about to become a
    // subject of its own, false for the opposite change.
    EXPECT_EQ(QuestionSousMatiere(true, "DS2"),
              "Attention ! Vous définissez la sous-matière DS2 comme une matière à part entière. Etes-vous sûr de "
              "vouloir continuer ?");
    EXPECT_EQ(QuestionSousMatiere(false, "DS2"),
              "Attention ! Vous définissez la matière DS2 comme une sous-matière. Etes-vous sûr de vouloir "
              "continuer ?");
}

TEST_F(CommandesColonnesTest, RendreSaPlaceALaDerniereSousMatiereVideSaMatierePrincipaleDansSaPeriode)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 3);
    t.SetMarquesSousMatieres(1, Marques("*"));
    Ecrire(t, 1, 1, 3, QStringLiteral("12"));
    Ecrire(t, 1, 1, L, QStringLiteral("13"));
    Ecrire(t, 1, 1, 0, QStringLiteral("Mat. Pple"));
    // Period 0 gets the same mark as period 1, to show that a teacher table keeps a separate
    // string for each period and that only the one named in the call changes.
    t.SetMarquesSousMatieres(0, Marques("*"));

    EXPECT_TRUE(RendreMatiere(t, 1, 0));

    EXPECT_FALSE(t.EstSousMatiere(0, 1));
    // Column 1 was the main subject of column 0. Once its last sub-subject is gone, its statistics
    // and marks are emptied, but its title is kept.
    EXPECT_TRUE(Lire(t, 1, 1, 3).isEmpty());
    EXPECT_TRUE(Lire(t, 1, 1, L).isEmpty());
    EXPECT_EQ(Lire(t, 1, 1, 0), QStringLiteral("Mat. Pple"));
    // The first period keeps its marks and its group.
    EXPECT_EQ(Lire(t, 0, 1, L), QStringLiteral("12"));
    EXPECT_TRUE(t.EstSousMatiere(0, 0));
}

TEST_F(CommandesColonnesTest, UneSousMatiereDeSyntheseDonneUnTitreEtUnCoefficientASaMatierePrincipale)
{
    TGrilleTableau t;
    PreparerSynthese(t);
    // Column 3 is to become the main subject of columns 1 and 2, so its title and coefficient
    // start empty in every normal period and in the year.
    for (int p : {0, 1, 3})
        for (int r : {0, 2})
            Ecrire(t, p, 3, r, QString());
    // Period 1 starts with a coefficient of 2, and the loop after the toggle expects 1 there too:
    // the coefficient is replaced, not merely filled in where it is missing.
    Ecrire(t, 1, 3, 2, QStringLiteral("2"));

    BasculerSousMatieres(t, 1, 1, 2);

    EXPECT_EQ(t.GetMarquesSousMatieres(0), Marques(" **"));
    for (int p : {0, 1}) {
        EXPECT_EQ(t.GetTitreColonne(p, 3, false), QStringLiteral("Mat. Pple")) << p;
        EXPECT_EQ(t.GetCoefficient(p, 3), QStringLiteral("1")) << p;
    }
    EXPECT_EQ(t.GetTitreColonne(3, 3, false), QStringLiteral("Mat. Pple"));

    // Toggling again gives both columns their standing back; a main
    // subject that has a title keeps it.
    Ecrire(t, 0, 3, 0, QStringLiteral("7"));
    BasculerSousMatieres(t, 1, 1, 2);
    EXPECT_EQ(t.GetMarquesSousMatieres(0), Marques(""));
}

TEST_F(CommandesColonnesTest, ForcerEtInterdireLImpressionSExcluent)
{
    TGrilleTableau t;
    PreparerSynthese(t);
    BasculerImpressionInterdite(t, 0, 1);
    // Toggled through period 0 and read for column 1 in period 1, since the periods of a synthesis
    // share their printing marks.
    EXPECT_TRUE(t.ImpressionInterdite(1, 1));
    // Forcing must also lift the ban on the same column, and the next toggle does the reverse, so
    // a column never carries both marks.
    BasculerImpressionForcee(t, 0, 1);
    EXPECT_TRUE(t.ImpressionForcee(1, 0));
    EXPECT_FALSE(t.ImpressionInterdite(1, 0));
    BasculerImpressionInterdite(t, 0, 1);
    EXPECT_FALSE(t.ImpressionForcee(1, 0));
    EXPECT_TRUE(t.ImpressionInterdite(1, 0));

    // Twice the same toggle leaves the strings as they were.
    const QString forcees = t.GetMarquesImpressionForcee(0);
    const QString interdites = t.GetMarquesImpressionInterdite(0);
    BasculerImpressionForcee(t, 0, 2);
    BasculerImpressionForcee(t, 0, 2);
    EXPECT_EQ(t.GetMarquesImpressionForcee(0), forcees);
    EXPECT_EQ(t.GetMarquesImpressionInterdite(0), interdites);

    // The greyed mark is the period's own.
    BasculerColonneGrisee(t, 1, 2);
    EXPECT_TRUE(t.ColonneGrisee(2, 1));
    EXPECT_FALSE(t.ColonneGrisee(2, 0));
    BasculerColonneGrisee(t, 1, 2);
    EXPECT_FALSE(t.ColonneGrisee(2, 1));
}

// ---- Recovering a column ----------------------------------------------------------------

TEST_F(CommandesColonnesTest, LesNotesSeulesDansUneColonneVideDUnTableauDeProfesseur)
{
    TGrilleTableau cible;
    PreparerProfesseur(cible, 2);
    cible.SetNombreLignesEleves(3);
    // Both tables have a row with the identifier "-1". Matching on the identifier alone would pair
    // them and bring the source's mark 4 into the target.
    cible.SetCellule(0, L + 2, QStringLiteral("-1"));
    TGrilleTableau source;
    source.SetTypeTableau(TypeTableau::Professeur);
    source.SetNombrePeriodes(1);
    source.SetNombreLignesEleves(3);
    // Other rows, another order; the "-1" deleted rows pair with nothing.
    source.SetIdEleve(0, 7);
    source.SetIdEleve(1, 5);
    source.SetCellule(0, L + 2, QStringLiteral("-1"));
    Ecrire(source, 0, 4, 0, QStringLiteral("Contrôle"));
    Ecrire(source, 0, 4, 2, QStringLiteral("2"));
    for (int r = 3; r <= 19; ++r)
        Ecrire(source, 0, 4, r, QStringLiteral("s%1").arg(r));
    Ecrire(source, 0, 4, L, QStringLiteral("17"));
    Ecrire(source, 0, 4, L + 1, QStringLiteral("9.5"));
    Ecrire(source, 0, 4, L + 2, QStringLiteral("4"));

    RecupererColonneDocument(cible, 0, 3, source, 0, 4, true, QDate(2026, 12, 15));

    // With marks only, the title is not brought over, the date is the one passed in, and the
    // coefficient is the default 1 instead of the source's 2. The statistics of rows 3 to 19 are
    // still copied.
    EXPECT_TRUE(Lire(cible, 0, 3, 0).isEmpty());
    EXPECT_EQ(Lire(cible, 0, 3, 1), QStringLiteral("15/12/2026"));
    EXPECT_EQ(cible.GetCoefficient(0, 3), QStringLiteral("1"));
    for (int r = 3; r <= 19; ++r)
        EXPECT_EQ(Lire(cible, 0, 3, r), QStringLiteral("s%1").arg(r));
    EXPECT_EQ(Lire(cible, 0, 3, L), QStringLiteral("9.5"));
    EXPECT_EQ(Lire(cible, 0, 3, L + 1), QStringLiteral("17"));
    EXPECT_TRUE(Lire(cible, 0, 3, L + 2).isEmpty());
    // The target had numbers 1 and 2, so filling an empty column gives it the next one, 3.
    EXPECT_EQ(cible.GetNumeroColonne(3, 0), 3);
    EXPECT_EQ(cible.GetLargeurFichier(), 3);

    // The whole column brings its headers too.
    RecupererColonneDocument(cible, 0, 0, source, 0, 4, false, QDate(2026, 12, 15));
    EXPECT_EQ(Lire(cible, 0, 0, 0), QStringLiteral("Contrôle"));
    EXPECT_EQ(cible.GetCoefficient(0, 0), QStringLiteral("2"));
    // A column that already has a number keeps it, even when the whole column is replaced.
    EXPECT_EQ(Lire(cible, 0, 0, 20), QStringLiteral("1"));
}

TEST_F(CommandesColonnesTest, LesAppreciationsSuiventLeurEleve)
{
    TGrilleTableau cible;
    PreparerProfesseur(cible, 1);
    cible.SetAppreciation(1, 1, QStringLiteral("Ancienne/ -- // -- /"));
    TGrilleTableau source;
    source.SetTypeTableau(TypeTableau::Professeur);
    source.SetNombrePeriodes(2);
    source.SetNombreLignesEleves(2);
    // Student 7 is in the first row here and the second in the target, so the comment must change
    // rows and replace the old one. Student 12 has no row in the target, and student 5 has none
    // here and stays without a comment.
    source.SetIdEleve(0, 7);
    source.SetIdEleve(1, 12);
    source.SetAppreciation(1, 0, QStringLiteral("Des progrès/ -- // -- /"));

    RecupererAppreciations(cible, 1, source, 1);

    EXPECT_TRUE(cible.GetAppreciation(1, 0).isEmpty());
    EXPECT_EQ(cible.GetAppreciation(1, 1), QStringLiteral("Des progrès/ -- // -- /"));
    EXPECT_EQ(QuestionRecupererAppreciations("T1", "Maths", "Dupont   Jean", "T2"),
              "Attention ! Vous allez récupérer les appréciations de la période du T1 du tableau Maths du dossier "
              "de  Dupont   Jean  dans la periode du T2. Etes-vous sûr de vouloir continuer ?");
}

TEST_F(CommandesColonnesTest, LaListeDesColonnesAuDelaDeSoixanteEtUne)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 65);
    Ecrire(t, 0, 64, 1, QStringLiteral("02/02/2026"));
    const auto lignes = LignesColonnesRecuperation(t, 0);
    // One line for each of the 65 columns, plus a last one for the comments.
    ASSERT_EQ(lignes.size(), 66u);
    // Numbers start at 1 and are padded with a space to two characters.
    EXPECT_EQ(lignes[0][0], QStringLiteral(" 1"));
    EXPECT_EQ(lignes[60][0], QStringLiteral("61"));
    EXPECT_EQ(lignes[64][1], QStringLiteral("DS65"));
    EXPECT_EQ(lignes[64][2], QStringLiteral("02/02/2026"));
    EXPECT_EQ(lignes[65], (std::array<QString, 3>{"Col", "Appréciations", ""}));
}

TEST_F(CommandesColonnesTest, ToutesLaColonneSelonLaCibleEtLaSource)
{
    EXPECT_TRUE(ToutesLaColonnePossible(TypeTableau::Professeur, true));
    EXPECT_TRUE(ToutesLaColonnePossible(TypeTableau::SyntheseClasse, false));
    // The flag matters for a synthesis, which accepts the whole column with false and refuses it
    // with true. A recapitulative table refuses it even with false.
    EXPECT_FALSE(ToutesLaColonnePossible(TypeTableau::SyntheseClasse, true));
    EXPECT_FALSE(ToutesLaColonnePossible(TypeTableau::Recapitulatif, false));
}

// ---- The dialog's folders and its reading of the source --------------------------------

class SourceRecuperationTest : public CommandesColonnesTest
{
protected:
    void SetUp() override
    {
        // Must run first: it sets the maximum number of columns that the cell positions below rely
        // on.
        CommandesColonnesTest::SetUp();
        // The identifier 12 has to match the folder name Doss12, and the name parts give the
        // "Dupont   Jean" by which the tests ask for the folder.
        ListeProfesseurs = {std::make_shared<TProfesseur>(12, QStringLiteral("Dupont"), QStringLiteral("Jean"), 0,
                                                          3, "", "")};
        // The file helper's Octets function hides the byte writer's name.
        class qvtest::Octets o;
        o.u16(1).u16(9).u16(2).zeros(8);
        // The entry ties the name "Maths 4A" to number 9, the suffix of the table file written
        // below; a load by name needs both to agree.
        o.i32(9).texte(Cp("Maths 4A"), 25).u8(0).i32(1).booleen(true).f64(41000.5);
        dossier.ecrire(QStringLiteral("Notes/Doss12/table.tab"), o);
        // One period, students 5 and 7, a column with a statistic.
        qvtest::Cellules c;
        c[{0, 0}] = QStringLiteral("121109");
        c[{1, 2}] = QStringLiteral("0");
        c[{TGrilleTableau::DebutBloc(0) + M + 6, 11}] = QStringLiteral("Trimestre 1");
        // Grid column 2 is the first column of period 0: the mark 8 written at row L + 1 is read
        // back as period 0, column 0. Grid column 0 holds the student identifiers.
        c[{2, 0}] = QStringLiteral("DS1");
        c[{2, 2}] = QStringLiteral("1");
        c[{2, 3}] = QStringLiteral("11");
        c[{0, L}] = QStringLiteral("5");
        c[{1, L}] = QStringLiteral("x");
        c[{2, L}] = QStringLiteral("12");
        c[{0, L + 1}] = QStringLiteral("7");
        c[{1, L + 1}] = QStringLiteral("x");
        c[{2, L + 1}] = QStringLiteral("8");
        dossier.ecrire(QStringLiteral("Notes/Doss12/tableau.9"), qvtest::OctetsLignes(qvtest::Disposer(c, 1, 2, 1)));
        chemin = dossier.fichier(QStringLiteral("Notes/Doss12/tableau.9"));
    }
    void TearDown() override
    {
        // The replaced reader and the two lists are global, so they are put back here; otherwise
        // the interrupted reader would also serve the tests that follow.
        DefinirLectureSource(nullptr);
        ListeProfesseurs.clear();
        ListeDossSynth.clear();
        CommandesColonnesTest::TearDown();
    }
    QString chemin;
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
};

TEST_F(SourceRecuperationTest, UnTableauOuvertAilleursSeLitSansToucherASaMarque)
{
    // Marks the table as in use, as if it were open at another workstation. The mode is taken
    // afterwards, so the comparison covers the mark itself.
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    const mode_t avant = Mode(chemin);
    const QByteArray octets = dossier.lire(QStringLiteral("Notes/Doss12/tableau.9"));
    TGrilleTableau source;

    EXPECT_EQ(ChargerSourceRecuperation(source, QStringLiteral("Dupont   Jean"), QStringLiteral("Maths 4A"), false),
              EtatSource::Charge);

    EXPECT_EQ(source.GetNombrePeriodes(), 1);
    EXPECT_EQ(source.GetNomPeriode(0), QStringLiteral("Trimestre 1"));
    EXPECT_EQ(Lire(source, 0, 0, L + 1), QStringLiteral("8"));
    EXPECT_EQ(source.Chemin, chemin);
    EXPECT_EQ(Mode(chemin), avant);
    EXPECT_TRUE(EstMarqueUtilisation(chemin));
    // Loading a source is a pure read: the bytes, the mode and the mark are unchanged, and no
    // message is shown even though the table is in use.
    EXPECT_EQ(dossier.lire(QStringLiteral("Notes/Doss12/tableau.9")), octets);
    EXPECT_TRUE(messages->Messages().isEmpty());

    // A free file stays free.
    ASSERT_TRUE(OterMarqueUtilisation(chemin));
    const mode_t libre = Mode(chemin);
    EXPECT_EQ(ChargerSourceRecuperation(source, QStringLiteral("Dupont   Jean"), QStringLiteral("Maths 4A"), false),
              EtatSource::Charge);
    EXPECT_EQ(Mode(chemin), libre);
}

// Reads the file, then another workstation's save lands on it.
bool LectureInterrompue(const QString& Chemin, QByteArray& Octets, QString*)
{
    QFile f(Chemin);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // readAll leaves the position at the end of the file, so the write below appends. The file is
    // then two bytes longer than the content handed back, which is the change the loader has to
    // notice.
    Octets = f.readAll();
    f.write("\r\n");
    // The read itself is reported as successful, so the refusal in the test can only come from the
    // file having changed.
    return true;
}

// Another user's private table: its refusal says the file's path and the
// system's reason, and the document stays empty.
TEST_F(SourceRecuperationTest, UnTableauPriveDUnAutreEstDitAvecSonChemin)
{
    QString raison;
    // Some environments cannot make a file unreadable; the test is then skipped with the reason
    // instead of failing.
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), chemin, dossier.lire("Notes/Doss12/tableau.9"), raison))
        GTEST_SKIP() << raison.toStdString();
    TGrilleTableau source;
    {
        // The block ends this object's life right after the load, so the checks that follow run
        // once it is gone.
        const qvtest::CommeUnAutre autre;
        EXPECT_EQ(ChargerSourceRecuperation(source, QStringLiteral("Dupont   Jean"), QStringLiteral("Maths 4A"), false),
                  EtatSource::Illisible);
    }
    EXPECT_EQ(messages->Textes(), QStringList{"Impossible de charger le tableau Maths 4A dans le dossier Dupont   Jean ("
                                              + chemin + ")  : " + kAccesRefuse});
    EXPECT_EQ(source.GetNombrePeriodes(), 0);
}

TEST_F(SourceRecuperationTest, UnTableauEnCoursDEcritureEstRefuse)
{
    DefinirLectureSource(LectureInterrompue);
    TGrilleTableau source;
    EXPECT_EQ(ChargerSourceRecuperation(source, QStringLiteral("Dupont   Jean"), QStringLiteral("Maths 4A"), false),
              EtatSource::EnEcriture);
    EXPECT_EQ(messages->Textes(), QStringList{"Le tableau Maths 4A est ouvert sur un autre poste."});
    // Nothing of the content read may remain in the document after a refusal.
    EXPECT_EQ(source.GetNombrePeriodes(), 0);

    // A table that is not there leaves the document empty and says nothing.
    DefinirLectureSource(nullptr);
    // Emptied so that the last check concerns the missing table alone and not the message of the
    // refused one.
    messages->Vider();
    EXPECT_EQ(ChargerSourceRecuperation(source, QStringLiteral("Dupont   Jean"), QStringLiteral("Absent"), false),
              EtatSource::Absent);
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(SourceRecuperationTest, LesDossiersProposesSontCeuxQueLUtilisateurPeutOuvrir)
{
    class qvtest::Octets o;
    o.u16(2).u16(9).u16(0).zeros(8);
    o.i32(2).texte(Cp("Conseils"), 25).texte("secret", 8);
    o.i32(3).texte(Cp("Brevet"), 25).texte("", 8);
    dossier.ecrire(QStringLiteral("Quarvelo.db4"), o);
    qvtest::Garder<TFichierOptions> options(Options);

    // At level 0 without the option, "Conseils" is left out. Either the option or level 1 is
    // enough to list it, and the two are tried separately.
    NiveauAcces = 0;
    Options.ProfConsulterSynthesesProtegees = false;
    EXPECT_EQ(DossiersRecuperation(true, true), QStringList{"Brevet"});
    Options.ProfConsulterSynthesesProtegees = true;
    EXPECT_EQ(DossiersRecuperation(true, true), (QStringList{"Conseils", "Brevet"}));
    Options.ProfConsulterSynthesesProtegees = false;
    NiveauAcces = 1;
    EXPECT_EQ(DossiersRecuperation(true, true), (QStringList{"Conseils", "Brevet"}));

    // Without the synthesis window only the current teacher's folder.
    ProfesseurCourant = ListeProfesseurs.front();
    EXPECT_EQ(DossiersRecuperation(false, false), QStringList{"Dupont   Jean"});
    // TearDown empties the list but not this pointer, so it is released here. The call below
    // therefore finds the tables from the folder's name, with no current teacher.
    ProfesseurCourant.reset();
    EXPECT_EQ(TableauxRecuperation(false, QStringLiteral("Dupont   Jean")), QStringList{"Maths 4A"});
}

} // namespace
