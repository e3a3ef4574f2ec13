/*
 * Shows two lines of progress text and turns a click on its button into a stop request. The dialog
 * neither ends the job nor closes itself: it raises a shared flag, and the print run that owns the
 * job acts on it.
 */
#include "printing/fenetres/dlgimprimertout.h"

#include "printing/pageimpression.h"
#include "printing/travailimpression.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

// Becomes null by itself if the owner window destroys the dialog, so a test for null is enough
// before creating it again.
QPointer<TDlgImprimerTout> DlgImprimerTout;

// With the customised hints only the title bar is asked for, without a close button.
TDlgImprimerTout::TDlgImprimerTout(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Imprimer"));
    setMinimumSize(314, 148);
    auto* cadre = new QFrame(this);
    cadre->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(QStringLiteral("Impression en cours ..."), cadre);
    Label2 = new QLabel(cadre);
    auto* dansCadre = new QVBoxLayout(cadre);
    dansCadre->addWidget(Label1);
    dansCadre->addWidget(Label2);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    auto* disposition = new QVBoxLayout(this);
    disposition->addWidget(cadre);
    disposition->addWidget(btnAnnuler, 0, Qt::AlignHCenter);
    connect(btnAnnuler, &QPushButton::clicked, this, &TDlgImprimerTout::btnAnnulerClick);
}

void TDlgImprimerTout::btnAnnulerClick()
{
    // Only a job that is printing can be cancelled; the run sees the flag
    // at its next page and aborts the job.
    if (Imprimante && Imprimante->EnCours())
        ImpressionAnnulee = true;
}

} // namespace qv
