/*
 * Turns a message type and a button set into a Qt box with French labels, then turns the button
 * chosen into the program's own answer. Afficher has CreerBoiteMessage build the box, runs it and
 * maps the result; nothing is kept between calls. A new button needs both its label in the builder
 * and its case in Afficher, or its answer falls to Ok.
 */
#include "platform/fenetres/boitemessageqt.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace qv {

int LargeurTitreBoite(const QString& Titre, const QFont& Police)
{
    QFont titre(Police);
    titre.setBold(true);
    // In pixels: a bold title 200 wide asks for a box of 350.
    return QFontMetrics(titre).horizontalAdvance(Titre) + 150;
}

std::unique_ptr<QMessageBox> CreerBoiteMessage(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                                               QWidget* parent)
{
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (type) {
    case TypeMessage::Avertissement:
        icone = QMessageBox::Warning;
        break;
    case TypeMessage::Erreur:
        icone = QMessageBox::Critical;
        break;
    case TypeMessage::Confirmation:
        icone = QMessageBox::Question;
        break;
    case TypeMessage::Information:
        break;
    }
    // Ok alone stays the choice unless a case below replaces it.
    QMessageBox::StandardButtons choix = QMessageBox::Ok;
    switch (boutons) {
    case BoutonsMessage::Ok:
        break;
    case BoutonsMessage::OkAnnuler:
        choix = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case BoutonsMessage::OuiNon:
        choix = QMessageBox::Yes | QMessageBox::No;
        break;
    case BoutonsMessage::OuiNonAnnuler:
        choix = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case BoutonsMessage::OuiNonAbandonner:
        choix = QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort;
        break;
    }
    auto boite = std::make_unique<QMessageBox>(icone, TitreMessage(type), texte, choix, parent);
    // button() gives null for a button the box was not built with, so each label is set only where
    // its button exists.
    if (auto* b = boite->button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Oui"));
    if (auto* b = boite->button(QMessageBox::No))
        b->setText(QStringLiteral("&Non"));
    if (auto* b = boite->button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annuler"));
    if (auto* b = boite->button(QMessageBox::Abort))
        b->setText(QStringLiteral("&Abandonner"));
    // A short text makes a box narrower than its title, which the frame then
    // cuts: the box is kept as wide as the title and the frame's own buttons.
    if (auto* grille = qobject_cast<QGridLayout*>(boite->layout()))
        grille->addItem(new QSpacerItem(LargeurTitreBoite(boite->windowTitle(), boite->font()), 0,
                                        QSizePolicy::Minimum, QSizePolicy::Fixed),
                        grille->rowCount(), 0, 1, grille->columnCount());
    return boite;
}

ReponseMessage BoiteMessageQt::Afficher(TypeMessage type, const QString& texte, BoutonsMessage boutons,
                                        QWidget* parent)
{
    // Owned here, so the box is destroyed on return even when parent lives on.
    const auto boite = CreerBoiteMessage(type, texte, boutons, parent);
    switch (boite->exec()) {
    case QMessageBox::Yes:
        return ReponseMessage::Oui;
    case QMessageBox::No:
        return ReponseMessage::Non;
    // Escape also ends here when the box has a Cancel button.
    case QMessageBox::Cancel:
        return ReponseMessage::Annuler;
    case QMessageBox::Abort:
        return ReponseMessage::Abandonner;
    // Takes the Ok button and any result not named above.
    default:
        return ReponseMessage::Ok;
    }
}

} // namespace qv
