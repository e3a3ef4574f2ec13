#pragma once
// A small disk of its own for a test: a tmpfs of a few pages mounted on a
// temporary folder, so that a full disk happens for real. Mounting needs
// root; where it is refused the test says why and skips.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qvtest {

class PetitDisque
{
public:
    // Inodes: how many files it may hold, its root folder counted (0: no limit of ours).
    explicit PetitDisque(int Kio = 64, int Inodes = 0);
    ~PetitDisque();
    PetitDisque(const PetitDisque&) = delete;
    PetitDisque& operator=(const PetitDisque&) = delete;

    bool monte() const { return monte_; }
    const QString& raison() const { return raison_; }
    // The mount point with a final '/'.
    QString chemin() const;
    void ecrire(const QString& nom, const QByteArray& contenu) const;
    QByteArray lire(const QString& nom) const;
    // Takes every free byte, in a file named "remplissage".
    void remplir() const;

private:
    QTemporaryDir dossier_;
    bool monte_ = false;
    QString raison_;
};

} // namespace qvtest

// Skips the calling test when the disk could not be mounted.
#define EXIGER_PETIT_DISQUE(disque)                                                                              \
    do {                                                                                                         \
        if (!(disque).monte())                                                                                   \
            GTEST_SKIP() << (disque).raison().toStdString();                                                    \
    } while (false)
