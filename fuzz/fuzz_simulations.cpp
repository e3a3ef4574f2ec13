// The simulation models file, damaged anyhow, read and sorted as the table
// windows load it. Whatever the bytes, the reader ends with the models read
// before the first error, never a crash.
#include "outilsfuzz.h"

#include "tables/simulations.h"

#include <algorithm>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    const QString chemin = qvfuzz::Dossier() + QStringLiteral("simul.qv");
    if (!qvfuzz::EcrireFichier(chemin, donnees, taille))
        return 0;
    QString erreur;
    LireSimulations(chemin, erreur);
    std::stable_sort(ListeSimulations->begin(), ListeSimulations->end(),
                     [](const TSimulation& A, const TSimulation& B) { return ComparerSimulations(A, B) < 0; });
    ListeSimulations.reset();
    return 0;
}
