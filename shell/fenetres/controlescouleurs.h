#pragma once
// The two colour controls of the preferences: a panel that shows a colour
// and asks for another on a click, and a grid of the sixteen standard
// colours whose clicked cell is the foreground colour.
#include "platform/couleurs.h"

#include <QColor>
#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

namespace qv {

class TPanneauCouleur : public QFrame
{
    Q_OBJECT
public:
    explicit TPanneauCouleur(QWidget* Parent = nullptr);

    TColor Couleur() const { return couleur_; }
    void DefinirCouleur(TColor Couleur);

    // The colour dialog, preset to the panel's colour; nothing when the user
    // cancels. Tests put their answer in its place.
    static std::function<std::optional<QColor>(const QColor& Depart, QWidget* Parent)> ChoisirCouleur;

signals:
    void CouleurChangee();

protected:
    void mouseReleaseEvent(QMouseEvent* Evenement) override;

private:
    TColor couleur_ = 0;
};

class TGrilleCouleurs : public QWidget
{
    Q_OBJECT
public:
    explicit TGrilleCouleurs(QWidget* Parent = nullptr);

    int IndexPremierPlan() const { return index_; }
    TColor CouleurPremierPlan() const;
    void DefinirIndexPremierPlan(int Index);
    // The cell under a point of the widget, -1 outside.
    int CelluleEn(const QPoint& Position) const;
    QRect RectangleCellule(int Index) const;

    QSize sizeHint() const override { return {4 * 18 + 1, 4 * 14 + 1}; }

protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;

private:
    int index_ = 0;
};

} // namespace qv
