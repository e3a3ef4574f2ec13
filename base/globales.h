#pragma once
// Program-wide state that the shell sets at start-up and every subsystem
// reads. Folder paths end with '/', except CheminTemp which has none.
#include <QString>

#include <cstdint>

namespace qv {

// The program's folder, the executable's: the installation's own files are
// read there (help file, videos, manual, "pam.txt", glyphs).
extern QString CheminProgramme;
// Where the program writes its own files (lock file, data-set registry and
// received sets, settings, school header, backups, work folder): the
// program's folder when it can be written, else the per-user data folder
// (see DossierDonneesProgramme). Empty: the program's folder.
extern QString CheminDonneesProgramme;
QString DossierEcritureProgramme();
extern QString CheminParametres; // folder of the general settings file: where the program writes
extern QString CheminTemp;       // temporary folder, no final '/'
extern QString CheminBase;       // the data folder of the open data set

// The loaded school year's folder where the program writes ("QVA" + year),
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
