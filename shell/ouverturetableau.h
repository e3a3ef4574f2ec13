#pragma once
// What the open and delete commands of the main window decide from the
// chosen table, the folder and the access level, before any window moves.
#include "base/choixdossiers.h"
#include "base/typetableau.h"

#include <QString>

#include <cstdint>

namespace qv {

// A table in use on another workstation: a synthesis stays refused for
// teachers, and for main teachers unless the settings let them open a
// synthesis in use; every other case may be unlocked by the user.
bool DeblocageAutorise(TypeTableau Genre, uint8_t Niveau, bool OuvrirSynthesesOccupees);

// The journal's description and detail of a deleted table. Dossier is the
// synthesis folder's name, or the teacher's surname and first name.
struct LigneJournalSuppression
{
    QString Description;
    QString Detail;
};
LigneJournalSuppression DecrireSuppression(TypeTableau Genre, const QString& Nom, const QString& Prenom,
                                           const QString& Tableau);

} // namespace qv
