#pragma once
// The page-range question a grid print asks before it prints: the standard
// print dialog on pages 1 to N. It is a window, so the grid printers ask it
// through this interface, which the shell installs; until then (and in the
// model's tests) every page is printed without a question.
#include <memory>

namespace qv {

class IPlagePagesImpression
{
public:
    virtual ~IPlagePagesImpression() = default;
    // Offers pages Min..Max, all chosen; false when refused.
    virtual bool Demander(int Min, int Max, int& De, int& A)
    {
        De = Min;
        A = Max;
        return true;
    }
};

IPlagePagesImpression& PlagePagesImpression();
// Installs an implementation (null: the answer without a dialog) and
// returns the previous one.
std::unique_ptr<IPlagePagesImpression> InstallerPlagePagesImpression(std::unique_ptr<IPlagePagesImpression> Plage);

} // namespace qv
