#pragma once
// The recovery of damaged tables: tables (or syntheses) of the current
// folder replaced by their copies in the school year's backup folder
// "verifarc", a copy of the data folder with the same tree. Only a copy that
// loads whole takes a table's place.
#include <QString>
#include <QStringList>

namespace qv {

inline const QString kRecuperationTerminee = QStringLiteral("Récupération terminée. ");

// What became of one table.
enum class EtatRecuperation {
    Remplace,  // the backup copy is in place
    Absente,   // no copy in the backup
    Endommagee, // the copy is empty or the loader found an anomaly in it
    Illisible, // the copy could not be loaded at all (nothing said)
    Echec,     // the copy could not be written in place (told)
    Occupee,   // the table is open on another workstation: left as it is
};

// CheminAnneeScolaire + "/verifarc/", or before a school year is loaded
// DossierEcritureProgramme() + "QVA" + AnneeDebut + "/verifarc/".
QString DossierVerifarc();

// Table Nom of the current folder (synthesis folders with Synthese, else
// teacher folders), from the backup folder Sauvegarde into CheminBase. A
// table marked in use is open on another workstation: it is neither
// replaced nor unmarked. Otherwise the table file is replaced in one step,
// only by a copy that loaded with no anomaly.
EtatRecuperation RecupererTableau(const QString& Nom, bool Synthese, const QString& Sauvegarde);

// Each of Noms in turn, each on its own: a table in use, a missing copy and
// a damaged one are told and the next table follows; then "Récupération
// terminée. ".
void RecupererTableaux(const QStringList& Noms, bool Synthese, const QString& Sauvegarde = DossierVerifarc());

} // namespace qv
