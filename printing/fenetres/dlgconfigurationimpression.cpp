/*
 * Lets the user pick the device that later prints go to and edit the paper of a system printer.
 * The combo holds the pending choice: each change of it updates the paper button and the PDF note,
 * and nothing reaches the run's choice until OK hands the name to ChoisirImprimante. The paper
 * dialog works directly on the set-up shared by the jobs, not on a copy.
 */
#include "printing/fenetres/dlgconfigurationimpression.h"

#include "platform/fenetres/taillefenetre.h"
#include "printing/fenetres/choiximprimante.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

TDlgConfigurationImpression::TDlgConfigurationImpression(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgConfigurationImpression"));
    setWindowTitle(QStringLiteral("Configuration de l'impression"));
    cbImprimantes = new QComboBox(this);
    cbImprimantes->setObjectName(QStringLiteral("cbImprimantes"));
    cbImprimantes->addItems(ListeImprimantes());
    // findText gives -1 when the name is not in the list, for instance if a printer went away
    // between the two queries; the first entry is selected then, so the combo is never without a
    // selection.
    cbImprimantes->setCurrentIndex(std::max(0, cbImprimantes->findText(ImprimanteChoisie())));
    cbImprimantes->setMinimumWidth(260);
    btnMiseEnPage = new QPushButton(QStringLiteral("&Papier..."), this);
    btnMiseEnPage->setObjectName(QStringLiteral("btnMiseEnPage"));
    lbPdf = new QLabel(QStringLiteral("Chaque impression est enregistrée dans un fichier PDF, "
                                      "proposé dans le dossier Documents."),
                       this);
    lbPdf->setWordWrap(true);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);

    auto* choix = new QHBoxLayout;
    choix->addWidget(cbImprimantes, 1);
    choix->addWidget(btnMiseEnPage);
    auto* formulaire = new QFormLayout;
    formulaire->addRow(QStringLiteral("Imprimante :"), choix);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(btnOK);
    boutons->addWidget(btnAnnuler);
    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(formulaire);
    disposition->addWidget(lbPdf);
    disposition->addStretch();
    disposition->addLayout(boutons);

    // Connected after the list is filled and its entry selected, so the handler never runs while
    // the button and the label it uses are still null. The call that ends the constructor sets
    // their first state.
    connect(cbImprimantes, &QComboBox::currentIndexChanged, this, &TDlgConfigurationImpression::cbImprimantesChange);
    connect(btnMiseEnPage, &QPushButton::clicked, this, &TDlgConfigurationImpression::btnMiseEnPageClick);
    connect(btnOK, &QPushButton::clicked, this, &TDlgConfigurationImpression::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    cbImprimantesChange();
}

void TDlgConfigurationImpression::cbImprimantesChange()
{
    // The PDF entry is known by its text alone. It has no system printer behind it, hence no paper
    // to set up here.
    const bool pdf = cbImprimantes->currentText() == kImprimantePdf;
    btnMiseEnPage->setEnabled(!pdf);
    lbPdf->setVisible(pdf);
    // Comes last because showing or hiding the note changes the height the layout needs.
    RetaillerFenetre(this);
}

void TDlgConfigurationImpression::btnMiseEnPageClick()
{
    // The paper of the printer in the list; only the OK makes it the
    // choice, so "Annuler" keeps the printer chosen before.
    QPageSetupDialog dialogue(&ReglagesImprimante(cbImprimantes->currentText()), this);
    dialogue.exec();
}

void TDlgConfigurationImpression::btnOKClick()
{
    // Only the name is kept. ImprimanteChoisie checks it against the offered printers at each use,
    // so a printer removed later falls back to the default one.
    ChoisirImprimante(cbImprimantes->currentText());
    accept();
}

} // namespace qv
