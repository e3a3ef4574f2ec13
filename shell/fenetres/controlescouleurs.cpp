/*
 * Lets the user pick colours in two independent ways: a panel that opens the colour dialog when
 * clicked, and a 4 by 4 grid whose clicked cell becomes the foreground. The panel signals a colour
 * chosen in the dialog, while the grid only stores the index and repaints, so its result has to be
 * read from it. Painting and hit testing in the grid share one cell geometry and cannot drift
 * apart.
 */
#include "shell/fenetres/controlescouleurs.h"

#include "shell/preferences.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace qv {

std::function<std::optional<QColor>(const QColor&, QWidget*)> TPanneauCouleur::ChoisirCouleur
    = [](const QColor& Depart, QWidget* Parent) -> std::optional<QColor> {
    const QColor choisie = QColorDialog::getColor(Depart, Parent);
    // A cancelled dialog gives an invalid colour, which becomes an empty answer here.
    if (!choisie.isValid())
        return std::nullopt;
    return choisie;
};

TPanneauCouleur::TPanneauCouleur(QWidget* Parent)
    : QFrame(Parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Without this the frame would not fill itself with the palette's Window colour, which is how
    // the colour shows.
    setAutoFillBackground(true);
    setFixedSize(56, 20);
    setCursor(Qt::PointingHandCursor);
    DefinirCouleur(0);
}

// Sends no signal: CouleurChangee follows only a choice made in the dialog.
void TPanneauCouleur::DefinirCouleur(TColor Valeur)
{
    couleur_ = Valeur;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VersQColor(Valeur));
    setPalette(palette);
}

void TPanneauCouleur::mouseReleaseEvent(QMouseEvent* Evenement)
{
    QFrame::mouseReleaseEvent(Evenement);
    // A press dragged off the panel before the release asks nothing.
    if (Evenement->button() != Qt::LeftButton || !rect().contains(Evenement->position().toPoint()))
        return;
    if (const std::optional<QColor> choisie = ChoisirCouleur(VersQColor(couleur_), window())) {
        DefinirCouleur(CouleurRVB(choisie->red(), choisie->green(), choisie->blue()));
        emit CouleurChangee();
    }
}

TGrilleCouleurs::TGrilleCouleurs(QWidget* Parent)
    : QWidget(Parent)
{
    setMinimumSize(sizeHint());
}

TColor TGrilleCouleurs::CouleurPremierPlan() const
{
    return CouleursGrilleStandard[size_t(index_)];
}

void TGrilleCouleurs::DefinirIndexPremierPlan(int Index)
{
    if (Index < 0 || Index >= int(CouleursGrilleStandard.size()))
        return;
    index_ = Index;
    update();
}

QRect TGrilleCouleurs::RectangleCellule(int Index) const
{
    // At the hinted size of 73 by 57 a cell is 18 by 14, and index 5 starts at (18, 14). The pixel
    // taken off leaves room for the last cells' outline, which drawRect draws one pixel further
    // right and down.
    const int largeur = (width() - 1) / 4;
    const int hauteur = (height() - 1) / 4;
    return {(Index % 4) * largeur, (Index / 4) * hauteur, largeur, hauteur};
}

int TGrilleCouleurs::CelluleEn(const QPoint& Position) const
{
    for (int i = 0; i < int(CouleursGrilleStandard.size()); ++i) {
        if (RectangleCellule(i).contains(Position))
            return i;
    }
    return -1;
}

void TGrilleCouleurs::paintEvent(QPaintEvent* Evenement)
{
    Q_UNUSED(Evenement);
    QPainter peintre(this);
    for (int i = 0; i < int(CouleursGrilleStandard.size()); ++i) {
        const QRect cellule = RectangleCellule(i);
        peintre.fillRect(cellule, VersQColor(CouleursGrilleStandard[size_t(i)]));
        peintre.setPen(Qt::gray);
        peintre.drawRect(cellule);
    }
    // The foreground cell carries "FG", drawn in a colour it shows on.
    const QRect choisie = RectangleCellule(index_);
    const QColor fond = VersQColor(CouleurPremierPlan());
    peintre.setPen(fond.lightness() > 128 ? Qt::black : Qt::white);
    peintre.drawRect(choisie.adjusted(1, 1, -1, -1));
    QFont petite = font();
    petite.setPixelSize(9);
    peintre.setFont(petite);
    peintre.drawText(choisie, Qt::AlignCenter, QStringLiteral("FG"));
}

void TGrilleCouleurs::mousePressEvent(QMouseEvent* Evenement)
{
    // A click beyond the cells gives -1, which is ignored, so the choice stays.
    if (Evenement->button() == Qt::LeftButton)
        DefinirIndexPremierPlan(CelluleEn(Evenement->position().toPoint()));
}

} // namespace qv
