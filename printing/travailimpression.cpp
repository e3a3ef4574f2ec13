/*
 * Runs one print job over a paged device, from opening to conclusion or cancellation. Commencer
 * creates the painter and its canvas, NouvellePage advances the device, and Terminer or Abandonner
 * closes both through Fermer before calling the backend's last step. The painter's existence is
 * the job's state: EnCours tests it, and the calls made outside a job return without effect.
 */
#include "printing/travailimpression.h"

#include "base/outils.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace qv {

// Only a reference is kept, so the device must outlive the job.
TTravailImpression::TTravailImpression(QPagedPaintDevice& Peripherique) : peripherique_(Peripherique) {}

TTravailImpression::~TTravailImpression() = default;

void TTravailImpression::SetCopies(int Copies)
{
    copies_ = std::max(1, Copies);
}

void TTravailImpression::SetOrientation(bool Portrait)
{
    portrait_ = Portrait;
    AppliquerOrientation();
}

void TTravailImpression::AppliquerOrientation()
{
    peripherique_.setPageOrientation(portrait_ ? QPageLayout::Portrait : QPageLayout::Landscape);
}

TGeometrieImprimante TTravailImpression::Geometrie() const
{
    TGeometrieImprimante g;
    g.LargeurPixels = peripherique_.width();
    g.HauteurPixels = peripherique_.height();
    g.ResolutionX = peripherique_.logicalDpiX();
    g.ResolutionY = peripherique_.logicalDpiY();
    g.LargeurMm = peripherique_.widthMM();
    g.HauteurMm = peripherique_.heightMM();
    const QPageLayout mise = peripherique_.pageLayout();
    // This one horizontal resolution converts both rectangles, vertical offsets included. At 600
    // dots per inch, a left margin of 0.2 inch gives a DecalageGauche of 120.
    const int resolution = std::max(1, peripherique_.logicalDpiX());
    const QRect feuille = mise.fullRectPixels(resolution);
    const QRect zone = mise.paintRectPixels(resolution);
    g.LargeurPhysique = feuille.width();
    g.HauteurPhysique = feuille.height();
    g.DecalageGauche = zone.left() - feuille.left();
    g.DecalageHaut = zone.top() - feuille.top();
    return g;
}

bool TTravailImpression::Commencer()
{
    // The running test comes first, so a second call cannot reopen the device.
    if (EnCours() || !Ouvrir())
        return false;
    AppliquerOrientation();
    AvantDebut();
    peintre_ = std::make_unique<QPainter>();
    if (!peintre_->begin(&peripherique_)) {
        // Without this reset, EnCours would report a job that never began.
        peintre_.reset();
        Annuler();
        return false;
    }
    canevas_ = CreerCanevas(*peintre_);
    return true;
}

std::unique_ptr<TCanevas> TTravailImpression::CreerCanevas(QPainter& Peintre)
{
    return std::make_unique<TCanevas>(Peintre);
}

bool TTravailImpression::NouvellePage()
{
    if (!EnCours() || !peripherique_.newPage())
        return false;
    // The hook runs only once the device has accepted the page; a refusal leaves the job open.
    PageAjoutee();
    return true;
}

void TTravailImpression::Fermer()
{
    // The canvas draws through the painter, so it goes first.
    canevas_.reset();
    if (peintre_ && peintre_->isActive())
        peintre_->end();
    peintre_.reset();
}

bool TTravailImpression::Terminer()
{
    if (!EnCours())
        return false;
    Fermer();
    // The painter has ended before the backend concludes, and the job is over even if this returns
    // false.
    return Conclure();
}

void TTravailImpression::Abandonner()
{
    if (!EnCours())
        return;
    Fermer();
    Annuler();
}

namespace {
bool Signaler(TTravailImpression& Travail, bool Reussi)
{
    if (!Reussi)
        SignalerErreur(kImpressionImpossible, Travail.Destination());
    return Reussi;
}
} // namespace

// A call during a running job is reported too, since Commencer then returns false.
bool CommencerOuSignaler(TTravailImpression& Travail)
{
    return Signaler(Travail, Travail.Commencer());
}

bool TerminerOuSignaler(TTravailImpression& Travail)
{
    return Signaler(Travail, Travail.Terminer());
}

} // namespace qv
