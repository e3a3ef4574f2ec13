#pragma once
// The photo board of a class or a grouping: which students it shows, where
// each photo and caption goes on the screen and on paper, and its print on
// the pages of the current print job.
#include "base/listesbase.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace qv {

// The capacity of a class or a grouping.
inline constexpr int kMaxPhotosTrombinoscope = 200;

// The students of class Id (ListeClasse) or grouping Id, at most 200: the
// class's in name order (ListeEleves is sorted so, and keeps it), the
// grouping's in the members file's order; members without a student are
// left out.
ListeBase<TEleve> ElevesTrombinoscope(int Id, bool ListeClasse);
// The class's or the grouping's name.
QString NomListeTrombinoscope(int Id, bool ListeClasse);
// "Trombinoscope de la classe " + the list name, for a grouping too.
QString TitreTrombinoscope(const QString& NomListe);
// Surname, a blank, first name.
QString LegendeTrombinoscope(const TEleve& Eleve);

// On screen: p photos of 150 x 180 a row, 160 pixels apart, rows 200 apart:
// as many as a board LargeurVisible wide shows whole, its margin included
// (at least one).
int PhotosParRangeeEcran(int LargeurVisible);
// The width of a board of ParRangee photos a row, its right margin included.
int LargeurPlancheEcran(int ParRangee);
// The K-th photo (from 1) and the top of its caption.
QRect PlacePhotoEcran(int K, int ParRangee);
int HautLegendeEcran(int K, int ParRangee);
// The caption's left, centred under its photo, never left of the board.
int GaucheLegendeEcran(const QRect& Photo, int LargeurTexte);

// On paper, in tenths of a millimetre of a printable area W x H.
struct TMiseEnPageTrombinoscope {
    int ParRangee = 1;
    int ParPage = 1;
    int Decalage = 0; // layout x of the first column
};
TMiseEnPageTrombinoscope MiseEnPageTrombinoscope(int W, int H);

// The board on the current job (Imprimante), its canvas CanevasImpression,
// once the title is drawn: each student's photo box and the caption of the
// same rank on the screen board, a new page with the title again when a
// page is full and another student follows. Between two students the
// printing notice is served and the cancel flag read: when set, the job is
// aborted and the result is false.
bool ImprimerTrombinoscope(const ListeBase<TEleve>& Eleves, const QStringList& Legendes, const QString& Titre);
// A whole run on the current job: begun, the title at 16 points centred,
// the board, ended unless cancelled. False when nothing was printed whole.
bool LancerImpressionTrombinoscope(const ListeBase<TEleve>& Eleves, const QStringList& Legendes,
                                   const QString& Titre);

} // namespace qv
