#pragma once
// What the window-manager tests read of the X server: where it has a
// window, which window it holds active and in which order it stacks them,
// and a wait until a window's frame has settled.
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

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
