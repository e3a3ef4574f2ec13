#pragma once
// Several files replaced together. While a group lives, RemplacerFichier
// writes each new file whole beside its target and leaves the rename to
// Valider, which first records every pending rename in a marker file of the
// group's folder: a run killed during the renames leaves the marker, and the
// next opening of the folder completes them. A kill before the marker leaves
// the old files, and only temporary files that the opening removes.
#include <QList>
#include <QPair>
#include <QString>

namespace qv {

// The marker of renames still to make; hidden and temporary, so it never
// travels in an archive.
inline const QString kNomMarqueurRenommages = QStringLiteral(".~qvtmp-renommages");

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
    // the system's text when the marker cannot be written (nothing renamed)
    // or a rename fails (the marker stays for the next opening).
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

// Completes the renames a marker of Dossier lists, then removes the marker.
// Only a rename of one of the program's temporary files over a file of the
// same folder inside Dossier is made. True when there was nothing to do or
// everything was done.
bool TerminerRemplacementsInterrompus(const QString& Dossier);

} // namespace qv
