#include "shell/niveauacces.h"

#include "base/globales.h"

namespace qv {

void DefinirNiveauAcces(uint8_t Niveau)
{
    NiveauAcces = Niveau;
}

} // namespace qv
