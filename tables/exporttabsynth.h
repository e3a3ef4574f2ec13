#pragma once
// The export of an open grade table or synthesis for other programs: the
// rows of the file as a grid of fields (the layout "as on screen" with the
// column headers and the statistics, or the mail-merge layout with one
// title line), written as a separated text file or as a spreadsheet.
//
// Both files replace an existing one only once they are complete: a failed
// export leaves the former file whole.
#include <QByteArray>
#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

class TGrilleTableau;

// What a field holds, which tells the spreadsheet how to write it. The
// text file writes every field as it stands.
enum class GenreChampExport : uint8_t {
    Texte, // always text
    Note, // a mark, an average or a statistic: a number in the table's format when it reads as one
    Rang, // a rank: a whole number
    Nombre, // a count or a coefficient: a number when it reads as one
    Date, // dd/mm/yyyy: a date when it reads as one
};

struct ChampExport
{
    QString Texte;
    GenreChampExport Genre = GenreChampExport::Texte;
};

// The five cells the table window's name grid shows for each student row:
// surname, first name, birth date, student id, class code.
using IdentiteExport = std::array<QString, 5>;

struct DispositionExport
{
    std::vector<std::vector<ChampExport>> Lignes;
    int LignesEntete = 0; // 1 for the mail-merge layout, 3 as on screen
    int LignesEleves = 0;
    bool Publipostage = false;
    // The last period's "Moyennes" column, shown in bold in the spreadsheet.
    int ColonneMoyennes = -1;
    // The table's rounding (TGrilleTableau::OptionArrondi), for the
    // spreadsheet's number format.
    uint8_t OptionArrondi = 3;
};

// The rows of periods Premiere..Derniere (the year block is period
// GetNombrePeriodes) in the chosen layout. Noms holds one identity per
// student row of the document; missing ones read as empty.
DispositionExport ConstruireDispositionExport(TGrilleTableau& Tableau,
    const std::vector<IdentiteExport>& Noms, int Premiere, int Derniere, bool Publipostage);

// The text file's bytes: every field followed by the separator, lines
// ended by CR LF, Windows-1252. A field holding the separator, a double
// quote or a line break is put in double quotes, its quotes doubled, so
// the columns stay whole in the program that reads it.
QByteArray TexteExport(const DispositionExport& Disposition, QChar Separateur);

// Writes the text file; false with the system's text when it could not be.
bool EcrireFichierTexteExport(
    const DispositionExport& Disposition, QChar Separateur, const QString& Fichier, QString* Erreur);

// Writes the workbook (.xlsx): one sheet, the fields as text or numbers
// (never formulas), thin borders around every cell, the first row, the
// statistics labels and the last averages column in bold. Written to a
// hidden file beside Fichier, then renamed over it.
bool EcrireClasseurExport(const DispositionExport& Disposition, const QString& Fichier, QString* Erreur);

// The number format of the spreadsheet's marks for a rounding option: "0",
// "0.0" or "0.00"; empty (general) for any other value.
QString FormatNombreExport(uint8_t OptionArrondi);

// A date dd/mm/yyyy rearranged month first (mm/dd/yyyy); a text of another
// form (empty, shorter, not a date) comes back unchanged.
QString DateVersExcel(const QString& Texte);

// The export file's name with the chosen kind's extension: ".txt", or
// ".xlsx" for the workbook.
QString ForcerExtensionExport(const QString& Fichier, bool Classeur);

} // namespace qv
