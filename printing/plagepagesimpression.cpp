/*
 * Keeps the program's single page-range question, created on first use, and swaps in another
 * implementation on request.
 */
#include "printing/plagepagesimpression.h"

namespace qv {

namespace {
std::unique_ptr<IPlagePagesImpression>& PlageInstallee()
{
    static std::unique_ptr<IPlagePagesImpression> plage = std::make_unique<IPlagePagesImpression>();
    return plage;
}
} // namespace

IPlagePagesImpression& PlagePagesImpression()
{
    return *PlageInstallee();
}

std::unique_ptr<IPlagePagesImpression> InstallerPlagePagesImpression(std::unique_ptr<IPlagePagesImpression> Plage)
{
    auto precedente = std::move(PlageInstallee());
    // The holder was emptied just above; a null Plage refills it with the default.
    PlageInstallee() = Plage ? std::move(Plage) : std::make_unique<IPlagePagesImpression>();
    return precedente;
}

} // namespace qv
