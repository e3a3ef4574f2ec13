/*
 * Answers date queries from one replaceable function, falling back to the system's local time.
 */
#include "platform/horloge.h"

namespace qv {
namespace {
std::function<QDateTime()>& Horloge()
{
    // Starts empty, which Maintenant takes as the real clock.
    static std::function<QDateTime()> horloge;
    return horloge;
}
} // namespace

QDateTime Maintenant()
{
    return Horloge() ? Horloge()() : QDateTime::currentDateTime();
}

QDate Aujourdhui()
{
    return Maintenant().date();
}

void DefinirHorloge(std::function<QDateTime()> horloge)
{
    Horloge() = std::move(horloge);
}

} // namespace qv
