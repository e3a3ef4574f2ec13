#pragma once
// A list of texts of which some may be wider than the list. Its rows are
// all as wide as its longest entry, so the list's own scrolling would leave
// a short entry chosen as a blank band: a click near a side edge, where the
// mouse always moves a little, drags the list sideways while the button is
// down, and choosing an entry, by a click or by the keys, brings back only
// its row, never its text. Here the list never scrolls sideways by itself
// while the mouse selects, nor scrolls on once the button is up; choosing
// an entry scrolls it sideways just as far as that entry's own text needs
// to be in view, keeping where the user scrolled to read a long one.
#include <QListWidget>

namespace qv {

class TListeTextes : public QListWidget
{
    Q_OBJECT

public:
    using QListWidget::QListWidget;
    void scrollTo(const QModelIndex& Index, ScrollHint Indice = EnsureVisible) override;

protected:
    void timerEvent(QTimerEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
};

} // namespace qv
