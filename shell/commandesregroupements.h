#pragma once
// The students editor's grouping commands without their window: a grouping
// created or renamed, groupings deleted with the tables based on them, and
// the two membership modes (a click on a student row, the end of the
// removal mode). Groupings are always named by their id here; a name is
// only what the user types or reads.
//
// The groupings file and the members file change together: every command
// that may write both first checks that neither is marked in use by another
// workstation, then saves them as one group (a failure leaves both files as
// they were). A refused command changes nothing, in memory or on disk.
#include "tables/repercussionseleves.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

struct TRgpment;
struct TableauxRestes;

enum class ResultatNomRegroupement { Vide, Existant, FichierUtilise, EchecEcriture, Enregistre };

// A new grouping (IdRegroupement 0) or a new name for grouping
// IdRegroupement, cut to 20 characters. A name the lookup by name could not
// tell from another grouping's is refused. Enregistre: the groupings file is
// written, ListeRgpments sorted by name (Descendant: in reverse) and Id holds
// the grouping's id.
ResultatNomRegroupement EnregistrerNomRegroupement(const QString& Nom, int32_t IdRegroupement, bool Descendant,
                                                   int32_t& Id);
// The box the window shows for a refusal; empty for Vide and Enregistre.
QString MessageNomRegroupement(ResultatNomRegroupement Resultat, const QString& Nom, bool Nouveau);

// A membership of the student in the grouping exists.
bool EstDansRegroupement(int32_t IdRegroupement, int32_t IdEleve);
// Removes grouping Id and writes the groupings file; false, nothing
// changed, when that file is in use or cannot be written.
bool SupprimerRegroupement(int32_t Id);
// Sorts ListeRgpments by name, in reverse with Descendant.
void TrierRegroupements(bool Descendant);

// "La mise à jour du regroupement a échoué. Le fichier des regroupements est
// probablement utilisé. Recommencez ultérieurement."
QString MessageRegroupementsUtilises();
// Neither the groupings file nor the members file is marked in use.
bool FichiersRegroupementsModifiables();

// The question the deletion of a grouping that tables are based on asks.
QString QuestionRegroupementUtilise(const QString& Nom);

enum class ResultatSuppressionRegroupement { Supprime, Conserve, FichiersUtilises, EchecEcriture };

// What the deletion of grouping Nom says of the tables based on it that
// stayed: "Le regroupement " + name + " a été supprimé, mais ces tableaux
// basés sur lui n'ont pas pu être supprimés : " + the tables + "."; of
// those whose files went but whose folder list still names them, "Ces
// tableaux basés sur lui ont été supprimés, mais la liste de leur dossier
// les nomme encore : " + the tables + "."; then "Supprimez-les depuis leur
// dossier."
QString MessageTableauxRestes(const QString& Nom, const TableauxRestes& Restes);

// Deletes grouping Id with its members and, after Confirmer (the question
// above) said yes, every synthesis and teacher table based on it. Every
// question comes first (a table open on another workstation that the user
// keeps keeps the grouping: Conserve); then the two files are written, and
// only then do the tables go, those that stay named in an error box. The
// deletion writes its journal line.
ResultatSuppressionRegroupement SupprimerRegroupementEtTableaux(int32_t Id,
                                                                const std::function<bool(const QString&)>& Confirmer);

// The groupings chosen for deletion: copies, so that a grouping removed by
// another command meanwhile is still named in the questions.
using SelectionRegroupements = std::vector<std::shared_ptr<TRgpment>>;

// A press on grouping IdRegroupement's row (not row 0) without a grouping
// filter. With Ctrl the row's mark toggles (the one grouping a plain press
// chose is dropped first); without, every mark goes and the grouping is the
// only one selected. Answers whether the row now carries the mark, and sets
// EffacerMarques when every row's mark must go.
bool SelectionnerRegroupementListe(SelectionRegroupements& Selection, int32_t IdRegroupement, bool Ctrl,
                                   bool LigneMarquee, bool AucuneLigneMarquee, bool& EffacerMarques);

// Ctrl+F10's text for a grouping row: "Le regroupement " + name + " a pour
// identifiant le n° " + id.
QString MessageIdentifiantRegroupement(const QString& Nom, int32_t IdRegroupement);

// --- The membership modes ---

// What a row's first cell shows.
enum class MarqueLigneRegroupement { Aucune, Ajoute, ARetirer, Membre };

struct LigneRegroupement
{
    int Ligne = 0; // 0: the new-student row
    int32_t IdEleve = 0; // the student the row shows
    QString Nom;
    QString Prenom;
    QString DateNaissance;
    QString CodeClasse;
    MarqueLigneRegroupement Marque = MarqueLigneRegroupement::Aucune;
};

struct IssueClicRegroupement
{
    MarqueLigneRegroupement Marque;  // the row's mark after the click
    QString Avertissement;            // a warning box, or empty
    QString Erreur;                   // an error box, or empty
    bool MembresModifies = false;     // the members file was written: refill the groupings
};

inline constexpr int kMaxElevesRegroupement = 200;

// A click in the adding mode on grouping IdRegroupement: adds the student
// (mark Ajoute), takes back one added in this mode, or refuses.
IssueClicRegroupement ClicModeAjout(int32_t IdRegroupement, const LigneRegroupement& Ligne);
// A click in the removal mode: marks the row ARetirer, or takes the mark
// off (back to Membre when Evidence, else Aucune). Nothing is written.
IssueClicRegroupement ClicModeRetrait(const LigneRegroupement& Ligne, bool Evidence);

enum class FinModeRetrait { Retires, Annule, Refuse };

// The removal mode ends on grouping IdRegroupement with the marked rows.
// Both files are checked first (Refuse: the error box was shown). When the
// grouping would be left empty with tables based on it, the grouping
// deletion's question comes first (no: Annule). Then the members go, each
// with its journal line, the members file is written, and the tables follow:
// the members leave them, or, the grouping empty, they are deleted.
FinModeRetrait TerminerModeRetrait(int32_t IdRegroupement, const LignesMarquees& Marques,
                                   const std::function<bool(const QString&)>& Confirmer);

// The adding mode ends: the students added get their rows in every table of
// the grouping, when some table is based on it.
void TerminerModeAjout(int32_t IdRegroupement, const LignesMarquees& Ajoutes);

} // namespace qv
