#pragma once
// The report cards' working layout: the layout the demonstration set's
// syntheses carry (the default flags, widths and texts: two pages, bottom
// zones on the second), turned to one portrait sheet with the absences,
// ranks, the detail of marks, the synthesis opinions and two bottom zones
// on the page, so one card shows every block.
#include "tables/grilletableau.h"

namespace qvtest {

inline void AppliquerMiseEnPageType(qv::TGrilleTableau& Tableau)
{
    for (int k : {2, 95, 5, 12, 15, 19, 30, 66})
        Tableau.OptionsImpression[static_cast<std::size_t>(k)] = true;
    // Zones on page 1: the council's observation, then the behaviour.
    Tableau.LargeursColonnes[2] = 2;
    Tableau.LargeursColonnes[3] = 3;
    Tableau.LargeursColonnes[4] = 2;
}

} // namespace qvtest
