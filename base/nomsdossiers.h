#pragma once
// The captions of the folder windows: a synthesis folder shows its name, a
// teacher folder "surname, three blanks, first name".
#include <QString>

#include <cstdint>

namespace qv {

struct TProfesseur;

inline const QString kSeparateurDossier = QStringLiteral("   ");
// The synthesis folder of the exam classes.
inline const QString kNomDossierBrevet = QStringLiteral("Brevet");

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

// The folder list's caption of a teacher: the surname alone when the first
// name is empty, else the folder caption.
QString GetLibelleListeProfesseur(const TProfesseur& Professeur);
// The current folder's password (a synthesis folder's, or the teacher's
// folder code); empty while none is selected. Never to be shown or logged.
QString GetMotDePasseDossierCourant(bool Synthese);

// A folder with a password is protected; its tables are locked for every
// level but the administrator's. Teacher folders are never locked. The one
// rule wherever a folder's tables are listed.
struct ProtectionDossier
{
    bool Protege = false;
    bool Verrouille = false;
};
ProtectionDossier GetProtectionDossier(bool Synthese, const QString& MotDePasse, uint8_t Niveau);

// The part of a teacher-folder caption before its first three blanks (the
// whole caption when there are none), and the part after them (empty).
QString ExtraireNomDossier(const QString& Caption);
QString ExtrairePrenomDossier(const QString& Caption);

} // namespace qv
