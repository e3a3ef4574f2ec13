#pragma once
// What a user reads cut in a window, as a reader at 96 dpi sees it: a label,
// button, check box, radio button or group box smaller than its own size
// hint, a group title wider than its box, a combo box narrower than the
// longest text it holds, a list item whose text leaves its item's rectangle
// (within the inset of a list drawn in bands). Each finding names the
// widget's class, its object name and its text.
#include <QStringList>

class QWidget;

namespace qv {
class TGrilleString;
}

namespace qvtest {

QStringList TextesCoupes(const QWidget* Fenetre);

// The one-line boxes of a window (those of spin, date and combo boxes
// aside) that do not show their text from its first character, as the
// window paints them now. Each finding names the box and its text.
QStringList ChampsSansLeurDebut(QWidget* Fenetre);

// The radio buttons that a second click unticks, leaving their choice with
// no answer (a radio alone in its parent widget, outside any group). Each is
// ticked again after the try.
QStringList RadiosQuiSeDecochent(QWidget* Fenetre);

// A window shown, its frame included, beyond its screen's available area
// (the screen less the desktop's bars); a maximised window is the window
// system's.
QStringList HorsEcran(const QWidget* Fenetre);

// The cells of a grid that serves as a list (one text per row): each text
// within its column, with the grid's own margin of 2 pixels on each side.
QStringList CellulesCoupees(const qv::TGrilleString& Grille, int Colonne);

// The screen the window tests run on: 1366 x 768 at 96 dpi, the smallest a
// school's workstation has.
constexpr int kLargeurEcranTest = 1366;
constexpr int kHauteurEcranTest = 768;

} // namespace qvtest
