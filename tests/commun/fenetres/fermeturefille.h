#pragma once
// A child window of the main window closed as a user closes it: by its
// title bar's close, or by its window menu's last command, "Fermer"; the
// deferred deletion it asks for is done before the caller looks.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>

namespace qvtest {

// False when the window menu has no command to close with.
inline bool FermerFenetreFille(QMdiSubWindow& Cadre, bool ParMenuFenetre)
{
    if (ParMenuFenetre) {
        QAction* fermer = nullptr;
        for (QAction* action : Cadre.systemMenu()->actions())
            if (!action->isSeparator())
                fermer = action;
        if (!fermer)
            return false;
        fermer->trigger();
    } else {
        Cadre.close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

} // namespace qvtest
