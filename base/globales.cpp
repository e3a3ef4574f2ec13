/*
 * Defines the program-wide variables with their start values and picks the folder to write in, the
 * program's own when no data folder is set.
 */
#include "base/globales.h"

namespace qv {

QString CheminProgramme;
QString CheminDonneesProgramme;
QString CheminParametres;
QString CheminTemp;
QString CheminBase;
QString CheminAnneeScolaire;

QString AnneeDebut;
QString AnneeFin;

uint8_t NiveauAcces = 4;
bool DossierProtege = false;
bool DossierVerrouille = false;
bool ModeUniversite = false;

QString DossierEcritureProgramme()
{
    return CheminDonneesProgramme.isEmpty() ? CheminProgramme : CheminDonneesProgramme;
}

} // namespace qv
