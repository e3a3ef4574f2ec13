#pragma once
// The size a window opens at. The sizes the windows were drawn at hold for
// one set of fonts; with the faces this machine has, a text may need more.
// A window opens at its drawn size, grown where its layout needs more, and
// never becomes smaller than its layout needs, even when a part of it shows
// later (a box that appears with a choice).
#include <QSize>

class QLabel;
class QListWidget;
class QString;
class QWidget;

namespace qv {

// For a window laid out by its layout.
void TaillerFenetre(QWidget* Fenetre, QSize Dessin);

// After a part of the window shows or hides: grown to what its layout now
// needs, wrapped texts included, and never shrunk.
void RetaillerFenetre(QWidget* Fenetre);

// A label placed by its coordinates takes Texte and grows from its top left
// to what the text needs.
void EcrireEtiquette(QLabel* Etiquette, const QString& Texte);

// A window about to show, brought within the available area of its screen
// (the screen less the desktop's bars), its frame included: made smaller
// where it is larger, then moved where it overflows; its scroll boxes show
// the rest. A window that already fits is left as it is, and a maximised or
// full-screen one is the window system's. The application calls it for
// every window the program shows, so no window opens partly off the screen.
void GarderDansEcran(QWidget* Fenetre);

// A list whose items all read whole: at least as wide as its widest item,
// its frame and its scroll bar; its window grows with it.
void ElargirListe(QListWidget* Liste);

} // namespace qv
