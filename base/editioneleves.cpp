/*
 * Removes students from the lists held in memory and from the base files, and takes single
 * memberships out of groupings. Each change follows one path: refuse if a file concerned is marked
 * in use, alter the global lists, write the files, and put the lists back if the writing fails, so
 * that memory does not run ahead of the files.
 */
#include "base/editioneleves.h"

#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <algorithm>

namespace qv {

// An absent file counts as free.
bool FichierBaseOccupe(const QString& Nom)
{
    const QString chemin = ResoudreChemin(CheminBase + Nom);
    return ExisteFichier(chemin) && EstMarqueUtilisation(chemin);
}

namespace {

bool ValiderGroupe(TGroupeEcritures& Groupe)
{
    QString erreur;
    if (Groupe.Valider(&erreur))
        return true;
    SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : "), erreur);
    return false;
}

} // namespace

// An unknown student gives false without a message, whereas the plural form skips ids it does not
// find.
bool SupprimerEleveBase(int32_t IdEleve)
{
    if (!ChercherEleveParId(ListeEleves, IdEleve))
        return false;
    return SupprimerElevesBase({ IdEleve });
}

bool SupprimerElevesBase(const std::vector<int32_t>& Ids, bool Regroupements)
{
    if (FichierBaseOccupe(kFichierEleves) || FichierBaseOccupe(kFichierResponsables)) {
        AfficherMessage(TypeMessage::Erreur, kMiseAJourEleveFichierOccupe);
        return false;
    }
    const auto selectionne = [&Ids](int32_t Id) { return std::find(Ids.begin(), Ids.end(), Id) != Ids.end(); };
    // Without Regroupements, or when no selected student is a member, the members file is neither
    // tested nor written.
    const bool membres = Regroupements
        && std::any_of(ListeElevesRgr.begin(), ListeElevesRgr.end(),
                       [&](const auto& m) { return selectionne(m->EleveId); });
    if (membres && FichierBaseOccupe(kFichierElevesRegroupements)) {
        AfficherMessage(TypeMessage::Erreur, kMiseAJourRegroupementFichierOccupe);
        return false;
    }
    const ListeBase<TEleve> elevesAvant = ListeEleves;
    const ListeBase<TParent> parentsAvant = ListeParents;
    const ListeBase<TEleveRgr> membresAvant = ListeElevesRgr;
    bool responsables = false;
    // When two siblings sharing a key are both deleted, the first pass finds the other still
    // listed and keeps their guardians; the second removes the record. An id given twice is
    // skipped the second time.
    for (const int32_t id : Ids) {
        const auto position = std::find_if(
            ListeEleves.begin(), ListeEleves.end(), [id](const auto& e) { return e->Id == id; });
        if (position == ListeEleves.end())
            continue;
        // Read before the erase, which invalidates position.
        const QString cle = (*position)->CleResponsables;
        ListeEleves.erase(position);
        // The guardians record goes with its last student.
        if (cle != QLatin1String("*****")
            && std::none_of(ListeEleves.begin(), ListeEleves.end(),
                [&cle](const auto& e) { return QString(e->CleResponsables) == cle; }))
            responsables |= std::erase_if(ListeParents, [&cle](const auto& p) { return QString(p->Cle) == cle; }) > 0;
    }
    if (membres)
        std::erase_if(ListeElevesRgr, [&](const auto& m) { return selectionne(m->EleveId); });
    // The students, their guardians' records and their memberships go
    // together or not at all.
    TGroupeEcritures groupe(CheminBase);
    // The tests run left to right and stop at the first failure, so the group is validated only
    // when every needed file was written.
    if (!EnregistrerFichierEleves(ListeEleves) || (responsables && !EnregistrerFichierResponsables(ListeParents))
        || (membres && !EnregistrerFichierElevesRegroupements(ListeElevesRgr)) || !ValiderGroupe(groupe)) {
        ListeEleves = elevesAvant;
        ListeParents = parentsAvant;
        ListeElevesRgr = membresAvant;
        return false;
    }
    return true;
}

bool RetirerDuRegroupement(int32_t IdRegroupement, int32_t IdEleve)
{
    if (FichierBaseOccupe(kFichierElevesRegroupements))
        return false;
    const auto position = std::find_if(ListeElevesRgr.begin(), ListeElevesRgr.end(),
        [&](const auto& m) { return m->RgpmentId == IdRegroupement && m->EleveId == IdEleve; });
    // Not being a member already counts as success.
    if (position == ListeElevesRgr.end())
        return true;
    // An index outlives the erase, so a failed write puts the member back at its old place.
    const auto index = position - ListeElevesRgr.begin();
    const std::shared_ptr<TEleveRgr> membre = *position;
    ListeElevesRgr.erase(position);
    if (!EnregistrerFichierElevesRegroupements(ListeElevesRgr)) {
        ListeElevesRgr.insert(ListeElevesRgr.begin() + index, membre);
        return false;
    }
    return true;
}

} // namespace qv
