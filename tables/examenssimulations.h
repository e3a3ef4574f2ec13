#pragma once
// Exam and simulation periods come after a table's normal periods: exam i
// is period N + i, simulation i is period N + E + i. A grade column of
// another period is tied to one of them by a period link "source/own
// period" (an exam in the column's table-link row, a simulation in its
// folder-link row), and the view fills it with that period's results.
// These procedures settle what the table window's commands write; the
// questions and the grids stay with the window.
#include <QString>
#include <QStringList>

namespace qv {

class TGrilleTableau;

// What the exam-or-simulation chooser shows for the open table.
struct ChoixPeriodesDevoir
{
    QString Titre;
    QString Info;
    QStringList Periodes; // names, in period order
};
ChoixPeriodesDevoir ChoisirPeriodesDevoir(const TGrilleTableau& Tableau, bool ModeExamen);

// The period of exam NumExamen (simulation NumSimulation), -1 when the
// table has none of that index.
int PeriodeExamen(const TGrilleTableau& Tableau, int NumExamen);
int PeriodeSimulation(const TGrilleTableau& Tableau, int NumSimulation);

// "source/own period", as the link rows hold it.
QString TexteLienPeriode(int Source, int Cible);

// A simulation's "model/source" cell with its source moved by Pas when it
// is period Depuis or later: periods are inserted or removed before it.
QString DecalerSourceSimulation(const QString& Texte, int Depuis, int Pas);

// Why column Colonne of Periode cannot take an exam or a simulation: a
// main subject, or an import link; empty when it can.
QString RefusDevoir(const TGrilleTableau& Tableau, int Colonne, int Periode);
// A teacher table numbers its columns in the row a simulation link takes:
// the numbering at the next load would overwrite the link and the column
// would never be filled, so such a table takes no simulation column. The
// refusal; empty for the other kinds.
QString RefusDevoirSimulation(const TGrilleTableau& Tableau);

// The coefficient an exam column ("1") or a simulation column ("0") takes
// in every normal period (and in its own): in a teacher table the other
// periods' column keeps its own weight when it holds an assignment.
void EcrireCoefficientDevoir(TGrilleTableau& Tableau, int Periode, int Colonne, bool Examen);
// The link that ties column Colonne of Periode to period PeriodeLiee, and
// a simulation column's forbidden-printing mark; written once the column
// is titled, since titling a teacher column numbers it in the row a
// simulation link takes.
void LierColonneExamen(TGrilleTableau& Tableau, int Periode, int Colonne, int PeriodeLiee);
void LierColonneSimulation(TGrilleTableau& Tableau, int Periode, int Colonne, int PeriodeLiee);

// Removes exam or simulation period Periode of Tableau through the scratch
// document Copie: the later blocks (the year's included) move down one
// place with their per-period settings, the count of that kind drops by
// one, columns tied to the removed period lose their link and their
// values, and links to later periods follow them down. False, with
// nothing changed, when Periode is no exam or simulation period, or when
// the removal would bring a simulation to the second period (the refusal
// is shown).
bool SupprimerPeriodeDocument(TGrilleTableau& Tableau, TGrilleTableau& Copie, int Periode);

} // namespace qv
