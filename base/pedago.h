#pragma once
// The teaching team of a synthesis, "pedago." + the synthesis number in its
// synthesis folder: for each period and subject column, the subject, a
// teacher of the column and the grade table the column imports from.
// Errors of reading and writing throw ErreurFichierBase to the caller.
#include "base/fichiersbase.h"
#include "base/listesbase.h"

#include <QString>

#include <cstdint>

namespace qv {

// CheminBase + "Synth/Doss" + IdDossier + "/pedago." + IdSynthese.
QString CheminFichierPedago(int32_t IdSynthese, int32_t IdDossier);

// False, Liste unchanged, when the file is missing or marked in use.
bool LireFichierPedago(ListeBase<TPedago>& Liste, int32_t IdSynthese, int32_t IdDossier);

// Writes the team of the synthesis named NomSynthese (exact name) of the
// synthesis folder IdDossier. A name the folder's list does not hold is
// refused: its team would land under a number no synthesis carries.
void EnregistrerFichierPedago(const ListeBase<TPedago>& Liste, int32_t IdDossier, const QString& NomSynthese);

} // namespace qv
