#pragma once
// The per-column marks of a table window's period, at the document level:
// sub-subjects and their main subject, forced and forbidden printing (which
// exclude each other) and the greyed mark (an important assignment, or a
// subject greyed at printing). The table window asks its questions around
// these.
#include <QString>

namespace qv {

class TGrilleTableau;

// The character of column Colonne set ("*") or cleared (blank); a string too
// short is padded with blanks first.
QString MarquerColonne(const QString& Marques, int Colonne, bool Marque);

// A normal period of a class synthesis: its columns and most of its marks
// are those of every normal period and of the year.
bool EstPeriodeNormaleSynthese(const TGrilleTableau& Tableau, int Periode);

// ---- Sub-subjects --------------------------------------------------------------

// The checks of the interactive definition on column Colonne of Periode, in
// their order; empty when the command may ask its question.
QString RefusSousMatiereInteractif(TGrilleTableau& Tableau, int Periode, int Colonne);
// The question before the change (asked as a warning when a sub-subject
// becomes a subject again, else as a confirmation).
QString QuestionSousMatiere(bool EstSousMatiere, const QString& Titre);
// What keeps column Colonne from becoming a sub-subject: its right-hand
// neighbour is a subject with a link, or an intermediate average. Empty when
// nothing does.
QString RefusDefinitionSousMatiere(TGrilleTableau& Tableau, int Periode, int Colonne);

// Gives sub-subject Colonne its own standing again. When it closed its
// group, the main subject on its right loses the intermediate average it
// held: its rows 3 onwards in Periode, or in every normal period of a class
// synthesis. True when the main subject was emptied.
bool RendreMatiere(TGrilleTableau& Tableau, int Periode, int Colonne);
// Toggles the sub-subject mark of columns Premiere .. Derniere. In a normal
// period of a class synthesis the main subject on the right of Derniere
// (when it is no sub-subject) is titled "Mat. Pple" when it had no title,
// and gets the coefficient "1" in every normal period, unless it already
// was the group's main subject (PrincipaleExistante: a column inserted
// inside the group), which keeps its weight in every general average.
void BasculerSousMatieres(TGrilleTableau& Tableau, int Periode, int Premiere, int Derniere,
                          bool PrincipaleExistante = false);

// ---- Printing marks --------------------------------------------------------------

// Forcing clears a forbidden mark and forbidding clears a forced one; each
// toggles its own mark of column Colonne in Periode.
void BasculerImpressionForcee(TGrilleTableau& Tableau, int Periode, int Colonne);
void BasculerImpressionInterdite(TGrilleTableau& Tableau, int Periode, int Colonne);
void BasculerColonneGrisee(TGrilleTableau& Tableau, int Periode, int Colonne);

} // namespace qv
