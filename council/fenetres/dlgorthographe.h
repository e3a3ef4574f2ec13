#pragma once
// The spell check of the comment windows: each unknown word shown in its
// text with the checker's suggestions, and "Remplacer", "Ignorer",
// "Ignorer tout", "Terminer". VerifierOrthographe runs the whole check over
// a window's memos, in their order.
#include "council/verificationorthographe.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace qv {

class TdlgOrthographe : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgOrthographe(QWidget* AOwner = nullptr);

    // Shows Texte with Mot marked and waits for the user's choice.
    DecisionOrthographe Demander(const QString& Texte, const MotInconnu& Mot, const QStringList& Suggestions);

    QTextEdit* mTexte = nullptr;
    QLineEdit* edRemplacement = nullptr;
    QListWidget* lbSuggestions = nullptr;
    QPushButton* btnRemplacer = nullptr;
    QPushButton* btnIgnorer = nullptr;
    QPushButton* btnIgnorerTout = nullptr;
    QPushButton* btnTerminer = nullptr;

protected:
    void reject() override;

private:
    DecisionOrthographe decision_;
};

// Every memo's text through the check, in order, each given back cut at
// its first paragraph end; then "Vérification grammaticale et
// orthographique terminée.". Without a French dictionary: a clear message
// and the texts unchanged. A failure on the way is reported after
// PrefixeErreur; the texts already given back keep their corrections.
void VerifierOrthographe(QWidget* Parent, const QList<QPlainTextEdit*>& Memos, const QString& PrefixeErreur);

} // namespace qv
