#include "platform/fenetres/taillefenetre.h"

#include <QByteArray>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#ifdef QV_AVEC_XCB
#include <xcb/xcb.h>
#endif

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
    // Where it was placed, at the size the program last gave it.
    QRect Place;
    std::optional<QPoint> Centre;
    // The frame and size it was placed with.
    QMargins Estime;
    QSize Taille;
    // The last look at it, and how many it was given.
    std::optional<VueCadre> Vue;
    int Tour = 0;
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

// None while the window manager has not drawn it.
QMargins CadreActuel(const QWidget* Fenetre)
{
    const QMargins cadre = Fenetre->windowHandle() ? Fenetre->windowHandle()->frameMargins() : QMargins();
    return CadreDessine(cadre) ? cadre : QMargins();
}

// Whose place is ours to keep: a work window, not a maximised or
// full-screen one, which is the window system's.
bool Placable(const QWidget* Fenetre)
{
    return Fenetre != nullptr && FenetreDeTravail(Fenetre)
           && !(Fenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

QScreen* EcranDe(const QWidget* Fenetre)
{
    QScreen* ecran = QGuiApplication::screenAt(Fenetre->geometry().center());
    return ecran != nullptr ? ecran : Fenetre->screen();
}

QPoint CentreZone(const QRect& Zone) { return {Zone.x() + Zone.width() / 2, Zone.y() + Zone.height() / 2}; }

// Where Qt centres a dialog: on its parent's window, or on the screen
// while that window is not shown (the opening wizard before the main
// window).
QPoint CentreDialogue(const QWidget* Fenetre, const QScreen& Ecran)
{
    const QWidget* parent = Fenetre->parentWidget() ? Fenetre->parentWidget()->window() : nullptr;
    if (parent != nullptr && parent->isVisible() && !parent->isMinimized())
        return parent->mapToGlobal(QPoint(parent->width() / 2, parent->height() / 2));
    return CentreZone(Ecran.availableGeometry());
}

void Appliquer(QWidget* Fenetre, const QRect& Client)
{
    if (Client == Fenetre->geometry())
        return;
    // Not a place nor a size the program chose: a dialog shown again is
    // centred again, and a reused one fitted to what it holds then.
    const bool deplacee = Fenetre->testAttribute(Qt::WA_Moved);
    const bool retaillee = Fenetre->testAttribute(Qt::WA_Resized);
    // A screen smaller than the window's least size: that size gives way,
    // or Qt would keep the window at it, its foot off the screen. A layout
    // that sets the least size itself would put it back at its next look.
    const QSize minimum = Fenetre->minimumSize();
    if (minimum.boundedTo(Client.size()) != minimum) {
        if (QLayout* disposition = Fenetre->layout(); disposition && disposition->sizeConstraint() == QLayout::SetMinimumSize)
            disposition->setSizeConstraint(QLayout::SetDefaultConstraint);
        Fenetre->setMinimumSize(minimum.boundedTo(Client.size()));
    }
    // The client's own geometry: Qt does not know the frame yet, so a
    // position given with the frame would be taken for the client's.
    Fenetre->setGeometry(Client);
    Fenetre->setAttribute(Qt::WA_Moved, deplacee);
    Fenetre->setAttribute(Qt::WA_Resized, retaillee);
}

} // namespace

bool CadreDessine(const QMargins& Cadre)
{
    // While the manager takes the window into its frame, Qt on X11 reports
    // for a moment a frame of negative sides.
    return !Cadre.isNull() && Cadre.left() >= 0 && Cadre.top() >= 0 && Cadre.right() >= 0 && Cadre.bottom() >= 0;
}

bool CadreEtabli(QSize Taille, const std::optional<VueCadre>& Precedente, const VueCadre& Vue)
{
    return CadreDessine(Vue.Cadre) && Vue.Client.size() == Taille && Precedente == Vue;
}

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

namespace {

const char* const kCentreEcran = "qvCentreEcran";

// Placed with its frame, or its top left frame corner at Coin when the
// program places it itself.
void Placer(QWidget* Fenetre, std::optional<QPoint> Coin)
{
    if (!Placable(Fenetre))
        return;
    QScreen* ecran = EcranDe(Fenetre);
    if (ecran == nullptr)
        return;
    const GenreCadre genre = Genre(Fenetre);
    const bool sansCadre = Fenetre->windowFlags() & Qt::FramelessWindowHint;
    // What Qt knows of a frame before the window is mapped is, on X11, the
    // frame of its last mapping, maybe maximised: the window waits for its
    // own all the same, and only that one is remembered.
    QMargins cadre = CadreActuel(Fenetre);
    if (cadre.isNull() && !sansCadre)
        cadre = EstimerCadre(genre, CadresVus());
    QRect client = Fenetre->geometry();
    if (Coin)
        client.moveTopLeft(*Coin + QPoint(cadre.left(), cadre.top()));
    // Qt centred it, but knew its frame no better: with none known it
    // takes one of 10 x 40 pixels and puts the dialog that much too high.
    std::optional<QPoint> centre;
    if (!Coin && !Fenetre->testAttribute(Qt::WA_Moved)) {
        if (Fenetre->property(kCentreEcran).toBool())
            centre = CentreZone(ecran->availableGeometry());
        else if (qobject_cast<QDialog*>(Fenetre))
            centre = CentreDialogue(Fenetre, *ecran);
    }
    const QRect place = PlacerDansZone(client, cadre, ecran->availableGeometry(), centre);
    Appliquer(Fenetre, place);
    if (Coin)
        Fenetre->setAttribute(Qt::WA_Moved);
    if (!Fenetre->isVisible())
        return;
    if (sansCadre)
        AttentesCadre().remove(Fenetre);
    else
        AttentesCadre().insert(Fenetre, {Fenetre, genre, place, centre, cadre, place.size(), std::nullopt, 0});
}

} // namespace

bool FenetreDeTravail(const QWidget* Fenetre)
{
    if (!Fenetre->isWindow())
        return false;
    switch (Fenetre->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

void GarderDansEcran(QWidget* Fenetre)
{
    Placer(Fenetre, std::nullopt);
}

void CentrerSurEcran(QWidget* Fenetre)
{
    Fenetre->setProperty(kCentreEcran, true);
}

void PlacerFenetre(QWidget* Fenetre, QPoint Coin)
{
    Placer(Fenetre, Coin);
}

namespace {

// How long a window and its frame stay as they are before they count:
// what Qt reports while the manager takes a window (an earlier place, an
// earlier size, the frame of either) lasts a few events, and the manager,
// on a busy machine, may still move the window some tens of milliseconds
// later.
constexpr int kDelaiCadre = 150;

void VoirCadre(QWidget* Fenetre, AttenteCadre& Attente);

// The windows whose frame counts and whose place is still the program's:
// the manager may move or resize them at any time (its late answers to
// the mapping or to the program's own requests, a screen that changes),
// and each time they are kept within the screen, until the user moves
// them or they hide.
struct SuiviCadre
{
    QPointer<QWidget> Fenetre;
};

QHash<const QWidget*, SuiviCadre>& SuivisCadre()
{
    static QHash<const QWidget*, SuiviCadre> suivis;
    return suivis;
}

// The window manager's hold on the keyboard. It moves or resizes a window
// for the user by every road (the frame dragged, Alt and a drag inside the
// window, its window menu's Move and the arrow keys) holding the keyboard
// until the user lets go, and the window of the program that had the keys
// is told as the hold starts and ends; its own moves (its placement, its
// answers to the program's requests) hold nothing. It may tell the window
// of such a move during the hold or only once it is over (openbox): where
// each window followed was as the hold started is kept, and looked for on
// the server as it ends.
struct PriseGestionnaire
{
    bool Tenue = false;
    // Where each window followed was as the hold started, in the server's
    // pixels.
    QHash<const QWidget*, std::pair<QPointer<QWidget>, QRect>> Places;
};

PriseGestionnaire& Prise()
{
    static PriseGestionnaire prise;
    return prise;
}

#ifdef QV_AVEC_XCB
// Where the X server has the window's client area, in its own pixels;
// none off X11.
std::optional<QRect> PlaceServeur(const QWidget* Fenetre)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || Fenetre->internalWinId() == 0)
        return std::nullopt;
    xcb_connection_t* connexion = x11->connection();
    const auto fenetre = xcb_window_t(Fenetre->internalWinId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometrie(
        xcb_get_geometry_reply(connexion, xcb_get_geometry(connexion, fenetre), nullptr), &free);
    if (!geometrie)
        return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> coin(
        xcb_translate_coordinates_reply(connexion, xcb_translate_coordinates(connexion, fenetre, geometrie->root, 0, 0),
                                        nullptr),
        &free);
    if (!coin)
        return std::nullopt;
    return QRect(coin->dst_x, coin->dst_y, geometrie->width, geometrie->height);
}

// Where the window's client area was at the last event of the server Qt
// handled, in the server's pixels: as the hold started, however late the
// program hears of it (the server's place may be the user's already).
QRect PlaceConnue(const QWidget* Fenetre)
{
    const qreal echelle = Fenetre->devicePixelRatioF();
    const QRect client = Fenetre->geometry();
    return {QPoint(qRound(client.x() * echelle), qRound(client.y() * echelle)),
            QSize(qRound(client.width() * echelle), qRound(client.height() * echelle))};
}

void CommencerPrise()
{
    PriseGestionnaire& prise = Prise();
    prise.Tenue = true;
    for (const SuiviCadre& suivi : SuivisCadre())
        if (suivi.Fenetre && !prise.Places.contains(suivi.Fenetre))
            prise.Places.insert(suivi.Fenetre, {suivi.Fenetre, PlaceConnue(suivi.Fenetre)});
}

// The hold over: a window the server has elsewhere than as it started
// (whether the program has heard of it yet or not) was moved or resized by
// the user, and its place is the user's.
void FinirPrise()
{
    PriseGestionnaire& prise = Prise();
    prise.Tenue = false;
    const auto places = std::exchange(prise.Places, {});
    for (const auto& [fenetre, place] : places) {
        const auto suivi = SuivisCadre().find(fenetre.data());
        if (fenetre && suivi != SuivisCadre().end() && suivi->Fenetre == fenetre)
            if (const std::optional<QRect> maintenant = PlaceServeur(fenetre); maintenant && *maintenant != place)
                SuivisCadre().erase(suivi);
    }
}
#endif

// Within the screen with the frame Cadre it has now, where that frame
// overflows it: neither centred nor otherwise moved. The place it is
// given, or none when it fits.
std::optional<QRect> TenirDansEcran(QWidget* Fenetre, const QMargins& Cadre)
{
    QScreen* ecran = EcranDe(Fenetre);
    if (ecran == nullptr || ecran->availableGeometry().contains(Fenetre->geometry().marginsAdded(Cadre)))
        return std::nullopt;
    const QRect place = PlacerDansZone(Fenetre->geometry(), Cadre, ecran->availableGeometry(), std::nullopt);
    Appliquer(Fenetre, place);
    return place;
}

// The window where it is now, with the frame Qt reports for it, drawn or not.
VueCadre VueActuelle(const QWidget* Fenetre)
{
    return {Fenetre->geometry(), Fenetre->windowHandle() ? Fenetre->windowHandle()->frameMargins() : QMargins()};
}

// A look at a window whose place is the program's: Qt does not always
// tell the window with an event of a frame that grows or of a late move by
// the manager, only updates what it reports of it.
void RevoirSuivi(QWidget* Fenetre)
{
    QHash<const QWidget*, SuiviCadre>& suivis = SuivisCadre();
    const auto trouve = suivis.find(Fenetre);
    if (trouve == suivis.end() || trouve->Fenetre != Fenetre)
        return;
    if (!Placable(Fenetre) || !Fenetre->isVisible()) {
        suivis.erase(trouve);
        return;
    }
    if (const QMargins cadre = CadreActuel(Fenetre); !cadre.isNull())
        TenirDansEcran(Fenetre, cadre);
    QTimer::singleShot(kDelaiCadre, Fenetre, [Fenetre] { RevoirSuivi(Fenetre); });
}

// The look a window waiting for its frame is given once it has stayed as
// it was: when nothing changed meanwhile, its frame counts.
void ConfirmerCadre(QWidget* Fenetre, int Tour)
{
    QHash<const QWidget*, AttenteCadre>& attentes = AttentesCadre();
    const auto trouvee = attentes.find(Fenetre);
    if (trouvee == attentes.end() || trouvee->Fenetre != Fenetre || trouvee->Tour != Tour)
        return;
    const VueCadre vue = VueActuelle(Fenetre);
    if (!Placable(Fenetre)) {
        attentes.erase(trouvee);
        return;
    }
    if (!CadreEtabli(trouvee->Place.size(), trouvee->Vue, vue)) {
        VoirCadre(Fenetre, *trouvee);
        return;
    }
    const AttenteCadre attente = *trouvee;
    attentes.erase(trouvee);
    RetenirCadre(attente.Genre, vue.Cadre);
    SuivisCadre().insert(Fenetre, {Fenetre});
    QTimer::singleShot(kDelaiCadre, Fenetre, [Fenetre] { RevoirSuivi(Fenetre); });
    QScreen* ecran = EcranDe(Fenetre);
    if (ecran == nullptr)
        return;
    // Placed at its size with the frame it has, it was centred right: it is
    // only kept within the screen, where the manager may have pushed it.
    const bool estimeJuste = vue.Cadre == attente.Estime && attente.Place.size() == attente.Taille;
    // Moved by the program since, which places it itself.
    const std::optional<QPoint> centre =
        estimeJuste || Fenetre->testAttribute(Qt::WA_Moved) ? std::nullopt : attente.Centre;
    Appliquer(Fenetre,
              ReplacerCadreConnu(Fenetre->geometry(), attente.Place, centre, vue.Cadre, ecran->availableGeometry()));
}

// A new look at the window: at its size and with a frame, it is given
// another once it has stayed so for a while.
void VoirCadre(QWidget* Fenetre, AttenteCadre& Attente)
{
    const VueCadre vue = VueActuelle(Fenetre);
    if (Attente.Vue == vue)
        return;
    Attente.Vue = vue;
    const int tour = ++Attente.Tour;
    if (!CadreDessine(vue.Cadre) || vue.Client.size() != Attente.Place.size())
        return;
    // Its frame has come: where the window was placed goes within the
    // screen with it at once. Where Qt reports the window meanwhile may be
    // a place of a moment; the frame counts, and a dialog is centred with
    // it, once it has stayed so.
    if (QScreen* ecran = EcranDe(Fenetre);
        ecran != nullptr && !ecran->availableGeometry().contains(Attente.Place.marginsAdded(vue.Cadre))) {
        Attente.Place = PlacerDansZone(Attente.Place, vue.Cadre, ecran->availableGeometry(), Attente.Centre);
        Appliquer(Fenetre, Attente.Place);
        Attente.Vue = VueActuelle(Fenetre);
    }
    QTimer::singleShot(kDelaiCadre, Fenetre, [Fenetre, tour] { ConfirmerCadre(Fenetre, tour); });
}

// Whether the window system reports a move or resize of Fenetre that the
// user made: one that comes while the manager holds the keyboard, or one
// that comes with the pointer on its frame (its title bar, a border), not
// inside the window, from a manager that holds nothing while the user
// drags the frame and tells the window all along the drag. The manager's
// own moves (its placement, its answers to the program's requests) come
// wherever the pointer is, inside a dialog that opened under it too. A
// frame is only the user's to drag once it counts: the moves before are
// the manager's placement of the window it maps.
bool DeplaceeParLUtilisateur(const QWidget* Fenetre, const QMargins& Cadre)
{
    if (Prise().Tenue)
        return true;
    const QPoint pointeur = QCursor::pos();
    return Fenetre->geometry().marginsAdded(Cadre).contains(pointeur) && !Fenetre->geometry().contains(pointeur);
}

// A window whose frame counts, moved or resized by the window system
// since: kept within the screen, unless the user moved it, after which its
// place is the user's until it is shown again.
void SuivreCadre(QWidget* Fenetre, const QEvent& Evenement)
{
    QHash<const QWidget*, SuiviCadre>& suivis = SuivisCadre();
    const auto trouve = suivis.find(Fenetre);
    if (trouve == suivis.end())
        return;
    if (trouve->Fenetre != Fenetre || !Placable(Fenetre)) {
        suivis.erase(trouve);
        return;
    }
    if ((Evenement.type() != QEvent::Move && Evenement.type() != QEvent::Resize) || !Evenement.spontaneous())
        return;
    const QMargins cadre = CadreActuel(Fenetre);
    if (cadre.isNull())
        return;
    if (DeplaceeParLUtilisateur(Fenetre, cadre)) {
        suivis.erase(trouve);
        return;
    }
    TenirDansEcran(Fenetre, cadre);
}

} // namespace

void CadreConnu(QWidget* Fenetre, const QEvent& Evenement)
{
    if (!SuivisCadre().isEmpty())
        SuivreCadre(Fenetre, Evenement);
    QHash<const QWidget*, AttenteCadre>& attentes = AttentesCadre();
    if (attentes.isEmpty())
        return;
    const auto trouvee = attentes.find(Fenetre);
    if (trouvee == attentes.end())
        return;
    // Another widget at the address of one destroyed while it waited; or
    // one maximised, full-screen or minimised meanwhile, the window
    // system's then, whose frame tells nothing of the others' (a maximised
    // one has no side or bottom border), even should Qt report it for a
    // moment in its earlier state.
    if (trouvee->Fenetre != Fenetre || !Placable(Fenetre)) {
        attentes.erase(trouvee);
        return;
    }
    // Grown or shrunk by the program since (a layout that grows with a
    // text): the size its frame is now awaited at. The window system's
    // resizes are spontaneous.
    if (Evenement.type() == QEvent::Resize && !Evenement.spontaneous())
        trouvee->Place.setSize(Fenetre->size());
    VoirCadre(Fenetre, *trouvee);
}

void EvenementNatif(const QByteArray& Type, void* Message)
{
#ifdef QV_AVEC_XCB
    if (Type != "xcb_generic_event_t")
        return;
    const auto* evenement = static_cast<const xcb_generic_event_t*>(Message);
    const uint8_t type = evenement->response_type & ~0x80;
    if (type != XCB_FOCUS_IN && type != XCB_FOCUS_OUT)
        return;
    // FocusIn and FocusOut share their layout.
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(evenement);
    // Told only because the pointer is over the window, the keys elsewhere.
    if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
    if (type == XCB_FOCUS_OUT ? focus->mode == XCB_NOTIFY_MODE_GRAB : focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) {
        // Taken from the window that had the keys, or the keys given to a
        // window while taken.
        CommencerPrise();
    } else if (type == XCB_FOCUS_IN && focus->mode == XCB_NOTIFY_MODE_GRAB) {
        // Taken by a window of the program (a menu of its own), not by
        // the manager.
        Prise() = {};
    } else if ((type == XCB_FOCUS_IN || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) && Prise().Tenue) {
        // Given back, or the keys gone elsewhere meanwhile, where the
        // program hears no more of that hold.
        FinirPrise();
    }
#else
    Q_UNUSED(Type);
    Q_UNUSED(Message);
#endif
}

void OublierAttenteCadre(QWidget* Fenetre)
{
    AttentesCadre().remove(Fenetre);
    SuivisCadre().remove(Fenetre);
}

void OublierCadresVus()
{
    CadresVus().clear();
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
