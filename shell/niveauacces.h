#pragma once
// The access level of the running session: 4 before one is chosen, then
// 0 teacher, 1 main teacher, 2 administrator.
#include <cstdint>

namespace qv {

// The one place the level changes, so the level's dependants follow it.
void DefinirNiveauAcces(uint8_t Niveau);

} // namespace qv
