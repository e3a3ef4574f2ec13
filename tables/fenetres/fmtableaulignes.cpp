// The table window's commands on whole student rows: deleting the current
// row and the three sorts. The document moves the rows; the grids follow.
#include "tables/fenetres/fmtableau.h"
#include "platform/fenetres/sablier.h"

#include "platform/boitemessage.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/lignestableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace qv {

namespace {

// A row whose name cell holds exactly this text is deleted by SupprimerEleve without confirmation
// and without the final recomputation.
const QString kLigneSupprimee = QStringLiteral("+++++");

} // namespace

// The row deleted is the current row of the grades grid, so a caller must place that grid first.
// The document loses the row before the grids do, and the statistics come last.
void TfmTableau::SupprimerEleve()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // This is the count before the deletion, and it keeps that value to the end: n - 1 is the old
    // last row, then the new number of rows.
    const int n = T.GetNombreLignesEleves();
    const int y = grNotes->Row();
    if (y < 0 || y >= n)
        return;
    const QString nom = grNoms->Cells(0, y);
    const QString prenom = grNoms->Cells(1, y);
    // A deleted student's row goes without a question, and its caller
    // recomputes and redraws once all of them are gone.
    const bool retrait = nom == kLigneSupprimee;
    // A separation row has no name and goes without a question. For a named student, an answer
    // other than Oui leaves before anything has changed.
    if (!retrait && !nom.isEmpty()
        && AfficherMessage(TypeMessage::Confirmation,
                           QStringLiteral("ATTENTION ! Vous allez supprimer l'élève ") + nom + QLatin1Char(' ')
                               + prenom + QStringLiteral(" et perdre toutes ses notes. ")
                               + QStringLiteral("Etes-vous sûr de vouloir continuer ?"),
                           BoutonsMessage::OuiNon, this)
               != ReponseMessage::Oui)
        return;

    TableauModifie = true;
    TSablier sablier;
    SupprimerLigneDocument(T, y);
    // Separation rows are not counted as students: removing one from a table of 25 students leaves
    // 25.
    if (!nom.isEmpty())
        T.SetNombreEleves(T.GetNombreEleves() - 1);
    {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        for (int c = 0; c < grNoms->ColCount(); ++c) {
            // The names move up by one. With n = 5 and y = 2, rows 3 and 4 land on rows 2 and 3,
            // then row 4 is blanked.
            for (int r = y; r < n - 1; ++r)
                grNoms->SetCells(c, r, grNoms->Cells(c, r + 1));
            grNoms->SetCells(c, n - 1, QString());
        }
        for (int c = 0; c < grNotes->ColCount(); ++c)
            grNotes->SetCells(c, n - 1, QString());
        // Row r of the students is row r + 1 in this grid, so the last student stands on row n,
        // not n - 1.
        for (int c = 0; c < grMoy->ColCount(); ++c)
            grMoy->SetCells(c, n, QString());
        // The names and grades grids keep one blank row when the last student goes. The averages
        // grid needs n rows: n - 1 students and its extra first row.
        grNoms->SetRowCount(std::max(1, n - 1));
        grNotes->SetRowCount(std::max(1, n - 1));
        grMoy->SetRowCount(n);
        if (n - 1 > 0)
            ScrollBar1->setMaximum(std::max(0, ScrollBar1->maximum() - 1));
    }
    EcrireNombreEleves(T.GetNombreEleves());
    if (retrait)
        return;
    // The upper bound is included: with 3 periods, p runs from 0 to 3. The columns of a period are
    // computed before the statistics of the period itself.
    for (int p = 0; p <= T.GetNombrePeriodes(); ++p) {
        double somme = 0, moyenne = 0, min = 0, max = 0;
        int nombre = 0;
        bool traitee = false;
        const int colonnes = T.GetNombreColonnes(p, true);
        for (int c = 0; c < colonnes; ++c)
            T.CalculerStatColonne(c, p, somme, moyenne, min, max, nombre, traitee);
        T.CalculerStatPeriode(p, somme, moyenne, min, max, nombre);
    }
    AfficherPeriode();
}

bool TfmTableau::LignesSeparationPresentes()
{
    const int n = TableauOuvert ? TableauOuvert->GetNombreLignesEleves() : 0;
    for (int r = 0; r < n; ++r) {
        // Both cells must be empty: a row with only a first name still counts as a student here.
        if (grNoms->Cells(0, r).isEmpty() && grNoms->Cells(1, r).isEmpty()) {
            AfficherMessage(TypeMessage::Erreur,
                            QStringLiteral("Action impossible : Vous devez supprimer la ou les lignes de séparation "
                                           "pour effectuer ce tri. "),
                            BoutonsMessage::Ok, this);
            return true;
        }
    }
    return false;
}

void TfmTableau::EchangerLignes(int A, int B)
{
    // The document and the grids change together, because the sorts compare either the grids'
    // cells or the document's averages between two exchanges. A table must be open, which
    // TrierLignesPar checks.
    EchangerLignesDocument(*TableauOuvert, A, B);
    QScopedValueRollback<bool> garde(synchronisation_, true);
    const auto echanger = [](TGrilleString* Grille, int Colonnes, int a, int b) {
        for (int c = 0; c < Colonnes; ++c) {
            const QString texte = Grille->Cells(c, a);
            Grille->SetCells(c, a, Grille->Cells(c, b));
            Grille->SetCells(c, b, texte);
        }
    };
    echanger(grNoms, grNoms->ColCount(), A, B);
    echanger(grNotes, grNotes->ColCount(), A, B);
    // The averages grid is one row lower, so exchanging students 2 and 5 exchanges its rows 3 and
    // 6, over its first four columns at most.
    echanger(grMoy, std::min(4, grMoy->ColCount()), A + 1, B + 1);
}

void TfmTableau::TrierLignesPar(const std::function<bool(int, int)>& HorsOrdre)
{
    if (!TableauOuvert)
        return;
    if (!LignesSeparationPresentes()) {
        TSablier sablier;
        // HorsOrdre(a, b) answers whether row a must come after row b. It receives row numbers and
        // reads the rows as they stand after the exchanges already made.
        TrierLignes(TableauOuvert->GetNombreLignesEleves(), HorsOrdre, [this](int a, int b) { EchangerLignes(a, b); });
        AfficherPeriode();
    }
    TableauModifie = true;
}

void TfmTableau::TrierAlphabetique()
{
    TrierLignesPar([this](int a, int b) {
        return CleTriAlphabetique(grNoms->Cells(0, a), grNoms->Cells(1, a))
               > CleTriAlphabetique(grNoms->Cells(0, b), grNoms->Cells(1, b));
    });
}

void TfmTableau::TrierParClasse()
{
    TrierLignesPar([this](int a, int b) {
        return CleTriClasse(grNoms->Cells(4, a), grNoms->Cells(0, a), grNoms->Cells(1, a))
               > CleTriClasse(grNoms->Cells(4, b), grNoms->Cells(0, b), grNoms->Cells(1, b));
    });
}

void TfmTableau::TrierParMoyenne()
{
    TrierLignesPar([](int a, int b) {
        // The arguments are reversed compared with the other sorts, so the larger key comes first.
        // The averages come from the document for the current period, not from the grid's text.
        const int p = TableauOuvert->GetPeriodeCourante();
        return CleTriMoyenne(*TableauOuvert, p, b) > CleTriMoyenne(*TableauOuvert, p, a);
    });
}

} // namespace qv
