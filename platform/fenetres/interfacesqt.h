#pragma once
// What the program shows through the model's interfaces: the message boxes,
// the beep and the pages, documents and folders the desktop opens.
// Installed once at start-up, after the QApplication.

namespace qv {

void InstallerInterfacesQt();

} // namespace qv
