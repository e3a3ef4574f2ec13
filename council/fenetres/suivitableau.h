#pragma once
// What the comment windows do to the table window they follow: they move
// its student row and its period tab as their own, and show in its comment
// column what they store. Each does nothing when no table window is open.
#include <QList>
#include <QString>

namespace qv {

class TGrilleTableau;
class TMemoAppreciation;

// The table window's tab on Periode, its period shown anew; the tab's own
// signal is held so that the change does not come back to the caller.
void SuivrePeriodeTableau(int Periode);
// The table window's student row on Ligne, as a click on it.
void AllerEleveTableau(int Ligne);
// The row Pas away from the table window's current one, where there is one.
void AllerEleveVoisinTableau(int Pas);
// The stored comment of student Ligne in the table window's comment column,
// when Periode is the period it shows.
void ReporterAppreciationTableau(TGrilleTableau& Tableau, int Periode, int Ligne);
// The heading of student Ligne of the table window: "  name  first name  ".
QString TitreEleveTableau(int Ligne);
// The stored comment of student Ligne for Periode, its three parts in
// Parties, and back: the parts made one line each without a separator
// inside, joined and stored, and shown in the table window.
void AfficherAppreciationEleve(TGrilleTableau& Tableau, int Periode, int Ligne,
                               const QList<TMemoAppreciation*>& Parties);
void RangerAppreciationEleve(TGrilleTableau& Tableau, int Periode, int Ligne,
                             const QList<TMemoAppreciation*>& Parties);
// Every stored text is one line of the table file: the memos lose their
// line breaks before they are stored.
void OterSautsLigne(const QList<TMemoAppreciation*>& Memos);

} // namespace qv
