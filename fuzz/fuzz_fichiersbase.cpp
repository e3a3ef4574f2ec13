// The base files as a school might hand them over, damaged anyhow: the first
// byte picks the file, the rest is its content, and the whole base is loaded
// from a folder holding only that file. Whatever the bytes, the load ends
// with the readers' messages, never a crash or a read out of bounds.
#include "outilsfuzz.h"

#include "base/globales.h"
#include "base/listesbase.h"

#include <QFile>

#include <exception>

using namespace qv;

namespace {

const char* const kFichiers[] = {"Quarvelo.db0", "Quarvelo.db1", "Quarvelo.db2", "Quarvelo.db3",
                                 "Quarvelo.db4", "Quarvelo.db5", "Quarvelo.db6", "Quarvelo.db7",
                                 "Quarvelo.db8", "Quarvelo.db9", "Quarvelo.dba"};
constexpr std::size_t kNombreFichiers = sizeof kFichiers / sizeof kFichiers[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    qvfuzz::InstallerBoiteMuette();
    const QString& racine = qvfuzz::Dossier();
    for (const char* nom : kFichiers)
        QFile::remove(racine + QLatin1String(nom));
    if (!qvfuzz::EcrireFichier(racine + QLatin1String(kFichiers[donnees[0] % kNombreFichiers]), donnees + 1,
                               taille - 1))
        return 0;

    CheminBase = racine;
    InitialiserListesBase();
    try {
        ChargerBase();
    } catch (const std::exception&) {
        // Some readers hand their error to the caller, as a damaged file
        // must reach the window that opened it.
    }
    ViderBase();
    return 0;
}
