#pragma once
// The legend of the icons the table window draws in its column headers:
// twelve rows, each an icon and what it means, laid out one step below
// the other from a sample picture and a sample label.
#include "tables/vuetableau.h"

#include <QString>

#include <array>

namespace qv {

struct LigneLegende
{
    IconeColonne Icone;
    QString Libelle;
};

const std::array<LigneLegende, 12>& LignesLegende();

// Row i (1..12) steps down by three times the sample label's height. The
// picture takes the same step from the sample picture, so that each icon
// stays beside its own caption (at twice the picture's height the icons
// drift a row away from their captions by the twelfth).
constexpr int PasLegende(int HauteurLibelle)
{
    return HauteurLibelle * 3;
}
constexpr int HautLigneLegende(int Ligne, int HautModele, int HauteurLibelle)
{
    return HautModele + PasLegende(HauteurLibelle) * Ligne;
}

} // namespace qv
