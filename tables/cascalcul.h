#pragma once
// The coefficient cases of a recap table: for every set of at least two of
// its counted columns (those whose coefficient is not "M"), each column is
// counted with a coefficient of its own or left out. The cases of the open
// table live in ListeCalculMoy and its calculation file; this unit builds
// them, turns the options window's grid back into settings, and copies the
// saved settings into every other recap table.
#include "base/listesbase.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

class TGrilleTableau;

// The calculation file's reader refuses more cases than 0x10000: beyond 16
// counted columns no case is built.
inline constexpr int kMaxColonnesCalcul = 16;

// Grade columns of Periode whose coefficient is not "M" (ignoring accents
// and case), in column order.
std::vector<int> ColonnesCalcul(TGrilleTableau& Tableau, int Periode);
// How many counted columns period 0 has.
int CompterColonnesCalcul(TGrilleTableau& Tableau);
// The link id of the K-th counted column (from 0) of period 0; 0 when there
// is none.
int IdLienColonneCalcul(TGrilleTableau& Tableau, int K);

// The cases of N counted columns, case 1 first: each a mask whose bit
// N - 1 - k says whether column k is counted, in decreasing order of the
// masks, with at least two columns each (2^N - N - 1 of them). None beyond
// kMaxColonnesCalcul columns.
std::vector<uint32_t> EnumererCasCalcul(int N);
bool ColonneDansCas(uint32_t Cas, int N, int K);

// The default cases of the table: ListeCalculMoy emptied and filled, for
// each counted column of the current period and each case, with the
// column's link id, its membership and its own coefficient;
// NombreColonnesCalcul and NombreCasCalcul set.
void InitialiserCasCalcul(TGrilleTableau& Tableau);

// The settings of ListeCalculMoy for the columns linked to Liens (in that
// order), by case: Index[k][r] is the setting of case r (1 .. NombreCas) of
// link Liens[k], the first one as ChercherCalculMoy finds it, or null. One
// pass over the list, so a page of every case and column is filled without
// a search per cell.
std::vector<std::vector<const TCalculMoy*>> IndexerCalculMoy(const std::vector<int32_t>& Liens, int NombreCas);

// One cell pair of the grid: "oui" and the coefficient, or "non".
struct CelluleCas
{
    bool Actif = false;
    QString Coef;
};

// The grid as saved: Cellules[k][r - 1] is case r of the k-th counted column
// of the current period, NombreCas of them at most, and no more than the
// counted columns make (none with fewer than two). ListeCalculMoy, the
// counts and CalculMoyActif take it and the table's calculation file is
// written; throws ErreurFichierBase when the file cannot be written, and
// then leaves them as they were.
void EnregistrerCasCalcul(TGrilleTableau& Tableau, bool Actif, int NombreCas,
                          const std::vector<std::vector<CelluleCas>>& Cellules);

// What the copy into the other recap tables did.
struct BilanCopieCas
{
    int Copies = 0;
    // Targets whose calculation file could not be written, each with the
    // system's text.
    QStringList Echecs;
};

// "Idem pour...": the open table's settings as last saved are copied into
// every other recap table of the teacher folders the user may open that
// loads and has as many counted columns in period 0, matched by their order
// and re-keyed to the target's own linked tables. Tables are loaded into
// TableauAuxiliaire; Progression (Maximum, Position) follows the teachers.
// ListeCalculMoy holds the open table's settings again at the end.
BilanCopieCas CopierCasCalculRecapitulatifs(TGrilleTableau& Tableau,
                                            const std::function<void(int, int)>& Progression = {});

} // namespace qv
