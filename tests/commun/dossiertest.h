#pragma once
// A temporary folder for one test, removed at its end, with write bits given
// back first so marked files do not stay behind.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace qvtest {

class DossierTest
{
public:
    DossierTest();
    // Made in Parent rather than in the temporary folder (a tmpfs, say).
    explicit DossierTest(const QString& Parent);
    ~DossierTest();

    // The folder path with a final '/'.
    QString chemin() const;
    QString fichier(const QString& nom) const { return chemin() + nom; }
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    QByteArray lire(const QString& nom) const;

private:
    QTemporaryDir dossier_;
};

// Every file under Dossier and its sub-folders by relative path, the
// actions journal aside (it records the errors shown): what a refused
// command must leave as it was.
std::map<QString, QByteArray> FichiersSousDossier(const QString& Dossier);

// Every entry under Dossier and its sub-folders, hidden ones and folders
// included, whose name Retenir keeps: its path, or its path relative to
// Dossier.
enum class Chemins { Entiers, Relatifs };
QStringList EntreesSous(const QString& Dossier, const std::function<bool(const QString& Nom)>& Retenir,
                        Chemins Forme = Chemins::Entiers);

} // namespace qvtest
