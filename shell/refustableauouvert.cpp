#include "shell/refustableauouvert.h"

#include "base/servicesfenetres.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <algorithm>

namespace qv {

QString RefusTableauOuvert(bool SurClasse, const std::vector<int32_t>& Ids)
{
    if (!TableauOuvert || !ServicesFenetres().FenetreTableauOuverte())
        return {};
    // The window's table took its class or grouping from its list entry
    // when it was opened.
    const TGrilleTableau& tableau = *TableauOuvert;
    const bool surRegroupement = tableau.GetIdRegroupement() > 0;
    const int32_t id = surRegroupement ? tableau.GetIdRegroupement() : tableau.GetIdClasse();
    if (surRegroupement == SurClasse || id <= 0 || std::find(Ids.begin(), Ids.end(), id) == Ids.end())
        return {};
    return QStringLiteral("Action impossible : vous devez d'abord fermer le tableau ") + tableau.NomTableau
         + QStringLiteral(" du dossier ") + tableau.NomDossier + QStringLiteral(".");
}

} // namespace qv
