#include "council/fenetres/memoappreciation.h"

#include "base/outils.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace qv {

TMemoAppreciation::TMemoAppreciation(QWidget* Parent, int Longueur)
    : QPlainTextEdit(Parent)
    , longueur_(Longueur)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString texte = toPlainText();
        if (texte.size() > longueur_) {
            const QSignalBlocker bloqueur(this);
            QTextCursor curseur = textCursor();
            const int position = std::min(curseur.position(), longueur_);
            setPlainText(texte.left(longueur_));
            curseur = textCursor();
            curseur.setPosition(position);
            setTextCursor(curseur);
        }
        if (!affichage_)
            emit Modifie();
    });
}

void TMemoAppreciation::DefinirTexte(const QString& Texte)
{
    affichage_ = true;
    setPlainText(Texte.left(longueur_));
    affichage_ = false;
}

void TMemoAppreciation::keyPressEvent(QKeyEvent* Evenement)
{
    if (Evenement->key() == Qt::Key_Return || Evenement->key() == Qt::Key_Enter) {
        Evenement->accept();
        return;
    }
    if (ToucheAppuyee && ToucheAppuyee(Evenement)) {
        Evenement->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Evenement);
}

void TMemoAppreciation::focusInEvent(QFocusEvent* Evenement)
{
    QPlainTextEdit::focusInEvent(Evenement);
    emit Entree();
}

void TMemoAppreciation::mousePressEvent(QMouseEvent* Evenement)
{
    QPlainTextEdit::mousePressEvent(Evenement);
    emit Clic();
}

void TMemoAppreciation::insertFromMimeData(const QMimeData* Source)
{
    // A pasted text comes as one line.
    if (Source && Source->hasText()) {
        insertPlainText(SupprimerSautsLigne(Source->text()));
        return;
    }
    QPlainTextEdit::insertFromMimeData(Source);
}

} // namespace qv
