#pragma once
// Inserting a named exam period into class syntheses and into the teacher
// tables their columns are linked to. An exam period goes after the normal
// periods and the exams already there, before the simulations and the year
// block, which move one block to the right with everything they hold.
#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

class TGrilleTableau;

inline const QString kNomExamenIncorrect = QStringLiteral("Nom d'examen incorrect ! ");

// A name holding "examen", "simulation" or "<Nouveau>", in any case or
// accent form, would be taken for the program's own labels.
bool NomExamenRefuse(const QString& Nom);

// The window's OK: a name and at least one synthesis chosen.
bool InsertionExamenPossible(const QString& Nom, int NombreSelectionnees);

enum class ResultatAjoutExamen {
    Ajoutee,
    DejaPresente,    // an exam period of that name is there already
    TropDePeriodes,  // the table has the most periods a file can hold
    SansPeriode,     // no normal period to put the exam after
};

// In memory only. A synthesis's new period takes period 0's columns (title,
// teachers, coefficient, link to the teacher table, sub-subject and
// printing marks), except those tied to another period of the synthesis;
// the columns kept close up, their marks with them. A teacher table's new
// period is empty. Columns tied to a simulation follow it to its new place.
ResultatAjoutExamen AjouterPeriodeExamenSynthese(TGrilleTableau& Synthese, const QString& Nom);
ResultatAjoutExamen AjouterPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom);

// The teacher table receives the period, is recomputed and saved; the
// warning of a table that cannot take it is shown. True once saved.
bool InsererPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom);

// Each synthesis Syntheses of folder Dossier in turn, in TableauOuvert: it
// receives the period unless it has it, then every teacher table a column
// of period 0 is linked to receives it too, in TableauAuxiliaire, unless it
// has it. A synthesis or a table that cannot be opened (in use on another
// workstation, missing, damaged) is told and skipped. Avancer receives the
// number of syntheses done. True when at least one synthesis was changed
// and saved.
bool InsererPeriodeExamen(const QStringList& Syntheses, const QString& Dossier, const QString& Nom,
                          const std::function<void(int)>& Avancer = {});

} // namespace qv
