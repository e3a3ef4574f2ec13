#include "shell/fenetres/servicesfenetresqt.h"

namespace qv {

namespace {
std::function<void(int)>& ActualisationMenus()
{
    static std::function<void(int)> actualiser;
    return actualiser;
}
} // namespace

void InstallerServicesFenetresQt(QWidget* Principale)
{
    Q_UNUSED(Principale);
}

void DefinirActualisationMenus(std::function<void(int Contexte)> Actualiser)
{
    ActualisationMenus() = std::move(Actualiser);
}

} // namespace qv
