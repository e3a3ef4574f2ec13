#include "base/jeudemonstration.h"

namespace qv {

bool InstallerJeuDemonstration()
{
    return false;
}

} // namespace qv
