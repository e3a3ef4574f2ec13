#pragma once
// The recap of the general comments entry: for one student of a class
// synthesis and one period, each subject he has a mark in (or whose
// printing is forced), with the mark and the comment of the teacher's own
// grade table that feeds the column, read from that table's file.
//
// The teacher tables are read into TableauAuxiliaire and never marked: a
// table marked in use by another workstation is reported as open and its
// mark is left as it is.
#include <QList>
#include <QString>

namespace qv {

class TGrilleTableau;

struct LigneRecapitulatif
{
    // The subject column of the period (several rows for one subject when
    // its comment has several parts).
    int Colonne = 0;
    // Title and teachers, "/s/" after each; empty on a continuation row.
    QString Matiere;
    QString Note;
    QString Appreciation;
    bool ImpressionForcee = false;
    // "Tableau ouvert" or "Tableau endommagé": shown in red.
    bool Anomalie = false;
    // Part 1 of the comment on the subject's first row: its own frame.
    bool PremiereAppreciation = false;
};

inline const QString kTableauOuvertRecap = QStringLiteral("Tableau ouvert");
inline const QString kTableauEndommageRecap = QStringLiteral("Tableau endommagé");

QList<LigneRecapitulatif> RecapitulatifEleve(TGrilleTableau& Synthese, int Periode, int Eleve);

} // namespace qv
