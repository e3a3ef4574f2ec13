#pragma once
// Who holds open a table another copy of the program has open, as the user
// is told of it: the workstation its lock names (platform/posteverroutableau.h)
// and, for a lock free to this view, when its holder last kept it young. A
// copy through a view that keeps its flock to itself and a copy killed there
// look the same from here: the user is told when the table is let go if
// that copy is no longer open, an hour (kAgeRestesAbandonnes) after that
// last sign of life, on the folder's clock. Every road that refuses such a
// table says it in these words: the table window, a table's deletion, and
// the roads that replace or remove a data set whole (base/tableauxtenus.h).
#include <QString>

#include <optional>

namespace qv {

// Who holds a table open elsewhere, as the user is told of it. A lock free
// to this view (a copy through a view that keeps its flock to itself, or
// one killed there, which no one can tell apart) also says when its holder
// last kept it young, on the folder's clock: an hour later
// (kAgeRestesAbandonnes), a copy that is no longer open lets it go.
struct DetenteurTableau
{
    QString Poste;                 // the holder's workstation; empty when its lock names none
    std::optional<qint64> Rajeuni; // its last sign of life, in seconds since the epoch
    bool Ancien = false;           // that hour is past, the table still marked in use
};

// The holder of the table file Fichier when another copy holds it open
// (RegarderVerrouTableau gives Tenu, or Ancien while the table carries the
// in-use mark and AncienMarque is true); nothing otherwise.
std::optional<DetenteurTableau> DetenteurTableauTenu(const QString& Fichier, bool AncienMarque = false);

// The workstation as the messages name it: ", sur le poste POSTE-B"
// (nothing when none is named), then, for a lock free to this view, " (dernier
// signe de vie le 17/12/2026 à 14:05)".
QString TexteDetenteur(const DetenteurTableau& Detenteur);
// When the table is let go if its copy is no longer open: "Si cette copie
// n'est plus ouverte, le tableau sera libéré le 17/12/2026 à 15:05."; nothing
// for a lock whose flock is seen held (its copy is open).
QString TexteLiberation(const DetenteurTableau& Detenteur);

// What the table window says when it does not open a table another copy
// holds: "Tableau déjà ouvert dans une autre copie de Quarvelo, sur le
// poste POSTE-B... Veuillez patienter", with TexteLiberation on a line of
// its own.
QString TexteTableauDejaOuvertAilleurs(const DetenteurTableau& Detenteur);
// Why such a table is not deleted: "il est ouvert dans une autre copie de
// Quarvelo, sur le poste POSTE-B.", then TexteLiberation.
QString RaisonTableauOuvertAilleurs(const DetenteurTableau& Detenteur);

} // namespace qv
