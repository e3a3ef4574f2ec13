#pragma once
// The printed title block of a chart and its legend: the frame, the
// averages, the colour keys, the periods and the levels. They draw on the
// page set up for the run (ConvertirX, ConvertirY) in 8 pt black text on a
// transparent brush; HautLegende must be set (DefinirHautLegende).
//
// In portrait the legend sits under the chart from 0.8 of the height and
// its lines start at HautLegende; in landscape it sits left of the chart,
// from 0.05 to 0.2 of the width, and its lines start at LigneLegende().
#include "platform/couleurs.h"

#include <QString>

namespace qv {

class TCanevas;
class TGrilleTableau;

// Titre in 12 pt bold and SousTitre in 10 pt centred at the top of the
// page, the footer text and today's date in 6 pt on its last line.
void EcrireTitreGraphe(TCanevas& Canevas, const QString& Titre, const QString& SousTitre);
// The footer text centred on X and today's date right-aligned on
// XDroite less one blank, in 6 pt, their top at Y.
void EcrirePiedGraphe(TCanevas& Canevas, int X, int XDroite, int Y);

// The first line of a landscape legend: the horizontal conversion of 0.3 of
// the printable height, as the legend has always placed it.
int LigneLegende();
// The first line of the colour keys: HautLegende in portrait, else LigneLegende().
int BaseLegende();

// The frame, and "Légende" at (X, HautLegende) in portrait, except for the
// frame alone of codes 6 and 8.
void DessinerCadreLegende(bool Portrait, int Code, TCanevas& Canevas, int X);
// "Moyenne générale " ("Moyenne" for code 9) right-aligned on X in
// portrait, from X in landscape; the class's average under it, then the
// student's when AvecEleve.
void EcrireLegendeMoyennes(int Code, TCanevas& Canevas, int X, bool AvecEleve, const QString& MoyenneEleve,
                           const QString& MoyenneClasse);
// Mode 0 the class key alone, 1 class and student, 2 class, student and
// marks, 3 class and marks, 4 class (labelled Libelle) and other classes.
void EcrireLegendeCouleurs(TCanevas& Canevas, int X, TColor CouleurClasse, TColor CouleurEleve, TColor CouleurNotes,
                           int Mode, const QString& Libelle = QString());
// A key per period 0..NombrePeriodes-1 in its chart colour; for codes 3
// and 5 the current period takes CouleurCourante.
void EcrireLegendePeriodes(int Code, TCanevas& Canevas, int X, TColor CouleurCourante, TGrilleTableau& Tableau,
                           int NombrePeriodes);
// The level letters and their intervals from the document's thresholds:
// mode 0 under the heading "Niveaux", mode 2 with a colour key each.
void EcrireLegendeNiveaux(TCanevas& Canevas, int X, TGrilleTableau& Tableau, int Mode);

// The x of a printed legend block: the box's edge in portrait, 0.07 of the
// width in landscape.
int XLegende(int BordCadre);

} // namespace qv
