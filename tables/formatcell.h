#pragma once
// The format of one grid cell: how TGrilleString draws it. The grid owns the
// formats of its cells; a format owns the swatch colour it remembers.
#include "platform/couleurs.h"

#include <cstdint>
#include <memory>

class QPixmap;

namespace qv {

// Pictures are the caller's: windows share one picture among many cells.
using TBitmap = QPixmap;

// The colours the grid's drawing names, as the stored files write them.
namespace cl {
inline constexpr TColor Black = 0x000000;
inline constexpr TColor White = 0xFFFFFF;
inline constexpr TColor Silver = 0xC0C0C0;
inline constexpr TColor Gray = 0x808080;
inline constexpr TColor Maroon = 0x000080;
inline constexpr TColor Blue = 0xFF0000;
inline constexpr TColor Window = Couleur(0xFF000005);
inline constexpr TColor WindowText = Couleur(0xFF000008);
inline constexpr TColor Highlight = Couleur(0xFF00000D);
inline constexpr TColor HighlightText = Couleur(0xFF00000E);
inline constexpr TColor BtnFace = Couleur(0xFF00000F);
inline constexpr TColor InfoBk = Couleur(0xFF000018);
} // namespace cl

// The swatch colour a style-5 cell was last drawn with.
class TCoulCell
{
public:
    explicit TCoulCell(TColor couleur = cl::Black) : Couleur(couleur) {}
    TColor Couleur;
};

class TFormatCell
{
public:
    TFormatCell(const TBitmap* Bitmap, int32_t Tag, char Align, TColor Couleur, TColor CouleurFonte, uint8_t Contour,
                char AlignBitmap, std::unique_ptr<TCoulCell> CoulCell = nullptr);

    const TBitmap* Bitmap; // not owned
    int32_t Tag;           // -1 for none
    char Align;            // 'g', 'c', 'd'; any other code: left edge, no room for the picture
    TColor Couleur;        // background
    TColor CouleurFonte;
    uint8_t Contour;       // drawing style 0..8
    char AlignBitmap;      // 'g', 'c', 'd', or 'a' for the grid's default
    std::unique_ptr<TCoulCell> CoulCell;
};

} // namespace qv
