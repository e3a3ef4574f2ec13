#pragma once
// The report-card layout a synthesis carries (its OptionsImpression flags,
// TextesBulletin texts and LargeursColonnes numbers), as the print engine
// reads it, and the switch to the layout of exam and simulation periods.
#include <array>
#include <cstdint>

namespace qv {

class TGrilleTableau;

// Flags the print engine reads by name (R: report card, T: transcript).
namespace OptionBulletin {
constexpr int ColonneCoef = 0;              // R: "Coef." column
constexpr int ColonneNombreEleves = 1;      // R: number of marks of the subject
constexpr int ColonneRangs = 2;             // R: class position
constexpr int NotesExtremes = 3;            // R: lowest and highest mark
constexpr int Niveaux = 4;                  // R: distribution over levels A to E
constexpr int DetailNotes = 5;              // R: the student's marks in the comment area
constexpr int SignatureParents = 6;         // R: parents' signature caption
constexpr int AvisExamen = 7;               // R: exam opinion list
constexpr int AvisOrientation = 8;          // R: orientation opinion list
constexpr int PeriodesPrecedentes = 9;      // R: one average per earlier period
constexpr int BaremePropreDetail = 10;      // R: detail marks keep their scale
constexpr int AppreciationsProfesseurs = 11; // R: teachers' comments in the rows
constexpr int Absences = 12;                // R: absences block on page 1
constexpr int AbsencesEnHeures = 13;        // R: absences in hours
constexpr int Redoublement = 14;            // R: repeat note
constexpr int ToutesLesNotes = 15;          // R: the detail lists every mark
constexpr int Photo = 16;                   // R: the student's photo
constexpr int AdresseResponsable = 17;      // R: guardian's address block
constexpr int MoyenneGenerale = 18;         // R: general-average row
constexpr int UneSeuleFeuille = 19;         // R: one sheet; else two A4 pages
constexpr int NombreDeNotes = 20;           // R: "Nbre" / "de notes" column
constexpr int GraphiquePosition = 21;       // R: position chart column
constexpr int FeuilleA3 = 22;               // R: with UneSeuleFeuille, an A3 sheet
constexpr int GraphiqueEvolution = 23;      // R: evolution chart column
constexpr int ReleveParPage = 24;           // T: one transcript per page
constexpr int ReleveParPeriode = 26;        // T: by period, else by dates
constexpr int Portrait = 30;                // R: printed in portrait
constexpr int GraphiqueEntete = 37;         // R: the header chart
constexpr int MoyenneClasse = 79;           // R: class average in the averages column
constexpr int ModeGroupes = 83;             // R and T: groups layout
constexpr int ColonneRangOuNombre = 95;     // R: position or count column enabled
constexpr int ColonneAppreciationsGenerales = 103;
constexpr int ColonneProgres = 104;
constexpr int ColonneConseils = 105;
} // namespace OptionBulletin

constexpr int NombreOptionsBulletin = 122;
constexpr int NombreTextesBulletin = 57;
constexpr int NombreLargeursBulletin = 23;

// Applies the exam layout to Tableau (the print copy) for an exam (period
// type 1) or simulation (type 2) period; other periods are left as they are.
void AdapterMiseEnPageExamen(TGrilleTableau& Tableau, int Periode);

} // namespace qv
