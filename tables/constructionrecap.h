#pragma once
// A recap table built from grade tables of the current teacher folder: one
// column per source table holding its period averages and statistics, one
// row per student of the sources' classes and groupings. Registered in the
// folder's table list and saved; its own averages are computed when it is
// opened.
#include "base/listesbase.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

class TGrilleTableau;

// The names of the tables a recap can gather: every table of Liste but the
// recap tables and those Refuse turns away (a folder the user may not open).
QStringList TableauxSourcesRecap(
    const ListeBase<TListTableaux>& Liste, const std::function<bool(const TListTableaux&)>& Refuse = {});

// OK of the new-recap dialog: a name the folder accepts, a current item in
// the list and at least one table selected.
bool ValidationRecapPossible(bool NomAccepte, bool ElementCourant, int Selectionnes);

// Builds the recap table named Nom + "*" into Recap from the tables named
// Sources (in that order) of the current teacher folder, each loaded into
// Auxiliaire; a source open elsewhere, missing or damaged is reported and
// skipped. No source is written. With at least one source the recap is
// registered and saved. Returns the number of sources taken; -1 when the
// recap could not be saved: the writer has said why, and its entry is taken
// back out of the folder's list.
int ConstruireTableauRecap(
    TGrilleTableau& Recap, TGrilleTableau& Auxiliaire, const QString& Nom, const QStringList& Sources);

// Column Colonne of Recap from Source: its import link, its students'
// averages matched by their row keys, its overall statistics, period by
// period (normal periods, exam periods and the year each with their own).
void RemplirColonneRecap(TGrilleTableau& Recap, TGrilleTableau& Source, int Colonne);

} // namespace qv
