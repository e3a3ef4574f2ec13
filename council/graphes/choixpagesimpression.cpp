/*
 * Holds the one installed print question and asks it once per run; a refusal is kept in the
 * caller's Ok like a yes.
 */
#include "council/graphes/choixpagesimpression.h"

namespace qv {

namespace {

std::unique_ptr<IChoixPagesImpression>& ChoixInstalle()
{
    static std::unique_ptr<IChoixPagesImpression> choix = std::make_unique<IChoixPagesImpression>();
    return choix;
}

} // namespace

IChoixPagesImpression& ChoixPagesImpression()
{
    return *ChoixInstalle();
}

std::unique_ptr<IChoixPagesImpression> InstallerChoixPagesImpression(std::unique_ptr<IChoixPagesImpression> Choix)
{
    // Moved out before the replacement so it can be handed back; a null Choix gets the default,
    // since ChoixPagesImpression dereferences without a test.
    auto precedent = std::move(ChoixInstalle());
    ChoixInstalle() = Choix ? std::move(Choix) : std::make_unique<IChoixPagesImpression>();
    return precedent;
}

bool ChoisirPagesImpression(int& De, int& A, bool& Premier, bool& Ok)
{
    if (Premier) {
        // The dialog's range stays in these locals: only its yes or no counts.
        int de = 1, a = 1;
        Ok = ChoixPagesImpression().Demander(de, a);
        Premier = false;
    }
    if (Ok)
        De = A = 1;
    return Ok;
}

} // namespace qv
