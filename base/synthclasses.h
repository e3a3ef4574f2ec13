#pragma once
// The synthesis of each class, "Quarvelo.dba": the synthesis folder and the
// synthesis table a class's report card lives in, rebuilt from the synthesis
// folders' table lists when the file is missing or a table is deleted.
#include "base/listesbase.h"
#include "base/nomsdossiers.h"

#include <QString>

#include <cstdint>

namespace qv {

inline const QString kNomFichierSynthesesClasses = QStringLiteral("Quarvelo.dba");
// A synthesis folder named kNomDossierBrevet never links a class.

// True when read. A missing file is created and rebuilt (False); a marked
// one gives False without a message; any other failure is reported.
bool LireFichierSynthesesClasses(ListeBase<TSynth>& Liste);
// False, reported, when the file could not be written.
bool EnregistrerFichierSynthesesClasses(const ListeBase<TSynth>& Liste);

bool ExisteSyntheseClasse(bool MemeSansLien, const ListeBase<TSynth>& Liste, int32_t IdClasse);
// -2 when the class's entry is not linked, 0 when it has no entry.
int32_t GetIdDossierSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse);
int32_t GetIdTableauSyntheseClasse(const ListeBase<TSynth>& Liste, int32_t IdClasse);

// Gives every class an entry and every unlinked one the first synthesis
// attached to it, then writes the file. A table list that cannot be read
// throws ErreurEntreeSortie.
void ReconstruireSynthesesClasses(ListeBase<TSynth>& Liste, bool Vider);

// Unlinks the classes of ListeSynth whose synthesis folder is gone, or whose
// folder's list, once read, no longer holds the table; then writes the file.
// A list in use elsewhere or missing proves nothing and unlinks nothing.
void NettoyerSynthesesClasses();

} // namespace qv
