#pragma once
// The paths of a table's files in the data folder's two folder trees
// ("Notes/Doss" + teacher, "Synth/Doss" + synthesis folder): the table, a
// synthesis's council, teaching team and university parameters, and the
// folder's table list. A unit of its own: the table procedures bring a
// synthesis up to date through the import links, and the links find the
// tables' files here, so neither needs the other.
#include <QString>

#include <cstdint>

namespace qv {

// The kinds of file ConstruireCheminTableau builds.
enum : uint8_t {
    FichierTableau = 0,          // "tableau." + T or "Synth." + T
    FichierVurorer = 1,          // the council file of a synthesis
    FichierPedago = 2,           // the teaching team of a synthesis
    FichierListeDossier = 3,     // the folder's "table.tab"
    FichierParametresUniv = 4,   // "Doss" + F + "parauniv." + T, in "Synth" itself
};

// The path of one file of table Tableau of folder Dossier (its caption)
// under Racine (the data folder). F and T are the folder's and the table's
// numbers, -1 when unknown. Chemin is left as it is for a synthesis file
// kind outside 0..4. Existing names are found whatever their case.
void ConstruireCheminTableau(const QString& Racine, const QString& Dossier, const QString& Tableau, QString& Chemin,
                             uint8_t Genre, bool Synthese);

// True unless the path names folder or table -1 (a caption or a name that
// matched nothing): nothing is ever written or deleted under such a path.
bool EstCheminTableauConnu(const QString& Chemin);

} // namespace qv
