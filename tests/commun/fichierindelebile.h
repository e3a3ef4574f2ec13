#pragma once
// A file that even root cannot delete, rename or write while it lasts: the
// immutable attribute, where the file system offers it (ext4 does, tmpfs
// does not). The attribute goes at the end, so the test's folder can go.
#include <QString>

namespace qvtest {

class FichierIndelebile
{
public:
    explicit FichierIndelebile(const QString& Chemin);
    ~FichierIndelebile();
    FichierIndelebile(const FichierIndelebile&) = delete;
    FichierIndelebile& operator=(const FichierIndelebile&) = delete;

    // False where the attribute could not be set: the test skips.
    bool Pose() const { return pose_; }

private:
    QString chemin_;
    bool pose_;
};

} // namespace qvtest

// Skips the calling test when the file could not be made undeletable.
#define EXIGER_INDELEBILE(fichier)                                                                               \
    do {                                                                                                         \
        if (!(fichier).Pose())                                                                                   \
            GTEST_SKIP() << "no immutable attribute on this file system";                                       \
    } while (false)
