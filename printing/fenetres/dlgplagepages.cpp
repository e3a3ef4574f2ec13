/*
 * Asks which pages of a run to print and returns them as an ordered range. DemanderPlagePages
 * builds the dialog for one question, and De and A turn the radio buttons and the two spin boxes
 * into bounds that always lie within the limits given to the constructor.
 */
#include "printing/fenetres/dlgplagepages.h"

#include "base/fenetres/outilsfenetres.h"
#include "printing/fenetres/choiximprimante.h"

#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// An upper limit below the lower one is raised to it: Min 1 and Max 0 give the single page 1..1.
TDlgPlagePages::TDlgPlagePages(QWidget* AOwner, int Min, int Max)
    : QDialog(AOwner), min_(Min), max_(std::max(Min, Max))
{
    setObjectName(QStringLiteral("DlgPlagePages"));
    setWindowTitle(QStringLiteral("Imprimer"));
    lbImprimante = new QLabel(QStringLiteral("Imprimante : ") + ImprimanteChoisie(), this);
    auto* groupe = new QGroupBox(QStringLiteral(" Pages à imprimer "), this);
    rbToutes = new QRadioButton(QStringLiteral("&Toutes les pages"), groupe);
    rbPages = new QRadioButton(QStringLiteral("&Pages de"), groupe);
    rbToutes->setChecked(true);
    edDe = new QSpinBox(groupe);
    edA = new QSpinBox(groupe);
    for (QSpinBox* e : {edDe, edA})
        e->setRange(min_, max_);
    // Set after the range, since a spin box clamps its value to the range it has at the time, 99
    // at most by default. Set before the signals are connected, so that these first values don't
    // select the page range.
    edDe->setValue(min_);
    edA->setValue(max_);
    auto* a = new QLabel(QStringLiteral("à"), groupe);
    auto* grille = new QGridLayout(groupe);
    grille->addWidget(rbToutes, 0, 0, 1, 4);
    grille->addWidget(rbPages, 1, 0);
    grille->addWidget(edDe, 1, 1);
    grille->addWidget(a, 1, 2);
    grille->addWidget(edA, 1, 3);
    // Typing a bound chooses the range.
    for (QSpinBox* e : {edDe, edA})
        connect(e, &QSpinBox::valueChanged, rbPages, [this] { rbPages->setChecked(true); });

    QBoxLayout* boutons = RangeeOkAnnuler(this, btnOK, btnAnnuler);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(lbImprimante);
    disposition->addWidget(groupe);
    disposition->addLayout(boutons);
}

int TDlgPlagePages::De() const
{
    // The bounds may be typed in either order: 7 and 3 give De 3 and A 7. With all pages chosen,
    // the spin boxes are ignored whatever they hold.
    return rbPages->isChecked() ? std::min(edDe->value(), edA->value()) : min_;
}

int TDlgPlagePages::A() const
{
    return rbPages->isChecked() ? std::max(edDe->value(), edA->value()) : max_;
}

// De and A are written only on acceptance; after a refusal the caller's values are unchanged.
bool DemanderPlagePages(int Min, int Max, int& De, int& A)
{
    TDlgPlagePages dialogue(QApplication::activeWindow(), Min, Max);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    De = dialogue.De();
    A = dialogue.A();
    return true;
}

} // namespace qv
