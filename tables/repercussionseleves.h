#pragma once
// Carrying the students editor's changes into every grade table and
// synthesis of every folder: a student joins a class or a grouping, leaves
// it, changes class or is deleted, a grouping loses its last member. Each
// concerned table is opened in a document of these procedures' own (the
// open table's document is never touched), changed and saved; the wait
// window shows the progress, and lists the tables that could not be opened
// or saved, which are left as they were and not counted.
//
// The folder lists' own failures (ErreurFichierBase) and those of the
// removed-students file reach the caller, as the deletions of tables give
// them.
#include "base/listesbase.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qv {

class TGrilleTableau;

// A row of the students editor's grid that carries one of its two marks
// (to add to a grouping, to take out of it): the number of the student the
// row shows, and his names as shown for the journal. Two students may
// differ only by accents or letter case: only the number tells them apart.
struct TIdentiteEleve
{
    QString Nom;
    QString Prenom;
    QString DateNaissance;
    int32_t Id = 0;
};
using LignesMarquees = std::vector<TIdentiteEleve>;

// The modes of RetirerElevesTableaux.
enum : int {
    RetraitRegroupement = 0, // IdEleve, from the tables of grouping IdListe
    RetraitMarquesRegroupement = 1, // the marked rows, from grouping IdListe's tables; asks
    RetraitChangementClasse = 2, // IdEleve leaves class IdListe for IdNouvelleClasse; asks
    RetraitListe = 3, // the students of Liste, from their classes' tables
    RetraitSuppression = 4, // likewise, for students deleted from the base
    RetraitChangementClasseSeul = 5, // as 2, "L'élève seulement" already chosen
    RetraitChangementClasseNotes = 6, // as 2, "L'élève et ses notes" already chosen
};

// The wait window's counter: "Aucun tableau n'est concerné", "1 tableau est
// concerné", "n tableaux sont concernés" (groupings likewise).
QString TexteTableauxConcernes(int Nombre);
QString TexteRegroupementsConcernes(int Nombre);

// Gives a row at the end of every table based on class IdListe (SurClasse:
// student IdEleve) or on grouping IdListe (the rows of Grille), to each
// student who has none; while a change of class carries its marks, the new
// row receives the student's gathered pieces. The number of tables saved
// changed.
int AjouterElevesTableaux(
    bool SurClasse, bool Progression, int32_t IdListe, int32_t IdEleve, const LignesMarquees& Grille);

// Writes the pieces of ListePedagoEleves that a change of class addressed
// to this table into row Ligne (from the first student row) of student
// IdEleve, then recomputes the table. A teacher table receives each mark in
// a new column "Moy. anc. classe" of its period, dated today.
void ReporterMoyenneAncienneClasse(int32_t IdEleve, int Ligne, bool Synthese, TGrilleTableau& Tableau);

// Gathers the pieces of a student leaving class AncienneClasse from its
// synthesis and the tables that feed it, addresses them to the tables of
// class NouvelleClasse, and moves his council data to its synthesis.
void TransfererEleveSynthese(int32_t IdEleve, int32_t AncienneClasse, int32_t NouvelleClasse);

// Marks students out of every concerned table: "0" (a row kept without its
// student) or "-1" (the row goes at the next display). False when the user
// cancels the question of modes 1 and 2: nothing changed. In mode 2 without
// Progression the answer is instead whether "L'élève seulement" was chosen.
bool RetirerElevesTableaux(int Mode, int32_t IdListe, int32_t IdEleve, const LignesMarquees& Grille,
    const ListeBase<TEleve>& Liste, bool Progression, int32_t IdNouvelleClasse);

// Deletes the students of ElevesSelectionnes: with "L'élève seulement" they
// move to the deleted-students class and keep their rows, otherwise they
// leave the base, their rows, their groupings, and the tables of a class
// left empty. False when the user cancels: nothing changed. False too when
// the base files cannot be saved (with "L'élève seulement", the
// removed-students file and the students file; otherwise the students,
// guardians and members files, written together before any table): the
// failure is reported, and no file, list or table changes.
bool SupprimerEleves(bool& ElevesSeulement);

// Takes the student out of every grouping (the members file written
// first), then out of its tables; a grouping he was the only member of
// loses its tables and syntheses. False, nothing changed, when the members
// file is marked in use (kMiseAJourRegroupementFichierOccupe is shown) or
// cannot be written.
bool RetirerEleveRegroupements(int32_t IdEleve);

} // namespace qv
