#pragma once
// What the window-manager tests read of the X server: where it has a
// window, which window it holds active and in which order it stacks them,
// and a wait until a window's frame has settled or the manager has done
// what it was asked; and the mouse and the keyboard worked as the user
// works them, through the X server.
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#ifdef QV_AVEC_XCB
#include <cstring>
#include <xcb/xcb.h>
#endif
#ifdef QV_AVEC_XTEST
#include <xcb/xtest.h>
#endif

namespace qvtest {

// A window's client area as the X server has it, not as Qt believes it.
inline QRect ClientServeur(const QWidget& Fenetre)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(Fenetre.winId())});
    if (!xwininfo.waitForFinished(5000))
        return {};
    int x = 0, y = 0, l = 0, h = 0;
    for (const QByteArray& ligne : xwininfo.readAllStandardOutput().split('\n')) {
        const QByteArray valeur = ligne.mid(ligne.indexOf(':') + 1).trimmed();
        if (ligne.contains("Absolute upper-left X"))
            x = valeur.toInt();
        else if (ligne.contains("Absolute upper-left Y"))
            y = valeur.toInt();
        else if (ligne.trimmed().startsWith("Width:"))
            l = valeur.toInt();
        else if (ligne.trimmed().startsWith("Height:"))
            h = valeur.toInt();
    }
    return {x, y, l, h};
}

// Until the window manager has framed the window and nothing moves any
// more, for a bounded time: a failure, saying where the window was, if it
// never settles.
inline ::testing::AssertionResult AttendreCadre(const QWidget& Fenetre)
{
    QRect avant;
    QMargins cadreAvant;
    int stable = 0;
    if (QTest::qWaitFor(
            [&] {
                const QMargins cadre = Fenetre.windowHandle() ? Fenetre.windowHandle()->frameMargins() : QMargins();
                const QRect place = Fenetre.geometry();
                const bool pareil = Fenetre.isVisible() && !cadre.isNull() && place == avant && cadre == cadreAvant;
                stable = pareil ? stable + 1 : 0;
                avant = place;
                cadreAvant = cadre;
                // Longer than the program waits before it takes a frame.
                return stable >= 30;
            },
            5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "le cadre ne se pose pas : " << ::testing::PrintToString(avant)
                                         << (Fenetre.isVisible() ? " visible" : " cachée") << ", cadre "
                                         << cadreAvant.left() << ',' << cadreAvant.top() << ','
                                         << cadreAvant.right() << ',' << cadreAvant.bottom();
}

// A rectangle as the messages give it: its top left and its size.
inline std::string Texte(const QRect& Rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(Rect.x()).arg(Rect.y()).arg(Rect.width()).arg(Rect.height()).toStdString();
}

// Until the window shows with its frame whole within its screen's
// available area and the X server has it where Qt does: what the user sees
// once the manager and the program are done with it, however late either
// is. A failure, saying where it was, if it never does.
inline ::testing::AssertionResult AttendreDansEcran(const QWidget& Fenetre)
{
    QRect cadre, serveur;
    if (QTest::qWaitFor(
            [&] {
                const QMargins marges = Fenetre.windowHandle() ? Fenetre.windowHandle()->frameMargins() : QMargins();
                cadre = Fenetre.geometry().marginsAdded(marges);
                if (!Fenetre.isVisible() || marges.isNull() ||
                    !Fenetre.screen()->availableGeometry().contains(cadre))
                    return false;
                serveur = ClientServeur(Fenetre);
                return serveur == Fenetre.geometry();
            },
            5000))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "hors de l'écran : cadre " << Texte(cadre) << ", client au serveur "
                                         << Texte(serveur)
                                         << (Fenetre.isVisible() ? " visible" : " cachée");
}

// The mouse, moved and pressed through the X server as the user's hand
// does it: the window manager takes it as the user's, a click on a window
// to bring it to the front or a drag of its frame, which it never refuses
// as it may refuse a program's request. None without the server's test
// extension: the tests that need it skip.
class Souris
{
public:
    static bool Disponible()
    {
#ifdef QV_AVEC_XTEST
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            return false;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x11->connection(), &xcb_test_id);
        return extension != nullptr && extension->present;
#else
        return false;
#endif
    }

    // A left click at Point (global), the pointer then put back.
    static void Cliquer(QPoint Point)
    {
        Aller(Point);
        Bouton(true);
        Bouton(false);
        Garer();
    }

    // The left button (or button Numero) pressed at De on a window's frame
    // (inside it with Alt held) and the pointer taken to A, as the user's
    // hand does it: it moves on a little at a time until the manager is
    // seen to drag the window (a manager that is behind takes the motions
    // it finds waiting as one, which only starts the drag), then to A, and
    // lets go once the window is there. Coin tells where the X server has
    // the window's corner that follows the pointer. The pointer is left at
    // A; false if the window did not follow.
    // Avant, when given, runs once the window is there, before the button
    // is let go.
    static bool Tirer(QPoint De, QPoint A, const std::function<QPoint()>& Coin, uint8_t Numero = 1,
                      const std::function<void()>& Avant = {})
    {
        const QPoint depart = Coin();
        Aller(De);
        Bouton(true, Numero);
        bool suit = false;
        for (int pas = 1; pas <= 40 && !suit; ++pas) {
            Aller(De + (A - De) * pas / 200);
            suit = QTest::qWaitFor([&] { return Coin() != depart; }, 250);
        }
        Aller(A);
        const bool arrivee = suit && QTest::qWaitFor([&] { return Coin() == depart + (A - De); }, 5000);
        if (arrivee && Avant)
            Avant();
        Bouton(false, Numero);
        return arrivee;
    }

    // The pointer where the server puts it at its start, the screen's
    // centre, where the tests' windows have no frame.
    static void Garer()
    {
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        Aller(ecran.center());
    }

#ifdef QV_AVEC_XTEST
    // The pointer taken to Point (global), the left button left as it is.
    static void Aller(QPoint Point) { Envoyer(XCB_MOTION_NOTIFY, 0, Point); }
    // The left button (or button Numero) pressed or let go where the
    // pointer is.
    static void Bouton(bool Appuye, uint8_t Numero = 1)
    {
        Envoyer(Appuye ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, Numero, {});
    }

    // An event as the user's hand makes it, done by the server before the
    // test goes on.
    static void Envoyer(uint8_t Type, uint8_t Detail, QPoint Point)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            return;
        xcb_connection_t* connexion = x11->connection();
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        xcb_test_fake_input(connexion, Type, Detail, XCB_CURRENT_TIME, racine, int16_t(Point.x()), int16_t(Point.y()),
                            0);
        free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    }
#else
    static void Aller(QPoint) {}
    static void Bouton(bool, uint8_t = 1) {}
#endif
};

#ifdef QV_AVEC_XTEST
// Keysyms the tests type (X11/keysymdef.h).
constexpr uint32_t kAltGauche = 0xffe9;
constexpr uint32_t kEspace = 0x20;
constexpr uint32_t kEntree = 0xff0d;
constexpr uint32_t kDroite = 0xff53;

// The keyboard, typed on through the X server as the user does: the
// window manager's bindings (Alt+Space for the window's menu) answer it.
// Available where the mouse is.
class Clavier
{
public:
    // The key of the keysym Symbole pressed or let go.
    static void Touche(uint32_t Symbole, bool Appuyee)
    {
        Souris::Envoyer(Appuyee ? XCB_KEY_PRESS : XCB_KEY_RELEASE, Code(Symbole), {});
    }
    // Pressed and let go, Modificateur held meanwhile when given.
    static void Taper(uint32_t Symbole, uint32_t Modificateur = 0)
    {
        if (Modificateur != 0)
            Touche(Modificateur, true);
        Touche(Symbole, true);
        Touche(Symbole, false);
        if (Modificateur != 0)
            Touche(Modificateur, false);
    }

private:
    static uint8_t Code(uint32_t Symbole)
    {
        xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_setup_t* reglages = xcb_get_setup(connexion);
        const int nombre = reglages->max_keycode - reglages->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* carte = xcb_get_keyboard_mapping_reply(
            connexion, xcb_get_keyboard_mapping(connexion, reglages->min_keycode, uint8_t(nombre)), nullptr);
        uint8_t code = 0;
        if (carte != nullptr) {
            const xcb_keysym_t* symboles = xcb_get_keyboard_mapping_keysyms(carte);
            for (int i = 0; i < nombre * carte->keysyms_per_keycode && code == 0; ++i)
                if (symboles[i] == Symbole)
                    code = uint8_t(reglages->min_keycode + i / carte->keysyms_per_keycode);
            free(carte);
        }
        EXPECT_NE(code, 0) << "pas de touche pour " << Symbole;
        return code;
    }
};

// The keyboard taken from the program's window that has the keys, as it
// is told (a FocusOut of mode Grab), while it lives.
class PrisesClavier : public QAbstractNativeEventFilter
{
public:
    PrisesClavier() { qApp->installNativeEventFilter(this); }
    ~PrisesClavier() override { qApp->removeNativeEventFilter(this); }
    PrisesClavier(const PrisesClavier&) = delete;
    PrisesClavier& operator=(const PrisesClavier&) = delete;

    int Prises = 0;

private:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        const auto* evenement = static_cast<const xcb_generic_event_t*>(Message);
        if (Type == "xcb_generic_event_t" && (evenement->response_type & ~0x80) == XCB_FOCUS_OUT) {
            const auto* focus = reinterpret_cast<const xcb_focus_out_event_t*>(evenement);
            if (focus->mode == XCB_NOTIFY_MODE_GRAB && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                ++Prises;
        }
        return false;
    }
};

// The windows of other clients shown on the root window, at its top:
// the window manager's own (openbox's menus, its popups) and the frames it
// puts around the program's windows.
inline QList<quint32> FenetresGestionnaire()
{
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
    xcb_query_tree_reply_t* arbre = xcb_query_tree_reply(connexion, xcb_query_tree(connexion, racine), nullptr);
    QList<quint32> menus;
    if (arbre == nullptr)
        return menus;
    const xcb_window_t* enfants = xcb_query_tree_children(arbre);
    for (int i = 0; i < xcb_query_tree_children_length(arbre); ++i) {
        if (QWidget::find(WId(enfants[i])) != nullptr)
            continue;
        xcb_get_window_attributes_reply_t* attributs = xcb_get_window_attributes_reply(
            connexion, xcb_get_window_attributes(connexion, enfants[i]), nullptr);
        if (attributs != nullptr && attributs->map_state == XCB_MAP_STATE_VIEWABLE)
            menus.append(enfants[i]);
        free(attributs);
    }
    free(arbre);
    return menus;
}
#endif

#ifdef QV_AVEC_XCB
// The X server's atom named Nom.
inline xcb_atom_t Atome(const char* Nom)
{
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_intern_atom_reply_t* reponse =
        xcb_intern_atom_reply(connexion, xcb_intern_atom(connexion, 0, uint16_t(strlen(Nom)), Nom), nullptr);
    const xcb_atom_t atome = reponse ? reponse->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reponse);
    return atome;
}

// The root window's children as the X server stacks them, the bottom
// first: with no window manager, the program's windows themselves.
inline QList<quint64> EmpilementRacine()
{
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
    xcb_query_tree_reply_t* arbre = xcb_query_tree_reply(connexion, xcb_query_tree(connexion, racine), nullptr);
    QList<quint64> pile;
    if (arbre == nullptr)
        return pile;
    const xcb_window_t* enfants = xcb_query_tree_children(arbre);
    for (int i = 0; i < xcb_query_tree_children_length(arbre); ++i)
        pile.append(enfants[i]);
    free(arbre);
    return pile;
}

// The window told by a synthetic configure event, as the window manager
// tells it where it put it, that its client area is at Client (global).
inline void SignalerPlace(const QWidget& Fenetre, const QRect& Client)
{
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_configure_notify_event_t evenement{};
    evenement.response_type = XCB_CONFIGURE_NOTIFY;
    evenement.event = evenement.window = xcb_window_t(Fenetre.winId());
    evenement.x = int16_t(Client.x());
    evenement.y = int16_t(Client.y());
    evenement.width = uint16_t(Client.width());
    evenement.height = uint16_t(Client.height());
    char octets[32] = {};
    std::memcpy(octets, &evenement, sizeof evenement);
    xcb_send_event(connexion, false, xcb_window_t(Fenetre.winId()), XCB_EVENT_MASK_STRUCTURE_NOTIFY, octets);
    xcb_flush(connexion);
}

// Until the window manager has handled every request the program sent it
// before (an activation, a move): asked the frame of a window of the
// test's own, never mapped, it answers in turn. False if it never does.
inline bool AttendreGestionnaire()
{
    xcb_connection_t* connexion = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data;
    const xcb_atom_t demande = Atome("_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t marges = Atome("_NET_FRAME_EXTENTS");
    const xcb_window_t temoin = xcb_generate_id(connexion);
    xcb_create_window(connexion, XCB_COPY_FROM_PARENT, temoin, ecran->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = temoin;
    message.type = demande;
    xcb_send_event(connexion, false, ecran->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connexion);
    const bool repondu = QTest::qWaitFor(
        [&] {
            xcb_get_property_reply_t* valeur = xcb_get_property_reply(
                connexion, xcb_get_property(connexion, 0, temoin, marges, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool pose = valeur != nullptr && xcb_get_property_value_length(valeur) > 0;
            free(valeur);
            return pose;
        },
        5000);
    xcb_destroy_window(connexion, temoin);
    xcb_flush(connexion);
    return repondu;
}
#endif

// The client windows the manager lists on the root window under Propriete
// (_NET_ACTIVE_WINDOW, _NET_CLIENT_LIST_STACKING: the bottom first).
inline QList<quint64> FenetresRacine(const char* Propriete)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QString::fromLatin1(Propriete)});
    if (!xprop.waitForFinished(5000))
        return {};
    const QByteArray sortie = xprop.readAllStandardOutput();
    QList<quint64> fenetres;
    for (const QByteArray& mot : sortie.mid(sortie.indexOf('#') + 1).split(',')) {
        bool ok = false;
        const quint64 fenetre = mot.trimmed().toULongLong(&ok, 0);
        if (ok)
            fenetres.append(fenetre);
    }
    return fenetres;
}

} // namespace qvtest
