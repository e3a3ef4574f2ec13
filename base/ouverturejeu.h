#pragma once
// What the data-set opening wizard decides, apart from showing it: the
// list of registered sets, the password test with its three tries, the
// search of a source folder for data archives, the load of an archive over
// the chosen set, a set loaded as new, and the hidden deletion of a set.
#include "base/vcons.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qv {

inline const QString kMarqueSelection = QStringLiteral("  (*)");
inline const QString kMotDePasseErrone = QStringLiteral("Erreur sur le mot de passe. ");
inline const QString kIntroduireSupport =
    QStringLiteral("Introduire une disquette, une clé USB ou un CD-ROM");
inline const QString kPasDeDonneesSupport = QStringLiteral("Il n'y a pas de fichiers de données sur la disquette.");
inline const QString kContinuerPoste =
    QStringLiteral("continuer à travailler avec les données saisies sur ce poste");
constexpr int kEssaisMotDePasse = 3;

// The item of a set in the wizard's list: folder name, " - ", set name,
// and "  (*)" for a selection.
QString LibelleJeu(const TVCons& Jeu);

// Sorts ListeVCons by set name and gives its items in that order.
QStringList ListerJeuxAssistant();

// The registry entry of the wizard's item Index, in the order
// ListerJeuxAssistant gave them: a name may hold " - " itself, so the item's
// text cannot tell its set. None outside the list.
std::shared_ptr<TVCons> ChercherJeuAssistant(int Index);

// Whether the typed text opens Jeu: its own password, or the recovery
// setting Options.MotDePasseSecours when that is not empty, both compared
// ignoring case and accents. An empty set password accepts an empty box.
bool MotDePasseAccepte(const QString& Saisi, const TVCons& Jeu);

// The wizard's password step on the current set: true when accepted.
// Refused: the warning, one more try counted, and the third ends the
// program with the closing message.
bool ValiderMotDePasse(const QString& Saisi);

// The data archives of a folder (its own files, not its sub-folders),
// extension exactly ".qvc" (case counts), in name order.
QStringList ArchivesDonnees(const QString& Dossier);

// The folder of the set chosen in the wizard, fixed at its source step.
extern QString CheminModule;

// Prepares the source step of the current set: CheminModule becomes its
// folder, whose "module.env" is read; without one the program folder is
// where archives are looked for. Returns the caption of the choice
// "continue with the data of this workstation", dated by the set's load
// journal when it has one.
QString PreparerEtapeSource();

// An archive picked elsewhere than on the medium: its folder becomes where
// archives are looked for, kept in the set's "module.env".
void RetenirDossierArchives(const QString& Archive);

// The message shown when the archive chosen at the source step is missing.
QString MessageArchiveAbsente(const QString& Archive);

// The source step with an archive: unzips it into CheminTemp, makes the
// version test and, when the content is the current set, installs it over
// the registered copy (otherwise says so and the registered copy stays).
// True when the wizard may close on the set's folder; false when it stays
// open at that step: an unzip or read error shows only the load-failure
// message, a version mismatch only the version warning; while another copy
// of the program has a table of the set open, nothing is unzipped and the
// warning names each such table.
bool ChargerArchiveJeu(const QString& Archive);

// "Nouvelle synthèse": the archive is unzipped and installed as a new set
// (an unzip error is silent). True when CheminBase is the new set's folder.
bool ChargerNouveauJeu(const QString& Archive);

// The hidden deletion of the current set, asked from the password step:
// only when Saisi passes the password test (no try counted), and after two
// confirmations naming the set, its registry entry goes and its folder
// under the yearly tree, its previous copy and its load journal are
// deleted. True when the set was deleted. While another copy of the
// program has a table of either folder open, nothing is deleted and the
// warning names each such table.
bool SupprimerJeuCourant(const QString& Saisi);

} // namespace qv
