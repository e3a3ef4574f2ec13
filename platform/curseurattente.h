#pragma once
// The wait cursor over every window of the program, from Montrer until its
// owner ends, put back however the work ends: for work that holds the
// window's thread (a save waiting for another copy to end a rename). It is
// shown at once, the window system told without waiting for the event
// loop. With no window system (a test, a tool) it does nothing.
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace qv {

class TCurseurAttente
{
public:
    TCurseurAttente() = default;
    ~TCurseurAttente()
    {
        if (actif_)
            QGuiApplication::restoreOverrideCursor();
    }
    TCurseurAttente(const TCurseurAttente&) = delete;
    TCurseurAttente& operator=(const TCurseurAttente&) = delete;

    void Montrer()
    {
        if (actif_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        actif_ = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QGuiApplication::sync();
    }

private:
    bool actif_ = false;
};

} // namespace qv
