#pragma once
// The program-wide file-open mode. Files are opened per call here, so the
// mode decides nothing; it is kept because other code reads it to know
// whether a writer is at work.
#include <cstdint>

namespace qv {

extern uint8_t ModeFichierLecture;  // 0, read only
extern uint8_t ModeFichierEcriture; // 2, read and write
extern uint8_t FileMode;            // the read mode, except while a writer rewrites a file

// Holds the write mode for one writer's scope and gives the read mode back
// however the writer ends.
class ModeEcritureFichier
{
public:
    ModeEcritureFichier() { FileMode = ModeFichierEcriture; }
    ~ModeEcritureFichier() { FileMode = ModeFichierLecture; }
    ModeEcritureFichier(const ModeEcritureFichier&) = delete;
    ModeEcritureFichier& operator=(const ModeEcritureFichier&) = delete;
};

} // namespace qv
