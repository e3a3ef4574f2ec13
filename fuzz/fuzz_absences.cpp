// An absence file, damaged anyhow: the first byte picks the kind of file (1,
// 2, 3 or 5) and whether the national code is used, the rest is its
// content. One student is looked up, by national code when the first byte
// gives one, and by identity. Whatever the bytes, the lookup ends with
// counters or a message, never a crash or a read out of bounds.
#include "outilsfuzz.h"

#include "base/absences.h"
#include "base/fichieroptions.h"
#include "base/globales.h"

using namespace qv;

namespace {

constexpr int kTypes[] = {1, 2, 3, 5};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qvfuzz::CreerApplication(argc, argv);
    qvfuzz::InstallerBoiteMuette();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    const QString& dossier = qvfuzz::Dossier();
    CheminBase = dossier;
    if (!qvfuzz::EcrireFichier(dossier + QStringLiteral("absences.dat"), donnees + 1, taille - 1))
        return 0;
    Options.UtiliserCodeGep = (donnees[0] & 4) != 0;
    const bool parCode = (donnees[0] & 8) != 0;
    ChercherAbsencesEleve(kTypes[donnees[0] & 3], QStringLiteral("absences.dat"), QStringLiteral("DURAND"),
                          QStringLiteral("Zoé Anne"), QStringLiteral("12/03/2011"),
                          parCode ? QStringLiteral("123") : QString());
    return 0;
}
