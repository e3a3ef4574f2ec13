#pragma once
// What the test mains set before the application starts: the offscreen
// platform, and a private runtime folder of the run's own when the session
// has none (Qt warns on every start without one).
#include <QTemporaryDir>

#include <memory>

namespace qvtest {

inline std::unique_ptr<QTemporaryDir> PreparerEnvironnement()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // QTemporaryDir makes the folder with mode 0700, as Qt requires.
    auto dossier = std::make_unique<QTemporaryDir>();
    if (dossier->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossier->path()));
    return dossier;
}

} // namespace qvtest
