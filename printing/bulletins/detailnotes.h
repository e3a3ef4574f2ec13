#pragma once
// The right-hand part of a report card's subject row: the student's marks
// of the period read from the row's teacher table (TableauLie), and
// the teachers' comments fitted into their boxes. The transcript builds the
// same detail text for its own cell.
//
// A detail text is a run of entries, each ended by "/d/" and followed by
// "*" when its assignment is marked important.
#include <QString>

namespace qv {

class TGrilleTableau;

inline const QString SeparateurDetail = QStringLiteral("/d/");

// The teacher table's period matching synthesis period Periode of the
// print copy (year to year, an exam period to the exam period of that name).
int PeriodeCorrespondante(int Periode);
// Two decimals, trailing zeros, point and leading blanks removed.
void NombreCourt(double Valeur, QString& Texte);
QString NombreCourt(double Valeur);
// The assignment of column Colonne of TableauLie is dated within
// the synthesis's dates (always true for transcripts by period).
bool ColonneDansPeriodeReleve(int Colonne, int Periode);

void ConstruireDetailNotes(TGrilleTableau& Tableau, bool Bulletin, QString& Detail, bool AvecTitres, int& NombreNotes,
                           QString& Appreciation, bool Toutes, bool SurVingt, bool FiltrerDates, int Periode,
                           int LigneEleve);
// The detail under a report-card row whose top is Y, from X.
void EcrireDetailNotes(bool DeuxLignes, int Largeur, const QString& Detail, int X, int Y, bool Apercu);
// A text fitted into the box (X, Y, Largeur, Hauteur): the font shrinks
// down to 6 points, at most 6 lines, "..." when it still does not fit.
void EcrireTexteDansCadre(const QString& Texte, int X, int Y, bool Apercu, int Largeur, int Hauteur);
void EcrireAppreciationsMatiere(int Page, int LigneEleve, int Colonne, bool DepuisTableauLie, bool Apercu,
                                bool DeuxLignes, int Largeur, int Hauteur, int Y, int X);
// "0": the row keeps its own comment; empty: no comment; otherwise the
// group's comment, in a box Hauteur high that starts Decalage higher.
void GetAppreciationGroupe(bool Bulletin, bool AvecDetail, TGrilleTableau& Tableau, int LigneEleve, int Colonne,
                           int HauteurSousMatiere, int HauteurLigne, QString& Texte, int& Hauteur, int& Decalage);
void CompterAppreciationsGroupe(TGrilleTableau& Tableau, int LigneEleve, int Debut, QString& Texte, int& N,
                                bool& Unique);
void ExtrairePremierMot(QString& Texte, QString& Mot);

} // namespace qv
