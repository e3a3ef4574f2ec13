#pragma once
// A student who changes class takes his council opinions along: they are
// copied from the council file of his former class's synthesis into the one
// of his new class's synthesis. The grade tables call it through their
// council services (tables/servicesconseil.h), installed at start-up.
#include <QString>

namespace qv {

class TGrilleTableau;

// Reads the council file of the synthesis loaded in Tableau (nothing happens
// without one), takes student IdEleve's opinions and orientation texts of
// its 10 columns, and writes them into the council file of synthesis
// IdTableau of synthesis folder IdDossier, created when missing (10
// periods, no subject row). A student the destination already lists has his
// entry replaced. Tableau must still hold the student's row: the council
// keeps only the students of its synthesis. Throws ErreurFichierBase when a
// council file cannot be read or written; Fichier, when given, then holds
// that file's path.
void TransfererVurorerEleve(TGrilleTableau& Tableau, int IdEleve, int IdDossier, int IdTableau,
                            QString* Fichier = nullptr);

// Installs the council services the grade tables call; a failure of the
// copy is reported there and stops nothing else.
void InstallerServicesVurorer();

} // namespace qv
