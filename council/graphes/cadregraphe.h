#pragma once
// What every chart drawer shares: the chart kinds, the box a chart is drawn
// in (a fraction of the screen image, or a fraction of the printable area
// of the page set up by InitialiserPage), the scale of marks, the columns a
// student chart shows, the period range and the fonts.
//
// A drawer takes the size of the screen image (ignored when printing), the
// canvas to draw on, and Impression, true on the printed page. On the
// screen the caller hands a cleared image; on paper the print run is begun
// and the page set up with OrientationPortrait = Options.PortraitGraph, and
// the drawer never begins, ends or turns a page. Coordinates are device
// pixels; printed layouts go through ConvertirX and ConvertirY.
#include "platform/couleurs.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace qv {

class TCanevas;
class TGrilleTableau;

// One numbering for the charts window, the print dialog and the print
// boxes; 9 to 11 are the council's charts, which only choose a box.
enum CodeGraphe : int {
    GrapheProfilEleve = 1,
    GrapheProfilDetaille = 2,
    GrapheDiagrammeEtoile = 3,
    GrapheEvolutionAnnee = 4,
    GrapheProfilCompare = 5,
    GrapheRepartitionLivrets = 6,
    GrapheRepartitionNiveaux = 7,
    GrapheRepartitionMoyennes = 8,
    GrapheNotesMatiere = 9,
    GrapheBilanAvis = 10,
    GrapheBilanAbsences = 11,
};
// The caption of kinds 1 to 8 ("Profil élève"...); empty for others.
QString LibelleGraphe(int Code);

// Device y of the first line of the printed legend; every drawer that
// prints a legend sets it first (DefinirHautLegende).
extern int HautLegende;
void DefinirHautLegende();

// The chart box in device pixels. Right and Bottom are coordinates the
// drawers reach, not a width: QRect's own right() is one less.
struct TCadreGraphe {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Fractions of the screen image's width and height.
TCadreGraphe CadreEcran(const QSize& Image, double Gauche, double Haut, double Droite, double Bas);
// The print box of a chart kind on the page set up for the run.
TCadreGraphe CalculerCadreGraphe(bool Portrait, bool Legende, int Code);
// The box of a drawer: the screen fractions, or the print box with the
// chart options (HautLegende set too).
TCadreGraphe CadreGraphe(const QSize& Image, bool Impression, int Code, double Gauche, double Haut, double Droite,
                         double Bas);

// Printed layout in tenths of a millimetre to device pixels (X(x), Y(y)).
int XG(int X);
int YG(int Y);
// X(RoundEven(Fraction x LargeurImprimable)), Y(RoundEven(Fraction x HauteurImprimable)).
int XFraction(double Fraction);
int YFraction(double Fraction);

// What divides a mark of column Colonne of Periode to bring it to 20:
// x / 20 for "/x" and for "\x/w" (a mark out of x, weight w), 1 otherwise.
double FacteurEchelle(const TGrilleTableau& Tableau, int Periode, int Colonne);
// The height of a value v on a scale of Unite pixels per mark.
int HauteurValeur(int Unite, double Valeur, double Facteur);

// The grade columns of Periode a student chart shows, in order: those where
// the student has a mark (a number, or with TexteSuffit any text) and that
// are no sub-subject unless Options.SousMatieresGraph.
std::vector<int> ColonnesGraphe(TGrilleTableau& Tableau, int Periode, int LigneEleve, bool TexteSuffit = false);

// First period drawn: 0 with Options.AfficherPeriodes, else the current one.
int PremierePeriodeGraphe(int Periode);
// The colour of period p in a chart whose current period P takes
// CouleurCourante.
TColor CouleurPeriode(int Periode, int PeriodeCourante, TColor CouleurCourante);

// The canvas takes the print font's name, black text, a solid black pen of
// one pixel and a transparent brush.
void PreparerCanevasGraphe(TCanevas& Canevas);
// Text centred on X (starting at X - TextWidth div 2), top at Y.
void EcrireCentre(TCanevas& Canevas, int X, int Y, const QString& Texte);
// Text whose right edge is at X.
void EcrireADroite(TCanevas& Canevas, int X, int Y, const QString& Texte);
// The screen title: bold, centred on X, at Y.
void EcrireTitreEcran(TCanevas& Canevas, int X, int Y, const QString& Titre);
// The marks 0, 2, .. 20 of a vertical scale ("%2d "), right-aligned on
// Left and centred on their heights above the axis line YAxe.
void EcrireEchelleNotes(TCanevas& Canevas, int Left, int YAxe, int Unite);
// The room a chart's label keeps from the rules it names or stands by (an
// axis' end and its ticks, the legend frame): a third of a line, at least
// 3 pixels, so no rule touches a letter.
int EcartLibelle(const TCanevas& Canevas);
// Where printed labels stop above the portrait legend frame: its top less
// that room.
int BasLibellesSurLegende(const TCanevas& Canevas);
// The band under a chart's axis where its labels are written turned: from
// Haut to Bas and up to Droite (both excluded), each label from its slot's
// left edge.
struct TBandeLibelles {
    int Haut = 0;
    int Bas = 0;
    int Droite = 0;
};
// The band of labels turned by Angle under the box: its top 10 pixels
// under Bottom on the screen, at the axis (Bottom - 20) on paper; its
// bottom the image's on the screen, 40 mm under Bottom on paper, both
// within the image or the printable page (clear of the legend frame in
// portrait, above the footer). When the longest label would not fit, the
// box's Bottom is raised, by at most a third of the box's height.
TBandeLibelles PlacerBandeLibelles(TCadreGraphe& Cadre, const QSize& Image, bool Impression, const TCanevas& Canevas,
                                   const std::vector<QString>& Libelles, int Angle);
// A label turned by Angle in the band from Gauche: its turned cell wholly
// in the band, the text shortened with an ellipsis where even so it would
// not be.
void EcrireLibelleIncline(TCanevas& Canevas, int Gauche, const TBandeLibelles& Bande, const QString& Texte, int Angle);
// The labels of a bar chart right-aligned on Left: Left moved right so the
// longest starts at the image's or the printable area's left (right of the
// landscape legend frame), by at most a third of the box's width, and
// shortened with an ellipsis beyond. Gives the width the labels may take.
int PlacerLibellesAGauche(TCadreGraphe& Cadre, bool Impression, const TCanevas& Canevas,
                          const std::vector<QString>& Libelles, int Ecart);
// The text of a student chart with nothing to show.
void EcrireSansNotes(TCanevas& Canevas, const TCadreGraphe& Cadre);
inline const QString TexteSansNotes = QStringLiteral(" L'élève n'a pas de notes pour cette période. ");

// A column's label under a student chart: its title, or in a table that is
// no class synthesis its second header line when untitled (AvecSousTitre).
QString LibelleColonneGraphe(TGrilleTableau& Tableau, int Periode, int Colonne, bool AvecSousTitre);
// An average text formatted by the document; empty when it is no number.
QString TexteMoyenneGraphe(TGrilleTableau& Tableau, const QString& Texte);
// The class general average and a student's general average in Periode.
QString MoyenneGeneraleClasse(TGrilleTableau& Tableau, int Periode);
QString MoyenneGeneraleEleve(TGrilleTableau& Tableau, int Periode, int LigneEleve);

} // namespace qv
