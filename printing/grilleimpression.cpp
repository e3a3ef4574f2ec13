/*
 * Stores the cells, formats and column widths of the print grids sparsely, in maps keyed by
 * position. Reading what was never written gives a default and adds no entry. The row and column
 * counts are separate from the maps: writing a cell does not enlarge the grid, and shrinking it
 * does not drop cells.
 */
#include "printing/grilleimpression.h"

namespace qv {

TGrilleImpression grEntete;
TGrilleImpression grElevesImpression;

QString TGrilleImpression::Cells(int ACol, int ARow) const
{
    const auto it = cellules_.find({ ACol, ARow });
    return it == cellules_.end() ? QString() : it->second;
}

void TGrilleImpression::SetCells(int ACol, int ARow, const QString& Texte)
{
    cellules_[{ ACol, ARow }] = Texte;
}

int TGrilleImpression::ColWidths(int ACol) const
{
    const auto it = largeurs_.find(ACol);
    return it == largeurs_.end() ? LargeurDefaut : it->second;
}

void TGrilleImpression::SetColWidths(int ACol, int Largeur)
{
    largeurs_[ACol] = Largeur;
}

void TGrilleImpression::EcrireFormatCellule(int ACol, int ARow, char Align, TColor CouleurCellule,
                                            TColor CouleurFonte, uint8_t Contour)
{
    formats_[{ ACol, ARow }] = TFormatImpression{ Align, CouleurCellule, CouleurFonte, Contour };
}

// An unwritten cell takes the grid's colour at the time of reading, so changing Couleur later
// recolours the unformatted cells but not the formatted ones.
void TGrilleImpression::LireFormatCellule(int ACol, int ARow, char& Align, TColor& CouleurCellule,
                                          TColor& CouleurFonte, uint8_t& Contour) const
{
    const auto it = formats_.find({ ACol, ARow });
    if (it == formats_.end()) {
        Align = 'g';
        CouleurCellule = Couleur;
        CouleurFonte = 0x000000;
        Contour = 0;
        return;
    }
    Align = it->second.Align;
    CouleurCellule = it->second.Couleur;
    CouleurFonte = it->second.CouleurFonte;
    Contour = it->second.Contour;
}

// Couleur and LargeurDefaut survive, so a grid used again keeps them unless they are set anew.
void TGrilleImpression::Vider()
{
    cellules_.clear();
    formats_.clear();
    largeurs_.clear();
    colonnes_ = lignes_ = 0;
}

} // namespace qv
