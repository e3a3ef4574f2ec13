#pragma once
// The device every print of the program goes to: one of the system's
// printers (CUPS) or "Fichier PDF", chosen by the user in the printer
// set-up and kept until the program ends. The report cards, lists, grids
// and charts of the dispatcher, the council's sheets and views, the photo
// board and the seating plan all take their job here, so the one choice
// holds for each of them.
//
// "Fichier PDF" is always offered: without any printer installed the
// program still prints, into a file the user names when the job is made
// (the folder chosen last, at first the documents folder, and a name from
// the job's title). A user who declines
// that file gets no job, and the print stops without a message.
#include "printing/travailimpression.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace qv {

inline const QString kImprimantePdf = QStringLiteral("Fichier PDF");

// The printers offered: the system's, then the PDF file printer.
QStringList ListeImprimantes();

// The printer chosen for the run: the user's choice while it is still
// offered, else the system's default printer, else "Fichier PDF".
QString ImprimanteChoisie();
void ChoisirImprimante(const QString& Nom);
// The set-up of the chosen system printer (paper, sides, colour), which
// every job on it copies; it names the chosen printer.
QPrinter& ReglagesImprimante();
// The same set-up, naming the system printer Nom whether it is the chosen
// one or not: the set-up window edits the paper of the printer in its
// list before its OK makes that printer the choice.
QPrinter& ReglagesImprimante(const QString& Nom);

// The file a PDF job titled Titre proposes: Titre + ".pdf" in the folder
// of the PDF file the user chose last in the run (a whole school's classes,
// each asked in turn, go where the first went), else, before any choice or
// once that folder is gone, in the user's documents folder; the characters
// a file name cannot hold turned to "-".
QString FichierPdfPropose(const QString& Titre);
// Where the PDF printer's jobs write without asking; empty, the user is
// asked for the file. The tests set it.
extern QString FichierPdfImpose;

// A job on the chosen device, titled Titre, not begun; null when the user
// declined the PDF file.
std::unique_ptr<TTravailImpression> CreerTravailChoisi(const QString& Titre, QWidget* Parent);
// The chosen device as a page to lay out, never begun: the preview draws
// on its size and margins.
TTravailImpression& ModeleImprimanteChoisie();

// Runs Action on the run's job: the current one (Imprimante) when there is
// one, else a job made on the chosen device for this print only, current
// while Action runs and let go after it. False when no job could be had.
bool ImprimerSurChoix(const QString& Titre, QWidget* Parent, const std::function<bool(TTravailImpression&)>& Action);

} // namespace qv
