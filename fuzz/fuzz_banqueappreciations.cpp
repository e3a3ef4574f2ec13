// A comment bank "Appr.txt", damaged anyhow, read into its four lists and
// written back: whatever the bytes, nothing crashes, and once a write has
// made every comment one line of the file's code page, what the writer
// gives reads and writes back to the very same bytes.
#include "outilsfuzz.h"

#include "council/banqueappreciations.h"

#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    static const bool pret = [] {
        qvfuzz::InstallerBoiteMuette();
        return true;
    }();
    (void)pret;
    TBanqueAppreciations banque;
    banque.Lire(QByteArray(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    for (const QStringList& liste : banque.Listes)
        for (const QString& texte : liste)
            (void)banque.ContientAppreciation(texte, 1);
    TBanqueAppreciations relue;
    relue.Lire(banque.Contenu());
    const QByteArray premier = relue.Contenu();
    TBanqueAppreciations encore;
    encore.Lire(premier);
    if (encore.Contenu() != premier)
        std::abort();
    return 0;
}
