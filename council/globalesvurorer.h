#pragma once
// The council state the council windows share: the one council data set of
// the open synthesis, its file and whether it changed, and the choices the
// council's views keep from one opening to the next.
#include "council/donneesvurorer.h"

#include <QString>

#include <cstdint>

namespace qv {

// The council of the synthesis open in the table window. The report card
// and the class change never read into it.
extern TDonneesVurorer Vurorer;
// The council file of the open synthesis.
extern QString CheminVurorer;
// The council changed since it was shown or saved.
extern bool VurorerModifie;
// The remarks window edits the parents' remarks, else the students'.
extern bool ModeRemarquesParents;
// Order of the individual assessment: 0 alphabetical, 1 by decreasing
// average, 2 by increasing average.
extern uint8_t OrdreParcours;
// Chart kind 1..5 of the individual assessment.
extern uint8_t TypeGraphiqueBilan;
// Opinions shown by the opinions summary: 0 synthesis, 1 exam, 2 orientation.
extern int TypeBilanAvis;

} // namespace qv
