#pragma once
// Colours as the settings files and tables store them: a 32-bit value
// 0x00BBGGRR, or 0xFF0000nn for a system colour (negative as a signed
// number), turned into QColor only where something is drawn.
#include <QColor>

#include <cstdint>

namespace qv {

using TColor = int32_t;

// The TColor of a hexadecimal constant written 0xBBGGRR or 0xFF0000nn.
constexpr TColor Couleur(uint32_t valeur) { return static_cast<TColor>(valeur); }
constexpr TColor CouleurRVB(int rouge, int vert, int bleu)
{
    return static_cast<TColor>((static_cast<uint32_t>(bleu & 0xFF) << 16) | (static_cast<uint32_t>(vert & 0xFF) << 8)
                               | static_cast<uint32_t>(rouge & 0xFF));
}

constexpr bool EstCouleurSysteme(TColor couleur) { return (static_cast<uint32_t>(couleur) >> 24) == 0xFF; }

// The plain 0x00BBGGRR of a colour; a system colour gets the value the
// desktop's palette gives it.
TColor CouleurVersRVB(TColor couleur);

QColor VersQColor(TColor couleur);
TColor DepuisQColor(const QColor& couleur);

} // namespace qv
