#pragma once
// The students of the school: "Quarvelo.db1" in the base files' container,
// the side file "Quarvelo.db1u" of the second student code (kept only while
// that setting is on), the lookups and duplicate test of students and the
// texts of the boarding regimes.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qv {

inline const QString kFichierEleves = QStringLiteral("Quarvelo.db1");
inline const QString kFichierAutresInfosEleves = QStringLiteral("Quarvelo.db1u");

// The regime code of a text that names no regime.
inline constexpr uint8_t kRegimeAutre = 255;

// Reads "Quarvelo.db1" of CheminBase into Liste and ProchainIdEleve, then the
// side file when the second code is on. False without a message when the
// file is missing or marked in use.
bool LireFichierEleves(ListeBase<TEleve>& Liste);
// Writes "Quarvelo.db1" (newest layout), then the side file when the second
// code is on; the side file is not written when the first write failed.
bool EnregistrerFichierEleves(const ListeBase<TEleve>& Liste);

// The second codes of "Quarvelo.db1u" in Dossier; true also when the file is
// missing.
bool LireFichierAutresInfosEleves(ListeBase<TEleve>& Liste, const QString& Dossier);
bool EnregistrerFichierAutresInfosEleves(const ListeBase<TEleve>& Liste, const QString& Dossier);

// The student of Liste with that number; null when absent.
std::shared_ptr<TEleve> ChercherEleveParId(const ListeBase<TEleve>& Liste, int32_t IdEleve);
// A copy of every field of that student, owned by the caller; null when absent.
std::unique_ptr<TEleve> CopierEleve(const ListeBase<TEleve>& Liste, int32_t IdEleve);

// Duplicate test over ListeEleves: same surname, first name and birth-date
// text, ignoring case but not accents. Strict: any match counts; otherwise
// only a match whose number is not IdEleve (the student being edited).
bool ExisteEleve(const QString& Nom, const QString& Prenom, const QString& DateNaissance, bool Strict,
                 int32_t IdEleve);
// Number of the first student of ListeEleves with that identity, ignoring
// case and accents; 0 when none.
int32_t GetIdEleveParIdentite(const QString& Nom, const QString& Prenom, const QString& DateNaissance);
int CompterElevesClasse(int32_t IdClasse);

// "Ext.", "ExtSurv.", "DP", "Int.", "IntExt.", "IntHeb.", "DPHorsEtab.",
// "Autre" for any other code.
QString GetLibelleRegime(uint8_t Regime);
// The code of a regime text, ignoring case and accents; 255 for "Autre" and
// for any other text.
uint8_t GetCodeRegime(const QString& Libelle);

} // namespace qv
