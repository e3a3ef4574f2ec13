// The lock file of a table, written by another copy or by anything else
// that found the folder: whatever its bytes, the holder's workstation read
// from it is one bounded line without control characters, and the record
// of its holder that follows is judged without a crash.
#include "outilsfuzz.h"

#include "platform/posteverroutableau.h"
#include "platform/verroutableau.h"

#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const QString tableau = qvfuzz::Dossier() + QStringLiteral("tableau.3");
    if (!qvfuzz::EcrireFichier(CheminVerrouTableau(tableau), donnees, taille))
        return 0;
    const QString poste = LirePosteVerrouTableau(tableau);
    if (poste.size() > 256)
        std::abort();
    for (const QChar c : poste)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            std::abort();
    (void)RegarderVerrouTableau(tableau);
    return 0;
}
