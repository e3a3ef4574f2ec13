#include "platform/fenetres/champlimite.h"

#include "platform/bip.h"
#include "platform/fenetres/filtrecp1252.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <memory>
#include <utility>

namespace qv {

void AfficherDepuisDebut(QLineEdit* Champ, const QString& Texte)
{
    Champ->setText(Texte);
    Champ->setCursorPosition(0);
}

// The filter, then the limit on what it keeps. An edit too long is refused
// by the box's own rule for a validator's refusal: it takes the edit back by
// its undo, so its history, its modified flag and its silence stay as they
// were (setting the text back would empty the history and say it changed).
class TChampLimite::TFiltre : public TFiltreCp1252
{
public:
    explicit TFiltre(TChampLimite* Champ)
        : TFiltreCp1252(Champ)
        , champ_(Champ)
    {
    }

    State validate(QString& Texte, int& Position) const override
    {
        TFiltreCp1252::validate(Texte, Position);
        // Only while an edit of the user's is checked: the program's texts pass.
        if (avant_ >= 0 && !LongueurPermise(avant_, Texte.size(), champ_->Longueur())) {
            refuse_ = true;
            return Invalid;
        }
        return Acceptable;
    }

    // The length before the edit being checked (-1: none), and whether it was refused.
    mutable qsizetype avant_ = -1;
    mutable bool refuse_ = false;

private:
    TChampLimite* champ_;
};

TChampLimite::TChampLimite(int Longueur, QWidget* Parent)
    : QLineEdit(Parent)
    , longueur_(Longueur)
    , filtre_(new TFiltre(this))
{
    // The limit judges the text once kept within the code page.
    setValidator(filtre_);
}

template <class Action>
void TChampLimite::Verifier(Action&& Faire)
{
    const QString avant = text();
    filtre_->avant_ = avant.size();
    filtre_->refuse_ = false;
    Faire();
    filtre_->avant_ = -1;
    if (std::exchange(filtre_->refuse_, false)) {
        BipDefaut();
        return;
    }
    if (text() != avant)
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
