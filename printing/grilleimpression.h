#pragma once
// The two hidden grids a grid or list print is prepared in: the header grid
// (row 0 the column titles, column widths in tenths of a millimetre, or in
// list units for the student lists) and the body grid (the printed rows).
// The grid builders fill them, the grid printers read them; they draw
// nothing themselves, so the print runs need no window.
#include "platform/couleurs.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace qv {

struct TFormatImpression
{
    char Align = 'g';
    TColor Couleur = 0xFFFFFF;
    TColor CouleurFonte = 0x000000;
    uint8_t Contour = 0;
};

class TGrilleImpression
{
public:
    int ColCount() const { return colonnes_; }
    int RowCount() const { return lignes_; }
    void SetColCount(int N) { colonnes_ = N < 0 ? 0 : N; }
    void SetRowCount(int N) { lignes_ = N < 0 ? 0 : N; }
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Texte);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Largeur);
    // A cell never formatted has the grid's colour and the default format.
    void EcrireFormatCellule(int ACol, int ARow, char Align, TColor Couleur, TColor CouleurFonte, uint8_t Contour);
    void LireFormatCellule(int ACol, int ARow, char& Align, TColor& Couleur, TColor& CouleurFonte,
                           uint8_t& Contour) const;
    // The grid's own colour: a cell of that colour is printed without fill.
    TColor Couleur = 0xFFFFFF;
    int LargeurDefaut = 100;
    void Vider();

private:
    int colonnes_ = 0;
    int lignes_ = 0;
    std::map<std::pair<int, int>, QString> cellules_;
    std::map<std::pair<int, int>, TFormatImpression> formats_;
    std::map<int, int> largeurs_;
};

// The main window's two hidden print grids.
extern TGrilleImpression grEntete;
extern TGrilleImpression grElevesImpression;

} // namespace qv
