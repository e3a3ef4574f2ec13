#pragma once
// A save killed for real at a chosen point: the work runs in a child
// process that gets SIGKILL as the writers reach a given sync (of a file's
// bytes or of a folder after a rename), so what it leaves is what a power
// cut or a killed program leaves there.
#include <functional>

namespace qvtest {

// Runs Travail in a child killed just before the writers' Synchro-th sync
// (counted from 1) and waits for it. True when it was killed there, false
// when the work ended first.
bool TuerALaSynchronisation(int Synchro, const std::function<void()>& Travail);

} // namespace qvtest
