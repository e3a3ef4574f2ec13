#pragma once
// The captions of the folder windows: a synthesis folder shows its name, a
// teacher folder "surname, three blanks, first name".
#include <QString>

#include <cstdint>

namespace qv {

struct TProfesseur;

inline const QString kSeparateurDossier = QStringLiteral("   ");

// The number of the synthesis folder named Nom (with Synthese) or of the
// teacher whose folder caption is Nom, ignoring case and accents; -1 when
// nothing matches.
int32_t GetNumeroDossier(const QString& Nom, bool Synthese);
// The number of the current synthesis folder or teacher folder; -1 while none
// is selected.
int32_t GetNumeroDossierCourant(bool Synthese);
// The current synthesis folder's name, or the current teacher folder's
// caption; empty while none is selected.
QString GetNomDossierCourant(bool Synthese);
// A teacher folder's caption: the surname cut so that it and the separator
// take at most 28 characters, the whole at most 53.
QString GetNomDossierProfesseur(const TProfesseur& Professeur);

// The part of a teacher-folder caption before its first three blanks (the
// whole caption when there are none), and the part after them (empty).
QString ExtraireNomDossier(const QString& Caption);
QString ExtrairePrenomDossier(const QString& Caption);

} // namespace qv
