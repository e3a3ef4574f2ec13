#pragma once
// A system that refuses the lock file: a seam under PrendreVerrouFichier that
// makes the lock (flock) or the opening of the lock file fail with a chosen
// error, as a file system without locks or a system short of descriptors
// does. A real shortage of descriptors is a child's RLIMIT_NOFILE.
namespace qvtest {

// While alive, the chosen call fails with Erreur, the first Fois times
// (-1: every time), then the system's own runs again. Everything comes back
// at the end.
class VerrouillageRefuse
{
public:
    enum Appel { Verrou, Ouverture };
    explicit VerrouillageRefuse(int Erreur, Appel Refuse = Verrou, int Fois = -1);
    ~VerrouillageRefuse();
    VerrouillageRefuse(const VerrouillageRefuse&) = delete;
    VerrouillageRefuse& operator=(const VerrouillageRefuse&) = delete;

    // The calls refused so far.
    int Refus() const;
};

} // namespace qvtest
