/*
 * Offers three exclusive choices for a two-page report card and keeps no result of its own. The
 * caller runs the dialog, then reads the radio buttons, the first standing for both pages.
 */
#include "printing/fenetres/dlgselectionpagesimprimees.h"

#include "base/fenetres/outilsfenetres.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

// Goes back to null if the owner is destroyed, which tells the caller to create the dialog anew.
QPointer<TDlgSelectionPagesImprimees> DlgSelectionPagesImprimees;

TDlgSelectionPagesImprimees::TDlgSelectionPagesImprimees(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Impression des bulletins sur 2 pages A4"));
    auto* groupe = new QGroupBox(QStringLiteral(" Pages à imprimer "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("Les deux pages"), groupe);
    RadioButton2 = new QRadioButton(QStringLiteral("Seulement la première page"), groupe);
    RadioButton3 = new QRadioButton(QStringLiteral("Seulement la seconde page"), groupe);
    // Set only at construction: as the dialog is kept, later showings start from the buttons as
    // they were left.
    RadioButton1->setChecked(true);
    auto* dansGroupe = new QVBoxLayout(groupe);
    dansGroupe->addWidget(RadioButton1);
    dansGroupe->addWidget(RadioButton2);
    dansGroupe->addWidget(RadioButton3);
    QBoxLayout* boutons = RangeeOkAnnuler(this, btnOK, btnAnnuler);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(groupe);
    disposition->addLayout(boutons);
}

} // namespace qv
