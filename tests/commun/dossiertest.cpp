/*
 * Gives a test a temporary folder to write fixtures in and read results from, and lists what a
 * folder tree holds. Names passed to ecrire and lire are relative to that folder, and ecrire makes
 * the sub-folders a name needs. The two free functions take any folder: one reads contents, the
 * other collects only paths.
 */
#include "commun/dossiertest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qvtest {

DossierTest::DossierTest() = default;

DossierTest::DossierTest(const QString& Parent) : dossier_(Parent + QStringLiteral("/qvtest-XXXXXX")) {}

DossierTest::~DossierTest()
{
    QDirIterator it(dossier_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // Owner bits are added to those already there. Folders need them too: removing an entry takes
    // write and search rights on the folder that holds it.
    while (it.hasNext()) {
        const QString f = it.next();
        // Changing permissions follows a link, which could alter a file outside this folder.
        if (!QFileInfo(f).isSymLink())
            QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner | QFileDevice::ReadOwner
                                         | QFileDevice::ExeOwner);
    }
}

QString DossierTest::chemin() const
{
    return dossier_.path() + QLatin1Char('/');
}

void DossierTest::ecrire(const QString& nom, const QByteArray& contenu) const
{
    const QString f = fichier(nom);
    QDir().mkpath(QFileInfo(f).path());
    QFile sortie(f);
    // A fixture that is not written would let the test check something else.
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(contenu) != contenu.size())
        ADD_FAILURE() << "fixture not written: " << f.toStdString();
}

QByteArray DossierTest::lire(const QString& nom) const
{
    QFile f(fichier(nom));
    // A file that cannot be opened gives the same result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::map<QString, QByteArray> FichiersSousDossier(const QString& Dossier)
{
    // Keyed by relative path, so snapshots taken at two moments, or of two folders, compare
    // directly with ==.
    std::map<QString, QByteArray> fichiers;
    QDirIterator it(Dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (QFileInfo(chemin).fileName().startsWith(QLatin1String("actionQV")))
            continue;
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly))
            fichiers[QDir(Dossier).relativeFilePath(chemin)] = f.readAll();
    }
    return fichiers;
}

QStringList EntreesSous(const QString& Dossier, const std::function<bool(const QString& Nom)>& Retenir,
                        const Chemins Forme)
{
    QStringList entrees;
    QDirIterator it(Dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (Retenir(it.fileName()))
            entrees.append(Forme == Chemins::Relatifs ? QDir(Dossier).relativeFilePath(it.filePath()) : it.filePath());
    }
    return entrees;
}

} // namespace qvtest
