/*
 * Runs a spelling check over several memos and asks the user about one unknown word at a time.
 * VerifierOrthographe creates the checker, copies the memo texts and passes them to VerifierTextes
 * with two callbacks: one shows the modal dialog and returns its decision, the other puts a text
 * back into its memo. One dialog object serves the whole run; Demander refills it for each
 * question, and the buttons or reject() leave the answer in decision_.
 */
#include "council/fenetres/dlgorthographe.h"

#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "platform/fenetres/sablier.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace qv {

TdlgOrthographe::TdlgOrthographe(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("dlgOrthographe"));
    setModal(true);
    setWindowTitle(QStringLiteral("Vérification orthographique"));
    auto* grille = new QGridLayout(this);
    grille->addWidget(new QLabel(QStringLiteral("Mot inconnu dans le texte :"), this), 0, 0, 1, 2);
    mTexte = new QTextEdit(this);
    mTexte->setObjectName(QStringLiteral("mTexte"));
    mTexte->setReadOnly(true);
    mTexte->setMinimumSize(380, 90);
    mTexte->setMaximumHeight(140);
    grille->addWidget(mTexte, 1, 0, 1, 2);
    grille->addWidget(new QLabel(QStringLiteral("Remplacer par :"), this), 2, 0);
    edRemplacement = new QLineEdit(this);
    edRemplacement->setObjectName(QStringLiteral("edRemplacement"));
    // A suggestion or a word typed here goes into a comment.
    LimiterACp1252(edRemplacement);
    grille->addWidget(edRemplacement, 3, 0);
    grille->addWidget(new QLabel(QStringLiteral("Suggestions :"), this), 4, 0);
    lbSuggestions = new QListWidget(this);
    lbSuggestions->setObjectName(QStringLiteral("lbSuggestions"));
    grille->addWidget(lbSuggestions, 5, 0);
    auto* boutons = new QVBoxLayout;
    btnRemplacer = new QPushButton(QStringLiteral("Remplacer"), this);
    btnRemplacer->setObjectName(QStringLiteral("btnRemplacer"));
    btnIgnorer = new QPushButton(QStringLiteral("Ignorer"), this);
    btnIgnorer->setObjectName(QStringLiteral("btnIgnorer"));
    btnIgnorerTout = new QPushButton(QStringLiteral("Ignorer tout"), this);
    btnIgnorerTout->setObjectName(QStringLiteral("btnIgnorerTout"));
    btnTerminer = new QPushButton(QStringLiteral("Terminer"), this);
    btnTerminer->setObjectName(QStringLiteral("btnTerminer"));
    for (QPushButton* b : {btnRemplacer, btnIgnorer, btnIgnorerTout, btnTerminer}) {
        // With auto-default off, Enter goes to the default button, Remplacer, even when another
        // button has the focus.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    btnRemplacer->setDefault(true);
    boutons->addStretch();
    grille->addLayout(boutons, 3, 1, 3, 1);

    // The buttons read only edRemplacement, so a chosen suggestion has to be copied there first.
    connect(lbSuggestions, &QListWidget::currentTextChanged, edRemplacement, &QLineEdit::setText);
    connect(lbSuggestions, &QListWidget::itemDoubleClicked, btnRemplacer, &QPushButton::click);
    const auto choisir = [this](DecisionOrthographe::Genre Genre) {
        // decision_ is filled before accept(), which ends the exec() in Demander. The replacement
        // text is stored for every button, so Choix must be read first.
        decision_.Choix = Genre;
        decision_.Remplacement = edRemplacement->text();
        accept();
    };
    connect(btnRemplacer, &QPushButton::clicked, this, [choisir] { choisir(DecisionOrthographe::Remplacer); });
    connect(btnIgnorer, &QPushButton::clicked, this, [choisir] { choisir(DecisionOrthographe::Ignorer); });
    connect(btnIgnorerTout, &QPushButton::clicked, this, [choisir] { choisir(DecisionOrthographe::IgnorerTout); });
    connect(btnTerminer, &QPushButton::clicked, this, [choisir] { choisir(DecisionOrthographe::Terminer); });
}

// Escape and the title bar's close button both arrive here through QDialog.
void TdlgOrthographe::reject()
{
    // Closing the window ends the check, as "Terminer" does.
    decision_.Choix = DecisionOrthographe::Terminer;
    QDialog::reject();
}

DecisionOrthographe TdlgOrthographe::Demander(const QString& Texte, const MotInconnu& Mot,
                                              const QStringList& Suggestions)
{
    mTexte->setPlainText(Texte);
    QTextCursor curseur(mTexte->document());
    // Debut and Longueur count characters in Texte: with Debut 4 and Longueur 5 the selection runs
    // from position 4 to 9, covering characters 4 to 8.
    curseur.setPosition(int(Mot.Debut));
    curseur.setPosition(int(Mot.Debut + Mot.Longueur), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(Qt::red);
    format.setFontWeight(QFont::Bold);
    curseur.mergeCharFormat(format);
    lbSuggestions->clear();
    lbSuggestions->addItems(Suggestions);
    // Set after the list is cleared, because losing the current row sends an empty text to this
    // field. Without suggestions the unknown word itself is offered for correction.
    edRemplacement->setText(Suggestions.isEmpty() ? Mot.Mot : Suggestions.first());
    if (!Suggestions.isEmpty())
        lbSuggestions->setCurrentRow(0);
    // Reset before each question so that the previous word's answer cannot be returned again.
    decision_ = DecisionOrthographe{DecisionOrthographe::Terminer, {}};
    exec();
    return decision_;
}

void VerifierOrthographe(QWidget* Parent, const QList<QPlainTextEdit*>& Memos, const QString& PrefixeErreur)
{
    std::unique_ptr<IOrthographe> orthographe;
    {
        // The block destroys sablier before the dialog opens.
        TSablier sablier;
        try {
            orthographe = CreerOrthographe();
        } catch (const std::exception& erreur) {
            SignalerErreur(PrefixeErreur, QString::fromUtf8(erreur.what()));
            return;
        }
    }
    if (!orthographe) {
        AfficherMessage(TypeMessage::Erreur, kDictionnaireAbsent, BoutonsMessage::Ok, Parent);
        return;
    }
    // Same order as Memos, since the write-back callback uses its index on that list: Indice 1 is
    // Memos[1].
    QStringList textes;
    for (QPlainTextEdit* memo : Memos)
        textes.append(TexteBrut(memo));
    try {
        TdlgOrthographe dialogue(Parent);
        VerifierTextes(
            *orthographe, textes,
            [&dialogue](const QString& Texte, const MotInconnu& Mot, const QStringList& Suggestions) {
                return dialogue.Demander(Texte, Mot, Suggestions);
            },
            [&Memos](int Indice, const QString& Texte) {
                // setPlainText drops the undo history and moves the cursor, so an unchanged memo
                // is left alone.
                if (TexteBrut(Memos[Indice]) != Texte)
                    Memos[Indice]->setPlainText(Texte);
            });
    } catch (const std::exception& erreur) {
        // Nothing is rolled back: texts already written stay in their memos, and the closing
        // message is skipped.
        SignalerErreur(PrefixeErreur, QString::fromUtf8(erreur.what()));
        return;
    }
    AfficherMessage(TypeMessage::Information, kVerificationTerminee, BoutonsMessage::Ok, Parent);
}

} // namespace qv
