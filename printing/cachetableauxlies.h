#pragma once
// The teacher tables a print run reads. A report card asks for each row's
// linked table several times a page (its marks and detail, its comment, the
// printable-row test), and a class prints fifty pages: while a
// TPorteeTableauxLies lives, each table is loaded and computed once and
// kept, keyed by its file and that file's date, size and in-use mark, so a
// table saved or marked meanwhile is read anew; the folders' table lists are
// kept the same way (TListesTableauxGardees). The last scope gone forgets
// them all, so the next run sees new marks. Without a scope nothing is kept
// and every load reads the disk, as before.
#include "base/listetableaux.h"
#include "tables/grilletableau.h"

#include <QString>

#include <memory>

namespace qv {

class TPorteeTableauxLies
{
public:
    TPorteeTableauxLies();
    ~TPorteeTableauxLies();
    TPorteeTableauxLies(const TPorteeTableauxLies&) = delete;
    TPorteeTableauxLies& operator=(const TPorteeTableauxLies&) = delete;

private:
    TListesTableauxGardees listes_;
};

// A scope lives: ChargerTableauLieGarde may be used.
bool TableauxLiesGardes();

// Teacher table Tableau of folder Dossier (under CheminBase), loaded as a
// print loads a linked table (no check, attributes given back) into Cible
// and, when it loaded, computed with the period option off.
void ChargerEtCalculerTableauLie(TGrilleTableau& Cible, const QString& Dossier, const QString& Tableau, bool& Libre,
                                 EtatChargement& Etat);

// Within a scope: the same table from the run's store, loaded the first time
// and whenever its file changed. Null when it does not load (Libre and Etat
// say why); a table that fails is not kept, so each ask tries again and
// tells its messages as a load does.
std::shared_ptr<TGrilleTableau> ChargerTableauLieGarde(const QString& Dossier, const QString& Tableau, bool& Libre,
                                                       EtatChargement& Etat);

// The teacher table a report card's or transcript's row reads, as
// ChargerTableauLie left it: within a scope the run's kept table, null
// after a load that failed; outside a scope TableauAuxiliaire, where it
// was loaded. Callers read it only when the load said it loaded.
TGrilleTableau* TableauLie();
void RetenirTableauLie(std::shared_ptr<TGrilleTableau> Tableau);

} // namespace qv
