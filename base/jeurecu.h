#pragma once
// Installing a data set received from the administration, once its archive
// has been unzipped into CheminTemp: what set the content is (its one
// synthesis folder, and either its selections file or its one synthesis),
// the move into the yearly tree keeping one previous copy, and the registry
// kept up to date.
#include "base/archive.h"
#include "base/vcons.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace qv {

// The program's version as shown to the user.
inline const QString kTexteVersionProgramme = QStringLiteral("12.0.9");
inline const QString kJeuVersionIncompatible =
    QStringLiteral("Le fichier de données que vous venez de charger n'est pas issu de la version ")
    + kTexteVersionProgramme.left(2)
    + QStringLiteral(" de Quarvelo. Demandez à l'administrateur de Quarvelo de recréer un fichier de données et "
                     "un fichier de programme.");
inline const QString kJeuInvalide = QStringLiteral(
    "Le fichier de données que vous venez de charger n'est pas un fichier valide. Il ne correspond pas à la "
    "structure de fichier attendue. Demandez à l'administrateur de Quarvelo de recréer un fichier de données.");
inline const QString kJeuExisteDeja = QStringLiteral(
    "Le conseil de classe de cette synthèse existe déjà sur cet ordinateur. Voulez vous remplacer les données "
    "présentes sur le disque dur par celles du fichier de données sélectionné ? ");
inline const QString kTitreChoixArchive = QStringLiteral("Chemin d'accès aux données conseil");
inline const QString kFiltreChoixArchive = QStringLiteral("Fichiers archives (*.qvc)");

// The version test of a received set, on the general settings just read
// from it: the first four digits of its version number and of the
// program's are equal.
bool VersionJeuConforme();

// Reads CheminTemp's "quarvelg.env" (it becomes the running general
// settings) and makes the version test; false when the file is missing.
bool LireVersionJeuRecu();

// Empties CheminTemp and unzips the archive into it. A failure is told
// (an archive over several media by its own message, a disk that cannot
// take the files by the system's text, anything else by the load-failure
// message) and answers false. Jauge follows the extraction.
bool DezipperJeuRecu(const QString& Archive, const JaugeArchive& Jauge = {});

// The set the content of CheminTemp is, as ChargerJeuRecu would install
// it (its numbers, kind, names and folder password); none when it is no
// valid set. CheminBase is left as it was.
std::shared_ptr<TVCons> DecrireJeuRecu();

// Installs the content of CheminTemp as a set loaded as new: true once it
// is in its folder, registered, current, and CheminBase points to it. The
// refusals are warned and answer false with nothing moved, among them a set
// already here of which another copy of the program has a table open; a
// set folder that cannot be created, or the refusal to replace a set
// already here, ends the program.
bool ChargerJeuRecu();

// Whether CheminTemp holds the set Jeu: its numbers, and with IdsSeuls
// false its two names too (exact, case and accents counting). On a match
// VConsCourant takes the received names and folder password. CheminBase is
// left on CheminTemp; callers set it back.
bool VerifierJeuCharge(TVCons Jeu, bool IdsSeuls);

// What a received set refused because another copy has one of its tables
// open says first (tableauxtenus.h says the rest).
inline const QString kInstallationRefusee = QStringLiteral("Les données reçues n'ont pas été installées : ");

// Conforme: the received content of CheminTemp becomes the set's folder,
// the current copy its previous copy (the one before is lost) and the
// current copy's "internet" sub-folder moves into the new one. Otherwise a
// warning says the registered copy stays in use. False, reported, when the
// received content could not be put in place: the current copy is kept.
// False too, warned, with nothing moved, when another copy of the program
// has a table of the current or the previous copy open; *Refus then says
// why in a line or two (RefuserSiTableauxOuvertsAilleurs), and is empty
// otherwise.
bool InstallerJeuCharge(bool Conforme, int32_t NumDossier, int32_t NumSelection, uint8_t Genre,
                        const QString& NomSelection, QString* Refus = nullptr);

// Asks for the archive of a set whose folder is missing: the chosen file,
// or empty when the user gives up. The wizard runs its open dialog.
using ChoisirArchiveJeu = std::function<QString(const QString& Titre, const QString& Filtre)>;

// The wizard's first step for a registered set: true, with CheminJeuDonnees
// set, when the set's folder is there or has been restored from an archive
// holding that very set; the wizard then asks for the password. False, the
// reason told, when the chosen archive is not that set.
bool OuvrirJeuEnregistre(const TVCons& Jeu, const ChoisirArchiveJeu& ChoisirArchive);

} // namespace qv
