// The photo files from outside, damaged anyhow: the first byte picks the
// file the rest becomes: the assistant's "Iniphoto.xml" read back for its
// photo folder, the association file "PhotosA.xml" searched for a student,
// or a photo decoded as JPEG or bitmap. Whatever the bytes, the reader ends
// with a result or a message, never a crash, and never names a file outside
// the photo folder.
#include "outilsfuzz.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/photos.h"
#include "platform/nomsfichiers.h"

#include <cstdlib>

using namespace qv;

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
    CheminProgramme = dossier;
    Options.DossierPhotos = CheminVersWindows(dossier);
    switch (donnees[0] % 4) {
    case 0:
        if (qvfuzz::EcrireFichier(dossier + kFichierAssistantPhoto, donnees + 1, taille - 1))
            LireDossierPhotosAssistant();
        break;
    case 1: {
        if (!qvfuzz::EcrireFichier(dossier + QStringLiteral("PhotosA.xml"), donnees + 1, taille - 1))
            break;
        QString fichier;
        if (ChercherPhotoAssociee(QStringLiteral("DURAND"), QStringLiteral("Zoé"), QStringLiteral("12/03/2011"),
                                  QStringLiteral("5A"), QStringLiteral("123"), fichier)
            && !fichier.startsWith(dossier))
            std::abort();
        break;
    }
    case 2:
        if (qvfuzz::EcrireFichier(dossier + QStringLiteral("photo.jpg"), donnees + 1, taille - 1))
            ChargerImagePhoto(dossier + QStringLiteral("photo.jpg"));
        break;
    default:
        if (qvfuzz::EcrireFichier(dossier + QStringLiteral("photo.bmp"), donnees + 1, taille - 1))
            ChargerImagePhoto(dossier + QStringLiteral("photo.bmp"));
        break;
    }
    return 0;
}
