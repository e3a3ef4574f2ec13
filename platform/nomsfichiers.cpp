#include "platform/nomsfichiers.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString ResoudreChemin(const QString& chemin)
{
    if (chemin.isEmpty() || QFileInfo::exists(chemin))
        return chemin;
    const bool absolu = chemin.startsWith(QLatin1Char('/'));
    const bool dossierFinal = chemin.endsWith(QLatin1Char('/'));
    const QStringList parties = chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString courant = absolu ? QStringLiteral("/") : QString();
    bool trouve = true;
    for (const QString& partie : parties) {
        QString suivant;
        if (trouve && partie != QLatin1String(".") && partie != QLatin1String("..")) {
            const QDir dossier(courant.isEmpty() ? QStringLiteral(".") : courant);
            if (!QFileInfo::exists(dossier.filePath(partie))) {
                const QStringList entrees =
                    dossier.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
                for (const QString& entree : entrees)
                    if (entree.compare(partie, Qt::CaseInsensitive) == 0) {
                        suivant = entree;
                        break;
                    }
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
