#pragma once
// The council sheet of one period, printed straight on a print job: a
// heading with the council date, the class, the main teachers, the
// delegates and the school-life person, then one four-line band per
// student row of the synthesis (observation, behaviour and the three
// opinions), grey on every other student, a footer and "Page n / m" on each
// page. Measures are device pixels of the job's page. The heading's texts
// print whole however long the council window lets them be: smaller, on
// more lines, and the heading taller (fewer students to a page) when the
// sheet's own lines are too few for them.
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

class TCanevas;
class TDonneesVurorer;
class TGrilleTableau;
class TTravailImpression;

// What the council window shows above the students.
struct EnteteFeuilleConseil
{
    QString DateConseil;
    QString ProfesseurPrincipal;
    QString Responsable;
    QString Parent1;
    QString Parent2;
    QString Eleve1;
    QString Eleve2;
};

// The page measures of the sheet for a page of PW x PH pixels.
struct MesuresFeuilleConseil
{
    int L = 0;  // left and right margins
    int T = 0;  // top margin
    int LH = 0; // line height
    int X[6] = {};  // column edges X1..X5 and the right edge X6
    int W[5] = {};  // column widths
    int Bandes = 0; // top of the first student's band
    int R = 1;  // students per page
};
MesuresFeuilleConseil CalculerMesuresFeuilleConseil(int PW, int PH, bool Portrait);
// The three opinion columns widened, each as far as every label of its kind
// needs to print whole at the canvas's size (on one line or split at its
// blanks), at the expense of the observation and behaviour columns, which
// keep two thirds of their width. A one-word label ("Encouragements")
// cannot wrap, and a ninth of a portrait page is too narrow for it.
void ElargirColonnesAvis(TCanevas& C, const TGrilleTableau& Synthese, MesuresFeuilleConseil& M);

// Prints the sheet of council column Colonne (the council window's tab) on
// Travail, begun here and ended here. Noms holds, per student row, the
// first name, a blank and the surname as the names grid shows them.
// AvantPage runs before each page (Premiere on the first, once the job has
// begun): the caller shows its notice there and lets it take a cancel,
// which ImpressionAnnulee carries; the job is then abandoned at the next
// page. Canevas, when given, is drawn on in place of the job's canvas (a
// test's recording canvas over the job's painter). False when cancelled or
// when the job could not begin or end.
bool ImprimerFeuilleConseil(TTravailImpression& Travail, TGrilleTableau& Synthese, const TDonneesVurorer& Donnees,
                            int Colonne, const EnteteFeuilleConseil& Entete, const QStringList& Noms,
                            const std::function<void(bool Premiere)>& AvantPage = {},
                            const std::function<TCanevas&()>& Canevas = {});

} // namespace qv
