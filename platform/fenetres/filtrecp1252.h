#pragma once
// Keeps the text of an edit box within what a Windows-1252 file holds, on
// every road in: keys, input methods, paste (the context menu's too), drop,
// and the texts the program puts there (a bank choice, a spell-check
// replacement). What arrives goes through NormaliserCp1252 before anything
// else sees it, so a box's own rules (a length limit) judge the text that
// will be stored, and a character that would reach the disk as "?" never
// shows.
#include <QString>
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace qv {

// On a one-line box, the validator every change of its text passes
// through, the user's and the program's: it never refuses, it mends.
class TFiltreCp1252 : public QValidator
{
    Q_OBJECT

public:
    explicit TFiltreCp1252(QObject* Parent);
    State validate(QString& Texte, int& Position) const override;

    // A length limit judged on the text once kept (-1: none): what goes
    // past it is cut from what was just added, as a maximum length cuts
    // it. A plain maximum length would cut the text as it arrives, before
    // the filter: a name pasted with its accents decomposed would lose its
    // tail although it fits once composed.
    int Longueur() const { return longueur_; }
    void DefinirLongueur(int Longueur)
    {
        longueur_ = Longueur;
        saisieSeule_ = false;
    }
    // A limit that binds only what the user adds, cut the same way, never
    // below the length the box holds when the edit begins: a longer text
    // the program shows stays whole, and may shrink but not grow. An undo
    // or a redo gives back a text the box held, and passes whole.
    void DefinirLongueurSaisie(int Longueur)
    {
        longueur_ = Longueur;
        saisieSeule_ = true;
    }
    // Whether an edit the limit refuses whole beeps, as a limited field
    // does; a box in place of a plain maximum length is silent, as that is.
    // An edit that loses a character the code page cannot hold (replaced
    // by its nearest letter or removed) beeps in every box: what the box
    // keeps is not what was typed or pasted. Once for one edit.
    void DefinirBipRefus(bool Bip) { bipRefus_ = Bip; }

    // Watches the box's roads in, so that the user's edits keep what a
    // maximum length keeps: the undo history (Ctrl+Z takes back a cut or
    // mended paste, selection included), the modified flag, and silence for
    // an edit refused whole (a key in a full box emits neither textEdited nor
    // textChanged). A validator that changed the text would make the box set
    // it anew, which empties its history and announces a change even when
    // nothing was added; so an edit to mend is refused, the box puts its
    // text back by its own undo, and the edit is made again as kept, as one
    // edit of the user's, once the box has handled the event that brought
    // it. Attach it before the window installs its own filters: a filter
    // installed before it would not see an event it hands the box itself.
    void Surveiller();

signals:
    // An edit of the user's that the limit refused whole: nothing of what
    // it brought fits (a key in a full box).
    void AjoutRefuse();

protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    QLineEdit* Boite() const;
    // The limit that binds a text now (-1: none), the box holding Avant
    // characters before the user's edit (-1: no edit of the user's).
    int LimitePour(qsizetype Avant) const;
    // Whether a text arriving in the box may need mending or cutting.
    bool AGarder(const QLineEdit* Edition, const QString& Arrivee) const;
    // The box's own context menu, waited for; its undo and redo give back
    // what the box held, out of the limit's reach.
    void OuvrirMenu(QLineEdit* Edition, const QPoint& Position);
    // Makes the edit refused again, as kept, from the text put back;
    // whether the limit refused it whole.
    bool Reprendre(QLineEdit* Edition);

    int longueur_ = -1;
    bool saisieSeule_ = false;
    // While the box handles an edit of the user's, the length it held
    // before it (-1: none). Given back on every way out of the edit, an
    // exception from a slot included: the application's net goes on after
    // it, and an edit left in progress would refuse every later one whole.
    qsizetype avantSaisie_ = -1;
    // An undo or a redo chosen from the menu: no limit judges it.
    bool retour_ = false;
    // The text that edit keeps, once refused, and whether the limit cut it.
    mutable QString reprise_;
    mutable bool aReprendre_ = false;
    mutable bool coupe_ = false;
    // That edit lost a character the code page cannot hold.
    mutable bool altere_ = false;
    bool bipRefus_ = false;
};

// Attaches the filter, watching the box. A line edit that already has a
// validator (the number box inside a spin box or a date box) keeps it: it
// takes no free text.
void LimiterACp1252(QLineEdit* Edition);
// The same with a length limit, in place of QLineEdit::setMaxLength; a box
// already filtered keeps its filter and takes the limit.
void LimiterACp1252(QLineEdit* Edition, int Longueur);
// The length limit of a box, wherever it is kept.
int LongueurLimite(const QLineEdit* Edition);
// On a memo, the filter mends the document as soon as it changes, before
// the handlers connected after it see the text: attach it first. An edit
// of the user's that loses a character beeps, as on a line.
void LimiterACp1252(QPlainTextEdit* Edition);
// Whether the filter above beeped for the edit being judged now, for a
// limit that judges the same edit after it (and would beep for it again);
// asking forgets it.
bool BipDejaDonne(QPlainTextEdit* Edition);
// Every line edit and memo of a window, as they are when it is called.
void LimiterACp1252Enfants(QWidget* Fenetre);

// A memo's text as it is held: QPlainTextEdit::toPlainText turns the
// no-break space into a blank, which would lose it on the way to the file.
QString TexteBrut(const QPlainTextEdit* Edition);

} // namespace qv
