#pragma once
// The size a window opens at. The sizes the windows were drawn at hold for
// one set of fonts; with the faces this machine has, a text may need more.
// A window opens at its drawn size, grown where its layout needs more, and
// never becomes smaller than its layout needs, even when a part of it shows
// later (a box that appears with a choice).
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QByteArray;
class QLabel;
class QListWidget;
class QString;
class QEvent;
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

// A window the user works in, a top-level window or dialog: not a menu, a
// list, a tip or a splash, which Qt or the window system places.
bool FenetreDeTravail(const QWidget* Fenetre);

// A window about to show, brought within the available area of its screen
// (the screen less the desktop's bars), its frame included: made smaller
// where it is larger, then moved where it overflows; its scroll boxes show
// the rest. A window that already fits is left as it is, and a maximised or
// full-screen one is the window system's. A dialog that Qt centres is
// centred again on its parent, or on its screen while the parent is hidden,
// whatever Qt guessed of its frame. The application calls it for every
// window the program shows, so no window opens partly off the screen.
//
// The window manager draws a window's frame only once the window is on the
// screen. Until then its frame is the one Qt kept from the window's last
// showing, or else is estimated from the last one seen on a window of the
// same kind (never a maximised one, which has no side or bottom border);
// the window waits for its own, and CadreConnu places it again once it is
// known, if the estimate was wrong.
void GarderDansEcran(QWidget* Fenetre);

// A window centred on its screen's available area rather than on its
// parent, at each showing, as GarderDansEcran centres a dialog.
void CentrerSurEcran(QWidget* Fenetre);

// A window the program places itself: its frame's top left at Coin (the
// frame known, or estimated as GarderDansEcran does), then kept within the
// screen as any window is, and again once its frame is known.
void PlacerFenetre(QWidget* Fenetre, QPoint Coin);

// To call on the events of a shown window (move, resize, paint, activation,
// state change), before the window handles them: as soon as the window
// manager's frame of a window placed by GarderDansEcran arrives, where the
// window was placed is brought within the screen with it. Once that frame
// counts, the window is fitted again with it and, when it was centred and
// has not moved since, centred again; the frame is then remembered for the
// estimates. A frame counts once the window has the size it was placed at
// (or the program gave it since), and it and its frame have stayed the
// same for a moment (CadreEtabli): what Qt reports while the manager takes
// the window is not its frame. A window whose frame is the one it was
// placed with is only kept within the screen. From then on, as long as it
// shows, each move or resize by the manager that puts the frame off the
// screen (a late answer to the mapping or to the program's own request,
// which may come seconds later on a busy machine) is answered the same
// way; a move or resize the user makes, by any road the manager offers (the
// frame dragged, Alt and a drag inside the window, the window menu's Move
// and the arrow keys), is never undone, and the window's place is the
// user's until it is shown again or the program places it. A window
// hidden, maximised, minimised or made full-screen is forgotten.
void CadreConnu(QWidget* Fenetre, const QEvent& Evenement);
void OublierAttenteCadre(QWidget* Fenetre);

// To call on every event the window system sends the application, before
// Qt handles it: on X11, where the window manager holds the keyboard while
// the user moves or resizes a window through it, that hold tells CadreConnu
// the user's moves from the manager's own. Nothing elsewhere.
void EvenementNatif(const QByteArray& Type, void* Message);

// The frames seen so far forgotten, as at the run's start: its first window
// has no estimate.
void OublierCadresVus();

// What a frame depends on with most window managers: a tool window's title
// bar is thinner, a window of fixed size has no handle to resize it.
struct GenreCadre
{
    bool Outil = false;
    bool Fixe = false;
    bool operator==(const GenreCadre&) const = default;
};

struct CadreVu
{
    GenreCadre Genre;
    QMargins Marges;
};

// Whether Qt reports a frame the window manager has drawn: none is null,
// and none has a negative side.
bool CadreDessine(const QMargins& Cadre);

// A look at a window waiting for its frame: its client area and the frame
// around it, as Qt reports them.
struct VueCadre
{
    QRect Client;
    QMargins Cadre;
    bool operator==(const VueCadre&) const = default;
};

// Whether Vue shows the window's own frame, the window being placed at the
// size Taille and Precedente being the look before. While the manager
// takes the window into its frame, Qt on X11 reports for a moment the
// window at an earlier size (the one it was created at, before its
// layout) or place inside the frame drawn for the later one: a frame
// counts once the window is at the size it was placed at, and it and its
// frame are the same at two looks in a row, the second a moment after the
// window last changed.
bool CadreEtabli(QSize Taille, const std::optional<VueCadre>& Precedente, const VueCadre& Vue);

// The frame a window of kind Genre will have: the first of Vus (the latest
// first) of the same kind, else the first of any kind, else none.
QMargins EstimerCadre(GenreCadre Genre, const QList<CadreVu>& Vus);

// Where a window's client area goes: centred on Centre when given (at the
// same pixel as Qt centres a dialog), no larger than Zone less its frame
// Cadre, and moved within it where it overflows. A client that fits and is
// not centred stays where it is.
QRect PlacerDansZone(QRect Client, const QMargins& Cadre, const QRect& Zone, std::optional<QPoint> Centre);

// Where a window placed at Place while its frame was unknown goes once its
// frame Cadre is known, Client being where it is now (its layout may have
// grown it meanwhile): centred again on Centre when it was centred and has
// not moved since, and within Zone.
QRect ReplacerCadreConnu(const QRect& Client, const QRect& Place, std::optional<QPoint> Centre, const QMargins& Cadre,
                         const QRect& Zone);

// A list whose items all read whole: at least as wide as its widest item,
// its frame and its scroll bar; its window grows with it.
void ElargirListe(QListWidget* Liste);

} // namespace qv
