#pragma once
// The three charts that compare a student with the class subject by
// subject in the current period: the profile (a pair of bars per subject),
// the detailed profile (a small level histogram per subject) and the
// compared profile (the class's range with the student's and the class's
// lines, the earlier periods too with Options.AfficherPeriodes). LigneEleve
// is the student's row from the first student row.
#include <QSize>
#include <QString>

namespace qv {

class TCanevas;
class TGrilleTableau;

void DessinerProfilEleve(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                         TGrilleTableau& Tableau, const QString& Titre);
void DessinerProfilCompare(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                           TGrilleTableau& Tableau, const QString& Titre);
void DessinerProfilDetaille(const QSize& Image, TCanevas& Canevas, int LigneEleve, bool Impression,
                            TGrilleTableau& Tableau, const QString& Titre);

} // namespace qv
