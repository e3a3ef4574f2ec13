#pragma once
// Ending the program at once, where a Part stops everything (a school
// header that cannot be read). Tests install a handler that throws, so the
// code after the stop is seen not to run.
#include <functional>

namespace qv {

[[noreturn]] void ArreterProgramme(int Code = 0);

// Returns the previous handler; an empty one gives the real stop back. A
// handler that returns still ends the process.
std::function<void(int)> DefinirArretProgramme(std::function<void(int)> Gestionnaire);

} // namespace qv
