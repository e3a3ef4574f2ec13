// The teaching team "pedago." + number of a synthesis from outside, damaged
// anyhow: read as the class change and the link re-pointing read it, then
// written as the synthesis's team in a second folder and that read and
// written again in a third: whatever the bytes, nothing crashes, and the
// first team written reads back and writes to the very same bytes.
#include "outilsfuzz.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/pedago.h"

#include <QDir>

#include <cstdlib>

using namespace qv;

namespace {

constexpr int32_t kSynthese = 7;
const QString kNomSynthese = QStringLiteral("3A");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    qvfuzz::InstallerBoiteMuette();
    CheminBase = qvfuzz::Dossier();
    // Folders 2 and 3 list the synthesis the team is written for.
    static const bool dossiers = [] {
        for (int d = 1; d <= 3; ++d)
            QDir().mkpath(CheminDossierTableaux(CheminBase, true, d));
        ListeBase<TListTableaux> liste;
        liste.push_back(std::make_shared<TListTableaux>(kSynthese, kNomSynthese, TypeTableau::SyntheseClasse, 1,
                                                        true, 45000.0));
        ProchainIdListeTableaux = kSynthese;
        EnregistrerFichierListeTableaux(liste, CheminBase, true, 2);
        EnregistrerFichierListeTableaux(liste, CheminBase, true, 3);
        return true;
    }();
    (void)dossiers;
    if (!qvfuzz::EcrireFichier(CheminFichierPedago(kSynthese, 1), donnees, taille))
        return 0;

    ListeBase<TPedago> lue;
    ListeBase<TPedago> relue;
    try {
        if (!LireFichierPedago(lue, kSynthese, 1))
            return 0;
        EnregistrerFichierPedago(lue, 2, kNomSynthese);
        if (!LireFichierPedago(relue, kSynthese, 2) || relue.size() != lue.size())
            std::abort();
        EnregistrerFichierPedago(relue, 3, kNomSynthese);
    } catch (const ErreurFichierBase&) {
        return 0;
    }
    QByteArray premier;
    QByteArray second;
    if (!LireFichierOctets(CheminFichierPedago(kSynthese, 2), premier)
        || !LireFichierOctets(CheminFichierPedago(kSynthese, 3), second) || premier != second)
        std::abort();
    return 0;
}
