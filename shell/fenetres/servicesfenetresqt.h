#pragma once
// The shell's window services (wait window, balloons, menu refreshes),
// installed at start-up in place of the silent ones of the model.
class QWidget;

namespace qv {

void InstallerServicesFenetresQt(QWidget* Principale);

} // namespace qv
