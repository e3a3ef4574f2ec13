#pragma once
// The program's own string grid. Cells are addressed (column, row); fixed
// rows and columns stay in place while the rest scrolls by whole cells; widths
// and heights are in pixels. Every cell may carry a format (TFormatCell) that
// the grid owns and draws in one of nine styles. Only the visible cells are
// painted.
#include "platform/bip.h"
#include "tables/formatcell.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPainter;

namespace qv {

class TEditAssocie2;

// What the grid lets the user do, as the windows switch it on and off.
enum TGridOption : uint32_t {
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
    goDrawFocusSelected = 1u << 5,
    goRowSizing = 1u << 6,
    goColSizing = 1u << 7,
    goRowMoving = 1u << 8,
    goColMoving = 1u << 9,
    goEditing = 1u << 10,
    goTabs = 1u << 11,
    goRowSelect = 1u << 12,
    goAlwaysShowEditor = 1u << 13,
    goThumbTracking = 1u << 14,
};
using TGridOptions = uint32_t;

enum TGridDrawStateFlag : uint32_t { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = uint32_t;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// The drawing styles of a cell; a format (TFormatCell::Contour) and the
// grid's Contour keep them as these numbers.
enum class ContourTp : uint8_t {
    Simple = 0,
    CaseSelection = 1, // the text on an opaque box framed by the cell's colour
    Bande = 2,         // filled, or a band on the left for a system colour
    Coin = 3,          // filled, or a corner square for a system colour
    CoinBis = 4,       // drawn as 3 on screen
    Pastille = 5,      // a colour swatch on the right
    TroisLignes = 6,   // three centred coloured lines
    DeuxTextes = 7,    // two small texts, top left and bottom right
    PetitesLignes = 8, // up to three small lines
};

// A cell rectangle as the drawing steps count it: Right and Bottom are one past
// the last pixel.
struct RectCellule
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Largeur() const { return Right - Left; }
    int Hauteur() const { return Bottom - Top; }
    bool operator==(const RectCellule&) const = default;
};

// A block of cells, corners included.
struct RectGrille
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Contient(int ACol, int ARow) const { return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom; }
    bool operator==(const RectGrille&) const = default;
};

// The font colour that marks a cell as selected, and the colour of the current
// cell's text and of the marker on style-2 grids. The main window sets both
// once at start-up.
extern TColor CouleurTexteSelection;
extern TColor CouleurTexteCourant;
// The name the main window's start-up gives the current cell's colour.
inline TColor& CouleurTexteCelluleCourante = CouleurTexteCourant;

class TGrilleString : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The drawing surface as the drawing steps use it: a brush, a pen and a
    // font with a colour, text placed by its top-left corner, rectangles whose
    // Right and Bottom are excluded, lines that stop before their end point.
    class Canevas
    {
    public:
        explicit Canevas(QPainter& peintre);
        QPainter& Peintre() { return peintre_; }

        TColor CouleurBrosse = cl::Window;
        bool BrosseTransparente = false;
        TColor CouleurPlume = cl::Black;
        TColor CouleurFonte = cl::WindowText;
        QFont Fonte;

        void FillRect(const RectCellule& r);
        // Filled with the brush and outlined with the pen.
        void Rectangle(const RectCellule& r);
        void MoveTo(int x, int y);
        void LineTo(int x, int y);
        void TextOut(int x, int y, const QString& texte);
        // Clipped to r; with an opaque brush, r is filled first.
        void TextRect(const RectCellule& r, int x, int y, const QString& texte);
        int TextWidth(const QString& texte) const;
        int TextHeight(const QString& texte) const;
        void Draw(int x, int y, const TBitmap& image);

    private:
        QPainter& peintre_;
        int x_ = 0;
        int y_ = 0;
    };

    explicit TGrilleString(QWidget* AOwner = nullptr);
    ~TGrilleString() override;

    // --- The string grid ---
    int ColCount() const { return colCount_; }
    void SetColCount(int Valeur);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int Valeur);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int Valeur);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int Valeur);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int Valeur); // every column takes it
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int Valeur); // every row takes it
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Valeur);
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int Valeur);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int Valeur);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions Valeur);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Valeur);

    TColor Color() const { return color_; }
    void SetColor(TColor Valeur);
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor Valeur);
    // The grid font's colour (the font itself is the widget's font).
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor Valeur);

    // Texts outside the grid read as empty; a cell beyond the counts keeps its
    // text until the counts shrink over it.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Texte);
    // The cell's format, nullptr when it has none.
    const TFormatCell* Objects(int ACol, int ARow) const;

    int Col() const { return col_; }
    void SetCol(int Valeur);
    int Row() const { return row_; }
    void SetRow(int Valeur);
    RectGrille Selection() const { return selection_; }
    void SetSelection(const RectGrille& Valeur);
    int TopRow() const { return topRow_; }
    void SetTopRow(int Valeur);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int Valeur);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    // The cell's rectangle in the viewport, empty when it is not on screen.
    RectCellule CellRect(int ACol, int ARow) const;
    // The cell under a viewport point; -1 outside the cells.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    // Moves a column or a row with its texts and formats.
    void MoveColumn(int FromIndex, int ToIndex);
    void MoveRow(int FromIndex, int ToIndex);

    // The cell editor, nullptr until the grid has edited a cell.
    QLineEdit* InplaceEditor() const { return inplaceEditor_; }

    // The window's say on a selection move (CanSelect starts True). Its own
    // key and mouse handlers are event filters on the grid and its viewport,
    // which run before the grid's.
    std::function<void(int ACol, int ARow, bool& CanSelect)> OnSelectCell;
    // A window that paints the cells itself: when set, it draws every cell
    // in place of the grid's own drawing.
    std::function<void(Canevas& Canvas, int ACol, int ARow, RectCellule Rect, TGridDrawState State)> OnDrawCell;

    // --- The grid's own members ---
    char DefaultAlign() const { return defaultAlign_; }
    void SetDefaultAlign(char Valeur);
    uint8_t Contour() const { return contour_; }
    void SetContour(int Valeur);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool Valeur);
    TEditAssocie2* EditAssocie() const;
    void SetEditAssocie(TEditAssocie2* Valeur);

    struct Case
    {
        int Col = -1;
        int Row = -1;
        bool operator==(const Case&) const = default;
    };
    Case CaseSurvolee() const { return caseSurvolee_; }
    Case CaseEncadree() const { return caseEncadree_; }

    // When True, a selection move copies the selected text into EditAssocie;
    // the bound edit box clears it while the user types.
    bool Synchroniser = true;
    // Picture placement of the cells whose format says 'a'.
    char AlignBitmapDefaut = 'g';

    void EcrireCellule(int ACol, int ARow, const QString& Texte, char Align, TColor Couleur, TColor CouleurFonte,
                       uint8_t Contour, char AlignBitmap, const TBitmap* Bitmap, int Tag);
    void EcrireFormatCellule(int ACol, int ARow, char Align, TColor Couleur, TColor CouleurFonte, uint8_t Contour,
                             char AlignBitmap, const TBitmap* Bitmap);
    void LireFormatCellule(int ACol, int ARow, char& Align, TColor& Couleur, TColor& CouleurFonte, uint8_t& Contour,
                           char& AlignBitmap, const TBitmap*& Bitmap) const;
    const TBitmap* GetBitmapCellule(int ACol, int ARow) const;
    int GetTagCellule(int ACol, int ARow) const;
    void SetBitmapCellule(int ACol, int ARow, char AlignBitmap, const TBitmap* Bitmap);
    void EcrireCoulCell(int ACol, int ARow, TColor Couleur);

    // Hover frame; X and Y are viewport coordinates.
    void SurvolerCase(int X, int Y);
    void EffacerSurvol();

    static void DecouperEnQuatre(const QString& Texte, QString& A, QString& B, QString& C, QString& D);
    static void DecouperEnDeux(const QString& Texte, QString& A, QString& B);
    // Returns the line count, 1 to 3.
    static int DecouperEnTrois(const QString& Texte, QString& P1, QString& P2, QString& P3);

    // The first cell, row by row, whose text begins with Texte (letters a to z
    // without regard to case). Not found: (0, RowCount) and False.
    bool ChercherTexte(const QString& Texte, int& ACol, int& ARow) const;
    // Marks row ARow in column 0 with the highlight; every column-0 cell gets a format.
    void MarquerLigne(int ARow);

    // Cells drawn since the last reset: scrolling must draw no more than the
    // visible ones.
    int64_t NombreCellulesPeintes() const { return cellulesPeintes_; }
    void RemettreCompteurPeinture() { cellulesPeintes_ = 0; }

    // --- The cell drawing, for grids that draw some cells their own way ---
    virtual void DrawCell(Canevas& Canvas, int ACol, int ARow, RectCellule Rect, TGridDrawState State);

signals:
    void Clic();
    void DoubleClic();
    void HautGaucheChange();
    void ColonneDeplacee(int FromIndex, int ToIndex);
    void LigneDeplacee(int FromIndex, int ToIndex);
    void TexteCelluleEdite(int ACol, int ARow, const QString& Texte);

protected:
    virtual bool SelectCell(int ACol, int ARow);
    virtual void DblClick();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;
    QSize sizeHint() const override;

private:
    struct Cellule
    {
        QString texte;
        // Shared by cells written alike; copied before one of them changes it.
        std::shared_ptr<TFormatCell> format;
    };

    Cellule* CelluleEcrite(int ACol, int ARow);
    const Cellule* CelluleLue(int ACol, int ARow) const;
    const TFormatCell* FormatOuNul(int ACol, int ARow) const;
    void PoserFormat(Cellule& C, char Align, TColor Couleur, TColor CouleurFonte, uint8_t Contour, char AlignBitmap,
                     const TBitmap* Bitmap, int32_t Tag);
    void InvaliderCellule(int ACol, int ARow);
    void DessinerCadreSurvol(Canevas& Canvas, const RectCellule& Rect, bool Raised);

    // How one cell is drawn, resolved once from its format or the grid's
    // values; the drawing steps read it and narrow its rectangles as they go.
    struct AspectCellule
    {
        RectCellule R;  // where the text goes
        RectCellule R2; // the cell, as the background and the picture use it
        const TFormatCell* F = nullptr;
        QString texte;
        bool fixe = false;
        bool ligneFixe = false;
        bool courante = false;
        bool ligneCourante = false;
        int hauteurLigne = 0;
        int largeurColonne = 0;
        char al = 'G';
        char ab = 'g';
        TColor bg = cl::Window;
        TColor fc = cl::WindowText;
        ContourTp style = ContourTp::Simple;
        const TBitmap* image = nullptr;
        int s = 0; // the picture's room left of the text
        int v = 0; // its top offset when centred alone
        int bw = 0;
        int bh = 0;
        int X = 0; // the text's position
        int Y = 0;
        int q = 0; // the line step of the small-text styles
    };
    AspectCellule ResoudreAspect(Canevas& Canvas, int ACol, int ARow, const RectCellule& Rect) const;
    void DessinerFond(Canevas& Canvas, const AspectCellule& a) const;
    void DessinerCaseSelection(Canevas& Canvas, AspectCellule& a) const;
    // What each style paints before the text, and the current cell's frame.
    void DessinerContour(Canevas& Canvas, int ACol, int ARow, AspectCellule& a);
    void DessinerTexte(Canevas& Canvas, AspectCellule& a, TGridDrawState State) const;
    void DessinerImage(Canevas& Canvas, const AspectCellule& a) const;

    // Layout: columns and rows shown from LeftCol and TopRow after the fixed
    // ones. Both directions follow the same rules, so one piece lays out either.
    struct Axe;
    Axe AxeColonnes() const;
    Axe AxeLignes() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    bool CelluleVisible(int ACol, int ARow) const;
    void MettreAJourBarres();
    void DeplacerHautGauche(int NouveauLeft, int NouveauTop);
    void MontrerCellule(int ACol, int ARow);
    void DeplacerCourante(int ACol, int ARow, bool DeplacerAncre);
    void MettreAJourSelection();
    void Initialiser();
    bool EstCourante(int ACol, int ARow) const { return ACol == col_ && ARow == row_; }

    void OuvrirEditeur(const QString* TexteInitial);
    void ValiderEditeur();
    void AnnulerEditeur();
    int BordColonneSous(int X, int Y) const;
    int BordLigneSous(int X, int Y) const;

    std::vector<std::vector<Cellule>> lignes_;
    std::vector<int> colWidths_;
    std::vector<int> rowHeights_;
    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 1;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
    TColor color_ = cl::Window;
    TColor fixedColor_ = cl::BtnFace;
    TColor fontColor_ = cl::WindowText;

    int col_ = 1;
    int row_ = 1;
    Case ancre_{1, 1};
    RectGrille selection_{1, 1, 1, 1};
    int topRow_ = 1;
    int leftCol_ = 1;
    bool majBarres_ = false;

    char defaultAlign_ = 'G';
    uint8_t contour_ = 0;
    bool multiSelect_ = false;
    QPointer<TEditAssocie2> editAssocie_;
    Case caseSurvolee_;
    Case caseEncadree_;
    Case cadre_; // where the hover frame shows, which may lag behind CaseEncadree
    bool majEnAttente_ = false;
    // The last formats written, which cells written alike share.
    std::array<std::shared_ptr<TFormatCell>, 4> formatsRecents_;
    size_t prochainRecent_ = 0;

    QLineEdit* inplaceEditor_ = nullptr;
    Case caseEditee_;

    enum class Glisser { Rien, Selection, TailleColonne, TailleLigne, DeplacerColonne, DeplacerLigne };
    Glisser glisser_ = Glisser::Rien;
    int indexGlisse_ = -1;
    int origineGlisse_ = 0;
    int tailleOrigine_ = 0;

    int64_t cellulesPeintes_ = 0;
};

} // namespace qv
