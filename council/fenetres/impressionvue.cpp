#include "council/fenetres/impressionvue.h"

#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <QLabel>

namespace qv {

bool ImprimerSurImprimante(const std::function<bool(TTravailImpression&)>& Action)
{
    if (Imprimante)
        return Action(*Imprimante);
    TTravailImprimante defaut;
    Imprimante = &defaut;
    const bool fait = Action(defaut);
    Imprimante = nullptr;
    return fait;
}

void MontrerNoticeImpression(QWidget* Proprietaire, const QString& Ligne1, const QString& Ligne2)
{
    if (!DlgImprimerTout)
        DlgImprimerTout = new TDlgImprimerTout(Proprietaire);
    DlgImprimerTout->Label1->setText(Ligne1);
    DlgImprimerTout->Label2->setText(Ligne2);
    DlgImprimerTout->show();
    TraiterNoticeImpression();
}

void FermerNoticeImpression()
{
    if (DlgImprimerTout)
        DlgImprimerTout->hide();
}

void TraiterNoticeImpression()
{
    QApplication::processEvents();
}

} // namespace qv
