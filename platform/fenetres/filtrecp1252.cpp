#include "platform/fenetres/filtrecp1252.h"

#include "platform/bip.h"
#include "platform/cp1252.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <utility>

namespace qv {

TFiltreCp1252::TFiltreCp1252(QObject* Parent)
    : QValidator(Parent)
{
}

QValidator::State TFiltreCp1252::validate(QString& Texte, int& Position) const
{
    bool altere = false;
    QString propre = NormaliserCp1252(Texte, &altere);
    // Told only for an edit of the user's, which clears it first.
    if (altere)
        altere_ = true;
    if (propre != Texte) {
        // The caret stays after what was typed, less what was removed before it.
        Position = static_cast<int>(
            std::min(NormaliserCp1252(Texte.left(Position)).size(), propre.size()));
    }
    if (const int limite = LimitePour(avantSaisie_); limite >= 0 && propre.size() > limite) {
        // What was added ends at the caret: its end goes, the text after
        // the caret stays.
        const qsizetype exces = propre.size() - limite;
        if (Position >= exces) {
            propre.remove(Position - exces, exces);
            Position -= static_cast<int>(exces);
        } else {
            propre.truncate(limite);
            Position = std::min(Position, limite);
        }
        coupe_ = avantSaisie_ >= 0;
    }
    if (propre == Texte)
        return Acceptable;
    // An edit of the user's (the box keeps no history of a text it was given):
    // refused, so the box takes it back by its own undo, then made again.
    if (const QLineEdit* boite = Boite(); avantSaisie_ >= 0 && boite != nullptr && boite->isUndoAvailable()) {
        reprise_ = propre;
        aReprendre_ = true;
        return Invalid;
    }
    Texte = propre;
    return Acceptable;
}

QLineEdit* TFiltreCp1252::Boite() const { return qobject_cast<QLineEdit*>(parent()); }

void TFiltreCp1252::Surveiller()
{
    QLineEdit* boite = Boite();
    if (boite == nullptr)
        return;
    boite->installEventFilter(this);
    // An editable combo box takes the keys and the input methods for its box.
    if (auto* combo = qobject_cast<QComboBox*>(boite->parentWidget()); combo && combo->lineEdit() == boite)
        combo->installEventFilter(this);
}

int TFiltreCp1252::LimitePour(qsizetype Avant) const
{
    if (longueur_ < 0 || retour_)
        return -1;
    if (!saisieSeule_)
        return longueur_;
    if (Avant < 0)
        return -1;
    return static_cast<int>(std::max<qsizetype>(longueur_, Avant));
}

bool TFiltreCp1252::AGarder(const QLineEdit* Edition, const QString& Arrivee) const
{
    if (Arrivee.isEmpty())
        return false;
    const qsizetype avant = Edition->text().size();
    const int limite = LimitePour(avant);
    return NormaliserCp1252(Arrivee) != Arrivee
        || (limite >= 0 && avant - Edition->selectedText().size() + Arrivee.size() > limite);
}

void TFiltreCp1252::OuvrirMenu(QLineEdit* Edition, const QPoint& Position)
{
    const std::unique_ptr<QMenu> choix(Edition->createStandardContextMenu());
    // The menu's undo and redo are made here in place of the box's own
    // connections, so that the limit knows them for what they are; each is
    // known by the connection it loses (Qt names no item).
    const auto separer = [Edition](QAction* Action, const char* Slot, void (QLineEdit::*Methode)()) {
        return QObject::disconnect(Action, SIGNAL(triggered()), Edition, Slot)
            || QObject::disconnect(Action, &QAction::triggered, Edition, Methode);
    };
    for (QAction* action : choix->actions()) {
        void (QLineEdit::*methode)() = nullptr;
        if (separer(action, SLOT(undo()), &QLineEdit::undo))
            methode = &QLineEdit::undo;
        else if (separer(action, SLOT(redo()), &QLineEdit::redo))
            methode = &QLineEdit::redo;
        else
            continue;
        connect(action, &QAction::triggered, Edition, [this, Edition, methode] {
            const QScopedValueRollback retour(retour_, true);
            (Edition->*methode)();
        });
    }
    choix->exec(Position);
}

bool TFiltreCp1252::eventFilter(QObject* Objet, QEvent* Evenement)
{
    QLineEdit* boite = Boite();
    if (boite == nullptr || avantSaisie_ >= 0 || boite->isReadOnly())
        return false;
    // The text each road brings; the context menu's paste is chosen later.
    QString arrivee;
    bool menu = false;
    switch (Evenement->type()) {
    case QEvent::KeyPress: {
        const auto* touche = static_cast<QKeyEvent*>(Evenement);
        // An undo or a redo brings nothing: it gives back what the box held.
        if (touche->matches(QKeySequence::Paste))
            arrivee = QGuiApplication::clipboard()->text();
        else if (!touche->matches(QKeySequence::Undo) && !touche->matches(QKeySequence::Redo))
            arrivee = touche->text();
        break;
    }
    case QEvent::InputMethod:
        arrivee = static_cast<QInputMethodEvent*>(Evenement)->commitString();
        break;
    case QEvent::Drop:
        if (const QMimeData* donnees = static_cast<QDropEvent*>(Evenement)->mimeData())
            arrivee = donnees->text();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(Evenement)->button() == Qt::MiddleButton)
            arrivee = QGuiApplication::clipboard()->text(QClipboard::Selection);
        break;
    case QEvent::ContextMenu:
        menu = Objet == boite && boite->contextMenuPolicy() == Qt::DefaultContextMenu;
        break;
    default:
        break;
    }
    // What needs no mending goes its usual way.
    if (!menu && !AGarder(boite, arrivee))
        return false;
    {
        // The box (and its filter with it) may close on what the event did.
        const QPointer<QObject> present(this);
        // What an edit cut short by an exception left is dropped here.
        avantSaisie_ = boite->text().size();
        aReprendre_ = false;
        coupe_ = false;
        altere_ = false;
        const auto fin = qScopeGuard([&] {
            if (present)
                avantSaisie_ = -1;
        });
        if (menu) {
            // The box's own menu opens without waiting, so its paste would
            // come after the edit is over: the same menu, waited for.
            OuvrirMenu(boite, static_cast<QContextMenuEvent*>(Evenement)->globalPos());
            Evenement->accept();
        } else {
            Objet->event(Evenement);
        }
        if (!present)
            return true;
    }
    const bool altere = std::exchange(altere_, false);
    const bool refuse = Reprendre(boite);
    // One beep for the edit, whatever the box had to do to it.
    if (altere || (refuse && bipRefus_))
        BipDefaut();
    if (refuse)
        emit AjoutRefuse();
    return true;
}

bool TFiltreCp1252::Reprendre(QLineEdit* Edition)
{
    const bool coupe = std::exchange(coupe_, false);
    if (!std::exchange(aReprendre_, false))
        return false;
    const QString garde = std::exchange(reprise_, QString());
    const QString texte = Edition->text();
    // What the edit replaced, the selection (or the caret) at least; around
    // it, what the filter composed with it (a letter before a combining mark).
    const qsizetype debutChoix = Edition->hasSelectedText() ? Edition->selectionStart() : Edition->cursorPosition();
    const qsizetype finChoix = debutChoix + Edition->selectedText().size();
    qsizetype debut = 0;
    while (debut < debutChoix && debut < garde.size() && texte[debut] == garde[debut])
        ++debut;
    qsizetype fin = 0;
    while (fin < texte.size() - finChoix && fin < garde.size() - debut
           && texte[texte.size() - 1 - fin] == garde[garde.size() - 1 - fin])
        ++fin;
    const QString ajout = garde.mid(debut, garde.size() - fin - debut);
    const qsizetype longueur = texte.size() - fin - debut;
    // Nothing added and nothing replaced: refused whole, as a full box refuses a key.
    if (ajout.isEmpty() && longueur == 0)
        return coupe;
    if (longueur > 0)
        Edition->setSelection(static_cast<int>(debut), static_cast<int>(longueur));
    else
        Edition->setCursorPosition(static_cast<int>(debut));
    Edition->insert(ajout);
    return false;
}

void LimiterACp1252(QLineEdit* Edition)
{
    if (Edition == nullptr || Edition->validator() != nullptr)
        return;
    auto* filtre = new TFiltreCp1252(Edition);
    Edition->setValidator(filtre);
    filtre->Surveiller();
}

void LimiterACp1252(QLineEdit* Edition, int Longueur)
{
    if (Edition == nullptr)
        return;
    LimiterACp1252(Edition);
    auto* filtre = qobject_cast<TFiltreCp1252*>(const_cast<QValidator*>(Edition->validator()));
    if (filtre == nullptr) {
        // A box of another validator takes no free text: its own maximum.
        Edition->setMaxLength(Longueur);
        return;
    }
    filtre->DefinirLongueur(Longueur);
    // The text already there is judged at once, as setMaxLength does.
    if (Edition->text().size() > Longueur)
        Edition->setText(Edition->text().left(Longueur));
}

int LongueurLimite(const QLineEdit* Edition)
{
    if (const auto* filtre = qobject_cast<const TFiltreCp1252*>(Edition->validator()); filtre && filtre->Longueur() >= 0)
        return filtre->Longueur();
    return Edition->maxLength();
}

QString TexteBrut(const QPlainTextEdit* Edition)
{
    QString texte = Edition->document()->toRawText();
    for (QChar& c : texte)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return texte;
}

namespace {
const char* const kBipDonne = "qvBipCp1252Donne";
} // namespace

bool BipDejaDonne(QPlainTextEdit* Edition)
{
    const bool donne = Edition->property(kBipDonne).toBool();
    Edition->setProperty(kBipDonne, false);
    return donne;
}

void LimiterACp1252(QPlainTextEdit* Edition)
{
    // Once: a memo attached by its class may be attached again with its window.
    static const char* const kAttache = "qvFiltreCp1252";
    if (Edition == nullptr || Edition->property(kAttache).toBool())
        return;
    Edition->setProperty(kAttache, true);
    QObject::connect(Edition, &QPlainTextEdit::textChanged, Edition, [Edition] {
        const QString texte = TexteBrut(Edition);
        bool altere = false;
        const QString propre = NormaliserCp1252(texte, &altere);
        if (propre == texte)
            return;
        // Only the stretch that differs is replaced, in the same undo step as
        // the edit that brought it: the caret and the rest of the text stay.
        const qsizetype plusCourt = std::min(texte.size(), propre.size());
        qsizetype debut = 0;
        while (debut < plusCourt && texte[debut] == propre[debut])
            ++debut;
        qsizetype fin = 0;
        while (fin < plusCourt - debut && texte[texte.size() - 1 - fin] == propre[propre.size() - 1 - fin])
            ++fin;
        // An edit of the user's is one the memo can take back; a text the
        // program sets leaves no history.
        const bool saisie = Edition->document()->isUndoAvailable();
        const QSignalBlocker bloqueur(Edition);
        QTextCursor curseur(Edition->document());
        curseur.joinPreviousEditBlock();
        curseur.setPosition(static_cast<int>(debut));
        curseur.setPosition(static_cast<int>(texte.size() - fin), QTextCursor::KeepAnchor);
        curseur.insertText(propre.mid(debut, propre.size() - fin - debut));
        curseur.endEditBlock();
        if (altere && saisie) {
            BipDefaut();
            // Told to a limit judging the same edit after us: one beep for one edit.
            Edition->setProperty(kBipDonne, true);
        }
    });
}

void LimiterACp1252Enfants(QWidget* Fenetre)
{
    for (QLineEdit* ligne : Fenetre->findChildren<QLineEdit*>())
        LimiterACp1252(ligne);
    for (QPlainTextEdit* memo : Fenetre->findChildren<QPlainTextEdit*>())
        LimiterACp1252(memo);
}

} // namespace qv
