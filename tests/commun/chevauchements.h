#pragma once
// The layout check of printed and shown pages: what a reader sees as text
// drawn over text, text cut by its cell, text off the sheet or a rule run
// through a word. Each finding is described in one line, so a failed
// assertion says which texts and where.
#include "commun/canevasenregistreur.h"
#include "printing/travailpdf.h"

#include <QRect>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct ReglesMiseEnPage {
    // The sheet every text must stay on; a null rectangle is not checked.
    QRect Feuille;
    // Lines and rectangle outlines must not cross a text's ink either.
    bool Traits = false;
    // Device pixels each ink box is shrunk by on every side before it is
    // compared: antialiased edges of adjacent glyph boxes are no overlap.
    int Tolerance = 0;
    // With Traits, the device pixels a rule keeps clear of a text's ink: a
    // rule that ends on a label or runs a hair from a cell's first letter
    // is seen as touching the text, as a reader sees it.
    int Ecart = 0;
    // The device pixels a text keeps from the rule of its cell's left edge:
    // a vertical rule running beside its first letter, closer than this on
    // its left, is a text started on its rule, not inset in its cell.
    int Retrait = 0;
};

// The findings on one page's traces; empty when the page is clean.
std::vector<QString> Chevauchements(const std::vector<Trace>& Page, const ReglesMiseEnPage& Regles);
// The findings one to a line, for a failed assertion's message.
std::string TexteConstats(const std::vector<QString>& Constats);

// What pdftotext reads on the first page of Pdf inside Zone, given in the
// pixels of the job that wrote it (its geometry G); empty when it fails.
QString TexteLuDans(const QString& Pdf, const qv::TGeometrieImprimante& G, const QRect& Zone);

// A PDF job that records every page it draws, as the program's own job does
// for a user, so a whole print run can be checked page by page.
class TravailPdfEnregistre : public qv::TTravailPdf
{
public:
    using qv::TTravailPdf::TTravailPdf;
    // What each page drew, kept once the job has ended.
    const std::vector<std::vector<Trace>>& Pages() const { return pages_; }
    // The job's sheet, in its pixels.
    const QRect& Feuille() const { return feuille_; }
    // Every page's findings, each line prefixed with its page number (from
    // 1); the sheet is the job's page unless the rules name one.
    std::vector<QString> Chevauchements(ReglesMiseEnPage Regles) const;

protected:
    std::unique_ptr<qv::TCanevas> CreerCanevas(QPainter& Peintre) override;
    void PageAjoutee() override;

private:
    class Releveur;
    Releveur* releveur_ = nullptr;
    std::vector<std::vector<Trace>> pages_;
    QRect feuille_;
};

} // namespace qvtest
