/*
 * Fills a grid with sample cells, one row per drawing style and one column per kind of cell, and
 * renders it to an image. The constructor sets the grid's dimensions, writes the cells and then
 * sizes the window from the final widths and heights, so that everything fits without scroll bars.
 * Rendu paints the grid's viewport as it stands at the call. TexteDuStyle supplies the cell texts,
 * and being static it also tells a caller what a style's cells hold.
 */
#include "galeriegrille.h"

#include <QVBoxLayout>

using namespace qv;

namespace qvtest {

GalerieGrille::GalerieGrille(QWidget* parent) : QWidget(parent), grille_(new TGrilleString(this)), coche_(10, 10)
{
    setWindowTitle(QStringLiteral("Styles de la grille"));
    coche_.fill(QColor(0, 128, 0));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(grille_);

    TGrilleString& g = *grille_;
    g.SetScrollBars(TScrollStyle::ssNone);
    g.SetColCount(NombreColonnes);
    g.SetRowCount(11);
    g.SetFixedCols(1);
    g.SetFixedRows(1);
    g.SetDefaultColWidth(110);
    g.SetDefaultRowHeight(44);
    g.SetColWidths(Nom, 70);
    g.SetRowHeights(0, 22);
    // In the order of the Colonne enumeration, whose values index this array; a column added there
    // needs a title here.
    const char* titres[] = {"Style", "Simple", "Couleur", "clInfoBk", "Marquée", "Image", "Courante"};
    for (int c = 0; c < NombreColonnes; ++c)
        g.EcrireCellule(c, 0, QString::fromUtf8(titres[c]), 'c', g.FixedColor(), cl::Black, 0, 'a', nullptr, -1);

    // Rows 1 to 9: styles 0 to 8 at their usual height; row 10: style 1 in a row too low for text.
    for (int style = 0; style <= 9; ++style) {
        const int r = style + 1;
        const int st = style == 9 ? 1 : style;
        const QString texte = TexteDuStyle(st);
        g.EcrireCellule(Nom, r, style == 9 ? QStringLiteral("1 (bas)") : QString::number(st), 'g', g.FixedColor(),
                        cl::Black, 0, 'a', nullptr, -1);
        g.EcrireCellule(Simple, r, texte, 'g', g.Color(), cl::Black, st, 'a', nullptr, -1);
        g.EcrireCellule(CouleurPropre, r, texte, 'c', 0x80FFFF, 0x800000, st, 'a', nullptr, -1);
        g.EcrireCellule(CouleurSysteme, r, texte, 'd', cl::InfoBk, cl::Black, st, 'a', nullptr, -1);
        g.EcrireCellule(Marquee, r, texte, 'g', cl::Highlight, CouleurTexteSelection, st, 'a', nullptr, -1);
        g.EcrireCellule(AvecImage, r, texte, 'g', g.Color(), cl::Black, st, 'g', &coche_, -1);
        g.EcrireCellule(Courante, r, texte, 'g', g.Color(), CouleurTexteCourant, st, 'a', nullptr, -1);
    }
    g.SetRowHeights(10, 5);
    g.SetCol(Courante);
    g.SetRow(1);

    // Adds up the columns and rows, each with its grid line: 70 + 6 x 110 = 730 pixels wide and 22
    // + 9 x 44 + 5 = 423 high, before lines and frame.
    int largeur = 0;
    for (int c = 0; c < NombreColonnes; ++c)
        largeur += g.ColWidths(c) + g.GridLineWidth();
    int hauteur = 0;
    for (int r = 0; r < g.RowCount(); ++r)
        hauteur += g.RowHeights(r) + g.GridLineWidth();
    resize(largeur + 2 * g.frameWidth(), hauteur + 2 * g.frameWidth());
}

QString GalerieGrille::TexteDuStyle(int style)
{
    // Styles 6, 7 and 8 get texts cut by slashes; the others share a plain word.
    switch (style) {
    case 6: return QStringLiteral("12/p/Pa/c/?/l/Re/t/");
    case 7: return QStringLiteral("8/s/12/s/");
    case 8: return QStringLiteral("Maths/s/Dupont/s/Durand");
    default: return QStringLiteral("Texte");
    }
}

QImage GalerieGrille::Rendu()
{
    QImage image(grille_->viewport()->size(), QImage::Format_RGB32);
    // Filled first, so that an area the grid leaves unpainted shows as magenta.
    image.fill(Qt::magenta);
    grille_->viewport()->render(&image);
    return image;
}

} // namespace qvtest
