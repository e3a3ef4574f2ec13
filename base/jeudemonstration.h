#pragma once
// The demonstration data set, installed as a received set on first run.
#include <QString>

namespace qv {

// The archive the build puts beside the executable.
inline const QString kArchiveDemonstration = QStringLiteral("demo.qvc");

// The demonstration archive beside the executable.
QString CheminArchiveDemonstration();

// Run at start-up once the yearly folder is prepared and the temporary
// folder emptied, right before the wizard: when the registry lists no set
// yet and the demonstration archive is there, installs it as a received
// set, so that the wizard offers it. A set already registered, or no
// archive, leaves everything as it was. True when the set was installed.
bool InstallerJeuDemonstration();
bool InstallerJeuDemonstration(const QString& Archive);

} // namespace qv
