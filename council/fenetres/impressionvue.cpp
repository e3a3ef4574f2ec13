#include "council/fenetres/impressionvue.h"

#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QApplication>
#include <QLabel>

namespace qv {

bool ImprimerSurImprimante(const std::function<bool(TTravailImpression&)>& Action)
{
    if (Imprimante)
        return Action(*Imprimante);
    TTravailImprimante defaut;
    Imprimante = &defaut;
    const bool fait = Action(defaut);
    Imprimante = nullptr;
    return fait;
}

void MontrerNoticeImpression(QWidget* Proprietaire, const QString& Ligne1, const QString& Ligne2)
{
    if (!DlgImprimerTout)
        DlgImprimerTout = new TDlgImprimerTout(Proprietaire);
    DlgImprimerTout->Label1->setText(Ligne1);
    DlgImprimerTout->Label2->setText(Ligne2);
    DlgImprimerTout->show();
    TraiterNoticeImpression();
}

void FermerNoticeImpression()
{
    if (DlgImprimerTout)
        DlgImprimerTout->hide();
}

void TraiterNoticeImpression()
{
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
    const bool fait = ImprimerSurImprimante([&](TTravailImpression& Travail) {
        Travail.SetTitre(Titre);
        Travail.SetOrientation(OrientationPortrait);
        MontrerNoticeImpression(Proprietaire, QStringLiteral("Impression en cours ..."), Notice);
        if (!Travail.Commencer())
            return false;
        CanevasImpression = Travail.Canevas();
        InitialiserPage(false);
        Dessiner(*Travail.Canevas());
        CanevasImpression = nullptr;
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
#include "platform/boitemessage.h"

namespace qv {

void ImprimerGrilleApprProfesseurs(const ParametresGrilleApprProf& Parametres, QWidget* Proprietaire)
{
    Q_UNUSED(Parametres);
    AfficherMessage(TypeMessage::Information,
                    QStringLiteral("L'impression des appréciations globales de la classe n'est pas encore "
                                   "disponible dans cette version."),
                    BoutonsMessage::Ok, Proprietaire);
}

} // namespace qv
