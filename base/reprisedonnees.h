#pragma once
// A data folder put back in order as it is opened under the program's lock,
// after a run that died while it wrote.
#include <QString>

namespace qv {

// Completes, in Dossier and in every folder below it, the renames of a
// grouped save cut short during them, then removes the temporary files dead
// writers left (but those of a group whose renames still fail): the
// program's own (files, and the folder of a killed extraction with what it
// holds), and those of earlier versions ("Quarvelo.db1.AbcDef": a data-set
// file still beside them, a dot and six letters of both cases). Only what is
// certainly abandoned is touched (TJugeRestes): the folder may be shared with
// other workstations saving in it meanwhile.
void ReprendreDossierDonnees(const QString& Dossier);

// The second kind above, for a file name alone and the names of its folder.
bool EstAncienFichierTemporaire(const QString& Nom, const QString& Dossier);

} // namespace qv
