#pragma once
// The two side files of a table: the calculation file "calcul." + id of a
// recap table (per-case coefficients of its source columns, in its teacher
// folder) and the university-parameters file "parauniv." + id of a class
// synthesis. The readers and writers are TGrilleTableau's own
// (LireCalculMoyennes, EcrireCalculMoyennes, LireParametresUniversite,
// EcrireParametresUniversite); the settings of the open recap table live
// here and in ListeCalculMoy and ListeCasCalcul.
#include <QString>

#include <cstdint>

namespace qv {

class TGrilleTableau;

extern int32_t NombreCasCalcul;
extern int32_t NombreColonnesCalcul;
// The per-case coefficients are switched on.
extern bool CalculMoyActif;

// CheminBase + "Notes/Doss" + folder + "/calcul." + table.
QString CheminFichierCalcul(const TGrilleTableau& Tableau);
QString CheminFichierCalcul(int32_t IdDossier, int32_t IdTableau);
// CheminBase (or Racine) + "Synth/Doss" + folder + "parauniv." + table: the
// file lies in the "Synth" folder itself, where the Windows edition puts it
// too.
QString CheminParametresUniversite(const TGrilleTableau& Tableau);
QString CheminParametresUniversite(const QString& Racine, int32_t IdDossier, int32_t IdTableau);

} // namespace qv
