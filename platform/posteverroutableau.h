#pragma once
// Who holds a table's lock: the copy that takes it writes its workstation's
// name in the lock file, for whoever must tell the user which copy to
// close.
#include <QString>

namespace qv {

// The workstation the lock file of the table file CheminTableau names, as
// the holder wrote it (its first line, control characters left out); empty
// when there is no lock file, when it is no regular file (never followed
// through a link, never waited on), or when it names none yet (a holder
// that has only just taken it). Reads no more than a name takes.
QString LirePosteVerrouTableau(const QString& CheminTableau);
// The same, read from the lock file at CheminVerrou.
QString LirePosteVerrou(const QString& CheminVerrou);

} // namespace qv
