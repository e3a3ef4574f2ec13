#pragma once
// The hourglass while a command works, put back however the command ends.
#include <QApplication>

namespace qv {

class TSablier
{
public:
    explicit TSablier(bool Actif = true)
        : actif_(Actif)
    {
        if (actif_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TSablier()
    {
        if (actif_)
            QApplication::restoreOverrideCursor();
    }
    TSablier(const TSablier&) = delete;
    TSablier& operator=(const TSablier&) = delete;

private:
    bool actif_;
};

} // namespace qv
