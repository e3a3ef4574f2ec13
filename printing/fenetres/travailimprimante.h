#pragma once
// A print job on a real printer: the same drawing code as the PDF job,
// over the printer the user chose.
#include "printing/travailimpression.h"

#include <QPrinter>

namespace qv {

class TTravailImprimante : public TTravailImpression
{
public:
    // The system's default printer.
    TTravailImprimante();
    // The printer of that set-up (its name, paper, sides and colour).
    explicit TTravailImprimante(const QPrinter& Reglages);
    ~TTravailImprimante() override;

    QPrinter& Imprimante() { return imprimante_; }
    void SetCopies(int Copies) override;
    QString Destination() const override { return imprimante_.printerName(); }

protected:
    void AvantDebut() override;
    void Annuler() override;

private:
    // Built before the base class takes it as its device.
    struct Porteur {
        QPrinter Imprimante{ QPrinter::HighResolution };
    };
    explicit TTravailImprimante(Porteur* P);

    std::unique_ptr<Porteur> porteur_;
    QPrinter& imprimante_;
};

// Whether the system lists a printer; without one, the page set-up uses
// its default page.
bool ImprimanteInstallee();

} // namespace qv
