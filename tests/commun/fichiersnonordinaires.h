#pragma once
// What is not a regular file, put where a reader looks for its file: a FIFO
// or a symbolic link to /dev/zero. A reader that opens a FIFO without
// checking what it is blocks until a writer comes: the FIFO here sends one
// (opened and closed at once) after a second, so a reader that fails the
// test does so without hanging the suite.
#include <QString>

#include <atomic>
#include <thread>

namespace qvtest {

enum class GenreSpecial { Fifo, LienVersZero };

// Whom the FIFO releases after its second: a reader blocked in its opening
// (a writer comes), or a writer (a reader comes, and takes what it writes).
enum class CoteBloque { Lecteur, Ecrivain };

// Both kinds, for the tests that try a reader on each.
inline constexpr GenreSpecial kGenresSpeciaux[] = {GenreSpecial::Fifo, GenreSpecial::LienVersZero};

class FichierSpecial
{
public:
    FichierSpecial(const QString& Chemin, GenreSpecial Genre, CoteBloque Cote = CoteBloque::Lecteur);
    ~FichierSpecial();
    FichierSpecial(const FichierSpecial&) = delete;
    FichierSpecial& operator=(const FichierSpecial&) = delete;

    bool Cree() const { return cree_; }
    // True when a reader was found blocked in the FIFO's opening and released,
    // or, on the writer's side, when bytes were written into the FIFO.
    bool Debloquee() const { return debloquee_; }
    // "FIFO" or "/dev/zero", for the test's messages.
    const char* Nom() const;

private:
    QString chemin_;
    GenreSpecial genre_;
    bool cree_ = false;
    std::atomic<bool> fin_{false};
    std::atomic<bool> debloquee_{false};
    std::thread garde_;
};

} // namespace qvtest
