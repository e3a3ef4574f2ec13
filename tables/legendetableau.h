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

// Row i (1..12): the pictures step by twice the sample's height, the
// labels by three times theirs.
constexpr int HautImageLegende(int Ligne, int HautModele, int HauteurModele)
{
    return HautModele + HauteurModele * 2 * Ligne;
}
constexpr int HautLibelleLegende(int Ligne, int HautModele, int HauteurModele)
{
    return HautModele + HauteurModele * 3 * Ligne;
}

} // namespace qv
