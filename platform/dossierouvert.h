#pragma once
// A folder walked from its own descriptor. Each folder below is opened
// from the one above it, its link never followed, and what is read,
// renamed or removed there is named from that descriptor: a folder swapped
// for a link while the walk is under way leads nowhere, where a path would
// lead outside.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qv {

// An open folder, closed with its owner.
class Descripteur
{
public:
    explicit Descripteur(int Fd = -1) : fd_(Fd) {}
    Descripteur(Descripteur&& Autre) noexcept : fd_(std::exchange(Autre.fd_, -1)) {}
    Descripteur& operator=(Descripteur&& Autre) noexcept
    {
        std::swap(fd_, Autre.fd_);
        return *this;
    }
    ~Descripteur();
    int fd() const { return fd_; }

private:
    int fd_;
};

// The folder at a path, where a walk starts (a link there is followed: the
// user may keep the data folder behind one).
Descripteur OuvrirDossier(const QString& Dossier);
// The folder Nom of the open folder Parent; none, with errno set, when Nom
// is a link or anything but a folder.
Descripteur OuvrirSousDossier(int Parent, const QString& Nom);

// One entry of an open folder as it is, its link not followed.
struct EntreeDossier
{
    QString Nom;
    bool Dossier = false;
    bool Fichier = false; // a plain file
    bool Lien = false;
    // When it last changed, in nanoseconds since the epoch; nothing when
    // the system could not say.
    std::optional<qint64> DateNs;
};

// The name of the probe's folder: one for every run (it holds nothing, and
// whoever finds it removes it), hidden and temporary, so no mask of a data
// set's files and no archive takes it.
inline const QString kNomSonde = QStringLiteral(".~qvtmp-sonde");

// The entries of an open folder but "." and "..".
QList<EntreeDossier> ListerDossier(int Dossier);
// Makes a folder in the open folder and removes it at once, and says the
// folder's clock by it (seconds since the epoch; nothing where the folder
// takes no new entry). A FUSE view that keeps a folder's listing a while
// (sshfs keeps one 20 s, and answers every listing from it) drops it on a
// change made through it: a listing right after is the folder's own, not
// what the view saw before another workstation wrote there. Nothing of it
// stays, through any view, even where its run is killed: the next probe
// there removes what it left (kNomSonde).
std::optional<qint64> SonderDossier(int Dossier);
// Nom of the open folder as it is now; nothing once it is gone.
std::optional<EntreeDossier> LireEntree(int Dossier, const QString& Nom);

// Removes the file or link Nom of the open folder; true when it is gone.
bool RetirerDans(int Dossier, const QString& Nom);
// Removes the folder Nom of the open folder with all it holds, each link
// removed as a link; a link in its place is removed alone.
void SupprimerArborescenceDans(int Dossier, const QString& Nom);

} // namespace qv
