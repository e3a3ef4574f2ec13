/*
 * Keeps one replaceable beep in a function-local static, built on first use.
 */
#include "platform/bip.h"

#include <utility>

namespace qv {
namespace {
std::function<void()>& BipInstalle()
{
    static std::function<void()> bip;
    return bip;
}
} // namespace

void BipDefaut()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (BipInstalle())
        BipInstalle()();
}

std::function<void()> InstallerBip(std::function<void()> bip)
{
    std::function<void()> ancien = std::move(BipInstalle());
    BipInstalle() = std::move(bip);
    return ancien;
}

} // namespace qv
