#pragma once
// Renaming a table or synthesis of the current folder: the table's file is
// named by its number, so only the folder's list "table.tab" changes. The
// file is first read to learn whether it can be used at all: a table open
// on another workstation, or one that does not read back whole, keeps its
// name.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>

namespace qv {

// A table's name holds at most 25 characters.
constexpr int kLongueurNomTableau = 25;

enum class ResultatRenommage {
    Renomme,
    EnUsage,   // marked in use by another workstation
    Endommage, // missing, empty or damaged: the loader has said why
    ListeIllisible, // the folder's list cannot be read whole: said, nothing written
};

// "Action impossible : le tableau que vous voulez renommer est ..." for
// EnUsage and Endommage, empty otherwise.
QString TexteRefusRenommage(ResultatRenommage Resultat);

// Every entry named exactly Ancien takes Nouveau cut to 25 characters; an
// entry that matches only ignoring case keeps its name. The number renamed.
int RenommerEntreesListe(ListeBase<TListTableaux>& Liste, const QString& Ancien, const QString& Nouveau);

// OK of the rename dialog while typing: a name that is not empty, that the
// folder would take for a new table of that kind (silently), and that is
// not the old name itself.
bool NouveauNomAcceptable(int Genre, int32_t NumDossier, const QString& Ancien, const QString& Nouveau,
                          bool Synthese);

// Tries the table's file (folder caption Dossier, number IdDossier), then
// renames its entries in the folder's list, which is read again and
// written back, then kept in ListeTableaux. A list that cannot be read is
// reported with the list-read error and nothing is written; a failure of
// its write reaches the caller as ErreurFichierBase.
ResultatRenommage RenommerTableau(bool Synthese, const QString& Dossier, int32_t IdDossier, const QString& Ancien,
                                  const QString& Nouveau);

} // namespace qv
