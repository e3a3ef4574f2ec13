#pragma once
// What the council's views share to print straight on the printer (their
// jobs come from ImprimerSurChoix): the printing notice with its cancel.
#include <QString>

#include <functional>

class QWidget;

namespace qv {

// The printing notice (created on first use, owner Proprietaire) with its
// two labels, shown and painted; Fermer closes it.
void MontrerNoticeImpression(QWidget* Proprietaire, const QString& Ligne1, const QString& Ligne2);
void FermerNoticeImpression();
// Lets the notice take a click between pages.
void TraiterNoticeImpression();

} // namespace qv

namespace qv {

class TCanevas;

// One chart page on the printer: the chart options' orientation, the page
// set up for the run, the notice shown over Proprietaire with Titre as the
// job's title, then Dessiner on the page. False when the job failed.
bool ImprimerPageGraphe(QWidget* Proprietaire, const QString& Titre, const QString& Notice,
                        const std::function<void(TCanevas& Canevas)>& Dessiner);

} // namespace qv

namespace qv {

struct ParametresGrilleApprProf;
class TGrilleTableau;

// The teachers' comments of the class as a grid over landscape pages: the
// council summary of the synthesis's current period in the main window's
// print grids, paginated by the grid printer, which asks for the page range
// and runs its own job. False when nothing was printed.
bool ImprimerGrilleApprProfesseurs(TGrilleTableau& Synthese, const ParametresGrilleApprProf& Parametres,
                                   QWidget* Proprietaire);

} // namespace qv
