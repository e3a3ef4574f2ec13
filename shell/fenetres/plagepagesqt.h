#pragma once
// The page-range question of the grid prints, asked when they go to a
// system printer; and the installation of the print dispatcher's windows.
#include "printing/plagepagesimpression.h"

namespace qv {

class PlagePagesImpressionQt : public IPlagePagesImpression
{
public:
    bool Demander(int Min, int Max, int& De, int& A) override;
};

// The grid prints' page question and the dispatcher's windows.
void InstallerImpressionQt();

} // namespace qv
