// The main window's road to a table: opening the table chosen in a folder
// window into the table window, deleting it, and the Edition menu that
// names what the table window has selected.
#include "shell/fenetres/fmprincipale.h"

#include "base/detenteurtableau.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "platform/verroutableau.h"
#include "shell/menuedition.h"
#include "shell/ouverturetableau.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/outilstableaux.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"

#include <QAction>
#include <QTabBar>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace qv {

namespace {

// Text the table window puts in the first column of the names grid for a row it shows as deleted;
// mnOuvrirTabSynthClick compares cells with it to find the rows to remove.
const QString kLigneSupprimee = QStringLiteral("+++++");

// The document's table, loaded afresh. Libre is false for a file marked in
// use; Etat tells a damaged, empty or anomalous file, already reported.
void ChargerTableauChoisi(const QString& Dossier, const QString& Nom, bool Synthese, bool& Libre,
                          EtatChargement& Etat)
{
    TGrilleTableau& document = *TableauOuvert;
    // The reset comes before the two names, which must be in place before the load: ChargerFichier
    // is given the base path but neither folder nor table name. TableauOuvert is dereferenced
    // unchecked, so callers must test it first.
    document.Reinitialiser();
    document.NomDossier = Dossier;
    document.NomTableau = Nom;
    document.ChargerFichier(Libre, Etat, false, CheminBase, Synthese);
}

} // namespace

// Goes through fixed stages: access rights, file on disk, load into the shared TableauOuvert,
// lock, in-use mark, and only then the window. A return at one of the early stages therefore
// leaves no table window behind.
void TfmPrincipale::mnOuvrirTabSynthClick()
{
    // A table already on screen is never loaded over: its changes would go.
    if (!TableauSelectionne || !TableauOuvert || fmTableau)
        return;
    // The kind of folder window on screen decides between synthesis and ordinary table; this one
    // flag then steers the folder name, the path and the load, so all three agree.
    const bool synthese = FenetreFille(QStringLiteral("fmDossiersBulletins")) != nullptr;
    // A copy, not a reference: message boxes run an event loop, and the rest of the method must
    // keep to one choice even if TableauSelectionne changes meanwhile.
    const TListTableaux entree = *TableauSelectionne;
    const bool motDePasse = synthese && DossSynthCourant && !DossSynthCourant->MotDePasse.isEmpty();
    if (RefuserDossierVerrouille(DossierVerrouille, synthese, motDePasse, entree.Genre, NiveauAcces,
                                 Options.ProfConsulterSynthesesProtegees)) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Saisissez le mot de passe du dossier pour accéder aux tableaux (ou synthèses)."),
                        BoutonsMessage::Ok, this);
        // The opening is not resumed after the password command; the user has to ask for the table
        // again, and the rights are then tested afresh.
        mnMotdePasseClick();
        return;
    }

    const QString dossier = GetNomDossierCourant(synthese);
    QString chemin;
    ConstruireCheminTableau(CheminBase, dossier, entree.Nom, chemin, FichierTableau, synthese);
    // Tested before the load, so that a missing file gets a message with its path and
    // TableauOuvert is not reset for nothing.
    if (!ExisteFichier(chemin)) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Le fichier correspondant à ce tableau (") + chemin + QStringLiteral(") ")
                            + QStringLiteral("est introuvable. Il a peut-être été effacé manuellement du disque. "
                                             "Vous pouvez le supprimer en utilisant la commande Tableau/Supprimer "
                                             "(ou Synthèse/Supprimer)."),
                        BoutonsMessage::Ok, this);
        return;
    }

    bool libre = false;
    EtatChargement etat = EtatChargement::Charge;
    ChargerTableauChoisi(dossier, entree.Nom, synthese, libre, etat);
    // The state of the content is judged before the in-use mark, so a damaged or empty file is not
    // offered for unlocking.
    if (etat != EtatChargement::Charge) {
        ServicesFenetres().ActiverFenetresDossiers(true);
        return;
    }
    if (!libre) {
        // The override cursor is dropped before the message boxes that follow. The call at the end
        // of the method may then find no cursor left to restore, which Qt ignores.
        QApplication::restoreOverrideCursor();
        if (!DeblocageAutorise(entree.Genre, NiveauAcces, Options.PPOuvrirSynthesesOccupees)) {
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("La synthèse est en cours d'utilisation sur un autre poste...Veuillez "
                                           "essayer de l'ouvrir ultérieurement"),
                            BoutonsMessage::Ok, this);
            return;
        }
        // Another copy has it open, on this workstation or through a view
        // (where the lock names its workstation): an unlocking would let
        // both copies save over each other's work.
        if (const std::optional<DetenteurTableau> detenteur = DetenteurTableauTenu(chemin)) {
            AfficherMessage(TypeMessage::Information, TexteTableauDejaOuvertAilleurs(*detenteur),
                            BoutonsMessage::Ok, this);
            return;
        }
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Tableau déjà ouvert sur un autre poste... Veuillez patienter"),
                        BoutonsMessage::Ok, this);
        // Only an explicit OK goes on to remove the mark; Cancel leaves the file as it was found.
        if (AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Si vous ne travaillez pas en réseau (et seulement dans ce cas), vous "
                                           "pouvez débloquer le tableau en cliquant sur OK, puis réessayez de "
                                           "l'ouvrir. Si vous êtes en réseau, cliquez sur le bouton Annuler."),
                            BoutonsMessage::OkAnnuler, this)
            != ReponseMessage::Ok)
            return;
        OterMarqueUtilisation(chemin);
        // The unlocked file is read like any other: what is damaged, empty
        // or still marked is neither shown nor saved.
        ChargerTableauChoisi(dossier, entree.Nom, synthese, libre, etat);
        // Both results are tested again after the second load. If the mark is still found, for
        // example, etat can be Charge while libre is false, and the opening stops here.
        if (etat != EtatChargement::Charge || !libre) {
            ServicesFenetres().ActiverFenetresDossiers(true);
            return;
        }
    }
    // Other workstations now find the table in use until the window closes,
    // and other copies of this one know it is open (a folder that takes no
    // lock file keeps the mark alone, as before).
    if (!TenirVerrouTableau(TableauOuvert->Chemin,
                            QStringLiteral("le tableau ") + entree.Nom + QStringLiteral(" du dossier ") + dossier)) {
        // A lock that was not obtained is not enough to refuse: the opening stops only when a
        // holder can be named. Without one, it goes on with the in-use mark alone.
        if (const std::optional<DetenteurTableau> detenteur = DetenteurTableauTenu(TableauOuvert->Chemin)) {
            QApplication::restoreOverrideCursor();
            AfficherMessage(TypeMessage::Information, TexteTableauDejaOuvertAilleurs(*detenteur),
                            BoutonsMessage::Ok, this);
            return;
        }
    }
    // Set only once the lock question is settled, so an opening refused just above does not leave
    // a mark of its own on the file.
    PoserMarqueUtilisation(TableauOuvert->Chemin);

    auto* fenetre = new TfmTableau;
    QMdiSubWindow* cadre = mdi_->addSubWindow(fenetre);
    // Closing an MDI frame only hides it by default; with this attribute it is destroyed, and the
    // TfmTableau it contains goes with it.
    cadre->setAttribute(Qt::WA_DeleteOnClose);
    cadre->show();
    fenetre->DemarrerAnimation();

    // From the teachers' folders, a table not marked SurClasse is tied to its regrouping and its
    // class id is cleared, the two together. This precedes AfficherTableau so that the first
    // display already works with these ids.
    if (FenetreFille(QStringLiteral("fmDossiersProfesseurs")) && !entree.SurClasse) {
        TableauOuvert->SetIdRegroupement(entree.RattachementId);
        TableauOuvert->SetIdClasse(0);
    }
    bool ok = true;
    fenetre->AfficherTableau(ok);
    CocherTri(GetModeTriTableau());

    if (!ok) {
        // Closing schedules the frame's deletion, so fenetre is not used again on this branch. The
        // common end below still runs, to hide the waiting window and restore the cursor.
        cadre->close();
    } else {
        TGrilleTableau& document = *TableauOuvert;
        bool enregistrer = false;
        const int m = Options.NombreMaxColonnes;
        // A "1" in row 1, six columns past the maximum, asks for the current sort to be run again
        // on opening. With a maximum of 20 columns, the flag sits in column 26. It is put back to
        // "0" afterwards and the table saved, so the next opening does not sort again.
        if (document.GetCellule(m + 6, 1) == QStringLiteral("1")) {
            switch (GetModeTriTableau()) {
            case 1:
                mnTriParClasseClick();
                break;
            case 2:
                mnTriMoyClick();
                break;
            // Every mode other than 1 and 2 falls back to the general alphabetical sort.
            default:
                mnTriAlphaGnralClick();
                break;
            }
            document.SetCellule(m + 6, 1, QStringLiteral("0"));
            enregistrer = true;
        }
        if (!DossierVerrouille && document.ContientElevesSupprimes()) {
            // Each pass removes the first row the window shows as deleted;
            // when the window shows none, the passes stop instead of
            // running for ever, and the document keeps what is left.
            for (int passes = document.GetNombreLignesEleves(); passes > 0 && document.ContientElevesSupprimes();
                 --passes) {
                int ligne = -1;
                for (int r = 0; r < document.GetNombreLignesEleves() && ligne < 0; ++r)
                    if (fenetre->grNoms->Cells(0, r) == kLigneSupprimee)
                        ligne = r;
                if (ligne < 0)
                    break;
                // SupprimerEleve takes no row argument, so the row is handed over by selecting it.
                // Names and marks are two separate grids and must both stand on the same student.
                fenetre->grNoms->SetRow(ligne);
                fenetre->grNotes->SetRow(ligne);
                fenetre->SupprimerEleve();
            }
            // Totals are recomputed and the period redrawn once, after the last pass, rather than
            // after each removal. This also runs when the passes stopped early, since earlier ones
            // may have removed rows.
            document.CalculerTout();
            fenetre->AfficherPeriode();
            enregistrer = true;
        }
        // A failed save leaves the changes on screen, and the file must
        // still read as in use while the window is open.
        if (enregistrer && !fenetre->EnregistrerTableau(false) && ExisteFichier(TableauOuvert->Chemin))
            PoserMarqueUtilisation(TableauOuvert->Chemin);
        // The print menus of a class synthesis carry the selected student's surname and first
        // name, so they are read after the sort and the removals, which may have changed the
        // selected row.
        if (document.GetTypeTableau() == TypeTableau::SyntheseClasse) {
            const int r = fenetre->grNoms->Row();
            ActualiserMenusImpression(5, fenetre->grNoms->Cells(0, r), fenetre->grNoms->Cells(1, r));
        }
        if (QAction* tri = Action(QStringLiteral("tbTriParClasse")))
            tri->setEnabled(!entree.SurClasse);
    }

    // Reached whether the table was displayed or its window closed again, so the waiting window
    // and the cursor are restored in both cases.
    ServicesFenetres().AutoriserFermeturePatientez(true);
    ServicesFenetres().CacherPatientez();
    QApplication::restoreOverrideCursor();
    // A table window still open at this point turns the folder windows off and ends the animation
    // started before the display; without one, the folder windows are left as they are.
    if (fmTableau) {
        ServicesFenetres().ActiverFenetresDossiers(false);
        fmTableau->ArreterAnimation();
    }
}

// Asks for confirmation, then passes the three file paths and the folder's list to
// SupprimerFichiersTableau. The journal line, the error messages and the refresh of the folder all
// depend on what comes back.
void TfmPrincipale::mnSupprimerTabClick()
{
    if (!TableauSelectionne)
        return;
    const TListTableaux entree = *TableauSelectionne;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("ATTENTION ! Vous allez supprimer le tableau  ") + entree.Nom
                            + QStringLiteral(" et tout ce qu'il contient. ")
                            + QStringLiteral("Etes-vous sûr de vouloir continuer ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    const bool synthese = FenetreFille(QStringLiteral("fmDossiersBulletins")) != nullptr;
    const QString dossier = GetNomDossierCourant(synthese);
    QString pedago;
    QString vurorer;
    QString tableau;
    // A table may span three files, and each call fills one path for the same folder and name. All
    // three are built beforehand so that one call can handle the files and the list entry
    // together.
    ConstruireCheminTableau(CheminBase, dossier, entree.Nom, pedago, FichierPedago, synthese);
    ConstruireCheminTableau(CheminBase, dossier, entree.Nom, vurorer, FichierVurorer, synthese);
    ConstruireCheminTableau(CheminBase, dossier, entree.Nom, tableau, FichierTableau, synthese);

    // These three keep the outcomes apart. A refused deletion leaves supprime false with its
    // reason in echec; an exception from the list sets supprime and erreurListe, so the journal
    // line is written and an error is shown as well.
    bool supprime = false;
    QString echec;
    QString erreurListe;
    try {
        supprime = SupprimerFichiersTableau(ListeTableaux, tableau, vurorer, pedago, entree.Nom,
                                            GetNumeroDossierCourant(synthese), synthese, false, &echec);
    } catch (const ErreurFichierBase& erreur) {
        // The files are gone already; only the folder's list kept its entry.
        supprime = true;
        erreurListe = erreur.Texte();
    }
    // A table that stays although the user said yes is no deletion: no
    // "Réussie" line, and the reason is said.
    if (!supprime && !echec.isEmpty())
        SignalerErreur(MessageTableauNonSupprime(entree.Nom, dossier), echec);
    if (supprime) {
        // The journal names the folder for a synthesis and the current teacher for an ordinary
        // table. With no current teacher, the folder name stands in and the first name stays
        // empty.
        const LigneJournalSuppression ligne
            = synthese ? DecrireSuppression(entree.Genre, dossier, QString(), entree.Nom)
                       : DecrireSuppression(entree.Genre, ProfesseurCourant ? ProfesseurCourant->Nom : dossier,
                                            ProfesseurCourant ? ProfesseurCourant->Prenom : QString(), entree.Nom);
        EcrireLigneJournal(0, JournalActions, AnneeDebut, AnneeFin, ligne.Description, QStringLiteral("Réussie"),
                           ligne.Detail, QString(), QString(), QString());
    }
    if (!erreurListe.isEmpty())
        SignalerErreur(QStringLiteral("Erreur pendant la suppression du tableau ") + entree.Nom
                           + QStringLiteral(" dans le dossier ") + dossier + QStringLiteral(" : "),
                       erreurListe);
    // Called after a failure as well as a success, and last, once the journal and the messages
    // have used the names.
    ServicesFenetres().RechoisirDossier();
}

void TfmPrincipale::mnEditionClick()
{
    if (fmTableau) {
        // The grid counts columns from 0 and the window's selection fields from 1: grid columns 2
        // to 4 are stored as 3 and 5. They are written before ActualiserMenuEdition, which reads
        // them.
        const RectGrille selection = fmTableau->grtitres->Selection();
        fmTableau->ColonneDebutSelection = selection.Left + 1;
        fmTableau->ColonneFinSelection = selection.Right + 1;
    }
    ActualiserMenuEdition(false);
}

// Gathers the table window's selection into one structure, from which EtatMenuEdition works out
// the menu changes. With no table open the structure keeps its default values, and a pop-up
// request without a table window updates only the main menu.
void TfmPrincipale::ActualiserMenuEdition(bool Popup)
{
    TSelectionEdition selection;
    if (fmTableau && TableauOuvert) {
        selection.FenetreTableau = true;
        selection.Colonne = fmTableau->grtitres->Col() + 1;
        selection.Debut = fmTableau->ColonneDebutSelection;
        selection.Fin = fmTableau->ColonneFinSelection;
        const int r = fmTableau->grNoms->Row();
        selection.Nom = fmTableau->grNoms->Cells(0, r);
        selection.Prenom = fmTableau->grNoms->Cells(1, r);
        const int onglet = fmTableau->TabSet1->currentIndex();
        // The current index is -1 when the tab bar has no tab; the period name is then left empty
        // instead of asking for a tab that does not exist.
        selection.Periode = onglet >= 0 ? fmTableau->TabSet1->tabText(onglet) : QString();
        selection.Genre = NumeroTypeTableau(TableauOuvert->GetTypeTableau());
    }
    if (!Popup || !fmTableau) {
        AppliquerChangementsMenus(EtatMenuEdition(selection));
        return;
    }
    // The table window's pop-up items take the main items' captions and
    // states; items its menu does not carry are skipped.
    const std::pair<const char*, const char*> copies[] = {
        {"mnDtInserer", "mnInsrer1"},
        {"mnDtInsCol", "mnunecolonneavantlacolonnen1"},
        {"mnDtEffacer", "mnEffacer1"},
        {"mnDtEffacerNotes", "mnLesnotesdellve1"},
        {"mnDtEffacerNotesCol", "mnlesnotesdelacolonnen1"},
        {"mnDtEffacerNotesPeriode", "mntouteslesnotes1"},
        {"mnDtEffacerCol", "mnlacolonnen1"},
        {"mnDtSupprimer", "mnSupprimer4"},
        {"mnDtSupprEleve", "mnllve1"},
        {"mnDtSupprCol", "mnlacolonnen2"},
        {"mnDtAppr", "mnAppreciation"},
        {"mnDtSousMatiere", "mnSousmatiere"},
        {"mnDtForcerImpression", "mnForcerImpression"},
        {"mnDtInterdireImpression", "mnPasImprMat"},
        {"mnDtAuditSyntheses", "mnAuditSynth"},
    };
    for (const auto& [element, principal] : copies) {
        QAction* cible = fmTableau->findChild<QAction*>(QString::fromLatin1(element));
        const QAction* source = Action(QString::fromLatin1(principal));
        if (!cible || !source)
            continue;
        cible->setText(source->text());
        cible->setEnabled(source->isEnabled());
    }
    // NonDefini stands for a missing document. It makes the SyntheseClasse comparison below fail
    // first, so the && chain stops before it dereferences TableauOuvert.
    const TypeTableau type = TableauOuvert ? TableauOuvert->GetTypeTableau() : TypeTableau::NonDefini;
    // Needs a class synthesis in an unlocked folder, titles that are not frozen, and a current
    // period below the number of periods: with three periods, a current period of 3 disables the
    // item.
    if (QAction* associer = fmTableau->findChild<QAction*>(QStringLiteral("mnAssProfMat")))
        associer->setEnabled(type == TypeTableau::SyntheseClasse && !DossierVerrouille && !TableauOuvert->GetTitresFiges()
                             && TableauOuvert->GetPeriodeCourante() < TableauOuvert->GetNombrePeriodes());
    if (QAction* griser = fmTableau->findChild<QAction*>(QStringLiteral("mngrisCol"))) {
        // Visibility depends on the university mode alone and the enabled state on the table type
        // alone, so the item can be visible yet greyed.
        griser->setVisible(ModeUniversite);
        griser->setEnabled(type == TypeTableau::SyntheseClasse);
    }
    if (QAction* masquer = fmTableau->findChild<QAction*>(QStringLiteral("mnMasquerSM")))
        masquer->setVisible(false);
    AppliquerChangementsMenus(EtatMenuEdition(selection));
}

} // namespace qv
