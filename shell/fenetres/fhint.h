#pragma once
// The balloon hint: a rounded rectangle with a tail pointing at a control,
// a child of the window it explains, shown above its siblings without
// taking the focus. It has no behaviour of its own: the caller keeps it in
// a list and takes it down with EffacerBulles (after a delay on the
// program's timer when it must vanish by itself).
#include "base/servicesfenetres.h"
#include "shell/geometriebulle.h"

#include <QStringList>
#include <QWidget>

class QLabel;

namespace qv {

class TFHint : public QWidget
{
    Q_OBJECT
public:
    // Direction 1..8 is the tail's direction; with Relatif false the balloon's
    // corner is X, Y of the owner's client area, otherwise it sits next to
    // Control. PointeX places the tip of an upward tail (-1: the control's
    // centre). Without an owner the balloon goes in the control's window.
    static void AfficherBulle(QWidget* Control, int Direction, const QStringList& Lignes, QWidget* Proprietaire,
                              ListeBulles& Liste, bool Relatif, int X, int Y, int PointeX);
    // Frees each balloon of Liste (those already gone are skipped), then empties it.
    static void EffacerBulles(ListeBulles& Liste);

    const GeometrieBulle& Geometrie() const { return geometrie_; }
    QLabel* Label1 = nullptr;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TFHint(QWidget* Proprietaire, const QStringList& Lignes, const GeometrieBulle& Geometrie);

    GeometrieBulle geometrie_;
};

// The balloons of the help buttons of the windows that explain themselves.
extern ListeBulles BullesAide;

} // namespace qv
