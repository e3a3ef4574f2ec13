/*
 * Holds the shared mode variables; FileMode starts equal to the read mode.
 */
#include "base/modefichier.h"

namespace qv {

uint8_t ModeFichierLecture = 0;
uint8_t ModeFichierEcriture = 2;
uint8_t FileMode = 0;

} // namespace qv
