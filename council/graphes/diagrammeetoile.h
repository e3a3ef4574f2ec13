#pragma once
// The star diagram: one axis per subject of the current period around a
// centre, the student's marks as a closed polygon (one per period with
// Options.AfficherPeriodes), the class averages as a second polygon, and a
// disk up to the mark Options.RayonDisque.
#include <QSize>
#include <QString>

namespace qv {

class TCanevas;
class TGrilleTableau;

void DessinerDiagrammeEtoile(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                             TGrilleTableau& Tableau, const QString& Titre);

} // namespace qv
