/*
 * Builds the row of buttons that small dialogs share and hands the two validation buttons back to
 * the caller.
 */
#include "base/fenetres/boutonsvalidation.h"

#include "base/fenetres/outilsfenetres.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace qv {

// The layout has no parent yet and neither validation button is connected: the caller must install
// the one and wire the others.
QHBoxLayout* LigneBoutonsValidation(QWidget* Parent, QPushButton*& OK, QPushButton*& Annuler)
{
    auto* boutons = new QHBoxLayout;
    AjouterBoutonAide(Parent, boutons);
    boutons->addStretch();
    OK = new QPushButton(Parent->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), Parent);
    OK->setObjectName(QStringLiteral("btnOK"));
    Annuler = new QPushButton(Parent->style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                              Parent);
    Annuler->setObjectName(QStringLiteral("btnAnnuler"));
    for (QPushButton* bouton : {OK, Annuler}) {
        bouton->setAutoDefault(false);
        boutons->addWidget(bouton);
    }
    return boutons;
}

} // namespace qv
