#pragma once
// The guardians records of the students, "Quarvelo.db5": each record holds
// guardian 1 and guardian 2 and is found by its five-letter key, which the
// students point to. The file stores the address lines line by line (line 1
// of both guardians, then line 2), the records hold them by guardian.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

inline const QString kFichierResponsables = QStringLiteral("Quarvelo.db5");

// Reads "Quarvelo.db5" of CheminBase; false without a message when the file
// is missing or marked in use.
bool LireFichierResponsables(ListeBase<TParent>& Liste);
// Writes "Quarvelo.db5" into CheminBase in the newest layout.
bool EnregistrerFichierResponsables(const ListeBase<TParent>& Liste);

// A draw in [0, Borne). Tests put a seeded generator in place; an empty
// function gives the system's generator back.
using GenerateurAleatoire = std::function<int(int Borne)>;
void DefinirGenerateurCles(GenerateurAleatoire Generateur);

// Five capital letters, each drawn uniformly from A to Z.
QString TirerCleResponsables();
// True when no record of ListeParents has that key (compared exactly).
bool EstCleResponsablesLibre(const QString& Cle);
// A key no record of ListeParents has.
QString GenererCleResponsables();
// The key of the first student of ListeEleves with that number; "*****"
// when none.
QString GetCleResponsablesEleve(int32_t IdEleve);
// The first record of Liste with that key; null for "*****" or when absent.
std::shared_ptr<TParent> ChercherResponsablesParCle(const ListeBase<TParent>& Liste, const QString& Cle);
// True when at most one record of ListeParents has that key.
bool EstCleResponsablesUnique(const QString& Cle);

} // namespace qv
