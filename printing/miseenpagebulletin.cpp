/*
 * Overwrites the ordinary report-card slots of a grade table with the exam slots stored beside
 * them, so that code reading the ordinary slots gets the exam layout. No slot read here is also
 * written here, so a second call changes nothing more, but the ordinary values are lost from
 * Tableau.
 */
#include "printing/miseenpagebulletin.h"

#include "tables/grilletableau.h"

namespace qv {

void AdapterMiseEnPageExamen(TGrilleTableau& Tableau, int Periode)
{
    const int type = Tableau.GetTypePeriode(Periode);
    if (type != 1 && type != 2)
        return;

    auto& O = Tableau.OptionsImpression;
    const auto copier = [&O](int Cible, int Source) {
        O[static_cast<std::size_t>(Cible)] = O[static_cast<std::size_t>(Source)];
    };
    const auto effacer = [&O](int Cible) { O[static_cast<std::size_t>(Cible)] = false; };
    // In this order: a flag read as a source is never one written before.
    copier(0, 39);
    copier(1, 43);
    copier(2, 44);
    copier(95, 96);
    copier(3, 40);
    copier(4, 48);
    copier(5, 62);
    copier(6, 58);
    effacer(7);
    effacer(8);
    effacer(66);
    copier(9, 42);
    copier(10, 51);
    copier(11, 56);
    effacer(12);
    O[15] = true;
    copier(16, 47);
    copier(17, 57);
    copier(18, 38);
    copier(19, 52);
    copier(20, 41);
    copier(21, 49);
    copier(22, 53);
    copier(23, 50);
    copier(30, 54);
    copier(31, 46);
    copier(97, 101);
    copier(98, 102);
    copier(37, 55);
    effacer(60);
    effacer(61);
    copier(63, 65);
    // Flags 67 to 70 take 75 to 78; the last loop likewise fills 103 to 108 from 109 to 114.
    for (int k = 0; k < 4; ++k)
        copier(67 + k, 75 + k);
    copier(81, 82);
    copier(85, 86);
    copier(87, 89);
    copier(90, 91);
    copier(92, 94);
    for (int k = 0; k < 6; ++k)
        copier(103 + k, 109 + k);

    // Widths 2 to 9 come from 13 to 20. W[1] has no exam counterpart here and keeps its value.
    auto& W = Tableau.LargeursColonnes;
    W[0] = W[10];
    for (int k = 0; k < 8; ++k)
        W[static_cast<std::size_t>(2 + k)] = W[static_cast<std::size_t>(13 + k)];
    W[11] = W[21];
    W[12] = W[22];

    auto& T = Tableau.TextesBulletin;
    T[0] = T[29];
    T[1] = T[30];
    T[2] = T[32];
    for (int k = 3; k <= 10; ++k)
        T[static_cast<std::size_t>(k)].clear();
    for (int k = 0; k < 4; ++k)
        T[static_cast<std::size_t>(11 + k)] = T[static_cast<std::size_t>(25 + k)];
    T[15].clear();
    T[16] = T[34];
    T[20] = T[33];
    // The one slot whose source depends on the period: text 31 for type 1, text 53 for type 2.
    T[21] = type == 1 ? T[31] : T[53];
    T[46] = QStringLiteral("Moyennes");
    T[47] = QStringLiteral("Elève");
    T[48] = QStringLiteral("Classe");
}

} // namespace qv
