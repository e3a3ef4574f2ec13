#pragma once
// Acting on a modal window once the command that opens it shows it: the
// command waits in the window's own loop meanwhile. The wait is the test's
// (commun/attentes.h): a window that never shows fails the test that
// waited for it.
#include "commun/attentes.h"

#include <QApplication>
#include <QWidget>

#include <functional>

namespace qvtest {

// Runs Action on the modal window of type W once it shows.
template <class W>
void QuandModale(std::function<void(W&)> Action, int Essais = 300)
{
    const auto modale = [] {
        auto* fenetre = qobject_cast<W*>(QApplication::activeModalWidget());
        return fenetre && fenetre->isVisible() ? fenetre : nullptr;
    };
    DesQue([modale] { return modale() != nullptr; }, [modale, Action] { Action(*modale()); },
           QString::fromLatin1(W::staticMetaObject.className()), Essais);
}

} // namespace qvtest
