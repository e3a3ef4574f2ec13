/*
 * Sends a print job to a QPdfWriter that writes into a QSaveFile, whose commit puts the result in
 * place. The base class takes the writer by reference, so both objects must exist before it: the
 * public constructor builds them and delegates to the private one.
 */
#include "printing/travailpdf.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace qv {

TTravailPdf::Sortie TTravailPdf::NouvelleSortie(const QString& Chemin, int Resolution, QPageSize::PageSizeId Format,
                                                const QMarginsF& MargesMm)
{
    Sortie s;
    s.Fichier = std::make_unique<QSaveFile>(Chemin);
    s.Ecrivain = std::make_unique<QPdfWriter>(s.Fichier.get());
    s.Ecrivain->setResolution(Resolution);
    s.Ecrivain->setPageLayout(QPageLayout(QPageSize(Format), QPageLayout::Portrait, MargesMm, QPageLayout::Millimeter));
    s.Ecrivain->setCreator(QStringLiteral("Quarvelo"));
    return s;
}

TTravailPdf::TTravailPdf(const QString& Chemin, int Resolution, QPageSize::PageSizeId Format,
                         const QMarginsF& MargesMm)
    : TTravailPdf(NouvelleSortie(Chemin, Resolution, Format, MargesMm))
{
}

// Moving the pointers does not move the writer, so the base keeps a valid reference. Declared
// after the file, the writer is destroyed before it.
TTravailPdf::TTravailPdf(Sortie&& S)
    : TTravailImpression(*S.Ecrivain), fichier_(std::move(S.Fichier)), ecrivain_(std::move(S.Ecrivain))
{
}

TTravailPdf::~TTravailPdf()
{
    // Done here because a virtual call from the base destructor would no longer reach Annuler.
    Abandonner();
}

QString TTravailPdf::Destination() const
{
    return fichier_->fileName();
}

bool TTravailPdf::Ouvrir()
{
    return fichier_->open(QIODevice::WriteOnly);
}

void TTravailPdf::AvantDebut()
{
    ecrivain_->setTitle(Titre());
}

bool TTravailPdf::Conclure()
{
    return fichier_->commit();
}

void TTravailPdf::Annuler()
{
    if (!fichier_->isOpen())
        return;
    // Cancelled, the commit only drops the temporary file.
    fichier_->cancelWriting();
    fichier_->commit();
}

} // namespace qv
