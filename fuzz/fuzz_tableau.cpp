// A grade-table file, damaged anyhow, loaded as the table window loads it,
// with the line-count check on or off as the first byte says. Whatever the
// bytes, the load ends with a state and a message, never a crash or a read
// out of bounds.
#include "outilsfuzz.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "tables/grilletableau.h"

#include <exception>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille)
{
    if (taille == 0)
        return 0;
    static const bool pret = [] {
        qvfuzz::InstallerBoiteMuette();
        InitialiserListesBase();
        return true;
    }();
    (void)pret;
    const QString& racine = qvfuzz::Dossier();
    CheminBase = racine;
    CheminTemp = racine + QStringLiteral("temp");
    const QString chemin = racine + QStringLiteral("tableau.1");
    if (!qvfuzz::EcrireFichier(chemin, donnees + 1, taille - 1))
        return 0;

    TGrilleTableau tableau;
    tableau.Chemin = chemin;
    tableau.NomDossier = QStringLiteral("D");
    tableau.NomTableau = QStringLiteral("T");
    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    try {
        tableau.ChargerFichier(libre, etat, (donnees[0] & 1) != 0, CheminTemp + QLatin1Char(' '),
                               (donnees[0] & 2) != 0);
    } catch (const std::exception&) {
        // A damaged side file reaches the caller as an error.
    }
    return 0;
}
