#pragma once
// The teachers' comments of the student being printed, copied once per
// student out of the teacher tables that the synthesis's columns are linked
// to, so the many later questions need no file. Within a print run the
// tables come from the run's store (TPorteeTableauxLies), read once a run.
#include "printing/listcal.h"

#include <QString>

#include <memory>

namespace qv {

class TGrilleTableau;

// Created on first use, then only cleared.
extern std::unique_ptr<TListCal> CacheAppreciations;

// Rebuilds the cache for the student of row LigneEleve of Tableau.
void ConstruireCacheAppreciations(TGrilleTableau& Tableau, int LigneEleve);
// The teacher's comment of that student for synthesis column Colonne;
// empty when there is none.
void GetAppreciationMatiere(TGrilleTableau& Tableau, int Colonne, int LigneEleve, QString& Texte);

} // namespace qv
