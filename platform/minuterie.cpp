/*
 * Hands each delayed action to the installed replacement when there is one, otherwise to QTimer.
 */
#include "platform/minuterie.h"

#include <QTimer>

#include <utility>

namespace qv {
namespace {
Minuterie& MinuterieInstallee()
{
    static Minuterie minuterie;
    return minuterie;
}
} // namespace

void Differer(int Delai, QObject* Contexte, std::function<void()> Action)
{
    if (MinuterieInstallee()) {
        MinuterieInstallee()(Delai, Contexte, std::move(Action));
        return;
    }
    if (Contexte != nullptr)
        QTimer::singleShot(Delai, Contexte, std::move(Action));
    else
        QTimer::singleShot(Delai, std::move(Action));
}

Minuterie InstallerMinuterie(Minuterie minuterie)
{
    // The old timer is moved out before the next line overwrites it, so the caller can reinstall
    // it later.
    Minuterie ancienne = std::move(MinuterieInstallee());
    MinuterieInstallee() = std::move(minuterie);
    return ancienne;
}

} // namespace qv
