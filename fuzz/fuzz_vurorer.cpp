// The council file of a synthesis, damaged anyhow, read and matched with a
// synthesis of three students, then written and read again: whatever the
// bytes, nothing crashes, and once an empty date has been read as today's
// (the year block's only on the second reading, the first writer adding
// it), what the writer gives back reads and writes back to the very same
// bytes.
#include "outilsfuzz.h"

#include "base/fichiersbase.h"
#include "council/donneesvurorer.h"
#include "tables/grilletableau.h"

#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    static TGrilleTableau* const synthese = [] {
        qvfuzz::InstallerBoiteMuette();
        auto* t = new TGrilleTableau;
        t->SetTypeTableau(TypeTableau::SyntheseClasse);
        t->SetNombrePeriodes(2);
        t->SetNombreLignesEleves(3);
        t->SetNombreEleves(3);
        for (int k = 0; k < 3; ++k)
            t->SetIdEleve(k, 5 + k);
        t->SetAppreciation(0, 1, QStringLiteral("obs/ -- /comp/ -- /vie"));
        return t;
    }();
    static auto lu = std::make_unique<TDonneesVurorer>();
    static auto relu = std::make_unique<TDonneesVurorer>();
    const QString entree = qvfuzz::Dossier() + QStringLiteral("vurorer.1");
    const QString premier = qvfuzz::Dossier() + QStringLiteral("vurorer.2");
    const QString second = qvfuzz::Dossier() + QStringLiteral("vurorer.3");
    const QString troisieme = qvfuzz::Dossier() + QStringLiteral("vurorer.4");
    if (!qvfuzz::EcrireFichier(entree, donnees, taille))
        return 0;
    try {
        lu->LireFichierVurorer(entree, 3, synthese);
        lu->EnregistrerFichierVurorer(premier, false);
        relu->LireFichierVurorer(premier, 1);
        relu->EnregistrerFichierVurorer(second, false);
        relu->LireFichierVurorer(second, 1);
        relu->EnregistrerFichierVurorer(troisieme, false);
    } catch (const ErreurFichierBase&) {
        return 0;
    }
    QByteArray a;
    QByteArray b;
    if (!LireFichierOctets(second, a) || !LireFichierOctets(troisieme, b) || a != b)
        std::abort();
    return 0;
}
