// The base files as a school might hand them over, damaged anyhow: the first
// byte picks the file, the rest is its content, and the whole base is loaded
// from a folder holding only that file. Whatever the bytes, the load ends
// with the readers' messages, never a crash or a read out of bounds.
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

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
    static QTemporaryDir dossier;
    static const auto boite = [] {
        InstallerBoiteMessage(std::make_unique<EnregistreurMessages>());
        return true;
    }();
    (void)boite;
    const QString racine = dossier.path() + QLatin1Char('/');
    for (const char* nom : kFichiers)
        QFile::remove(racine + QLatin1String(nom));
    QFile fichier(racine + QLatin1String(kFichiers[donnees[0] % kNombreFichiers]));
    if (!fichier.open(QIODevice::WriteOnly))
        return 0;
    fichier.write(reinterpret_cast<const char*>(donnees + 1), static_cast<qint64>(taille - 1));
    fichier.close();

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
