#pragma once
// The lock files a run holds for as long as it wants them (its witnesses,
// its open tables' locks): each kind keeps its own list, under its own
// mutex, in one object of this class that lives for the whole process.
//
// A forked child is another run: it closes its copies of the descriptors
// without unlocking them (a flock belongs to the open file, shared with the
// parent, which still holds it) and holds nothing; holding them would keep a
// killed parent alive for as long as the child runs. The run's end (exit)
// removes every file still held, each while its name still designates it,
// so no recovery finds under that name a lock free; a killed run's files
// stay, their locks free, for a recovery to judge.
#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

#include <sys/types.h>

namespace qv {

// One lock file held: its path, its descriptor (locked), what its holder
// knows it by (a device and an inode of its choosing), and how many holds
// it counts. A kind may keep one it wants but holds no more (its file
// taken from under it) with no descriptor (-1), and what it is held for in
// the user's words, for what it tells the user of it.
struct VerrouExecution
{
    QByteArray Chemin;
    int Fd = -1;
    dev_t Dev = 0;
    ino_t Ino = 0;
    int Prises = 1;
    QString Libelle;
};

class TVerrousExecution
{
public:
    // A static object of its kind's unit; the first one made sets what a
    // fork does.
    TVerrousExecution();
    // The run's end: every file still held is let go as Lacher does.
    ~TVerrousExecution();
    TVerrousExecution(const TVerrousExecution&) = delete;
    TVerrousExecution& operator=(const TVerrousExecution&) = delete;

    // The list may be read and changed only while the guard lives.
    std::unique_lock<std::mutex> Garde() { return std::unique_lock<std::mutex>(mutex_); }
    std::vector<VerrouExecution>& Liste() { return verrous_; }

    // Removes the file while its name still designates the file held (no
    // other copy can have taken it meanwhile), and closes it, as
    // RetirerFichierOuvert does.
    static void Lacher(const VerrouExecution& Verrou);
    // Lacher for each file held, the list emptied.
    void ToutLacher();
    // Gives the file Fd holds the time of now, for whoever judges it by its
    // age, on the clock of the disk it lies on: its first byte is written
    // again, a change the file system stamps (a network one, the server),
    // where a change of its times would carry this workstation's clock
    // (sshfs sends the times it reads here). False where it cannot be
    // written (a file this run may only read, an empty one, a disk that
    // refuses).
    static bool Rajeunir(int Fd);

private:
    friend struct RegistreVerrousExecution;
    std::mutex mutex_;
    std::vector<VerrouExecution> verrous_;
};

} // namespace qv
