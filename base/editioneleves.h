#pragma once
// The students editor's changes of the base that the table procedures also
// make when they carry a deletion through: a student leaves the base, a
// student leaves a grouping. Each rewrites the files it changes, and a file
// marked in use by another workstation leaves the base as it was.
#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

// Deletes the student from ListeEleves, and his guardians record when no
// other student shares its key, then rewrites the students and guardians
// files. False, the student kept, when either file is marked in use (with
// the message that says so) or the students file could not be written.
bool SupprimerEleveBase(int32_t IdEleve);
// The same for several students at once, in one write of the two files:
// all of them leave the base, or none does. With Regroupements they leave
// their groupings in the same write of the members file too, which then
// must not be marked in use either (kMiseAJourRegroupementFichierOccupe).
bool SupprimerElevesBase(const std::vector<int32_t>& Ids, bool Regroupements = false);

// Removes the student's membership of the grouping and rewrites the
// members file. False, nothing changed, when that file is marked in use or
// could not be written.
bool RetirerDuRegroupement(int32_t IdRegroupement, int32_t IdEleve);

// The base file Nom (in CheminBase) is there and marked in use by another
// workstation.
bool FichierBaseOccupe(const QString& Nom);
// What a student's update refused for a students file in use says.
inline const QString kMiseAJourEleveFichierOccupe
    = QStringLiteral("La mise à jour de l'élève a échoué. Le fichier des élèves est probablement utilisé. "
                     "Recommencez ultérieurement.");
// What a change of memberships refused for a groupings file in use says.
inline const QString kMiseAJourRegroupementFichierOccupe
    = QStringLiteral("La mise à jour du regroupement a échoué. Le fichier des regroupements est probablement "
                     "utilisé. Recommencez ultérieurement.");

} // namespace qv
