#include "council/fenetres/memoappreciation.h"

#include "base/outils.h"
#include "platform/bip.h"
#include "platform/cp1252.h"
#include "platform/fenetres/champlimite.h"
#include "platform/fenetres/filtrecp1252.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <algorithm>

namespace qv {

TMemoAppreciation::TMemoAppreciation(QWidget* Parent, int Longueur)
    : QPlainTextEdit(Parent)
    , longueur_(Longueur)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    // Before the limit below: it judges the text as it will be stored.
    LimiterACp1252(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString texte = toPlainText();
        const bool bipDonne = BipDejaDonne(this);
        if (!affichage_ && !LongueurPermise(accepte_.size(), texte.size(), longueur_)) {
            // Refused whole, as a typing limit does: the text stays as it was.
            const QSignalBlocker bloqueur(this);
            // Where the cursor was before the insertion.
            const qsizetype position = std::clamp<qsizetype>(textCursor().position() - (texte.size() - accepte_.size()),
                                                             0, accepte_.size());
            setPlainText(accepte_);
            QTextCursor curseur = textCursor();
            curseur.setPosition(int(position));
            setTextCursor(curseur);
            if (!bipDonne)
                BipDefaut();
            return;
        }
        accepte_ = texte;
        if (!affichage_)
            emit Modifie();
    });
}

void TMemoAppreciation::DefinirTexte(const QString& Texte)
{
    // Given back on every way out: a slot that throws on the change would
    // leave every later edit unjudged and unannounced.
    const QScopedValueRollback affichage(affichage_, true);
    setPlainText(Texte);
}

QString TMemoAppreciation::toPlainText() const
{
    return TexteBrut(this);
}

bool TMemoAppreciation::Saisir(const QString& Texte)
{
    // Measured as it will be kept; a choice that loses a character beeps,
    // once, as a refused one does.
    bool altere = false;
    const QString texte = NormaliserCp1252(Texte, &altere);
    if (!LongueurPermise(toPlainText().size(), texte.size(), longueur_)) {
        BipDefaut();
        return false;
    }
    setPlainText(texte);
    if (altere)
        BipDefaut();
    return true;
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
    // A pasted text comes as one line, cut at the limit as a maximum length
    // cuts it: the end of what it adds goes, and one undo takes the rest
    // back. Measured as it will be kept; a paste that loses a character
    // beeps, once, as one refused whole does.
    if (Source && Source->hasText()) {
        bool altere = false;
        QString texte = NormaliserCp1252(SupprimerSautsLigne(Source->text()), &altere);
        const QTextCursor curseur = textCursor();
        const qsizetype longueur = toPlainText().size();
        const qsizetype place = std::max<qsizetype>(longueur_, longueur) - longueur
            + (curseur.selectionEnd() - curseur.selectionStart());
        if (texte.size() > place) {
            if (place == 0) {
                // Nothing of it fits: refused whole, the text and its history as they were.
                BipDefaut();
                return;
            }
            texte.truncate(place);
        }
        insertPlainText(texte);
        if (altere)
            BipDefaut();
        return;
    }
    QPlainTextEdit::insertFromMimeData(Source);
}

} // namespace qv
