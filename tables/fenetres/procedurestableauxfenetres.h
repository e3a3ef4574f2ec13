#pragma once
// The folder windows' list of a folder's tables.
#include "base/listesbase.h"

class QListWidget;

namespace qv {

// The box shows the entries' names in list order.
void RemplirListeTableaux(QListWidget* Boite, const ListeBase<TListTableaux>& Liste);

} // namespace qv
