#include "base/reprisedonnees.h"

#include "base/archive.h"
#include "base/fichiersoutils.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qv {

namespace {

// The random part the earlier writers put after the name: letters only.
bool EstSuffixeAleatoire(const QString& suffixe)
{
    if (suffixe.size() != 6)
        return false;
    bool majuscule = false;
    bool minuscule = false;
    for (const QChar c : suffixe) {
        if (c >= u'A' && c <= u'Z')
            majuscule = true;
        else if (c >= u'a' && c <= u'z')
            minuscule = true;
        else
            return false;
    }
    return majuscule && minuscule;
}

} // namespace

bool EstAncienFichierTemporaire(const QString& Nom, const QString& Dossier)
{
    const qsizetype point = Nom.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || !EstSuffixeAleatoire(Nom.mid(point + 1)))
        return false;
    const QString cible = Nom.left(point);
    const QFileInfo fichier(QDir(Dossier).filePath(cible));
    if (!fichier.isFile() || fichier.isSymLink())
        return false;
    const QList<MasqueArchive> masques = MasquesArchive();
    return std::any_of(masques.begin(), masques.end(),
                       [&cible](const MasqueArchive& m) { return CorrespondMasque(cible, m.Nom); });
}

void ReprendreDossierDonnees(const QString& Dossier)
{
    const QString dossier = QFileInfo(Dossier).absoluteFilePath();
    if (!QFileInfo(dossier).isDir())
        return;
    TerminerRemplacementsInterrompus(dossier);
    // A marker whose renames could not all be made is kept for the next try.
    const QString marqueur = QDir(dossier).filePath(kNomMarqueurRenommages);
    QStringList restes;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fichier(it.next());
        if (fichier.isSymLink() || fichier.absoluteFilePath() == marqueur)
            continue;
        if (EstFichierTemporaire(fichier.fileName()) || EstAncienFichierTemporaire(fichier.fileName(), fichier.path()))
            restes.append(fichier.filePath());
    }
    for (const QString& reste : restes)
        QFile::remove(reste);
}

} // namespace qv
