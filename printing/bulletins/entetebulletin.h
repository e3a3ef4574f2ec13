#pragma once
// The top of every report card and transcript: the school's header box with
// its logo, the student's identity box with an optional photo, the title,
// the guardian's address placed for a window envelope, and the small chart
// of the student's marks against the class. Coordinates are tenths of a
// millimetre; every routine draws on CanevasImpression through ConvertirX
// and ConvertirY with its Apercu flag, and reads the layout flags and texts
// of the print copy TableauImpression.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace qv {

struct TEleve;
class TGrilleTableau;

// The school's logo for the run; null when there is none. LogoJpeg keeps
// the decoded JPEG that LogoBmp then shows.
extern QImage LogoBmp;
extern QImage LogoJpeg;
// Y of the address block, from Options.PositionAdresseY (see
// CalculerPositionAdresseY).
extern int PositionAdresseY;

// Loads the logo of DossierLogo() before a run: CodeEtablissement +
// ".bmp", else + ".jpg"; none for school type 3. A missing file is said.
void ChargerLogo();
// Frees it after the run.
void LibererLogo();

// PositionAdresse + 240, kept within 340..500; also sets PositionAdresseY.
int CalculerPositionAdresseY(int PositionAdresse);
// The logo's rectangle (left, top, right, bottom as a QRect's corners,
// right and bottom excluded) in the header box whose top is Y.
QRect RectangleLogo(int Y, const QSize& Taille);
// The identity box's line spacing for 4, 5 or 6 lines.
int EcartLignesIdentite(int NombreLignes);
// The title line of a report card or transcript of Tableau for Periode
// (the number of periods for the year).
QString TexteTitreBulletin(const TGrilleTableau& Tableau, bool Releve, int Periode);
// The civility printed for a guardian's code (the couple's replaced when
// the settings say so).
QString CiviliteImprimee(int Code);

void EcrireEnteteEtablissement(int Y, bool Apercu);
void EcrireIdentiteEleve(bool Releve, const TEleve& Eleve, int Y, bool Apercu);
void EcrireTitreBulletin(bool Releve, int Y, int Periode, bool Apercu);
// Guardian 1 or 2 of the student.
void EcrireAdresseResponsable(const TEleve& Eleve, bool Apercu, int Responsable);
// The chart of the student row LigneEleve of the print copy.
void DessinerGraphiqueEntete(int LigneEleve, int Periode, bool Apercu);

} // namespace qv
