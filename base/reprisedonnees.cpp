#include "base/reprisedonnees.h"

#include "base/fichiersoutils.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

// Completes, in Dossier and below, the renames of grouped saves cut short
// during them, then removes what dead writers left: their files, and the
// folders of a killed extraction with all they hold. Each folder's markers
// are honoured before its files are looked at, so a group saved in a folder
// below the one recovered keeps its new files; a marker that stays (its
// renames could not all be made, its group waits for its own workstation,
// or its save may be under way) keeps the files it names, for the next
// try. What a save still under way holds, here or on another workstation,
// is not touched. Links are neither followed nor removed.
void RetirerRestes(const QString& Dossier, TJugeRestes& Juge, TRestesGardes& Gardes)
{
    const QFileInfoList entrees =
        QDir(Dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    TerminerRemplacementsInterrompus(Dossier, entrees, Juge, Gardes);
    for (const QFileInfo& entree : entrees) {
        if (entree.isSymLink() || !EstFichierTemporaire(entree.fileName())) {
            if (entree.isDir() && !entree.isSymLink())
                RetirerRestes(entree.filePath(), Juge, Gardes);
            continue;
        }
        if (Gardes.Garde(entree) || !Juge.Abandonne(entree))
            continue;
        if (entree.isDir())
            SupprimerDossier(entree.filePath() + QLatin1Char('/'));
        else
            QFile::remove(entree.filePath());
    }
}

} // namespace

void ReprendreDossierDonnees(const QString& Dossier)
{
    const QString dossier = QFileInfo(Dossier).absoluteFilePath();
    if (!QFileInfo(dossier).isDir())
        return;
    TJugeRestes juge(dossier);
    TRestesGardes gardes;
    RetirerRestes(dossier, juge, gardes);
}

} // namespace qv
