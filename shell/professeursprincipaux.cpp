/*
 * Finds who teaches a class, words teachers for the cells and the list, and stores a class's two
 * main teachers. EquipePedagogique reads the folders' table lists and teacher files from disk; its
 * result feeds ProfesseursAffiches, which flags and sorts it. A teacher travels through the window
 * as text: TexteProfesseurPrincipal writes it and EnregistrerProfsPrincipaux reads it back with
 * IdProfesseurDuTexte, so the two forms must stay in step. The folders, teachers and classes come
 * from lists shared with the rest of the program.
 */
#include "shell/professeursprincipaux.h"

#include "base/fichiermatieres.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/pedago.h"
#include "base/reglesbase.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <algorithm>

namespace qv {

QString TexteProfesseurPrincipal(int32_t IdProfesseur)
{
    const auto professeur = ChercherProfesseurParId(IdProfesseur);
    // The empty text given here reads back as -1 in IdProfesseurDuTexte, so an unknown teacher
    // ends up as no teacher.
    if (!professeur || professeur->Nom.isEmpty())
        return {};
    return professeur->Nom + kSeparateurDossier + professeur->Prenom;
}

int32_t IdProfesseurDuTexte(const QString& Texte)
{
    return Texte.isEmpty() ? -1 : GetNumeroDossier(Texte, false);
}

TColor CouleurProfesseurPrincipal(int32_t IdProfesseur)
{
    return GetCouleurMatiere(GetIdMatiereProfesseur(IdProfesseur), CouleurRVB(205, 205, 205));
}

QList<int32_t> EquipePedagogique(int32_t IdClasse, QList<IncidentEquipe>& Incidents)
{
    QList<int32_t> equipe;
    for (const auto& dossier : ListeDossSynth) {
        if (EstEgalSansAccents(dossier->Nom, kNomDossierBrevet))
            continue;
        ListeBase<TListTableaux> tableaux;
        if (!LireFichierListeTableaux(tableaux, true, dossier->Id)) {
            // A folder with no list yet holds no synthesis; one that cannot be
            // read is in use elsewhere (or damaged) and may be unmarked.
            const QString liste
                = ResoudreChemin(CheminDossierTableaux(CheminBase, true, dossier->Id) + kNomListeTableaux);
            if (ExisteFichier(liste))
                Incidents.append({IncidentEquipe::FichierUtilise, liste});
            continue;
        }
        for (const auto& tableau : tableaux) {
            // The number alone is not enough: SurClasse keeps out a table attached to something
            // else under the same number.
            if (tableau->RattachementId != IdClasse || !tableau->SurClasse)
                continue;
            const QString chemin = ResoudreChemin(CheminFichierPedago(tableau->Id, dossier->Id));
            if (!ExisteFichier(chemin)) {
                Incidents.append({IncidentEquipe::EquipeNonDefinie, QString()});
                continue;
            }
            ListeBase<TPedago> pedago;
            // A false result and an exception end alike, as one incident for this file, so a
            // damaged file does not lose the team gathered so far.
            bool lu = false;
            try {
                lu = LireFichierPedago(pedago, tableau->Id, dossier->Id);
            } catch (const ErreurFichierBase&) {
                lu = false;
            }
            if (!lu) {
                Incidents.append({IncidentEquipe::FichierUtilise, chemin});
                continue;
            }
            for (const auto& entree : pedago) {
                // A column without a teacher, or a teacher the base no longer
                // holds, names no one to list.
                if (entree->ProfesseurId == 0 || entree->Periode != 0 || !ChercherProfesseurParId(entree->ProfesseurId))
                    continue;
                // Teachers stay in the order they are first met: 7, 4, 7 gives 7, 4.
                if (!equipe.contains(entree->ProfesseurId))
                    equipe.append(entree->ProfesseurId);
            }
        }
    }
    return equipe;
}

QList<ProfesseurListe> ProfesseursAffiches(const QList<int32_t>& Equipe, bool Tous)
{
    // With team 4 and a base holding 4 and 9, Tous gives 4 marked true and 9 marked false; without
    // Tous, 4 alone.
    QList<ProfesseurListe> liste;
    for (const int32_t id : Equipe)
        liste.append({id, true});
    if (Tous) {
        for (const auto& professeur : ListeProfesseurs) {
            if (professeur->Id != 0 && !Equipe.contains(professeur->Id))
                liste.append({professeur->Id, false});
        }
    }
    // Members were appended first and the sort is stable, so between equal surnames the team's
    // teacher stays ahead of the others.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const ProfesseurListe& a, const ProfesseurListe& b) { return ComparerPedagoParNom(a, b) < 0; });
    return liste;
}

int ComparerPedagoParNom(const ProfesseurListe& A, const ProfesseurListe& B)
{
    return ComparerSansAccents(GetNomProfesseur(A.IdProfesseur), GetNomProfesseur(B.IdProfesseur));
}

ResultatProfPrincipal EnregistrerProfsPrincipaux(const QString& CodeClasse, const QString& Texte1,
                                                  const QString& Texte2, bool VerifierMarque)
{
    // Tested before anything changes in memory, so a refusal leaves the class as it was.
    if (VerifierMarque && EstMarqueUtilisation(ResoudreChemin(CheminBase + kFichierClasses)))
        return ResultatProfPrincipal::FichierUtilise;
    const auto classe = ChercherParId(ListeClasses, GetIdClasseParCode(CodeClasse));
    if (!classe)
        return ResultatProfPrincipal::EchecEcriture;
    // The new teachers must be in ListeClasses before the write, since the whole list is what gets
    // saved; the old pair is kept here to undo that if the write fails.
    const int32_t anciens[2] = {classe->ProfPrincipal1, classe->ProfPrincipal2};
    classe->ProfPrincipal1 = IdProfesseurDuTexte(Texte1);
    classe->ProfPrincipal2 = IdProfesseurDuTexte(Texte2);
    if (EnregistrerFichierClasses(ListeClasses))
        return ResultatProfPrincipal::Enregistre;
    // The class keeps what its file still says.
    classe->ProfPrincipal1 = anciens[0];
    classe->ProfPrincipal2 = anciens[1];
    return ResultatProfPrincipal::EchecEcriture;
}

} // namespace qv
