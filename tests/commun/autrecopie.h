#pragma once
// Another copy of the program that has a table open: a child process that
// marks the table in use and holds its lock, as the table window does,
// until it is let go or killed. Optionally as another user (root only) and
// under another umask.
#include <QString>

#include <sys/types.h>

namespace qvtest {

class AutreCopieTableau
{
public:
    // Uid -1: this user. False from Ouverte() when the child could not
    // take the lock.
    explicit AutreCopieTableau(const QString& CheminTableau, uid_t Uid = uid_t(-1), mode_t Umask = 022,
                               bool Marquer = true);
    ~AutreCopieTableau();
    AutreCopieTableau(const AutreCopieTableau&) = delete;
    AutreCopieTableau& operator=(const AutreCopieTableau&) = delete;

    bool Ouverte() const { return ouverte_; }
    // The copy's timer keeps its lock young (RajeunirVerrousTableaux);
    // back once it has.
    void Rajeunir();
    // The table window closes: lock let go, mark cleared.
    void Fermer();
    // The copy is killed: its lock goes with it, its mark stays.
    void Tuer();

private:
    void Attendre();
    pid_t pid_ = -1;
    int ordre_ = -1;
    int reponse_ = -1;
    bool ouverte_ = false;
};

} // namespace qvtest
