#pragma once
// Data-set archives ".qvc": standard zip files of a data folder, entries
// stored with their path relative to it, holding the files of a fixed set
// of masks (base files, settings, tables and table lists, syntheses and
// their side files, text exports, seating plans).
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace qv {

// A failure of the archive routines, left to the caller, which reports it
// with its own message followed by Texte() (French).
class ErreurArchive : public std::runtime_error
{
public:
    enum class Genre { Ecriture, Absente, Endommagee, Multivolume };
    ErreurArchive(Genre genre, const QString& Archive, const QString& Texte);

    Genre Nature() const { return genre_; }
    const QString& Archive() const { return archive_; }
    const QString& Texte() const { return texte_; }

private:
    Genre genre_;
    QString archive_;
    QString texte_;
};

inline const QString kArchiveMultivolume =
    QStringLiteral("Les archives réparties sur plusieurs disquettes ne sont pas prises en charge. "
                   "Copiez l'archive en un seul fichier et recommencez.");
inline const QString kArchiveEndommagee = QStringLiteral("L'archive est endommagée ou n'est pas une archive de "
                                                         "données.");

// Told the step reached, from 0 to its maximum (7).
using JaugeArchive = std::function<void(int Position, int Maximum)>;

// One mask of an archive's content, relative to the data folder.
struct MasqueArchive
{
    QString Dossier;     // "" for the data folder itself, else "Notes/" and the like
    QString Nom;         // "tab*.*"
    bool TousNiveaux;    // also in every sub-folder
};

// The masks written into an archive, group by group.
QList<MasqueArchive> MasquesArchive();

// Writes the archive NomArchive from the data folder Dossier, entries
// relative to DossierRacine; returns the number of files stored. The
// archive is written under a temporary name and takes its place only once
// complete, so a failure leaves an older archive of that name whole. Only
// regular files are stored: what a mask takes but is none (a FIFO, a
// device) is left out, and Ecartes, when given, receives its names as
// they would have been entered. One that turns into none while the
// archive is written fails it with kPasFichierOrdinaire.
int CreerArchiveSauvegarde(const QString& NomArchive, const QString& Dossier, const QString& DossierRacine,
                           const JaugeArchive& Jauge = {}, QStringList* Ecartes = nullptr);

// Extracts the archive into Dossier, re-creating its folders, replacing
// files even when they are marked in use, and giving each file the in-use
// mark it had in the archive; returns the number of files extracted. With
// Complet every entry is extracted, otherwise only those of the data set's
// masks; either way the writers' temporary files and markers, and what a
// temporary folder holds, are passed over, as the archiving leaves them out. An archive holding an entry that would land outside Dossier (an
// absolute path, a drive letter, "..", a link) is refused as damaged, and
// one whose content exceeds the free space of Dossier's disk is refused
// before anything is written. Entries are read in bounded pieces, whatever
// their size. Any failure leaves Dossier as it was: nothing of the archive
// stays behind and the files it would have replaced are kept.
int DezipperArchive(bool Complet, const QString& Archive, const QString& Dossier, const JaugeArchive& Jauge = {});

} // namespace qv
