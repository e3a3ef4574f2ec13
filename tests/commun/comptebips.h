#pragma once
// Counts the beeps while a test runs, and gives the previous beep
// back at its end.
#include "platform/bip.h"

#include <functional>
#include <utility>

namespace qvtest {

class CompteBips
{
public:
    CompteBips()
        : ancien_(qv::InstallerBip([this] { ++n; }))
    {
    }
    ~CompteBips() { qv::InstallerBip(std::move(ancien_)); }
    CompteBips(const CompteBips&) = delete;
    CompteBips& operator=(const CompteBips&) = delete;

    int n = 0;

private:
    std::function<void()> ancien_;
};

} // namespace qvtest
