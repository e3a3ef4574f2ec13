/*
 * Switches the program to another school year by pointing the global paths at its folders, then
 * filling the base and the options from there. The text helpers beside it build the confirmation
 * question and the folder form the settings hold.
 */
#include "shell/anneescolaire.h"

#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/optionsbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"
#include "shell/demarrage.h"

#include <QFileInfo>

namespace qv {

bool ChargerDonneesAnnee(const QString& Annee)
{
    if (!CreerDossiersBase(Annee))
        return false;
    // The year's folders are made where the program writes, as CreerDossiersBase makes them.
    CheminAnneeScolaire = DossierEcritureProgramme() + QStringLiteral("QVA") + Annee + QLatin1Char('/');
    // Year "24" gives QVA24/BD24/ under the program's folder. Both paths keep their old values
    // when the folders could not be made.
    CheminBase = CheminAnneeScolaire + QStringLiteral("BD") + Annee + QLatin1Char('/');
    if (EstBaseRenseignee(CheminBase)) {
        ChargerBase();
    } else {
        // The previous year's data goes first, or it would linger beside what is read next.
        ViderBase();
        LireFichiersBase();
        AfficherMessage(TypeMessage::Information, kAucuneDonneeAnnee, BoutonsMessage::Ok);
    }
    LireOptionsBase(CheminBase);
    return true;
}

QString QuestionChargerAnnee(const QString& Debut, const QString& Fin)
{
    return QStringLiteral("Vous allez charger l'année scolaire 20") + Debut + QStringLiteral(" - 20") + Fin
           + QStringLiteral(". ") + QStringLiteral("Etes-vous sûr de vouloir continuer ?");
}

QString AvecBarreFinale(const QString& Dossier)
{
    if (Dossier.endsWith(QLatin1Char('\\')))
        return Dossier;
    // An empty folder comes back as a lone backslash.
    return Dossier + QLatin1Char('\\');
}

QString DossierPhotosDuFichier(const QString& Fichier)
{
    return AvecBarreFinale(CheminVersWindows(QFileInfo(Fichier).absolutePath()));
}

} // namespace qv
