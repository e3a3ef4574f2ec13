// The registry of received data sets, damaged anyhow: the first byte picks
// the registry file or a set's load journal, the rest is its content. The
// sets read are sorted as the wizard lists them. Whatever the bytes, the
// reader ends with the sets it could read, never a crash.
#include "outilsfuzz.h"

#include "base/globales.h"
#include "base/vcons.h"

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    qvfuzz::InstallerBoiteMuette();
    const QString& dossier = qvfuzz::Dossier();
    CheminProgramme = dossier;
    NomFichierRegistre = QStringLiteral("quarve26.dbn");
    const QString jeu = dossier + QStringLiteral("Cons1");

    if ((donnees[0] & 1) == 0) {
        if (!qvfuzz::EcrireFichier(CheminRegistre(), donnees + 1, taille - 1))
            return 0;
        LireRegistreDonnees();
        TrierListeVCons();
        ListeVCons.clear();
    } else {
        // The journal lies beside the set's folder, named after it.
        if (!qvfuzz::EcrireFichier(jeu + QStringLiteral("journal.qvc"), donnees + 1, taille - 1))
            return 0;
        LireDateDerniereUtilisation(jeu);
    }
    return 0;
}
