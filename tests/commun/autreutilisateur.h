#pragma once
// Two users of one machine who share a data folder through a group, as on
// a terminal server: each one's work runs in a child process that takes
// the user's uid and own group, plus the shared group, under its own
// umask. Neither is root, so the write bits count for both. Only root may
// take another uid: elsewhere PeutPrendreUtilisateurs() is false and the
// tests that need it say so when they skip.
#include <QString>

#include <functional>

#include <sys/types.h>

namespace qvtest {

struct Utilisateur
{
    uid_t Uid;
    gid_t Gid;
};
// The group both users belong to; each has a primary group of its own.
inline constexpr gid_t kGroupePartage = 65530;
inline constexpr Utilisateur kPremierUtilisateur{65533, 65533};
inline constexpr Utilisateur kSecondUtilisateur{65534, 65534};

bool PeutPrendreUtilisateurs();

// Runs Travail in a child as Qui, member of kGroupePartage, under Umask:
// true when it returns true. False when the child could not become Qui.
bool EnTantQue(const Utilisateur& Qui, mode_t Umask, const std::function<bool()>& Travail);
// The same as this user: only the umask changes, in the child.
bool SousUmask(mode_t Umask, const std::function<bool()>& Travail);

// The same in a container of its own, as a sandbox runs a copy of the
// program: the child is the first process of a new PID namespace, with
// its own /proc mounted in a mount namespace of its own, so that the
// machine's other processes, and the locks they hold, are not seen there.
// PeutPrendreConteneur() tells first whether one can be made here.
bool EnTantQueDansUnConteneur(const Utilisateur& Qui, mode_t Umask, const std::function<bool()>& Travail);
bool PeutPrendreConteneur();

// A run of the program by Qui under Umask that goes on while the test
// looks: a child that takes what Prendre gives (a descriptor held, -1 when
// it could not) and keeps it until it is killed, at the latest with the
// object.
class RunEnTantQue
{
public:
    RunEnTantQue(const Utilisateur& Qui, const std::function<int()>& Prendre, mode_t Umask = 077);
    ~RunEnTantQue();
    RunEnTantQue(const RunEnTantQue&) = delete;
    RunEnTantQue& operator=(const RunEnTantQue&) = delete;

    bool Tient() const { return tient_; }
    // A crash, a power cut: the run is gone, what it left stays.
    void Tuer();

private:
    pid_t pid_ = -1;
    bool tient_ = false;
};

// Makes the folder Chemin shared by both users: the first user's, in the
// shared group, mode Mode (setgid, group-writable by default), its parent
// folders from Racine on searchable by all. False when the second user
// still cannot reach it (a TMPDIR under a private folder).
bool PreparerDossierPartage(const QString& Racine, const QString& Chemin, mode_t Mode = 02770);
inline constexpr const char* kRaisonDossierPartage =
    "the second user cannot reach the test's folder (TMPDIR under a private folder, or a file system that keeps "
    "no owners)";

// The mode bits and the group of a file or folder; 0 and -1 when missing.
mode_t ModeDe(const QString& Chemin);
gid_t GroupeDe(const QString& Chemin);

} // namespace qvtest
