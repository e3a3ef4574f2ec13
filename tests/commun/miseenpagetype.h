/*
 * Puts one fixed print layout into a table: option flags, column widths and printed texts, each
 * addressed by its index. The flags are reset as a whole, but the texts are replaced one by one,
 * so a table that already holds others keeps them at the indexes not named here.
 */
#pragma once
// The layout a class synthesis normally carries (the demonstration set's
// syntheses store none): the default flags, widths and texts, on one
// sheet with the absences, ranks, the detail of marks, the synthesis
// opinions and two bottom zones.
#include "tables/grilletableau.h"

namespace qvtest {

inline void AppliquerMiseEnPageType(qv::TGrilleTableau& Tableau)
{
    auto& O = Tableau.OptionsImpression;
    // Without this, flags the table already had would stay on beside the ones chosen below.
    O.fill(false);
    // The highest index is 120, so the options must hold at least 121 entries.
    for (int k : {0, 3, 4, 6, 11, 18, 24, 25, 26, 38, 39, 51, 56, 59, 63, 64, 65, 69, 73, 77, 79, 81, 82, 85, 90, 91,
                  103, 104, 105, 107, 113, 117, 118, 119, 120})
        O[static_cast<std::size_t>(k)] = true;
    // Shares no index with the list above: 35 and 8 make 43 flags on, and the order of the two
    // loops does not matter.
    for (int k : {2, 95, 5, 12, 15, 19, 30, 66})
        O[static_cast<std::size_t>(k)] = true;
    // The position is the column index: columns 0 and 1 get 40, column 21 gets 30. Zeros are
    // written too, replacing any earlier width.
    const int32_t largeurs[23] = {40, 40, 2, 3, 2, 0, 2, 2, 3, 0, 40, 30, 1, 0, 0, 0, 0, 0, 0, 0, 0, 30, 1};
    for (int i = 0; i < 23; ++i)
        Tableau.LargeursColonnes[static_cast<std::size_t>(i)] = largeurs[i];
    auto& T = Tableau.TextesBulletin;
    // Indexes 17 to 19, 22 to 36 and 42 to 45 are left untouched. Some phrases run over two
    // entries, such as 0 with 1 and 12 with 13, so change them together.
    T[0] = QStringLiteral("Visa du Chef d'établissement");
    T[1] = QStringLiteral("ou de son délégué");
    T[2] = QStringLiteral("Observation du conseil de classe :");
    T[3] = QStringLiteral("Vie scolaire");
    T[4] = QStringLiteral("Admis en classe supérieure");
    T[5] = QStringLiteral("Redoublement");
    T[6] = QStringLiteral("Réorientation");
    T[7] = QStringLiteral("Très favorable");
    T[8] = QStringLiteral("Favorable");
    T[9] = QStringLiteral("Assez favorable");
    T[10] = QStringLiteral("Doit faire ses preuves à l'examen");
    T[11] = QStringLiteral("Appréciations générales");
    T[12] = QStringLiteral("Progrès et efforts faits dans les");
    T[13] = QStringLiteral("matières et dans le comportement");
    T[14] = QStringLiteral("Conseils pour progresser");
    T[15] = QStringLiteral("Incidents ou sanctions au cours de la période :");
    T[16] = QStringLiteral("Signature des parents");
    T[20] = QStringLiteral("Comportement au sein de l'établissement :");
    T[21] = QStringLiteral("Bulletin du");
    T[37] = QStringLiteral("Félicitations");
    T[38] = QStringLiteral("Compliments");
    T[39] = QStringLiteral("Encouragements");
    T[40] = QStringLiteral("Mise en garde");
    T[41] = QStringLiteral("-");
    T[46] = QStringLiteral("Moyennes");
    T[47] = QStringLiteral("Elève");
    T[48] = QStringLiteral("Classe");
    T[49] = QStringLiteral("Attestation routière");
    T[50] = QStringLiteral("Avis de synthèse");
    T[51] = QStringLiteral("Avis d'examen");
    T[52] = QStringLiteral("Avis d'orientation");
}

} // namespace qvtest
