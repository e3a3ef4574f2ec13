// The table window's commands on whole columns: insert, clear, delete and
// recover a column; sub-subjects and the printing marks of a column. The
// document does the work; the window asks, refuses and shows.
#include "tables/fenetres/fmtableau.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "platform/boitemessage.h"
#include "tables/commandescolonnes.h"
#include "tables/fenetres/dlgrecuperercolonne.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/marquescolonnes.h"
#include "tables/recuperationcolonne.h"
#include "tables/tableauxpartages.h"

#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabBar>

#include <algorithm>

namespace qv {

namespace {

using disposition::M;

// Shared by the sub-subject command and the printing marks, which both refuse while the titles are
// frozen.
const QString kTitresFiges = QStringLiteral("Action impossible : les titres sont figés.");

// Blanks a whole column on the screen only; the document is changed by the callers. An index
// outside the grid is ignored, so a caller may pass the neighbour of the last column without
// testing it first. For grBas the callers add 1 to the table's column, because that grid has one
// more column on its left.
void ViderColonneGrille(TGrilleString* Grille, int Colonne)
{
    if (Colonne < 0 || Colonne >= Grille->ColCount())
        return;
    for (int r = 0; r < Grille->RowCount(); ++r)
        Grille->SetCells(Colonne, r, QString());
}

// Only an explicit Yes counts; whatever else the box returns is taken as a refusal.
bool Oui(TypeMessage Type, const QString& Question, QWidget* Parent)
{
    return AfficherMessage(Type, Question, BoutonsMessage::OuiNon, Parent) == ReponseMessage::Oui;
}

} // namespace

// ---------------------------------------------------------------- insert

void TfmTableau::InsererColonne(bool Interactif, TGrilleTableau& Tableau, int Periode, int Colonne, int Numero)
{
    // With Interactif the Colonne argument is not used: the place is the left edge of the
    // selection in grNotes, taken once the checks and the question are passed. Without it the
    // caller's column is used, nothing is asked, and only the document changes.
    const int m = M();
    // Read before the insertion: it serves as the limit test, as the fallback place and, further
    // down, to tell whether the file width was exactly the used width.
    const int n = Tableau.GetNombreColonnes(Periode, true);
    int q = Colonne;
    if (Interactif) {
        if (n >= m) {
            AfficherMessage(TypeMessage::Information,
                            QStringLiteral("Le nombre maximum de colonnes est ") + QString::number(m)
                                + QStringLiteral(" !"),
                            BoutonsMessage::Ok, this);
            return;
        }
        if (Tableau.GetTitresFiges()) {
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Action impossible : Vous ne pouvez pas insérer une colonne tant que les "
                                           "titres sont figés. "),
                            BoutonsMessage::Ok, this);
            return;
        }
        if (!Oui(TypeMessage::Confirmation,
                 QStringLiteral("Vous allez insérer une colonne. Etes-vous sûr de vouloir continuer ?"), this))
            return;
        q = grNotes->Selection().Left;
    }
    // The comments column is not a place to insert at: the new column
    // goes after the used ones.
    if (q >= m || q < 0)
        q = n;
    setCursor(Qt::WaitCursor);
    // Puts the cursor back on each way out below, including the early return of the call without
    // interaction.
    const auto curseur = qScopeGuard([this] { unsetCursor(); });
    InsererColonneDocument(Tableau, Periode, q, Numero);
    if (!Interactif)
        return;

    ViderColonneGrille(grNotes, q);
    // A column inserted right behind a sub-subject lands inside that group and has to join it.
    // With q = 3, column 2 is looked at; if it is a sub-subject, column 3 becomes one too, without
    // a question. At q = 0 there is no neighbour to look at.
    if (q > 0 && Tableau.EstSousMatiere(q - 1, Periode))
        DefinirSousMatiereColonnes(q, q, false);
    ViderColonneGrille(grBas, q + 1);
    // n is still the count before the insertion. With 5 used columns and a file width of 5 the
    // width becomes 6; a width of 8 already has room and stays.
    if (Tableau.GetLargeurFichier() == n)
        Tableau.SetLargeurFichier(n + 1);
    EcrireNombreColonnes(Tableau.GetNombreColonnes(Periode, true));
    TableauModifie = true;
    AfficherPeriode();
}

// ---------------------------------------------------------------- clear

void TfmTableau::ViderColonne(int Colonne)
{
    // Empties one column of the open table's current period, in the document and in grBas.
    // Averages, ranks, the column count and the modified flag are left to the callers. A column
    // outside 0 to M() - 1, the comments included, is ignored.
    if (!TableauOuvert || Colonne < 0 || Colonne >= M())
        return;
    ViderColonneDocument(*TableauOuvert, TableauOuvert->GetPeriodeCourante(), Colonne);
    ViderColonneGrille(grBas, Colonne + 1);
}

void TfmTableau::EffacerColonnes()
{
    // Clears the selected columns where they stand: unlike SupprimerColonnes, it does not remove
    // them from the table.
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    if (T.GetTitresFiges()) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Action impossible : Vous ne pouvez pas effacer une colonne car les titres "
                                       "sont figés. "),
                        BoutonsMessage::Ok, this);
        return;
    }
    const int p = T.GetPeriodeCourante();
    // The selection fields count columns from 1, the table from 0. A field at 0 is raised to
    // column 1, and the end is never before the start. A selection of 3 to 5 clears the table's
    // columns 2, 3 and 4.
    const int premiere = std::max(1, ColonneDebutSelection);
    const int derniere = std::max(premiere, ColonneFinSelection);
    // The comments are no grade column: a selection reaching them clears
    // the grade columns only.
    const int fin = std::min(derniere, M());
    // The question needs to know whether a column of the selection has an import link; the search
    // stops at the first one found.
    bool lien = false;
    for (int c = premiere - 1; c < fin && !lien; ++c)
        lien = !T.GetNomDossierLien(c, p).isEmpty();
    if (Oui(TypeMessage::Confirmation, QuestionEffacerColonnes(premiere, derniere, lien), this)) {
        const int lignes = std::max(0, T.GetNombreLignesEleves());
        // Each column is finished before the next begins: document, averages, statistics, count,
        // then ranks. The averages have to wait for the clearing, or they would still include the
        // old marks.
        for (int c = premiere - 1; c < fin; ++c) {
            setCursor(Qt::WaitCursor);
            ViderColonne(c);
            for (int r = 0; r < lignes; ++r)
                CalculerMoyenneEleve(r);
            AfficherStatPeriode();
            TableauModifie = true;
            unsetCursor();
            EcrireNombreColonnes(T.GetNombreColonnes(p, true));
            // Ranks are worked out again only when the table shows them, and after the averages of
            // all the rows.
            if (T.AfficherRangs)
                CalculerRangs();
        }
    }
    // Reached after a No as well; the period is then simply drawn again.
    AfficherPeriode();
}

// ---------------------------------------------------------------- delete

void TfmTableau::SupprimerColonnes()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int premiere = std::max(1, ColonneDebutSelection);
    const int derniere = std::max(premiere, ColonneFinSelection);
    const int n = T.GetNombreColonnes(p, true);
    // Rewrites the column count on every exit from here on, refusals included. It asks the table
    // again at that moment, so it shows the count after the deletions.
    const auto label = qScopeGuard([this, &T, p] { EcrireNombreColonnes(T.GetNombreColonnes(p, true)); });
    // A main subject stands just right of its sub-subjects. If the selection starts on one,
    // deleting it would leave them without their main column, so they must be released first. With
    // premiere = 4, table column 2 being a sub-subject and column 3 not being one leads to the
    // refusal.
    if (premiere > 1 && T.EstSousMatiere(premiere - 2, p) && !T.EstSousMatiere(premiere - 1, p)) {
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Action impossible : Vous devez d'abord enlever les sous-matières. "),
                        BoutonsMessage::Ok, this);
        return;
    }
    // The focused column lies beyond the used ones: there is nothing to delete, and no message is
    // shown.
    if (grNotes->Col() > n - 1)
        return;
    if (T.GetTitresFiges()) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Action impossible : Vous ne pouvez pas supprimer une colonne tant que les "
                                       "titres sont figés. "),
                        BoutonsMessage::Ok, this);
        return;
    }
    if (!Oui(TypeMessage::Confirmation, QuestionSupprimerColonnes(premiere, derniere), this))
        return;
    TableauModifie = true;
    // Always the same index: the later columns move left each time.
    for (int i = premiere; i <= derniere; ++i)
        SupprimerColonnePeriode(T, p, premiere - 1, true);
}

void TfmTableau::SupprimerColonnePeriode(TGrilleTableau& Tableau, int Periode, int Colonne, bool Interactif)
{
    // Without Interactif only the document's column goes: no cursor, no tab change and no redraw,
    // so the call also suits a table that is not on the screen.
    if (Interactif)
        setCursor(Qt::WaitCursor);
    Tableau.SupprimerColonnePeriode(Periode, Colonne);
    if (!Interactif)
        return;
    {
        // synchronisation_ is raised while the code itself moves the tab. The rollback restores
        // its earlier value, not simply false, so nested uses stay correct.
        QScopedValueRollback<bool> garde(synchronisation_, true);
        // The tabs follow the order of the periods, so the period number is also the tab index.
        TabSet1->setCurrentIndex(Periode);
    }
    unsetCursor();
    EcrireNombreColonnes(Tableau.GetNombreColonnes(Periode, true));
    AfficherPeriode();
}

// ---------------------------------------------------------------- recover

void TfmTableau::RecupererColonne()
{
    // Three things must be ready beforehand: the open table to write to, the auxiliary table to
    // read from, and the dialog that holds the choices.
    if (!TableauOuvert || !TableauAuxiliaire || !dlgRecupererColonne)
        return;
    TGrilleTableau& T = *TableauOuvert;
    TGrilleTableau& source = *TableauAuxiliaire;
    const TdlgRecupererColonne& choix = *dlgRecupererColonne;
    const int p = T.GetPeriodeCourante();
    const int ps = choix.PeriodeChoisie();
    // The current period can lie past the last real one, when the year is shown; nothing can be
    // recovered into it. The source period must exist in the source table.
    if (p >= T.GetNombrePeriodes() || ps < 0 || ps >= source.GetNombrePeriodes())
        return;

    // Choosing the appreciations ends the command here, whether the answer is Yes or No. The
    // column part below, which depends on the focused cell, is then not run.
    if (choix.AppreciationsChoisies()) {
        if (Oui(TypeMessage::Confirmation,
                QuestionRecupererAppreciations(source.GetNomPeriode(ps), source.NomTableau, source.NomDossier,
                                               T.GetNomPeriode(p)),
                this)) {
            RecupererAppreciations(T, p, source, ps);
            AfficherPeriode();
            TableauModifie = true;
        }
        return;
    }

    const int x = grNotes->Col();
    const int cs = choix.ColonneChoisie();
    // The target is the focused grade column. The comments column, no focus, or no source column
    // chosen ends the command silently.
    if (x < 0 || x >= M() || cs < 0)
        return;
    // In a class synthesis, a column with an import link gets its contents from another table, so
    // it is not overwritten by hand.
    if (T.GetTypeTableau() == TypeTableau::SyntheseClasse && T.ColonneALien(x, p)) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Action impossible : Cette colonne possède un lien d'importation."),
                        BoutonsMessage::Ok, this);
        return;
    }
    // The question comes only if something would be lost: a column past the used ones, or an empty
    // one, is filled at once. The range test stands first so that ColonneVide is asked about used
    // columns only.
    if (x < T.GetNombreColonnes(p, true) && !T.ColonneVide(x, p)
        && !Oui(TypeMessage::Avertissement,
                QStringLiteral("ATTENTION! Un devoir existe déjà dans cette colonne. Si vous récupérez la colonne que "
                               "vous avez sélectionnée, le devoir sera DEFINITIVEMENT supprimé. Etes-vous sûr de "
                               "vouloir continuer ?"),
                this))
        return;
    RecupererColonneDocument(T, p, x, source, ps, cs, !choix.ToutesLaColonne(), QDate::currentDate());
    AfficherPeriode();
    TableauModifie = true;
}

// ---------------------------------------------------------------- sub-subjects

void TfmTableau::DefinirSousMatiere(bool Interactif)
{
    // The two edges of the selection are put in order, so a selection made from right to left
    // gives the same group.
    const RectGrille s = grtitres->Selection();
    DefinirSousMatiereColonnes(std::min(s.Left, s.Right), std::max(s.Left, s.Right), Interactif);
}

void TfmTableau::DefinirSousMatiereColonnes(int Premiere, int Derniere, bool Interactif)
{
    // Works as a switch, and the last column alone decides its direction: if it is a sub-subject
    // it becomes a subject again, otherwise the columns from Premiere to Derniere become
    // sub-subjects. It always acts on the open table's current period.
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    if (T.GetTitresFiges()) {
        AfficherMessage(TypeMessage::Information, kTitresFiges, BoutonsMessage::Ok, this);
        return;
    }
    const int p = T.GetPeriodeCourante();
    const int a = Derniere;
    // The neighbour on the right, which is the main subject of the group ending at a. It can equal
    // M() when a is the last grade column, hence the tests on b below.
    const int b = a + 1;
    if (a < 0)
        return;
    // These refusals and the question concern the user's command only. InsererColonne calls
    // without interaction and passes straight to the change.
    if (Interactif) {
        const QString refus = RefusSousMatiereInteractif(T, p, a);
        if (!refus.isEmpty()) {
            AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
            return;
        }
        const bool sousMatiere = T.EstSousMatiere(a, p);
        if (!Oui(sousMatiere ? TypeMessage::Avertissement : TypeMessage::Confirmation,
                 QuestionSousMatiere(sousMatiere, grtitres->Cells(a, 1)), this))
            return;
    }
    if (a >= M())
        return;

    if (T.EstSousMatiere(a, p)) {
        TableauModifie = true;
        // A true result means that the column on the right has to be blanked on the screen too;
        // grBas again needs one more for its extra column.
        if (RendreMatiere(T, p, a)) {
            ViderColonneGrille(grNotes, b);
            ViderColonneGrille(grBas, b + 1);
        }
        AfficherIconesColonnes();
        const int lignes = std::max(0, T.GetNombreLignesEleves());
        // The column's role has changed, so every student's average is worked out again before the
        // period is shown.
        for (int r = 0; r < lignes; ++r)
            CalculerMoyenneEleve(r);
        AfficherPeriode();
        return;
    }

    // Tested without interaction as well, and before the modified flag is set, so a refusal leaves
    // the table untouched.
    const QString refus = RefusDefinitionSousMatiere(T, p, a);
    if (!refus.isEmpty()) {
        AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
        return;
    }
    TableauModifie = true;
    // Without interaction the column was inserted inside a group: the
    // column on its right already is the group's main subject.
    BasculerSousMatieres(T, p, std::max(0, Premiere), a, !Interactif);
    // A main subject must be named; ModifierEnTete names it and says so.
    if (!EstPeriodeNormaleSynthese(T, p) && b < M() && !T.EstSousMatiere(b, p)
        && T.GetTitreColonne(p, b, false).isEmpty())
        ModifierEnTete(b, 1, QString());
    AfficherPeriode();
}

// ---------------------------------------------------------------- printing marks

int TfmTableau::ColonneMarquable()
{
    // Common entry of the three mark commands. It returns the column to mark, or -1 when there is
    // none, having already told the user if the titles are frozen. A result of 0 or more also
    // guarantees an open table, which is why the callers use TableauOuvert without testing it.
    if (!TableauOuvert)
        return -1;
    if (TableauOuvert->GetTitresFiges()) {
        AfficherMessage(TypeMessage::Information, kTitresFiges, BoutonsMessage::Ok, this);
        return -1;
    }
    const RectGrille s = grtitres->Selection();
    // Only one column is marked: the rightmost of the selection. Columns 2 to 5 selected in either
    // direction give 5.
    const int k = std::max(s.Left, s.Right);
    // The comments column has no mark.
    return k >= 0 && k < M() ? k : -1;
}

void TfmTableau::ForcerImpression()
{
    const int k = ColonneMarquable();
    if (k < 0)
        return;
    BasculerImpressionForcee(*TableauOuvert, TableauOuvert->GetPeriodeCourante(), k);
    TableauModifie = true;
    // A mark changes no grade, so the column icons are drawn again and no average is recalculated.
    AfficherIconesColonnes();
}

void TfmTableau::InterdireImpression()
{
    const int k = ColonneMarquable();
    if (k < 0)
        return;
    BasculerImpressionInterdite(*TableauOuvert, TableauOuvert->GetPeriodeCourante(), k);
    TableauModifie = true;
    AfficherIconesColonnes();
}

void TfmTableau::MarquerDevoirImportant()
{
    // Same course as the two printing marks, but the change goes through the grey-column
    // procedure.
    const int k = ColonneMarquable();
    if (k < 0)
        return;
    BasculerColonneGrisee(*TableauOuvert, TableauOuvert->GetPeriodeCourante(), k);
    TableauModifie = true;
    AfficherIconesColonnes();
}

} // namespace qv
