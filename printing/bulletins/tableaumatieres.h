#pragma once
// The body of a report card: the two-line column header, one row per
// printable subject of the print copy TableauImpression for the period
// (or, in the groups layout, the student's marks per group of the
// synthesis), the general-average row and the vertical rules. The driver
// fits the row heights into the shared state below before anything is
// drawn; every routine draws on CanevasImpression in tenths of a
// millimetre through ConvertirX and ConvertirY with its Apercu flag.
//
// ChargerTableauLie loads a row's teacher table (TableauLie: the run's kept
// table within a print run, else TableauAuxiliaire); a table that cannot be
// opened cancels the run (ImpressionAnnulee), after a message that says why
// for an ordinary subject.
#include "printing/calmoy.h"

#include <QString>

#include <vector>

namespace qv {

class TGrilleTableau;

// Shared state of the report card being drawn, set by the driver.
extern int HautTableau; // header from here to +100, rows from +100
extern int HauteurLigne;
extern int HauteurLigneSousMatiere;
extern int BasLignes;  // under the last row
extern int BasTableau; // under the absence band when there is one
extern int LargeurColonneMatiere;
extern bool ModeMatieres; // one row per subject; false for the groups layout
extern int NombreGroupes;
extern std::vector<TCalMoy> MoyennesModule;

// The chart heights a synthesis stores, with the fallbacks of a negative
// value (12 for the levels, 20 for the position and evolution charts).
int HauteurGraphNiveaux(const TGrilleTableau& Tableau);
int HauteurGraphPosition(const TGrilleTableau& Tableau);
int HauteurGraphEvolution(const TGrilleTableau& Tableau);

// A coefficient text "M" (case and accents aside): a module heading.
bool EstCoefficientModule(const QString& Coefficient);

// LigneEleve -1 stands for any student (the mark reads "-").
bool EstMatiereImprimable(int Colonne, int Periode, int LigneEleve);
int CompterLignesMatieres(int LigneEleve, int Periode, int NombreColonnes, int& NombreSousMatieres,
                          bool AvecMoyenneGenerale);
bool EstDernierSousMatiere(int Colonne, int Periode, int LigneEleve);
bool EstMatierePrincipaleSeule(int Colonne, int Periode, int LigneEleve);
bool EstGroupeImprimable(int Colonne, int Periode, int LigneEleve);
bool ProchaineMatierePrincipaleImprimable(int Colonne, int Periode, int LigneEleve);

// X where the comment area starts on page 1.
int GetXAppreciations();
// The left edge of comment column Rang (from 0) of the Nombre shared out
// over the comment area from X to the printable width: where the rule
// before it runs and its title starts, so each column's comments keep
// their inset from it.
int BordColonneAppreciations(int X, int Nombre, int Rang);
// Where the rule under a row starts and ends (the transcript's flags when
// Bulletin is false); Complet when it runs to the full width.
void GetLimitesTrait(bool Bulletin, int Colonne, int LigneEleve, bool& Complet, int& XDroite, int& XGauche,
                     int XAppreciations, int Periode);
// The class position text of a row: "rank/count", empty without a value.
// With Charge, the student's rank in the loaded teacher table.
QString TexteRangMatiere(int Colonne, int Periode, int LigneEleve, bool Charge);
// The level 0 (A) .. 5 (E) of a mark: the first threshold it reaches.
int NiveauNote(const TGrilleTableau& Tableau, int Periode, int Colonne, double Note);

// Loads the teacher table of column Colonne's import link for the current
// period (TableauLie); Charge false without a link or when the table does
// not open (which cancels the run).
void ChargerTableauLie(int Colonne, bool& Charge);

// A transcript row's subject cell: the subject, and its teachers on a
// transcript that has the page to itself.
void EcrireMatiereReleve(bool SousMatiere, bool Apercu, int Y, int Hauteur, int Colonne, int Periode);
void EcrireEnteteMatieres(bool Apercu, int Page);
void EcrireLignesMatieres(bool ModeMatieres, int Page, int LigneEleve, int Periode, bool Apercu);
void TracerTraitsVerticaux(int Page, bool Apercu);

} // namespace qv
