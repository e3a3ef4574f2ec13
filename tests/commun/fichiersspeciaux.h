#pragma once
// Files that are not regular files, put where a reader looks for its file:
// a FIFO and a symbolic link to /dev/zero. A reader that opens a FIFO
// without checking what it is blocks until a writer comes: the FIFO here
// sends one (opened and closed at once) after a second, so a reader that
// fails the test does so without hanging the suite.
#include <QString>

#include <atomic>
#include <thread>

namespace qvtest {

class FifoGardee
{
public:
    explicit FifoGardee(const QString& Chemin);
    ~FifoGardee();
    FifoGardee(const FifoGardee&) = delete;
    FifoGardee& operator=(const FifoGardee&) = delete;

    bool Creee() const { return creee_; }
    // True when a reader was found blocked in its opening and released.
    bool Debloquee() const { return debloquee_; }

private:
    QString chemin_;
    bool creee_ = false;
    std::atomic<bool> fin_{false};
    std::atomic<bool> debloquee_{false};
    std::thread garde_;
};

// Chemin becomes a symbolic link to /dev/zero; false when it cannot.
bool LienVersZero(const QString& Chemin);

} // namespace qvtest
