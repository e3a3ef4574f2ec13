// The students editor's commands on many students: the deletion selection,
// deletion and archiving through the impact dialog, the maintenance keys
// of the list, and Escape leaving a membership mode.
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "shell/fenetres/fmelevesregr.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "shell/commandeslisteeleves.h"
#include "shell/demarrage.h"
#include "tables/fenetres/grillestring.h"

namespace qv {

namespace {

// The eraser is a bitmap laid on the cell of column 0, whose text stays in use: Ctrl+F10 reads it
// through Cells(0, r).
constexpr int kColonneMarqueSuppression = 0;

} // namespace

// The grid's bitmaps serve as the record of what is marked: they are read here and handed to
// SelectionnerEleveListe, whose result and effacer flag say how to redraw them.
void TfmElevesRegr::SelectionSuppression(int Ligne, bool Ctrl)
{
    if (bmGomme_.isNull())
        ClicEleveModeRegroupement(-1); // draws the marks once
    // Stays true when no row carries the eraser. Marks are compared by the address of bmGomme_, so
    // another bitmap in this column does not count. Row 0 holds the titles and is skipped.
    bool aucune = true;
    for (int r = 1; r < sgrListEleves->RowCount() && aucune; ++r)
        aucune = sgrListEleves->GetBitmapCellule(kColonneMarqueSuppression, r) != &bmGomme_;
    const bool marquee = sgrListEleves->GetBitmapCellule(kColonneMarqueSuppression, Ligne) != nullptr;
    bool effacer = false;
    const bool marque = SelectionnerEleveListe(IdEleveLigne(Ligne), Ctrl, marquee, aucune, effacer);
    // Clearing comes before the pressed row is written. If rows 2 and 5 are marked and a Ctrl
    // press on row 4 sets effacer, both lose their eraser and row 4 still gets its own.
    if (effacer)
        for (int r = 1; r < sgrListEleves->RowCount(); ++r)
            sgrListEleves->SetBitmapCellule(kColonneMarqueSuppression, r, 'g', nullptr);
    // Without Ctrl no mark is ever added; a plain press can only clear them.
    if (Ctrl)
        sgrListEleves->SetBitmapCellule(kColonneMarqueSuppression, Ligne, 'g', marque ? &bmGomme_ : nullptr);
    sgrListEleves->update();
}

// The handler covers the whole body: an ErreurFichierBase from any step is reported, and the steps
// after it are skipped, including the clearing of marks and selection.
void TfmElevesRegr::SupprimerElevesListe()
try {
    if (!PeutSupprimerElevesSelectionnes(sgrListEleves->Row(), ModeAjoutRegroupement || ModeRetraitRegroupement,
                                         filtreRegroupement_ != 0))
        return;
    if (const QString refus = RefusSuppressionTableauOuvert(); !refus.isEmpty()) {
        AfficherMessage(TypeMessage::Information, refus, BoutonsMessage::Ok, this);
        return;
    }
    if (AfficherMessage(TypeMessage::Confirmation, QuestionSuppressionEleves(), BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    SupprimerElevesSelectionnes();
    // Marks and ElevesSelectionnes are emptied together, before the refill, so that neither still
    // refers to deleted students.
    for (int r = 1; r < sgrListEleves->RowCount(); ++r)
        sgrListEleves->SetBitmapCellule(kColonneMarqueSuppression, r, 'g', nullptr);
    ElevesSelectionnes.clear();
    RemplirEleves();
    RemplirRegroupements();
    // The refill may leave fewer rows than before. With the cursor on row 12 and RowCount now 10,
    // min(12, 9) selects row 9, the last student; a cursor on row 0 moves to row 1.
    const int ligne = std::min(std::max(1, sgrListEleves->Row()), sgrListEleves->RowCount() - 1);
    sgrListEleves->SetRow(ligne);
    SelectionnerLigne(ligne);
} catch (const ErreurFichierBase& erreur) {
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

void TfmElevesRegr::mnSupprCodeGEPElClick()
{
    if (NiveauAcces != 2)
        return;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("Vous allez supprimer l'information \"Code élève\" pour tous les élèves de "
                                       "votre base. Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    // The open list is not refilled here, which is why the message asks for the window to be
    // reopened.
    if (SupprimerCodesEleves())
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Suppression de l'information \"Code élève\" pour tous les élèves terminée. "
                                       "Vous devez fermer et ouvrir à nouveau la fenêtre des élèves pour constater le "
                                       "résultat."),
                        BoutonsMessage::Ok, this);
}

// Below or above level 2 no key is handled, not even those of ToucheResponsables, which is reached
// only through the final switch.
bool TfmElevesRegr::ToucheListeEleves(int Key, Qt::KeyboardModifiers Modificateurs)
{
    if (NiveauAcces != 2)
        return false;
    if (Modificateurs == Qt::NoModifier && Key == Qt::Key_Delete) {
        SupprimerElevesListe();
        return true;
    }
    if (Modificateurs == Qt::NoModifier && Key == Qt::Key_Escape) {
        // Escape is consumed even when neither mode is on.
        if (ModeAjoutRegroupement)
            ServicesFenetres().ExecuterCommande(QStringLiteral("tbAjoutEleveRgr"));
        else if (ModeRetraitRegroupement)
            ServicesFenetres().ExecuterCommande(QStringLiteral("tbSupprEleveRgr"));
        return true;
    }
    // The modifiers must be exactly Ctrl: Ctrl+Shift+D is left to the caller.
    if (Modificateurs != Qt::ControlModifier)
        return false;
    switch (Key) {
    case Qt::Key_D:
        // The && keeps the check from running unless the answer is Oui, and the closing message
        // from showing unless it returns true.
        if (AfficherMessage(TypeMessage::Confirmation,
                            QStringLiteral("Vous allez vérifier le format des dates de naissance des élèves. Etes-vous "
                                           "sûr de vouloir continuer ?"),
                            BoutonsMessage::OuiNon, this)
                == ReponseMessage::Oui
            && VerifierDatesNaissance())
            AfficherMessage(TypeMessage::Information,
                            QStringLiteral("Vérification des dates de naissance terminée ! Vous devez fermer et ouvrir "
                                           "à nouveau la fenêtre des élèves pour constater le résultat."),
                            BoutonsMessage::Ok, this);
        return true;
    case Qt::Key_R:
        mnSupprCodeGEPElClick();
        return true;
    case Qt::Key_F10: {
        const int r = sgrListEleves->Row();
        AfficherMessage(TypeMessage::Information,
                        MessageIdentifiantEleve(sgrListEleves->Cells(0, r), sgrListEleves->Cells(1, r),
                                                IdEleveLigne(r)),
                        BoutonsMessage::Ok, this);
        sgrListEleves->update();
        return true;
    }
    default:
        return ToucheResponsables(Key, Modificateurs);
    }
}

} // namespace qv
