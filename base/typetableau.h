#pragma once
// The kind of a grade table, as its header cell and its folder's table list
// store it: a number, turned into a kind where it is read.
#include <cstdint>
#include <optional>

namespace qv {

enum class TypeTableau : uint8_t {
    Professeur = 0,     // teacher grade table of a class or grouping
    SyntheseClasse = 1, // class synthesis (report-card table)
    Recapitulatif = 2,  // recap table gathering other tables
    SyntheseExamen = 3, // exam synthesis
    NonDefini = 10,     // a reset document, until a table is loaded or built
};

// The kind a stored number names; none for a number no kind has.
constexpr std::optional<TypeTableau> TypeTableauDepuisNombre(int Nombre)
{
    switch (Nombre) {
    case 0: return TypeTableau::Professeur;
    case 1: return TypeTableau::SyntheseClasse;
    case 2: return TypeTableau::Recapitulatif;
    case 3: return TypeTableau::SyntheseExamen;
    case 10: return TypeTableau::NonDefini;
    default: return std::nullopt;
    }
}

// The number the files store for Type.
constexpr int NumeroTypeTableau(TypeTableau Type)
{
    return static_cast<int>(Type);
}

// Class and exam syntheses live in synthesis folders, the other kinds in
// teacher folders.
constexpr bool EstTypeSynthese(TypeTableau Type)
{
    return Type == TypeTableau::SyntheseClasse || Type == TypeTableau::SyntheseExamen;
}

} // namespace qv
