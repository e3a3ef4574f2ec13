#include "platform/fenetres/taillefenetre.h"

#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>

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
