#pragma once
// Backing up and restoring the open data set: the backup archive's name and
// folders, the one writer every backup goes through (the backup window's
// and the exit archive), and the restore of a backup over the open set.
#include "base/archive.h"

#include <QString>

namespace qv {

inline const QString kIntroduireDisquette = QStringLiteral("Introduire une disquette dans le lecteur A");
inline const QString kSauvegardeTerminee = QStringLiteral("Votre copie de sauvegarde est terminée.");
inline const QString kSauvegardeNonFaite =
    QStringLiteral("ATTENTION ! Vous n'avez pas réalisé de copie de sauvegarde.");
inline const QString kAutreNomSauvegarde = QStringLiteral(
    "Indiquez un autre nom de fichier ou un autre chemin d'enregistrement pour votre copie de sauvegarde.");

// The open set's name + ".qvc", at most 29 characters, made fit to be a
// file name (a set name never leads into another folder).
QString NomArchiveSauvegarde();

// The folder the disk medium proposes, with a final '/': the backup folder
// setting, or the program folder when it is empty or names the diskette
// ("A:\", any case).
QString DossierSauvegardeDisque();

// The archive a panel's text names: ".qvc" forced, an empty name taking the
// set's.
QString CibleSauvegarde(const QString& Texte);

// A backup written on the disk medium: its folder becomes the backup
// folder setting, kept in the data set's "module.env".
void RetenirDossierSauvegarde(const QString& Archive);

// The question asked before an existing archive is replaced; Place says
// where it is ("sur la disquette. ", "dans le répertoire. ").
QString QuestionRemplacerSauvegarde(const QString& Cible, const QString& Place);

// Writes the backup Archive of CheminBase. The old archive of that name is
// replaced only once the new one is complete; a failure is reported with
// Message, the archive's name and the system's text, and answers false.
// Ecartes, when given, receives the names of what the backup left out as
// no regular files (CreerArchiveSauvegarde), for the caller to tell.
bool EcrireCopieSauvegarde(const QString& Archive, const QString& Message, QStringList* Ecartes = nullptr);

// What a backup says of the files it left out, after its own words; empty
// when it left none. At most kEcartesNommes are named, then their number.
inline constexpr int kEcartesNommes = 20;
QString TexteFichiersEcartes(const QStringList& Ecartes);

// What a restore refused because another copy has one of the set's tables
// open says first (tableauxtenus.h says the rest).
inline const QString kRestaurationRefusee = QStringLiteral("La sauvegarde n'a pas été restaurée : ");

// The restore of a backup over the open set (VConsCourant, CheminBase): the
// archive is unzipped into CheminTemp and, when it holds the open set, takes
// the place of its current copy (which becomes its previous copy); another
// set's backup is refused with the warning. A failed unzip or move is told
// and leaves the open copy as it was. While another copy of the program has
// a table of the current or the previous copy open, nothing is unzipped nor
// moved: the warning names each such table and its copy's workstation. In
// every case the registry entry is rewritten, CheminBase kept, and the base
// and options read again with the options' school year set to the current
// one. True when the backup was put
// in place; otherwise *Raison says, in French, why nothing was restored
// (the message shown during the restore says it in full).
bool RestaurerSauvegarde(const QString& Archive, const JaugeArchive& Jauge = {}, QString* Raison = nullptr);

// What the restore window says at its end.
inline const QString kRestaurationTerminee = QStringLiteral("Restauration terminée ! Cliquez sur \"Fermer\"");
QString TexteFinRestauration(bool Restaure, const QString& Raison);

} // namespace qv
