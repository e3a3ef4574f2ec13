#pragma once
// A window minimised and brought back, as its title bar's button and the
// task bar do: the restore reaches the window as a show event of the window
// system's own (spontaneous), which is no new showing by the program.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace qvtest {

// True when the restore reached the window as the window system's show, so
// that a test relying on it does not pass without having tried anything.
inline bool ReduireEtRestaurer(QWidget& Fenetre)
{
    struct Guetteur : QObject
    {
        bool vu = false;
        bool eventFilter(QObject*, QEvent* Evenement) override
        {
            if (Evenement->type() == QEvent::Show && Evenement->spontaneous())
                vu = true;
            return false;
        }
    } guetteur;
    Fenetre.installEventFilter(&guetteur);
    Fenetre.showMinimized();
    QCoreApplication::processEvents();
    Fenetre.showNormal();
    QCoreApplication::processEvents();
    Fenetre.removeEventFilter(&guetteur);
    return guetteur.vu && Fenetre.isVisible() && !Fenetre.isMinimized();
}

} // namespace qvtest
