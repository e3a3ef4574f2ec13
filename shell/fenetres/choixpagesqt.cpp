#include "shell/fenetres/choixpagesqt.h"

#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace qv {

bool ChoixPagesImpressionQt::Demander(int& De, int& A)
{
    // The printer chosen in the dialog is the one the run prints on.
    auto* travail = dynamic_cast<TTravailImprimante*>(Imprimante);
    QPrinter propre;
    QPrinter& imprimante = travail ? travail->Imprimante() : propre;
    QPrintDialog dialogue(&imprimante, QApplication::activeWindow());
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue.setMinMax(1, 1);
    dialogue.setFromTo(1, 1);
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    De = A = 1;
    return true;
}

void InstallerChoixPagesImpressionQt()
{
    InstallerChoixPagesImpression(std::make_unique<ChoixPagesImpressionQt>());
}

} // namespace qv
