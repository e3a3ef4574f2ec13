#include "base/jeudemonstration.h"

#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/vcons.h"
#include "platform/nomsfichiers.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qv {

QString CheminArchiveDemonstration()
{
    return AvecSeparateurFinal(QCoreApplication::applicationDirPath()) + kArchiveDemonstration;
}

bool InstallerJeuDemonstration()
{
    return InstallerJeuDemonstration(CheminArchiveDemonstration());
}

bool InstallerJeuDemonstration(const QString& Archive)
{
    if (!QFileInfo(Archive).isFile())
        return false;
    // A registry that cannot be read is left to the wizard, which says so.
    if (QFileInfo::exists(ResoudreChemin(CheminRegistre())) && (!LireRegistreDonnees() || !ListeVCons.empty()))
        return false;

    // Installing reads the set's general settings and points CheminBase to
    // it; start-up reads both again once the wizard has chosen a set.
    const TFichierOptions optionsAvant = Options;
    const QString baseAvant = CheminBase;
    bool installe = false;
    if (DezipperJeuRecu(Archive)) {
        const auto jeu = DecrireJeuRecu();
        if (jeu && QFileInfo::exists(ResoudreChemin(CheminJeu(jeu->NumDossier, jeu->NumSelection, jeu->Genre)))) {
            // Its folder outlived the registry: it is listed again as it is,
            // never replaced, and without the question a new set asks.
            installe = MettreAJourRegistre(kRegistreAjouter, jeu->NumDossier, jeu->NumSelection, jeu->NomDossier,
                                           jeu->NomSelection, jeu->MotDePasse, jeu->Genre);
        } else {
            installe = ChargerJeuRecu();
        }
    }
    ViderDossierTemp();
    Options = optionsAvant;
    CheminBase = baseAvant;
    VConsCourant.reset();
    return installe;
}

} // namespace qv
