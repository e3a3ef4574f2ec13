#pragma once
// The memo of a comment: at most Longueur characters typed (a paste past
// them is cut there, as a maximum length cuts), a vertical scroll bar, and
// no line from the keyboard (Enter and Ctrl+Enter add none, as
// every stored comment is one line). The window sees every key first
// (ToucheAppuyee): Ctrl+A and Ctrl+B are its bank commands, not the
// editor's own. Whatever reaches it is kept within Windows-1252
// (platform/fenetres/filtrecp1252.h) before the limit judges it.
#include <QPlainTextEdit>

#include <functional>

namespace qv {

class TMemoAppreciation : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemoAppreciation(QWidget* Parent, int Longueur = 255);

    // The text shown without counting as an edit: whole, even beyond the
    // limit, which binds only what the user adds.
    void DefinirTexte(const QString& Texte);
    // Texte as if the user typed it (a choice from the bank): refused with
    // a beep, and false, when it lengthens the text beyond the limit.
    bool Saisir(const QString& Texte);
    int Longueur() const { return longueur_; }
    // The text as stored, no-break spaces kept: it hides QPlainTextEdit's
    // own, which turns them into blanks.
    QString toPlainText() const;

    // True when the window used the key up.
    std::function<bool(QKeyEvent*)> ToucheAppuyee;

signals:
    void Entree();  // the memo got the focus
    void Clic();    // a click in the memo
    void Modifie(); // the user changed the text

protected:
    void keyPressEvent(QKeyEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    int longueur_;
    bool affichage_ = false;
    // The text as last shown or accepted, put back when an edit is refused.
    QString accepte_;
};

} // namespace qv
