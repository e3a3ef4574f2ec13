#pragma once
// The page set-up of a print run and the drawing helpers every printed
// document shares. Layouts are written in tenths of a millimetre from the
// top-left corner of the printable area; ConvertirX and ConvertirY turn
// them into pixels of the printer page or of the preview's page image.
#include "platform/couleurs.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

class TCanevas;
class TTravailImpression;
struct TGeometrieImprimante;

// Page state, valid from one InitialiserPage to the next.
extern TCanevas* CanevasImpression;
extern bool OrientationPortrait;
extern bool ImpressionAnnulee;
extern int LargeurPagePixels;
extern int HauteurPagePixels;
extern int ResolutionX;
extern int ResolutionY;
extern int LargeurImprimable;
extern int HauteurImprimable;
extern int ZoomApercu;
extern int LargeurApercu;
extern int HauteurApercu;
// Indexes 3..50: the size to give a font of that nominal size.
extern std::array<uint8_t, 51> TaillesPolice;
extern bool FormatA3;

// The job of the run being printed; null between runs. Not owned.
extern TTravailImpression* Imprimante;
// The page a preview lays out when no job is current: the chosen printer's,
// never begun; null for the default page. Not owned.
extern TTravailImpression* ImprimanteApercu;
// The printable area of the page laid out, in millimetres; the width of
// its whole sheet in device pixels.
extern int LargeurPageMm;
extern int HauteurPageMm;
extern int LargeurFeuillePixels;
// The device geometry of the page laid out: the job's, the preview's
// printer's, or the default page's.
const TGeometrieImprimante& GeometriePageCourante();
// Selection of the preview's zoom list ("25 %", "50 %", "100 %"), -1 for
// none; the page set-up brings any other value back to 1.
extern int IndexZoomApercu;

// A page of the size the page set-up assumes without a printer.
constexpr int LargeurPageSansImprimante = 2880;
constexpr int HauteurPageSansImprimante = 4067;
constexpr int ResolutionSansImprimante = 360;

// Nearest integer, halves to the even neighbour.
int ArrondiPair(long double Valeur);

// Sets the page state for a run (Apercu false) or a preview page, after
// CanevasImpression and OrientationPortrait are set, on the page of the
// run's job, else of ImprimanteApercu, else the default page (turned for
// landscape). The preview sizes its page image from LargeurApercu and
// HauteurApercu (10 pixels more each way).
void InitialiserPage(bool Apercu);
int ConvertirX(bool Apercu, int X, bool AvecMarges = true);
int ConvertirY(bool Apercu, int Y);

// The grey of a shading level 1..4; white for any other.
TColor GetCouleurGrise(uint8_t Niveau);
// The colour print code shades a zone with, from the settings.
TColor CouleurOmbrageImpression();

// Text turned by Angle tenths of a degree (900: bottom to top) about its
// top-left corner (X, Y); clipped to Zone unless SansCadre, where "*****"
// is not drawn at all.
void EcrireTexteIncline(TCanevas& Canevas, const QRect& Zone, int X, int Y, const QString& Texte, int Angle,
                        int Inutilise, bool SansCadre);
// On CanevasImpression, centred on X, top at Y (device pixels).
void EcrireTexteCentre(int X, int Y, const QString& Texte);
void DessinerBitmap(TCanevas& Canevas, const QRect& Zone, const QImage& Bitmap);
// Texte, shortened with an ellipsis to Largeur pixels of the canvas when
// wider: a label kept out of its neighbour's place. Every text the print
// code cuts to a width is cut here, so that no cut is left unseen.
QString TexteAjuste(const TCanevas& Canevas, const QString& Texte, int Largeur);

// Texte for Largeur pixels: at the canvas's size, or smaller down to
// TailleMini points, then cut with "…" when still too wide. The size it
// takes stays on the canvas, for the caller to draw with and give back.
QString TexteReduit(TCanevas& Canevas, const QString& Texte, int Largeur, int TailleMini);

// Fits Texte into a cell (device pixels): 0 when it stays on one line at
// (X1, Y1), Texte maybe shortened; 1 when it is split over Ligne1..Ligne3.
// A shortened text or line ends with "…".
// With Reduire the font may shrink, never below 7 points, and stays so.
int AjusterTexteCellule(bool Reduire, TCanevas& Canevas, QString& Texte, int Gauche, int Haut, int Largeur, int Hauteur,
                        QChar Align, QString& Ligne1, QString& Ligne2, QString& Ligne3, int& X1, int& Y1, int& X2,
                        int& Y2, int& X3, int& Y3);
// The N-th blank-separated word; two blanks in a row give an empty word.
void NiemeMot(int N, const QString& Texte, QString& Mot);

} // namespace qv
