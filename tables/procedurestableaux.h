#pragma once
// The procedures that move table documents between their files, the
// folders' table lists and the open table: saving the open table with its
// in-use mark, registering and deleting a table, and re-sorting every table
// of a set of folders. The paths of the files are tables/cheminstableaux.h,
// which the import links use too.
//
// The in-use mark (no write bit on the table file) tells every workstation
// that a table window has the table open; the reader refuses such a file.
#include "base/listesbase.h"
#include "tables/cheminstableaux.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

class TGrilleTableau;

// Saves TableauOuvert (version and date stamped, a class synthesis's team
// rebuilt) and marks its file in use; with MajListe the chosen table's list
// entry is dated in the current folder's list as it stands on disk now
// (another workstation may have added tables since the folder was chosen);
// a list that cannot be read whole is said and left as it is on disk.
// False when the save failed: the table then stays changed, its file keeps
// the in-use mark it had, its list date is kept.
bool EnregistrerTableauCourant(bool MajListe);

// Registers a new table in the list of folder Dossier (synthesis folders
// for kinds 1 and 3) and sets the document's path. False, nothing written,
// when the folder is unknown. The list's own failures (ErreurFichierBase)
// reach the caller. With AjouterListe the name joins the open folder
// window's table list.
bool AjouterTableauDossier(TGrilleTableau& Tableau, const QString& Dossier, bool SurClasse,
                           bool AjouterListe = false);

// Takes a new table that AjouterTableauDossier registered but that could
// not be written whole out of folder IdDossier again: its entry and
// whatever of its files were written. A list that cannot be written back,
// or a table file that will not go, is reported here.
void RetirerTableauDossier(const TGrilleTableau& Tableau, int32_t IdDossier, bool Synthese);

// Deletes a table's file, its list entry and its side files (council and
// teaching team of a synthesis, calculation or university parameters). A
// table open elsewhere is deleted only when the user confirms (or, with
// OuvertConfirme, already did); one open in another copy of this
// workstation, or through a view, never is (Echec:
// RaisonTableauOuvertAilleurs, naming its workstation). False, nothing
// deleted, when declined or when the folder or the table is unknown; false
// too when the folder's list cannot be read or the table's file cannot be
// removed, and then Echec receives why (the reader's or the system's text),
// so that a caller tells a failure from the user's no. Liste receives the
// folder's list as written back. A failure to write the list
// (ErreurFichierBase) reaches the caller once the table's file, its side
// files and links are gone: only its entry stayed.
bool SupprimerFichiersTableau(ListeBase<TListTableaux>& Liste, const QString& FichierTableau,
                              const QString& FichierVurorer, const QString& FichierPedago,
                              const QString& NomTableau, int32_t IdDossier, bool Synthese,
                              bool OuvertConfirme = false, QString* Echec = nullptr);

// What a deletion that could not go says before why: "Le tableau " + name
// + " du dossier " + folder + " n'a pas pu être supprimé : ".
QString MessageTableauNonSupprime(const QString& NomTableau, const QString& Dossier);

// Delete every synthesis (with its council and teaching-team files), or
// every table of the teacher folders, based on class IdListe (SurClasse) or
// on grouping IdListe, in every folder. A table open elsewhere that the user
// keeps stays; one that cannot be deleted stays too, said in an error box
// (MessageTableauNonSupprime) and the journal, and the walk goes on. A
// folder list's failure (ErreurFichierBase) reaches the caller.
void SupprimerSynthesesListe(bool SurClasse, int32_t IdListe);
void SupprimerTableauxListe(bool SurClasse, int32_t IdListe);

// What a walk over the tables of a class or grouping left behind, each
// named "Tableau " + name + " du dossier " + folder, for the user to
// delete by hand.
struct TableauxRestes
{
    // Tables still there, each followed by why between brackets when it is
    // known, and "Tableaux du dossier " + folder for a list that cannot be
    // read.
    QStringList Conserves;
    // Tables whose files are gone but whose folder list, which could not
    // be written, still names them; each followed by why between brackets.
    QStringList EntreesRestees;
    bool Vide() const { return Conserves.isEmpty() && EntreesRestees.isEmpty(); }
};

// For a class or grouping about to leave the base, before anything is
// written: every table based on it that another workstation holds open asks
// "Le tableau ... est ouvert sur un autre poste. Êtes-vous sûr de vouloir
// supprimer le tableau ?", but one open in another copy of this
// workstation, which no answer may delete. False at the first no: the
// tables and what they are based on stay.
bool ConfirmerTableauxOuvertsAilleurs(bool SurClasse, int32_t IdListe);
// Then, once the base no longer holds it: every synthesis, then every
// teacher table, based on it, in every folder, with no question left to
// ask. Nothing reaches the caller but what stays.
TableauxRestes SupprimerTableauxSansListe(bool SurClasse, int32_t IdListe);

// Marks every table of the folders (recap tables excepted) for a re-sort of
// its students at its next opening; tables open elsewhere are listed in the
// wait window as not handled.
void TrierTousLesTableaux(const ListeBase<TProfesseur>& Dossiers);
void TrierTousLesTableaux(const ListeBase<TDossSynth>& Dossiers);

// Empties a column's statistics and student cells: in that exam or
// simulation period only, else in every normal period.
void EffacerNotesColonne(TGrilleTableau& Tableau, int Colonne, int Periode);

// Gives the next rows (from row 0, or after the existing ones with
// ALaSuite) to the students of class IdListe (ParClasse) or members of
// grouping IdListe that have no row yet.
void RemplirElevesTableau(bool ParClasse, int32_t IdListe, bool ALaSuite, TGrilleTableau& Tableau);

// Opens a table for printing on Periode (-1: its report-card period) and
// recomputes it; true when opened, else, with Messages, the warning that it
// is open on another workstation.
bool ChargerTableauImpression(TGrilleTableau& Tableau, const QString& Dossier, const QString& Nom, int Periode,
                              bool Synthese, bool Messages);

} // namespace qv
