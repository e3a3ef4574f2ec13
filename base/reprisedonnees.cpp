#include "base/reprisedonnees.h"

#include "base/archive.h"
#include "base/fichiersoutils.h"
#include "platform/fichiertexte.h"
#include "platform/groupeecritures.h"

#include <QDir>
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

// Completes, in Dossier and below, the renames of grouped saves cut short
// during them, then removes what dead writers left: their files, and the
// folders of a killed extraction with all they hold. Each folder's markers
// are honoured before its files are looked at, so a group saved in a folder
// below the one recovered keeps its new files; a marker that stays (its
// renames could not all be made, or its save may be under way) keeps the
// temporary files of its folder and below, for the next try. What a save
// still under way holds, here or on another workstation, is not touched.
// Links are neither followed nor removed.
void RetirerRestes(const QString& Dossier, TJugeRestes& Juge, bool GarderProvisoires = false)
{
    const QFileInfoList entrees =
        QDir(Dossier).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const bool garder = !TerminerRemplacementsInterrompus(Dossier, entrees, Juge) || GarderProvisoires;
    for (const QFileInfo& entree : entrees) {
        if (entree.isSymLink())
            continue;
        if (entree.isDir()) {
            if (!EstFichierTemporaire(entree.fileName()))
                RetirerRestes(entree.filePath(), Juge, garder);
            else if (Juge.Abandonne(entree))
                SupprimerDossier(entree.filePath() + QLatin1Char('/'));
        } else if (((EstFichierTemporaire(entree.fileName()) && !garder)
                    || EstAncienFichierTemporaire(entree.fileName(), entree.path()))
                   && Juge.Abandonne(entree)) {
            QFile::remove(entree.filePath());
        }
    }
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
    TJugeRestes juge(dossier);
    RetirerRestes(dossier, juge);
}

} // namespace qv
