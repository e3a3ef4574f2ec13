#pragma once
// The absence files a synthesis names for each period, prepared outside the
// program from the school's absence records: fixed records of 81, 75 or 89
// bytes, read only. The report-card printer and the absences chart ask for
// one student's counters.
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

// The counter value that means the file gave nothing.
constexpr int16_t kAbsenceInconnue = 999;

struct TAbsencesEleve
{
    QString Nom;           // text(25)
    QString Prenom;        // text(25)
    QString DateNaissance; // text(10)
    QString Numero;        // text(5)
    // 0 and 1 half-days, 2 and 3 hours, 5 and 6 passed on by the printer.
    std::array<int16_t, 7> Compteurs{kAbsenceInconnue, kAbsenceInconnue, kAbsenceInconnue, kAbsenceInconnue,
                                     kAbsenceInconnue, kAbsenceInconnue, kAbsenceInconnue};
};

// The student's record in the absence file NomFichier of the data folder,
// by national student code (Numero) or by identity. TypeSource is the kind
// of file (1, 2, 3 or 5); any other kind, a missing file or a student not
// found gives empty texts and every counter at 999. A damaged file is
// reported.
TAbsencesEleve ChercherAbsencesEleve(int TypeSource, const QString& NomFichier, const QString& Nom,
                                     const QString& Prenom, const QString& DateNaissance, const QString& Numero);

} // namespace qv
