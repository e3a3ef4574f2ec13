/*
 * Keeps the students chosen in the list in the global ElevesSelectionnes and runs the commands on
 * them: clicks fill it, the checks before a deletion read it, and SupprimerElevesSelectionnes uses
 * it and empties it. The two maintenance commands ignore the selection and go through
 * ModifierTousLesEleves, which alters one field of every student in ListeEleves and saves the file
 * once.
 */
#include "shell/commandeslisteeleves.h"

#include "base/editioneleves.h"
#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/listesbase.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/refustableauouvert.h"
#include "tables/repercussionseleves.h"

#include <algorithm>

namespace qv {

bool SelectionnerEleveListe(int32_t IdEleve, bool Ctrl, bool LigneMarquee, bool AucuneLigneMarquee,
                            bool& EffacerMarques)
{
    EffacerMarques = false;
    // The selection owns its own copy, so it can still name the student after the deletion. The
    // pointer may be null, hence the test before each insertion.
    std::shared_ptr<TEleve> copie(CopierEleve(ListeEleves, IdEleve).release());
    if (!Ctrl) {
        EffacerMarques = true;
        ElevesSelectionnes.clear();
        if (copie)
            ElevesSelectionnes.push_back(copie);
        // A plain click selects without the deletion mark, so false here does not mean that
        // nothing is selected.
        return false;
    }
    // The one student a plain click chose is no part of a Ctrl selection.
    if (ElevesSelectionnes.size() == 1 && AucuneLigneMarquee)
        ElevesSelectionnes.clear();
    if (LigneMarquee) {
        // Searched by id, because the selection holds copies and not the objects of ListeEleves. A
        // marked row missing from the selection is simply unmarked.
        const auto position = std::find_if(ElevesSelectionnes.begin(), ElevesSelectionnes.end(),
                                           [IdEleve](const auto& e) { return e->Id == IdEleve; });
        if (position != ElevesSelectionnes.end())
            ElevesSelectionnes.erase(position);
        return false;
    }
    // A student already chosen (a plain click, then the context menu's
    // deletion) is not chosen twice.
    if (copie && std::none_of(ElevesSelectionnes.begin(), ElevesSelectionnes.end(),
                              [IdEleve](const auto& e) { return e->Id == IdEleve; }))
        ElevesSelectionnes.push_back(copie);
    return true;
}

bool PeutSupprimerElevesSelectionnes(int Ligne, bool ModeRegroupement, bool FiltreRegroupement)
{
    return !ElevesSelectionnes.empty() && Ligne >= 1 && !ModeRegroupement && !FiltreRegroupement
        && !ListeEleves.empty();
}

QString QuestionSuppressionEleves()
{
    return QStringLiteral("ATTENTION ! Vous allez supprimer le ou les élève(s) sélectionné(s). Etes-vous sûr de "
                          "vouloir continuer ?");
}

QString RefusSuppressionTableauOuvert()
{
    // The classes and groupings of the whole selection are gathered first, so one open table based
    // on any of them refuses the whole deletion.
    std::vector<int32_t> classes;
    std::vector<int32_t> regroupements;
    for (const auto& eleve : ElevesSelectionnes) {
        // An archived student is deleted from the class he left.
        classes.push_back(eleve->ClasseId == IdClasseElevesSupprimes ? GetIdAncienneClasse(eleve->Id)
                                                                     : eleve->ClasseId);
        for (const auto& membre : ListeElevesRgr)
            if (membre->EleveId == eleve->Id)
                regroupements.push_back(membre->RgpmentId);
    }
    const QString refus = RefusTableauOuvert(true, classes);
    // One refusal is enough: the groupings are looked at only when no class gave a message.
    return refus.isEmpty() ? RefusTableauOuvert(false, regroupements) : refus;
}

bool SupprimerElevesSelectionnes()
{
    // Set by SupprimerEleves; here it only chooses the wording of the journal lines.
    bool archives = false;
    const bool fait = SupprimerEleves(archives);
    if (fait) {
        // Written from the copies, which still hold the names and the class each student had
        // before the deletion.
        for (const auto& eleve : ElevesSelectionnes)
            EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin,
                               archives ? QStringLiteral("Archivage d'un élève")
                                        : QStringLiteral("Suppression d'un élève"),
                               QStringLiteral("Réussie"),
                               QString(eleve->Nom) + QStringLiteral("  ") + QString(eleve->Prenom)
                                   + QStringLiteral(" (id = ") + QString::number(eleve->Id)
                                   + QStringLiteral(") Classe : ") + GetCodeClasse(eleve->ClasseId));
    }
    // Emptied after a cancel as well, so the user has to select again before another try.
    ElevesSelectionnes.clear();
    return fait;
}

namespace {

// Changes one text of every student and writes the students file. The
// file marked in use elsewhere is refused before anything changes, and a
// failed write gives every text back: a later save of another student must
// not write what the user was told failed.
template <class Champ, class Modifier>
bool ModifierTousLesEleves(Champ TEleve::*Texte, Modifier&& Modifier_)
{
    // The second file counts only when CodeEleve2Actif is on. No student has changed yet, so this
    // refusal has nothing to undo.
    if (FichierBaseOccupe(kFichierEleves)
        || (Options.CodeEleve2Actif && FichierBaseOccupe(kFichierAutresInfosEleves))) {
        AfficherMessage(TypeMessage::Erreur, kMiseAJourEleveFichierOccupe);
        return false;
    }
    // Old values in list order: the undo below pairs avant[i] with ListeEleves[i], so nothing may
    // reorder or resize the list between the two loops.
    std::vector<Champ> avant;
    avant.reserve(ListeEleves.size());
    for (const auto& eleve : ListeEleves) {
        avant.push_back((*eleve).*Texte);
        (*eleve).*Texte = Modifier_(QString((*eleve).*Texte));
    }
    if (EnregistrerFichierEleves(ListeEleves))
        return true;
    for (std::size_t i = 0; i < ListeEleves.size(); ++i)
        (*ListeEleves[i]).*Texte = avant[i];
    return false;
}

} // namespace

bool VerifierDatesNaissance()
{
    return ModifierTousLesEleves(&TEleve::DateNaissance, [](QString date) {
        // "12 / 05 / 2010" becomes "12/05/2010" before it is normalised. The cut then keeps at
        // most 10 characters, the length of such a date.
        date.remove(QLatin1Char(' '));
        return NormaliserDate(date).left(10);
    });
}

bool SupprimerCodesEleves()
{
    return ModifierTousLesEleves(&TEleve::CodeGep, [](const QString&) { return QString(); });
}

QString MessageIdentifiantEleve(const QString& Nom, const QString& Prenom, int32_t IdEleve)
{
    return QStringLiteral("L'élève ") + Nom + QStringLiteral(" ") + Prenom
         + QStringLiteral(" a pour identifiant le n° ") + QString::number(IdEleve);
}

} // namespace qv
