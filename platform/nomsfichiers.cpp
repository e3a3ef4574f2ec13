#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <dirent.h>

namespace qv {

namespace {

// The entry of Dossier that is Nom but for the case, empty when none. The
// folder is read as it stands, without the sorting and the details QDir
// gathers: the lookup runs for every file not found under its own case.
// Several such entries are taken in QDir's order, as before.
QString EntreeSansCasse(const QDir& dossier, const QString& nom)
{
    DIR* flux = ::opendir(QFile::encodeName(dossier.path()).constData());
    if (!flux)
        return {};
    QString trouve;
    int nombre = 0;
    while (const dirent* entree = ::readdir(flux)) {
        if (std::strcmp(entree->d_name, ".") == 0 || std::strcmp(entree->d_name, "..") == 0)
            continue;
        const QString texte = QFile::decodeName(entree->d_name);
        if (texte.compare(nom, Qt::CaseInsensitive) == 0 && ++nombre == 1)
            trouve = texte;
    }
    ::closedir(flux);
    if (nombre <= 1)
        return trouve;
    const QStringList entrees =
        dossier.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entree : entrees)
        if (entree.compare(nom, Qt::CaseInsensitive) == 0)
            return entree;
    return trouve;
}

} // namespace

QString ResoudreChemin(const QString& chemin)
{
    if (chemin.isEmpty() || QFileInfo::exists(chemin))
        return chemin;
    const bool absolu = chemin.startsWith(QLatin1Char('/'));
    const bool dossierFinal = chemin.endsWith(QLatin1Char('/'));
    const QStringList parties = chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString racine = absolu ? QStringLiteral("/") : QString();
    // The longest start of the path that exists as spelled, sought from the
    // end: the walk below would keep it as it stands, at one look per name
    // from the root. The last name was looked at with the whole path. A name
    // starting with ':' reads as one of Qt's resources in that walk: the
    // start stops before it so the walk keeps that reading.
    qsizetype gardees = 0;
    qsizetype sansRessource = 0;
    while (sansRessource < parties.size() - 1 && !parties[sansRessource].startsWith(QLatin1Char(':')))
        ++sansRessource;
    for (qsizetype n = sansRessource; n > 0; --n)
        if (QFileInfo::exists(racine + parties.first(n).join(QLatin1Char('/')))) {
            gardees = n;
            break;
        }
    QString courant = racine + parties.first(gardees).join(QLatin1Char('/'));
    bool trouve = true;
    for (const QString& partie : parties.sliced(gardees)) {
        QString suivant;
        if (trouve && partie != QLatin1String(".") && partie != QLatin1String("..")) {
            const QDir dossier(courant.isEmpty() ? QStringLiteral(".") : courant);
            if (!QFileInfo::exists(dossier.filePath(partie))) {
                suivant = EntreeSansCasse(dossier, partie);
                if (suivant.isEmpty())
                    trouve = false;
            }
        }
        if (suivant.isEmpty())
            suivant = partie;
        if (!courant.isEmpty() && !courant.endsWith(QLatin1Char('/')))
            courant += QLatin1Char('/');
        courant += suivant;
    }
    if (dossierFinal && !courant.endsWith(QLatin1Char('/')))
        courant += QLatin1Char('/');
    return courant;
}

bool ExisteFichier(const QString& chemin)
{
    const QFileInfo info(ResoudreChemin(chemin));
    return info.exists() && !info.isDir();
}

bool ExisteDossier(const QString& chemin)
{
    return QFileInfo(ResoudreChemin(chemin)).isDir();
}

QString CheminDepuisWindows(const QString& chemin)
{
    QString resultat = chemin;
    resultat.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return resultat;
}

QString CheminVersWindows(const QString& chemin)
{
    QString resultat = chemin;
    resultat.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return resultat;
}

QString AvecSeparateurFinal(const QString& dossier)
{
    if (dossier.isEmpty() || dossier.endsWith(QLatin1Char('/')))
        return dossier;
    return dossier + QLatin1Char('/');
}

} // namespace qv
