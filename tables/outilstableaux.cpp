/*
 * Reads the sort order from the open table and formats numbers with the print table; either
 * document may be absent, and each function then has a neutral answer.
 */
#include "tables/outilstableaux.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

namespace qv {

int GetModeTriTableau()
{
    if (!TableauOuvert)
        return 0;
    const QString mode = TableauOuvert->GetCellule(Options.NombreMaxColonnes + 5, 7);
    if (mode == QLatin1String("1"))
        return 1;
    if (mode == QLatin1String("2"))
        return 2;
    return 0;
}

QString FormaterNombreTableau(const QString& Texte)
{
    const double valeur = ConvertirEnReel(Texte);
    // Values of -1 or less are handed back as written instead of being formatted.
    if (valeur <= -1 || !TableauImpression)
        return Texte;
    QString resultat = TableauImpression->FormaterNote(valeur);
    SupprimerEspacesDebut(resultat);
    return resultat;
}

} // namespace qv
