#pragma once
// The base of the print engine's small keyed objects.
#include <cstdint>

namespace qv {

class TObjetBase
{
public:
    int32_t Cle = 0;
    int32_t Reserve = 0; // kept for the layout of the objects; nothing uses it
};

} // namespace qv
