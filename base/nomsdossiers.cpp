/*
 * Answers for a folder's number, caption, password and lock state, with the Synthese flag choosing
 * between the synthesis folder and the teacher. GetNomDossierProfesseur builds a teacher caption
 * around kSeparateurDossier and the two Extraire functions split it at the same text, so both
 * sides depend on that separator.
 */
#include "base/nomsdossiers.h"

#include "base/listesbase.h"
#include "base/reglesbase.h"

namespace qv {

int32_t GetNumeroDossier(const QString& Nom, bool Synthese)
{
    const int32_t id = Synthese ? GetIdDossierSyntheseParNom(Nom)
                                : GetIdProfesseurParNom(ExtraireNomDossier(Nom), ExtrairePrenomDossier(Nom));
    // The lookups' 0 becomes -1, the answer GetNumeroDossierCourant also gives for nothing.
    return id == 0 ? -1 : id;
}

int32_t GetNumeroDossierCourant(bool Synthese)
{
    if (Synthese)
        return DossSynthCourant ? DossSynthCourant->Id : -1;
    return ProfesseurCourant ? ProfesseurCourant->Id : -1;
}

QString GetNomDossierCourant(bool Synthese)
{
    if (Synthese)
        return DossSynthCourant ? DossSynthCourant->Nom : QString();
    return ProfesseurCourant ? GetNomDossierProfesseur(*ProfesseurCourant) : QString();
}

QString GetNomDossierProfesseur(const TProfesseur& Professeur)
{
    // With the three-blank separator the surname keeps 28 - 3 = 25 characters; after a surname of
    // that length the first name has 53 - 28 = 25 left.
    const QString nom = Professeur.Nom.left(28 - kSeparateurDossier.size());
    return (nom + kSeparateurDossier + Professeur.Prenom).left(53);
}

QString GetLibelleListeProfesseur(const TProfesseur& Professeur)
{
    return Professeur.Prenom.isEmpty() ? Professeur.Nom : GetNomDossierProfesseur(Professeur);
}

QString GetMotDePasseDossierCourant(bool Synthese)
{
    if (Synthese)
        return DossSynthCourant ? DossSynthCourant->MotDePasse : QString();
    return ProfesseurCourant ? ProfesseurCourant->CodeProf : QString();
}

ProtectionDossier GetProtectionDossier(bool Synthese, const QString& MotDePasse, uint8_t Niveau)
{
    if (!Synthese)
        return {};
    ProtectionDossier protection;
    protection.Protege = !MotDePasse.isEmpty();
    protection.Verrouille = protection.Protege && Niveau != 2; // administrator
    return protection;
}

QString ExtraireNomDossier(const QString& Caption)
{
    // The first separator counts: "ABCD   Ef" gives position 4, so the four characters before it
    // are kept.
    const qsizetype position = Caption.indexOf(kSeparateurDossier);
    return position < 0 ? Caption : Caption.left(position);
}

QString ExtrairePrenomDossier(const QString& Caption)
{
    const qsizetype position = Caption.indexOf(kSeparateurDossier);
    return position < 0 ? QString() : Caption.mid(position + kSeparateurDossier.size());
}

} // namespace qv
