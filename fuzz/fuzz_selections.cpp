// The selections file of a synthesis folder, damaged anyhow, read against a
// folder of three syntheses. Whatever the bytes, the reader ends with 36
// named selections, never a crash.
#include "outilsfuzz.h"

#include "base/globales.h"
#include "base/selections.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    static const ListeBase<TListTableaux> syntheses = [] {
        qvfuzz::InstallerBoiteMuette();
        QDir().mkpath(qvfuzz::Dossier() + QStringLiteral("Synth/Doss1"));
        ListeBase<TListTableaux> liste;
        for (int id : {5, 6, 7})
            liste.push_back(std::make_shared<TListTableaux>(id, QStringLiteral("S%1").arg(id), TypeTableau::SyntheseClasse, id, true, 0.0));
        return liste;
    }();
    CheminBase = qvfuzz::Dossier();
    if (!qvfuzz::EcrireFichier(CheminFichierSelections(1), donnees, taille))
        return 0;
    ChargerSelections(1, syntheses, [](int, int, const QString&) {});
    return 0;
}
