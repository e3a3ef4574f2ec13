#pragma once
// What the table window decides when a mark, a coefficient or a header is
// committed, and the neutralisation of the lowest marks: the checks and the
// document's side of each change, with the questions asked through the
// message-box interface, so every rule is tested without a window.
#include <QString>

#include <cstdint>

namespace qv {

class TGrilleTableau;

// ---- Marks ---------------------------------------------------------------------

// The highest mark of a column from its raw coefficient: x for "/x", a for
// a backslash form, 20 for every other kind, an empty or a refused text.
double MaximumColonne(const QString& Coefficient);

enum class EtatNote {
    Valide,      // a number within 0 .. maximum
    HorsLimites, // a number beyond it, or "-1": "!!!" is appended
    PasNombre,   // a code: left as it is
};

// Texte has its commas turned into points, then "!!!" appended when the
// number is out of range; Valeur is the number read, -1 for a code.
EtatNote VerifierTexteNote(QString& Texte, double Maximum, double& Valeur);

// The codes an exam synthesis keeps in capitals.
bool EstCodeExamen(const QString& Texte);

// True when the text of a grade cell (Colonne = M: the comments) is still
// what the view shows of the document: a mark as the document rounds it, a
// code or a flagged mark as stored, the comment as it reads. Marks are not
// typed in place, so such a cell has nothing to commit, and committing it
// would store the rounded text over the full-precision one.
bool CelluleNoteInchangee(TGrilleTableau& T, int Periode, int Colonne, int Eleve, const QString& Texte);

// A comment cell as committed: at most three parts joined by "/ -- /"; what
// follows a third separator is dropped.
QString JoindreAppreciation(const TGrilleTableau& T, const QString& Texte);

// ---- Coefficients ------------------------------------------------------------

// The coefficient text to store for column Colonne of Periode: Ancien when
// refused (or "0"/"1" as the rules say), "re" when the user chose to correct
// it. CoefGauche and CoefDroite are the coefficients shown beside the
// column. The file width grows to cover the column.
QString VerifierCoefficient(TGrilleTableau& T, int Periode, int Colonne, const QString& Nouveau,
                            const QString& Ancien, const QString& CoefGauche, const QString& CoefDroite);

// A plain number with more than two decimals is cut, not rounded, to two,
// written with the decimal point; any other text comes back as it is.
QString TronquerDecimalesCoefficient(const QString& Texte);

// ---- Neutralised marks --------------------------------------------------------

// The column of the student's lowest mark out of 20 among the columns that
// count, the rightmost of equal ones; -1 when none. Main subjects, average
// columns, codes, flagged and neutralised marks and refused coefficients
// never count, nor a value above 20.
int ColonneANeutraliser(TGrilleTableau& T, int Periode, int Eleve, int NombreColonnes);

// True as soon as a student cell of the file's columns of Periode holds "*"
// and a number.
bool PeriodeANotesNeutralisees(const TGrilleTableau& T, int Periode);

// ---- The year views -------------------------------------------------------------

// The year text of a subject column for one student: "X" when period 0
// holds it and AvecX; otherwise the document's year rule (mean of the
// normal periods' numbers, half points up in an exam synthesis, else the
// last text).
QString TexteAnneeMatiere(TGrilleTableau& T, int Colonne, int Eleve, bool AvecX);

// The grid line of period k (k = NN for the year) of student Eleve in the
// detailed year view, NN normal periods.
inline int LigneAnneeDetaillee(int Eleve, int NN, int k) { return Eleve * (NN + 1) + k; }

// While it lives, an exam synthesis rounds to the half point with one
// decimal; the table's own settings come back when it ends.
class GardeArrondiDemiPoint
{
public:
    GardeArrondiDemiPoint(TGrilleTableau& T, bool Actif);
    ~GardeArrondiDemiPoint();
    GardeArrondiDemiPoint(const GardeArrondiDemiPoint&) = delete;
    GardeArrondiDemiPoint& operator=(const GardeArrondiDemiPoint&) = delete;

private:
    TGrilleTableau& tableau_;
    bool actif_;
    QString pas_;
    QString decimales_;
    uint8_t option_ = 0;
};

// ---- Window computations ------------------------------------------------------------

// The document's student average as the window runs it: an average column
// that ends without weight takes the last text of its range that could not
// be used, or becomes empty when there was none.
void CalculerMoyenneEleveFenetre(TGrilleTableau& T, int Eleve, int Periode);

// The class average of the main column after the sub-subject group that
// ends at Colonne - 1: the weighted mean of the group's class averages;
// false, with nothing stored, when no weight.
bool CalculerMoyenneClasseGroupe(TGrilleTableau& T, int Periode, int Colonne, double& Valeur);

} // namespace qv
