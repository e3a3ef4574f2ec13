/*
 * Holds one replaceable stop handler, run before std::exit; throwing from it keeps the process
 * alive.
 */
#include "platform/arretprogramme.h"

#include <cstdlib>

namespace qv {

namespace {
std::function<void(int)>& Gestionnaire()
{
    static std::function<void(int)> gestionnaire;
    return gestionnaire;
}
} // namespace

void ArreterProgramme(int Code)
{
    if (Gestionnaire())
        Gestionnaire()(Code);
    std::exit(Code);
}

std::function<void(int)> DefinirArretProgramme(std::function<void(int)> Nouveau)
{
    // Taken out first, or the caller would get back the new handler.
    std::function<void(int)> precedent = std::move(Gestionnaire());
    Gestionnaire() = std::move(Nouveau);
    return precedent;
}

} // namespace qv
