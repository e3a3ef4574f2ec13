#pragma once
// Recovering a column from another table: what the recovery dialog lists
// (the folders the user may open, their tables, the columns of a period)
// and how it reads the source without disturbing another workstation, and
// what the table window's recovery copies into the open table.
#include "base/typetableau.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace qv {

class TGrilleTableau;

// ---- Folders and tables ------------------------------------------------------------

// The folder captions the dialog offers. Teacher folders: every teacher
// while the synthesis folders window is open (Tous), else the current
// teacher's alone, as surname (28 characters at most), three blanks and
// first name, 53 characters in all. Synthesis folders: those the open
// command would let the user into (a protected folder stays out for a
// teacher unless protected syntheses may be consulted).
QStringList DossiersRecuperation(bool Synthese, bool Tous);
// The table names of that folder's list, empty when it cannot be read; the
// counter of new table ids (which belongs to the folder window's folder) is
// left as it was.
QStringList TableauxRecuperation(bool Synthese, const QString& Dossier);

// "Toute la colonne" is offered into a teacher table, or into a class
// synthesis from a synthesis folder.
bool ToutesLaColonnePossible(TypeTableau TypeOuvert, bool SourceProfesseurs);

// ---- Reading the source ---------------------------------------------------------------

enum class EtatSource {
    Charge,
    Absent,
    EnEcriture, // the file changes under the reading, or is cut short
    Illisible,  // damaged, already reported by the reader
};

// Loads the source into Document from a private copy of its file, so that
// the file itself is neither written nor has its in-use mark touched: a
// table open on another workstation is read as it stands. The open table's
// calculation settings are kept. Anything but Charge leaves Document empty;
// EnEcriture has already been reported with the in-use message.
EtatSource ChargerSourceRecuperation(TGrilleTableau& Document, const QString& Dossier, const QString& Tableau,
                                     bool Synthese);

// How the source's bytes are read: the file's whole content, false with the
// system's text when it cannot be read. Tests put a reader of their own
// (null: the disk's).
using LectureSource = bool (*)(const QString& Chemin, QByteArray& Octets, QString* Erreur);
void DefinirLectureSource(LectureSource Lecture);

// The rows of the column list of a period: number on two characters, title,
// second header, then the comments row.
std::vector<std::array<QString, 3>> LignesColonnesRecuperation(TGrilleTableau& Source, int Periode);
inline const QString kLigneAppreciations = QStringLiteral("Appréciations");

// ---- Copying into the open table -------------------------------------------------------

QString QuestionRecupererAppreciations(const QString& PeriodeSource, const QString& TableauSource,
                                       const QString& DossierSource, const QString& PeriodeCible);

// Each target student's comment in Periode takes the comment of the source
// row carrying the same student id in PeriodeSource.
void RecupererAppreciations(TGrilleTableau& Cible, int Periode, const TGrilleTableau& Source, int PeriodeSource);

// Column Colonne of Periode is filled from column ColonneSource of
// PeriodeSource: with NotesSeules its statistics (and, for a column with no
// headers, today's date in a teacher table and the coefficient "1"), else
// its headers too; then every student the source also has takes his mark.
// A column past the used ones widens the file; a teacher table's column
// keeps or gets its number.
void RecupererColonneDocument(TGrilleTableau& Cible, int Periode, int Colonne, TGrilleTableau& Source,
                              int PeriodeSource, int ColonneSource, bool NotesSeules, const QDate& Aujourdhui);

} // namespace qv
