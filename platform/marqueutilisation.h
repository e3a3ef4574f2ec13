#pragma once
// The in-use mark that coordinates workstations sharing one data folder: a
// file is marked when none of its write bits is set. Root can write such a
// file anyway, so writers must test the mark themselves before writing.
#include <QString>

namespace qv {

// True when the file exists and carries no write bit. A missing file is not
// marked; callers that must treat a missing file as the platform did (its
// attribute query answered every bit set) use EstLectureSeuleOuAbsent.
bool EstMarqueUtilisation(const QString& chemin);

// What one look at a file or folder tells: there or not, marked, its size
// and its date to the nanosecond. Two equal states mean the file was not
// rewritten in between (a write or a rename moves its date or size; a file
// coming into a folder or leaving it moves the folder's date).
struct EtatFichier
{
    bool Present = false;
    bool Fichier = false; // a plain file, not a folder
    bool Marque = false;
    qint64 Taille = -1;
    qint64 Date = 0;
    bool operator==(const EtatFichier&) const = default;
};
EtatFichier LireEtatFichier(const QString& chemin);
bool EstLectureSeuleOuAbsent(const QString& chemin);

// The mark is set by removing every write bit, which this run remembers for
// the file; taking it off gives back exactly those bits and no other, so a
// file the group may write (0660) is 0660 again after one opening. A mark
// this run did not set (left by another workstation or by a killed run, or
// set under a name the file no longer has) gives back the writes the folder
// gives a new file there (ModeFichierNouveau) to those who may read it: the
// owner's always, the group's when the group reads the file and the file
// has the folder's group, the others' never. A file that carries no mark
// only gets its owner's write bit. False when the file is missing or the
// change is refused (a file of another user: only its owner may change its
// mode).
bool PoserMarqueUtilisation(const QString& chemin);
bool OterMarqueUtilisation(const QString& chemin);

} // namespace qv
