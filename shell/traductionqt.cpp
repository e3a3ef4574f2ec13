#include "shell/traductionqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace qv {

bool InstallerTraductionQt(const QString& Dossier)
{
    if (!QCoreApplication::instance())
        return false;
    const QString dossier = Dossier.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : Dossier;
    auto traduction = std::make_unique<QTranslator>();
    if (!traduction->load(QStringLiteral("qtbase_fr"), dossier) || !QCoreApplication::installTranslator(traduction.get()))
        return false;
    // The application owns it from now on, until the end of the run.
    traduction.release()->setParent(QCoreApplication::instance());
    return true;
}

} // namespace qv
