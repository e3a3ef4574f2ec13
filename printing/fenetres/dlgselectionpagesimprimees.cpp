#include "printing/fenetres/dlgselectionpagesimprimees.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

QPointer<TDlgSelectionPagesImprimees> DlgSelectionPagesImprimees;

TDlgSelectionPagesImprimees::TDlgSelectionPagesImprimees(QWidget* AOwner) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Impression des bulletins sur 2 pages A4"));
    auto* groupe = new QGroupBox(QStringLiteral(" Pages à imprimer "), this);
    RadioButton1 = new QRadioButton(QStringLiteral("Les deux pages"), groupe);
    RadioButton2 = new QRadioButton(QStringLiteral("Seulement la première page"), groupe);
    RadioButton3 = new QRadioButton(QStringLiteral("Seulement la seconde page"), groupe);
    RadioButton1->setChecked(true);
    auto* dansGroupe = new QVBoxLayout(groupe);
    dansGroupe->addWidget(RadioButton1);
    dansGroupe->addWidget(RadioButton2);
    dansGroupe->addWidget(RadioButton3);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Escape rejects a QDialog already, as the cancel key does.
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(btnOK);
    boutons->addWidget(btnAnnuler);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(groupe);
    disposition->addLayout(boutons);
}

} // namespace qv
