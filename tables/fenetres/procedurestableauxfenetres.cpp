/*
 * Refills a list box with one line per table name, and does nothing without a box.
 */
#include "tables/fenetres/procedurestableauxfenetres.h"

#include <QListWidget>

namespace qv {

void RemplirListeTableaux(QListWidget* Boite, const ListeBase<TListTableaux>& Liste)
{
    if (!Boite)
        return;
    if (Boite->count() > 0)
        Boite->clear();
    for (const auto& entree : Liste)
        Boite->addItem(entree->Nom);
}

} // namespace qv
