#pragma once
// A one-line edit box whose length limit binds what the user adds, never
// what the program shows: a longer text read from a file is shown whole and
// given back whole while nobody edits it (a plain maximum length would cut
// it on the way). A key, a paste, a drop or an input method that would make
// the text longer than the limit is cut at it, as a maximum length cuts
// (what goes is the end of what was added), one undo giving back the text
// before it; one that brings nothing within the limit (a key in a full box)
// is refused whole with a beep, the box saying nothing changed. Deletions,
// undo and redo always pass.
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

private:
    int longueur_;
};

} // namespace qv
