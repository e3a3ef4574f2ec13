#pragma once
// The demonstration data set, installed as a received set on first run.

namespace qv {

bool InstallerJeuDemonstration();

} // namespace qv
