#pragma once
// The table the table window holds is locked for this workstation too: the
// walks that carry a change of students into every table cannot open it,
// and would leave it behind the others (a student in two class syntheses,
// or missing from his own). So the commands that start such a walk are
// refused first, naming the table to close.
#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

// "Action impossible : vous devez d'abord fermer le tableau " + name +
// " du dossier " + folder + "." when the table window is open on a table
// based on one of the classes (SurClasse) or groupings Ids; empty otherwise.
QString RefusTableauOuvert(bool SurClasse, const std::vector<int32_t>& Ids);

} // namespace qv
