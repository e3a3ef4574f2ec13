/*
 * Forwards the progress text to the printing notice, and drops it when that dialog is missing or
 * hidden.
 */
#include "printing/fenetres/noticebulletinqt.h"

#include "printing/fenetres/dlgimprimertout.h"

#include <QLabel>

namespace qv {

void TNoticeBulletinQt::AfficherEleve(const QString& Texte)
{
    if (DlgImprimerTout && DlgImprimerTout->isVisible())
        DlgImprimerTout->Label2->setText(Texte);
}

} // namespace qv
