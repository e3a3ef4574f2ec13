#pragma once
// The image a council view draws its chart on: a white picture of the
// widget's size, drawn again by the view's drawer whenever it is asked to
// or the widget changes size.
#include <QImage>
#include <QWidget>

#include <functional>

namespace qv {

class TCanevas;

class TZoneGraphe : public QWidget
{
    Q_OBJECT

public:
    explicit TZoneGraphe(QWidget* Parent = nullptr);

    // Draws on the screen canvas of a picture of that size.
    std::function<void(const QSize& Taille, TCanevas& Canevas)> Dessiner;

    // The view's resize handler; without one the zone redraws itself.
    std::function<void()> QuandRedimensionne;

    // A fresh white picture, then the drawer; the widget repaints.
    void Redessiner();
    // White, nothing drawn.
    void Effacer();
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

private:
    QImage image_;
};

} // namespace qv
