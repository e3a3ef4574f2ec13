// The grade details and comment cells: the short number, the detail text
// over every coefficient form, the fitting of a comment into its box, and
// the shared comment of a group of sub-subjects.
#include "printing/bulletins/fixturebulletin.h"

#include "printing/bulletins/detailnotes.h"

#include <QDate>

using namespace qv;
using qvtest::Garder;

namespace {

TEST(DetailNotes, NombreCourt)
{
    const std::pair<double, const char*> cas[] = {{12.5, "12.5"}, {12.0, "12"}, {9.25, "9.25"}, {5.05, "5.05"},
                                                  {100, "100"},   {0, "0"},     {0.125, "0.13"}, {14.10, "14.1"}};
    for (const auto& [v, attendu] : cas)
        EXPECT_EQ(NombreCourt(v), QString::fromUtf8(attendu)) << v;
}

// The text is consumed in place: leading spaces go, the word moves to the second argument and the
// rest stays in the first. The two spaces inside "deux  trois" survive the first call, and the
// third call must still return "trois" and not an empty word, whatever spacing the second call
// left in front of it.
TEST(DetailNotes, ExtrairePremierMot)
{
    QString t = QStringLiteral("  un deux  trois"), mot;
    ExtrairePremierMot(t, mot);
    EXPECT_EQ(mot, QStringLiteral("un"));
    EXPECT_EQ(t, QStringLiteral("deux  trois"));
    ExtrairePremierMot(t, mot);
    ExtrairePremierMot(t, mot);
    EXPECT_EQ(mot, QStringLiteral("trois"));
    EXPECT_TRUE(t.isEmpty());
}

// Reduces the teacher table linked to subject column 0 to a single assignment, so a detail text
// holds at most one entry and can be compared as a whole string. Cas rewrites that assignment and
// Detail builds the text from it.
class DetailNotesTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        bool charge = false;
        // Loading the linked table is what fills TableauAuxiliaire, so the flag has to be checked
        // before the table is dereferenced. A fatal failure here also keeps the test body from
        // running, and the collected messages are printed to tell why.
        ChargerTableauLie(0, charge);
        ASSERT_TRUE(charge) << messages->Textes().join(QLatin1Char('\n')).toStdString();
        TGrilleTableau& prof = *TableauAuxiliaire;
        // The student is looked up by Id because the row in the teacher table is its own: it need
        // not match Ligne(), the row in the printed table. The result counts from LigneEleves,
        // which has to be added to reach the grid row.
        ligneProf_ = prof.ChercherLigneEleve(eleve_->Id);
        ASSERT_GE(ligneProf_, 0);
        // One assignment left for the student: column 0, titled "Devoir 1".
        const int n = prof.GetNombreColonnes(0, true);
        ASSERT_GE(n, 2);
        // Column 0 is left out of the loop since it carries the one assignment under test. Only
        // this student's cells are emptied, not the columns themselves.
        for (int c = 1; c < n; ++c)
            prof.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves + ligneProf_, QString());
        prof.SetTitreColonne(0, 0, QStringLiteral("Devoir 1"));
        prof.SetMarquesGrisees(0, QString());
    }
    // Both cells are written on each call, so a case inherits neither the mark nor the coefficient
    // of the one before. The coefficient sits in grid row 2 of the assignment's column.
    void Cas(const QString& Note, const QString& Coef)
    {
        TGrilleTableau& prof = *TableauAuxiliaire;
        prof.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves + ligneProf_, Note);
        prof.SetCellule(TGrilleTableau::ColonneGrille(0, 0), 2, Coef);
    }
    // The row passed on is the one in the printed table, not ligneProf_, so ConstruireDetailNotes
    // has to find the student in the teacher table by itself. Nombre comes back through the
    // reference, apart from the text.
    QString Detail(bool SurVingt, int& Nombre, bool Toutes = true, bool Titres = true)
    {
        QString detail, appreciation;
        ConstruireDetailNotes(*TableauAuxiliaire, true, detail, Titres, Nombre, appreciation, Toutes, SurVingt, false,
                              0, Ligne());
        return detail;
    }
    int ligneProf_ = -1;
};

TEST_F(DetailNotesTest, ToutesLesFormesDeCoefficient)
{
    // The text and the count are expected separately because they can disagree: a 7 with an empty
    // coefficient gives no text but counts as 1, while "abs" with coefficient 1 is written and
    // counts as 0.
    struct Cas_ {
        const char* note;
        const char* coef;
        bool surVingt;
        const char* detail;
        int nombre;
    };
    // With surVingt the mark is brought to 20: 7 with "/10" becomes 14. Without it the scale is
    // written out: a plain coefficient 2 multiplies both sides, 7 * 2 = 14 over 20 * 2 = 40, and
    // "\10/2" rescales 7 out of 10 to 7 * 2 / 10 = 1.4 out of 2. A coefficient that is zero or not
    // a number leaves the mark out of both the text and the count.
    const Cas_ cas[] = {
        {"7", "/10", true, "Devoir1: 14/d/", 1},
        {"7", "/10", false, "Devoir1: 7/10/d/", 1},
        {"7", "2", false, "Devoir1: 14/40/d/", 1},
        {"7", "2", true, "Devoir1: 7/d/", 1},
        {"7", "0", true, "", 0},
        {"7", "0", false, "", 0},
        {"7", "\\10/2", false, "Devoir1: 1.4/2/d/", 1},
        // Brought to 20, the entry has no caption.
        {"7", "\\10/2", true, " 14/d/", 1},
        // A weight of 0: the mark as written, never divided by zero.
        {"7", "\\0/2", false, "Devoir1: 7/d/", 1},
        {"7", "\\0/2", true, "", 1},
        {"7", "abc", true, "", 0},
        {"7", "", false, "", 1},
        {"abs", "1", true, "Devoir1:abs/d/", 0},
        {"abs", "0", true, "", 0},
        {"", "1", true, "", 0},
    };
    for (const Cas_& c : cas) {
        Cas(QString::fromUtf8(c.note), QString::fromUtf8(c.coef));
        // Starting from -1, which no case expects, shows up a call that leaves the count
        // untouched; a start of 0 would pass for the uncounted cases.
        int nombre = -1;
        EXPECT_EQ(Detail(c.surVingt, nombre), QString::fromUtf8(c.detail)) << c.note << " " << c.coef << " " << c.surVingt;
        EXPECT_EQ(nombre, c.nombre) << c.note << " " << c.coef << " " << c.surVingt;
    }
}

TEST_F(DetailNotesTest, SeulementLesDevoirsImportantsEtLeurEtoile)
{
    Cas(QStringLiteral("12.5"), QStringLiteral("1"));
    int nombre = 0;
    // With Toutes false an unstarred assignment is left out of the text but still counted, so the
    // count does not tell how many entries were written.
    EXPECT_EQ(Detail(true, nombre, false), QString());
    EXPECT_EQ(nombre, 1);
    // The marks string has one character per column, so this single star greys column 0. The star
    // is appended to the entry only when all assignments are listed; with the important ones
    // alone, the same entry ends at "/d/".
    TableauAuxiliaire->SetMarquesGrisees(0, QStringLiteral("*"));
    ASSERT_TRUE(TableauAuxiliaire->ColonneGrisee(0, 0));
    EXPECT_EQ(Detail(true, nombre, false), QStringLiteral("Devoir1: 12.5/d/"));
    EXPECT_EQ(Detail(true, nombre, true), QStringLiteral("Devoir1: 12.5/d/*"));
    EXPECT_EQ(Detail(true, nombre, true, false), QStringLiteral(" 12.5/d/*"));
    // A student missing from the teacher table has no detail.
    QString detail = QStringLiteral("x"), appreciation = QStringLiteral("x");
    // Row -1 stands for the missing student. The detail starts as "x" and the count still holds
    // the previous result, so the checks prove that both are reset and not merely left alone.
    ConstruireDetailNotes(*TableauAuxiliaire, true, detail, true, nombre, appreciation, true, true, false, 0, -1);
    EXPECT_TRUE(detail.isEmpty());
    EXPECT_EQ(nombre, 0);
}

TEST_F(DetailNotesTest, ParDatesSeulementLesDevoirsDatesDansLaPeriode)
{
    TGrilleTableau& t = *TableauImpression;
    t.OptionsImpression[OptionBulletin::ReleveParPeriode] = false;
    t.SetDateDebut(QDate(2026, 9, 1));
    t.SetDateFin(QDate(2026, 11, 30));
    Cas(QStringLiteral("12"), QStringLiteral("1"));
    // Both ends of the range belong to it: 01/09 and 30/11 are kept and 01/12 is out. An empty
    // date, or a text that is no date, is treated as outside.
    const struct {
        const char* date;
        bool gardee;
    } cas[] = {{"15/10/2026", true}, {"01/09/2026", true}, {"30/11/2026", true},
               {"01/12/2026", false}, {"", false}, {"demain", false}};
    for (const auto& c : cas) {
        // The date of an assignment is read from grid row 1 of its column.
        // ColonneDansPeriodeReleve and the detail text are checked against the same expectation,
        // so the two cannot drift apart.
        TableauAuxiliaire->SetCellule(TGrilleTableau::ColonneGrille(0, 0), 1, QString::fromUtf8(c.date));
        EXPECT_EQ(ColonneDansPeriodeReleve(0, 0), c.gardee) << c.date;
        QString detail, appreciation;
        int nombre = 0;
        ConstruireDetailNotes(*TableauAuxiliaire, false, detail, false, nombre, appreciation, true, true, true, 0, Ligne());
        EXPECT_EQ(detail.isEmpty(), !c.gardee) << c.date;
    }
    // Transcripts by period take every assignment.
    t.OptionsImpression[OptionBulletin::ReleveParPeriode] = true;
    // The column still carries "demain", the last case of the loop, which was refused by dates; it
    // is accepted here because the option makes the date irrelevant.
    EXPECT_TRUE(ColonneDansPeriodeReleve(0, 0));
}

// Puts a recording canvas behind CanevasImpression, with no print job, so that each line written
// by EcrireTexteDansCadre can be read back with its text, font size and position.
class CadreTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        BulletinTest::SetUp();
        CanevasImpression = page_.Canevas.get();
        Imprimante = nullptr;
        InitialiserPage(false);
    }
    std::vector<qvtest::Trace> Lignes() const { return page_.Canevas->DuGenre(qvtest::Primitive::Texte); }
    qvtest::PageEnregistree page_;
};

TEST_F(CadreTest, UnTexteCourtTientSurUneLigneALaTailleMaximale)
{
    // The arguments give the left edge 1000, the top 500, the width 600 and the height 100. Outer
    // spaces are dropped and inner runs reduced to one, so the recorded line differs from the text
    // passed in.
    EcrireTexteDansCadre(QStringLiteral("  Très   bon trimestre  "), 1000, 500, false, 600, 100);
    const auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].Texte, QStringLiteral("Très bon trimestre"));
    EXPECT_EQ(lignes[0].Taille, 8);
    EXPECT_EQ(lignes[0].X1, ConvertirX(false, 1000));
    // Centred in the box's height.
    EXPECT_GT(lignes[0].Y1, ConvertirY(false, 500));
}

TEST_F(CadreTest, UnMotTropLargeEstCoupeSurPlusieursLignes)
{
    const QString mot = QStringLiteral("Anticonstitutionnellement");
    EcrireTexteDansCadre(mot, 0, 0, false, 120, 300);
    const auto lignes = Lignes();
    ASSERT_GE(lignes.size(), 2u);
    QString recolle;
    for (const auto& l : lignes) {
        recolle += l.Texte;
        // A text's width depends on the current font size, so the canvas is set to the size the
        // line was drawn with before measuring. The limit is a difference of two converted
        // positions, which cancels any offset in the conversion.
        page_.Canevas->SetTaillePolice(l.Taille);
        EXPECT_LT(page_.Canevas->LargeurTexte(l.Texte), ConvertirX(false, 120) - ConvertirX(false, 0));
    }
    // Joining the pieces must give back the exact word: the cut adds no hyphen and loses no
    // letter.
    EXPECT_EQ(recolle, mot);
}

TEST_F(CadreTest, TropLongLaTailleDescendA6AuPlusSixLignesEtPointsDeSuspension)
{
    QString long_;
    for (int i = 0; i < 80; ++i)
        long_ += QStringLiteral("mot%1 ").arg(i);
    // A tall box: never more than six lines.
    EcrireTexteDansCadre(long_, 0, 0, false, 400, 2000);
    auto lignes = Lignes();
    ASSERT_EQ(lignes.size(), 6u);
    for (const auto& l : lignes)
        EXPECT_EQ(l.Taille, 6);
    EXPECT_TRUE(lignes.back().Texte.endsWith(QStringLiteral("...")));
    // A box lower than 60 is written at 6 whatever its text.
    page_.Canevas->Traces.clear();
    EcrireTexteDansCadre(QStringLiteral("Bien"), 0, 0, false, 400, 59);
    lignes = Lignes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].Taille, 6);
    // The canvas is given back at the largest size.
    EXPECT_EQ(page_.Canevas->TaillePolice(), 8);
}

// Three printable sub-subjects without teacher, then their main subject;
// only the second carries a comment.
TEST_F(CadreTest, LAppreciationCommuneDUnGroupeDeSousMatieres)
{
    TGrilleTableau& t = *TableauImpression;
    auto& O = t.OptionsImpression;
    O[67] = O[68] = O[69] = false;
    O[OptionBulletin::DetailNotes] = false;
    ModeMatieres = true;
    LargeurColonneMatiere = 400;
    // One star per column makes columns 0 to 2 sub-subjects; column 3, left without one, is the
    // main subject that closes the group, as the assertion below confirms.
    t.SetMarquesSousMatieres(0, QStringLiteral("***"));
    for (int c = 0; c < 3; ++c)
        t.SetCellule(TGrilleTableau::ColonneGrille(0, c), 1, QStringLiteral("0"));
    ASSERT_TRUE(t.EstMatierePrincipale(3, 0));
    const int l = Ligne();
    // The cache is filled by hand with one entry per sub-subject, so the comments of the group are
    // known whatever the demonstration class holds.
    CacheAppreciations = std::make_unique<TListCal>();
    CacheAppreciations->Ajouter(0, QString());
    CacheAppreciations->Ajouter(1, QStringLiteral("Groupe sérieux"));
    CacheAppreciations->Ajouter(2, QString());
    const int hs = 60, hl = 90;
    struct Attendu {
        int colonne;
        const char* texte;
        int hauteur, decalage;
    };
    // The shared comment is handed out on the last sub-subject only, and the rows before it get an
    // empty text. Its box covers three sub-subject rows and the main one, 90 + 3 * 60 = 270, and
    // the offset of 2 * 60 = 120 is the height of the two rows above.
    const Attendu attendus[] = {
        {0, "", 0, 0},
        {1, "", 0, 0},
        {2, "Groupe sérieux", hl + 3 * hs, 2 * hs},
    };
    for (const Attendu& a : attendus) {
        QString texte;
        int hauteur = -1, decalage = -1;
        GetAppreciationGroupe(true, false, t, l, a.colonne, hs, hl, texte, hauteur, decalage);
        EXPECT_EQ(texte, QString::fromUtf8(a.texte)) << a.colonne;
        if (*a.texte) {
            EXPECT_EQ(hauteur, a.hauteur);
            EXPECT_EQ(decalage, a.decalage);
        }
    }
    // A second comment in the group: every row keeps its own.
    CacheAppreciations->Items(0).Appreciation = QStringLiteral("Autre");
    QString texte;
    int hauteur = 0, decalage = 0;
    GetAppreciationGroupe(true, false, t, l, 2, hs, hl, texte, hauteur, decalage);
    EXPECT_EQ(texte, QStringLiteral("0"));
    // A subject outside any group keeps its own.
    GetAppreciationGroupe(true, false, t, l, 5, hs, hl, texte, hauteur, decalage);
    EXPECT_EQ(texte, QStringLiteral("0"));
}

} // namespace
