#pragma once
// The names a folder's list of tables holds on disk, read by the program's
// reader: what a command left there once it has run.
#include "base/listetableaux.h"

#include <QStringList>

namespace qvtest {

inline QStringList NomsListeTableaux(bool Synthese, int32_t Dossier)
{
    qv::ListeBase<qv::TListTableaux> liste;
    qv::LireFichierListeTableaux(liste, Synthese, Dossier);
    QStringList noms;
    for (const auto& e : liste)
        noms << e->Nom;
    return noms;
}

} // namespace qvtest
