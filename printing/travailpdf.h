#pragma once
// A print job into a PDF file, drawn by the same code as a printer page.
// The file appears only once the job has ended: an aborted or failed job
// leaves whatever was there before.
#include "printing/travailimpression.h"

#include <QMarginsF>
#include <QPageSize>

#include <memory>

class QPdfWriter;
class QSaveFile;

namespace qv {

class TTravailPdf : public TTravailImpression
{
public:
    // The page is the whole sheet less MargesMm (millimetres), at Resolution
    // dots per inch.
    explicit TTravailPdf(const QString& Chemin, int Resolution = 360, QPageSize::PageSizeId Format = QPageSize::A4,
                         const QMarginsF& MargesMm = {});
    ~TTravailPdf() override;
    QString Destination() const override;

protected:
    bool Ouvrir() override;
    void AvantDebut() override;
    bool Conclure() override;
    void Annuler() override;

private:
    struct Sortie {
        std::unique_ptr<QSaveFile> Fichier;
        std::unique_ptr<QPdfWriter> Ecrivain;
    };
    static Sortie NouvelleSortie(const QString& Chemin, int Resolution, QPageSize::PageSizeId Format,
                                 const QMarginsF& MargesMm);
    explicit TTravailPdf(Sortie&& S);

    std::unique_ptr<QSaveFile> fichier_;
    std::unique_ptr<QPdfWriter> ecrivain_;
};

// The margins a usual office laser printer cannot print in, 1/6 inch on
// every side: the "Fichier PDF" printer keeps them, so a page lays out the
// same in its file as on paper.
inline const QMarginsF kMargesImprimanteUsuelle{ 4.23, 4.23, 4.23, 4.23 };

} // namespace qv
