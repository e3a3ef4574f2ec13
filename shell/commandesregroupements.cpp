/*
 * Creates, renames and deletes groupings and changes their members, keeping the lists in memory,
 * the base files and the tables in step. The writing code tests the in-use marks, changes the
 * lists, saves them, and undoes the change when the save fails; tables are touched only after
 * that. The two membership modes work differently: a click in the adding mode is saved at once and
 * TerminerModeAjout only extends the tables, while a click in the removal mode only sets a mark,
 * which TerminerModeRetrait later turns into a removal.
 */
#include "shell/commandesregroupements.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "tables/procedurestableaux.h"

#include <algorithm>

namespace qv {

namespace {

// Used for the stored name and for the refusal message alike, so the message quotes the name that
// was really compared.
constexpr int kLongueurNomRegroupement = 20;

// Reorders the list in memory only. The sort is stable, so groupings that compare equal keep their
// relative order in both directions.
void TrierRegroupementsParNom(bool Descendant)
{
    std::stable_sort(ListeRgpments.begin(), ListeRgpments.end(), [Descendant](const auto& a, const auto& b) {
        return Descendant ? ComparerRegroupementsParNomDesc(*a, *b) < 0 : ComparerRegroupementsParNom(*a, *b) < 0;
    });
}

// Both files in one group: either both are replaced or neither.
bool EnregistrerRegroupementsEtMembres()
{
    // Opened before the two saves so that they belong to it. Leaving before Valider replaces
    // neither file, even when the first save succeeded.
    TGroupeEcritures groupe(CheminBase);
    if (!EnregistrerFichierElevesRegroupements(ListeElevesRgr) || !EnregistrerFichierRegroupements(ListeRgpments))
        return false;
    QString erreur;
    if (groupe.Valider(&erreur))
        return true;
    SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier des regroupements (Quarvelo.db6)  : "),
                   erreur);
    return false;
}

QString TravailBaseEleves(const QString& Fenetre)
{
    return QStringLiteral("Un utilisateur travaille probablement sur la base Elèves et Regroupements. Il doit "
                          "fermer la fenêtre ")
         + Fenetre + QStringLiteral(" pour que vous puissiez travailler.");
}

bool EstLigneEleveSupprime(const LigneRegroupement& Ligne)
{
    // A deleted student is recognised by the class code shown in his row, not by his id.
    return EstEgalSansAccents(Ligne.CodeClasse, kCodeClasseElevesSupprimes);
}

QString AvertissementEleveSupprime(const LigneRegroupement& Ligne)
{
    return QStringLiteral("Action impossible : l'élève ") + Ligne.Nom + QStringLiteral(" ") + Ligne.Prenom
         + QStringLiteral(" a été supprimé de la base.");
}

} // namespace

ResultatNomRegroupement EnregistrerNomRegroupement(const QString& Nom, int32_t IdRegroupement, bool Descendant,
                                                   int32_t& Id)
{
    // Cut before the checks, so that what is tested is what will be stored: a name of 25
    // characters is refused when its first 20 already name another grouping.
    const QString nom = Nom.left(kLongueurNomRegroupement);
    if (nom.isEmpty())
        return ResultatNomRegroupement::Vide;
    const bool nouveau = IdRegroupement == 0;
    if (ExisteNomRegroupement(nom, nouveau, IdRegroupement))
        return ResultatNomRegroupement::Existant;
    if (FichierBaseOccupe(kFichierRegroupements))
        return ResultatNomRegroupement::FichierUtilise;
    // This copies the list but shares its groupings. Putting it back undoes an addition, not a
    // rename, which is why the old name is kept apart.
    const ListeBase<TRgpment> avant = ListeRgpments;
    // Read before the increment, so that after a failed write the next attempt starts from the
    // same number.
    const int32_t compteur = ProchainIdRgpment;
    std::shared_ptr<TRgpment> regroupement;
    QString ancienNom;
    if (nouveau) {
        ++ProchainIdRgpment;
        const int32_t id = CalculerProchainId(6, ListeRgpments, ProchainIdRgpment);
        regroupement = std::make_shared<TRgpment>(id, nom);
        ListeRgpments.push_back(regroupement);
    } else {
        regroupement = ChercherParId(ListeRgpments, IdRegroupement);
        // An id missing from the list ends here before anything has changed.
        if (!regroupement)
            return ResultatNomRegroupement::EchecEcriture;
        ancienNom = regroupement->Nom;
        regroupement->Nom = nom;
    }
    if (!EnregistrerFichierRegroupements(ListeRgpments)) {
        ListeRgpments = avant;
        ProchainIdRgpment = compteur;
        // The restored list holds this same object, so its name has to be put back by hand.
        if (!nouveau)
            regroupement->Nom = ancienNom;
        return ResultatNomRegroupement::EchecEcriture;
    }
    // Sorted after the save, so the file keeps the earlier order. The shared pointer still leads
    // to the grouping wherever the sort has moved it.
    TrierRegroupementsParNom(Descendant);
    Id = regroupement->Id;
    return ResultatNomRegroupement::Enregistre;
}

QString MessageNomRegroupement(ResultatNomRegroupement Resultat, const QString& Nom, bool Nouveau)
{
    switch (Resultat) {
    case ResultatNomRegroupement::Existant:
        return QStringLiteral("Action impossible : le regroupement ") + Nom.left(kLongueurNomRegroupement)
             + QStringLiteral(" existe déjà.");
    case ResultatNomRegroupement::FichierUtilise:
        return Nouveau ? QStringLiteral("L'ajout du regroupement a échoué. Le fichier des regroupements est "
                                        "probablement utilisé. Recommencez ultérieurement.")
                       : MessageRegroupementsUtilises();
    // EchecEcriture also ends here with an empty text, so an empty message does not prove that the
    // name was saved.
    default:
        return {};
    }
}

bool EstDansRegroupement(int32_t IdRegroupement, int32_t IdEleve)
{
    // The two ids change places: the function called takes the student first.
    return EstEleveDansRegroupement(IdEleve, IdRegroupement);
}

bool SupprimerRegroupement(int32_t Id)
{
    if (FichierBaseOccupe(kFichierRegroupements))
        return false;
    // Only the grouping itself goes; its memberships and tables are left to
    // SupprimerRegroupementEtTableaux. An id missing from the list still rewrites the file and
    // answers true.
    const ListeBase<TRgpment> avant = ListeRgpments;
    std::erase_if(ListeRgpments, [Id](const auto& r) { return r->Id == Id; });
    if (EnregistrerFichierRegroupements(ListeRgpments))
        return true;
    ListeRgpments = avant;
    return false;
}

void TrierRegroupements(bool Descendant)
{
    TrierRegroupementsParNom(Descendant);
}

QString MessageRegroupementsUtilises()
{
    return kMiseAJourRegroupementFichierOccupe;
}

bool FichiersRegroupementsModifiables()
{
    // TerminerModeRetrait tests both files through this as well, although it saves only the
    // members file.
    return !FichierBaseOccupe(kFichierRegroupements) && !FichierBaseOccupe(kFichierElevesRegroupements);
}

QString MessageTableauxRestes(const QString& Nom, const TableauxRestes& Restes)
{
    const QString separateur = QStringLiteral(", ");
    QString texte = QStringLiteral("Le regroupement ") + Nom + QStringLiteral(" a été supprimé");
    if (!Restes.Conserves.isEmpty())
        texte += QStringLiteral(", mais ces tableaux basés sur lui n'ont pas pu être supprimés : ")
               + Restes.Conserves.join(separateur) + QStringLiteral(".");
    else
        texte += QStringLiteral(".");
    // A table whose files are gone is deleted: only its folder's list is
    // behind, which its deletion from the folder window brings up to date.
    if (!Restes.EntreesRestees.isEmpty())
        texte += QStringLiteral(" Ces tableaux basés sur lui ont été supprimés, mais la liste de leur dossier les "
                                "nomme encore : ")
               + Restes.EntreesRestees.join(separateur) + QStringLiteral(".");
    // Added whatever the two lists hold, so the text makes sense only when at least one of them is
    // not empty; the caller tests Vide() first.
    return texte + QStringLiteral(" Supprimez-les depuis leur dossier.");
}

QString QuestionRegroupementUtilise(const QString& Nom)
{
    return QStringLiteral("ATTENTION ! Le regroupement ") + Nom
         + QStringLiteral(" est utilisé. Si vous le supprimez, les tableaux basés sur ce regroupement seront "
                          "DEFINITIVEMENT supprimés. Etes-vous sûr de vouloir continuer ?");
}

ResultatSuppressionRegroupement SupprimerRegroupementEtTableaux(
    int32_t Id, const std::function<bool(const QString&)>& Confirmer)
{
    // Checked before any table goes: a grouping whose files cannot be
    // written would outlive the tables based on it.
    if (!FichiersRegroupementsModifiables())
        return ResultatSuppressionRegroupement::FichiersUtilises;
    // Read now, because the grouping is no longer in the list when the journal line and the error
    // box need its name.
    const QString nom = GetNomRegroupement(Id);
    // Without tables Confirmer is not called at all, so a caller that wants a confirmation in
    // every case has to ask for it itself.
    const bool tableaux = ExisteTableauRattache(false, Id);
    // Every question before anything goes: a table another workstation
    // holds open that the user keeps keeps its grouping too.
    if (tableaux
        && (!Confirmer(QuestionRegroupementUtilise(nom)) || !ConfirmerTableauxOuvertsAilleurs(false, Id)))
        return ResultatSuppressionRegroupement::Conserve;
    // The grouping's files first, the tables after: a write that fails
    // leaves the grouping with every table based on it, and a table that
    // will not go is only a table left to delete by hand.
    const ListeBase<TRgpment> regroupements = ListeRgpments;
    // The removals below take entries out of the lists without altering the objects, so putting
    // both copies back is a complete undo.
    const ListeBase<TEleveRgr> membres = ListeElevesRgr;
    std::erase_if(ListeElevesRgr, [Id](const auto& m) { return m->RgpmentId == Id; });
    std::erase_if(ListeRgpments, [Id](const auto& r) { return r->Id == Id; });
    if (!EnregistrerRegroupementsEtMembres()) {
        ListeRgpments = regroupements;
        ListeElevesRgr = membres;
        return ResultatSuppressionRegroupement::EchecEcriture;
    }
    // Written once both files are in place and before the tables go, so tables that stay do not
    // hide that the grouping was deleted.
    EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin, QStringLiteral("Suppression d'un regroupement"),
                       QStringLiteral("Réussie"), nom);
    if (tableaux) {
        const TableauxRestes restes = SupprimerTableauxSansListe(false, Id);
        if (!restes.Vide())
            AfficherMessage(TypeMessage::Erreur, MessageTableauxRestes(nom, restes));
    }
    // Also the answer when some tables stayed: the grouping is gone, and the box has named them.
    return ResultatSuppressionRegroupement::Supprime;
}

IssueClicRegroupement ClicModeAjout(int32_t IdRegroupement, const LigneRegroupement& Ligne)
{
    // Starts from the row's present mark, so each early return below leaves the row as it was
    // unless it says otherwise.
    IssueClicRegroupement issue{Ligne.Marque, {}, {}, false};
    if (EstLigneEleveSupprime(Ligne)) {
        issue.Avertissement = AvertissementEleveSupprime(Ligne);
        return issue;
    }
    // Only a student added during this mode can be taken back by a click; members from before
    // carry another mark.
    if (Ligne.Marque == MarqueLigneRegroupement::Ajoute) {
        if (FichierBaseOccupe(kFichierElevesRegroupements)) {
            issue.Erreur = QStringLiteral("L'élève ") + Ligne.Nom + QStringLiteral(" ") + Ligne.Prenom
                         + QStringLiteral("n'a pas pu être retiré du regroupement. ")
                         + TravailBaseEleves(QStringLiteral("Bases Eleves et Regroupements"));
            return issue;
        }
        // When the removal fails the row keeps its Ajoute mark, which still matches the
        // membership.
        if (RetirerDuRegroupement(IdRegroupement, Ligne.IdEleve)) {
            issue.Marque = MarqueLigneRegroupement::Aucune;
            issue.MembresModifies = true;
        }
        return issue;
    }
    if (Ligne.Marque != MarqueLigneRegroupement::Aucune)
        return issue;
    // With 199 members the click goes on and makes 200; with 200 it is refused. The test comes
    // before that of row 0, so the new-student row gets the warning too.
    if (CompterElevesRegroupement(IdRegroupement) >= kMaxElevesRegroupement) {
        issue.Avertissement
            = QStringLiteral("Action impossible : vous avez atteint le nombre maximum d'élèves dans un "
                             "regroupement : ")
            + QString::number(kMaxElevesRegroupement);
        return issue;
    }
    if (Ligne.Ligne == 0)
        return issue;
    const int32_t id = Ligne.IdEleve;
    // Refused without a message. This keeps a student from having two memberships in one grouping,
    // which would count twice towards the limit.
    if (id <= 0 || EstEleveDansRegroupement(id, IdRegroupement))
        return issue;
    if (FichierBaseOccupe(kFichierElevesRegroupements)) {
        issue.Erreur = QStringLiteral("L'ajout de l'élève dans le regroupement a échoué. ")
                     + TravailBaseEleves(QStringLiteral("Bases Eleves et Regroupements"));
        return issue;
    }
    // Added at the end, so pop_back takes off exactly this membership if the save fails.
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(IdRegroupement, id));
    if (!EnregistrerFichierElevesRegroupements(ListeElevesRgr)) {
        ListeElevesRgr.pop_back();
        return issue;
    }
    // The mark changes only once the file is written, so Ajoute stands for a saved membership.
    issue.Marque = MarqueLigneRegroupement::Ajoute;
    issue.MembresModifies = true;
    return issue;
}

IssueClicRegroupement ClicModeRetrait(const LigneRegroupement& Ligne, bool Evidence)
{
    IssueClicRegroupement issue{Ligne.Marque, {}, {}, false};
    if (EstLigneEleveSupprime(Ligne)) {
        issue.Avertissement = AvertissementEleveSupprime(Ligne);
        return issue;
    }
    // Treated before the in-use test: a mark can be taken off even while the members file is busy.
    if (Ligne.Marque == MarqueLigneRegroupement::ARetirer) {
        issue.Marque = Evidence ? MarqueLigneRegroupement::Membre : MarqueLigneRegroupement::Aucune;
        return issue;
    }
    if (Ligne.Ligne == 0)
        return issue;
    // Tested at each click although nothing is written yet, so that the user learns early that the
    // removal could not be saved. TerminerModeRetrait tests again, as the file may have become
    // busy since.
    if (FichierBaseOccupe(kFichierElevesRegroupements)) {
        issue.Erreur = QStringLiteral("La suppression de l'élève dans le regroupement a échoué. ")
                     + TravailBaseEleves(QStringLiteral("Bases Elèves et Regroupements"));
        return issue;
    }
    issue.Marque = MarqueLigneRegroupement::ARetirer;
    return issue;
}

FinModeRetrait TerminerModeRetrait(int32_t IdRegroupement, const LignesMarquees& Marques,
                                   const std::function<bool(const QString&)>& Confirmer)
{
    if (!FichiersRegroupementsModifiables()) {
        AfficherMessage(TypeMessage::Erreur, MessageRegroupementsUtilises());
        return FinModeRetrait::Refuse;
    }
    struct Retrait
    {
        int32_t Id;
        // Points into Marques, which must therefore stay unchanged until the journal lines are
        // written.
        const TIdentiteEleve* Identite;
    };
    QList<Retrait> retraits;
    for (const TIdentiteEleve& identite : Marques) {
        const int32_t id = identite.Id;
        // Keeps real members only, each once, because the count is compared with the grouping's
        // size below. With members 5 and 8 and student 5 marked twice, one removal against two
        // members leaves the grouping occupied; counting the duplicate would make it look emptied.
        if (id > 0 && EstEleveDansRegroupement(id, IdRegroupement)
            && std::none_of(retraits.begin(), retraits.end(), [id](const Retrait& r) { return r.Id == id; }))
            retraits.append({id, &identite});
    }
    const bool tableaux = ExisteTableauRattache(false, IdRegroupement);
    // Worked out before any removal, so the question can still stop everything. It is also true
    // for a grouping that was already empty and has no marks, 0 against 0.
    const bool vide = CompterElevesRegroupement(IdRegroupement) == retraits.size();
    // Emptying a grouping deletes its tables: the grouping deletion's
    // question first, before any member goes.
    if (vide && tableaux && !Confirmer(QuestionRegroupementUtilise(GetNomRegroupement(IdRegroupement))))
        return FinModeRetrait::Annule;

    const ListeBase<TEleveRgr> membres = ListeElevesRgr;
    for (const Retrait& retrait : retraits) {
        const auto position = std::find_if(ListeElevesRgr.begin(), ListeElevesRgr.end(), [&](const auto& m) {
            return m->RgpmentId == IdRegroupement && m->EleveId == retrait.Id;
        });
        // A membership that is not found is skipped. The erase changes the positions that follow,
        // so each student is searched for again from the start.
        if (position != ListeElevesRgr.end())
            ListeElevesRgr.erase(position);
    }
    // A failed save puts every member back and returns before the journal and the tables.
    if (!EnregistrerFichierElevesRegroupements(ListeElevesRgr)) {
        ListeElevesRgr = membres;
        return FinModeRetrait::Refuse;
    }
    const QString nom = GetNomRegroupement(IdRegroupement);
    for (const Retrait& retrait : retraits)
        EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin,
                           QStringLiteral("Suppression d'un élève dans un regroupement"), QStringLiteral("Réussie"),
                           retrait.Identite->Nom + QStringLiteral("  ") + retrait.Identite->Prenom
                               + QStringLiteral(" (id = ") + QString::number(retrait.Id)
                               + QStringLiteral(") Regroupement : ") + nom);
    if (tableaux) {
        // Counted again on the shortened list: above zero the marked students only leave the
        // tables, at zero the syntheses and then the tables themselves are deleted.
        if (CompterElevesRegroupement(IdRegroupement) > 0) {
            RetirerElevesTableaux(RetraitMarquesRegroupement, IdRegroupement, 0, Marques, ListeEleves, true, 0);
        } else {
            SupprimerSynthesesListe(false, IdRegroupement);
            SupprimerTableauxListe(false, IdRegroupement);
        }
    }
    return FinModeRetrait::Retires;
}

void TerminerModeAjout(int32_t IdRegroupement, const LignesMarquees& Ajoutes)
{
    // Nothing is saved for the memberships here, since ClicModeAjout wrote each one at its click.
    // Without additions the search for tables is skipped.
    if (!Ajoutes.empty() && ExisteTableauRattache(false, IdRegroupement))
        AjouterElevesTableaux(false, true, IdRegroupement, 0, Ajoutes);
}

bool SelectionnerRegroupementListe(SelectionRegroupements& Selection, int32_t IdRegroupement, bool Ctrl,
                                   bool LigneMarquee, bool AucuneLigneMarquee, bool& EffacerMarques)
{
    EffacerMarques = false;
    // A copy owned by the selection; it may be null, which the insertions below test for.
    std::shared_ptr<TRgpment> copie(CopierRegroupement(ListeRgpments, IdRegroupement).release());
    if (!Ctrl) {
        EffacerMarques = true;
        Selection.clear();
        if (copie)
            Selection.push_back(copie);
        return false;
    }
    // The one grouping a plain press chose is no part of a Ctrl selection.
    if (Selection.size() == 1 && AucuneLigneMarquee)
        Selection.clear();
    if (LigneMarquee) {
        // Compared by id, since the copies are other objects than those of ListeRgpments.
        const auto position = std::find_if(Selection.begin(), Selection.end(),
                                           [IdRegroupement](const auto& g) { return g->Id == IdRegroupement; });
        if (position != Selection.end())
            Selection.erase(position);
        return false;
    }
    // Without a copy nothing is selected, so the row must not take the mark.
    if (!copie)
        return false;
    Selection.push_back(copie);
    return true;
}

QString MessageIdentifiantRegroupement(const QString& Nom, int32_t IdRegroupement)
{
    return QStringLiteral("Le regroupement ") + Nom + QStringLiteral(" a pour identifiant le n° ")
         + QString::number(IdRegroupement);
}

} // namespace qv
