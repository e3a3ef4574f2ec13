/*
 * Connects the printing code to the windows: it reads the print dialog's choices, holds the run's
 * job, and drives the notice, the page question, the preview and the table window. The print
 * dialog and the table window may be absent, so their methods test for them and fall back to a
 * default or do nothing. A run calls PreparerImprimante before printing and LibererImprimante
 * after it; between the two the global Imprimante points at the job that travailRun_ owns.
 */
#include "printing/fenetres/fenetresimpressionqt.h"

#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/dlgselectionpagesimprimees.h"
#include "printing/fenetres/fmapercu.h"
#include "printing/fenetres/fmimprimer.h"
#include "printing/pageimpression.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

namespace qv {

namespace {

// A null button counts as not offered, as for the charts, which have no blank choice. When none of
// the given buttons is checked the answer is all students, so that button need not be passed.
ChoixEleves ChoixDesBoutons(QRadioButton* Vierge, QRadioButton* Un, QRadioButton* APartir)
{
    if (Vierge && Vierge->isChecked())
        return ChoixEleves::Vierge;
    if (Un && Un->isChecked())
        return ChoixEleves::UnEleve;
    if (APartir && APartir->isChecked())
        return ChoixEleves::APartirDe;
    return ChoixEleves::Tous;
}

} // namespace

// Takes a snapshot of every tab at once, whatever TypeImpression is; the caller picks the fields
// of its own document. Without a print dialog the structure keeps its default values.
TChoixDialogueImpression TFenetresImpressionQt::ChoixDialogue(int TypeImpression)
{
    TChoixDialogueImpression c;
    TfmImprimer* f = fmImprimer;
    if (!f)
        return c;
    c.DialogueAffiche = f->isVisible();
    c.PeriodeBulletins = f->cbPeriodeBull->value();
    c.PeriodeReleves = f->cbPeriodeRel->value();
    c.PeriodeTableaux = f->cbPeriodeTab->value();
    c.PeriodeGraphiques = f->edgraphper->value();
    c.Appreciations = f->rbAppreciations->isChecked();
    c.ElevesBulletins = ChoixDesBoutons(f->rbBullVierge, f->rb1Eleve, f->rbAPartirde);
    // An empty combo has index -1. It is raised to 0 here and for the other student combos, so 0
    // does not prove that a student is listed.
    c.IndexEleveBulletin = std::max(0, f->cb1EleveBulletin->currentIndex());
    c.IndexDepartBulletin = std::max(0, f->cbAPartirDeBulletin->currentIndex());
    c.ElevesReleves = ChoixDesBoutons(f->rbRelVierge, f->rb1EleveReleve, f->rbAPartirDeReleves);
    c.IndexEleveReleve = std::max(0, f->cb1EleveReleve->currentIndex());
    c.IndexDepartReleve = std::max(0, f->cbApartirDeReleve->currentIndex());
    c.CertainesColonnes = f->rbCertainesColonnes->isChecked();
    c.AppreciationsSeules = f->rbAppreciationsSeules->isChecked();
    c.TypeGraphique = f->TypeGraphique;
    c.ElevesGraphiques = ChoixDesBoutons(nullptr, f->rbgraphEl, f->rbGraphApEl);
    c.IndexEleveGraphique = std::max(0, f->cbgraphEl->currentIndex());
    c.IndexDepartGraphique = std::max(0, f->cbgraphApEl->currentIndex());
    (void)TypeImpression;
    // Copied in the list's order; a text that is not a number becomes 0.
    for (int i = 0; i < f->ltabel->count(); ++i)
        c.ltabel.push_back(f->ltabel->item(i)->text().toInt());
    return c;
}

int TFenetresImpressionQt::ModeTaille()
{
    return fmImprimer ? fmImprimer->ModeTaille : IFenetresImpression::ModeTaille();
}

void TFenetresImpressionQt::SetModeTaille(int Mode)
{
    if (fmImprimer)
        fmImprimer->ModeTaille = Mode;
}

// Takes ownership in every case: the dialog keeps the object, or, without a dialog, it is
// destroyed when the call returns.
void TFenetresImpressionQt::GarderTabImpr(std::unique_ptr<TTabImpr> Imprimeur)
{
    if (fmImprimer)
        fmImprimer->TabImpr = std::move(Imprimeur);
}

void TFenetresImpressionQt::GarderTableauImpr(std::unique_ptr<TTableauImpr> Imprimeur)
{
    if (fmImprimer)
        fmImprimer->TableauImpr = std::move(Imprimeur);
}

// Type 4 uses the transcripts' combo, type 7 the charts' combo, and any other type the report
// cards' combo.
void TFenetresImpressionQt::ChoisirClasse(int TypeImpression, const QString& Classe)
{
    TfmImprimer* f = fmImprimer;
    if (!f)
        return;
    // Putting the class in its combo refills the student lists for it.
    QComboBox* combo = TypeImpression == 4 ? f->ComboBoxRelevesUneClasse
                       : TypeImpression == 7 ? f->cbgraphtab
                                             : f->ComboBoxBulletinUneClasse;
    // A class missing from the combo gives -1 and leaves the current selection alone.
    const int i = combo->findText(Classe);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

bool TFenetresImpressionQt::ImprimanteDisponible()
{
    // The list always ends with "Fichier PDF": the system need not be asked.
    return true;
}

// A job that is already current is reused and stays its maker's property. Otherwise one is created
// but not begun. The result is false when the user declines the PDF file, and Imprimante is then
// null.
bool TFenetresImpressionQt::PreparerImprimante(const QString& Titre)
{
    if (Imprimante)
        return true;
    // The file question opens over the print dialog when that is visible, else over the active
    // window.
    travailRun_ = CreerTravailChoisi(Titre, fmImprimer && fmImprimer->isVisible() ? static_cast<QWidget*>(fmImprimer)
                                                                                   : QApplication::activeWindow());
    Imprimante = travailRun_.get();
    return Imprimante != nullptr;
}

void TFenetresImpressionQt::LibererImprimante()
{
    // Only a job made by PreparerImprimante is released; one made current by other code, such as
    // ImprimerSurChoix, is left to its owner.
    if (travailRun_ && Imprimante == travailRun_.get()) {
        if (Imprimante->EnCours())
            TerminerOuSignaler(*Imprimante);
        // Cleared before the job is destroyed, so the global pointer never refers to a dead
        // object.
        Imprimante = nullptr;
        travailRun_.reset();
    }
}

void TFenetresImpressionQt::AfficherNotice(const QString& Ligne1, const QString& Ligne2)
{
    if (!DlgImprimerTout)
        DlgImprimerTout = new TDlgImprimerTout(fmImprimer ? static_cast<QWidget*>(fmImprimer) : QApplication::activeWindow());
    DlgImprimerTout->Label1->setText(Ligne1);
    DlgImprimerTout->Label2->setText(Ligne2);
    DlgImprimerTout->show();
    // The run keeps the event loop busy, so pending events are handled here to let the notice
    // appear and its button receive clicks.
    QApplication::processEvents();
}

void TFenetresImpressionQt::RafraichirNotice()
{
    // Does nothing while the notice is hidden, so a run without a notice handles no events here.
    if (DlgImprimerTout && DlgImprimerTout->isVisible()) {
        DlgImprimerTout->repaint();
        QApplication::processEvents();
    }
}

void TFenetresImpressionQt::FermerNotice()
{
    if (DlgImprimerTout)
        DlgImprimerTout->hide();
}

// Pages is written only on acceptance. When neither single-page button is checked, both pages are
// printed.
bool TFenetresImpressionQt::DemanderPagesBulletin(PagesBulletin& Pages)
{
    if (!DlgSelectionPagesImprimees)
        DlgSelectionPagesImprimees = new TDlgSelectionPagesImprimees(fmImprimer);
    if (DlgSelectionPagesImprimees->exec() != QDialog::Accepted)
        return false;
    Pages = DlgSelectionPagesImprimees->RadioButton2->isChecked()   ? PagesBulletin::Premiere
            : DlgSelectionPagesImprimees->RadioButton3->isChecked() ? PagesBulletin::Seconde
                                                                    : PagesBulletin::LesDeux;
    return true;
}

void TFenetresImpressionQt::AfficherApercu(int ModeDessin)
{
    if (!fmApercu)
        fmApercu = new TfmApercu(QApplication::activeWindow());
    fmApercu->ModeDessin = ModeDessin;
    // Set before exec, which returns only when the preview is closed.
    ModeDessinApercu = ModeDessin;
    // The run's hourglass is not the preview's: the user reads the pages.
    const bool sablier = QApplication::overrideCursor() != nullptr;
    if (sablier)
        QApplication::restoreOverrideCursor();
    // The pages are laid out on the chosen printer's paper.
    TTravailImpression* const modele = ImprimanteApercu;
    // The model is a static object, so the pointer stays valid while the preview is open. The
    // previous pointer is put back afterwards for whatever code had set it.
    ImprimanteApercu = &ModeleImprimanteChoisie();
    fmApercu->exec();
    ImprimanteApercu = modele;
    if (sablier)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool TFenetresImpressionQt::FenetreTableauOuverte()
{
    return fmTableau != nullptr;
}

// True only when both the folder and the table names match the open table exactly, case included.
bool TFenetresImpressionQt::FenetreTableauSur(const QString& Dossier, const QString& Tableau)
{
    return fmTableau && TableauOuvert && TableauOuvert->NomDossier == Dossier && TableauOuvert->NomTableau == Tableau;
}

// Without a table window, a names grid or a selected row, the first row, 0, is returned.
int TFenetresImpressionQt::LigneCouranteTableau()
{
    return fmTableau && fmTableau->grNoms ? std::max(0, fmTableau->grNoms->Row()) : 0;
}

void TFenetresImpressionQt::AfficherOngletPeriode(int Periode)
{
    // Periods count from 0 like the tabs: with three tabs, 0 to 2 are accepted and any other value
    // leaves the shown tab unchanged.
    if (fmTableau && fmTableau->TabSet1 && Periode >= 0 && Periode < fmTableau->TabSet1->count())
        fmTableau->TabSet1->setCurrentIndex(Periode);
}

} // namespace qv
