#include "platform/fenetres/champlimite.h"

#include "platform/bip.h"
#include "platform/fenetres/filtrecp1252.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

namespace qv {

void AfficherDepuisDebut(QLineEdit* Champ, const QString& Texte)
{
    Champ->setText(Texte);
    Champ->setCursorPosition(0);
}

TChampLimite::TChampLimite(int Longueur, QWidget* Parent)
    : QLineEdit(Parent)
    , longueur_(Longueur)
{
    // The limit judges the text once kept within the code page.
    LimiterACp1252(this);
}

template <class Action>
void TChampLimite::Verifier(Action&& Faire)
{
    const QString avant = text();
    const int curseur = cursorPosition();
    Faire();
    const QString apres = text();
    if (apres == avant)
        return;
    if (!LongueurPermise(avant.size(), apres.size(), longueur_)) {
        setText(avant);
        setCursorPosition(curseur);
        BipDefaut();
        return;
    }
    emit Edite();
}

void TChampLimite::keyPressEvent(QKeyEvent* Evenement)
{
    Verifier([&] { QLineEdit::keyPressEvent(Evenement); });
}

void TChampLimite::inputMethodEvent(QInputMethodEvent* Evenement)
{
    Verifier([&] { QLineEdit::inputMethodEvent(Evenement); });
}

void TChampLimite::dropEvent(QDropEvent* Evenement)
{
    Verifier([&] { QLineEdit::dropEvent(Evenement); });
}

void TChampLimite::contextMenuEvent(QContextMenuEvent* Evenement)
{
    // The editor's own menu opens without waiting, so its paste would come
    // after the check: the same menu, waited for.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    Verifier([&] { menu->exec(Evenement->globalPos()); });
}

} // namespace qv
