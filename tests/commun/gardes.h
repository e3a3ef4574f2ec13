#pragma once
// Guards that change one piece of the program's global state for a test and
// put it back at the test's end, even when an assertion stops it early.
#include "platform/boitemessage.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <utility>

namespace qvtest {

// Keeps a global's value and gives it back.
template <class T>
class Garder
{
public:
    explicit Garder(T& variable)
        : variable_(variable)
        , avant_(variable)
    {
    }
    // Keeps it and sets the value the test starts from, whatever an earlier
    // test of the same process left there.
    Garder(T& variable, T valeur)
        : Garder(variable)
    {
        variable_ = std::move(valeur);
    }
    ~Garder() { variable_ = std::move(avant_); }
    Garder(const Garder&) = delete;
    Garder& operator=(const Garder&) = delete;

private:
    T& variable_;
    T avant_;
};

// Installs a recorder for the test's boxes and puts the previous one back;
// an answer set that no box took fails the test.
class BoitesEnregistrees
{
public:
    BoitesEnregistrees();
    ~BoitesEnregistrees();
    BoitesEnregistrees(const BoitesEnregistrees&) = delete;
    BoitesEnregistrees& operator=(const BoitesEnregistrees&) = delete;

    qv::EnregistreurMessages& operator*() const { return *boites_; }
    qv::EnregistreurMessages* operator->() const { return boites_; }

private:
    qv::EnregistreurMessages* boites_ = nullptr;
    std::unique_ptr<qv::IBoiteMessage> precedente_;
};

// A fixed clock; the machine's clock comes back at the end.
class HorlogeFixe
{
public:
    explicit HorlogeFixe(const QDateTime& maintenant);
    ~HorlogeFixe();
    HorlogeFixe(const HorlogeFixe&) = delete;
    HorlogeFixe& operator=(const HorlogeFixe&) = delete;
};

// What the program's stop throws while an ArretIntercepte is alive, so a
// test sees that the code after the stop does not run.
struct ArretDemande
{
    int code;
};

class ArretIntercepte
{
public:
    ArretIntercepte();
    ~ArretIntercepte();
    ArretIntercepte(const ArretIntercepte&) = delete;
    ArretIntercepte& operator=(const ArretIntercepte&) = delete;

private:
    std::function<void(int)> precedent_;
};

} // namespace qvtest
