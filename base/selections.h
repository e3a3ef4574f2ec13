#pragma once
// The selections file "select." + n of a synthesis folder: which named
// selection of syntheses a received data set carries, and the name and
// syntheses of each of the folder's 36 selections.
#include "base/listesbase.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qv {

constexpr int kNombreSelections = 36;

// Indexed 1..36 as the selections are numbered; entry 0 is unused.
// A name holds at most 8 characters; an empty list is a selection without
// syntheses.
extern std::array<QString, kNombreSelections + 1> NomsSelections;
extern std::array<ListeBase<TListTableaux>, kNombreSelections + 1> ListesSelections;

// Told each selection's name, at column 0 and row k - 1 of a selection grid.
using RemplirGrilleSelections = std::function<void(int Colonne, int Ligne, const QString& Nom)>;

// CheminBase + "Synth/Doss" + n + "/select." + n.
QString CheminFichierSelections(int32_t NumDossier);

// Reads the file of synthesis folder NumDossier, whose table list is
// Syntheses, into the two arrays; returns the number of the selection the
// data set carries (0 for none or without file). A missing file or block
// gives "Select" + k and no syntheses.
int32_t ChargerSelections(int32_t NumDossier, const ListeBase<TListTableaux>& Syntheses,
                          const RemplirGrilleSelections& Grille = {});

} // namespace qv
