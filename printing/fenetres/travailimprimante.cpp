/*
 * Drives a real printer through the common print job class, adding the copy count, the document
 * name and cancelling to what the base does.
 */
#include "printing/fenetres/travailimprimante.h"

#include <QPrinterInfo>

namespace qv {

TTravailImprimante::TTravailImprimante() : TTravailImprimante(new Porteur) {}

TTravailImprimante::TTravailImprimante(const QPrinter& Reglages) : TTravailImprimante(new Porteur)
{
    imprimante_.setPrinterName(Reglages.printerName());
    imprimante_.setPageLayout(Reglages.pageLayout());
    imprimante_.setDuplex(Reglages.duplex());
    imprimante_.setColorMode(Reglages.colorMode());
}

// The printer lives in a heap-allocated holder because the base needs its device before any member
// here exists; porteur_ then owns it.
TTravailImprimante::TTravailImprimante(Porteur* P)
    : TTravailImpression(P->Imprimante), porteur_(P), imprimante_(P->Imprimante)
{
}

// Abandons the job while Annuler still resolves to this class and the printer still exists:
// porteur_ frees it before the base destructor runs.
TTravailImprimante::~TTravailImprimante()
{
    Abandonner();
}

void TTravailImprimante::SetCopies(int Copies)
{
    TTravailImpression::SetCopies(Copies);
    // The parameter hides the method, hence this->; the printer gets the count the base kept.
    imprimante_.setCopyCount(this->Copies());
}

void TTravailImprimante::AvantDebut()
{
    imprimante_.setDocName(Titre());
}

void TTravailImprimante::Annuler()
{
    imprimante_.abort();
}

bool ImprimanteInstallee()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

} // namespace qv
