#include "platform/fenetres/taillefenetre.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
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

namespace {

// A window of ours waiting for its window manager's frame.
struct AttenteCadre
{
    QPointer<QWidget> Fenetre;
    GenreCadre Genre;
    QRect Place;
    std::optional<QPoint> Centre;
};

QHash<const QWidget*, AttenteCadre>& AttentesCadre()
{
    static QHash<const QWidget*, AttenteCadre> attentes;
    return attentes;
}

// The latest frame seen of each kind, the latest first.
QList<CadreVu>& CadresVus()
{
    static QList<CadreVu> vus;
    return vus;
}

void RetenirCadre(GenreCadre Genre, const QMargins& Marges)
{
    QList<CadreVu>& vus = CadresVus();
    vus.removeIf([Genre](const CadreVu& Vu) { return Vu.Genre == Genre; });
    vus.prepend({Genre, Marges});
}

GenreCadre Genre(const QWidget* Fenetre)
{
    const QSize minimum = Fenetre->minimumSize();
    return {Fenetre->windowType() == Qt::Tool, !minimum.isEmpty() && minimum == Fenetre->maximumSize()};
}

// None while the window manager has not drawn it. While the manager takes
// the window into its frame, Qt on X11 reports for a moment a frame of
// negative sides, which is none either.
QMargins CadreActuel(const QWidget* Fenetre)
{
    const QMargins cadre = Fenetre->windowHandle() ? Fenetre->windowHandle()->frameMargins() : QMargins();
    if (cadre.left() < 0 || cadre.top() < 0 || cadre.right() < 0 || cadre.bottom() < 0)
        return {};
    return cadre;
}

// Whose place is ours to keep: not a menu, a list or a tip, which Qt
// places itself, nor a maximised or full-screen window, which is the
// window system's.
bool Placable(const QWidget* Fenetre)
{
    if (Fenetre == nullptr || !Fenetre->isWindow())
        return false;
    switch (Fenetre->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        break;
    default:
        return false;
    }
    return !(Fenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QScreen* EcranDe(const QWidget* Fenetre)
{
    QScreen* ecran = QGuiApplication::screenAt(Fenetre->geometry().center());
    return ecran != nullptr ? ecran : Fenetre->screen();
}

// Where Qt centres a dialog: on its parent's window, or on the screen
// while that window is not shown (the opening wizard before the main
// window).
QPoint CentreDialogue(const QWidget* Fenetre, const QScreen& Ecran)
{
    const QWidget* parent = Fenetre->parentWidget() ? Fenetre->parentWidget()->window() : nullptr;
    if (parent != nullptr && parent->isVisible() && !parent->isMinimized())
        return parent->mapToGlobal(QPoint(parent->width() / 2, parent->height() / 2));
    const QRect zone = Ecran.availableGeometry();
    return {zone.x() + zone.width() / 2, zone.y() + zone.height() / 2};
}

void Appliquer(QWidget* Fenetre, const QRect& Client)
{
    if (Client == Fenetre->geometry())
        return;
    // Not a place the user chose: a dialog shown again is centred again.
    const bool deplacee = Fenetre->testAttribute(Qt::WA_Moved);
    // The client's own geometry: Qt does not know the frame yet, so a
    // position given with the frame would be taken for the client's.
    Fenetre->setGeometry(Client);
    Fenetre->setAttribute(Qt::WA_Moved, deplacee);
}

} // namespace

QMargins EstimerCadre(GenreCadre Genre, const QList<CadreVu>& Vus)
{
    for (const CadreVu& vu : Vus)
        if (vu.Genre == Genre)
            return vu.Marges;
    return Vus.isEmpty() ? QMargins() : Vus.front().Marges;
}

QRect PlacerDansZone(QRect Client, const QMargins& Cadre, const QRect& Zone, std::optional<QPoint> Centre)
{
    const QRect zone = Zone.marginsRemoved(Cadre);
    if (zone.isEmpty())
        return Client;
    Client.setSize(Client.size().boundedTo(zone.size()));
    if (Centre)
        Client.moveTopLeft(*Centre - QPoint(Client.width() / 2, Client.height() / 2));
    if (Client.right() > zone.right())
        Client.moveRight(zone.right());
    if (Client.bottom() > zone.bottom())
        Client.moveBottom(zone.bottom());
    if (Client.left() < zone.left())
        Client.moveLeft(zone.left());
    if (Client.top() < zone.top())
        Client.moveTop(zone.top());
    return Client;
}

QRect ReplacerCadreConnu(const QRect& Client, const QRect& Place, std::optional<QPoint> Centre, const QMargins& Cadre,
                         const QRect& Zone)
{
    // Moved since by the window manager or the user: only kept within the screen.
    const bool immobile = Client.topLeft() == Place.topLeft();
    return PlacerDansZone(Client, Cadre, Zone, immobile ? Centre : std::nullopt);
}

void GarderDansEcran(QWidget* Fenetre)
{
    if (!Placable(Fenetre))
        return;
    QScreen* ecran = EcranDe(Fenetre);
    if (ecran == nullptr)
        return;
    const GenreCadre genre = Genre(Fenetre);
    const bool sansCadre = Fenetre->windowFlags() & Qt::FramelessWindowHint;
    QMargins cadre = CadreActuel(Fenetre);
    const bool attendre = cadre.isNull() && !sansCadre;
    if (attendre)
        cadre = EstimerCadre(genre, CadresVus());
    else if (!cadre.isNull())
        RetenirCadre(genre, cadre);
    // Qt centred it, but knew its frame no better: with none known it
    // takes one of 10 x 40 pixels and puts the dialog that much too high.
    std::optional<QPoint> centre;
    if (qobject_cast<QDialog*>(Fenetre) && !Fenetre->testAttribute(Qt::WA_Moved))
        centre = CentreDialogue(Fenetre, *ecran);
    const QRect place = PlacerDansZone(Fenetre->geometry(), cadre, ecran->availableGeometry(), centre);
    Appliquer(Fenetre, place);
    if (attendre)
        AttentesCadre().insert(Fenetre, {Fenetre, genre, place, centre});
    else
        AttentesCadre().remove(Fenetre);
}

void CadreConnu(QWidget* Fenetre)
{
    QHash<const QWidget*, AttenteCadre>& attentes = AttentesCadre();
    if (attentes.isEmpty())
        return;
    const auto trouvee = attentes.find(Fenetre);
    if (trouvee == attentes.end())
        return;
    // Another widget at the address of one destroyed while it waited.
    if (trouvee->Fenetre != Fenetre) {
        attentes.erase(trouvee);
        return;
    }
    const QMargins cadre = CadreActuel(Fenetre);
    if (cadre.isNull())
        return;
    const AttenteCadre attente = *trouvee;
    attentes.erase(trouvee);
    RetenirCadre(attente.Genre, cadre);
    QScreen* ecran = EcranDe(Fenetre);
    if (!Placable(Fenetre) || ecran == nullptr)
        return;
    // Moved by the program since, which places it itself.
    const std::optional<QPoint> centre = Fenetre->testAttribute(Qt::WA_Moved) ? std::nullopt : attente.Centre;
    Appliquer(Fenetre, ReplacerCadreConnu(Fenetre->geometry(), attente.Place, centre, cadre, ecran->availableGeometry()));
}

void OublierAttenteCadre(QWidget* Fenetre)
{
    AttentesCadre().remove(Fenetre);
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
