#include "base/motdepassedossier.h"

#include "base/fichiersbase.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"

namespace qv {

bool MotsDePasseEgaux(const QString& A, const QString& B)
{
    return EstEgalSansAccents(A, B);
}

bool EtatOKMotDePasse(bool Deverrouillage, const QString& Saisie, const QString& Confirmation)
{
    if (Deverrouillage)
        return !Saisie.isEmpty();
    return MotsDePasseEgaux(Saisie, Confirmation);
}

bool DossierResteVerrouille(bool Synthese, const QString& Saisie)
{
    return !MotsDePasseEgaux(Saisie, GetMotDePasseDossierCourant(Synthese));
}

namespace {

// The current record replaces the list's entry of the same number.
template <class T>
void RemplacerParId(ListeBase<T>& Liste, const std::shared_ptr<T>& Courant)
{
    for (auto& entree : Liste) {
        if (entree->Id == Courant->Id)
            entree = Courant;
    }
}

} // namespace

bool EnregistrerMotDePasseDossier(bool Synthese, const QString& MotDePasse)
{
    const QString texte = MotDePasse.left(kLongueurMotDePasseDossier);
    // A password the file did not take is not kept: a later write of the
    // list would save what the user was told had failed.
    if (Synthese) {
        if (!DossSynthCourant)
            return false;
        const QString ancien = DossSynthCourant->MotDePasse;
        DossSynthCourant->MotDePasse = texte;
        RemplacerParId(ListeDossSynth, DossSynthCourant);
        if (EnregistrerFichierDossiersSynthese(ListeDossSynth))
            return true;
        DossSynthCourant->MotDePasse = ancien;
        return false;
    }
    if (!ProfesseurCourant)
        return false;
    const QString ancien = ProfesseurCourant->CodeProf;
    ProfesseurCourant->CodeProf = texte;
    RemplacerParId(ListeProfesseurs, ProfesseurCourant);
    if (EnregistrerFichierProfesseurs(ListeProfesseurs))
        return true;
    ProfesseurCourant->CodeProf = ancien;
    return false;
}

} // namespace qv
