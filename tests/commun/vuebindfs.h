#pragma once
// A view of a folder through bindfs: a FUSE mount that keeps its locks to
// itself, as a sandbox's file portal or a network mount may (a flock taken
// through it is free to the folder, and the other way round), and that
// hides a file removed while one of its opens holds it (".fuse_hidden...",
// as sshfs does). Mounted for the object's life; the tests that need it
// skip with Raison() where bindfs or FUSE is missing.
#include "commun/dossiertest.h"

#include <QString>

namespace qvtest {

class VueBindfs
{
public:
    explicit VueBindfs(const QString& Source);
    ~VueBindfs();
    VueBindfs(const VueBindfs&) = delete;
    VueBindfs& operator=(const VueBindfs&) = delete;

    bool Montee() const { return montee_; }
    QString Raison() const { return QStringLiteral("no bindfs view can be mounted here (bindfs or FUSE unavailable)"); }
    // The view's path, with a final '/'.
    QString chemin() const { return vue_.chemin(); }
    QString fichier(const QString& Nom) const { return vue_.fichier(Nom); }

private:
    DossierTest vue_;
    bool montee_ = false;
};

} // namespace qvtest
