#include "commun/jeudemo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qvtest {

QString CopierJeuDemo(const DossierTest& Dossier, const QString& Relatif)
{
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
    const QString cible = Dossier.chemin() + Relatif;
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fichier = it.next();
        const QString copie = cible + fichier.mid(demo.size());
        QDir().mkpath(QFileInfo(copie).path());
        QFile::copy(fichier, copie);
        QFile(copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return cible;
}

} // namespace qvtest
