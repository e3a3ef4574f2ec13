#include "platform/fenetres/listetextes.h"

#include <QScrollBar>

#include <algorithm>

namespace qv {

void TListeTextes::scrollTo(const QModelIndex& Index, ScrollHint Indice)
{
    QScrollBar* barre = horizontalScrollBar();
    const int avant = barre->value();
    QListWidget::scrollTo(Index, Indice);
    if (!Index.isValid())
        return;
    // The entry's own extent in the list's contents: its row starts where
    // it is drawn, its text takes what its delegate asks.
    const int debut = visualRect(Index).left() + barre->value();
    const int fin = debut + sizeHintForIndex(Index).width();
    const int largeur = viewport()->width();
    // Short, the whole entry in view; long, the view within it.
    const int gauche = std::min(debut, fin - largeur);
    const int droite = std::max(debut, fin - largeur);
    barre->setValue(std::clamp(avant, gauche, droite));
}

void TListeTextes::timerEvent(QTimerEvent* Evenement)
{
    // The view's auto-scroll while the mouse selects runs on a timer: up
    // and down it reaches more entries, sideways nothing but blank.
    const bool selection = state() == DragSelectingState;
    const int avant = horizontalScrollBar()->value();
    QListWidget::timerEvent(Evenement);
    if (selection)
        horizontalScrollBar()->setValue(avant);
}

void TListeTextes::mouseReleaseEvent(QMouseEvent* Evenement)
{
    QListWidget::mouseReleaseEvent(Evenement);
    // The view would go on scrolling while the pointer rests near an edge;
    // what the hold kept from scrolling sideways comes into view now.
    stopAutoScroll();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

} // namespace qv
