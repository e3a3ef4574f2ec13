#pragma once
// What the council's views share to print straight on the printer: the
// run's job (on the printer the user chose, "Fichier PDF" included) and
// the printing notice with its cancel.
#include <QString>

#include <functional>

class QWidget;

namespace qv {

class TTravailImpression;

// Runs Action on the program's printer job; without one, on a job made on
// the chosen printer for a document titled Titre (a PDF file is asked in
// its name over Proprietaire), which is the runs' printer (Imprimante) for
// that time, so the notice's cancel reaches it. False when no job could be
// had or Action failed.
bool ImprimerSurImprimante(const QString& Titre, QWidget* Proprietaire,
                           const std::function<bool(TTravailImpression&)>& Action);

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
