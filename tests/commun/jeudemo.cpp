/*
 * Gives tests the demonstration data by two routes: a plain copy of the source folder, or an
 * archive unpacked, described and loaded as a received set. The class functions read the global
 * lists, so a base must be loaded before they find anything.
 */
#include "commun/jeudemo.h"

#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/synthclasses.h"
#include "base/jeurecu.h"
#include "base/vcons.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qvtest {

std::vector<std::shared_ptr<qv::TClasse>> ClassesDuJeu()
{
    std::vector<std::shared_ptr<qv::TClasse>> classes;
    for (const auto& c : qv::ListeClasses)
        if (c->Id != qv::IdClasseElevesSupprimes)
            classes.push_back(c);
    return classes;
}

QString CopierJeuDemo(const DossierTest& Dossier, const QString& Relatif)
{
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + QStringLiteral("resources/demo/");
    const QString cible = Dossier.chemin() + Relatif;
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString fichier = it.next();
        // Only the part below the demo folder is kept, so Synth/a.tab lands in cible +
        // "Synth/a.tab". The two are joined as they stand, hence the final '/' that Relatif needs.
        const QString copie = cible + fichier.mid(demo.size());
        QDir().mkpath(QFileInfo(copie).path());
        QFile::copy(fichier, copie);
        // QFile::copy carries the permissions over, so a read-only source would otherwise give a
        // copy the test cannot write.
        QFile(copie).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return cible;
}

bool OuvrirJeuDemoInstalle(const QString& Archive)
{
    if (!qv::DezipperJeuRecu(Archive))
        return false;
    const auto jeu = qv::DecrireJeuRecu();
    if (!jeu || !qv::ChargerJeuRecu())
        return false;
    // Reached only when all three steps succeeded; a failure returns before this assignment.
    qv::VConsCourant = std::make_shared<qv::TVCons>(*jeu);
    return true;
}

bool OuvrirSyntheseDeClasse(const QString& Code, qv::TGrilleTableau& Synthese)
{
    const auto classe = std::find_if(qv::ListeClasses.begin(), qv::ListeClasses.end(),
                                     [&Code](const auto& c) { return c->Code == Code; });
    if (classe == qv::ListeClasses.end())
        return false;
    const int32_t dossier = qv::GetIdDossierSyntheseClasse(qv::ListeSynth, (*classe)->Id);
    const int32_t id = qv::GetIdTableauSyntheseClasse(qv::ListeSynth, (*classe)->Id);
    return Synthese.Ouvrir(qv::GetNomDossierSynthese(dossier), qv::GetNomTableau(id, dossier, true), true,
                           qv::CheminBase, true);
}

} // namespace qvtest
