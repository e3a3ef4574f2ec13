#pragma once
// The evolution over the year: for one student, a group of bars per
// subject of the current period and a bar per normal period of the year in
// the period's colour, as a histogram or, with Options.GraphBarres, as
// horizontal bars. It always shows every normal period.
#include <QSize>
#include <QString>

namespace qv {

class TCanevas;
class TGrilleTableau;

void DessinerEvolutionAnnee(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                            TGrilleTableau& Tableau, const QString& Titre);

} // namespace qv
