// The settings files, damaged anyhow: the first byte picks the general
// settings "quarvelg.env", the data set's options "qvoption.env" or its
// module file "module.env", the rest is its content. Whatever the bytes, the
// reader ends with the settings in place or a message, never a crash.
#include "outilsfuzz.h"

#include "base/fichieroptions.h"
#include "base/optionsbase.h"
#include "base/parametresgeneraux.h"

using namespace qv;

namespace {

const char* const kFichiers[] = {"quarvelg.env", "qvoption.env", "module.env"};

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
    for (const char* nom : kFichiers)
        QFile::remove(dossier + QLatin1String(nom));
    const int choix = donnees[0] % 3;
    if (!qvfuzz::EcrireFichier(dossier + QLatin1String(kFichiers[choix]), donnees + 1, taille - 1))
        return 0;

    // Each run starts from the same settings, so a crash replays alone.
    Options = TFichierOptions();
    ModeModule = true;
    switch (choix) {
    case 0:
        LireParametresGeneraux(dossier);
        break;
    case 1:
        LireOptionsBase(dossier);
        break;
    default:
        LireParametresModule(dossier);
        break;
    }
    return 0;
}
