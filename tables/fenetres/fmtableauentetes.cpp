// The table window's column headers: a header cell chosen, a header value
// committed or erased, a column dragged to another place with its group of
// sub-subjects, and the width of the grade columns.
#include "base/fichiersbase.h"
#include "tables/fenetres/fmtableau.h"

#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "tables/colonnestableau.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabBar>

#include <algorithm>
#include <memory>
#include <vector>

namespace qv {

namespace {

using disposition::M;

// Cells Source .. Destination of a row slide one place, Source's landing
// at Destination.
void DeplacerCellulesLigne(TGrilleString* Grille, int Ligne, int Source, int Destination)
{
    // Example with A B C D: from 0 to 2 gives B C A D, and from 3 to 1 gives A D B C. Cells
    // outside the span keep their place.
    if (Source == Destination)
        return;
    const int pas = Source < Destination ? 1 : -1;
    // Kept aside because the first step of the loop overwrites it. Each later step reads a cell
    // not yet written, as the walk goes from Source towards Destination.
    const QString gardee = Grille->Cells(Source, Ligne);
    for (int c = Source; c != Destination; c += pas)
        Grille->SetCells(c, Ligne, Grille->Cells(c + pas, Ligne));
    Grille->SetCells(Destination, Ligne, gardee);
}

// The teacher table and class synthesis rows whose editor a click commits.
bool LigneValideeParClic(TypeTableau Type, int Ligne)
{
    // Row 3 is the coefficient and row 1 the title. Row 2 of a teacher table is left out: it is
    // edited in dtpDate, which grtitresClick tests separately.
    return (Ligne == 3 && Type == TypeTableau::SyntheseClasse)
           || ((Ligne == 1 || Ligne == 3) && Type == TypeTableau::Professeur);
}

} // namespace

void TfmTableau::DeplacerColonne(TGrilleTableau& Tableau, bool Interactif, int Periode, int Source, int Destination)
try {
    // The comments column, at index M(), can be neither moved nor used as a target; an index out
    // of range changes nothing, not even the modified flag.
    const int m = M();
    if (Source < 0 || Destination < 0 || Source >= m || Destination >= m)
        return;
    TableauModifie = true;
    if (Interactif) {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        // Numbers belong to places, not to columns: after a drag the header grid has carried them
        // along, so they are written again from 1 to m.
        for (int c = 0; c < m; ++c)
            grtitres->SetCells(c, 0, QString::number(c + 1));
        // The titles are not moved here, since the user's drag has already moved them in grtitres.
        // The grades and the lower grid have to follow by hand.
        for (int r = 0; r < grNotes->RowCount(); ++r)
            DeplacerCellulesLigne(grNotes, r, Source, Destination);
        // All 17 rows of the lower grid move, with both indexes one higher for its extra column on
        // the left.
        for (int r = 0; r < 17; ++r)
            DeplacerCellulesLigne(grBas, r, Source + 1, Destination + 1);
    }
    const bool partout = DeplacerColonneDocument(Tableau, Periode, Source, Destination);
    if (partout && Interactif) {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        TabSet1->setCurrentIndex(Periode);
    }
    // A recap table reads its calculation list again after the move, so that the list in memory
    // matches the new order. An empty list is left alone.
    if (Tableau.GetTypeTableau() == TypeTableau::Recapitulatif && !ListeCalculMoy.empty())
        Tableau.LireCalculMoyennes(ListeCalculMoy);
    if (Interactif) {
        AfficherPeriode();
        EcrireNombreColonnes(Tableau.GetNombreColonnes(Periode, true));
    }
} catch (const ErreurFichierBase& erreur) {
    // The column moved; the recap's calculation file, read back, says why
    // it could not follow.
    SignalerErreur(erreur.Texte(), QString());
}

// ---------------------------------------------------------------- selection

void TfmTableau::EnTeteSelectionne()
{
    // The chosen cell is remembered in ColonneTitre and LigneTitre, which FermerEditionTitre later
    // writes to. The other two grids follow to the same column, grBas with its shift of one.
    const int r = grtitres->Row();
    const int c = grtitres->Col();
    ColonneTitre = c;
    LigneTitre = r;
    {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        grNotes->SetCol(c);
        grBas->SetCol(c + 1);
    }
    // A long title is read in the hint; the coefficients have none.
    grtitres->setToolTip(r <= 2 ? grtitres->Cells(c, r) : QString());
}

void TfmTableau::grtitresClick()
{
    // Without an open table the kind is NonDefini, which matches none of the tests below, so the
    // click then only closes the editors.
    const TypeTableau type = TableauOuvert ? TableauOuvert->GetTypeTableau() : TypeTableau::NonDefini;
    // LigneTitre still names the cell chosen before this click. The open editor must be committed
    // to that cell, so the test has to come before EnTeteSelectionne moves the target.
    if ((edTitre->isVisible() && LigneValideeParClic(type, LigneTitre))
        || (dtpDate->isVisible() && LigneTitre == 2 && type == TypeTableau::Professeur)) {
        // The click is used up by the commit; the new cell is not made the edited one here.
        FermerEditionTitre(false);
        return;
    }
    // Selecting another cell closes the editors the click does not commit.
    edTitre->hide();
    dtpDate->hide();
    sgrChoixInfo->hide();
    EnTeteSelectionne();
}

bool TfmTableau::grtitresKeyDown(QKeyEvent* Touche)
{
    // The result tells the caller whether the key was used; false leaves it to the grid's own
    // handling.
    if (!TitresEditables || !TableauOuvert)
        return false;
    const int r = grtitres->Row();
    if (Touche->key() == Qt::Key_Delete && r >= 1 && r <= 3) {
        // The key is swallowed without effect: the headers of an exam synthesis are not erased
        // this way.
        if (TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseExamen)
            return true;
        ColonneTitre = grtitres->Col();
        LigneTitre = r;
        // Erasing uses the normal commit with an empty text. Both the editor and the initial text
        // must be cleared, because FermerEditionTitre falls back on the initial text when the
        // editor is empty and would otherwise write the old value back.
        edTitre->clear();
        TexteTitreInitial.clear();
        FermerEditionTitre(false);
        return true;
    }
    // Down from the last header row enters the grades at their first row, in the same column, as
    // if that cell had been clicked.
    if (Touche->key() == Qt::Key_Down && r == 3) {
        grNotes->setFocus();
        grNotes->SetRow(0);
        grNotesClick();
        return true;
    }
    if ((Touche->key() == Qt::Key_Return || Touche->key() == Qt::Key_Enter) && r >= 1 && r <= 3) {
        grtitresDblClick();
        return true;
    }
    return false;
}

void TfmTableau::grtitresDblClick()
{
    // The header editors would open here; this edition keeps them closed.
}

void TfmTableau::grtitresSelectCell(int ACol, int ARow, bool& CanSelect)
{
    Q_UNUSED(ACol);
    Q_UNUSED(ARow);
    CanSelect = true;
    if (!TableauOuvert)
        return;
    const TypeTableau type = TableauOuvert->GetTypeTableau();
    const bool professeur = type == TypeTableau::Professeur;
    // LigneTitre is the cell being left, not ARow. An editor that a click commits must stay
    // visible here, since grtitresClick commits only what is still visible; the others are closed.
    const bool valideeAuClic = (LigneTitre == 3 && type == TypeTableau::SyntheseClasse)
                               || ((LigneTitre == 1 || LigneTitre == 3) && professeur);
    if (!valideeAuClic)
        edTitre->hide();
    if (!(LigneTitre == 2 && professeur))
        dtpDate->hide();
    sgrChoixInfo->hide();
}

// Fills the choice list: subjects by code for mode 1, teachers by name for mode 2. Any other mode
// gives an empty list.
void TfmTableau::RemplirChoixInfo(int Mode)
{
    struct Choix
    {
        QString Texte;
        TColor Couleur;
    };
    std::vector<Choix> choix;
    if (Mode == 1) {
        // A copy of the list is sorted, so the shared list keeps its own order. The sort is
        // stable: entries that compare equal stay in the order of the list.
        std::vector<std::shared_ptr<TMatiere>> matieres(ListeMatieres.begin(), ListeMatieres.end());
        std::stable_sort(matieres.begin(), matieres.end(),
                         [](const auto& a, const auto& b) { return ComparerSansAccents(a->Code, b->Code) < 0; });
        for (const auto& m : matieres)
            choix.push_back({m->Code, GetCouleurMatiere(m->Id, sgrChoixInfo->Color())});
    } else if (Mode == 2) {
        std::vector<std::shared_ptr<TProfesseur>> professeurs(ListeProfesseurs.begin(), ListeProfesseurs.end());
        std::stable_sort(professeurs.begin(), professeurs.end(), [](const auto& a, const auto& b) {
            return ComparerProfesseursParNom(*a, *b) < 0;
        });
        for (const auto& p : professeurs)
            choix.push_back({p->Nom + QStringLiteral("   ") + p->Prenom,
                             GetCouleurMatiere(p->MatiereId, sgrChoixInfo->Color())});
    }
    // The grid keeps at least one row. With nothing to offer, that row is blanked just below, so
    // no entry of an earlier filling remains in it.
    sgrChoixInfo->SetRowCount(std::max<int>(1, static_cast<int>(choix.size())));
    sgrChoixInfo->SetCells(0, 0, QString());
    for (int r = 0; r < static_cast<int>(choix.size()); ++r)
        sgrChoixInfo->EcrireCellule(0, r, choix[static_cast<size_t>(r)].Texte, 'g',
                                    choix[static_cast<size_t>(r)].Couleur, cl::Black, 1, 'a', nullptr, -1);
}

bool TfmTableau::dtpDateKeyDown(QKeyEvent* Touche)
{
    // Enter commits and Escape cancels; any other key goes back to the date editor. The choice
    // list uses the same rule through sgrChoixInfoKeyDown.
    if (Touche->key() == Qt::Key_Return || Touche->key() == Qt::Key_Enter) {
        FermerEditionTitre(false);
        return true;
    }
    if (Touche->key() == Qt::Key_Escape) {
        FermerEditionTitre(true);
        return true;
    }
    return false;
}

bool TfmTableau::sgrChoixInfoKeyDown(QKeyEvent* Touche)
{
    return dtpDateKeyDown(Touche);
}

void TfmTableau::sgrChoixInfoDblClick()
{
    FermerEditionTitre(false);
}

void TfmTableau::FermerEditionTitre(bool Annuler)
{
    // Single exit of header editing. Unless cancelled, the value goes to the cell remembered in
    // ColonneTitre and LigneTitre; then the editors close and the period is redrawn in both cases.
    if (!Annuler && TableauOuvert) {
        if (ColonneTitre < M()) {
            QString texte = edTitre->text();
            // An empty editor means no change: the initial text is written again. Only the Delete
            // key, which clears that one too, really empties a header.
            if (texte.isEmpty())
                texte = TexteTitreInitial;
            if (LigneTitre == 3) {
                ModifierCoefficient(ColonneTitre, texte);
            } else if (LigneTitre == 1 || LigneTitre == 2) {
                // For the date row of a teacher table a visible date editor wins over the text.
                // This is why the editors are hidden only after the value has been taken.
                if (LigneTitre == 2 && TableauOuvert->GetTypeTableau() == TypeTableau::Professeur
                    && dtpDate->isVisible())
                    texte = dtpDate->date().toString(QStringLiteral("dd/MM/yyyy"));
                ModifierEnTete(ColonneTitre, LigneTitre, texte);
            }
        } else {
            // The comments column has no header value of its own, so its cell is simply blanked.
            grtitres->SetCells(ColonneTitre, LigneTitre, QString());
        }
        TableauModifie = true;
    }
    edTitre->hide();
    sgrChoixInfo->hide();
    dtpDate->hide();
    if (SaisieEnCours == 10)
        SaisieEnCours = 0;
    grtitres->setFocus();
    AfficherPeriode();
}

// ---------------------------------------------------------------- column moves

void TfmTableau::RetablirOrdreTitres(int FromIndex, int ToIndex)
{
    // The grid has already moved the column when a refusal is decided, so the move is undone by
    // the opposite one, from ToIndex back to FromIndex.
    if (FromIndex == ToIndex)
        return;
    {
        // MoveColumn can bring grtitresColumnMoved back in; the flag makes it leave at once.
        // Otherwise the undoing would be judged as a new drag.
        QScopedValueRollback<bool> garde(retablissement_, true);
        grtitres->MoveColumn(ToIndex, FromIndex);
    }
    // The widths are set again after the return: one common width for the grades, then a wide
    // comments column. The default has to come first, as it would cover the single width.
    grtitres->SetDefaultColWidth(grNotes->ColWidths(0));
    grtitres->SetColWidths(M(), 500);
}

void TfmTableau::grtitresColumnMoved(int FromIndex, int ToIndex)
{
    if (retablissement_ || !TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const RefusDeplacementColonne refus = DeciderDeplacementColonne(T, DossierVerrouille, FromIndex, ToIndex);
    if (refus != RefusDeplacementColonne::Aucun) {
        // The order is restored before the message, so the user does not see the refused order
        // behind the box. Some refusals have no text and are silent.
        RetablirOrdreTitres(FromIndex, ToIndex);
        const QString message = MessageRefusDeplacement(refus);
        if (!message.isEmpty())
            AfficherMessage(TypeMessage::Information, message, BoutonsMessage::Ok, this);
        return;
    }
    const int p = T.GetPeriodeCourante();
    // The dragged column is the last of its group, and debut is the first; a column without
    // sub-subjects gives debut equal to FromIndex and a single move.
    const int debut = DebutGroupeColonne(T, p, FromIndex);
    // Leftwards each column of the group keeps its place behind the one
    // moved before it; rightwards the next one slides into the group's
    // first place once its neighbour has gone.
    for (int k = 0; k <= FromIndex - debut; ++k) {
        // With a group at 2 to 4 dropped at 7, column 2 is moved to 7 three times and the group
        // ends at 5 to 7 in its old order. Dropped at 0, the moves are 2 to 0, 3 to 1 and 4 to 2.
        if (FromIndex < ToIndex)
            DeplacerColonne(T, true, p, debut, ToIndex);
        else
            DeplacerColonne(T, true, p, debut + k, ToIndex + k);
    }
    QScopedValueRollback<bool> garde(synchronisation_, true);
    grNotes->SetCol(ToIndex);
}

// ---------------------------------------------------------------- widths and column selection

void TfmTableau::grtitresMouseUp(int X, int Y, Qt::KeyboardModifiers Etat)
{
    if (!TableauOuvert)
        return;
    const int m = M();
    // The border being dragged belongs to the column on its left.
    int colonne = grtitres->LeftCol();
    int gauche = 0;
    // Walks from the first visible column, adding widths, until the column under X is found; the
    // last column takes whatever lies beyond.
    while (colonne < grtitres->ColCount() - 1 && gauche + grtitres->ColWidths(colonne) < X) {
        gauche += grtitres->ColWidths(colonne);
        ++colonne;
    }
    // Up to 10 pixels right of a border still counts as that border. With widths of 40 and X = 85
    // the walk stops at column 2, whose left edge is 80, and the column becomes 1.
    if (X - gauche <= 10 && colonne > grtitres->LeftCol())
        --colonne;
    int ligne = 0;
    int haut = 0;
    while (ligne < grtitres->RowCount() - 1 && haut + grtitres->RowHeights(ligne) < Y) {
        haut += grtitres->RowHeights(ligne);
        ++ligne;
    }

    QScopedValueRollback<bool> garde(synchronisation_, true);
    // Equal widths in the two grids mean that no border was dragged: it was a plain click. A
    // difference means that the header was resized and the others must follow.
    if (grtitres->ColWidths(colonne) == grNotes->ColWidths(colonne)) {
        if (ligne >= 1) {
            grNotes->SetRow(0);
            grNoms->SetRow(0);
            grBas->SetRow(0);
            // The averages grid has one extra row at the top, so its first student is row 1.
            grMoy->SetRow(1);
        } else {
            // A click on the number row selects the whole column in the three grids. With Shift it
            // extends from the left edge of the present selection: from 2, a click on 5 selects 2
            // to 5.
            const int debut = (Etat & Qt::ShiftModifier) ? std::min(grtitres->Selection().Left, colonne) : colonne;
            const int fin = std::max(debut, colonne);
            grtitres->SetSelection({debut, 0, fin, 3});
            grNotes->SetSelection({debut, 0, fin, grNotes->RowCount() - 1});
            grBas->SetSelection({debut + 1, 0, fin + 1, 3});
        }
    } else if (colonne < m) {
        // The grade columns share one width, so dragging any border resizes them all.
        const int largeur = grtitres->ColWidths(colonne);
        grtitres->SetDefaultColWidth(largeur);
        grNotes->SetDefaultColWidth(largeur);
        grBas->SetDefaultColWidth(largeur);
        // The new default also covers column 0 of the lower grid, which is not a grade column, so
        // its own width is put back from grHautGauche.
        grBas->SetColWidths(0, grHautGauche->ColWidths(0) - 1);
        // The width is kept in a cell of the document beyond the grade columns, and is therefore
        // saved with the table; hence the modified flag.
        TableauOuvert->SetCellule(m + 3, 2, QString::number(largeur));
        TableauModifie = true;
        // The comments column was also covered by the default. It gets nearly the full width of
        // its grid, but never less than a grade column.
        grtitres->SetColWidths(m, std::max(largeur, grtitres->width() - 2));
        grNotes->SetColWidths(m, std::max(largeur, grNotes->width() - 2));
        grBas->SetColWidths(m + 1, std::max(largeur, grBas->width() - grBas->ColWidths(0) - 2));
    }
    // Done after a click as well as a resize: the column and its two neighbours are copied from
    // the header, which also carries over a comments column dragged on its own.
    for (int c = std::max(0, colonne - 1); c <= colonne + 1 && c < grtitres->ColCount(); ++c) {
        grNotes->SetColWidths(c, grtitres->ColWidths(c));
        if (c + 1 < grBas->ColCount())
            grBas->SetColWidths(c + 1, grtitres->ColWidths(c));
    }
}

} // namespace qv
