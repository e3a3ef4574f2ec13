/*
 * Builds a cell's format from the given values; the swatch colour is moved in, so the format
 * becomes its sole owner.
 */
#include "tables/formatcell.h"

namespace qv {

TFormatCell::TFormatCell(const TBitmap* Bitmap, int32_t Tag, char Align, TColor Couleur, TColor CouleurFonte,
                         uint8_t Contour, char AlignBitmap, std::unique_ptr<TCoulCell> CoulCell)
    : Bitmap(Bitmap), Tag(Tag), Align(Align), Couleur(Couleur), CouleurFonte(CouleurFonte), Contour(Contour),
      AlignBitmap(AlignBitmap), CoulCell(std::move(CoulCell))
{
}

} // namespace qv
