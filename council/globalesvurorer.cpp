/*
 * Defines the shared council state once, with the values it starts from.
 */
#include "council/globalesvurorer.h"

namespace qv {

TDonneesVurorer Vurorer;
QString CheminVurorer;
bool VurorerModifie = false;
bool ModeRemarquesParents = true;
uint8_t OrdreParcours = 0;
uint8_t TypeGraphiqueBilan = 1;
int TypeBilanAvis = 0;

} // namespace qv
