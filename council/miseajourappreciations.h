#pragma once
// The council's teacher comments of one period fetched from the teachers'
// grade tables that the synthesis's subject columns are linked to. Linked
// tables are read like any other table: one marked in use by another
// workstation, missing or damaged, or in a folder whose table list cannot
// be read, is passed over, its mark left alone, and its subject keeps its
// comment; the subjects passed over are returned so
// that the user is told which ones did not change.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace qv {

class TDonneesVurorer;
class TGrilleTableau;

// Options.ModeMiseAJourAppr.
enum ModeMiseAJourAppreciations : uint8_t {
    MiseAJourComplete = 1,        // every subject
    MiseAJourMatieresVides = 2,   // subjects without a council comment
    MiseAJourApprSaisies = 3,     // subjects whose teacher wrote a comment
};

// Updates the comments of council column Colonne from the subject columns
// of synthesis period Periode. On the council's year tab Periode is the
// synthesis's year block and Colonne the council's year column; the
// teacher tables are then read at their own year block, whatever exam or
// simulation periods either table holds. Concat gathers the comments of a
// group of sub-subjects without teacher name into its main subject; each
// group is judged on its own, and no text leaves its group. A group
// whose main subject mode 2 keeps is left as it is, so a second run gives
// what the first gave; so is, in mode 3, a group none of whose teachers
// wrote.
// Progression receives the position after each table read (0 first), out
// of the number of subject columns less one. Returns the titles of the
// subjects whose linked table could not be read.
QStringList MettreAJourAppreciationsProfesseurs(TDonneesVurorer& Donnees, TGrilleTableau& Synthese, int Periode,
                                                int Colonne, uint8_t Mode, bool Concat,
                                                const std::function<void(int Position, int Maximum)>& Progression = {});

// The final notice of an update: "... terminée !", and the subjects left
// unchanged when some tables were passed over.
QString MessageFinMiseAJourAppreciations(const QStringList& MatieresInchangees);

} // namespace qv
