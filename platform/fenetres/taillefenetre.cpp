#include "platform/fenetres/taillefenetre.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace qv {

namespace {

// What the layout needs at the window's width, wrapped texts included.
QSize Besoin(QWidget* Fenetre, QLayout* Disposition, int Largeur)
{
    Disposition->activate();
    QSize besoin = Disposition->totalMinimumSize();
    if (Disposition->hasHeightForWidth())
        besoin.setHeight(std::max(besoin.height(), Disposition->totalHeightForWidth(std::max(Largeur, besoin.width()))));
    return besoin.expandedTo(Fenetre->minimumSize());
}

} // namespace

void TaillerFenetre(QWidget* Fenetre, QSize Dessin)
{
    QLayout* disposition = Fenetre->layout();
    if (!disposition) {
        Fenetre->resize(Dessin);
        return;
    }
    disposition->setSizeConstraint(QLayout::SetMinimumSize);
    Fenetre->resize(Dessin.expandedTo(Besoin(Fenetre, disposition, Dessin.width())));
}

void RetaillerFenetre(QWidget* Fenetre)
{
    QLayout* disposition = Fenetre->layout();
    if (!disposition)
        return;
    Fenetre->resize(Fenetre->size().expandedTo(Besoin(Fenetre, disposition, Fenetre->width())));
}

void GarderDansEcran(QWidget* Fenetre)
{
    if (Fenetre == nullptr || !Fenetre->isWindow())
        return;
    switch (Fenetre->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default:
        // Menus, lists of a combo box, tips: Qt places them itself.
        return;
    }
    if (Fenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    QScreen* ecran = QGuiApplication::screenAt(Fenetre->geometry().center());
    if (ecran == nullptr)
        ecran = Fenetre->screen();
    if (ecran == nullptr)
        return;
    // The frame is known once the window system has drawn one; before that,
    // the frame of a window of ours already on screen stands for it.
    QMargins cadre = Fenetre->windowHandle() ? Fenetre->windowHandle()->frameMargins() : QMargins();
    if (cadre.isNull())
        for (const QWidget* autre : {Fenetre->parentWidget() ? Fenetre->parentWidget()->window() : nullptr,
                                     static_cast<QWidget*>(QApplication::activeWindow())})
            if (autre != nullptr && autre != Fenetre && autre->windowHandle() && autre->isVisible()) {
                cadre = autre->windowHandle()->frameMargins();
                break;
            }
    const QRect zone = ecran->availableGeometry().marginsRemoved(cadre);
    if (zone.isEmpty())
        return;
    if (Fenetre->width() > zone.width() || Fenetre->height() > zone.height())
        Fenetre->resize(Fenetre->size().boundedTo(zone.size()));
    QRect place = Fenetre->geometry();
    if (place.right() > zone.right())
        place.moveRight(zone.right());
    if (place.bottom() > zone.bottom())
        place.moveBottom(zone.bottom());
    if (place.left() < zone.left())
        place.moveLeft(zone.left());
    if (place.top() < zone.top())
        place.moveTop(zone.top());
    if (place.topLeft() != Fenetre->geometry().topLeft()) {
        // Not a place the user chose: a dialog shown again is centred again.
        const bool deplacee = Fenetre->testAttribute(Qt::WA_Moved);
        Fenetre->move(place.topLeft() - QPoint(cadre.left(), cadre.top()));
        Fenetre->setAttribute(Qt::WA_Moved, deplacee);
    }
}

void EcrireEtiquette(QLabel* Etiquette, const QString& Texte)
{
    Etiquette->setText(Texte);
    Etiquette->resize(Etiquette->size().expandedTo(Etiquette->sizeHint()));
}

void ElargirListe(QListWidget* Liste)
{
    const int largeur = Liste->sizeHintForColumn(0) + 2 * Liste->frameWidth() +
                        Liste->verticalScrollBar()->sizeHint().width();
    Liste->setMinimumWidth(std::max(Liste->minimumWidth(), largeur));
    if (Liste->window() != Liste)
        RetaillerFenetre(Liste->window());
}

} // namespace qv
