#include "platform/dossiers.h"

#include "platform/nomsfichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {
QString& DonneesForcees()
{
    static QString dossier;
    return dossier;
}
QString& ExecutableForce()
{
    static QString dossier;
    return dossier;
}
QString& TemporaireForce()
{
    static QString dossier;
    return dossier;
}
} // namespace

QString DossierExecutable()
{
    if (!ExecutableForce().isEmpty())
        return ExecutableForce();
    if (QCoreApplication::instance())
        return AvecSeparateurFinal(QCoreApplication::applicationDirPath());
    return AvecSeparateurFinal(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(
        QLatin1Char('/'), 0, -2));
}

QString DossierDonneesProgramme()
{
    if (!DonneesForcees().isEmpty())
        return DonneesForcees();
    const QString exe = DossierExecutable();
    if (::access(QFile::encodeName(exe).constData(), W_OK) == 0)
        return exe;
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dossier.isEmpty())
        dossier = QDir::homePath() + QStringLiteral("/.local/share/Quarvelo");
    QDir().mkpath(dossier);
    return AvecSeparateurFinal(dossier);
}

QString DossierTemporairePrive()
{
    QString dossier = TemporaireForce();
    if (dossier.isEmpty()) {
        QString racine = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (racine.isEmpty())
            racine = QDir::tempPath() + QStringLiteral("/quarvelo-") + QString::number(::getuid());
        dossier = racine + QStringLiteral("/temp");
    }
    QDir().mkpath(dossier);
    ::chmod(QFile::encodeName(dossier).constData(), 0700);
    return AvecSeparateurFinal(dossier);
}

void ForcerDossierExecutable(const QString& dossier)
{
    ExecutableForce() = dossier.isEmpty() ? QString() : AvecSeparateurFinal(dossier);
}

void ForcerDossierDonneesProgramme(const QString& dossier)
{
    DonneesForcees() = dossier.isEmpty() ? QString() : AvecSeparateurFinal(dossier);
}

void ForcerDossierTemporaire(const QString& dossier)
{
    TemporaireForce() = dossier;
}

} // namespace qv
