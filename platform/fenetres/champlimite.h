#pragma once
// A one-line edit box whose length limit binds what the user adds, never
// what the program shows: a longer text read from a file is shown whole and
// given back whole while nobody edits it (a plain maximum length would cut
// it on the way). A key, a paste, a drop or an input method that would make
// the text longer than the limit is refused whole, as a validator refuses:
// the box keeps its undo history and says nothing changed; deletions always
// pass.
#include <QLineEdit>

namespace qv {

// A text of Avant characters may become one of Apres characters.
constexpr bool LongueurPermise(qsizetype Avant, qsizetype Apres, int Limite)
{
    return Apres <= Limite || Apres <= Avant;
}

// Texte shown in Champ from its first character, as a box opened on a
// stored text reads: QLineEdit::setText leaves the cursor, and so the
// view, at the end, which hides the beginning of a text wider than the box.
void AfficherDepuisDebut(QLineEdit* Champ, const QString& Texte);

class TChampLimite : public QLineEdit
{
    Q_OBJECT

public:
    TChampLimite(int Longueur, QWidget* Parent);
    int Longueur() const { return longueur_; }

signals:
    // The user changed the text (a refused edit is none).
    void Edite();

protected:
    void keyPressEvent(QKeyEvent* Evenement) override;
    void inputMethodEvent(QInputMethodEvent* Evenement) override;
    void dropEvent(QDropEvent* Evenement) override;
    // The context menu's paste.
    void contextMenuEvent(QContextMenuEvent* Evenement) override;

private:
    class TFiltre;
    template <class Action>
    void Verifier(Action&& Faire);
    int longueur_;
    TFiltre* filtre_;
};

} // namespace qv
