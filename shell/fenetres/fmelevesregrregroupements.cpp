// The students editor's groupings panel: the grouping selected, created,
// renamed and deleted, the grouping filter, the highlight, and the clicks
// on student rows while a membership mode is on. Groupings are known by
// their id; the list's texts are only shown.
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "shell/fenetres/fmelevesregr.h"

#include "base/fichiereleves.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "shell/commandesregroupements.h"
#include "shell/refustableauouvert.h"
#include "tables/fenetres/grillestring.h"
#include "tables/formatcell.h"
#include "shell/listeeleves.h"
#include "tables/fenetres/editassocie2.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QToolButton>

namespace qv {

namespace {

// The membership marks sit in this column as cell images, so MarqueLigne and EcrireMarqueLigne
// must both use it.
constexpr int kColonneNomListeEleves = 0;

// Needs a running QGuiApplication, as any QPixmap does, so it can't be called from a static
// initialiser. The marks are drawn on first use instead.
QPixmap DessinerMarqueRegroupement(bool Sigma)
{
    QPixmap image(12, 12);
    // A new QPixmap has undefined pixels; without this fill the gaps around the shape would show
    // garbage.
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    if (Sigma) {
        peintre.setPen(QPen(QColor(0, 0, 160), 1.6));
        // The points run from top right to top left, in to the middle at (6, 6), then to bottom
        // left and bottom right, which draws a capital sigma.
        peintre.drawPolyline(QPolygonF({{10, 2}, {2, 2}, {6, 6}, {2, 10}, {10, 10}}));
    } else {
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor(230, 80, 80));
        peintre.drawRoundedRect(QRectF(1, 4, 10, 5), 1.5, 1.5);
    }
    return image;
}

} // namespace

// The grid cell is the only store of a row's mark: the state is told from the address of the image
// it shows. The cells must therefore be given the window's own bitmaps, since a copy with the same
// pixels would not compare equal.
MarqueLigneRegroupement TfmElevesRegr::MarqueLigne(int Ligne) const
{
    const TBitmap* image = sgrListEleves->GetBitmapCellule(kColonneNomListeEleves, Ligne);
    if (!image)
        return MarqueLigneRegroupement::Aucune;
    if (image == &bmSigma_)
        return MarqueLigneRegroupement::Ajoute;
    if (image == &bmGomme_)
        return MarqueLigneRegroupement::ARetirer;
    // Any image other than the two drawn marks counts as a member, which covers the &bmCocher_
    // that EcrireMarqueLigne writes.
    return MarqueLigneRegroupement::Membre;
}

// Inverse of MarqueLigne. The cell keeps a pointer to the window's bitmap, so that member must
// outlive its use in the grid.
void TfmElevesRegr::EcrireMarqueLigne(int Ligne, MarqueLigneRegroupement Marque)
{
    // Stays null for Aucune, which takes the image off the cell; MarqueLigne then reads it back as
    // Aucune.
    const TBitmap* image = nullptr;
    switch (Marque) {
    case MarqueLigneRegroupement::Ajoute: image = &bmSigma_; break;
    case MarqueLigneRegroupement::ARetirer: image = &bmGomme_; break;
    case MarqueLigneRegroupement::Membre: image = &bmCocher_; break;
    case MarqueLigneRegroupement::Aucune: break;
    }
    sgrListEleves->SetBitmapCellule(kColonneNomListeEleves, Ligne, 'g', image);
    sgrListEleves->update();
}

// Collects the rows whose mark equals the one asked for, in display order. Row 0 is skipped, so a
// list with one row or none gives an empty result.
LignesMarquees TfmElevesRegr::LignesAvecMarque(MarqueLigneRegroupement Marque) const
{
    LignesMarquees lignes;
    for (int r = 1; r < sgrListEleves->RowCount(); ++r)
        if (MarqueLigne(r) == Marque)
            lignes.push_back({sgrListEleves->Cells(0, r), sgrListEleves->Cells(1, r), sgrListEleves->Cells(2, r),
                              IdEleveLigne(r)});
    return lignes;
}

// Takes a snapshot of the row, lets ClicModeAjout or ClicModeRetrait decide, then applies the
// outcome: messages first, then the mark, then the groupings list. Whenever the add mode is off
// the click is treated as a removal, so call it with a real row only while one of the two modes is
// on.
void TfmElevesRegr::ClicEleveModeRegroupement(int Ligne)
{
    if (bmSigma_.isNull()) {
        bmSigma_ = DessinerMarqueRegroupement(true);
        bmGomme_ = DessinerMarqueRegroupement(false);
    }
    // Tested after the marks are drawn, not before: sgrRegrMouseDown passes -1 just to have the
    // images made, and an earlier return would leave them null.
    if (Ligne < 0 || Ligne >= sgrListEleves->RowCount())
        return;
    // The current mark travels with the row, so the decision can depend on it and the result can
    // be compared with it below.
    LigneRegroupement ligne{Ligne,
                            IdEleveLigne(Ligne),
                            sgrListEleves->Cells(0, Ligne),
                            sgrListEleves->Cells(1, Ligne),
                            sgrListEleves->Cells(2, Ligne),
                            sgrListEleves->Cells(3, Ligne),
                            MarqueLigne(Ligne)};
    const IssueClicRegroupement issue = ModeAjoutRegroupement
                                            ? ClicModeAjout(regroupementSelectionne_, ligne)
                                            : ClicModeRetrait(ligne, sbtnEvidence->isChecked());
    if (!issue.Avertissement.isEmpty())
        AfficherMessage(TypeMessage::Avertissement, issue.Avertissement, BoutonsMessage::Ok, this);
    if (!issue.Erreur.isEmpty())
        AfficherMessage(TypeMessage::Erreur, issue.Erreur, BoutonsMessage::Ok, this);
    if (issue.Marque != ligne.Marque) {
        EcrireMarqueLigne(Ligne, issue.Marque);
        // Recomputed from the whole list because a click can also take a mark away. With one row
        // marked Ajoute, losing that mark makes the flag false; with two, it stays true.
        if (ModeAjoutRegroupement)
            MembresAjoutes = !LignesAvecMarque(MarqueLigneRegroupement::Ajoute).empty();
    }
    // The groupings list shows a member count per grouping, which is out of date once members
    // change.
    if (issue.MembresModifies)
        RemplirRegroupements();
}

// Keeps the selection state in step with the list's current row. While a membership mode is on the
// change is refused before any field is touched, so the clicks on students keep applying to the
// same grouping.
void TfmElevesRegr::sgrRegrSelectCell(int, int ARow, bool& CanSelect)
{
    if (ModeAjoutRegroupement || ModeRetraitRegroupement) {
        CanSelect = false;
        return;
    }
    // Remembered for sgrRegrDblClick, which opens the name editor on this row.
    ligneRegrPressee_ = ARow;
    nouveauRegroupement_ = ARow == 0;
    // The cell's tag is the grouping's id. Row 0 is the entry for a new grouping and gives 0; the
    // blank filler row carries -1, which the next test also turns into 0, the value for no
    // grouping selected.
    regroupementSelectionne_ = ARow > 0 ? sgrRegr->GetTagCellule(0, ARow) : 0;
    if (regroupementSelectionne_ < 0)
        regroupementSelectionne_ = 0;
    // With the highlight on, the student list depends on the selected grouping and has to be
    // filled again.
    if (sbtnEvidence->isChecked())
        RemplirEleves();
}

void TfmElevesRegr::sbtnEvidenceClick()
{
    QPalette palette = sbtnEvidence->palette();
    palette.setColor(QPalette::ButtonText, sbtnEvidence->isChecked() ? QColor(Qt::blue) : QColor(Qt::black));
    sbtnEvidence->setPalette(palette);
    RemplirEleves();
}

// Opens the name editor over a cell, either on the row pressed last or on a blank row at the end
// for a new grouping. Nothing is stored here; edRgpmentExit does that. It needs access level 2 and
// no membership mode.
void TfmElevesRegr::sgrRegrDblClick()
{
    if (NiveauAcces != 2 || ModeAjoutRegroupement || ModeRetraitRegroupement)
        return;
    int ligne = ligneRegrPressee_;
    if (nouveauRegroupement_) {
        // One row for the heading, one per grouping and one blank: 3 groupings give 5 rows and the
        // editor sits on row 4. With no grouping at all, RemplirRegroupements has already left row
        // 1 blank, so that one is used.
        if (!ListeRgpments.empty())
            sgrRegr->SetRowCount(static_cast<int>(ListeRgpments.size()) + 2);
        ligne = sgrRegr->RowCount() - 1;
    }
    if (ligne < 0 || ligne >= sgrRegr->RowCount())
        return;
    const RectCellule r = sgrRegr->CellRect(0, ligne);
    // CellRect is relative to the viewport, so the editor must be its child. Changing a widget's
    // parent also hides it, which is why show() comes afterwards.
    edRgpment->setParent(sgrRegr->viewport());
    edRgpment->setGeometry(r.Left, r.Top, sgrRegr->viewport()->width() - 3, r.Hauteur() + 1);
    edRgpment->setText(nouveauRegroupement_ ? QString() : sgrRegr->Cells(0, ligne));
    edRgpment->show();
    edRgpment->setFocus();
}

bool TfmElevesRegr::edRgpmentKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        edRgpmentExit();
        return true;
    }
    return false;
}

// Records the name typed, then closes the editor and rebuilds the list. A name that already exists
// is the one case that leaves the editor open.
void TfmElevesRegr::edRgpmentExit()
{
    // Once the editor has been hidden a further call does nothing, so one entry isn't recorded
    // twice.
    if (!edRgpment->isVisible())
        return;
    const QString nom = edRgpment->text();
    const bool nouveau = nouveauRegroupement_;
    int32_t id = 0;
    // Id 0 asks for a new grouping. The sort direction is read from the heading's image: bmTriC_
    // is the one sgrEnteteColRgrMouseDown shows for descending order. The grouping's id comes back
    // in the last argument.
    const ResultatNomRegroupement resultat
        = EnregistrerNomRegroupement(nom, nouveau ? 0 : regroupementSelectionne_,
                                     sgrEnteteColRgr->GetBitmapCellule(0, 0) == &bmTriC_, id);
    switch (resultat) {
    case ResultatNomRegroupement::Existant:
        AfficherMessage(TypeMessage::Information, MessageNomRegroupement(resultat, nom, nouveau), BoutonsMessage::Ok,
                        this);
        // The text is kept and the focus returned, so that the user can correct the name.
        edRgpment->setFocus();
        return;
    case ResultatNomRegroupement::FichierUtilise:
        AfficherMessage(TypeMessage::Erreur, MessageNomRegroupement(resultat, nom, nouveau), BoutonsMessage::Ok,
                        this);
        break;
    case ResultatNomRegroupement::Enregistre:
        // Selects the grouping just saved, so the loop below can find its row by id wherever the
        // sort order has put it.
        regroupementSelectionne_ = id;
        nouveauRegroupement_ = false;
        break;
    default:
        break;
    }
    edRgpment->hide();
    // Also sets the row count back to the groupings that exist, which drops the extra blank row
    // added by sgrRegrDblClick when nothing was saved.
    RemplirRegroupements();
    for (int r = 1; r < sgrRegr->RowCount(); ++r)
        if (sgrRegr->GetTagCellule(0, r) == regroupementSelectionne_ && regroupementSelectionne_ > 0)
            sgrRegr->SetRow(r);
    setWindowTitle(TitreFenetreEleves());
    sgrRegr->setFocus();
    ServicesFenetres().ActualiserMenusBases();
}

// Notes which grouping the menu will act on, then keeps the multiple selection used for deletion.
// That selection lives in RegroupementsSelectionnes and is shown by bmGomme_ in column 0, and the
// two have to change together.
void TfmElevesRegr::sgrRegrMouseDown(Qt::MouseButton, Qt::KeyboardModifiers Modificateurs, int ARow)
{
    ligneRegrPressee_ = ARow;
    regroupementMenu_ = ARow > 0 && ARow < sgrRegr->RowCount()
                            ? GetIdParNom(ListeRgpments, sgrRegr->Cells(0, ARow))
                            : 0;
    nouveauRegroupement_ = ARow == 0;
    menuDepuisEleves_ = false;
    // Multiple selection is off while a grouping filter is set, and for presses on the heading or
    // outside the rows. The menu fields above are already up to date by then.
    if (filtreRegroupement_ != 0 || ARow < 1 || ARow >= sgrRegr->RowCount())
        return;
    if (bmGomme_.isNull())
        ClicEleveModeRegroupement(-1); // draws the marks once
    // True when no row carries the deletion mark; the loop stops at the first one found.
    bool aucune = true;
    for (int r = 1; r < sgrRegr->RowCount() && aucune; ++r)
        aucune = sgrRegr->GetBitmapCellule(0, r) != &bmGomme_;
    // An exact comparison: Ctrl with Shift doesn't count as Ctrl.
    const bool ctrl = Modificateurs == Qt::ControlModifier;
    bool effacer = false;
    const bool marque = SelectionnerRegroupementListe(RegroupementsSelectionnes, regroupementMenu_, ctrl,
                                                      sgrRegr->GetBitmapCellule(0, ARow) == &bmGomme_, aucune,
                                                      effacer);
    // Old marks go before the pressed row is marked; in the other order the new mark would be
    // wiped too.
    if (effacer)
        for (int r = 1; r < sgrRegr->RowCount(); ++r)
            sgrRegr->SetBitmapCellule(0, r, 'd', nullptr);
    if (ctrl)
        sgrRegr->SetBitmapCellule(0, ARow, 'd', marque ? &bmGomme_ : nullptr);
    sgrRegr->update();
}

void TfmElevesRegr::sgrRegrContextPopup()
{
    menuDepuisEleves_ = false;
    mnFiltrerRegr->setEnabled(true);
}

// Goes through the same command name that FiltrerSurRegroupement enables and disables.
void TfmElevesRegr::mnDtAjoutEleveRgrClick()
{
    ServicesFenetres().ExecuterCommande(QStringLiteral("tbAjoutEleveRgr"));
}

void TfmElevesRegr::mnDtSupprEleveRgrClick()
{
    ServicesFenetres().ExecuterCommande(QStringLiteral("tbSupprEleveRgr"));
}

// Returns true when the key has been dealt with and false to leave it to others. The try covers
// the whole body, so a file error raised at any step ends in a message and counts as handled.
bool TfmElevesRegr::sgrRegrKeyDown(int Key, Qt::KeyboardModifiers Modificateurs)
try {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // While the editor is open, Enter is swallowed here without restarting the edit.
        if (!edRgpment->isVisible())
            sgrRegrDblClick();
        return true;
    }
    if (Key == Qt::Key_F10 && Modificateurs == Qt::ControlModifier) {
        if (NiveauAcces != 2)
            return false;
        const int r = sgrRegr->Row();
        // A blank row's tag of -1 is reported as 0.
        const int32_t id = r > 0 ? std::max(0, sgrRegr->GetTagCellule(0, r)) : 0;
        AfficherMessage(TypeMessage::Information, MessageIdentifiantRegroupement(sgrRegr->Cells(0, r), id),
                        BoutonsMessage::Ok, this);
        return true;
    }
    if (Key != Qt::Key_Delete || Modificateurs != Qt::NoModifier || NiveauAcces != 2 || sgrRegr->Row() < 1
        || ListeRgpments.empty())
        return false;
    // Without a press the keyboard's current row is the one selected.
    std::vector<int32_t> ids;
    // The ids are copied first, so the deletion loop doesn't walk RegroupementsSelectionnes while
    // groupings disappear.
    for (const auto& regroupement : RegroupementsSelectionnes)
        ids.push_back(regroupement->Id);
    if (ids.empty() && sgrRegr->GetTagCellule(0, sgrRegr->Row()) > 0)
        ids.push_back(sgrRegr->GetTagCellule(0, sgrRegr->Row()));
    // The table window's table would be written back over its deletion.
    if (const QString refus = RefusTableauOuvert(false, ids); !refus.isEmpty()) {
        AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
        // An empty list skips the question and the deletion; the key still counts as handled.
        ids.clear();
    }
    if (!ids.empty()
        && AfficherMessage(TypeMessage::Confirmation,
                           QStringLiteral("ATTENTION ! Vous allez supprimer le ou les regroupement(s) sélectionné(s). "
                                          "Etes-vous sûr de vouloir continuer ?"),
                           BoutonsMessage::OuiNon, this)
               == ReponseMessage::Oui) {
        for (const int32_t id : ids) {
            // A grouping that is no longer in the list is passed over instead of being deleted
            // twice.
            if (!ChercherParId(ListeRgpments, id))
                continue;
            // The callback lets the deletion put its own yes/no questions to the user through this
            // window.
            const auto resultat = SupprimerRegroupementEtTableaux(id, [this](const QString& Question) {
                return AfficherMessage(TypeMessage::Confirmation, Question, BoutonsMessage::OuiNon, this)
                    == ReponseMessage::Oui;
            });
            if (resultat == ResultatSuppressionRegroupement::FichiersUtilises) {
                // The files stay marked for the groupings that follow too.
                AfficherMessage(TypeMessage::Erreur, MessageRegroupementsUtilises(), BoutonsMessage::Ok, this);
                break;
            }
            if (resultat == ResultatSuppressionRegroupement::Supprime && regroupementSelectionne_ == id)
                regroupementSelectionne_ = 0;
        }
        // Emptied even when the loop stopped early. RemplirRegroupements then rewrites the cells
        // without bmGomme_, so marks and selection agree again.
        RegroupementsSelectionnes.clear();
        RemplirRegroupements();
        setWindowTitle(TitreFenetreEleves());
        if (pcDetailEleve->currentWidget() == tsRegroupements)
            AfficherRegroupementsEleve();
        // Row 1 exists even after the last grouping is gone, because RemplirRegroupements keeps at
        // least two rows.
        sgrRegr->SetRow(1);
    }
    ServicesFenetres().ActualiserMenusBases();
    return true;
} catch (const ErreurFichierBase& erreur) {
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    return true;
}

// The one place where the grouping filter is set or cleared; 0, or an id without a name, means no
// filter. It also closes the drop-down, drops the column filters and refills both lists.
void TfmElevesRegr::FiltrerSurRegroupement(int32_t IdRegroupement)
{
    sgrChoixFiltreRgr->hide();
    edFiltreRgr->hide();
    const QString nom = GetNomRegroupement(IdRegroupement);
    filtreRegroupement_ = nom.isEmpty() ? 0 : IdRegroupement;
    // Must come before RemplirRegroupements, which reads the name in this cell to decide which row
    // gets the filter image. It also puts the button back to its released picture.
    sgrFiltreRgr->EcrireCellule(0, 0, nom, 'g', cl::InfoBk, cl::Black, 0, 'd', &bmBouton_, -1);
    const bool groupes = !ListeRgpments.empty() && NiveauAcces == 2;
    // The two commands exclude each other: at access level 2 with groupings present, adding is
    // offered without a filter and removing only with one.
    ServicesFenetres().ActiverCommande(QStringLiteral("tbAjoutEleveRgr"), groupes && filtreRegroupement_ == 0);
    ServicesFenetres().ActiverCommande(QStringLiteral("tbSupprEleveRgr"), groupes && filtreRegroupement_ != 0);
    // The column filters give way: none shows a text it no longer applies.
    filtres_ = FiltresEleves();
    EcrireCellulesFiltre();
    RemplirRegroupements();
    RemplirEleves();
    // With row 0 alone there is no student to select.
    if (sgrListEleves->RowCount() > 1) {
        sgrListEleves->SetRow(1);
        SelectionnerLigne(1);
    }
}

void TfmElevesRegr::sgrFiltreRgrMouseDown()
{
    if (ModeAjoutRegroupement || ModeRetraitRegroupement)
        return;
    // The button's picture is the drop-down's open state: a press while it is down closes the
    // list. Each way of closing must therefore restore bmBouton_, as edFiltreRgrExit and
    // FiltrerSurRegroupement do.
    if (sgrFiltreRgr->GetBitmapCellule(0, 0) == &bmBtEnfonce_) {
        sgrFiltreRgr->SetBitmapCellule(0, 0, 'd', &bmBouton_);
        sgrChoixFiltreRgr->hide();
        edFiltreRgr->hide();
        return;
    }
    sgrFiltreRgr->SetBitmapCellule(0, 0, 'd', &bmBtEnfonce_);
    const RectCellule cellule = sgrFiltreRgr->CellRect(0, 0);
    // The drop-down and its editor are placed in pnListRegr's coordinates. mapTo requires that
    // panel to be an ancestor of the viewport.
    const QPoint origine = sgrFiltreRgr->viewport()->mapTo(pnListRegr, QPoint(cellule.Left, cellule.Top));
    // Leaves the button visible to the right: a 200 pixel cell with a 16 pixel button gives an
    // editor of 180.
    edFiltreRgr->setGeometry(origine.x() + 1, origine.y() + 1,
                             std::max(10, cellule.Largeur() - bmBouton_.width() - 4), 19);
    edFiltreRgr->clear();
    sgrChoixFiltreRgr->SetColCount(1);
    sgrChoixFiltreRgr->SetRowCount(static_cast<int>(ListeRgpments.size()) + 1);
    sgrChoixFiltreRgr->EcrireCellule(0, 0, QStringLiteral("< Tous >"), 'g', CouleurRVB(239, 239, 239),
                                     CouleurRVB(255, 0, 0), 1, 'g', nullptr, 0);
    // Grouping i goes to row i + 1, after the entry for all, and its id goes into the tag that
    // sgrChoixFiltreRgrMouseDown reads.
    for (size_t i = 0; i < ListeRgpments.size(); ++i)
        sgrChoixFiltreRgr->EcrireCellule(0, static_cast<int>(i) + 1, ListeRgpments[i]->Nom, 'g',
                                         CouleurRVB(239, 239, 239), cl::Black, 0, 'g', nullptr,
                                         ListeRgpments[i]->Id);
    const QPoint haut = sgrRegr->mapTo(pnListRegr, QPoint(0, 0));
    int hauteur = sgrChoixFiltreRgr->RowCount() * sgrChoixFiltreRgr->DefaultRowHeight() + 6;
    // Cut to fit the panel. For instance 10 rows of 20 want 206 pixels; starting at 100 in a panel
    // of 250, that becomes 250 - 100 - 5 = 145.
    if (haut.y() + hauteur > pnListRegr->height())
        hauteur = pnListRegr->height() - haut.y() - 5;
    sgrChoixFiltreRgr->setGeometry(origine.x(), haut.y(), sgrRegr->width(), std::max(20, hauteur));
    sgrChoixFiltreRgr->SetColWidths(0, std::max(10, sgrRegr->width() - 4));
    sgrChoixFiltreRgr->SetTopRow(0);
    // Enter pressed without moving chooses the entry for all groupings.
    ligneChoixFiltreRgr_ = 0;
    sgrChoixFiltreRgr->SetRow(0);
    sgrChoixFiltreRgr->show();
    sgrChoixFiltreRgr->raise();
    edFiltreRgr->show();
    edFiltreRgr->raise();
    edFiltreRgr->setFocus();
}

// Choosing the entry for all clears the filter but leaves the selected grouping alone; any other
// row selects its grouping as well.
void TfmElevesRegr::sgrChoixFiltreRgrMouseDown(int Ligne)
{
    if (Ligne < 0 || Ligne >= sgrChoixFiltreRgr->RowCount())
        return;
    const int32_t id = Ligne == 0 ? 0 : sgrChoixFiltreRgr->GetTagCellule(0, Ligne);
    regroupementSelectionne_ = id > 0 ? id : regroupementSelectionne_;
    FiltrerSurRegroupement(std::max(0, id));
}

bool TfmElevesRegr::edFiltreRgrKeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    // Uses the row last noted by sgrChoixFiltreRgrSelectCell, as though it had been clicked.
    sgrChoixFiltreRgrMouseDown(ligneChoixFiltreRgr_);
    return true;
}

void TfmElevesRegr::sgrChoixFiltreRgrSelectCell(int ARow)
{
    ligneChoixFiltreRgr_ = ARow;
}

void TfmElevesRegr::edFiltreRgrExit()
{
    // When the focus has gone to the drop-down itself it must stay open, or it would vanish before
    // a row could be chosen.
    if (QApplication::focusWidget() == sgrChoixFiltreRgr)
        return;
    sgrChoixFiltreRgr->hide();
    edFiltreRgr->hide();
    sgrFiltreRgr->SetBitmapCellule(0, 0, 'd', &bmBouton_);
}

// Falls back to the selected grouping when the last press was on no grouping; if that is 0 too,
// the filter is cleared.
void TfmElevesRegr::mnFiltrerRegrClick()
{
    // The menu acts on the grouping pressed last.
    FiltrerSurRegroupement(regroupementMenu_ > 0 ? regroupementMenu_ : regroupementSelectionne_);
}

void TfmElevesRegr::mnAnnulerFiltreClick()
{
    FiltrerSurRegroupement(0);
}

void TfmElevesRegr::mnSupprRegptSansElClick()
{
    // Called with false as a test before anything is asked; only the call with true, after the
    // confirmation, carries out the purge.
    if (!PurgerRegroupementsVides(false)) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Action impossible :  Tous les regroupements sont associés à au moins un élève."),
                        BoutonsMessage::Ok, this);
        return;
    }
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("Vous allez supprimer les regroupements sans élèves. Etes-vous sûr de vouloir "
                                       "continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    if (PurgerRegroupementsVides(true))
        AfficherMessage(TypeMessage::Information, QStringLiteral("Mise à jour des regroupements terminée !"),
                        BoutonsMessage::Ok, this);
    // The selected grouping may have been among those purged.
    if (!ChercherParId(ListeRgpments, regroupementSelectionne_))
        regroupementSelectionne_ = 0;
    RemplirRegroupements();
    setWindowTitle(TitreFenetreEleves());
}

void TfmElevesRegr::sgrEnteteColRgrMouseDown()
{
    if (ModeAjoutRegroupement || ModeRetraitRegroupement)
        return;
    sgrChoixFiltreRgr->hide();
    edFiltreRgr->hide();
    // The flag, the order of ListeRgpments and the heading's image change together: the list is
    // displayed in ListeRgpments order, and edRgpmentExit reads the direction from the image.
    regroupementsDescendants_ = !regroupementsDescendants_;
    TrierRegroupements(regroupementsDescendants_);
    sgrEnteteColRgr->SetBitmapCellule(0, 0, 'd', regroupementsDescendants_ ? &bmTriC_ : &bmTriD_);
    RemplirRegroupements();
    sgrRegr->SetRow(1);
}

// Jumps to the first name starting with the typed letter, whatever its case. The search begins at
// row 1 each time, so the same letter leads to the same row.
void TfmElevesRegr::sgrRegrKeyPress(QChar Key)
{
    const QString cle = QString(Key).toUpper();
    for (int r = 1; r < sgrRegr->RowCount(); ++r) {
        const QString nom = sgrRegr->Cells(0, r);
        if (!nom.isEmpty() && nom.toUpper().startsWith(cle)) {
            sgrRegr->SetRow(r);
            return;
        }
    }
}

} // namespace qv
