#include "base/parametresgeneraux.h"

namespace qv {

bool LireParametresGeneraux(const QString&)
{
    return false;
}

bool EnregistrerParametresGeneraux()
{
    return false;
}

} // namespace qv
