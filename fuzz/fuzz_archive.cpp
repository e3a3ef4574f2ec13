// A data-set archive, damaged anyhow, extracted whole or by the data set's
// masks as the first byte says, into a folder removed after each run.
// Whatever the bytes, the extraction ends with the files written or a
// refusal, never a crash nor a file outside the folder.
#include "outilsfuzz.h"

#include "base/archive.h"

#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    qvfuzz::InstallerBoiteMuette();
    const QString& racine = qvfuzz::Dossier();
    const QString archive = racine + QStringLiteral("jeu.qvc");
    const QString cible = racine + QStringLiteral("extrait/donnees/");
    if (!qvfuzz::EcrireFichier(archive, donnees + 1, taille - 1) || !QDir().mkpath(cible))
        return 0;
    try {
        DezipperArchive((donnees[0] & 1) != 0, archive, cible);
    } catch (const ErreurArchive&) {
        // The wizard shows the refusal.
    }
    // Anything beside the target folder, one or two levels up, came out of it.
    const auto entrees = [](const QString& Dossier) {
        return QDir(Dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    if (entrees(racine + QStringLiteral("extrait")) != QStringList{QStringLiteral("donnees")}
        || entrees(racine) != QStringList{QStringLiteral("extrait"), QStringLiteral("jeu.qvc")})
        std::abort();
    QDir(racine + QStringLiteral("extrait")).removeRecursively();
    return 0;
}
