#include "platform/fenetres/filtrecp1252.h"

#include "platform/cp1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace qv {

TFiltreCp1252::TFiltreCp1252(QObject* Parent)
    : QValidator(Parent)
{
}

QValidator::State TFiltreCp1252::validate(QString& Texte, int& Position) const
{
    QString propre = NormaliserCp1252(Texte);
    if (propre != Texte) {
        // The caret stays after what was typed, less what was removed before it.
        Position = static_cast<int>(
            std::min(NormaliserCp1252(Texte.left(Position)).size(), propre.size()));
    }
    if (longueur_ >= 0 && propre.size() > longueur_) {
        // What was added ends at the caret: its end goes, the text after
        // the caret stays.
        const qsizetype exces = propre.size() - longueur_;
        if (Position >= exces) {
            propre.remove(Position - exces, exces);
            Position -= static_cast<int>(exces);
        } else {
            propre.truncate(longueur_);
            Position = std::min(Position, longueur_);
        }
    }
    if (propre != Texte)
        Texte = propre;
    return Acceptable;
}

void LimiterACp1252(QLineEdit* Edition)
{
    if (Edition == nullptr || Edition->validator() != nullptr)
        return;
    Edition->setValidator(new TFiltreCp1252(Edition));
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

void LimiterACp1252(QPlainTextEdit* Edition)
{
    // Once: a memo attached by its class may be attached again with its window.
    static const char* const kAttache = "qvFiltreCp1252";
    if (Edition == nullptr || Edition->property(kAttache).toBool())
        return;
    Edition->setProperty(kAttache, true);
    QObject::connect(Edition, &QPlainTextEdit::textChanged, Edition, [Edition] {
        const QString texte = TexteBrut(Edition);
        const QString propre = NormaliserCp1252(texte);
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
        const QSignalBlocker bloqueur(Edition);
        QTextCursor curseur(Edition->document());
        curseur.joinPreviousEditBlock();
        curseur.setPosition(static_cast<int>(debut));
        curseur.setPosition(static_cast<int>(texte.size() - fin), QTextCursor::KeepAnchor);
        curseur.insertText(propre.mid(debut, propre.size() - fin - debut));
        curseur.endEditBlock();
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
