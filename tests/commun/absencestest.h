#pragma once
// Imported absence files written at the offsets of their third kind (89
// bytes a record), independently of the program's reader, and a synthesis
// pointed at one, so the absences views and charts are seen with absences.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace qv {
class TGrilleTableau;
}

namespace qvtest {

// 0 surname, 26 first name (each filled with blanks to 25 characters, as
// the outside program writes them), 52 birth date text(10), 63 number
// text(5), 69 six bytes, 75 seven counters.
QByteArray AbsencesType3(const QString& Nom, const QString& Prenom, const QString& Date, const QString& Numero,
                         std::array<int16_t, 7> Compteurs);

// A record for each student row of the synthesis, in NomFichier of the data
// folder (CheminBase), with counts that grow with the row (some past the 20
// half-days the chart shows whole), imported into every normal period and
// the year (kind 3).
void ImporterAbsencesFactices(qv::TGrilleTableau& Synthese, const QString& NomFichier);

} // namespace qvtest
