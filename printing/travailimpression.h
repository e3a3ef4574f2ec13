#pragma once
// One print job on a paged device: a printer or a PDF file. The print code
// begins the document, draws each page on Canevas(), asks for new pages and
// ends or aborts the job; the device behind it is the backend's.
#include "printing/canevas.h"

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace qv {

// What the page set-up asks of the printer.
struct TGeometrieImprimante {
    int LargeurPixels = 0; // printable area, device pixels
    int HauteurPixels = 0;
    int ResolutionX = 0; // dots per inch
    int ResolutionY = 0;
    int LargeurMm = 0; // physical size of the printable area
    int HauteurMm = 0;
    // The whole sheet and the corner of the printable area in it, pixels.
    int LargeurPhysique = 0;
    int HauteurPhysique = 0;
    int DecalageGauche = 0;
    int DecalageHaut = 0;
};

class TTravailImpression
{
public:
    virtual ~TTravailImpression();

    void SetTitre(const QString& Titre) { titre_ = Titre; }
    const QString& Titre() const { return titre_; }
    virtual void SetCopies(int Copies);
    int Copies() const { return copies_; }
    // Applies to the pages still to come.
    void SetOrientation(bool Portrait);
    bool Portrait() const { return portrait_; }
    virtual TGeometrieImprimante Geometrie() const;

    // False when the device cannot be opened; nothing is then drawn.
    bool Commencer();
    bool NouvellePage();
    // True once the document is complete where it goes.
    bool Terminer();
    // Stops the job: what was drawn is dropped.
    void Abandonner();
    bool EnCours() const { return peintre_ != nullptr; }
    // The file or the printer the job goes to, as the user chose it.
    virtual QString Destination() const { return {}; }
    // The canvas of the current page; null outside a job.
    TCanevas* Canevas() const { return canevas_.get(); }

protected:
    explicit TTravailImpression(QPagedPaintDevice& Peripherique);
    // The backend's steps around the painter's life.
    virtual bool Ouvrir() { return true; }
    virtual void AvantDebut() {}
    virtual bool Conclure() { return true; }
    virtual void Annuler() {}
    // The canvas every page is drawn on, and the moment a page begins after
    // the first: a test records through them what each page drew.
    virtual std::unique_ptr<TCanevas> CreerCanevas(QPainter& Peintre);
    virtual void PageAjoutee() {}

private:
    void AppliquerOrientation();
    void Fermer();

    QPagedPaintDevice& peripherique_;
    std::unique_ptr<QPainter> peintre_;
    std::unique_ptr<TCanevas> canevas_;
    QString titre_;
    int copies_ = 1;
    bool portrait_ = true;
};

inline const QString kImpressionImpossible = QStringLiteral("Impossible d'enregistrer l'impression : ");

// Commencer and Terminer whose failure the user is told, with the job's
// destination; a job dropped (Abandonner) never comes here.
bool CommencerOuSignaler(TTravailImpression& Travail);
bool TerminerOuSignaler(TTravailImpression& Travail);

} // namespace qv
