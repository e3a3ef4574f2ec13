#pragma once
// A workstation whose clock is off by hours (a dual-boot machine that keeps
// local time, a laptop never set): the shim of tests/commun/horlogedecalee/
// shifts the time of day a process reads, not the times its file systems
// stamp. Only executables that link qvhorlogedecalee call this; any test
// may start a program under it (QV_HORLOGE_DECALEE, its path, in
// LD_PRELOAD, and QV_DECALAGE_HORLOGE the shift).

namespace qvtest {

// From now on this process's clock reads Secondes ahead (behind when
// negative); 0 gives it back. For a child the test forks.
void DecalerHorloge(long long Secondes);

} // namespace qvtest
