#pragma once
// The tables of a data set that another copy of the program has open. A
// road that replaces or removes the set's folder as a whole (a restore, a
// received set installed over it, its deletion) would rename or delete it
// under that copy, whose next save would then land, by its path, in
// whatever stands there afterwards: such a road is refused first, naming
// each table and the workstation of the copy that holds it, as a table's
// own deletion is. Tables are found by their lock (platform/verroutableau.h)
// so a table open in another copy is seen whatever its folder's list says;
// a lock free to this view counts while its holder keeps it young (a view
// that keeps its flock to itself), and once old, while its table still
// carries the in-use mark.
// The look and the move are two steps, as for a table's deletion: a table
// opened in the moment between them (the previous copy's deletion, the
// renames) is not seen; every road looks again after each question it asks
// and after its unzip, so no wait of the user's lies between them.
#include "base/detenteurtableau.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

struct TableauOuvertAilleurs
{
    QString Tableau; // its name in its folder's list, else its file's name
    QString Dossier; // the folder's caption, else its path in the set
    DetenteurTableau Detenteur;
};

// The tables under the data-set folders Dossiers (a set's folder, its
// previous copy) held open by another copy, folder by folder. A folder that
// is missing, or a link, holds none; links inside are not followed.
std::vector<TableauOuvertAilleurs> TableauxOuvertsAilleurs(const QStringList& Dossiers);

// Why a road is refused, in French, for at least one table: "le tableau 3A
// du dossier Conseils de classe est ouvert dans une autre copie de
// Quarvelo, sur le poste PC12." for one (with its holder's last sign of
// life, TexteDetenteur); several are listed a line each.
QString RaisonTableauxOuvertsAilleurs(const std::vector<TableauOuvertAilleurs>& Tableaux);

// For a road about to replace or remove the folders Dossiers whole: when
// another copy holds one of their tables, warns Debut + the reason + what
// to do (close it there, or wait until it is let go, TexteLiberation), and
// answers true; nothing is done. *Raison receives the reason in
// a line or two: for several tables, only how many there are.
bool RefuserSiTableauxOuvertsAilleurs(
    const QStringList& Dossiers, const QString& Debut, QString* Raison = nullptr);

} // namespace qv
