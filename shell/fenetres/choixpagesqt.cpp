#include "shell/fenetres/choixpagesqt.h"

#include "printing/fenetres/dlgplagepages.h"

namespace qv {

bool ChoixPagesImpressionQt::Demander(int& De, int& A)
{
    // The one page of a chart, on the printer chosen in the set-up.
    int de = 1, a = 1;
    if (!DemanderPlagePages(1, 1, de, a))
        return false;
    De = A = 1;
    return true;
}

void InstallerChoixPagesImpressionQt()
{
    InstallerChoixPagesImpression(std::make_unique<ChoixPagesImpressionQt>());
}

} // namespace qv
