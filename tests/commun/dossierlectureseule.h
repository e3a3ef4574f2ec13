#pragma once
// A folder nothing can be created in, for real: a read-only bind mount of a
// temporary folder where the test may mount (root), else a folder of mode
// 555 for a user that is not root (root ignores the mode). Where neither can
// be made the test says why and skips.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qvtest {

class DossierLectureSeule
{
public:
    // Fichiers: empty files put there before it is made read-only.
    explicit DossierLectureSeule(const QStringList& Fichiers = {});
    ~DossierLectureSeule();
    DossierLectureSeule(const DossierLectureSeule&) = delete;
    DossierLectureSeule& operator=(const DossierLectureSeule&) = delete;

    bool fige() const { return fige_; }
    const QString& raison() const { return raison_; }
    // The folder with a final '/'.
    QString chemin() const;
    QString fichier(const QString& nom) const { return chemin() + nom; }
    // What a creation there fails with: EROFS on the mount, EACCES by the mode.
    int erreurCreation() const { return erreur_; }

private:
    QTemporaryDir dossier_;
    bool fige_ = false;
    bool monte_ = false;
    int erreur_ = 0;
    QString raison_;
};

} // namespace qvtest

// Skips the calling test when the folder could not be made read-only.
#define EXIGER_LECTURE_SEULE(dossier)                                                                            \
    do {                                                                                                         \
        if (!(dossier).fige())                                                                                   \
            GTEST_SKIP() << (dossier).raison().toStdString();                                                   \
    } while (false)
