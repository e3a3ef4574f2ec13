#pragma once
// A field of a settings file described once: how its lines are read and
// written, the value the defaults install, and the value it takes when an
// older, shorter file ends before it. A file is the list of its fields in
// line order; the reader, the writer and the defaults all walk that list.
#include "base/fichieroptions.h"
#include "base/lignesparametres.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

struct ChampParametres
{
    std::function<void(TFichierOptions&, LecteurParametres&)> Lire;
    std::function<void(TFichierOptions&, EcrivainParametres&)> Ecrire;
    // Empty: the defaults leave the field as it is.
    std::function<void(TFichierOptions&)> Defaut;
    // Empty: a file that ends before the field leaves it as it is.
    std::function<void(TFichierOptions&)> DefautAncien;
    // Later versions added fields in groups: a file that ends before a
    // group's first line gives it, and every later group, their old defaults.
    bool DebutGroupe = false;
};

using ChampsParametres = std::vector<ChampParametres>;

// Marks the first field of a group in the builders below.
inline constexpr bool NouveauGroupe = true;
// A default that leaves the field as it is.
inline constexpr std::nullopt_t Inchange = std::nullopt;

void LireChamps(const ChampsParametres& Champs, TFichierOptions& Options, LecteurParametres& Lecteur);
void EcrireChamps(const ChampsParametres& Champs, TFichierOptions& Options, EcrivainParametres& Ecrivain);
void InstallerDefauts(const ChampsParametres& Champs, TFichierOptions& Options);

// The plain fields: one line each. SiInvalide is what a line that holds no
// number reads as.
ChampParametres ChampBooleen(bool TFichierOptions::*Membre, std::optional<bool> Defaut,
                             std::optional<bool> DefautAncien, bool DebutGroupe = false);
ChampParametres ChampEntier(int32_t TFichierOptions::*Membre, int32_t SiInvalide, std::optional<int32_t> Defaut,
                            std::optional<int32_t> DefautAncien, bool DebutGroupe = false);
ChampParametres ChampOctet(uint8_t TFichierOptions::*Membre, uint8_t SiInvalide, std::optional<uint8_t> Defaut,
                           std::optional<uint8_t> DefautAncien, bool DebutGroupe = false);
// A text stored scrambled.
ChampParametres ChampBrouille(QString TFichierOptions::*Membre, std::optional<QString> Defaut,
                              std::optional<QString> DefautAncien, bool DebutGroupe = false);

} // namespace qv
