#pragma once
// The guardians of a student without the window: the two pages read from
// the student's record, the record created or updated by the save, and the
// maintenance commands on every record. The students file and the guardians
// file always change together (one group of writes), and a command refused
// for a file in use changes nothing.
#include <QString>

#include <array>
#include <cstdint>

namespace qv {

struct TParent;

inline const QString kCleSansResponsable = QStringLiteral("*****");

// One page, "Responsable 1" or "Responsable 2".
struct PageResponsable
{
    uint8_t Civilite = 3; // "M. et Mme" on a cleared page
    QString Nom;
    QString Prenom;
    QString Adresse1;
    QString Adresse2;
    QString CodePostal;
    QString Ville;
    QString Telephone;
};

struct ResponsablesEleve
{
    QString Cle = kCleSansResponsable; // the hidden key box
    PageResponsable R1;
    PageResponsable R2;
};

// The radio buttons' caption of a civility code: code 3 reads the couple
// text of the settings when they replace it.
QString LibelleCiviliteResponsable(uint8_t Code);
// The code of the first ticked button in the order 3, 0, 1, 2, 4 (the
// buttons indexed by code); 3 when none is.
uint8_t CiviliteCochee(const std::array<bool, 5>& Coches);

// The pages of the student: empty, and the key "*****", when he has no key or
// no record carries it.
ResponsablesEleve LireResponsablesEleve(int32_t IdEleve);

// "Responsable 2" may be entered only once guardian 1 has a name.
QString RefusPageResponsable2(const PageResponsable& R1);

// The save's guardian steps, in memory: an existing key's record (found
// ignoring accents and case) takes both pages; no key and guardian 1 named
// gives a new key and record; otherwise "*****". Returns the student's key.
QString AppliquerResponsables(const ResponsablesEleve& Saisie);

// The refusal of the guardian commands while the students or guardians file
// is in use, as the detail panel's state says (0 adding, 1 updating).
QString MessageResponsablesUtilises(int EtatDetail);
bool FichiersResponsablesModifiables();

enum class ResultatResponsables { Fait, FichiersUtilises, EchecEcriture };

// Ctrl+F8: the student loses his key; the records with it go once no
// student points to it.
ResultatResponsables SupprimerResponsablesEleve(int32_t IdEleve, const QString& Cle);
// Ctrl+F9: every student loses his key and the guardians file is left empty
// (zero bytes).
ResultatResponsables SupprimerResponsablesTous();
// Ctrl+C: every guardian "Sans civilité".
bool AffecterSansCivilite();
// "M. et Mme" for guardian 1 wherever both guardians are named and share an
// address, postcode and town (ignoring case and accents).
// Both false, every civility as it was, when the guardians file is marked in
// use (said so before anything changes) or could not be written (said so by
// the writer).
bool CocherCiviliteCouple();

} // namespace qv
