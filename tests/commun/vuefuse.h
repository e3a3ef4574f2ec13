#pragma once
// A view of a folder through a FUSE mount that keeps its locks to itself
// (a flock taken through it is free to the folder, and the other way
// round) and that hides a file removed while one of its opens holds it
// (".fuse_hidden..."): bindfs, as a sandbox's file portal, or sshfs over
// an sshd of the test's own on 127.0.0.1 with keys of its own, as a
// workstation that reaches a server's folder. Mounted for the object's
// life, the sshd ended with it; the tests that need one skip with Raison()
// where it cannot be had. DecalageHorloge sets the view's workstation clock
// that many seconds off (commun/horlogedecalee.h): sshfs sends the times a
// change of times asks for ("now") from its own clock, where the server
// stamps writes with its own. A test may cut an sshfs view's network and
// bring it back.
#include "commun/dossiertest.h"

#include <QString>
#include <QStringList>

#include <string>

#include <sys/types.h>

namespace qvtest {

// Sshfs with its defaults (a cache of listings and states kept 20 s);
// SshfsSansCache mounted as the README says (-o dir_cache=no,reconnect).
enum class GenreVue { Bindfs, Sshfs, SshfsSansCache };

class VueFuse
{
public:
    explicit VueFuse(const QString& Source, GenreVue Genre = GenreVue::Bindfs, long long DecalageHorloge = 0);
    ~VueFuse();
    VueFuse(const VueFuse&) = delete;
    VueFuse& operator=(const VueFuse&) = delete;

    bool Montee() const { return montee_; }
    QString Raison() const { return raison_; }
    // The view's path, with a final '/'.
    QString chemin() const { return vue_.chemin(); }
    QString fichier(const QString& Nom) const { return vue_.fichier(Nom); }

    // An sshfs view's network goes: the server's sshd ends, and so does
    // the connection sshfs holds to it (its ssh). Every call through the
    // view fails from then on, until RetablirReseau starts the sshd again
    // on its port, which a view that reconnects finds at its next call.
    bool CouperReseau();
    bool RetablirReseau();

private:
    bool MonterSshfs(const QString& Source, bool SansCache, const std::string& Horloge);
    bool LancerSshd();
    void ArreterSshd();

    DossierTest vue_;
    DossierTest cles_;
    int port_ = 0;
    pid_t sshd_ = -1;
    bool montee_ = false;
    QString raison_;
};

// The files a FUSE view hid (".fuse_hidden...") that stay in the folder
// Source and below, by relative path. A view removes such a file at the
// close it waits for, in a call of its own a moment after: one still
// there after a few seconds stays for good.
QStringList FichiersCachesRestants(const QString& Source);

} // namespace qvtest
