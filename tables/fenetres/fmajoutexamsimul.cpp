/*
 * Offers the periods of the open table to which an exam or a simulation can be tied, and hands the
 * rank of the chosen one to the table window. ModeExamen must be set before the dialog is shown,
 * because the filling done at showing reads it, and OK reads it again to pick the command. Closing
 * clears the global pointer and frees the dialog.
 */
#include "tables/fenetres/fmajoutexamsimul.h"

#include "base/fichiersbase.h"
#include "base/outils.h"
#include "platform/fenetres/taillefenetre.h"
#include "tables/examenssimulations.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace qv {

QPointer<TfmAjoutExamSimul> fmAjoutExamSimul;

TfmAjoutExamSimul::TfmAjoutExamSimul(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmAjoutExamSimul"));
    // The dialog deletes itself once closed, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(270, 284);
    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(12, 10, 246, 32);
    lbInfo->setWordWrap(true);
    lbInfo->setStyleSheet(QStringLiteral("color: #008000;"));
    cbListPer = new QListWidget(this);
    cbListPer->setObjectName(QStringLiteral("cbListPer"));
    cbListPer->setSelectionMode(QAbstractItemView::SingleSelection);
    cbListPer->setGeometry(12, 46, 246, 186);
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(52, 244, 96, 28);
    btnOk->setDefault(true);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setGeometry(160, 244, 96, 28);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { btnAnnulerClick(); });
    // Closing by a button, by Escape or by the title bar ends in finished, so the global pointer
    // is dropped before the deferred deletion.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    CentrerSurEcran(this);
    FormCreate();
}

TfmAjoutExamSimul::~TfmAjoutExamSimul()
{
    FormClose();
}

void TfmAjoutExamSimul::FormCreate()
{
    btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnAnnuler->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

void TfmAjoutExamSimul::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // refilling then would lose the user's choice.
    if (Evenement->spontaneous())
        return;
    FormShow();
}

void TfmAjoutExamSimul::FormShow()
{
    cbListPer->clear();
    // Without an open table the list stays empty, and OK would then pass -1.
    if (!TableauOuvert)
        return;
    const ChoixPeriodesDevoir choix = ChoisirPeriodesDevoir(*TableauOuvert, ModeExamen);
    setWindowTitle(choix.Titre);
    lbInfo->setText(choix.Info);
    cbListPer->addItems(choix.Periodes);
    if (cbListPer->count() > 0)
        cbListPer->setCurrentRow(0);
}

// The current item can stay current after it is deselected, so its selection is tested as well. A
// failure of the base files is reported and still closes the dialog.
void TfmAjoutExamSimul::btnOkClick()
try {
    // The rank among the periods of that kind; -1 when nothing is chosen.
    const int choix = cbListPer->currentItem() && cbListPer->currentItem()->isSelected() ? cbListPer->currentRow() : -1;
    if (fmTableau) {
        if (ModeExamen)
            fmTableau->AjouterDevoirExamen(choix);
        else
            fmTableau->AjouterDevoirSimulation(choix);
    }
    close();
} catch (const ErreurFichierBase& erreur) {
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    close();
}

void TfmAjoutExamSimul::btnAnnulerClick()
{
    close();
}

// Runs at finished and again from the destructor. The comparison makes the second call harmless
// and spares the pointer if it already designates another dialog.
void TfmAjoutExamSimul::FormClose()
{
    if (fmAjoutExamSimul == this)
        fmAjoutExamSimul = nullptr;
}

} // namespace qv
