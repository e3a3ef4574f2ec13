#pragma once
// The page question the teachers' view asks before it prints its charts:
// a standard print dialog whose page range is 1 to 1, shown once per print
// run. The dialog is a window, so the model asks it through an interface
// the shell installs; until then (and in the model's tests) the question is
// answered yes without a dialog.
#include <memory>

namespace qv {

class IChoixPagesImpression
{
public:
    virtual ~IChoixPagesImpression() = default;
    // Shows the print dialog on pages From..To (1..1); false when cancelled.
    virtual bool Demander(int& De, int& A)
    {
        De = A = 1;
        return true;
    }
};

IChoixPagesImpression& ChoixPagesImpression();
// Installs an implementation (null: the answer without a dialog) and
// returns the previous one.
std::unique_ptr<IChoixPagesImpression> InstallerChoixPagesImpression(std::unique_ptr<IChoixPagesImpression> Choix);

// The first call of a run (Premier set) asks and keeps the answer in Ok,
// clearing Premier; the later calls reuse Ok. When Ok, De and A are 1.
bool ChoisirPagesImpression(int& De, int& A, bool& Premier, bool& Ok);

} // namespace qv
