/*
 * Prints two kinds of council page, a chart drawn by the caller's function and a grid paginated by
 * TTabImpr, each inside a function handed to ImprimerSurChoix. Both runs share one notice window
 * and two globals: CanevasImpression, set to the job's canvas for the run and cleared afterwards,
 * and ImpressionAnnulee, cleared before the run starts. The chart begins and ends its job itself,
 * while the grid leaves the printing to tab.Imprimer.
 */
#include "council/fenetres/impressionvue.h"

#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <algorithm>
#include <QLabel>

namespace qv {

void MontrerNoticeImpression(QWidget* Proprietaire, const QString& Ligne1, const QString& Ligne2)
{
    // The notice is kept between runs, so Proprietaire counts only on the call that creates it.
    if (!DlgImprimerTout)
        DlgImprimerTout = new TDlgImprimerTout(Proprietaire);
    DlgImprimerTout->Label1->setText(Ligne1);
    DlgImprimerTout->Label2->setText(Ligne2);
    DlgImprimerTout->show();
    // One pass of the event loop lets the notice appear before the printing occupies the thread.
    TraiterNoticeImpression();
}

void FermerNoticeImpression()
{
    if (DlgImprimerTout)
        DlgImprimerTout->hide();
}

void TraiterNoticeImpression()
{
    // User input is delivered here too, so slots can run before this returns.
    QApplication::processEvents();
}

} // namespace qv

#include "base/fichieroptions.h"
#include "printing/travailimpression.h"

namespace qv {

bool ImprimerPageGraphe(QWidget* Proprietaire, const QString& Titre, const QString& Notice,
                        const std::function<void(TCanevas&)>& Dessiner)
{
    OrientationPortrait = Options.PortraitGraph;
    ImpressionAnnulee = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fait = ImprimerSurChoix(Titre, Proprietaire, [&](TTravailImpression& Travail) {
        Travail.SetTitre(Titre);
        Travail.SetOrientation(OrientationPortrait);
        MontrerNoticeImpression(Proprietaire, QStringLiteral("Impression en cours ..."), Notice);
        if (!Travail.Commencer())
            return false;
        // The canvas is taken only once Commencer has succeeded; a failed start returns with
        // CanevasImpression untouched.
        CanevasImpression = Travail.Canevas();
        InitialiserPage(false);
        Dessiner(*Travail.Canevas());
        CanevasImpression = nullptr;
        // The cancel is read once Dessiner has returned: a cancelled page is abandoned and
        // reported as false, even if fully drawn.
        if (ImpressionAnnulee) {
            Travail.Abandonner();
            return false;
        }
        return Travail.Terminer();
    });
    FermerNoticeImpression();
    QApplication::restoreOverrideCursor();
    ImpressionAnnulee = false;
    return fait;
}

} // namespace qv

#include "council/impressionapprprof.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/grilleimpression.h"
#include "printing/tabimpr.h"

namespace qv {

bool ImprimerGrilleApprProfesseurs(TGrilleTableau& Synthese, const ParametresGrilleApprProf& Parametres,
                                   QWidget* Proprietaire)
{
    ImpressionAnnulee = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fait = ImprimerSurChoix(Parametres.Titre, Proprietaire, [&](TTravailImpression& Travail) {
        CanevasImpression = Travail.Canevas();
        // The page keeps the orientation the last run left; only the
        // printer turns to landscape for this wide grid.
        InitialiserPage(false);
        Travail.SetOrientation(false);
        int finales = 0;
        // The grids are filled before the table is built on them, and finales is passed on to it.
        RemplirGrilleBilanVurorer(Synthese, Parametres.SousMatieres, finales);
        // A setting of 0 lines per page becomes 1.
        TTabImpr tab(grEntete, grElevesImpression, Parametres.Titre, std::max(1, Parametres.LignesParPage), 0, 0,
                     finales, &Options.PoliceImpression);
        tab.TexteHautGauche = Parametres.TexteHautGauche;
        tab.TexteHautDroite = Parametres.TexteHautDroite;
        tab.Couleurs = true;
        tab.TypeTableau = static_cast<uint8_t>(Parametres.TypeTableau);
        tab.Apercu = false;
        const TGeometrieImprimante g = Travail.Geometrie();
        // The decimal divisor keeps the fraction: a height of 4500 gives 7.5, not 7.
        tab.SetTaille(1, g.HauteurPhysique / 600.0);
        // The left offset is taken off both sides: a width of 7000 with an offset of 100 leaves
        // 6800. The pages must be computed before NombrePages is passed to Imprimer.
        tab.CalculerPages(g.LargeurPhysique - 2 * g.DecalageGauche);
        MontrerNoticeImpression(Proprietaire, QStringLiteral("Impression en cours ..."), Synthese.NomTableau);
        bool resultat = false, afficher = true;
        return tab.Imprimer(nullptr, 0, resultat, afficher, 0, 0, false, tab.NombrePages());
    });
    FermerNoticeImpression();
    CanevasImpression = nullptr;
    QApplication::restoreOverrideCursor();
    return fait;
}

} // namespace qv
