// Makes the demonstration archive that the program installs on first run,
// as the administration hands a data set over: the demonstration folder
// restricted to its first synthesis folder, given a password, with a
// selections file making all its syntheses one selection, zipped by the
// program's own archive writer.
//
//     qv_archivedemo <demonstration folder> <archive.qvc> <password>
#include "base/archive.h"
#include "base/brouillage.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/selections.h"
#include "platform/fichiertexte.h"
#include "platform/nomsfichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>

using namespace qv;

namespace {

// The selection's name in the wizard's list (8 characters at most).
const QString kNomSelection = QStringLiteral("Collège");
constexpr int kNumeroSelection = 1;

bool CopierDossier(const QString& Source, const QString& Cible)
{
    QDirIterator parcours(Source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (parcours.hasNext()) {
        const QFileInfo entree = parcours.nextFileInfo();
        const QString cible = Cible + QDir(Source).relativeFilePath(entree.filePath());
        if (entree.isDir() ? !QDir().mkpath(cible) : !QFile::copy(entree.filePath(), cible))
            return false;
    }
    return true;
}

int Echec(const char* message)
{
    std::fprintf(stderr, "qv_archivedemo : %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage : qv_archivedemo <dossier de démonstration> <archive.qvc> <mot de passe>\n");
        return 2;
    }
    const QString source = AvecSeparateurFinal(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString archive = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QString motDePasse = QString::fromLocal8Bit(argv[3]);

    QTemporaryDir travail;
    if (!travail.isValid())
        return Echec("impossible de créer un dossier de travail");
    const QString dossier = AvecSeparateurFinal(travail.path());
    if (!CopierDossier(source, dossier))
        return Echec("impossible de copier le dossier de démonstration");
    CheminBase = dossier;

    ListeBase<TDossSynth> dossiers;
    if (!LireFichierDossiersSynthese(dossiers) || dossiers.empty())
        return Echec("le dossier de démonstration n'a pas de dossier de synthèses");
    const TDossSynth garde(dossiers.front()->Id, dossiers.front()->Nom, motDePasse);
    for (const auto& autre : dossiers)
        if (autre->Id != garde.Id)
            QDir(ResoudreChemin(dossier + QStringLiteral("Synth/Doss%1").arg(autre->Id))).removeRecursively();
    dossiers.clear();
    dossiers.push_back(std::make_shared<TDossSynth>(garde));
    if (!EnregistrerFichierDossiersSynthese(dossiers))
        return Echec("impossible d'écrire le fichier des dossiers de synthèses");

    ListeBase<TListTableaux> syntheses;
    if (!LireFichierListeTableaux(syntheses, true, garde.Id) || syntheses.empty())
        return Echec("le dossier de synthèses de démonstration est vide");
    QStringList selections = {BrouillerTexte(QString::number(kNumeroSelection)), QString(), kNomSelection,
                              QString::number(syntheses.size())};
    for (const auto& synthese : syntheses)
        selections.append(QString::number(synthese->Id));
    if (!EcrireLignesTexte(CheminFichierSelections(garde.Id), selections))
        return Echec("impossible d'écrire le fichier des sélections");

    int nombre = 0;
    try {
        nombre = CreerArchiveSauvegarde(archive, dossier, dossier);
    } catch (const ErreurArchive& erreur) {
        return Echec(qPrintable(erreur.Texte()));
    }
    // Shipped beside the program for every user who may run it: the access
    // the build gives what it makes (the program's, without its execute
    // bits), not a backup's, which keeps a data set to its owner.
    if (::chmod(QFile::encodeName(archive).constData(), 0666 & ~MasqueCreation()) != 0)
        return Echec("impossible de rendre l'archive lisible par les utilisateurs du programme");
    std::printf("%s : %d fichiers\n", argv[2], nombre);
    return 0;
}
