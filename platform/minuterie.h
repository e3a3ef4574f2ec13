#pragma once
// The program's one-shot timers (a balloon that goes after a few seconds),
// behind one seam so tests advance time instead of waiting for it.
#include <QObject>

#include <functional>

namespace qv {

using Minuterie = std::function<void(int Delai, QObject* Contexte, std::function<void()> Action)>;

// Runs Action once, Delai ms from now, in the event loop; not at all when
// Contexte (which may be null) is destroyed first.
void Differer(int Delai, QObject* Contexte, std::function<void()> Action);

// Installs a timer and returns the previous one; an empty one gives Qt's
// timer back.
Minuterie InstallerMinuterie(Minuterie minuterie);

} // namespace qv
