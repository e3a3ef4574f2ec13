#pragma once
// The students list's commands on many students at once, without the
// window: the selection kept for deletion, the deletion or archiving of the
// selected students with their journal lines, and the maintenance commands
// on every student.
#include <QString>

#include <cstdint>

namespace qv {

struct TEleve;

// A press on a student row (not the new-student row). With Ctrl the row's
// mark toggles (the one student a plain click chose is dropped first);
// without, every mark goes and the student is the only one selected.
// Answers whether the row now carries the deletion mark, and sets
// EffacerMarques when every row's mark must go.
bool SelectionnerEleveListe(int32_t IdEleve, bool Ctrl, bool LigneMarquee, bool AucuneLigneMarquee,
                            bool& EffacerMarques);

// The Delete key acts only with a selection, on a student row, outside the
// membership modes, without a grouping filter and with students.
bool PeutSupprimerElevesSelectionnes(int Ligne, bool ModeRegroupement, bool FiltreRegroupement);
QString QuestionSuppressionEleves();
// The refusal of the Delete key while the table window holds a table of the
// class or of a grouping of one of the selected students: the deletion
// walks every such table. Empty when there is none.
QString RefusSuppressionTableauOuvert();

// Deletes or archives the selected students through the impact dialog,
// writes one journal line per student unless the user cancelled, and empties
// the selection. False when the user cancelled.
bool SupprimerElevesSelectionnes();

// Ctrl+D: every birth date without its blanks, normalised (an invalid one
// emptied); the students file written. Ctrl+R: every student code emptied;
// the students file written. Both false, every student as he was, when the
// students file is marked in use (said so before anything changes) or could
// not be written (said so by the writer).
bool VerifierDatesNaissance();
bool SupprimerCodesEleves();

// Ctrl+F10's text for a row: its names and the number of the student it
// shows (0 for the new-student row).
QString MessageIdentifiantEleve(const QString& Nom, const QString& Prenom, int32_t IdEleve);

} // namespace qv
