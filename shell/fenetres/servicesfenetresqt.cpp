/*
 * Carries the program's window requests to the Qt widgets: one service object answers them through
 * the shell's global window pointers, testing each for null first, as a window may not exist yet.
 * Work that belongs to the main window goes through four callback slots, filled by the setters at
 * the end and called when a request arrives; an empty slot turns the request into a no-op.
 * InstallerServicesFenetresQt comes first: it creates the wait window, then hands over the service
 * object and a second one that makes the wait window step aside for a question.
 */
#include "shell/fenetres/servicesfenetresqt.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/servicesfenetres.h"
#include "council/fenetres/dlgbilanindividuel.h"
#include "council/graphes/fenetres/dlggraph.h"
#include "council/graphes/fenetres/fmoptionsgraph.h"
#include "platform/fenetres/taillefenetre.h"
#include "platform/boitemessage.h"
#include "shell/fenetres/dlgphoto.h"
#include "shell/fenetres/fhint.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmelevesregr.h"
#include "shell/fenetres/fmenrliselev.h"
#include "shell/fenetres/fmpatientez.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/fenetres/fmpreferences.h"
#include "shell/demarrage.h"
#include "shell/niveauacces.h"
#include "shell/systemeaide.h"
#include "shell/videos.h"
#include "tables/fenetres/fmtableau.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

#include <utility>

namespace qv {

namespace {

// Returned by reference, so that the setter and the caller work on the same object. As a local
// static it is built on the first call, whatever the start-up order of other globals.
std::function<void(int)>& ActualisationMenus()
{
    static std::function<void(int)> actualiser;
    return actualiser;
}

std::function<void(int, const QString&, const QString&)>& ActualisationMenusImpression()
{
    static std::function<void(int, const QString&, const QString&)> actualiser;
    return actualiser;
}

// An empty std::function throws when called, which is why the callers test the slot first.
std::function<void(int, QWidget*)>& ImpressionGraphique()
{
    static std::function<void(int, QWidget*)> imprimer;
    return imprimer;
}

std::function<void(bool)>& ActualisationMenuEdition()
{
    static std::function<void(bool)> actualiser;
    return actualiser;
}

// The main window's own command of that name: the table window's popups
// carry items of their own that must not answer for it.
QAction* CommandePrincipale(QWidget* Principale, const QString& Nom)
{
    // Without a main window there is no command to find, so ExecuterCommande does nothing.
    if (!Principale)
        return nullptr;
    // findChildren searches the whole tree below the main window, so it can return several actions
    // of the same name, the table window's among them.
    for (QAction* action : Principale->findChildren<QAction*>(Nom)) {
        bool duTableau = false;
        // Climbs from the action's parent to the root; one TfmTableau on the way is enough to
        // reject the action and try the next.
        for (QObject* o = action->parent(); o && !duTableau; o = o->parent())
            duTableau = qobject_cast<TfmTableau*>(o) != nullptr;
        if (!duTableau)
            return action;
    }
    return nullptr;
}

void Actualiser(int Contexte)
{
    if (ActualisationMenus())
        ActualisationMenus()(Contexte);
}

class TServicesFenetresQt : public IServicesFenetres
{
public:
    explicit TServicesFenetresQt(QWidget* Principale) : principale_(Principale) {}

    void MontrerPreferencesGraphiques() override
    {
        // The new window is not stored here: the lines below count on its constructor setting
        // fmPreferences.
        if (!fmPreferences)
            new TfmPreferences(principale_);
        // Over the chart options, which are modal themselves: the newest
        // modal window takes the input, and the caller does not wait.
        fmPreferences->setWindowModality(Qt::ApplicationModal);
        // The modality has to be set before this call, since Qt does not apply a change to a
        // window already on screen until it is hidden and shown again.
        fmPreferences->show();
        // Tabs count from 0, so this brings the third one forward, also when the window was left
        // on another.
        fmPreferences->pcPreferences->setCurrentIndex(2);
        fmPreferences->raise();
    }
    void MontrerPatientez() override
    {
        if (fmPatientez)
            fmPatientez->MontrerSansAttendre();
    }
    void CacherPatientez() override
    {
        if (fmPatientez)
            fmPatientez->hide();
    }
    void DefinirTachePatientez(const QString& Texte) override
    {
        if (!fmPatientez)
            return;
        // Each text setter redraws at once through Rafraichir, because a long task may not return
        // to the event loop between two steps.
        fmPatientez->Label1->setText(Texte);
        fmPatientez->Rafraichir();
    }
    void DefinirDossierPatientez(const QString& Texte) override
    {
        if (!fmPatientez)
            return;
        fmPatientez->Label2->setText(Texte);
        fmPatientez->Rafraichir();
    }
    void DefinirTableauPatientez(const QString& Texte) override
    {
        if (!fmPatientez)
            return;
        fmPatientez->Label3->setText(Texte);
        fmPatientez->Rafraichir();
    }
    void DefinirCompteurPatientez(const QString& Texte, bool Visible) override
    {
        if (!fmPatientez)
            return;
        fmPatientez->Edit1->setText(Texte);
        fmPatientez->Edit1->setVisible(Visible);
        fmPatientez->Rafraichir();
    }
    void DefinirJaugePatientez(int Maximum, int Progression) override
    {
        if (!fmPatientez)
            return;
        // A QProgressBar with range 0 to 0 shows an endless busy bar, hence a maximum of at least
        // 1. This also keeps the bounds of the clamp below in order.
        fmPatientez->ProgressBar1->setRange(0, std::max(1, Maximum));
        // setValue ignores a value outside the range, so it is brought inside first: 55 of 40
        // shows 40, and 5 of 0 shows 1 of 1.
        fmPatientez->ProgressBar1->setValue(std::clamp(Progression, 0, std::max(1, Maximum)));
        fmPatientez->ProgressBar1->show();
        fmPatientez->Rafraichir();
    }
    void AjouterNonVerifie(const QString& Texte) override
    {
        // The base class is told even when there is no wait window to show the line;
        // ViderNonVerifies follows the same order, so both stay in step.
        IServicesFenetres::AjouterNonVerifie(Texte);
        if (fmPatientez)
            fmPatientez->AjouterNonVerifie(Texte);
    }
    void ViderNonVerifies() override
    {
        IServicesFenetres::ViderNonVerifies();
        if (!fmPatientez)
            return;
        fmPatientez->ViderListe();
    }
    void MontrerPatientezModal() override
    {
        if (fmPatientez)
            fmPatientez->MontrerListe();
    }
    void AutoriserFermeturePatientez(bool Autoriser) override
    {
        if (fmPatientez)
            fmPatientez->FermetureAutorisee = Autoriser;
    }

    void ActualiserMenusAccueil() override { Actualiser(MenusAccueil); }
    void ActualiserMenusDossiers() override { Actualiser(MenusDossiers); }
    void ActualiserMenusTableau() override { Actualiser(MenusTableau); }
    void ActualiserMenusBases() override { Actualiser(MenusBases); }
    void ActualiserMenusFenetresRestantes() override { Actualiser(MenusFenetresRestantes); }
    void ActualiserMenusImpression(int Contexte, const QString& A, const QString& B) override
    {
        if (ActualisationMenusImpression())
            ActualisationMenusImpression()(Contexte, A, B);
    }

    // This global flag decides whether EleveCourantTableau follows the current student.
    // MontrerPhotoEleve does not consult it and shows the window in either case.
    bool PhotoAffichee() const override { return AfficherPhoto; }
    void DefinirPhotoAffichee(bool Affichee) override { AfficherPhoto = Affichee; }
    void MontrerPhotoEleve(int32_t IdEleve, QWidget* Fenetre, PlacePhoto Place) override
    {
        // Created on first use and then reused, with the new student's photo loaded into the same
        // window.
        if (!DlgPhoto)
            DlgPhoto = new TDlgPhoto(principale_);
        DlgPhoto->AfficherPhoto(IdEleve);
        // Shown before it is placed: the frame width read below includes the window's borders once
        // the system has given it some.
        DlgPhoto->show();
        if (Fenetre) {
            const QRect cadre = Fenetre->frameGeometry();
            // QRect::right() is left + width - 1. For a window at 100, 800 wide, it is 899, so the
            // photo starts at 900, just outside. In the other case a photo 200 wide starts at 699,
            // inside the window and 75 below its top.
            if (Place == PlacePhoto::ContreLeBordDroit)
                PlacerFenetre(DlgPhoto, {cadre.right() + 1, cadre.top()});
            else
                PlacerFenetre(DlgPhoto, {cadre.right() - DlgPhoto->frameGeometry().width(), cadre.top() + 75});
        }
    }
    void FermerPhoto() override
    {
        if (DlgPhoto)
            DlgPhoto->FormClose();
    }
    void EleveCourantTableau(int32_t IdEleve) override
    {
        if (DlgPhoto && AfficherPhoto)
            DlgPhoto->AfficherPhoto(IdEleve);
    }

    void TableauFerme() override
    {
        // The folder windows are enabled again before anything else, so this happens even when the
        // method returns early.
        ActiverFenetresDossiers(true);
        // The synthesis window first, as the folder kind last chosen: with
        // no folder selected it is filled and its first folder chosen.
        TfmDossiers* fenetre = FenetreDossiers(true) ? FenetreDossiers(true) : FenetreDossiers(false);
        if (!fenetre)
            return;
        // A current row of -1 means no folder is selected. With one selected, a menu refresh is
        // enough and the lists stay as they are.
        if (fenetre->NomsDossiers->currentRow() >= 0) {
            Actualiser(MenusDossiers);
            return;
        }
        fenetre->RemplirDossiers();
        if (fenetre->NomsDossiers->count() > 0)
            fenetre->NomsDossiers->setCurrentRow(0);
        // Called directly because setCurrentRow raises no click. It also runs when the list is
        // empty, with the current row at -1.
        fenetre->NomsDossiersClick();
    }
    void LancerVideo(int Numero) override { OuvrirVideo(Numero); }
    void AfficherAide() override { AfficherAideContexte(); }
    void ExecuterCommande(const QString& Nom) override
    {
        // The lookup that skips the table window's items is used here, so a popup item of the same
        // name is not triggered by mistake.
        if (QAction* action = CommandePrincipale(principale_, Nom))
            action->trigger();
    }
    void ActualiserMenuEdition(bool Popup) override
    {
        if (ActualisationMenuEdition())
            ActualisationMenuEdition()(Popup);
    }
    void TableauEnregistre() override
    {
        if (fmTableau)
            fmTableau->ActualiserApresEnregistrement();
    }
    void ActiverCommande(const QString& Nom, bool Actif) override
    {
        // The base class receives the state as well, so that a name without an action still
        // reaches it; CommandeActive falls back on the base class for such a name.
        IServicesFenetres::ActiverCommande(Nom, Actif);
        if (QAction* action = principale_ ? principale_->findChild<QAction*>(Nom) : nullptr)
            action->setEnabled(Actif);
    }
    bool CommandeActive(const QString& Nom) const override
    {
        // When an action exists its own state is the answer, including changes made to it outside
        // ActiverCommande.
        if (QAction* action = principale_ ? principale_->findChild<QAction*>(Nom) : nullptr)
            return action->isEnabled();
        return IServicesFenetres::CommandeActive(Nom);
    }
    void DefinirContexteAide(int Contexte) override
    {
        IServicesFenetres::DefinirContexteAide(Contexte);
        // ContexteAideCourant reads this global back, not the base class.
        ContexteAide = Contexte;
    }
    int ContexteAideCourant() const override { return ContexteAide; }
    void AjouterNomTableauDossiers(const QString& Nom) override
    {
        // The teacher-folder window is served first, the synthesis one when the other does not
        // exist. Both casts give the conditional a common pointer type.
        if (TfmDossiers* fenetre = fmDossiersProfesseurs ? static_cast<TfmDossiers*>(fmDossiersProfesseurs)
                                                         : static_cast<TfmDossiers*>(fmDossiersBulletins))
            fenetre->AjouterNomTableau(Nom);
    }
    bool FenetreDossiersExiste(bool Synthese) const override { return FenetreDossiers(Synthese) != nullptr; }
    QStringList NomsDossiersFenetre(bool Synthese) const override
    {
        const TfmDossiers* fenetre = FenetreDossiers(Synthese);
        return fenetre ? Textes(fenetre->NomsDossiers) : QStringList();
    }
    int IndexDossierFenetre(bool Synthese) const override
    {
        const TfmDossiers* fenetre = FenetreDossiers(Synthese);
        // The result -1 covers two cases, no window and no selected folder; FenetreDossiersExiste
        // tells them apart.
        return fenetre ? fenetre->NomsDossiers->currentRow() : -1;
    }
    QStringList NomsTableauxDossiers() const override
    {
        // The synthesis window is taken when it exists, otherwise the teacher one, which may be
        // null too. RemplirDossiers and RechoisirDossier choose in the same way.
        const TfmDossiers* fenetre = FenetreDossiers(fmDossiersBulletins != nullptr);
        return fenetre ? Textes(fenetre->NomsTableaux) : QStringList();
    }
    void RemplirDossiers() override
    {
        if (TfmDossiers* fenetre = FenetreDossiers(fmDossiersBulletins != nullptr))
            fenetre->RemplirDossiers();
    }
    void RechoisirDossier() override
    {
        // Runs the click handler on the current selection, which has the effect of choosing the
        // folder again without moving the row.
        if (TfmDossiers* fenetre = FenetreDossiers(fmDossiersBulletins != nullptr))
            fenetre->NomsDossiersClick();
    }
    void ActiverFenetresDossiers(bool Actif) override
    {
        // Both windows are handled, whichever exist; TableauFerme relies on this to give them back
        // to the user.
        for (TfmDossiers* fenetre : {FenetreDossiers(true), FenetreDossiers(false)})
            if (fenetre)
                fenetre->setEnabled(Actif);
    }
    bool FenetreDossiersActivee(bool Synthese) const override
    {
        const TfmDossiers* fenetre = FenetreDossiers(Synthese);
        return fenetre && fenetre->isEnabled();
    }

    void AfficherBulle(QWidget* Control, int Direction, const QStringList& Lignes, QWidget* Proprietaire,
                       ListeBulles& Liste, bool Relatif, int X, int Y, int PointeX) override
    {
        TFHint::AfficherBulle(Control, Direction, Lignes, Proprietaire, Liste, Relatif, X, Y, PointeX);
    }
    void EffacerBulles(ListeBulles& Liste) override { TFHint::EffacerBulles(Liste); }
    void ImprimerGraphique(int TypeGraphe, QWidget* Proprietaire) override
    {
        if (ImpressionGraphique())
            ImpressionGraphique()(TypeGraphe, Proprietaire);
    }
    bool FenetreTableauOuverte() const override
    {
        // The window object can outlive its closing, so the "fermee" property is what tells. A
        // window on which it was never set counts as open, since an invalid QVariant reads as
        // false.
        return fmTableau && !fmTableau->property("fermee").toBool();
    }
    // Existence is what counts here: a chart window that is hidden still gives true.
    bool FenetreGraphiquesExiste() const override { return DlgGraph != nullptr || !DlgBilanIndividuel.isNull(); }
    // On false both output strings are left untouched, so the caller must not read them.
    bool EtatFenetreEleves(QString& Regroupement, QString& Classe) override
    {
        if (!fmElevesRegr)
            return false;
        // The check applies when principale_ really is a TfmPrincipale; with another widget it is
        // skipped.
        if (auto* principale = qobject_cast<TfmPrincipale*>(principale_); principale && !principale->ControlerFenetreEleves())
            return false;
        // The check may have closed the editor on a half-edited student.
        if (!fmElevesRegr || !fmElevesRegr->isVisible())
            return false;
        Regroupement = fmElevesRegr->sgrFiltreRgr->Cells(0, 0);
        // The class is taken from the grid's current row, in the same column index as the list's
        // class column.
        Classe = fmElevesRegr->sgrListEleves->Cells(ColClasseEleve, fmElevesRegr->sgrListEleves->Row());
        return true;
    }
    bool AfficherOptionsGraphiques(QWidget* Proprietaire) override
    {
        // Created on first use and kept, over the main window.
        if (!optionsGraph_)
            optionsGraph_ = new TfmoptionsGraph(principale_);
        Q_UNUSED(Proprietaire);
        return optionsGraph_->exec() == QDialog::Accepted;
    }

    bool DemanderRepercussions(bool& ElevesSeulement, bool& ReporterNotes) override
    {
        // Owned by the window in use, so that the question appears over it; the main window serves
        // when the application has no active one.
        QWidget* proprietaire = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : principale_;
        TfmEnrLisElev dialogue(proprietaire);
        // Any result other than kResultatOK is a refusal, and the two outputs keep the caller's
        // values.
        if (dialogue.exec() != TfmEnrLisElev::kResultatOK)
            return false;
        ElevesSeulement = dialogue.rbElevesSeuls->isChecked();
        // A ticked box does not suffice: with ChangementClasseNotes off, the result is false.
        ReporterNotes = ChangementClasseNotes && dialogue.cbreportNote->isChecked();
        return true;
    }

private:
    // A cleared QPointer gives null, and the cast keeps it null, so callers must test the result.
    static TfmDossiers* FenetreDossiers(bool Synthese)
    {
        return Synthese ? static_cast<TfmDossiers*>(fmDossiersBulletins.data())
                        : static_cast<TfmDossiers*>(fmDossiersProfesseurs.data());
    }
    // Texts are copied in row order. Liste must not be null; the callers pass the list of a window
    // they have already tested.
    static QStringList Textes(const QListWidget* Liste)
    {
        QStringList textes;
        for (int i = 0; i < Liste->count(); ++i)
            textes.append(Liste->item(i)->text());
        return textes;
    }

    // Not owned, and not cleared if the widget is destroyed, so the main window must outlive this
    // object.
    QWidget* principale_;
    QPointer<TfmoptionsGraph> optionsGraph_;
};

// A box shown during a long task is not hidden by the wait window.
class EcartPatientez : public IEcartQuestion
{
public:
    // Without a wait window the answer is false: nothing was put aside.
    bool Ecarter() override { return fmPatientez && fmPatientez->DebutAttenteReponse(); }
    void Ramener() override
    {
        // Tested again, as the window seen by Ecarter may have gone while the question was open.
        if (fmPatientez)
            fmPatientez->FinAttenteReponse();
    }
};

} // namespace

// A second call keeps the existing wait window but installs new service objects. Their ownership
// passes to the installers through the unique_ptr.
void InstallerServicesFenetresQt(QWidget* Principale)
{
    if (!fmPatientez)
        fmPatientez = new TfmPatientez(Principale);
    InstallerEcartQuestion(std::make_unique<EcartPatientez>());
    InstallerServicesFenetres(std::make_unique<TServicesFenetresQt>(Principale));
}

void DefinirActualisationMenus(std::function<void(int Contexte)> Actualiser)
{
    // The parameter hides the free function of the same name, so it is the caller's callback that
    // is stored. Passing an empty one switches the refreshes off again.
    ActualisationMenus() = std::move(Actualiser);
}

void DefinirImpressionGraphique(std::function<void(int TypeGraphe, QWidget* Proprietaire)> Imprimer)
{
    ImpressionGraphique() = std::move(Imprimer);
}

void DefinirActualisationMenuEdition(std::function<void(bool Popup)> Actualiser)
{
    ActualisationMenuEdition() = std::move(Actualiser);
}

void DefinirActualisationMenusImpression(
    std::function<void(int Contexte, const QString& A, const QString& B)> Actualiser)
{
    ActualisationMenusImpression() = std::move(Actualiser);
}

} // namespace qv
