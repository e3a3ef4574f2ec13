#pragma once
// The page question of a chart print as the standard print dialog, on the
// run's printer when it prints to one.
#include "council/graphes/choixpagesimpression.h"

namespace qv {

class ChoixPagesImpressionQt : public IChoixPagesImpression
{
public:
    bool Demander(int& De, int& A) override;
};

void InstallerChoixPagesImpressionQt();

} // namespace qv
