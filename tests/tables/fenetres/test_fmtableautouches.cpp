// The table window's keys, right clicks, popups, sorts, column moves and
// header widths on a copy of the demonstration set.
#include "commun/basetest.h"
#include "commun/jeudemo.h"
#include "tableauouverttest.h"
#include "commun/gardes.h"

#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/synthclasses.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/lignestableau.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace qv;

namespace {

// Records what the window asks of the main window.
class ServicesEnregistres : public IServicesFenetres
{
public:
    // The three overrides only append their argument, so each list keeps the calls in the order
    // they came and a test can compare whole sequences.
    void ExecuterCommande(const QString& Nom) override { Commandes.append(Nom); }
    void ActualiserMenuEdition(bool Popup) override { Editions.append(Popup); }
    void LancerVideo(int Numero) override { Videos.append(Numero); }
    QStringList Commandes;
    QList<bool> Editions;
    QList<int> Videos;
};

// Each test calls Ouvrir itself, after SetUp has put the recording services in place of the
// installed ones. The window must go before those services are swapped back, and the swap comes
// before the base class tears its tables down.
class ToucheTableau : public qvtest::JeuDemoTableauxTest
{
protected:
    void SetUp() override
    {
        JeuDemoTableauxTest::SetUp();
        auto s = std::make_unique<ServicesEnregistres>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards. It
        // lets the tests read the lists while the installed object is owned elsewhere.
        services = s.get();
        anciens_ = InstallerServicesFenetres(std::move(s));
    }
    void TearDown() override
    {
        // A QPointer turns null when its window is destroyed, so a test that has already deleted
        // the window doesn't cause a second delete here.
        if (fenetre)
            delete fenetre.data();
        InstallerServicesFenetres(std::move(anciens_));
        JeuDemoTableauxTest::TearDown();
    }

    // Loads a table, shows it in a new window and clears the traces of doing so. A failed ASSERT
    // in here returns from Ouvrir only and the test would go on, which is why the callers check
    // fenetre right after the call.
    void Ouvrir(bool Synthese)
    {
        // A fatal failure inside the called helper would not stop this function by itself. The
        // wrapper makes it return before a window is built on a table that failed to load.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(Synthese));
        fenetre = new TfmTableau;
        fenetre->resize(900, 560);
        bool ok = false;
        fenetre->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        fenetre->show();
        // Loading and showing may leave messages or the changed flag behind. Both are reset last,
        // so that what a test finds there comes from its own actions.
        messages->Vider();
        TableauModifie = false;
    }

    // Finds an action by its object name. The result is null when the window has no such action,
    // and most callers dereference it directly, so renaming an action in the window breaks them.
    QAction* Element(const char* Nom) const { return fenetre->findChild<QAction*>(QString::fromLatin1(Nom)); }

    QPointer<TfmTableau> fenetre;
    ServicesEnregistres* services = nullptr;
    // Members are built with the fixture, so the guards receive these globals before SetUp and
    // Ouvrir change them, and they are destroyed only after TearDown has run.
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> verrou_{DossierVerrouille};
    qvtest::Garder<bool> modifie_{TableauModifie};
    qvtest::Garder<TFichierOptions> options_{Options};

private:
    std::unique_ptr<IServicesFenetres> anciens_;
};

// Reads the text held by the document, not the rounded text of the view. Period, column and
// student all count from 0; the student is added to the first student row.
QString Note(const TGrilleTableau& T, int Periode, int Colonne, int Eleve)
{
    return T.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), TGrilleTableau::LigneEleves + Eleve);
}

} // namespace

TEST_F(ToucheTableau, UneTouchePuisUnDeplacementOuEntreeNeChangeRienAuTableau)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    ASSERT_FALSE(T.PeriodeVerrouilleeSaisie(0));
    ASSERT_GE(T.GetNombreLignesEleves(), 3);
    // Marks use columns 0 to m - 1 of a period, so index m is the comments column in the grids
    // below.
    const int m = Options.NombreMaxColonnes;
    const int n = T.GetNombreColonnes(0, true);
    ASSERT_GE(n, 2);
    // Column n + 1 must be an unused mark column: past the used ones, which end at n - 1, and
    // still before the comments at m.
    ASSERT_LT(n + 1, m);
    // Marks the view shows rounded, an emptied comment and a comment of
    // four parts, as the document holds them.
    const auto cellule = [&T](int Colonne, int Eleve) -> QString {
        return T.GetCellule(TGrilleTableau::ColonneGrille(0, Colonne), TGrilleTableau::LigneEleves + Eleve);
    };
    // 9.96 is displayed differently from how it is stored. If leaving the cell wrote the displayed
    // text back, the document would lose its exact value and the check after the loop would see
    // it.
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 0), TGrilleTableau::LigneEleves, "9.96");
    T.SetCellule(TGrilleTableau::ColonneGrille(0, 1), TGrilleTableau::LigneEleves, "13");
    T.SetAppreciation(0, 0, "");
    T.SetAppreciation(0, 1, "un/ -- /deux/ -- /trois/ -- /quatre");
    // The values above went straight to the document, so the grids have to be filled again before
    // the displayed text can be compared.
    fenetre->AfficherPeriode();
    ASSERT_NE(fenetre->grNotes->Cells(0, 0), "9.96");
    const int largeur = T.GetLargeurFichier();
    // A student index of -2 reaches two rows above the first student, where the column's number is
    // kept.
    const QString numero = cellule(n + 1, -2); // row 20: no number yet
    // The preparation wrote to the document, so the flag is cleared to make the later checks speak
    // of the keys alone.
    TableauModifie = false;
    TGrilleString* g = fenetre->grNotes;

    // Locked folder: nothing pending.
    g->SetCol(0);
    g->SetRow(0);
    // SetCol and SetRow only place the cell. The window's click handler is then called directly,
    // without sending a mouse event.
    fenetre->grNotesClick();
    DossierVerrouille = true;
    QTest::keyClick(g, Qt::Key_7);
    EXPECT_EQ(fenetre->SaisieEnCours, 0);
    DossierVerrouille = false;

    // A key typed then a move or Enter, on a mark, beyond the used columns
    // and on the comments: the move is made and the document is left as it
    // was.
    struct Cas
    {
        int Colonne;
        int Ligne;
        Qt::Key Deplacement;
        int ColonneApres;
        int LigneApres;
    };
    // Return moves down one row in the same column, as from (1, 0) to (1, 1). Left from n + 1
    // lands on n, which is still unused. The two cases in column m cover the emptied comment on
    // row 0 and the four-part comment on row 1.
    const Cas cas[] = {
        {0, 0, Qt::Key_Right, 1, 0},
        {1, 0, Qt::Key_Return, 1, 1},
        {n + 1, 0, Qt::Key_Left, n, 0},
        {m, 0, Qt::Key_Down, m, 1},
        {m, 1, Qt::Key_Return, m, 2},
    };
    for (const Cas& c : cas) {
        // The trace packs the starting cell into one number: column 1, row 0 shows as 100.
        SCOPED_TRACE(c.Colonne * 100 + c.Ligne);
        g->SetCol(c.Colonne);
        g->SetRow(c.Ligne);
        fenetre->grNotesClick();
        QTest::keyClick(g, Qt::Key_3);
        // The entry must be pending here, otherwise the 0 expected after the move would prove
        // nothing.
        EXPECT_EQ(fenetre->SaisieEnCours, 3);
        QTest::keyClick(g, c.Deplacement);
        EXPECT_EQ(fenetre->SaisieEnCours, 0);
        EXPECT_EQ(g->Col(), c.ColonneApres);
        EXPECT_EQ(g->Row(), c.LigneApres);
    }
    EXPECT_FALSE(TableauModifie);
    EXPECT_EQ(cellule(0, 0), "9.96");
    EXPECT_EQ(cellule(1, 0), "13");
    EXPECT_EQ(T.GetCellule(TGrilleTableau::ColonneGrille(0, m), TGrilleTableau::LigneEleves), "");
    EXPECT_EQ(T.GetAppreciation(0, 1), "un/ -- /deux/ -- /trois/ -- /quatre");
    // A key typed past the used columns must not create a column: the file width, the count of
    // used columns, the number and the coefficient of n + 1 stay as they were before the loop.
    EXPECT_EQ(T.GetLargeurFichier(), largeur);
    EXPECT_EQ(T.GetNombreColonnes(0, true), n);
    EXPECT_EQ(cellule(n + 1, -2), numero);
    EXPECT_EQ(T.GetCoefficient(0, n + 1), "");

    // Enter does not go past the last student.
    const int derniere = T.GetNombreLignesEleves() - 1;
    // The loop ended in the comments column, so the column is set back to the first mark before
    // Enter is tried on the last row.
    g->SetCol(0);
    g->SetRow(derniere);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Row(), derniere);

    // Up on the first row goes to the coefficients.
    g->SetRow(0);
    QTest::keyClick(g, Qt::Key_Up);
    // The focus cell passes to another grid: row 3 of the header grid holds the coefficients.
    EXPECT_EQ(fenetre->grtitres->Row(), 3);

    // Nor does one typed in the statistics.
    QTest::keyClick(fenetre->grBas, Qt::Key_5);
    QTest::keyClick(fenetre->grBas, Qt::Key_Return);
    QTest::keyClick(fenetre->grMoyG, Qt::Key_5);
    QTest::keyClick(fenetre->grMoyG, Qt::Key_Return);
    EXPECT_FALSE(TableauModifie);

    // In the year a typed key leaves nothing pending and nothing changed.
    fenetre->TabSet1->setCurrentIndex(T.GetNombrePeriodes());
    QTest::keyClick(g, Qt::Key_5);
    EXPECT_FALSE(TableauModifie);
    EXPECT_EQ(fenetre->SaisieEnCours, 0);
}

TEST_F(ToucheTableau, CtrlLDitSurQuoiLeTableauEstBaseEtCtrlMajINInsereRien)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    // With no group set, the message falls back on the class. The group is cleared first because
    // it takes precedence, as the second half shows: there the class id is still set and the group
    // is the one named.
    T.SetIdRegroupement(0);
    const int32_t classe = ListeClasses.front()->Id;
    T.SetIdClasse(classe);
    QTest::keyClick(fenetre->grNotes, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_EQ(messages->Textes().front(), "Le tableau est basé sur la classe " + GetCodeClasse(classe) + " (n° "
                                              + QString::number(classe));
    messages->Vider();
    // A set without groups gives 0 and skips the second half, since there would be no name to
    // expect.
    const int32_t rgp = ListeRgpments.empty() ? 0 : ListeRgpments.front()->Id;
    if (rgp > 0) {
        T.SetIdRegroupement(rgp);
        // Shift is added here, so this also shows that Ctrl+Shift+L gives the same kind of message
        // as Ctrl+L.
        QTest::keyClick(fenetre->grNotes, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(messages->Textes().size(), 1);
        EXPECT_EQ(messages->Textes().front(), "Le tableau est basé sur le regroupement " + GetNomRegroupement(rgp)
                                                  + " (n° " + QString::number(rgp));
    }
    // Not a typed key: nothing pending, nothing changed.
    const int lignes = T.GetNombreLignesEleves();
    QTest::keyClick(fenetre->grNotes, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(T.GetNombreLignesEleves(), lignes);
    EXPECT_FALSE(TableauModifie);
}

TEST_F(ToucheTableau, LesTrisPortentLesLignesDansToutesLesPeriodes)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int n = T.GetNombreLignesEleves();
    const int np = T.GetNombrePeriodes();
    ASSERT_GT(n, 3);
    ASSERT_GE(np, 2);
    // Each student's id against its cells of every period block.
    const auto empreinte = [&T, n, np] {
        // The map is keyed by student id, so row order doesn't count and two maps are equal only
        // when each id still has its own cells. A sort that moved the rows of one period without
        // the others would change it. It relies on ids being distinct.
        std::map<QString, QStringList> e;
        for (int r = 0; r < n; ++r) {
            QStringList cellules{T.GetCellule(1, TGrilleTableau::LigneEleves + r)};
            // The bound is inclusive because block np is the year, which has to move along with
            // the periods.
            for (int p = 0; p <= np; ++p) {
                cellules << Note(T, p, 0, r) << T.GetMoyenneEleve(p, r);
            }
            e[T.GetCellule(0, TGrilleTableau::LigneEleves + r)] = cellules;
        }
        return e;
    };
    const auto avant = empreinte();
    // The average sort is checked on the current period only; the other periods simply follow the
    // same row order.
    const int p = T.GetPeriodeCourante();

    fenetre->TrierParMoyenne();
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(empreinte(), avant);
    // Neighbouring rows are compared, from the highest key to the lowest, and equal keys may stand
    // in either order.
    for (int r = 0; r + 1 < n; ++r)
        EXPECT_GE(CleTriMoyenne(T, p, r), CleTriMoyenne(T, p, r + 1)) << r;

    fenetre->TrierAlphabetique();
    EXPECT_EQ(empreinte(), avant);
    const auto nom = [this](int r) { return fenetre->grNoms->Cells(0, r); };
    const auto prenom = [this](int r) { return fenetre->grNoms->Cells(1, r); };
    // Names are read from the names grid, last name in column 0 and first name in column 1, so the
    // check covers the view as well as the sort. The order is ascending here.
    for (int r = 0; r + 1 < n; ++r) {
        EXPECT_LE(CleTriAlphabetique(nom(r), prenom(r)), CleTriAlphabetique(nom(r + 1), prenom(r + 1))) << r;
        // The names grid follows the document.
        if (T.GetIdEleve(r) > 0) {
            // Column 3 of the names grid holds the student's id. Rows whose id is not positive are
            // skipped.
            EXPECT_EQ(fenetre->grNoms->Cells(3, r), QString::number(T.GetIdEleve(r)));
        }
    }

    fenetre->TrierParClasse();
    EXPECT_EQ(empreinte(), avant);
    for (int r = 0; r + 1 < n; ++r)
        EXPECT_LE(CleTriClasse(fenetre->grNoms->Cells(4, r), fenetre->grNoms->Cells(0, r), fenetre->grNoms->Cells(1, r)),
                  CleTriClasse(fenetre->grNoms->Cells(4, r + 1), fenetre->grNoms->Cells(0, r + 1),
                               fenetre->grNoms->Cells(1, r + 1)));

    // A separator line refuses every sort, and the table still counts as
    // changed.
    TableauModifie = false;
    // Row 2 becomes a separator once both its name and its first name are blank.
    fenetre->grNoms->SetCells(0, 2, QString());
    fenetre->grNoms->SetCells(1, 2, QString());
    const QString premier = T.GetCellule(0, TGrilleTableau::LigneEleves);
    fenetre->TrierAlphabetique();
    EXPECT_TRUE(TableauModifie);
    EXPECT_EQ(T.GetCellule(0, TGrilleTableau::LigneEleves), premier);
    // No message was cleared since the window opened, so a single one also proves that the three
    // successful sorts said nothing.
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes().front().startsWith("Action impossible : Vous devez supprimer"));
}

TEST_F(ToucheTableau, UneColonneGlisseeEmporteSesCellulesEtSesMarquesOuRevient)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    fenetre->TabSet1->setCurrentIndex(0);
    const int m = Options.NombreMaxColonnes;
    ASSERT_GE(T.GetNombreColonnes(0, true), 2);
    // Six used columns, each titled after its place; column 1 forced to
    // print.
    for (int c = 0; c < 6; ++c) {
        // Title and mark both carry the starting place: column 1 is T1 with mark 11. After a move
        // they tell which column stands where.
        T.SetTitreColonne(0, c, "T" + QString::number(c));
        T.SetCellule(TGrilleTableau::ColonneGrille(0, c), TGrilleTableau::LigneEleves, QString::number(c + 10));
        if (T.GetCoefficient(0, c).isEmpty())
            T.SetCoefficient(0, c, "1", false);
    }
    // The marks are one character per column, m in total: a space for column 0, a star for column
    // 1, then m - 2 spaces.
    T.SetMarquesImpressionForcee(0, " *" + QString(m - 2, ' '));
    fenetre->AfficherPeriode();

    // Column 1 to place 4: 2, 3 and 4 move one place left.
    fenetre->grtitres->MoveColumn(1, 4);
    EXPECT_TRUE(TableauModifie);
    EXPECT_TRUE(messages->Textes().isEmpty());
    // T1 is taken out of place 1 and put back at place 4, so the columns between close the gap and
    // T5 does not move.
    const QStringList titres{"T0", "T2", "T3", "T4", "T1", "T5"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(T.GetTitreColonne(0, c, false), titres[c]) << c;
        EXPECT_EQ(fenetre->grtitres->Cells(c, 1), titres[c]) << c;
        // The numbers in header row 0 belong to the places, not to the columns, so they still run
        // from 1 upwards after the move.
        EXPECT_EQ(fenetre->grtitres->Cells(c, 0), QString::number(c + 1));
    }
    EXPECT_EQ(Note(T, 0, 4, 0), "11");
    EXPECT_EQ(fenetre->grNotes->Cells(4, 0), T.FormaterNote(11));
    // The forced printing mark travelled with T1 to place 4, and place 1, now T2, has none. The
    // arguments are column then period, the reverse of GetTitreColonne.
    EXPECT_TRUE(T.ImpressionForcee(4, 0));
    EXPECT_FALSE(T.ImpressionForcee(1, 0));

    // The refusals put the header back and leave the document as it was.
    struct Cas
    {
        int De, Vers;
        const char* Debut;
    };
    // The star at place 2 makes T3 a sub-subject, and T4 at place 3 is the main subject closing
    // its group. The cases below drag the comments column, then the sub-subject alone, then T5
    // into the middle of that pair.
    T.SetMarquesSousMatieres(0, "  *" + QString(m - 3, ' '));
    fenetre->AfficherPeriode();
    for (const Cas& cas : {Cas{m, 1, "Action impossible : vous ne pouvez pas déplacer la colonne des appréciations."},
                           Cas{2, 0, "Action impossible : vous ne pouvez pas déplacer une sous-matière."},
                           Cas{5, 3, "Action impossible : vous ne pouvez pas déplacer une matière entre"}}) {
        SCOPED_TRACE(cas.De);
        // Messages are cleared for each case so that exactly one refusal can be counted.
        messages->Vider();
        fenetre->grtitres->MoveColumn(cas.De, cas.Vers);
        ASSERT_EQ(messages->Textes().size(), 1);
        EXPECT_TRUE(messages->Textes().front().startsWith(QString::fromUtf8(cas.Debut)));
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(fenetre->grtitres->Cells(c, 1), titres[c]);
        EXPECT_EQ(fenetre->grtitres->Cells(m, 0), "Appréciations");
        EXPECT_EQ(T.GetTitreColonne(0, 0, false), "T0");
    }
    // The main subject closing the group takes its sub-subject along.
    messages->Vider();
    fenetre->grtitres->MoveColumn(3, 0);
    EXPECT_TRUE(messages->Textes().isEmpty());
    // Dragging T4 from place 3 to 0 brings T3 with it, still in front. The order becomes T3, T4,
    // T0, T2, T1, T5, which the next two moves start from.
    EXPECT_EQ(T.GetTitreColonne(0, 0, false), "T3");
    EXPECT_EQ(T.GetTitreColonne(0, 1, false), "T4");
    EXPECT_TRUE(T.EstSousMatiere(0, 0));
    EXPECT_TRUE(T.EstMatierePrincipale(1, 0));

    // A locked folder puts it back without a word.
    DossierVerrouille = true;
    messages->Vider();
    fenetre->grtitres->MoveColumn(4, 5);
    EXPECT_TRUE(messages->Textes().isEmpty());
    // T1 is at place 4 after the group's move, and it stays there when the folder is locked.
    EXPECT_EQ(T.GetTitreColonne(0, 4, false), "T1");

    // Rightwards the group keeps its order, its main subject landing on the
    // place dropped on.
    DossierVerrouille = false;
    fenetre->grtitres->MoveColumn(1, 4);
    EXPECT_TRUE(messages->Textes().isEmpty());
    // T4 is dropped on place 4 and T3 goes just before it at place 3, while T0, T2 and T1 shift
    // two places left to fill the space.
    const QStringList droite{"T0", "T2", "T1", "T3", "T4", "T5"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(T.GetTitreColonne(0, c, false), droite[c]) << c;
    EXPECT_TRUE(T.EstSousMatiere(3, 0));
    EXPECT_TRUE(T.EstMatierePrincipale(4, 0));
    // The selected column of the marks grid follows the dragged column to its new place.
    EXPECT_EQ(fenetre->grNotes->Col(), 4);
}

TEST_F(ToucheTableau, UneLargeurDEnTeteVautPourToutesLesColonnesEtVaDansLeDocument)
{
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int m = Options.NombreMaxColonnes;
    TGrilleString* t = fenetre->grtitres;
    // Mouse positions below are computed from the left edge of column 0, so the header must not be
    // scrolled.
    t->SetLeftCol(0);
    t->SetColWidths(1, 80);
    // Released on the border just dragged, the right one of column 1.
    fenetre->grtitresMouseUp(t->ColWidths(0) + 80 + 2, 5, Qt::NoModifier);
    // The width is stored as text in the document itself, which is why a resize marks the table as
    // changed.
    EXPECT_EQ(T.GetCellule(m + 3, 2), "80");
    EXPECT_TRUE(TableauModifie);
    for (int c : {0, 1, 5, m - 1}) {
        EXPECT_EQ(t->ColWidths(c), 80);
        EXPECT_EQ(fenetre->grNotes->ColWidths(c), 80);
        // The statistics grid has one extra column on the left, so mark column c is its column c +
        // 1.
        EXPECT_EQ(fenetre->grBas->ColWidths(c + 1), 80);
    }
    EXPECT_EQ(fenetre->grBas->ColWidths(0), fenetre->grHautGauche->ColWidths(0) - 1);

    // On the numbers: the column is chosen, with Shift from the selection's
    // first column.
    TableauModifie = false;
    // With 80 pixel columns, 2 * 80 + 40 = 200 falls in the middle of column 2, far from a border,
    // so the release selects instead of resizing.
    fenetre->grtitresMouseUp(2 * 80 + 40, 5, Qt::NoModifier);
    EXPECT_EQ(t->Selection().Left, 2);
    EXPECT_EQ(t->Selection().Right, 2);
    // x = 520 is the middle of column 6. Shift keeps column 2 as the start, giving 2 to 6 here and
    // 3 to 7 in the statistics grid.
    fenetre->grtitresMouseUp(6 * 80 + 40, 5, Qt::ShiftModifier);
    EXPECT_EQ(t->Selection().Left, 2);
    EXPECT_EQ(t->Selection().Right, 6);
    EXPECT_EQ(fenetre->grNotes->Selection().Left, 2);
    EXPECT_EQ(fenetre->grNotes->Selection().Right, 6);
    EXPECT_EQ(fenetre->grBas->Selection().Left, 3);
    EXPECT_EQ(fenetre->grBas->Selection().Right, 7);
    EXPECT_FALSE(TableauModifie);
}

TEST_F(ToucheTableau, LesMenusSurgissantsSelonLeGenreEtCeQuIlsAppellent)
{
    // The videos by kind and level.
    struct Cas
    {
        bool Synthese;
        uint8_t Niveau;
        bool Neutraliser, Lien;
    };
    // A grade table at level 2 offers the neutralising items, a synthesis at level 2 offers the
    // link items, and a synthesis at level 1 offers neither.
    for (const Cas& cas : {Cas{false, 2, true, false}, Cas{true, 2, false, true}, Cas{true, 1, false, false}}) {
        SCOPED_TRACE(cas.Synthese * 10 + cas.Niveau);
        // The level is set before the window is built, so that the window sees it from the start.
        NiveauAcces = cas.Niveau;
        Ouvrir(cas.Synthese);
        ASSERT_TRUE(fenetre);
        EXPECT_EQ(Element("mnVtNeutraliser")->isEnabled(), cas.Neutraliser);
        EXPECT_EQ(Element("mnVtDevImportant")->isEnabled(), cas.Neutraliser);
        EXPECT_TRUE(Element("mnVtRecupCol")->isEnabled());
        EXPECT_TRUE(Element("mnVtFigerTitres")->isEnabled());
        EXPECT_EQ(Element("mnVtCreerLien")->isEnabled(), cas.Lien);
        EXPECT_EQ(Element("mnVtModifPer")->isEnabled(), cas.Lien);
        Element("mnVtRecupCol")->trigger();
        // The recorder outlives the windows of this loop and its list keeps growing, so only the
        // last entry belongs to this pass.
        EXPECT_EQ(services->Videos.last(), 5);
        // The names popup is a class synthesis's.
        EXPECT_TRUE(Element("mnApercuBullEl") && Element("mnApercuRelEl"));
        // The window goes first because it displays the open table. The usage mark is then removed
        // while Chemin still holds the path, and the table is emptied last so the next pass can
        // load another.
        delete fenetre.data();
        OterMarqueUtilisation(TableauOuvert->Chemin);
        TableauOuvert->Vider();
    }

    NiveauAcces = 2;
    Ouvrir(false);
    ASSERT_TRUE(fenetre);
    // A right click on grade column 7 with a single column selected: the
    // commands act on column 7 alone.
    fenetre->grNotes->SetLeftCol(0);
    // The x is the middle of the column at index 6: six full widths plus a half. The selection
    // fields count from 1, so they hold 7 while Col() gives 6.
    const int x = 6 * fenetre->grNotes->ColWidths(0) + fenetre->grNotes->ColWidths(0) / 2;
    fenetre->grNotesMouseDown(Qt::RightButton, x, 3);
    EXPECT_EQ(fenetre->ColonneDebutSelection, 7);
    EXPECT_EQ(fenetre->ColonneFinSelection, 7);
    EXPECT_FALSE(fenetre->MenuDepuisTitres);
    // Opening the window or the click may already have asked for a menu update; only the popup's
    // own two calls are to be compared.
    services->Editions.clear();
    fenetre->mnContextTableauPopup();
    EXPECT_EQ(fenetre->grNotes->Col(), 6);
    EXPECT_EQ(services->Editions, (QList<bool>{false, true}));
    EXPECT_FALSE(Element("mnDtSousMatiere")->icon().isNull());
    // Items forward to the main window's commands.
    Element("mnDtAppr")->trigger();
    Element("mnDtEffacerNotesCol")->trigger();
    Element("mnDtInsCol")->trigger();
    // The recorded commands follow the order of the three triggers, each item passing on the name
    // of a main window command rather than acting itself.
    EXPECT_EQ(services->Commandes,
              (QStringList{"mnAppreciation", "mnlesnotesdelacolonnen1", "mnunecolonneavantlacolonnen1"}));
}

TEST_F(ToucheTableau, CtrlAltF8RenommeLesTableauxLiesParLaListeEtLaMatiere)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int m = Options.NombreMaxColonnes;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    ASSERT_GT(n, 0);
    const auto& prof = ListeProfesseurs.front();
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, prof->Id));
    ASSERT_FALSE(liste.empty());
    const auto entree = liste.front();
    const int c = n - 1;
    // The demo synthesis links its columns already: only this one stays.
    for (int colonne = 0; colonne < n; ++colonne) {
        T.SetDossierLien(colonne, p, QString(), true);
        T.SetTableauLien(colonne, p, QString(), true);
    }
    T.SetDossierLien(c, p, QString::number(prof->Id), true);
    T.SetTableauLien(c, p, QString::number(entree->Id), true);
    // Checks that the folder and table ids resolve to the list entry, since a broken link would
    // leave the name unchanged for the wrong reason.
    ASSERT_EQ(T.GetNomTableauLien(c, p), entree->Nom);
    const int32_t prochainId = 4321;
    // The list is read again from disk each time, because entree is a copy from before the
    // command. An entry that has disappeared gives an empty string, which fails the comparison.
    const auto nomLu = [&] {
        ListeBase<TListTableaux> relue;
        EXPECT_TRUE(LireFichierListeTableaux(relue, false, prof->Id));
        for (const auto& e : relue)
            if (e->Id == entree->Id)
                return e->Nom;
        return QString();
    };

    // A sub-subject in the last used column has no main subject after it:
    // its table keeps its name.
    T.SetMarquesSousMatieres(p, QString(c, ' ') + "*" + QString(m - c - 1, ' '));
    // The answer is queued before the key is sent, because the question is asked while the key is
    // being handled.
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->grNotes, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(messages->Textes(),
              (QStringList{"Vous allez renommer les tableaux liés à cette synthèse de la forme suivante : nom de la "
                           "liste d'élèves + nom de la matière.",
                           "Modification des noms des tableaux terminé !"}));
    EXPECT_EQ(nomLu(), entree->Nom);

    // Spaces only: no column is a sub-subject any more, so the same link can now be renamed.
    T.SetMarquesSousMatieres(p, QString(m, ' '));
    // A recognisable value is put in the global counter, so that a change made while the command
    // works on the linked folder's list would show.
    ProchainIdListeTableaux = prochainId;
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->grNotes, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    // The folder chosen in the folder window keeps its counter of new ids.
    EXPECT_EQ(ProchainIdListeTableaux, prochainId);
    const QString prefixe = entree->SurClasse ? GetCodeClasse(entree->RattachementId)
                                              : GetNomRegroupement(entree->RattachementId);
    // The name is the class code or group name, a dash and the subject code, cut to 25 characters.
    // A prefix of 10 characters leaves 14 for the subject.
    EXPECT_EQ(nomLu(), (prefixe + "-" + GetCodeMatiere(T.GetIdMatiereColonne(p, c))).left(25));
    // No answers No: nothing asked after, nothing renamed.
    messages->Vider();
    messages->AjouterReponse(ReponseMessage::Non);
    QTest::keyClick(fenetre->grNotes, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(messages->Textes().size(), 1);
}

TEST_F(ToucheTableau, CtrlAltF8NeDonneJamaisDeuxTableauxDUneListeLeMemeNom)
{
    Ouvrir(true);
    ASSERT_TRUE(fenetre);
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    ASSERT_GE(n, 2);
    const auto& prof = ListeProfesseurs.front();
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, prof->Id));
    ASSERT_FALSE(liste.empty());
    // Two tables of one student list, linked from two columns of one
    // subject: both would be named the list and the subject.
    auto second = std::make_shared<TListTableaux>(*liste.front());
    second->Id = 9001;
    second->Nom = QStringLiteral("Autre tableau");
    liste.push_back(second);
    // The new entry is written to disk so that the rename, like the later check, finds both tables
    // in the folder's list.
    EnregistrerFichierListeTableaux(liste, CheminBase, false, prof->Id);
    const auto premier = liste.front();
    for (int colonne = 0; colonne < n; ++colonne) {
        T.SetDossierLien(colonne, p, QString(), true);
        T.SetTableauLien(colonne, p, QString(), true);
    }
    T.SetMarquesSousMatieres(p, QString(Options.NombreMaxColonnes, ' '));
    // Row 0 of a column identifies its subject. Copying it from column 0 to column 1 makes both
    // links ask for the same new name.
    T.SetCellule(TGrilleTableau::ColonneGrille(p, 1), 0, T.GetCellule(TGrilleTableau::ColonneGrille(p, 0), 0));
    for (int colonne = 0; colonne < 2; ++colonne) {
        T.SetDossierLien(colonne, p, QString::number(prof->Id), true);
        T.SetTableauLien(colonne, p, QString::number(colonne == 0 ? premier->Id : second->Id), true);
    }
    const QString prefixe = premier->SurClasse ? GetCodeClasse(premier->RattachementId)
                                               : GetNomRegroupement(premier->RattachementId);
    const QString nom = (prefixe + "-" + GetCodeMatiere(T.GetIdMatiereColonne(p, 0))).left(25);

    messages->AjouterReponse(ReponseMessage::Oui);
    QTest::keyClick(fenetre->grNotes, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    const QStringList textes = messages->Textes();
    // Three texts are expected: the question, one refusal and the closing message. Column 0 is
    // handled first and takes the name, so the table linked from column 1 is the one refused, and
    // the command still runs to its end.
    ASSERT_EQ(textes.size(), 3);
    EXPECT_EQ(textes[1], "Action impossible : le tableau Autre tableau du dossier " + T.GetNomDossierLien(1, p)
                             + " ne peut pas être renommé " + nom
                             + " car un autre tableau de ce dossier porte déjà ce nom.");
    EXPECT_EQ(textes[2], "Modification des noms des tableaux terminé !");
    ListeBase<TListTableaux> relue;
    ASSERT_TRUE(LireFichierListeTableaux(relue, false, prof->Id));
    QStringList noms;
    for (const auto& e : relue) {
        // Names differing only in case count as the same, so the comparison with those already
        // read ignores case.
        EXPECT_FALSE(noms.contains(e->Nom, Qt::CaseInsensitive)) << e->Nom.toStdString();
        noms << e->Nom;
        if (e->Id == premier->Id) {
            EXPECT_EQ(e->Nom, nom);
        } else if (e->Id == second->Id) {
            EXPECT_EQ(e->Nom, "Autre tableau");
        }
    }
}
