/*
 * Decides from the kind of table whether one in use elsewhere may be unlocked, and words the
 * journal entry of a deletion. Both functions only compute a result.
 */
#include "shell/ouverturetableau.h"

namespace qv {

bool DeblocageAutorise(TypeTableau Genre, uint8_t Niveau, bool OuvrirSynthesesOccupees)
{
    if (!EstTypeSynthese(Genre))
        return true;
    if (Niveau == 0)
        return false;
    // The setting counts for level 1 alone: level 0 has already been refused, and higher levels
    // pass without it.
    return Niveau != 1 || OuvrirSynthesesOccupees;
}

LigneJournalSuppression DecrireSuppression(TypeTableau Genre, const QString& Nom, const QString& Prenom,
                                           const QString& Tableau)
{
    const bool synthese = EstTypeSynthese(Genre);
    // Prenom is ignored for a synthesis; otherwise three spaces separate the two names.
    const QString dossier = synthese ? Nom : Nom + QStringLiteral("   ") + Prenom;
    QString description;
    switch (Genre) {
    case TypeTableau::SyntheseClasse:
        description = QStringLiteral("Suppression d'une synthèse");
        break;
    case TypeTableau::Recapitulatif:
        description = QStringLiteral("Suppression d'un tableau récapitulatif");
        break;
    case TypeTableau::SyntheseExamen:
        description = QStringLiteral("Suppression d'une synthèse de brevet");
        break;
    default:
        description = QStringLiteral("Suppression d'un tableau");
        break;
    }
    return {description, QStringLiteral("Dossier ") + dossier + QStringLiteral(" : ") + Tableau};
}

} // namespace qv
