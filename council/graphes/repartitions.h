#pragma once
// The charts of the whole class in the current period: the report-book
// bands (a half disc split by the shares of general averages below 8, from
// 8 to below 12, and 12 or more), the students per level A to E of the
// general average, and the students per two-point bin of general average.
// The last two show the earlier periods side by side with
// Options.AfficherPeriodes.
#include <QSize>
#include <QString>

namespace qv {

class TCanevas;
class TGrilleTableau;

// The students whose general average of Periode, rounded as the document
// rounds it, lies in [Bas, Haut[; a bound of 20 takes in an average of 20.
int CompterMoyennes(TGrilleTableau& Tableau, int Periode, double Bas, double Haut);

void DessinerRepartitionMoyennes(const QSize& Image, TCanevas& Canevas, TGrilleTableau& Tableau, bool Impression);
void DessinerRepartitionNiveaux(const QSize& Image, TCanevas& Canevas, const QString& Titre, bool Impression,
                                TGrilleTableau& Tableau);
// Draws nothing but its title when no student has an average.
void DessinerRepartitionLivrets(const QSize& Image, TCanevas& Canevas, const QString& Titre, bool Impression,
                                TGrilleTableau& Tableau);

} // namespace qv
