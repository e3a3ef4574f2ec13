#pragma once
// The lines of the insert-student chooser: one per student of the base,
// ending with three blanks and the student's number, which is how the
// chosen line names its student.
#include <QString>
#include <QStringList>

namespace qv {

struct TEleve;

// Name, first name and birth date, each cut to the line's running limit,
// then the class code and the number.
QString LigneEleveInsertion(const TEleve& Eleve);
// ListeEleves sorted by name (in place, as the chooser has always left
// it), without the deleted students.
QStringList LignesElevesInsertion();
// The number after the line's last three blanks; -1 when none.
int IdLigneEleveInsertion(const QString& Ligne);

} // namespace qv
