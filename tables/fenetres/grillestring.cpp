/*
 * Draws and edits a scrolling grid of text cells on a QAbstractScrollArea. Text and shared formats
 * sit in rows that grow when first written, while counts, sizes, fixed cells and the first
 * scrolled cell feed an Axe built afresh for each layout question, so painting, hit tests and
 * scroll limits work from the same numbers. Keys, mouse, SetCol and SetRow move the current cell
 * through DeplacerCourante, which asks SelectCell, recomputes the selection and scrolls. Painting
 * resolves a cell's look into an AspectCellule, then lays down background, border, text and
 * picture. One line editor serves the whole grid, and caseEditee_ tells which cell it is open on.
 */
#include "tables/fenetres/grillestring.h"

#include "tables/fenetres/editassocie2.h"
#include "platform/fenetres/filtrecp1252.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <climits>

namespace qv {

// Both colours also work as marks. DessinerCaseSelection takes a cell whose font colour equals
// CouleurTexteSelection for a selected one, and DessinerContour frames a cell whose font colour
// equals CouleurTexteCourant. Changing either after MarquerLigne has stored it in cells breaks
// that comparison for them.
TColor CouleurTexteSelection = cl::HighlightText;
TColor CouleurTexteCourant = cl::Blue;

namespace {

// The longest text a cell shows.
constexpr int kLongueurAffichee = 255;
// The prefix ChercherTexte compares.
constexpr int kLongueurRecherche = 99;
// Pixels either side of a line where a drag resizes instead of selecting.
constexpr int kPriseBord = 3;

// Right and Bottom of a RectCellule lie one past the last pixel, so the width is the plain
// difference: Left 10 and Right 20 cover pixels 10 to 19.
QRect VersQRect(const RectCellule& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// A rectangle smaller than twice d comes out inverted: 3 pixels wide reduced by 2 gives a width of
// -1. TextRect and DessinerTexte test for that before they draw.
RectCellule Reduit(const RectCellule& r, int d) { return {r.Left + d, r.Top + d, r.Right - d, r.Bottom - d}; }

// Folds A to Z and leaves other characters as they are, so a search treats an accented capital and
// its small letter as different.
QChar MinusculeAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + (u'a' - u'A'))) : c;
}

// One marker cut as the splitters of the drawing do it: the text before the
// marker, and the rest after it. Without the marker the part is empty and the
// rest loses its first two characters.
QString CouperAuMarqueur(QString& reste, QLatin1StringView marqueur)
{
    const qsizetype i = reste.indexOf(marqueur);
    if (i < 0) {
        // QString::remove stops at the end of the text, so a rest of one character or none simply
        // becomes empty. A rest "abcd" without the marker goes on as "cd".
        reste.remove(0, 2);
        return QString();
    }
    QString partie = reste.left(i);
    reste.remove(0, i + marqueur.size());
    return partie;
}

// The same for the line splitter: without the marker the part is the whole rest.
QString CouperLigne(QString& reste)
{
    // A call on an empty rest finds no marker and gives an empty part, which lets DecouperEnTrois
    // call this three times whatever the text holds.
    const qsizetype i = reste.indexOf(QLatin1StringView("/s/"));
    if (i < 0) {
        QString partie = reste;
        reste.clear();
        return partie;
    }
    QString partie = reste.left(i);
    reste.remove(0, i + 3);
    return partie;
}

// A cell of its own format: a copy when other cells share it, so that a
// change to one cell's look never reaches another.
TFormatCell* FormatPropre(std::shared_ptr<TFormatCell>& Format)
{
    // The list of recent formats counts as a holder too. A format still in that list is therefore
    // copied even when a single cell uses it, and the listed one keeps the values FormatEgal
    // compares.
    if (Format && Format.use_count() > 1) {
        const TFormatCell& f = *Format;
        // The arguments are read through f before the assignment lets go of the old format.
        // CoulCell is owned by one format, so its value is cloned rather than shared.
        Format = std::make_shared<TFormatCell>(f.Bitmap, f.Tag, f.Align, f.Couleur, f.CouleurFonte, f.Contour,
                                               f.AlignBitmap,
                                               f.CoulCell ? std::make_unique<TCoulCell>(*f.CoulCell) : nullptr);
    }
    return Format.get();
}

// A format with a CoulCell matches nothing, since sharing it would spread one cell's swatch colour
// to others. Pictures are compared by address, not by content.
bool FormatEgal(const TFormatCell& F, const TBitmap* Bitmap, int32_t Tag, char Align, TColor Couleur,
                TColor CouleurFonte, uint8_t Contour, char AlignBitmap)
{
    return !F.CoulCell && F.Bitmap == Bitmap && F.Tag == Tag && F.Align == Align && F.Couleur == Couleur &&
           F.CouleurFonte == CouleurFonte && F.Contour == Contour && F.AlignBitmap == AlignBitmap;
}

} // namespace

// ---------------------------------------------------------------- Canevas

TGrilleString::Canevas::Canevas(QPainter& peintre) : peintre_(peintre) {}

void TGrilleString::Canevas::FillRect(const RectCellule& r)
{
    if (BrosseTransparente || r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    peintre_.fillRect(VersQRect(r), VersQColor(CouleurBrosse));
}

// The border is laid as four one-pixel fills inside the rectangle, so Left 10 and Right 20 put the
// side lines at x = 10 and x = 19. The inside is filled when both sides exceed 2 pixels; below
// that the border already covers it.
void TGrilleString::Canevas::Rectangle(const RectCellule& r)
{
    const int l = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    if (l <= 0 || h <= 0)
        return;
    if (!BrosseTransparente && l > 2 && h > 2)
        peintre_.fillRect(QRect(r.Left + 1, r.Top + 1, l - 2, h - 2), VersQColor(CouleurBrosse));
    const QColor plume = VersQColor(CouleurPlume);
    peintre_.fillRect(QRect(r.Left, r.Top, l, 1), plume);
    peintre_.fillRect(QRect(r.Left, r.Bottom - 1, l, 1), plume);
    peintre_.fillRect(QRect(r.Left, r.Top, 1, h), plume);
    peintre_.fillRect(QRect(r.Right - 1, r.Top, 1, h), plume);
}

void TGrilleString::Canevas::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
}

// Straight lines include their start and leave out their end, whichever way they run. From x = 5
// to 9 the fill covers 5 to 8; from 9 to 5 it starts at 6 and covers 6 to 9. The frames drawn here
// count on this at their corners. Slanted lines go through drawLine instead.
void TGrilleString::Canevas::LineTo(int x, int y)
{
    const QColor plume = VersQColor(CouleurPlume);
    if (y == y_ && x != x_) {
        const int debut = x > x_ ? x_ : x + 1;
        peintre_.fillRect(QRect(debut, y, std::abs(x - x_), 1), plume);
    } else if (x == x_ && y != y_) {
        const int debut = y > y_ ? y_ : y + 1;
        peintre_.fillRect(QRect(x, debut, 1, std::abs(y - y_)), plume);
    } else if (x != x_ || y != y_) {
        peintre_.setPen(QPen(plume, 0));
        peintre_.drawLine(x_, y_, x, y);
    }
    // The end becomes the next start, so successive calls draw a connected outline and pick up the
    // pixel the previous line left out.
    x_ = x;
    y_ = y;
}

// y is the top of the text, whereas drawText wants the baseline, hence the added ascent. Measuring
// against the painter's device keeps the background box in step with what is drawn.
void TGrilleString::Canevas::TextOut(int x, int y, const QString& texte)
{
    const QFontMetrics mesure(Fonte, peintre_.device());
    if (!BrosseTransparente)
        peintre_.fillRect(QRect(x, y, mesure.horizontalAdvance(texte), mesure.height()), VersQColor(CouleurBrosse));
    peintre_.setFont(Fonte);
    peintre_.setPen(VersQColor(CouleurFonte));
    peintre_.drawText(x, y + mesure.ascent(), texte);
}

void TGrilleString::Canevas::TextRect(const RectCellule& r, int x, int y, const QString& texte)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    peintre_.save();
    // Intersecting keeps the cell clip that paintEvent has set; replacing it would let a text
    // spill into neighbouring cells.
    peintre_.setClipRect(VersQRect(r), Qt::IntersectClip);
    FillRect(r);
    const bool transparente = BrosseTransparente;
    // The whole rectangle is already filled, so TextOut must not paint its own box over it. The
    // flag is put back afterwards for the caller.
    BrosseTransparente = true;
    TextOut(x, y, texte);
    BrosseTransparente = transparente;
    peintre_.restore();
}

int TGrilleString::Canevas::TextWidth(const QString& texte) const
{
    return QFontMetrics(Fonte, peintre_.device()).horizontalAdvance(texte);
}

// The height is that of one line in the current font, whatever the text, so it holds for an empty
// cell as well.
int TGrilleString::Canevas::TextHeight(const QString&) const
{
    return QFontMetrics(Fonte, peintre_.device()).height();
}

void TGrilleString::Canevas::Draw(int x, int y, const TBitmap& image)
{
    peintre_.drawPixmap(x, y, image);
}

// ---------------------------------------------------------------- Grid

TGrilleString::TGrilleString(QWidget* AOwner) : QAbstractScrollArea(AOwner)
{
    colWidths_.assign(colCount_, defaultColWidth_);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before painting, so paintEvent has to fill the whole
    // exposed zone itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves with no button held would not arrive and mouseMoveEvent could not
    // show the sizing cursor over a line.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MettreAJourBarres();
}

TGrilleString::~TGrilleString() = default;

QSize TGrilleString::sizeHint() const { return QSize(320, 160); }

// ------------------------------------------------ counts, sizes, options

void TGrilleString::SetColCount(int Valeur)
{
    // One column is the minimum: the clamps below use colCount_ - 1 as their upper bound, and
    // std::clamp needs a lower bound that does not exceed it.
    Valeur = std::max(Valeur, 1);
    if (Valeur == colCount_)
        return;
    // The edited cell may be about to disappear, so the editor is dropped with its typed text
    // instead of being committed.
    AnnulerEditeur();
    // At least one column stays scrollable: with 3 fixed columns, a new count of 2 leaves 1 fixed.
    // This keeps fixedCols_ a valid lower bound for the clamps that follow.
    if (fixedCols_ >= Valeur)
        fixedCols_ = Valeur - 1;
    colCount_ = Valeur;
    colWidths_.resize(Valeur, defaultColWidth_);
    // Rows shorter than the count are normal, as missing cells read as empty, so rows are cut here
    // but not lengthened. Cells cut off are lost, and a later larger count brings them back blank.
    for (auto& ligne : lignes_)
        if (static_cast<int>(ligne.size()) > Valeur)
            ligne.resize(Valeur);
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    ancre_.Col = std::clamp(ancre_.Col, fixedCols_, colCount_ - 1);
    MettreAJourSelection();
    // MaxLeftCol reads the new count, widths and fixed columns, so this clamp must come after all
    // three are updated.
    leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
    MettreAJourBarres();
    viewport()->update();
}

void TGrilleString::SetRowCount(int Valeur)
{
    Valeur = std::max(Valeur, 1);
    if (Valeur == rowCount_)
        return;
    AnnulerEditeur();
    // Same rule as for the columns: one scrollable row has to remain, or the clamps of row_ and
    // topRow_ would have crossed bounds.
    if (fixedRows_ >= Valeur)
        fixedRows_ = Valeur - 1;
    rowCount_ = Valeur;
    rowHeights_.resize(Valeur, defaultRowHeight_);
    // lignes_ reaches only as far as the last row written, so a grid of 1000 rows may store 3 of
    // them, and only an excess is removed.
    if (static_cast<int>(lignes_.size()) > Valeur)
        lignes_.resize(Valeur);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
    ancre_.Row = std::clamp(ancre_.Row, fixedRows_, rowCount_ - 1);
    MettreAJourSelection();
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    MettreAJourBarres();
    viewport()->update();
}

void TGrilleString::SetFixedCols(int Valeur)
{
    // With 5 columns a request for 9 gives 4, leaving one column to scroll.
    fixedCols_ = std::clamp(Valeur, 0, colCount_ - 1);
    Initialiser();
}

void TGrilleString::SetFixedRows(int Valeur)
{
    fixedRows_ = std::clamp(Valeur, 0, rowCount_ - 1);
    Initialiser();
}

// The current cell is set directly, without SelectCell or DeplacerHautGauche. OnSelectCell is
// therefore not consulted, the associated edit keeps its text and HautGaucheChange is not emitted.
void TGrilleString::Initialiser()
{
    // As the platform grid does: new fixed cells start the view and the
    // current cell over at the first scrolled cell.
    AnnulerEditeur();
    leftCol_ = fixedCols_;
    topRow_ = fixedRows_;
    col_ = fixedCols_;
    row_ = fixedRows_;
    ancre_ = {col_, row_};
    MettreAJourSelection();
    MettreAJourBarres();
    viewport()->update();
}

// Every column takes the new width, including those set one by one through SetColWidths, so the
// default has to be set before any single widths.
void TGrilleString::SetDefaultColWidth(int Valeur)
{
    defaultColWidth_ = std::max(Valeur, 0);
    colWidths_.assign(colCount_, defaultColWidth_);
    leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
    MettreAJourBarres();
    viewport()->update();
}

void TGrilleString::SetDefaultRowHeight(int Valeur)
{
    defaultRowHeight_ = std::max(Valeur, 0);
    rowHeights_.assign(rowCount_, defaultRowHeight_);
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    MettreAJourBarres();
    viewport()->update();
}

// An index outside the grid gives the default width instead of failing, so callers need no check
// of their own.
int TGrilleString::ColWidths(int ACol) const
{
    return (ACol >= 0 && ACol < colCount_) ? colWidths_[ACol] : defaultColWidth_;
}

void TGrilleString::SetColWidths(int ACol, int Valeur)
{
    if (ACol < 0 || ACol >= colCount_)
        return;
    // Zero is accepted and hides the cell's content: paintEvent then draws the column's grid line
    // and skips the rest.
    colWidths_[ACol] = std::max(Valeur, 0);
    // Narrower columns let more of them fit at the end, which lowers MaxLeftCol. Without the clamp
    // the view could start too far right and leave empty room after the last column.
    leftCol_ = std::clamp(leftCol_, fixedCols_, MaxLeftCol());
    MettreAJourBarres();
    viewport()->update();
}

int TGrilleString::RowHeights(int ARow) const
{
    return (ARow >= 0 && ARow < rowCount_) ? rowHeights_[ARow] : defaultRowHeight_;
}

void TGrilleString::SetRowHeights(int ARow, int Valeur)
{
    if (ARow < 0 || ARow >= rowCount_)
        return;
    // A height of zero is kept as such and hides the row's content, as for a column.
    rowHeights_[ARow] = std::max(Valeur, 0);
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    MettreAJourBarres();
    viewport()->update();
}

void TGrilleString::SetGridLineWidth(int Valeur)
{
    gridLineWidth_ = std::max(Valeur, 0);
    MettreAJourBarres();
    viewport()->update();
}

void TGrilleString::SetOptions(TGridOptions Valeur)
{
    options_ = Valeur;
    // Turning editing off keeps what the user typed: the open editor is committed, not cancelled.
    if (!(options_ & goEditing))
        ValiderEditeur();
    // With tracking off, Qt reports a dragged bar when it is released, so the grid then moves once
    // instead of following the thumb.
    verticalScrollBar()->setTracking(options_ & goThumbTracking);
    horizontalScrollBar()->setTracking(options_ & goThumbTracking);
    // The shape of the selection depends on goRangeSelect and goRowSelect, so it is rebuilt from
    // the anchor and the current cell under the new options.
    MettreAJourSelection();
    viewport()->update();
}

void TGrilleString::SetScrollBars(TScrollStyle Valeur)
{
    // This changes whether the bars may show. Their ranges and values are still kept up to date,
    // so keys and SetTopRow scroll a grid that shows no bar.
    scrollBars_ = Valeur;
    const bool h = Valeur == TScrollStyle::ssHorizontal || Valeur == TScrollStyle::ssBoth;
    const bool v = Valeur == TScrollStyle::ssVertical || Valeur == TScrollStyle::ssBoth;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TGrilleString::SetColor(TColor Valeur)
{
    color_ = Valeur;
    viewport()->update();
}

void TGrilleString::SetFixedColor(TColor Valeur)
{
    fixedColor_ = Valeur;
    viewport()->update();
}

void TGrilleString::SetFontColor(TColor Valeur)
{
    fontColor_ = Valeur;
    viewport()->update();
}

// ------------------------------------------------------------ cells

const TGrilleString::Cellule* TGrilleString::CelluleLue(int ACol, int ARow) const
{
    // The test is against the stored rows, not the grid's counts. A null result means the cell was
    // never given a place, and the readers turn it into empty text or the grid's default look.
    if (ARow < 0 || ACol < 0 || ARow >= static_cast<int>(lignes_.size()))
        return nullptr;
    const auto& ligne = lignes_[ARow];
    return ACol < static_cast<int>(ligne.size()) ? &ligne[ACol] : nullptr;
}

TGrilleString::Cellule* TGrilleString::CelluleEcrite(int ACol, int ARow)
{
    // Nothing is kept outside the grid: a cell beyond the counts has no place.
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        return nullptr;
    // Storage grows on demand. In a grid of 4 columns a first write to column 2, row 5 creates
    // rows 0 to 5, of which row 5 alone receives its 4 cells. Growing can move cells in memory, so
    // a pointer from an earlier call must not be kept across this one.
    if (ARow >= static_cast<int>(lignes_.size()))
        lignes_.resize(ARow + 1);
    auto& ligne = lignes_[ARow];
    if (ACol >= static_cast<int>(ligne.size()))
        ligne.resize(colCount_);
    return &ligne[ACol];
}

const TFormatCell* TGrilleString::FormatOuNul(int ACol, int ARow) const
{
    const Cellule* c = CelluleLue(ACol, ARow);
    return c ? c->format.get() : nullptr;
}

QString TGrilleString::Cells(int ACol, int ARow) const
{
    const Cellule* c = CelluleLue(ACol, ARow);
    return c ? c->texte : QString();
}

// The cell's format is left alone. A write outside the grid is dropped without a word, because
// CelluleEcrite then gives null.
void TGrilleString::SetCells(int ACol, int ARow, const QString& Texte)
{
    if (Cellule* c = CelluleEcrite(ACol, ARow)) {
        c->texte = Texte;
        InvaliderCellule(ACol, ARow);
    }
}

const TFormatCell* TGrilleString::Objects(int ACol, int ARow) const { return FormatOuNul(ACol, ARow); }

void TGrilleString::InvaliderCellule(int ACol, int ARow)
{
    // One pending repaint covers every write until it runs, so filling a
    // shown grid costs no more than filling a hidden one.
    if (majEnAttente_ || !isVisible())
        return;
    // A write to a cell out of view leaves the flag clear, so the next write to a shown cell can
    // still ask for its repaint. paintEvent clears the flag.
    if (CelluleVisible(ACol, ARow)) {
        majEnAttente_ = true;
        viewport()->update();
    }
}

void TGrilleString::EcrireCellule(int ACol, int ARow, const QString& Texte, char Align, TColor Couleur,
                                  TColor CouleurFonte, uint8_t Contour, char AlignBitmap, const TBitmap* Bitmap,
                                  int Tag)
{
    Cellule* c = CelluleEcrite(ACol, ARow);
    if (!c)
        return;
    c->texte = Texte;
    PoserFormat(*c, Align, Couleur, CouleurFonte, Contour, AlignBitmap, Bitmap, Tag);
    InvaliderCellule(ACol, ARow);
}

// Gives the cell a look by one of three routes: change its own format when it has a swatch colour,
// share a recent format with the same values, or create one and list it.
void TGrilleString::PoserFormat(Cellule& C, char Align, TColor Couleur, TColor CouleurFonte, uint8_t Contour,
                                char AlignBitmap, const TBitmap* Bitmap, int32_t Tag)
{
    // A cell with a swatch colour keeps it, in a format of its own.
    if (C.format && C.format->CoulCell) {
        // FormatPropre has to come before the writes below, or they would change the look of other
        // cells that hold the same format.
        TFormatCell* f = FormatPropre(C.format);
        f->Bitmap = Bitmap;
        f->Tag = Tag;
        f->Align = Align;
        f->Couleur = Couleur;
        f->CouleurFonte = CouleurFonte;
        f->Contour = Contour;
        f->AlignBitmap = AlignBitmap;
        return;
    }
    // A page fills thousands of cells with a handful of looks: cells written
    // alike share one format instead of one allocation each.
    for (const std::shared_ptr<TFormatCell>& recent : formatsRecents_)
        if (recent && FormatEgal(*recent, Bitmap, Tag, Align, Couleur, CouleurFonte, Contour, AlignBitmap)) {
            // Rewriting a cell with the look it already has leaves its pointer alone and so spares
            // the reference counting.
            if (C.format != recent)
                C.format = recent;
            return;
        }
    auto nouveau = std::make_shared<TFormatCell>(Bitmap, Tag, Align, Couleur, CouleurFonte, Contour, AlignBitmap);
    // The list is a ring: the newest format replaces the oldest once the end is reached. A format
    // pushed out lives on as long as a cell holds it; it just stops being offered to new cells.
    formatsRecents_[prochainRecent_] = nouveau;
    prochainRecent_ = (prochainRecent_ + 1) % formatsRecents_.size();
    C.format = std::move(nouveau);
}

void TGrilleString::EcrireFormatCellule(int ACol, int ARow, char Align, TColor Couleur, TColor CouleurFonte,
                                        uint8_t Contour, char AlignBitmap, const TBitmap* Bitmap)
{
    Cellule* c = CelluleEcrite(ACol, ARow);
    if (!c)
        return;
    // The cell's tag stays; a new format has none.
    PoserFormat(*c, Align, Couleur, CouleurFonte, Contour, AlignBitmap, Bitmap, c->format ? c->format->Tag : -1);
    InvaliderCellule(ACol, ARow);
}

void TGrilleString::LireFormatCellule(int ACol, int ARow, char& Align, TColor& Couleur, TColor& CouleurFonte,
                                      uint8_t& Contour, char& AlignBitmap, const TBitmap*& Bitmap) const
{
    const TFormatCell* f = FormatOuNul(ACol, ARow);
    // A cell without a format reports the grid's present defaults, so its answer changes when
    // those do. A formatted cell keeps the values it was written with.
    if (!f) {
        Align = defaultAlign_;
        Couleur = color_;
        CouleurFonte = fontColor_;
        Contour = contour_;
        AlignBitmap = 'g';
        Bitmap = nullptr;
        return;
    }
    Align = f->Align;
    // For contour 5 the colour held in CoulCell takes precedence over Couleur, so a caller reads
    // the swatch and not the background last written.
    Couleur = (f->Contour == 5 && f->CoulCell) ? f->CoulCell->Couleur : f->Couleur;
    CouleurFonte = f->CouleurFonte;
    Contour = f->Contour;
    AlignBitmap = f->AlignBitmap;
    Bitmap = f->Bitmap;
}

const TBitmap* TGrilleString::GetBitmapCellule(int ACol, int ARow) const
{
    const TFormatCell* f = FormatOuNul(ACol, ARow);
    return f ? f->Bitmap : nullptr;
}

// The result -1 covers both a cell without a format and a format created without a tag, as
// EcrireFormatCellule and SetBitmapCellule do.
int TGrilleString::GetTagCellule(int ACol, int ARow) const
{
    const TFormatCell* f = FormatOuNul(ACol, ARow);
    return f ? f->Tag : -1;
}

void TGrilleString::SetBitmapCellule(int ACol, int ARow, char AlignBitmap, const TBitmap* Bitmap)
{
    Cellule* c = CelluleEcrite(ACol, ARow);
    if (!c)
        return;
    // The format may be shared with cells that should not get this picture, so the cell takes its
    // own copy first. A bare cell receives a new format filled from the grid's current defaults
    // and no tag.
    if (c->format)
        FormatPropre(c->format)->Bitmap = Bitmap;
    else
        c->format = std::make_shared<TFormatCell>(Bitmap, -1, defaultAlign_, color_, fontColor_, contour_, AlignBitmap);
    // The picture shows at once: the cell is redrawn with the next paint.
    if (isVisible() && CelluleVisible(ACol, ARow))
        viewport()->update(VersQRect(CellRect(ACol, ARow)));
}

// Does nothing for a cell that has no format. It requests no repaint either: DessinerContour calls
// it while painting, and a request from there would make the grid repaint without end.
void TGrilleString::EcrireCoulCell(int ACol, int ARow, TColor Couleur)
{
    Cellule* c = CelluleEcrite(ACol, ARow);
    if (!c || !c->format)
        return;
    TFormatCell* f = FormatPropre(c->format);
    if (f->CoulCell)
        f->CoulCell->Couleur = Couleur;
    else
        f->CoulCell = std::make_unique<TCoulCell>(Couleur);
}

// ------------------------------------------------------- own settings

void TGrilleString::SetDefaultAlign(char Valeur)
{
    // A refused letter does not leave the former setting in place; it resets it to 'G'.
    if (Valeur == 'C' || Valeur == 'D' || Valeur == 'G') {
        defaultAlign_ = Valeur;
    } else {
        BipDefaut();
        defaultAlign_ = 'G';
    }
    viewport()->update();
}

void TGrilleString::SetContour(int Valeur)
{
    // CoinBis is the highest value accepted. Checking before the cast matters because contour_ is
    // stored in 8 bits, where 256 would otherwise turn into 0.
    if (Valeur >= 0 && Valeur <= static_cast<int>(ContourTp::CoinBis)) {
        contour_ = static_cast<uint8_t>(Valeur);
    } else {
        BipDefaut();
        contour_ = 0;
    }
    viewport()->update();
}

void TGrilleString::SetMultiSelect(bool Valeur)
{
    multiSelect_ = Valeur;
    viewport()->update();
}

TEditAssocie2* TGrilleString::EditAssocie() const { return editAssocie_.data(); }

// Linking an edit does not fill it. It receives text at the next SelectCell that is allowed while
// Synchroniser is set.
void TGrilleString::SetEditAssocie(TEditAssocie2* Valeur) { editAssocie_ = Valeur; }

// -------------------------------------------------------- splitters

void TGrilleString::DecouperEnQuatre(const QString& Texte, QString& A, QString& B, QString& C, QString& D)
{
    // Each part is closed by its own marker: "10/p/20/c/30/l/40/t/" gives 10, 20, 30 and 40. The
    // markers are sought in that order, so "10/p/20/l/" gives 10 and three empty parts: the
    // missing /c/ empties B and removes "20" from the rest.
    QString reste = Texte;
    A = CouperAuMarqueur(reste, QLatin1StringView("/p/"));
    B = CouperAuMarqueur(reste, QLatin1StringView("/c/"));
    C = CouperAuMarqueur(reste, QLatin1StringView("/l/"));
    D = CouperAuMarqueur(reste, QLatin1StringView("/t/"));
}

void TGrilleString::DecouperEnDeux(const QString& Texte, QString& A, QString& B)
{
    // The second part needs its closing marker as well: "a/s/b/s/" gives a and b, while "a/s/b"
    // gives a and an empty B.
    QString reste = Texte;
    A = CouperAuMarqueur(reste, QLatin1StringView("/s/"));
    B = CouperAuMarqueur(reste, QLatin1StringView("/s/"));
}

int TGrilleString::DecouperEnTrois(const QString& Texte, QString& P1, QString& P2, QString& P3)
{
    // Here the last part needs no closing marker: "a/s/b" gives a, b and an empty third part, and
    // returns 2. Anything after a third marker is dropped. The result lies between 1 and 3, so
    // ResoudreAspect can divide a height by it.
    QString reste = Texte;
    P1 = CouperLigne(reste);
    P2 = CouperLigne(reste);
    P3 = CouperLigne(reste);
    return 1 + (P2.isEmpty() ? 0 : 1) + (P3.isEmpty() ? 0 : 1);
}

// ------------------------------------------------------------ search

bool TGrilleString::ChercherTexte(const QString& Texte, int& ACol, int& ARow) const
{
    // The search asks whether a cell starts with the text, so "par" finds "PARIS". An empty text
    // matches the very first cell. Rows are scanned from the top, each from left to right, fixed
    // cells included.
    const QStringView cherche = QStringView(Texte).left(kLongueurRecherche);
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            const QStringView cellule = QStringView(Cells(c, r)).left(kLongueurRecherche);
            if (cellule.size() < cherche.size())
                continue;
            bool egal = true;
            for (qsizetype i = 0; i < cherche.size() && egal; ++i)
                egal = MinusculeAscii(cellule[i]) == MinusculeAscii(cherche[i]);
            if (egal) {
                ACol = c;
                ARow = r;
                return true;
            }
        }
    }
    // A failed search leaves the row one past the last, so the result must be tested before ARow
    // is used as an index.
    ACol = 0;
    ARow = rowCount_;
    return false;
}

void TGrilleString::MarquerLigne(int ARow)
{
    // The mark colour depends on the grid's own contour, not on the cell's. For Bande it is
    // CouleurTexteCourant, which also makes DessinerContour frame the marked cell.
    const TColor marque = static_cast<ContourTp>(contour_) == ContourTp::Bande ? CouleurTexteCourant
                                                                              : CouleurTexteSelection;
    // Column 0 is rewritten in every row, the others with the values just read. A cell that was
    // bare thus ends up with a format holding the grid's present colours and no longer follows
    // later changes to them. An ARow outside the grid marks nothing.
    for (int r = 0; r < rowCount_; ++r) {
        char al, ab;
        TColor bg, fc;
        uint8_t st;
        const TBitmap* image;
        LireFormatCellule(0, r, al, bg, fc, st, ab, image);
        if (r == ARow) {
            bg = cl::Highlight;
            fc = marque;
        }
        EcrireFormatCellule(0, r, al, bg, fc, st, ab, image);
    }
}

// --------------------------------------------------------- hover frame

void TGrilleString::DessinerCadreSurvol(Canevas& Canvas, const RectCellule& Rect, bool Raised)
{
    // The frame runs one pixel outside the cell on the left and top, and on Right and Bottom,
    // which are already past the cell. It therefore covers the surrounding grid lines and cannot
    // be drawn under the cell's own clip.
    const int L = Rect.Left - 1;
    const int T = Rect.Top - 1;
    Canvas.CouleurPlume = Raised ? cl::White : cl::Silver;
    Canvas.MoveTo(L, T);
    Canvas.LineTo(Rect.Right, T);
    Canvas.MoveTo(L, T);
    Canvas.LineTo(L, Rect.Bottom);
    Canvas.CouleurPlume = Raised ? cl::Gray : cl::Silver;
    Canvas.MoveTo(L, Rect.Bottom);
    Canvas.LineTo(Rect.Right, Rect.Bottom);
    Canvas.MoveTo(Rect.Right, T);
    Canvas.LineTo(Rect.Right, Rect.Bottom);
}

void TGrilleString::SurvolerCase(int X, int Y)
{
    int c, r;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0 || c >= colCount_ || r >= rowCount_) {
        caseSurvolee_ = {};
        caseEncadree_ = {};
        return;
    }
    caseSurvolee_ = {c, r};
    // Mouse moves inside the framed cell stop here, so they cost no repaint.
    if (caseSurvolee_ == caseEncadree_)
        return;
    if (cadre_.Col >= 0) {
        cadre_ = {};
        viewport()->update();
    }
    // Fixed cells get no frame; by this point the frame of the former cell has been removed.
    if (c < fixedCols_ || r < fixedRows_)
        return;
    caseEncadree_ = {c, r};
    cadre_ = caseEncadree_;
    viewport()->update();
}

// A repaint is requested only if a frame is showing; the two remembered cells are forgotten in
// either case.
void TGrilleString::EffacerSurvol()
{
    if (caseEncadree_.Col >= 0 && cadre_.Col >= 0) {
        cadre_ = {};
        viewport()->update();
    }
    caseSurvolee_ = {};
    caseEncadree_ = {};
}

// ------------------------------------------------------------ layout

// One direction of the layout: the sizes of its columns or rows, how many
// stay fixed, the first scrolled one and the room the viewport gives.
struct TGrilleString::Axe
{
    // A reference to the grid's own sizes, not a copy. An Axe is meant for immediate use: one kept
    // across a change of counts, sizes or scrolling would mix new sizes with old numbers.
    const std::vector<int>& tailles;
    int nombre;
    int fixes;
    int premier;
    int trait;
    int etendue;

    // The distance from one cell's start to the next, grid line included. Sizes of 64 with a line
    // of 1 place cells at 0, 65 and 130.
    int Pas(int i) const { return tailles[i] + trait; }

    int TailleFixe() const
    {
        int t = 0;
        for (int i = 0; i < fixes; ++i)
            t += Pas(i);
        return t;
    }

    // The last first scrolled index that still fills the room.
    int MaxPremier() const
    {
        // Adds cells from the last one backwards until they overflow the scrolled room. With room
        // for 100, steps of 30, 10 cells and none fixed, the sum passes 100 at index 6, so the
        // answer is 7 and cells 7 to 9 show. The clamp serves a last cell too big for the room,
        // where i + 1 would lie past the end.
        const int place = etendue - TailleFixe();
        int somme = 0;
        for (int i = nombre - 1; i >= fixes; --i) {
            somme += Pas(i);
            if (somme > place)
                return std::clamp(i + 1, fixes, nombre - 1);
        }
        return fixes;
    }

    // The leading edge, or INT_MIN when not shown.
    int Position(int i) const
    {
        if (i < 0 || i >= nombre)
            return INT_MIN;
        if (i < fixes) {
            int p = 0;
            for (int k = 0; k < i; ++k)
                p += Pas(k);
            return p;
        }
        // A scrolled cell before the first shown one lies under the fixed cells and has no
        // position.
        if (i < premier)
            return INT_MIN;
        int p = TailleFixe();
        for (int k = premier; k < i; ++k) {
            p += Pas(k);
            // Stopping at the far edge bounds the walk by what is shown and not by the number of
            // cells, which matters in a grid of many rows.
            if (p >= etendue)
                return INT_MIN;
        }
        return p;
    }

    bool Visible(int i) const
    {
        // The second test is needed because Position does not check fixed cells, nor the first
        // scrolled one, against the far edge: in a narrow viewport they may start beyond it.
        const int p = Position(i);
        return p != INT_MIN && p < etendue;
    }

    // Whole cells shown after the fixed ones.
    int NombreVisibles() const
    {
        // A last cell that is partly cut does not count: room for 100 with steps of 30 gives 3.
        // The result can be 0, so the callers that use it as a page raise it to 1.
        const int place = etendue - TailleFixe();
        int n = 0;
        int somme = 0;
        for (int i = premier; i < nombre; ++i) {
            somme += Pas(i);
            if (somme > place)
                break;
            ++n;
        }
        return n;
    }

    // The index under a viewport coordinate; -1 outside the cells.
    int IndexSous(int p) const
    {
        if (p < 0 || p >= etendue)
            return -1;
        int debut = 0;
        for (int i = 0; i < nombre; ++i) {
            // After the fixed cells the walk jumps to the first scrolled one, skipping those
            // scrolled away. Pistes makes the same jump, so a click lands on the cell that was
            // painted there.
            if (i == fixes)
                i = premier;
            // The grid line after a cell belongs to it, so a click on the line is not lost between
            // two cells.
            const int fin = debut + Pas(i);
            if (p < fin)
                return i;
            debut = fin;
        }
        return -1;
    }

    // The first scrolled index once i is brought into view whole.
    int PremierPourMontrer(int i) const
    {
        // A fixed cell always has its place, so nothing needs to scroll for it.
        if (i < fixes)
            return premier;
        if (i < premier)
            return i;
        // Walks back from i to find the earliest start that still shows i whole. With room for
        // 100, steps of 30 and the view at 0, index 5 fits with 4 and 3 but not with 2, so the
        // view starts at 3.
        const int place = etendue - TailleFixe();
        int somme = 0;
        int t = i;
        while (t >= fixes) {
            somme += Pas(t);
            if (somme > place)
                break;
            --t;
        }
        // min covers a cell larger than the room, where the loop stops at once and t + 1 would
        // pass i. max keeps the view still when i is already shown whole.
        return std::max(premier, std::min(i, t + 1));
    }

    // The cell whose far edge lies within reach of p; -1 for none.
    int BordSous(int p) const
    {
        // Both the cell under p and the one before it are tried, so a line can be caught from
        // either side. A cell from 0 to 64 is caught for p from 61 to 67, the last two of which
        // may lie in the next cell.
        const int i = IndexSous(p);
        for (int k : {i, i - 1}) {
            if (k < 0)
                continue;
            // The previous index may be a cell that is scrolled away; it has no position, and its
            // edge must not be caught.
            const int debut = Position(k);
            if (debut == INT_MIN)
                continue;
            if (std::abs(p - (debut + tailles[k])) <= kPriseBord)
                return k;
        }
        return -1;
    }

    // One shown column or row: its index in the grid, its start in viewport pixels and its size
    // without the grid line.
    struct Piste
    {
        int index;
        int pos;
        int taille;
    };
    // What the viewport shows, fixed cells first, up to its far edge.
    std::vector<Piste> Pistes() const
    {
        std::vector<Piste> pistes;
        // The last entry may reach past the far edge, as a cell partly shown still has to be
        // painted.
        for (int i = 0, p = 0; i < nombre && p < etendue; ++i) {
            if (i == fixes)
                i = premier;
            pistes.push_back({i, p, tailles[i]});
            p += Pas(i);
        }
        return pistes;
    }
};

TGrilleString::Axe TGrilleString::AxeColonnes() const
{
    // The values follow the order of the fields in Axe, four of them plain int in a row, so a
    // field moved there has to be moved here and in AxeLignes too.
    return {colWidths_, colCount_, fixedCols_, leftCol_, gridLineWidth_, viewport()->width()};
}

TGrilleString::Axe TGrilleString::AxeLignes() const
{
    return {rowHeights_, rowCount_, fixedRows_, topRow_, gridLineWidth_, viewport()->height()};
}

int TGrilleString::MaxTopRow() const { return AxeLignes().MaxPremier(); }

int TGrilleString::MaxLeftCol() const { return AxeColonnes().MaxPremier(); }

bool TGrilleString::CelluleVisible(int ACol, int ARow) const
{
    return AxeColonnes().Visible(ACol) && AxeLignes().Visible(ARow);
}

int TGrilleString::VisibleRowCount() const { return AxeLignes().NombreVisibles(); }

int TGrilleString::VisibleColCount() const { return AxeColonnes().NombreVisibles(); }

// The rectangle leaves out the grid lines and may run past the viewport for a cell partly shown. A
// cell out of view gives an empty one, which callers recognise by Right not exceeding Left.
RectCellule TGrilleString::CellRect(int ACol, int ARow) const
{
    const int x = AxeColonnes().Position(ACol);
    const int y = AxeLignes().Position(ARow);
    if (x == INT_MIN || y == INT_MIN || x >= viewport()->width() || y >= viewport()->height())
        return {};
    return {x, y, x + colWidths_[ACol], y + rowHeights_[ARow]};
}

// The two directions are answered apart: below the last row ACol can be valid while ARow is -1, so
// callers have to test both.
void TGrilleString::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    ACol = AxeColonnes().IndexSous(X);
    ARow = AxeLignes().IndexSous(Y);
}

void TGrilleString::MettreAJourBarres()
{
    // Given back on every way out: a slot that throws on a bar moved would
    // leave every later drag of the user's scrolling nothing.
    const QScopedValueRollback majBarres(majBarres_, true);
    // Changing a bar calls scrollContentsBy, which would read the horizontal bar before it has its
    // new value and move the view back. majBarres_ makes it return at once during these updates.
    QScrollBar* v = verticalScrollBar();
    // Bar value 0 stands for the first scrolled row: with 1 fixed row and topRow_ at 4 the bar
    // reads 3. The range comes before the value because a QScrollBar cuts its value to the range
    // it has at that moment.
    v->setRange(0, std::max(0, MaxTopRow() - fixedRows_));
    v->setPageStep(std::max(1, VisibleRowCount()));
    v->setSingleStep(1);
    v->setValue(topRow_ - fixedRows_);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, MaxLeftCol() - fixedCols_));
    h->setPageStep(std::max(1, VisibleColCount()));
    h->setSingleStep(1);
    h->setValue(leftCol_ - fixedCols_);
}

void TGrilleString::DeplacerHautGauche(int NouveauLeft, int NouveauTop)
{
    // Bars, keys, SetTopRow, SetLeftCol, MontrerCellule and resizing all come through here, so an
    // out-of-range request is brought back inside the limits in one place.
    NouveauLeft = std::clamp(NouveauLeft, fixedCols_, MaxLeftCol());
    NouveauTop = std::clamp(NouveauTop, fixedRows_, MaxTopRow());
    // Nothing moved, so the editor stays open and HautGaucheChange is not emitted.
    if (NouveauLeft == leftCol_ && NouveauTop == topRow_)
        return;
    // The editor does not travel with its cell, so it is committed before the cells move beneath
    // it.
    ValiderEditeur();
    leftCol_ = NouveauLeft;
    topRow_ = NouveauTop;
    MettreAJourBarres();
    viewport()->update();
    emit HautGaucheChange();
}

void TGrilleString::SetTopRow(int Valeur) { DeplacerHautGauche(leftCol_, Valeur); }

void TGrilleString::SetLeftCol(int Valeur) { DeplacerHautGauche(Valeur, topRow_); }

void TGrilleString::MontrerCellule(int ACol, int ARow)
{
    // A whole-row selection never scrolls sideways to follow the current cell.
    const int top = AxeLignes().PremierPourMontrer(ARow);
    const int left = (options_ & goRowSelect) ? leftCol_ : AxeColonnes().PremierPourMontrer(ACol);
    DeplacerHautGauche(left, top);
}

// A larger viewport lowers the last useful first row and column, so the current ones are passed
// through the clamp again.
void TGrilleString::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    DeplacerHautGauche(leftCol_, topRow_);
    // Called here as well because DeplacerHautGauche returns early when the view stays put, while
    // the bars' ranges and page steps depend on the new size.
    MettreAJourBarres();
    if (inplaceEditor_ && inplaceEditor_->isVisible())
        inplaceEditor_->setGeometry(VersQRect(CellRect(caseEditee_.Col, caseEditee_.Row)));
}

void TGrilleString::scrollContentsBy(int, int)
{
    // The grid scrolls by whole cells: the bars hold the first scrolled column and row.
    if (majBarres_)
        return;
    // The pixel deltas are ignored and the bars' absolute values used, to which the fixed cells
    // are added back: a value of 3 with 1 fixed row means row 4.
    DeplacerHautGauche(fixedCols_ + horizontalScrollBar()->value(), fixedRows_ + verticalScrollBar()->value());
}

// --------------------------------------------------------- selection

void TGrilleString::MettreAJourSelection()
{
    // The anchor and the current cell are opposite corners in any order, both included: an anchor
    // at column 2, row 5 and a current cell at column 4, row 3 select columns 2 to 4 and rows 3 to
    // 5.
    selection_ = {std::min(ancre_.Col, col_), std::min(ancre_.Row, row_), std::max(ancre_.Col, col_),
                  std::max(ancre_.Row, row_)};
    if (!(options_ & goRangeSelect) && !(options_ & goRowSelect))
        selection_ = {col_, row_, col_, row_};
    // This comes last so that a row selection spans all scrolled columns whatever column is
    // current.
    if (options_ & goRowSelect) {
        selection_.Left = fixedCols_;
        selection_.Right = colCount_ - 1;
    }
}

// Asks whether the cell may become current, and moves nothing itself. The handler starts from true
// and can refuse; the associated edit receives the text only once the move is allowed.
bool TGrilleString::SelectCell(int ACol, int ARow)
{
    bool permis = true;
    if (OnSelectCell)
        OnSelectCell(ACol, ARow, permis);
    if (permis && editAssocie_ && Synchroniser)
        editAssocie_->setText(Cells(ACol, ARow));
    return permis;
}

void TGrilleString::DeplacerCourante(int ACol, int ARow, bool DeplacerAncre)
{
    ACol = std::clamp(ACol, fixedCols_, colCount_ - 1);
    ARow = std::clamp(ARow, fixedRows_, rowCount_ - 1);
    // A refusal leaves the current cell, anchor, view and editor untouched, which is why the
    // question comes before any change.
    if (!SelectCell(ACol, ARow))
        return;
    // Leaving the cell commits its editor; going to the cell that is already current leaves it
    // open.
    if (ACol != col_ || ARow != row_)
        ValiderEditeur();
    col_ = ACol;
    row_ = ARow;
    // Without moving the anchor the selection stretches from it to the new cell, which is how
    // Shift and a mouse drag extend a range.
    if (DeplacerAncre)
        ancre_ = {ACol, ARow};
    MettreAJourSelection();
    // Scrolling has to come before the editor opens, because OuvrirEditeur gives up on a cell
    // whose rectangle is empty.
    MontrerCellule(ACol, ARow);
    viewport()->update();
    if ((options_ & goEditing) && (options_ & goAlwaysShowEditor) && hasFocus())
        OuvrirEditeur(nullptr);
}

void TGrilleString::SetCol(int Valeur)
{
    // An index that is out of range, or inside the fixed columns, is ignored rather than brought
    // to the nearest valid one.
    if (Valeur != col_ && Valeur >= fixedCols_ && Valeur < colCount_)
        DeplacerCourante(Valeur, row_, true);
}

void TGrilleString::SetRow(int Valeur)
{
    if (Valeur != row_ && Valeur >= fixedRows_ && Valeur < rowCount_)
        DeplacerCourante(col_, Valeur, true);
}

// Corners may come in any order and are brought into the scrolled cells. The lower right one
// becomes the current cell. SelectCell is not asked and the view does not scroll.
void TGrilleString::SetSelection(const RectGrille& Valeur)
{
    const int l = std::clamp(std::min(Valeur.Left, Valeur.Right), fixedCols_, colCount_ - 1);
    const int r = std::clamp(std::max(Valeur.Left, Valeur.Right), fixedCols_, colCount_ - 1);
    const int t = std::clamp(std::min(Valeur.Top, Valeur.Bottom), fixedRows_, rowCount_ - 1);
    const int b = std::clamp(std::max(Valeur.Top, Valeur.Bottom), fixedRows_, rowCount_ - 1);
    ancre_ = {l, t};
    col_ = r;
    row_ = b;
    selection_ = {l, t, r, b};
    if (options_ & goRowSelect) {
        selection_.Left = fixedCols_;
        selection_.Right = colCount_ - 1;
    }
    viewport()->update();
}

void TGrilleString::MoveColumn(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_)
        return;
    ValiderEditeur();
    for (auto& ligne : lignes_) {
        // Short rows are completed first, as erase and insert need both positions to exist.
        if (static_cast<int>(ligne.size()) <= std::max(FromIndex, ToIndex))
            ligne.resize(colCount_);
        Cellule deplacee = std::move(ligne[FromIndex]);
        // ToIndex is the place after removal. Moving 0 to 2 in A B C D leaves B C D and then gives
        // B C A D; moving 3 to 1 gives A D B C.
        ligne.erase(ligne.begin() + FromIndex);
        ligne.insert(ligne.begin() + ToIndex, std::move(deplacee));
    }
    const int largeur = colWidths_[FromIndex];
    colWidths_.erase(colWidths_.begin() + FromIndex);
    colWidths_.insert(colWidths_.begin() + ToIndex, largeur);
    viewport()->update();
    // Emitted once cells and widths agree again, so a slot sees the finished order.
    emit ColonneDeplacee(FromIndex, ToIndex);
}

void TGrilleString::MoveRow(int FromIndex, int ToIndex)
{
    if (FromIndex == ToIndex || FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_)
        return;
    ValiderEditeur();
    // Rows that were never written have no storage, so it is extended before either index is used.
    // The new rows are empty and cost no cells.
    if (static_cast<int>(lignes_.size()) <= std::max(FromIndex, ToIndex))
        lignes_.resize(rowCount_);
    std::vector<Cellule> deplacee = std::move(lignes_[FromIndex]);
    lignes_.erase(lignes_.begin() + FromIndex);
    lignes_.insert(lignes_.begin() + ToIndex, std::move(deplacee));
    const int hauteur = rowHeights_[FromIndex];
    rowHeights_.erase(rowHeights_.begin() + FromIndex);
    rowHeights_.insert(rowHeights_.begin() + ToIndex, hauteur);
    viewport()->update();
    emit LigneDeplacee(FromIndex, ToIndex);
}

// ------------------------------------------------------------ painting

void TGrilleString::paintEvent(QPaintEvent* event)
{
    // Cleared before any drawing, so a write made by OnDrawCell during this paint can still ask
    // for another one.
    majEnAttente_ = false;
    QPainter peintre(viewport());
    const QRect zone = event->rect();
    // Also covers the room after the last column and row, where no cell paints.
    peintre.fillRect(zone, VersQColor(color_));

    using Piste = Axe::Piste;
    const std::vector<Piste> colonnes = AxeColonnes().Pistes();
    const std::vector<Piste> lignes = AxeLignes().Pistes();

    Canevas canevas(peintre);
    const bool focus = hasFocus();
    const QColor traitFixe = VersQColor(cl::Gray);
    const QColor trait = VersQColor(cl::Silver);
    for (const Piste& l : lignes) {
        // Cells outside the exposed zone are skipped, the grid line being counted as part of the
        // cell so that a zone touching just the line still redraws it.
        if (l.pos > zone.bottom() || l.pos + l.taille + gridLineWidth_ <= zone.top())
            continue;
        for (const Piste& c : colonnes) {
            if (c.pos > zone.right() || c.pos + c.taille + gridLineWidth_ <= zone.left())
                continue;
            const bool fixe = c.index < fixedCols_ || l.index < fixedRows_;
            if (gridLineWidth_ > 0) {
                const bool vert = fixe ? (options_ & goFixedVertLine) : (options_ & goVertLine);
                const bool horz = fixe ? (options_ & goFixedHorzLine) : (options_ & goHorzLine);
                if (vert)
                    peintre.fillRect(QRect(c.pos + c.taille, l.pos, gridLineWidth_, l.taille + gridLineWidth_),
                                     fixe ? traitFixe : trait);
                if (horz)
                    peintre.fillRect(QRect(c.pos, l.pos + l.taille, c.taille + gridLineWidth_, gridLineWidth_),
                                     fixe ? traitFixe : trait);
            }
            // The lines are drawn before this test, so a hidden column or row still shows its
            // line.
            if (c.taille <= 0 || l.taille <= 0)
                continue;
            const RectCellule rect{c.pos, l.pos, c.pos + c.taille, l.pos + l.taille};
            TGridDrawState etat = 0;
            if (fixe)
                etat |= gdFixed;
            if (!fixe && selection_.Contient(c.index, l.index))
                etat |= gdSelected;
            // The current cell counts as focused only while the grid itself has the focus; with
            // the cell editor open the focus lies there.
            if (!fixe && focus && EstCourante(c.index, l.index))
                etat |= gdFocused;

            // The platform's drawing before the cell's own.
            canevas.Fonte = font();
            // The canvas serves all cells, and DrawCell leaves its own font size, weight, colours
            // and brush behind, so they are set again for each one.
            canevas.CouleurFonte = fontColor_;
            canevas.BrosseTransparente = false;
            canevas.CouleurPlume = cl::Black;
            // The focused cell is not highlighted with the rest of the selection unless
            // goDrawFocusSelected or goRowSelect asks for it.
            if ((etat & gdSelected)
                && (!(etat & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
                canevas.CouleurBrosse = cl::Highlight;
                canevas.CouleurFonte = cl::HighlightText;
            } else {
                canevas.CouleurBrosse = fixe ? fixedColor_ : color_;
            }
            canevas.FillRect(rect);
            peintre.save();
            peintre.setClipRect(VersQRect(rect));
            // A handler replaces DrawCell altogether, but keeps the background, colours and clip
            // prepared above.
            if (OnDrawCell)
                OnDrawCell(canevas, c.index, l.index, rect, etat);
            else
                DrawCell(canevas, c.index, l.index, rect, etat);
            peintre.restore();
            ++cellulesPeintes_;
        }
    }

    // Drawn after the cells because the frame lies on the lines between them. A framed cell that
    // has scrolled away has an empty rectangle and shows nothing.
    if (cadre_.Col >= 0) {
        const RectCellule r = CellRect(cadre_.Col, cadre_.Row);
        if (r.Right > r.Left)
            DessinerCadreSurvol(canevas, r, true);
    }
}

void TGrilleString::DrawCell(Canevas& Canvas, int ACol, int ARow, RectCellule Rect, TGridDrawState State)
{
    // The aspect is passed along and changed on the way: the border step may narrow R2, and the
    // text step shrinks R. The order of the calls below therefore matters.
    AspectCellule a = ResoudreAspect(Canvas, ACol, ARow, Rect);
    DessinerFond(Canvas, a);
    if (a.style == ContourTp::CaseSelection) {
        DessinerCaseSelection(Canvas, a);
    } else {
        DessinerContour(Canvas, ACol, ARow, a);
        DessinerTexte(Canvas, a, State);
    }
    DessinerImage(Canvas, a);
}

TGrilleString::AspectCellule TGrilleString::ResoudreAspect(Canevas& Canvas, int ACol, int ARow,
                                                           const RectCellule& Rect) const
{
    AspectCellule a;
    a.R = Rect;
    a.R2 = Rect;
    const Cellule* cellule = CelluleLue(ACol, ARow);
    a.F = cellule ? cellule->format.get() : nullptr;
    a.texte = cellule ? cellule->texte.left(kLongueurAffichee) : QString();
    a.fixe = ACol < fixedCols_ || ARow < fixedRows_;
    a.courante = EstCourante(ACol, ARow);
    // With row selection each cell of the current row counts, whereas courante above depends on
    // EstCourante for this cell.
    a.ligneCourante = ARow == row_ && (ACol == col_ || (options_ & goRowSelect));
    a.ligneFixe = ARow < fixedRows_;
    a.hauteurLigne = RowHeights(ARow);
    a.largeurColonne = ColWidths(ACol);

    // The cell's own format, or the grid's values for a bare cell.
    const TFormatCell* F = a.F;
    if (F) {
        a.al = F->Align;
        a.bg = F->Couleur;
        a.fc = F->CouleurFonte;
        a.style = static_cast<ContourTp>(F->Contour);
        a.ab = F->AlignBitmap == 'a' ? AlignBitmapDefaut : F->AlignBitmap;
    } else {
        a.al = defaultAlign_;
        a.bg = color_;
        a.fc = fontColor_;
        a.style = static_cast<ContourTp>(contour_);
        a.ab = AlignBitmapDefaut;
    }

    // Room the picture takes left of the text.
    a.image = (F && F->Bitmap && !F->Bitmap->isNull()) ? F->Bitmap : nullptr;
    if (a.image) {
        a.bw = a.image->width();
        a.bh = a.image->height();
        // A picture on the right takes no room on the left. A centred one with no text uses s and
        // v as offsets: 16 pixels wide in a cell of 64 gives s = 24. In the other cases the text
        // starts after the picture, so 16 pixels give s = 18.
        if (a.ab == 'd') {
            a.s = 0;
        } else if (a.ab == 'c' && a.texte.isEmpty()) {
            a.s = a.R2.Largeur() / 2 - a.bw / 2;
            a.v = a.R2.Hauteur() / 2 - a.bh / 2;
        } else {
            a.s = a.bw + 2;
        }
    }

    // The text is measured in the plain face.
    Canvas.Fonte.setBold(false);
    const ContourTp st = a.style;
    const RectCellule& R = a.R;
    const QString& texte = a.texte;

    // Text top: rows too low show no text; the small-text styles count from the cell's top.
    if (a.hauteurLigne <= 6) {
        // The text starts at the bottom edge and is clipped away entirely.
        a.Y = R.Bottom;
    } else {
        const int H = R.Hauteur();
        const int t = Canvas.TextHeight(texte);
        // For these styles Y is an offset to which DessinerTexte adds R2.Top; for the others it is
        // already a viewport coordinate. q is the height of one line's share of the cell.
        if (st == ContourTp::TroisLignes || st == ContourTp::DeuxTextes || st == ContourTp::PetitesLignes) {
            if (st == ContourTp::TroisLignes) {
                a.q = H / 3;
            } else if (st == ContourTp::PetitesLignes) {
                QString p1, p2, p3;
                a.q = H / DecouperEnTrois(texte, p1, p2, p3);
            } else {
                a.q = H / 2;
            }
            a.Y = a.q - a.q / 2 - t / 2;
        } else {
            a.Y = R.Top - 1 + H / 2 - t / 2;
        }
    }

    // Text left.
    const int w = Canvas.TextWidth(texte);
    a.X = R.Left;
    // Centres in the room left beside the picture: from 0 to 100 with a text of 40, X = 30 - 1 =
    // 29. DessinerTexte adds 2 when drawing.
    if (a.al == 'c') {
        a.X = R.Left + a.s;
        a.X = a.X + (R.Right - a.X - w) / 2 - 1;
    } else if (a.al == 'd') {
        // A text that fits ends at the inner edge: with Right at 100 and a width of 40, X is 56,
        // drawn from 58 to 98. One too wide keeps X at the left, so its beginning is what shows.
        if (R.Right - w - 4 - a.s > R.Left)
            a.X = R.Right - w - 4;
    } else if (a.al == 'g') {
        a.X = R.Left + a.s + 2;
    }
    return a;
}

void TGrilleString::DessinerFond(Canevas& Canvas, const AspectCellule& a) const
{
    // A formatted cell paints its own background; a bare one keeps the grid's.
    if (!a.F)
        return;
    // For Pastille the cell's colour belongs to the small swatch that DessinerContour draws, so
    // the background takes the grid's colour.
    const TColor fond = a.style == ContourTp::Pastille ? color_ : a.bg;
    Canvas.BrosseTransparente = false;
    Canvas.CouleurBrosse = fond;
    Canvas.CouleurPlume = fond;
    Canvas.Rectangle({a.R2.Left, a.R2.Top + 1, a.R2.Right, a.R2.Bottom});
}

void TGrilleString::DessinerCaseSelection(Canevas& Canvas, AspectCellule& a) const
{
    // Selection box: the text on an opaque box, framed by the cell's own colour.
    TColor k;
    // k is the colour of the box behind the text. With multiSelect_ a cell is shown selected when
    // its font colour is the selection mark or it lies in the current row, and other texts turn
    // black. Without it, an unselected text keeps its own colour.
    if (multiSelect_) {
        if (a.fc == CouleurTexteSelection || a.ligneCourante) {
            k = cl::Highlight;
            Canvas.CouleurFonte = CouleurTexteSelection;
        } else {
            k = color_;
            Canvas.CouleurFonte = cl::Black;
        }
    } else {
        k = (a.ligneCourante || a.fc == CouleurTexteSelection) ? cl::Highlight : color_;
        Canvas.CouleurFonte = a.ligneCourante ? CouleurTexteSelection : a.fc;
    }
    bool sansTexte = false;
    if (a.bg != color_) {
        Canvas.BrosseTransparente = false;
        Canvas.CouleurBrosse = a.bg;
        // In a cell of 6 pixels or less either way the text box would leave nothing readable, so
        // the cell's colour covers it and the text is skipped.
        if (a.largeurColonne > 6 && a.hauteurLigne > 6) {
            Canvas.FillRect(a.R2);
        } else {
            Canvas.Rectangle(a.R2);
            sansTexte = true;
        }
    }
    if (!sansTexte) {
        // The 2 pixels left around the box let the cell's own colour show as a frame.
        a.R = Reduit(a.R, 2);
        Canvas.BrosseTransparente = false;
        Canvas.CouleurBrosse = a.fixe ? fixedColor_ : k;
        Canvas.TextRect(a.R, a.X + 2, a.Y, a.texte);
    }
}

void TGrilleString::DessinerContour(Canevas& Canvas, int ACol, int ARow, AspectCellule& a)
{
    const ContourTp st = a.style;
    RectCellule& R2 = a.R2;
    const TColor bg = a.bg;
    const TColor fc = a.fc;
    // What each style paints before the text.
    if (st == ContourTp::Pastille) {
        Canvas.BrosseTransparente = false;
        Canvas.CouleurBrosse = bg;
        // The swatch is 13 pixels wide: with Right at 100 it covers 82 to 94, the white line runs
        // at 81 and the silver one at 95.
        Canvas.FillRect({R2.Right - 18, R2.Top + 4, R2.Right - 5, R2.Bottom - 4});
        Canvas.CouleurPlume = cl::Silver;
        Canvas.MoveTo(R2.Right - 5, R2.Top + 4);
        Canvas.LineTo(R2.Right - 5, R2.Bottom - 4);
        Canvas.MoveTo(R2.Right - 19, R2.Bottom - 4);
        Canvas.LineTo(R2.Right - 5, R2.Bottom - 4);
        Canvas.CouleurPlume = cl::White;
        Canvas.MoveTo(R2.Right - 19, R2.Top + 4);
        Canvas.LineTo(R2.Right - 19, R2.Bottom - 4);
        Canvas.MoveTo(R2.Right - 19, R2.Top + 4);
        Canvas.LineTo(R2.Right - 5, R2.Top + 4);
        // Records the colour just shown in the cell's CoulCell. From then on PoserFormat keeps
        // that cell's format apart from the shared ones.
        EcrireCoulCell(ACol, ARow, bg);
    } else if (st == ContourTp::Bande || st == ContourTp::Coin || st == ContourTp::CoinBis) {
        if (bg != color_) {
            Canvas.BrosseTransparente = false;
            if (a.largeurColonne > 6 && a.hauteurLigne > 6) {
                if (bg < 0) {
                    // A system colour: only a band or a corner square shows its negation.
                    Canvas.CouleurBrosse = -bg;
                    // The band is 7 pixels wide along the left edge and the corner a square of 4
                    // pixels at the lower left. The background behind them is the one DessinerFond
                    // painted in bg.
                    if (st == ContourTp::Bande)
                        R2 = {R2.Left, R2.Top, R2.Left + 7, R2.Bottom};
                    else
                        R2 = {R2.Left + 2, R2.Bottom - 6, R2.Left + 6, R2.Bottom - 2};
                } else {
                    Canvas.CouleurBrosse = bg;
                }
                Canvas.FillRect(R2);
            } else {
                Canvas.CouleurBrosse = bg;
                Canvas.CouleurPlume = bg;
                const int haut = (a.hauteurLigne <= 3 || a.largeurColonne <= 6) ? R2.Top - 1 : R2.Top;
                Canvas.Rectangle({R2.Left, haut, R2.Right, R2.Bottom});
            }
        }
        if (Canvas.CouleurFonte != fc)
            Canvas.CouleurFonte = fc;
        else if (a.courante && bg == color_)
            Canvas.CouleurFonte = color_ == cl::Window ? cl::Black : CouleurTexteCourant;
    } else if (st == ContourTp::Simple || st == ContourTp::TroisLignes || st == ContourTp::DeuxTextes
               || st == ContourTp::PetitesLignes) {
        // Cells of the fixed rows are filled again with fixedColor_, over the background their own
        // format asked for.
        if (a.ligneFixe) {
            Canvas.BrosseTransparente = false;
            Canvas.CouleurBrosse = fixedColor_;
            Canvas.FillRect(R2);
            Canvas.CouleurFonte = fc;
        } else if (a.courante) {
            Canvas.CouleurFonte = CouleurTexteCourant;
        } else {
            Canvas.CouleurFonte = fc;
        }
    }

    // The current cell's frame.
    const RectCellule& R = a.R;
    // Two cases bring the frame: the current cell in a row taller than 6 pixels, and a cell whose
    // own font colour is the current-cell mark, current or not.
    if ((a.courante && a.hauteurLigne > 6) || fc == CouleurTexteCourant) {
        Canvas.CouleurPlume = cl::Maroon;
        // Each line leaves out its end and the next one starts there, so the four sides close on
        // Right - 1 and Bottom - 1, the last pixels inside the cell.
        Canvas.MoveTo(R.Left, R.Top);
        Canvas.LineTo(R.Right - 1, R.Top);
        Canvas.LineTo(R.Right - 1, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Bottom - 1);
        Canvas.LineTo(R.Left, R.Top);
        // Takes the middle byte of the colour, the green part: 0xD77800 gives 0x78, or 120. A
        // highlight with green of 203 or more is too light for white text, so the darker colour is
        // chosen.
        const int vert = (static_cast<uint32_t>(CouleurVersRVB(cl::Highlight)) >> 8) & 0xFF;
        Canvas.CouleurFonte = (fc == CouleurTexteCourant || vert >= 203 || bg != color_) ? CouleurTexteCourant
                                                                                        : cl::White;
    }
}

void TGrilleString::DessinerTexte(Canevas& Canvas, AspectCellule& a, TGridDrawState State) const
{
    const ContourTp st = a.style;
    const TColor fc = a.fc;
    const RectCellule& R2 = a.R2;
    const int s = a.s;
    const int X = a.X;
    const int Y = a.Y;
    const int q = a.q;
    const QString& texte = a.texte;

    // Only the cell's own font colour survives; any other becomes black.
    Canvas.BrosseTransparente = true;
    a.R = Reduit(a.R, 2);
    const RectCellule& R = a.R;
    // The exception: white text in a focused Simple cell turns black even when white is the cell's
    // own colour.
    if (st == ContourTp::Simple && Canvas.CouleurFonte == cl::White && (State & gdFocused))
        Canvas.CouleurFonte = cl::Black;
    else if (Canvas.CouleurFonte != fc)
        Canvas.CouleurFonte = cl::Black;

    QPainter& peintre = Canvas.Peintre();
    peintre.save();
    peintre.setClipRect(VersQRect(R), Qt::IntersectClip);
    // A cell of 4 pixels or less has no inside after the reduction. The test skips the drawing but
    // still reaches the restore below.
    if (R.Right > R.Left && R.Bottom > R.Top) {
        if (st == ContourTp::TroisLignes) {
            QString A, B, C, D;
            DecouperEnQuatre(texte, A, B, C, D);
            // The weight is set before measuring, as bold text is wider and would otherwise sit
            // off centre.
            const auto ligne = [&](const QString& t, TColor couleur, int y, bool gras) {
                Canvas.Fonte.setBold(gras);
                Canvas.CouleurFonte = couleur;
                Canvas.TextOut(R.Left + s + (R.Largeur() - Canvas.TextWidth(t)) / 2, y, t);
            };
            const QString quoi = QLatin1StringView("?");
            ligne(A, 0xFF0000, R2.Top + Y + 2, A == quoi);
            ligne(B, 0x5006AA, R2.Top + Y + q, B == quoi);
            // The third line joins two parts and is left out unless both are there, so a lone " /
            // " does not show.
            if (!C.isEmpty() && !D.isEmpty())
                ligne(C + QLatin1StringView(" / ") + D, 0x408000, R2.Top + Y + 2 * q - 2, C == quoi || D == quoi);
        } else if (st == ContourTp::DeuxTextes) {
            QString A, B;
            DecouperEnDeux(texte, A, B);
            // The smaller size applies from here on; Y and q were worked out with the grid's
            // normal size. paintEvent puts the font back for the next cell.
            Canvas.Fonte.setBold(false);
            Canvas.Fonte.setPointSize(7);
            Canvas.CouleurFonte = fc;
            Canvas.TextOut(R.Left + s + 2, R2.Top + Y + 2, A);
            Canvas.CouleurFonte = cl::Black;
            const int wb = Canvas.TextWidth(B);
            // The second text sits against the right edge, or starts at the left like the first
            // when it is too wide for that.
            const int xb = (R.Right - wb - 4 - s > R.Left) ? R.Right - wb - 4 : R.Left + s + 2;
            Canvas.TextOut(xb, R2.Top + Y + q, B);
        } else if (st == ContourTp::PetitesLignes) {
            QString p[3];
            DecouperEnTrois(texte, p[0], p[1], p[2]);
            Canvas.Fonte.setBold(false);
            Canvas.Fonte.setPointSize(7);
            Canvas.CouleurFonte = fc;
            // With two lines in a height of 30 and text 14 high, q = 15 and Y = 1, so they start 3
            // and 16 pixels below the top. Empty parts keep their slot and are just not drawn.
            const int ys[3] = {R2.Top + Y + 2, R2.Top + Y + q, R2.Top + Y + 2 * q - 2};
            for (int i = 0; i < 3; ++i)
                if (!p[i].isEmpty())
                    Canvas.TextOut(X, ys[i], p[i]);
        } else {
            Canvas.TextOut(X + 2, Y, texte);
        }
    }
    peintre.restore();
}

void TGrilleString::DessinerImage(Canevas& Canvas, const AspectCellule& a) const
{
    // The picture, over everything.
    if (!a.image)
        return;
    const RectCellule& R2 = a.R2;
    // The same tests as in ResoudreAspect decide the place, so s and v are used as offsets only
    // where they were computed as such. Elsewhere the picture is centred in height: 16 pixels in a
    // cell of 24 start 4 below the top.
    if (a.ab == 'd')
        Canvas.Draw(R2.Right - a.bw - 2, R2.Top + R2.Hauteur() / 2 - a.bh / 2, *a.image);
    else if (a.ab == 'c' && a.texte.isEmpty())
        Canvas.Draw(R2.Left + a.s, R2.Top + a.v, *a.image);
    else
        Canvas.Draw(R2.Left + 3, R2.Top + R2.Hauteur() / 2 - a.bh / 2, *a.image);
}

// ---------------------------------------------------- keys and mouse

void TGrilleString::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // With row selection Shift has no effect from the keyboard, and the anchor follows the current
    // row.
    const bool etendre = shift && (options_ & goRangeSelect) && !(options_ & goRowSelect);
    int c = col_;
    int r = row_;
    // At least one row, so that the page keys still move when no whole row fits.
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left:
        // The whole row is selected, so moving the column would show nothing; the arrows scroll
        // the view sideways instead.
        if (options_ & goRowSelect) {
            SetLeftCol(leftCol_ - 1);
            return;
        }
        --c;
        break;
    case Qt::Key_Right:
        if (options_ & goRowSelect) {
            SetLeftCol(leftCol_ + 1);
            return;
        }
        ++c;
        break;
    case Qt::Key_PageUp: r -= page; break;
    case Qt::Key_PageDown: r += page; break;
    case Qt::Key_Home:
        // Home and End move along the row; with Ctrl they move along the column and keep the
        // current one.
        if (ctrl)
            r = fixedRows_;
        else
            c = fixedCols_;
        break;
    case Qt::Key_End:
        if (ctrl)
            r = rowCount_ - 1;
        else
            c = colCount_ - 1;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(options_ & goTabs)) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // Tab runs through the scrolled cells row by row: after the last column it goes to the
        // first scrolled column of the next row, and Shift+Tab or Backtab goes the other way.
        if (event->key() == Qt::Key_Backtab || shift) {
            if (--c < fixedCols_) {
                c = colCount_ - 1;
                --r;
            }
        } else if (++c >= colCount_) {
            c = fixedCols_;
            ++r;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (options_ & goEditing) {
            // Without an initial text the editor opens on the cell's own text, fully selected.
            OuvrirEditeur(nullptr);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default: {
        const QString texte = event->text();
        // Typing a printable character opens the editor with that character in place of the cell's
        // text. Ctrl is excluded so that shortcuts do not start an edit.
        if ((options_ & goEditing) && !ctrl && !texte.isEmpty() && texte.at(0).isPrint()) {
            OuvrirEditeur(&texte);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    }
    // The cases above may step outside the grid; this brings them back. If that lands on the
    // current cell, SelectCell is not called, so OnSelectCell is not called again at the edges.
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_)
        DeplacerCourante(c, r, !etendre);
}

// Without fixed rows TailleFixe is 0 and no point of the viewport qualifies, so columns cannot be
// sized with the mouse.
int TGrilleString::BordColonneSous(int X, int Y) const
{
    // Sizing takes the line at the right of a column, inside the fixed rows.
    if (!(options_ & goColSizing) || Y >= AxeLignes().TailleFixe())
        return -1;
    return AxeColonnes().BordSous(X);
}

// The mirror of BordColonneSous: the line under a row is caught inside the fixed columns.
int TGrilleString::BordLigneSous(int X, int Y) const
{
    if (!(options_ & goRowSizing) || X >= AxeColonnes().TailleFixe())
        return -1;
    return AxeLignes().BordSous(Y);
}

void TGrilleString::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint p = event->position().toPoint();
    // Cleared first, because several returns below leave without starting a drag.
    glisser_ = Glisser::Rien;
    // Lines are tried before cells, since a point near a line also lies in a cell and would
    // otherwise select it or start a move.
    if (int k = BordColonneSous(p.x(), p.y()); k >= 0) {
        glisser_ = Glisser::TailleColonne;
        indexGlisse_ = k;
        origineGlisse_ = p.x();
        tailleOrigine_ = colWidths_[k];
        return;
    }
    if (int k = BordLigneSous(p.x(), p.y()); k >= 0) {
        glisser_ = Glisser::TailleLigne;
        indexGlisse_ = k;
        origineGlisse_ = p.y();
        tailleOrigine_ = rowHeights_[k];
        return;
    }
    int c, r;
    MouseToCell(p.x(), p.y(), c, r);
    if (c < 0 || r < 0)
        return;
    // A press in the fixed rows can start moving a column but does not change the current cell.
    if (r < fixedRows_ && c >= fixedCols_) {
        if (options_ & goColMoving) {
            glisser_ = Glisser::DeplacerColonne;
            indexGlisse_ = c;
        }
        return;
    }
    if (c < fixedCols_ && r >= fixedRows_) {
        if (options_ & goRowMoving) {
            glisser_ = Glisser::DeplacerLigne;
            indexGlisse_ = r;
        }
        return;
    }
    if (c < fixedCols_ || r < fixedRows_)
        return;
    const bool etendre = (event->modifiers() & Qt::ShiftModifier) && (options_ & goRangeSelect);
    DeplacerCourante(c, r, !etendre);
    if (options_ & goRangeSelect)
        glisser_ = Glisser::Selection;
}

void TGrilleString::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    switch (glisser_) {
    // The size is computed from where the drag began, not added up move by move: 64 wide, caught
    // at x = 100 and now at 130 gives 94. A drag past the left ends at 0 through the limit in
    // SetColWidths.
    case Glisser::TailleColonne: SetColWidths(indexGlisse_, tailleOrigine_ + p.x() - origineGlisse_); return;
    case Glisser::TailleLigne: SetRowHeights(indexGlisse_, tailleOrigine_ + p.y() - origineGlisse_); return;
    case Glisser::Selection: {
        int c, r;
        // A pointer dragged outside the viewport is brought to its edge, so the range keeps
        // following it instead of getting -1.
        MouseToCell(std::clamp(p.x(), 0, viewport()->width() - 1), std::clamp(p.y(), 0, viewport()->height() - 1), c,
                    r);
        if (c >= 0 && r >= 0 && (c != col_ || r != row_))
            DeplacerCourante(c, r, false);
        return;
    }
    case Glisser::DeplacerColonne:
    case Glisser::DeplacerLigne: return;
    case Glisser::Rien: break;
    }
    if (BordColonneSous(p.x(), p.y()) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else if (BordLigneSous(p.x(), p.y()) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
    else
        viewport()->unsetCursor();
}

void TGrilleString::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // The state is reset before any signal goes out, so a slot that opens a window cannot leave
    // the grid in the middle of a drag.
    const Glisser fin = std::exchange(glisser_, Glisser::Rien);
    const QPoint p = event->position().toPoint();
    if (fin == Glisser::DeplacerColonne || fin == Glisser::DeplacerLigne) {
        int c, r;
        MouseToCell(p.x(), p.y(), c, r);
        // The comparison also refuses -1, so dropping a column outside the cells or on a fixed one
        // moves nothing.
        if (fin == Glisser::DeplacerColonne && c >= fixedCols_)
            MoveColumn(indexGlisse_, c);
        else if (fin == Glisser::DeplacerLigne && r >= fixedRows_)
            MoveRow(indexGlisse_, r);
        return;
    }
    // The end of a sizing drag is not a click.
    if (fin == Glisser::TailleColonne || fin == Glisser::TailleLigne)
        return;
    emit Clic();
}

void TGrilleString::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // DblClick may hide the grid or run slots that do, which is why isVisible is tested before the
    // editor is opened.
    DblClick();
    int c, r;
    const QPoint p = event->position().toPoint();
    MouseToCell(p.x(), p.y(), c, r);
    if ((options_ & goEditing) && isVisible() && c == col_ && r == row_)
        OuvrirEditeur(nullptr);
}

void TGrilleString::DblClick()
{
    emit DoubleClic();
    // With an associated edit the grid closes on a double click, after the signal has gone out.
    if (editAssocie_)
        hide();
}

void TGrilleString::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The look of the current cell depends on gdFocused, so gaining the focus has to redraw it;
    // focusOutEvent does the same for losing it.
    viewport()->update();
}

void TGrilleString::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ------------------------------------------------------- cell editor

void TGrilleString::OuvrirEditeur(const QString* TexteInitial)
{
    if (!(options_ & goEditing))
        return;
    // A current cell scrolled out of view has an empty rectangle, and no editor is opened for it.
    const RectCellule r = CellRect(col_, row_);
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // Created at the first edit and reused afterwards; as a child of the viewport it is destroyed
    // with it.
    if (!inplaceEditor_) {
        inplaceEditor_ = new QLineEdit(viewport());
        inplaceEditor_->setFrame(false);
        // A cell's text goes to a file as a box's does; the filter watches
        // the editor before the grid's own keys do.
        LimiterACp1252(inplaceEditor_);
        inplaceEditor_->installEventFilter(this);
        // Qt also sends editingFinished when the editor loses the focus, so clicking elsewhere
        // commits the text.
        connect(inplaceEditor_, &QLineEdit::editingFinished, this, [this] { ValiderEditeur(); });
    }
    caseEditee_ = {col_, row_};
    inplaceEditor_->setGeometry(VersQRect(r));
    inplaceEditor_->setText(TexteInitial ? *TexteInitial : Cells(col_, row_));
    // With an initial character nothing is selected, so the next key adds to it; otherwise the
    // first key replaces the old text.
    if (!TexteInitial)
        inplaceEditor_->selectAll();
    inplaceEditor_->show();
    inplaceEditor_->setFocus();
}

void TGrilleString::ValiderEditeur()
{
    if (!inplaceEditor_ || caseEditee_.Col < 0)
        return;
    // Cleared before hide, which takes the focus away and can send editingFinished, calling this
    // method again. The second call then finds no cell and returns.
    const Case c = std::exchange(caseEditee_, Case{});
    const QString texte = inplaceEditor_->text();
    // Read before hide, since a hidden editor has no focus. The focus returns to the grid only if
    // the editor had it, and so is not taken from another widget.
    const bool avaitFocus = inplaceEditor_->hasFocus();
    inplaceEditor_->hide();
    if (avaitFocus)
        setFocus();
    // An unchanged text writes nothing and emits nothing, so opening and leaving a cell does not
    // count as an edit.
    if (texte != Cells(c.Col, c.Row)) {
        SetCells(c.Col, c.Row, texte);
        emit TexteCelluleEdite(c.Col, c.Row, texte);
    }
}

void TGrilleString::AnnulerEditeur()
{
    if (!inplaceEditor_ || caseEditee_.Col < 0)
        return;
    // Must come before hide: the editingFinished it can cause would otherwise reach ValiderEditeur
    // and commit the text being dropped.
    caseEditee_ = {};
    const bool avaitFocus = inplaceEditor_->hasFocus();
    inplaceEditor_->hide();
    if (avaitFocus)
        setFocus();
}

bool TGrilleString::eventFilter(QObject* objet, QEvent* event)
{
    if (objet == inplaceEditor_ && event->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(event);
        switch (touche->key()) {
        // Returning true keeps the key from the line editor, so it is handled once.
        case Qt::Key_Escape: AnnulerEditeur(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: ValiderEditeur(); return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // These keys commit and then move the current cell through the grid's own handler.
            // Left, Right, Home and End are not listed and stay with the text being edited.
            ValiderEditeur();
            keyPressEvent(touche);
            return true;
        default: break;
        }
    }
    return QAbstractScrollArea::eventFilter(objet, event);
}

} // namespace qv
