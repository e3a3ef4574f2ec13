#pragma once
// What a test arms to act later, once the code under test turns the event
// loop (a modal window's own loop, mostly): an action on the next turn, or
// a wait that tries again every few milliseconds until what it waits for
// is there. Each belongs to the test that armed it: the tests' mains check
// at every test's end that none is still pending, fail the test that left
// one, and cancel it, so it can neither act in a later test nor reach the
// locals of a test that has returned. A window that should have shown and
// did not is thus reported by the test that expected it, even when each
// test runs in a process of its own.
#include <QString>
#include <QStringList>

#include <functional>

namespace qvtest {

// Runs Action on a turn of the event loop Delai milliseconds from now.
// Nom says in a failure what was waited for.
void PlusTard(std::function<void()> Action, const QString& Nom = QStringLiteral("une action différée"), int Delai = 0);

// Runs Action as soon as Pret holds, looking at once on the next turn of
// the event loop, then every 10 ms for Essais more tries; when it never
// holds, the test fails with Nom and Action does not run.
void DesQue(std::function<bool()> Pret, std::function<void()> Action, const QString& Nom, int Essais = 300);

// The waits armed and not yet done, by name; each is cancelled.
QStringList AnnulerAttentesEnCours();

// The gtest listener the mains install: at each test's end, a wait still
// pending fails that test and is cancelled.
void InstallerControleAttentes();

} // namespace qvtest
