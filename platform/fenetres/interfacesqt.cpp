/*
 * Gives each of the model's interfaces its Qt implementation, two as objects handed over, the beep
 * as a function.
 */
#include "platform/fenetres/interfacesqt.h"

#include "platform/bip.h"
#include "platform/fenetres/boitemessageqt.h"
#include "platform/ouverturebureau.h"

#include <QApplication>

namespace qv {

void InstallerInterfacesQt()
{
    InstallerBoiteMessage(std::make_unique<BoiteMessageQt>());
    InstallerBip([] { QApplication::beep(); });
    InstallerOuvertureBureau(std::make_unique<OuvertureBureauQt>());
}

} // namespace qv
