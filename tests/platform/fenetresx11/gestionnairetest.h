#pragma once
// What the window-manager tests read of the X server: where it has a
// window, which window it holds active and in which order it stacks them,
// and a wait until a window's frame has settled; and the mouse moved as
// the user moves it, through the X server.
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

#ifdef QV_AVEC_XTEST
#include <xcb/xcb.h>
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

    // The left button pressed at De on a window's frame and the pointer
    // taken to A, as the user's hand does it: it moves on a little at a
    // time until the manager is seen to drag the window (a manager that
    // is behind takes the motions it finds waiting as one, which only
    // starts the drag), then to A, and lets go once the window is there.
    // Coin tells where the X server has the window. The pointer is left at
    // A; false if the window did not follow.
    static bool Tirer(QPoint De, QPoint A, const std::function<QPoint()>& Coin)
    {
        const QPoint depart = Coin();
        Aller(De);
        Bouton(true);
        bool suit = false;
        for (int pas = 1; pas <= 40 && !suit; ++pas) {
            Aller(De + (A - De) * pas / 200);
            suit = QTest::qWaitFor([&] { return Coin() != depart; }, 250);
        }
        Aller(A);
        const bool arrivee = suit && QTest::qWaitFor([&] { return Coin() == depart + (A - De); }, 5000);
        Bouton(false);
        return arrivee;
    }

    // The pointer where the server puts it at its start, the screen's
    // centre, where the tests' windows have no frame.
    static void Garer()
    {
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        Aller(ecran.center());
    }

private:
#ifdef QV_AVEC_XTEST
    static void Envoyer(uint8_t Type, uint8_t Detail, QPoint Point)
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
            return;
        xcb_connection_t* connexion = x11->connection();
        const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
        xcb_test_fake_input(connexion, Type, Detail, XCB_CURRENT_TIME, racine, int16_t(Point.x()), int16_t(Point.y()),
                            0);
        // Done by the server before the test goes on.
        free(xcb_get_input_focus_reply(connexion, xcb_get_input_focus(connexion), nullptr));
    }
    static void Aller(QPoint Point) { Envoyer(XCB_MOTION_NOTIFY, 0, Point); }
    static void Bouton(bool Appuye) { Envoyer(Appuye ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, {}); }
#else
    static void Aller(QPoint) {}
    static void Bouton(bool) {}
#endif
};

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
