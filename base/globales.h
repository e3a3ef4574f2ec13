#pragma once
// Program-wide state that the shell sets at start-up and every subsystem
// reads. Folder paths end with '/', except CheminTemp which has none.
#include <QString>

#include <cstdint>

namespace qv {

extern QString CheminProgramme;  // the program's folder (see DossierDonneesProgramme)
extern QString CheminParametres; // folder of the general settings file: the program's folder
extern QString CheminTemp;       // temporary folder, no final '/'
extern QString CheminBase;       // the data folder of the open data set

// The loaded school year's folder in the program's folder ("QVA" + year),
// set when a school year is loaded; empty until then.
extern QString CheminAnneeScolaire;
extern QString AnneeDebut; // two-digit years of the current school year
extern QString AnneeFin;

// 4 before a level is chosen, then 0 teacher, 1 main teacher, 2 administrator.
extern uint8_t NiveauAcces;
extern bool DossierProtege;
extern bool DossierVerrouille;
extern bool ModeUniversite;

} // namespace qv
