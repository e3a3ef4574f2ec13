#pragma once
// The beep the program gives when a key or a medium is refused. Code without
// a window asks for it here; the window library installs the real one at
// start-up, and tests install their own to count it.
#include <functional>

namespace qv {

// Gives the installed beep; none until one is installed.
void BipDefaut();
// Installs a beep and returns the previous one, so it can be put back.
std::function<void()> InstallerBip(std::function<void()> bip);

} // namespace qv
