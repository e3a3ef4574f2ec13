#pragma once
// The page question of a chart print: pages 1 to 1 on the printer chosen
// in the set-up.
#include "council/graphes/choixpagesimpression.h"

namespace qv {

class ChoixPagesImpressionQt : public IChoixPagesImpression
{
public:
    bool Demander(int& De, int& A) override;
};

void InstallerChoixPagesImpressionQt();

} // namespace qv
