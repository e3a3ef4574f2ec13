/*
 * Draws the chart into an off-screen image that paintEvent merely copies, so an ordinary repaint
 * does not run the drawer; Redessiner does.
 */
#include "council/fenetres/zonegraphe.h"

#include "base/fichieroptions.h"
#include "printing/canevas.h"

#include <QPainter>
#include <QResizeEvent>

namespace qv {

TZoneGraphe::TZoneGraphe(QWidget* Parent)
    : QWidget(Parent)
{
    setMinimumSize(200, 150);
}

void TZoneGraphe::Effacer()
{
    // At least 1 x 1, because QPainter cannot begin on a null image: a 0 x 150 widget gets 1 x
    // 150.
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    update();
}

void TZoneGraphe::Redessiner()
{
    Effacer();
    if (Dessiner) {
        QPainter peintre(&image_);
        TCanevas canevas(peintre);
        canevas.SetPolice(Options.PoliceImpression);
        canevas.SetTaillePolice(8);
        Dessiner(image_.size(), canevas);
    }
    update();
}

void TZoneGraphe::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), Qt::white);
    peintre.drawImage(0, 0, image_);
}

void TZoneGraphe::resizeEvent(QResizeEvent* Evenement)
{
    QWidget::resizeEvent(Evenement);
    // The handler replaces the redraw, so image_ keeps its old size until Redessiner or Effacer is
    // called.
    if (QuandRedimensionne)
        QuandRedimensionne();
    else
        Redessiner();
}

} // namespace qv
