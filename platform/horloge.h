#pragma once
// Today's date and time for every computation that depends on it (school
// years, registry dates), so tests can fix the clock.
#include <QDateTime>

#include <functional>

namespace qv {

QDateTime Maintenant();
QDate Aujourdhui();

// An empty function gives the real clock back.
void DefinirHorloge(std::function<QDateTime()> horloge);

} // namespace qv
