#include "base/fichieroptions.h"

namespace qv {

TFichierOptions Options;

} // namespace qv
