#include "shell/fenetres/plagepagesqt.h"

#include "printing/fenetres/dlgplagepages.h"
#include "printing/fenetres/fenetresimpressionqt.h"
#include "printing/fenetres/noticebulletinqt.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

namespace qv {

bool PlagePagesImpressionQt::Demander(int Min, int Max, int& De, int& A)
{
    if (!dynamic_cast<TTravailImprimante*>(Imprimante)) {
        // A PDF file: every page, the file already chosen.
        De = Min;
        A = Max;
        return true;
    }
    // Not the system's print dialog: its own printer list would let the
    // run print elsewhere than the printer chosen in the set-up.
    return DemanderPlagePages(Min, Max, De, A);
}

void InstallerImpressionQt()
{
    InstallerPlagePagesImpression(std::make_unique<PlagePagesImpressionQt>());
    InstallerFenetresImpression(std::make_unique<TFenetresImpressionQt>());
    InstallerNoticeBulletin(std::make_unique<TNoticeBulletinQt>());
}

} // namespace qv
