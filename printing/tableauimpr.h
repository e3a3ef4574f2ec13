#pragma once
// The list printer: the grid printer's simpler twin for student lists. No
// fixed columns and no statistics rows; its column widths are list units
// brought to pixels by the scale and the zoom; its cells are fitted as
// report-card cells are, and its contours carry the list's own marks.
#include "printing/tabimpr.h"

namespace qv {

class TTableauImpr : public TTabImpr
{
public:
    // Option is kept and never read; callers pass 0.
    TTableauImpr(const TGrilleImpression& Entete, int Option, const TGrilleImpression& Corps, const QString& Titre,
                 int LignesParPage, const QFont* Police);

    int Option = 0;
    void CalculerPages(int Largeur) override;
    int CalculerColonnes(int Largeur, double AEchelle, double AZoom) override;

protected:
    void ConstruireColonnes() override;
    void DessinerPage(TCanevas& Canevas, int Page, int MargeH, int MargeV) override;
    void DessinerCase(TCanevas& Canevas, int X, int Y, int H, int W, const Tcase& Case) override;
    int MargeVerticaleImprimante(const TGeometrieImprimante& G) const override;
    int LargeurColonnesImprimante(const TGeometrieImprimante& G) const override;
};

} // namespace qv
