#pragma once
// A small disk of its own for a test: a tmpfs of a few megabytes mounted on
// a temporary folder, so that a full disk happens for real. Mounting needs
// root; where it is refused the test says so and skips.
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

class PetitDisque
{
public:
    explicit PetitDisque(int Kio);
    ~PetitDisque();
    PetitDisque(const PetitDisque&) = delete;
    PetitDisque& operator=(const PetitDisque&) = delete;

    bool monte() const { return monte_; }
    // The mount point with a final '/'.
    QString chemin() const;

private:
    QTemporaryDir dossier_;
    bool monte_ = false;
};

} // namespace qvtest

// Skips the calling test when the disk could not be mounted.
#define EXIGER_PETIT_DISQUE(disque)                                                                              \
    do {                                                                                                         \
        if (!(disque).monte())                                                                                   \
            GTEST_SKIP() << "a tmpfs cannot be mounted here (root required)";                                   \
    } while (false)
