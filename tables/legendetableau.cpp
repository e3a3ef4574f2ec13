/*
 * Holds the fixed table that pairs each header icon with its French caption. Callers share one
 * array by reference, and its order is the order of the legend's rows, so moving an entry moves
 * its row.
 */
#include "tables/legendetableau.h"

namespace qv {

const std::array<LigneLegende, 12>& LignesLegende()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The first entry, at index 0, goes with row 1 of HautLigneLegende.
    static const std::array<LigneLegende, 12> lignes{{
        {IconeColonne::SousMatiere, QStringLiteral("Sous-matière")},
        {IconeColonne::ImpressionForcee, QStringLiteral("Impression forcée")},
        {IconeColonne::ImpressionForceeSousMatiere, QStringLiteral("Sous-matière à impression forcée")},
        {IconeColonne::ImpressionInterdite, QStringLiteral("Impression interdite")},
        {IconeColonne::ImpressionInterditeSousMatiere, QStringLiteral("Sous-matière à impression interdite")},
        {IconeColonne::Professeurs, QStringLiteral("Colonne associée à plusieurs professeurs")},
        {IconeColonne::NotesImportantes, QStringLiteral("Devoir important")},
        {IconeColonne::NotesImportantesSousMatiere, QStringLiteral("Sous-matière : devoir important")},
        {IconeColonne::LienImport, QStringLiteral("Colonne liée à un tableau de notes de professeur")},
        {IconeColonne::LienExamen, QStringLiteral("Colonne liée à une période d'examen")},
        {IconeColonne::LienSimulation, QStringLiteral("Colonne liée à une période de simulation")},
        {IconeColonne::LienImportAppreciations,
         QStringLiteral("Colonne liée à un tableau de notes de professeur où toutes les appréciations sont saisies "
                        "pour tous les élèves de cette classe.")},
    }};
    return lignes;
}

} // namespace qv
