/*
 * Prints one landscape page through the printer job into a PDF file, then reads its text back to
 * check that page set-up and drawing both reach the printer. The job must be the global Imprimante
 * before InitialiserPage runs, and its canvas is taken only once the job has begun.
 */
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "printing/canevas.h"
#include "printing/fenetres/travailimprimante.h"
#include "printing/pageimpression.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString TexteDuPdf(const QString& Pdf)
{
    QProcess p;
    // The "-" sends the text to standard output; if the tool cannot start, the result is empty and
    // the check on the text fails.
    p.start(QStringLiteral("pdftotext"), { Pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The printer's own PDF output shows that the page set-up and the drawing
// go through the printer as they go to the PDF job.
TEST(TravailImprimante, LaMiseEnPageSuitLImprimante)
{
    qvtest::DossierTest dossier;
    qvtest::Garder<TFichierOptions> options(Options);
    qvtest::Garder<TTravailImpression*> imprimante(Imprimante);
    qvtest::Garder<TCanevas*> canevas(CanevasImpression);
    qvtest::Garder<bool> portrait(OrientationPortrait);
    Options.MargeGauche = Options.MargeDroite = Options.MargeHaut = Options.MargeBas = 0;

    TTravailImprimante travail;
    // The .pdf suffix makes QPrinter write a PDF file.
    travail.Imprimante().setOutputFileName(dossier.fichier("imprime.pdf"));
    travail.SetTitre(QStringLiteral("Liste"));
    // Zero copies is raised to 1.
    travail.SetCopies(0);
    EXPECT_EQ(travail.Copies(), 1);
    Imprimante = &travail;
    OrientationPortrait = false;
    InitialiserPage(false);
    EXPECT_EQ(travail.Imprimante().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(ResolutionX, travail.Imprimante().logicalDpiX());
    EXPECT_GT(LargeurImprimable, HauteurImprimable);

    ASSERT_TRUE(travail.Commencer());
    CanevasImpression = travail.Canevas();
    EcrireTexteCentre(ConvertirX(false, LargeurImprimable / 2), ConvertirY(false, 100), QStringLiteral("Trombinoscope"));
    ASSERT_TRUE(travail.Terminer());
    EXPECT_TRUE(TexteDuPdf(dossier.fichier("imprime.pdf")).contains(QStringLiteral("Trombinoscope")));
}

} // namespace
