#pragma once
// Several files replaced together. While a group lives, RemplacerFichier
// writes each new file whole beside its target and leaves the rename to
// Valider, which first records every pending rename in a marker file: a run
// killed during the renames leaves the marker, and the next opening of the
// folder completes them. A kill before the marker leaves the old files, and
// only temporary files that a later opening removes.
//
// A data folder may be shared by several workstations, each saving while
// the others open it. So every temporary file and marker is named after its
// workstation (the host name) and process, and a recovery touches only what
// is certainly abandoned: on its own workstation what a process that is gone
// left, on another (or with no name to tell) only what has not changed for
// kAgeRestesAbandonnes, a time no save lasts. Until then a killed save of
// another workstation stays as it was left: its old files, or for a kill
// during the renames a group partly renamed, which its own workstation's
// next opening, or any opening after the bound, completes.
//
// A group may hold files of other folders than its own (the settings of a
// data set kept in the program's folder): the marker is then written in each
// of those folders too, all before the first rename, each listing every
// rename. A recovery completes such a group only when every one of its
// markers is still there, and then in all of its folders; with one missing
// the group never began its renames (or had ended them), so nothing of it is
// renamed.
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace qv {

// The marker of renames still to make, as earlier runs named it (no
// workstation in it); hidden and temporary, so it never travels in an
// archive. Markers now add their workstation and process to it.
inline const QString kNomMarqueurRenommages = QStringLiteral(".~qvtmp-renommages");

// Past this age a leftover is abandoned, whoever wrote it. Ages are read on
// the folder's own clock (a file created there to read it), so a workstation
// whose clock is off judges them as well as any other.
inline constexpr qint64 kAgeRestesAbandonnes = 3600; // seconds

class TGroupeEcritures
{
public:
    // A group opened inside another joins it: the outer one commits.
    explicit TGroupeEcritures(const QString& Dossier);
    // Not validated: the temporary files go, the old files stay.
    ~TGroupeEcritures();

    TGroupeEcritures(const TGroupeEcritures&) = delete;
    TGroupeEcritures& operator=(const TGroupeEcritures&) = delete;

    // Renames every file written in the group over its target. False with
    // the system's text when a marker cannot be written (nothing renamed)
    // or a rename fails (the markers stay for the next opening).
    bool Valider(QString* erreur = nullptr);

    // The group collecting renames, or null.
    static TGroupeEcritures* Actif();
    // Keeps the rename of a complete temporary file; a second file for the
    // same target replaces the first.
    void Differer(const QString& Provisoire, const QString& Cible);

private:
    void Abandonner();

    QString dossier_;
    bool inclus_ = false;
    QList<QPair<QString, QString>> renommages_;
};

// Renames Provisoire over Cible and syncs their folder.
bool RenommerSurDisque(const QString& Provisoire, const QString& Cible, QString* erreur = nullptr);

// Completes the renames the abandoned markers of Dossier list, then removes
// those markers; the markers of saves still under way are left alone. Only a
// rename of one of the program's temporary files over a file of the same
// folder inside Dossier is made, or in another folder whose own marker of
// the same group lists it. True when no marker stays; false when one does
// (its renames failed, or its save may be under way), so that the caller
// keeps the temporary files it may list.
bool TerminerRemplacementsInterrompus(const QString& Dossier);
// The same for a recovery that has listed the folder (folders among the
// entries are passed over) and judges its leftovers with Juge.
class TJugeRestes;
bool TerminerRemplacementsInterrompus(const QString& Dossier, const QFileInfoList& Entrees, TJugeRestes& Juge);

// This workstation's name in the leftovers' names: the host name, or the
// name a test gave (empty gives the host name back).
QString NomPosteTravail();
void DefinirNomPosteTravail(const QString& Poste);

// What every temporary name of this process starts with after the
// temporary prefix: its workstation and process, then a dot.
QString MarqueProcessus();

// Judges, for one recovery, whether a leftover (a temporary file or folder,
// a marker, or a file of an earlier version's writer) is certainly
// abandoned. The folder's clock is read once, when a first age is needed.
class TJugeRestes
{
public:
    explicit TJugeRestes(const QString& Dossier) : dossier_(Dossier) {}
    bool Abandonne(const QFileInfo& Reste);

private:
    QString dossier_;
    std::optional<qint64> maintenant_;
};

} // namespace qv
