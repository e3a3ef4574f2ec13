#pragma once
// What the program shows through the model's interfaces: the message boxes
// and the beep. Installed once at start-up, after the QApplication.

namespace qv {

void InstallerInterfacesQt();

} // namespace qv
