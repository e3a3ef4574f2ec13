#pragma once
// A temporary folder for one test, removed at its end, with write bits given
// back first so marked files do not stay behind.
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

class DossierTest
{
public:
    DossierTest();
    ~DossierTest();

    // The folder path with a final '/'.
    QString chemin() const;
    QString fichier(const QString& nom) const { return chemin() + nom; }
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    QByteArray lire(const QString& nom) const;

private:
    QTemporaryDir dossier_;
};

} // namespace qvtest
