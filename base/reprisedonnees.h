#pragma once
// A data folder put back in order as it is opened under the program's lock,
// after a run that died while it wrote.
#include <QString>
#include <QStringList>

namespace qv {

// Completes or drops, in Dossier and in every folder below it, the groups
// of grouped saves cut short during their renames (TerminerRemplacements-
// Interrompus), then removes the program's own leftovers that dead writers
// left: temporary files, and the folder of a killed extraction with what it
// holds; a marker that stays keeps only the files it names. Nothing else is
// deleted: a file the program's writers cannot have made is the user's.
// Only what is certainly abandoned is touched (TJugeRestes): the folder may
// be shared with other workstations saving in it meanwhile. A group left
// half renamed in a folder that cannot be written stays for an opening that
// can write, and is said, once in a run; so is one an earlier version left
// half renamed that waits for its writer.
void ReprendreDossierDonnees(const QString& Dossier);

// What the opening says of the files (their names) of such a group.
QString MessageEnregistrementInacheve(const QStringList& Fichiers);
// And of a group that an earlier version of the program left half renamed
// on the workstation Poste, which this one cannot tell gone: its files stay
// partly old until that workstation opens the folder again, or for at most
// ResteSecondes, after which any opening finishes it.
QString MessageEnregistrementEnAttente(const QStringList& Fichiers, const QString& Poste, qint64 ResteSecondes);

} // namespace qv
