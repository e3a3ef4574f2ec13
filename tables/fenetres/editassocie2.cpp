/*
 * Ties a line edit to a string grid in both directions. A change of text is searched in the grid
 * and selects the row found, and Enter copies the grid's current cell into the text. The grid's
 * Synchroniser flag steers this: a key pressed without Shift clears it so that the search runs,
 * and leaving the box sets it again so that later text changes search nothing.
 */
#include "tables/fenetres/editassocie2.h"

#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/grillestring.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qv {

TEditAssocie2::TEditAssocie2(QWidget* AOwner) : QLineEdit(AOwner)
{
    // Its text is a name or a title bound for a file, or one looked up there.
    LimiterACp1252(this);
    // textChanged also fires for setText, so text put in by code is searched too whenever
    // Synchroniser is false.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TEditAssocie2::~TEditAssocie2() = default;

TGrilleString* TEditAssocie2::StrAlAssociee() const { return strAlAssociee_.data(); }

void TEditAssocie2::SetStrAlAssociee(TGrilleString* Valeur) { strAlAssociee_ = Valeur; }

void TEditAssocie2::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A press inside the box released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TEditAssocie2::keyPressEvent(QKeyEvent* event)
{
    // The key's reaction comes before the character reaches the text, so the
    // search that follows runs in typing mode.
    KeyDown(event->key(), event->modifiers());
    QLineEdit::keyPressEvent(event);
}

bool PassageEntreControles(const QFocusEvent& Evenement)
{
    return Evenement.reason() != Qt::ActiveWindowFocusReason && Evenement.reason() != Qt::PopupFocusReason;
}

void TEditAssocie2::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (PassageEntreControles(*event))
        DoExit();
}

void TEditAssocie2::Click()
{
    if (TGrilleString* grille = StrAlAssociee())
        grille->setVisible(true);
}

void TEditAssocie2::KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    TGrilleString* grille = StrAlAssociee();
    if ((Shift & Qt::ShiftModifier) || !grille)
        return;
    grille->Synchroniser = false;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Synchroniser is already false here, so if the text differs this call runs Change, and
        // its search, before the list is hidden.
        setText(grille->Cells(grille->Col(), grille->Row()));
        grille->setVisible(false);
    } else {
        grille->setVisible(true);
    }
}

void TEditAssocie2::Change()
{
    TGrilleString* grille = StrAlAssociee();
    if (!grille || grille->Synchroniser)
        return;
    int col = 0;
    int ligne = 0;
    if (grille->ChercherTexte(text(), col, ligne)) {
        grille->MarquerLigne(ligne);
        // Put back to false after MarquerLigne, so that SetRow is sure to run with the flag down.
        grille->Synchroniser = false;
        grille->SetRow(ligne);
    } else {
        BipDefaut();
    }
}

void TEditAssocie2::DoExit()
{
    if (TGrilleString* grille = StrAlAssociee())
        grille->Synchroniser = true;
}

} // namespace qv
