#pragma once
// The shell's window services (wait window, balloons, menu refreshes),
// installed at start-up in place of the silent ones of the model.
#include <functional>

class QWidget;

namespace qv {

void InstallerServicesFenetresQt(QWidget* Principale);

// The main window's menu refresh, which the services' menu entries call:
// 0 home, 1 folders, 2 table, 3 bases.
void DefinirActualisationMenus(std::function<void(int Contexte)> Actualiser);

} // namespace qv
