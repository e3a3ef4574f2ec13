#include "shell/fenetres/plagepagesqt.h"

#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace qv {

bool PlagePagesImpressionQt::Demander(int Min, int Max, int& De, int& A)
{
    auto* travail = dynamic_cast<TTravailImprimante*>(Imprimante);
    if (!travail) {
        // A PDF file: every page, the file already chosen.
        De = Min;
        A = Max;
        return true;
    }
    QPrintDialog dialogue(&travail->Imprimante(), QApplication::activeWindow());
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogue.setMinMax(Min, std::max(Min, Max));
    dialogue.setFromTo(Min, std::max(Min, Max));
    if (dialogue.exec() != QDialog::Accepted)
        return false;
    if (travail->Imprimante().printRange() == QPrinter::PageRange) {
        De = travail->Imprimante().fromPage();
        A = travail->Imprimante().toPage();
    } else {
        De = Min;
        A = Max;
    }
    return true;
}

void InstallerImpressionQt()
{
    InstallerPlagePagesImpression(std::make_unique<PlagePagesImpressionQt>());
    InstallerFenetresImpression(std::make_unique<TFenetresImpressionQt>());
}

} // namespace qv
