/*
 * Saves one student's entry, new or changed, with the guardians, the base files and the class
 * tables that depend on it. EnregistrerEleve first runs the checks that can refuse, each with its
 * own Issue, then takes copies of the shared lists, changes them in memory, asks about the former
 * class's tables and writes the base files as one group. Only when that group holds do the
 * journal, the photos and the tables follow; when it fails, the copies are put back. The steps
 * share the global lists and the ChangementClasseNotes flag, so their order matters.
 */
#include "shell/enregistrementeleve.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/photos.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/groupeecritures.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/listeeleves.h"
#include "shell/refustableauouvert.h"
#include "tables/repercussionseleves.h"

#include <optional>

namespace qv {

namespace {

// The guardians key of an entry without guardians; SaisieVide compares it exactly, so a blank key
// does not count as an empty entry.
const QString kCleSansResponsables = QStringLiteral("*****");
const QString kEcritureElevesSupprimesSaisie
    = QStringLiteral("Erreur à l'enregistrement du fichier des élèves supprimés (Quarvelo.db8)  : ");
const QString kLectureListeTableaux
    = QStringLiteral("Erreur pendant la lecture de la liste des tableaux du dossier : ");
const QString kEcritureGroupeEleves
    = QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : ");

// Every base file the save may write, looked at before anything changes.
bool FichiersSaisieOccupes(bool ChangementClasse)
{
    // These two files are written at every save, so they are looked at whatever the options or the
    // kind of change.
    if (FichierBaseOccupe(kFichierEleves) || FichierBaseOccupe(kFichierResponsables))
        return true;
    if (Options.CodeEleve2Actif && FichierBaseOccupe(kFichierAutresInfosEleves))
        return true;
    return ChangementClasse && FichierBaseOccupe(kFichierElevesSupprimes);
}

// The outcome is always written as "Réussie", so this may be called only once the action has
// succeeded.
void JournaliserEleve(const QString& Description, const QString& Detail)
{
    EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin, Description, QStringLiteral("Réussie"), Detail);
}

// The students and guardians files as one group: a failure of either
// leaves both as they were.
bool EcrireFichiersSaisie()
{
    // EnregistrerEleve calls this with its own group already open on CheminBase and validates that
    // one afterwards, so a true answer here is not yet the end of the save.
    TGroupeEcritures groupe(CheminBase);
    if (!EnregistrerFichierEleves(ListeEleves) || !EnregistrerFichierResponsables(ListeParents))
        return false;
    QString erreur;
    if (groupe.Valider(&erreur))
        return true;
    SignalerErreur(kEcritureGroupeEleves, erreur);
    return false;
}

// Copies the entry into the student but leaves Id and Reserve alone: the caller sets them for a
// new one. Saisie.CleResponsables must already be the final key, since it is copied as it stands.
void RemplirEleveSaisi(TEleve& Eleve, const SaisieEleve& Saisie, bool Nouveau)
{
    Eleve.Nom = Saisie.Nom;
    Eleve.Prenom = Saisie.Prenom;
    Eleve.DateNaissance = Saisie.DateNaissance;
    Eleve.ClasseId = GetIdClasseParCode(Saisie.Classe);
    Eleve.CodeGep = Saisie.CodeGep;
    Eleve.Sexe = Saisie.Sexe;
    // A regime left as the list showed it keeps its code, so a code the
    // boxes cannot name is not turned into another.
    if (Nouveau || Saisie.Regime != LibelleRegimeListe(Eleve.Regime))
        Eleve.Regime = CodeRegimeSaisi(Saisie.Regime);
    // Only the field of the mode in use follows the entry. An existing student keeps the other one
    // as it was; a new one gets a neutral value in it, false or -1.
    if (Options.RedoublementParametrable) {
        if (Nouveau)
            Eleve.Redoublant = false;
        Eleve.RedoublementId = GetIdRedoublementParLibelle(Saisie.LibelleRedoublement);
    } else {
        Eleve.Redoublant = Saisie.Redoublant;
        if (Nouveau)
            Eleve.RedoublementId = -1;
    }
    for (int i = 0; i < 6; ++i)
        Eleve.Options[i] = Saisie.Options[i];
    Eleve.INE = Saisie.INE;
    Eleve.EnvoiDeuxResponsables = Saisie.DeuxResponsables;
    Eleve.CleResponsables = Saisie.CleResponsables;
    // An empty box is stored as -1, the value that stands for no number; "1234" becomes 1234.
    Eleve.IdEleve = Saisie.IdEleve.isEmpty() ? -1 : ConvertirEnEntier(Saisie.IdEleve);
    Eleve.LieuNaissance = Saisie.LieuNaissance;
    // With the option off, the second code already held by the student is left as it is.
    if (Options.CodeEleve2Actif)
        Eleve.CodeEleve2 = Saisie.CodeEleve2;
}

QString IdentiteJournal(const TEleve& Eleve)
{
    return QString(Eleve.Nom) + QStringLiteral("  ") + QString(Eleve.Prenom) + QStringLiteral(" (id = ")
           + QString::number(Eleve.Id) + QLatin1Char(')');
}

} // namespace

// A field holding only spaces counts as missing, the same view as the trimming done later in
// EnregistrerEleve.
bool SaisieObligatoireComplete(const SaisieEleve& Saisie)
{
    return !Saisie.Nom.trimmed().isEmpty() && !Saisie.Prenom.trimmed().isEmpty()
           && !Saisie.DateNaissance.trimmed().isEmpty() && !Saisie.Classe.trimmed().isEmpty();
}

// True when nothing was typed. The repeat-year and two-guardians values are not looked at, so an
// entry where only those are set still counts as empty.
bool SaisieVide(const SaisieEleve& Saisie)
{
    QStringList champs{Saisie.Nom, Saisie.Prenom, Saisie.DateNaissance, Saisie.Classe, Saisie.CodeGep,
                       Saisie.Sexe, Saisie.Regime, Saisie.INE, Saisie.IdEleve, Saisie.LieuNaissance};
    for (const QString& option : Saisie.Options)
        champs << option;
    if (Options.CodeEleve2Actif)
        champs << Saisie.CodeEleve2;
    for (const QString& champ : champs)
        if (!champ.trimmed().isEmpty())
            return false;
    return Saisie.CleResponsables == kCleSansResponsables;
}

// Only asks: true means the user wants another class. EnregistrerEleve turns the answer into the
// Issue, and nothing has been saved by then.
bool DemanderAutreClasse()
{
    return AfficherMessage(TypeMessage::Avertissement,
                           QStringLiteral("Action impossible : vous avez atteint le nombre maximum d'élèves dans "
                                          "une classe : ")
                               + QString::number(kMaxElevesClasse) + QStringLiteral(". ")
                               + QStringLiteral("Souhaitez-vous inscrire l'élève dans une autre classe ? "),
                           BoutonsMessage::OuiNon)
           == ReponseMessage::Oui;
}

// Saisie is changed on the way: its class, names and birth date are trimmed and its guardians key
// may be replaced. AncienneClasse counts only for an existing student with ClasseChangee set.
ResultatEnregistrementEleve EnregistrerEleve(SaisieEleve& Saisie, bool Nouveau, int32_t IdEleve,
                                             bool ClasseChangee, const QString& AncienneClasse)
{
    ResultatEnregistrementEleve resultat;
    // An incomplete entry comes back with the result as first built and no message from here;
    // showing what is missing is left to the caller.
    if (!SaisieObligatoireComplete(Saisie))
        return resultat;
    Saisie.Classe = Saisie.Classe.trimmed();
    // Only a new student is held to the limit. A class already at kMaxElevesClasse refuses, one
    // below it still takes him, which fills it.
    if (Nouveau && CompterElevesClasse(GetIdClasseParCode(Saisie.Classe)) >= kMaxElevesClasse) {
        resultat.Issue = DemanderAutreClasse() ? IssueEnregistrementEleve::ClassePleineAutre
                                               : IssueEnregistrementEleve::ClassePleineAbandon;
        return resultat;
    }
    // Trimmed before the search for a double, so that a stray space does not make the same student
    // look like another, and kept in Saisie so the trimmed text is what gets stored.
    Saisie.Nom = Saisie.Nom.trimmed();
    Saisie.Prenom = Saisie.Prenom.trimmed();
    Saisie.DateNaissance = Saisie.DateNaissance.trimmed();
    if (ExisteEleve(Saisie.Nom, Saisie.Prenom, Saisie.DateNaissance, Nouveau, IdEleve)) {
        AfficherMessage(TypeMessage::Information, QStringLiteral("Action impossible : l'élève  ") + Saisie.Prenom
                                                      + QLatin1Char(' ') + Saisie.Nom
                                                      + QStringLiteral(" existe déjà."));
        resultat.Issue = IssueEnregistrementEleve::Doublon;
        return resultat;
    }
    std::shared_ptr<TEleve> eleve = Nouveau ? nullptr : ChercherEleveParId(ListeEleves, IdEleve);
    const bool changement = !Nouveau && ClasseChangee;
    // An existing student no longer in ListeEleves is refused in the same way as a busy file.
    // Nothing in the lists has changed yet, so leaving here needs no undoing.
    if (FichiersSaisieOccupes(changement) || (!Nouveau && !eleve)) {
        AfficherMessage(TypeMessage::Erreur,
                        Nouveau ? QStringLiteral("L'ajout de l'élève a échoué. Le fichier des élèves est "
                                                 "probablement utilisé. Recommencez ultérieurement.")
                                : kMiseAJourEleveFichierOccupe);
        resultat.Issue = IssueEnregistrementEleve::FichiersOccupes;
        return resultat;
    }
    // A new student, or one changing class (unless he only comes back from
    // "SUPPR" to the class he left), goes into the tables of his class and
    // out of the former one's: none of them may be held by the table window.
    {
        const int32_t nouvelle = GetIdClasseParCode(Saisie.Classe);
        // Without a class change both ids are the same, so for a new student the test below bears
        // on his class alone.
        const int32_t ancienne = changement ? GetIdClasseParCode(AncienneClasse) : nouvelle;
        const bool retourSuppr = changement && EstEgalSansAccents(AncienneClasse, QStringLiteral("SUPPR"))
                                 && nouvelle == GetIdAncienneClasse(IdEleve);
        if (Nouveau || (changement && !retourSuppr)) {
            const QString refus = RefusTableauOuvert(true, {ancienne, nouvelle});
            if (!refus.isEmpty()) {
                AfficherMessage(TypeMessage::Information, refus);
                resultat.Issue = IssueEnregistrementEleve::TableauAFermer;
                return resultat;
            }
        }
    }

    // What a failed write gives back: the lists as they were before the
    // entry, with the values of the objects it changes in place.
    const ListeBase<TEleve> elevesAvant = ListeEleves;
    // The copied lists hold pointers to the same objects, so they bring back which entries were
    // there but not their contents. The student is changed in place and therefore needs a copy by
    // value.
    const std::optional<TEleve> eleveAvant = eleve ? std::optional<TEleve>(*eleve) : std::nullopt;
    const ListeBase<TParent> parentsAvant = ListeParents;
    // The guardians too are kept by value, all of them and in list order, since
    // AppliquerResponsables may change a record in place.
    std::vector<TParent> valeursParents;
    valeursParents.reserve(ListeParents.size());
    for (const auto& parent : ListeParents)
        valeursParents.push_back(*parent);
    const int32_t compteurAvant = ProchainIdEleve;
    const ListeBase<TELSupprcla> sortiesAvant = ListeElSupprCla;

    // The guardians record is created or updated with the student, and
    // written with him below.
    if (Saisie.Responsables) {
        ResponsablesEleve responsables = *Saisie.Responsables;
        // Works on a copy, so the caller's guardians keep their own key. A new student starts from
        // the key that means none; an existing one passes the key he has. The key returned must
        // reach Saisie before RemplirEleveSaisi copies it into the student.
        responsables.Cle = Nouveau ? kCleSansResponsable : Saisie.CleResponsables;
        Saisie.CleResponsables = AppliquerResponsables(responsables);
    }
    if (Nouveau) {
        // The counter moves before the id is worked out; a failed write puts it back from
        // compteurAvant.
        ++ProchainIdEleve;
        const int32_t id = CalculerProchainId(FichierEleves, ListeEleves, ProchainIdEleve);
        eleve = std::make_shared<TEleve>();
        eleve->Id = id;
        eleve->Reserve = -1;
        eleve->IdEleve = -1;
        RemplirEleveSaisi(*eleve, Saisie, true);
        // Joins the list before the write, because EcrireFichiersSaisie saves ListeEleves as a
        // whole.
        ListeEleves.push_back(eleve);
    } else {
        RemplirEleveSaisi(*eleve, Saisie, false);
    }
    resultat.IdEleve = eleve->Id;

    // A global read outside this function, so it is put back to false both after a failed write
    // and at the normal end.
    ChangementClasseNotes = false;
    // Not the parameter ClasseChangee, which differs only by its capital: this one falls back to
    // false when the user cancels the question below.
    bool classeChangee = changement;
    bool ajoutTableaux = Nouveau;
    int32_t ancienne = 0;
    bool retour = false;
    // "L'élève seulement": the student stays in the former class's tables,
    // listed as gone from it.
    bool elevesSeulement = false;
    // The former class's tables follow: the user's answer, asked before
    // anything is written.
    bool retraitTableaux = false;
    bool question = false;
    if (changement) {
        ancienne = GetIdClasseParCode(AncienneClasse);
        const bool depuisSuppr = EstEgalSansAccents(AncienneClasse, QStringLiteral("SUPPR"));
        // The same test as retourSuppr above, made now on the class stored in the student. A
        // return to the class he left asks no question.
        retour = depuisSuppr && eleve->ClasseId == GetIdAncienneClasse(eleve->Id);
        if (!retour && ExisteTableauRattache(true, ancienne)) {
            bool reporter = false;
            question = true;
            // Set while asking: the dialog offers to carry the marks.
            ChangementClasseNotes = true;
            ListePedagoEleves.clear();
            if (ServicesFenetres().DemanderRepercussions(elevesSeulement, reporter)) {
                ChangementClasseNotes = reporter;
                // The two answers exclude each other: either he stays in the former class's
                // tables, or he is taken out of them.
                retraitTableaux = !elevesSeulement;
            } else {
                // Cancelled: he stays in his class; the rest of the entry is saved.
                ChangementClasseNotes = false;
                // Only the class goes back; the name, options and guardians already copied stay
                // and are written.
                eleve->ClasseId = ancienne;
                classeChangee = false;
                elevesSeulement = false;
            }
        }
    }

    // The base files first, the removed-students file with them when the
    // change touches it: one group. When it fails nothing else is written,
    // no table nor journal line, and the class change is undone in memory
    // too, so that no later save writes it without the rest.
    {
        TGroupeEcritures groupe(CheminBase);
        bool ecrits = true;
        try {
            // The call with false is a test; the one with true is made for its effect, and its
            // answer is not used. It concerns a student who returns to the class he left, or one
            // for whom the question was answered.
            if (classeChangee && (retour || question) && EstEleveSupprime(eleve->Id, false))
                EstEleveSupprime(eleve->Id, true);
            if (classeChangee && elevesSeulement) {
                // Keeps the pair of student and former class, which is how he stays known as gone
                // from a class whose tables still show him.
                ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(eleve->Id, ancienne));
                EnregistrerFichierElevesSupprimes();
            }
        } catch (const ErreurFichierBase& erreur) {
            SignalerErreur(kEcritureElevesSupprimesSaisie, erreur.Texte());
            ecrits = false;
        }
        // After a failure above, the students and guardians files are not even tried, and the
        // group closes at the end of this block without being validated.
        ecrits = ecrits && EcrireFichiersSaisie();
        QString erreur;
        if (ecrits && !groupe.Valider(&erreur)) {
            SignalerErreur(kEcritureGroupeEleves, erreur);
            ecrits = false;
        }
        resultat.FichiersEcrits = ecrits;
    }
    if (!resultat.FichiersEcrits) {
        // Puts the former list back, which drops a student just added; the values are then written
        // into the existing object, so whoever holds a pointer to it sees the old entry again.
        ListeEleves = elevesAvant;
        if (eleveAvant)
            *eleve = *eleveAvant;
        ListeParents = parentsAvant;
        // The list must be restored before this loop, so that its places match the saved values
        // again. With three guardians before and a fourth added, the list is back to three and
        // values 0 to 2 go to their owners.
        for (std::size_t i = 0; i < ListeParents.size(); ++i)
            *ListeParents[i] = valeursParents[i];
        ProchainIdEleve = compteurAvant;
        ListeElSupprCla = sortiesAvant;
        ListePedagoEleves.clear();
        ChangementClasseNotes = false;
        resultat.Issue = IssueEnregistrementEleve::EchecEcriture;
        return resultat;
    }
    if (Nouveau)
        JournaliserEleve(QStringLiteral("Ajout d'un élève"),
                         IdentiteJournal(*eleve) + QStringLiteral(" en classe : ") + Saisie.Classe);

    if (classeChangee) {
        // From here the base files are written and stay so: an error in the tables is reported,
        // but the save still ends as Enregistre and the photos and the journal still follow.
        try {
            // The marks are carried here only when he stays in the former tables; otherwise the
            // withdrawal below is given the new class as well.
            if (ChangementClasseNotes && elevesSeulement)
                TransfererEleveSynthese(eleve->Id, ancienne, eleve->ClasseId);
            if (retraitTableaux)
                RetirerElevesTableaux(
                    RetraitChangementClasseNotes, ancienne, eleve->Id, {}, ListeEleves, true, eleve->ClasseId);
        } catch (const ErreurFichierBase& erreur) {
            SignalerErreur(kLectureListeTableaux, erreur.Texte());
        }
        MettreAJourPhotosEleve(1, Saisie.Classe, AncienneClasse, eleve->Nom, eleve->Prenom, eleve->DateNaissance,
                               eleve->CodeGep);
        JournaliserEleve(QStringLiteral("Changement de classe d'un élève"),
                         IdentiteJournal(*eleve) + QStringLiteral(" anc. Classe : ") + AncienneClasse
                             + QStringLiteral(" Nouvelle classe : ") + Saisie.Classe);
        // Back from "SUPPR" in the class he left: his rows are still there.
        ajoutTableaux = !retour;
    }

    // Comes after the withdrawal from the former tables. A new student gets here, and one who
    // really changed class, but not one whose change was cancelled or who came back from "SUPPR"
    // to his old class.
    if (ajoutTableaux && ExisteTableauRattache(true, eleve->ClasseId))
        AjouterElevesTableaux(true, true, eleve->ClasseId, eleve->Id, {});
    ListePedagoEleves.clear();
    ChangementClasseNotes = false;
    // False also for a return from "SUPPR" to the class he left, although his class did change in
    // the files.
    resultat.ClasseChangee = classeChangee && !retour;
    resultat.Issue = IssueEnregistrementEleve::Enregistre;
    return resultat;
}

} // namespace qv
