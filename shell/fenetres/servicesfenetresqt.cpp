#include "shell/fenetres/servicesfenetresqt.h"

namespace qv {

void InstallerServicesFenetresQt(QWidget* Principale)
{
    Q_UNUSED(Principale);
}

} // namespace qv
