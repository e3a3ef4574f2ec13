/*
 * Shows the open table as a set of linked grids, one period at a time, and writes typed marks,
 * coefficients and headers back to it. AfficherTableau prepares rows, names and tabs, then
 * AfficherPeriode fills the view; TabSet1Click calls it again after a tab change. The document
 * keeps the marks as text while the grids show them rounded, so computations run on TableauOuvert
 * and the cells are refreshed afterwards. Selection and scrolling pass through Synchroniser, whose
 * flag stops one grid's signal from starting another's handler. Closing runs FormCloseQuery, then
 * FormClose.
 */
#include "tables/fenetres/fmtableau.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/fichiermatieres.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "platform/verroutableau.h"
#include "platform/fenetres/filtrecp1252.h"
#include "platform/fenetres/taillefenetre.h"
#include "platform/nomsfichiers.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/liensimport.h"
#include "tables/nombrescellules.h"
#include "tables/procedurestableaux.h"
#include "tables/saisienotes.h"
#include "tables/contextecalcul.h"
#include "tables/simulations.h"
#include "tables/tableauxpartages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace qv {

// The constructor fills this pointer and closeEvent empties it, earlier than the deletion itself.
// Being a QPointer, it also turns null by itself if the window is destroyed another way.
QPointer<TfmTableau> fmTableau;

namespace {

constexpr int kHauteurLigne = 17;
constexpr TColor kGrisMoyenne = 0xE4E4E4;

using disposition::M;

QString Palette(TColor Couleur)
{
    return VersQColor(Couleur).name();
}

// The palette colour shows up because the automatic background fill is switched on first; without
// it a plain child widget lets its parent's background through.
void Fond(QWidget* W, TColor Couleur)
{
    W->setAutoFillBackground(true);
    QPalette p = W->palette();
    p.setColor(QPalette::Window, VersQColor(Couleur));
    W->setPalette(p);
}

void CouleurTexte(QLabel* L, TColor Couleur)
{
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, VersQColor(Couleur));
    L->setPalette(p);
}

// A mark as the document rounds it; codes and flagged marks as stored.
QString TexteNote(TGrilleTableau& T, const QString& Cellule)
{
    // Values above -1 count as marks, so 0 is formatted like 12.5. Text whose conversion gives -1
    // or less comes back untouched, which keeps codes and flagged marks readable.
    const double v = ConvertirEnReel(Cellule);
    return v > -1 ? T.FormaterNote(v) : Cellule;
}

// The same with the document's rounding read once for a whole grid.
QString TexteNoteArrondie(const QString& Cellule, double Pas, int Decimales)
{
    const double v = ConvertirEnReel(Cellule);
    return v > -1 ? FormaterNoteAvecPas(v, Pas, Decimales) : Cellule;
}

// A statistics row: values rounded, counts and levels as stored, the
// thresholds from the table's settings.
QString TexteStatistique(TGrilleTableau& T, int k, const QString& Cellule)
{
    // Rows 11 to 16 are the thresholds and come from Seuils[1] to Seuils[6]: row 11 reads index 1,
    // row 16 reads index 6. The text in Cellule is ignored for them.
    if (k >= 11)
        return QString::number(T.Seuils[k - 10]);
    // Row 3 is the count of marks and rows 5 to 10 are level figures, so rounding them like marks
    // would falsify them. Rows 0, 1, 2 and 4 (average, lowest, highest, total) go through
    // TexteNote.
    if (k == 3 || k >= 5)
        return Cellule;
    return TexteNote(T, Cellule);
}

// Paints one cell as a decision says: the fill, then the text (skipped on
// a hidden row).
void Peindre(TGrilleString::Canevas& C, const RectCellule& R, const PeintureCellule& P, bool Gauche, int Y = -1)
{
    C.BrosseTransparente = false;
    C.CouleurBrosse = P.Fond;
    C.FillRect({R.Left, R.Top, R.Right + 1, R.Bottom + 1});
    if (R.Hauteur() <= 0)
        return;
    QFont f = C.Fonte;
    f.setBold(P.Gras);
    C.Fonte = f;
    C.CouleurFonte = P.Fonte;
    C.BrosseTransparente = true;
    const QString texte = P.Texte.trimmed();
    // An empty text is measured as "0" so that the height is still that of a line. The vertical
    // centring uses whole numbers: a cell 17 high and a text 13 high give 17 / 2 - 13 / 2 = 8 - 6,
    // so the text starts 2 pixels below the top.
    const int h = C.TextHeight(texte.isEmpty() ? QStringLiteral("0") : texte);
    const int y = Y >= 0 ? Y : R.Top + R.Hauteur() / 2 - h / 2;
    // A centred text wider than its cell starts left of it: a width of 50 and a text of 60 give 25
    // - 30 = -5. Left-aligned text starts 2 pixels in, whether the caller or the decision asks for
    // it.
    const int x = Gauche || P.Alignement == AlignementTexte::Gauche
                      ? R.Left + 2
                      : R.Left + R.Largeur() / 2 - C.TextWidth(texte) / 2;
    C.TextOut(x, y, texte);
}

// Common settings of the window's grids. They start without fixed cells and without scroll bars of
// their own, since separate QScrollBar controls drive them; a grid that needs a title row, a
// caption column or its own bar changes that after this call. The parent widget owns the grid.
TGrilleString* NouvelleGrille(QWidget* Parent, const char* Nom, int Colonnes, int Lignes, int Largeur)
{
    auto* g = new TGrilleString(Parent);
    g->setObjectName(QString::fromLatin1(Nom));
    g->setFont(QFont(QStringLiteral("Tahoma"), 8));
    g->SetFixedCols(0);
    g->SetFixedRows(0);
    g->SetColCount(Colonnes);
    g->SetRowCount(Lignes);
    g->SetDefaultColWidth(Largeur);
    g->SetDefaultRowHeight(kHauteurLigne);
    g->SetScrollBars(TScrollStyle::ssNone);
    return g;
}

// Maximum is the last reachable index and not a count, because a QScrollBar range includes both
// ends. A grid of 100 rows therefore takes 99.
QScrollBar* NouvelleBarre(QWidget* Parent, const char* Nom, Qt::Orientation Sens, int Maximum)
{
    auto* b = new QScrollBar(Sens, Parent);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setRange(0, Maximum);
    return b;
}

QLabel* NouvelleEtiquette(QWidget* Parent, const char* Nom, const QString& Texte)
{
    auto* l = new QLabel(Texte, Parent);
    l->setObjectName(QString::fromLatin1(Nom));
    return l;
}

// Our own small header pictures: a letter on a coloured tile, or a link.
QPixmap DessinerIcone(IconeColonne Icone)
{
    QPixmap image(14, 14);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Dessin
    {
        QColor Fond;
        QString Lettre;
    };
    // Grey without a letter remains for a value that no case below names. The Aucune case returns
    // the clear picture before anything is painted, so that the icon table has an entry for it
    // too.
    Dessin d{Qt::gray, QString()};
    switch (Icone) {
    case IconeColonne::SousMatiere: d = {QColor(70, 130, 180), QStringLiteral("s")}; break;
    case IconeColonne::ImpressionForcee: d = {QColor(0, 150, 0), QStringLiteral("F")}; break;
    case IconeColonne::ImpressionForceeSousMatiere: d = {QColor(0, 120, 120), QStringLiteral("f")}; break;
    case IconeColonne::ImpressionInterdite: d = {QColor(200, 0, 0), QStringLiteral("N")}; break;
    case IconeColonne::ImpressionInterditeSousMatiere: d = {QColor(160, 60, 60), QStringLiteral("n")}; break;
    case IconeColonne::NotesImportantes: d = {QColor(120, 120, 120), QStringLiteral("!")}; break;
    case IconeColonne::NotesImportantesSousMatiere: d = {QColor(90, 90, 140), QStringLiteral("!")}; break;
    case IconeColonne::LienImport: d = {QColor(230, 140, 0), QStringLiteral("L")}; break;
    case IconeColonne::LienImportAppreciations: d = {QColor(230, 140, 0), QStringLiteral("A")}; break;
    case IconeColonne::LienExamen: d = {QColor(0, 90, 200), QStringLiteral("E")}; break;
    case IconeColonne::LienSimulation: d = {QColor(140, 0, 160), QStringLiteral("S")}; break;
    case IconeColonne::Professeurs: d = {QColor(60, 60, 60), QStringLiteral("+")}; break;
    case IconeColonne::Aucune: return image;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(d.Fond);
    p.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 3, 3);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, d.Lettre);
    return image;
}

// The grey tile of the greyed-printing item.
QPixmap DessinerGris()
{
    QPixmap image(14, 14);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRect(1, 1, 11, 11));
    return image;
}

QPixmap DessinerVerrou(bool Saisie)
{
    QPixmap image(16, 18);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Saisie ? QColor(200, 0, 0) : QColor(90, 90, 90), 2));
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 draws the upper half circle of
    // the shackle. The body painted next starts at height 7 and covers the lower part of it.
    p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Saisie ? QColor(200, 0, 0) : QColor(200, 160, 0));
    p.drawRect(QRectF(2, 7, 12, 10));
    return image;
}

} // namespace

// Runs Action with synchronisation_ raised. A call made while the flag is up returns without
// running its action; the action is dropped and not postponed. The rollback object puts the flag
// back when Action returns, and also if it throws.
template <class F>
void TfmTableau::Synchroniser(F&& Action)
{
    if (synchronisation_)
        return;
    QScopedValueRollback<bool> garde(synchronisation_, true);
    Action();
}

// CreerControles must come before FormCreate, which writes titles and widths into the grids. The
// window frees itself on closing, so it has to be created with new.
TfmTableau::TfmTableau(QWidget* AOwner)
    : QWidget(AOwner)
{
    setObjectName(QStringLiteral("fmTableau"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(738, 415);
    setMinimumSize(530, 320);
    CreerControles();
    FormCreate();
    fmTableau = this;
}

TfmTableau::~TfmTableau() = default;

// Builds the controls at their design positions; AjusterDisposition moves them later to fit the
// real size. Children of pnCoteDroit and pnBasEcran have coordinates relative to those panels and
// not to the window.
void TfmTableau::CreerControles()
{
    // M() is the number of mark columns, numbered 0 to m - 1. Column m holds the comments, which
    // is why the grids of marks and titles have m + 1 columns.
    const int m = M();
    LblTitresFiges = NouvelleEtiquette(this, "LblTitresFiges", QStringLiteral("Période verrouillée"));
    LblTitresFiges->setGeometry(5, 3, 98, 13);
    // A TColor keeps red in its lowest byte, so 0x0000FF is red and not blue.
    CouleurTexte(LblTitresFiges, 0x0000FF);
    LblTitresFiges->hide();
    imgVer = NouvelleEtiquette(this, "imgVer", QString());
    imgVer->setGeometry(104, 0, 16, 18);
    imgVer->setToolTip(QStringLiteral("'Saisie des notes impossible car la période est verrouillée.'"));
    imgVer->setPixmap(DessinerVerrou(true));
    imgVer->hide();
    imgverCla = NouvelleEtiquette(this, "imgverCla", QString());
    imgverCla->setGeometry(104, 0, 16, 18);
    imgverCla->setToolTip(QStringLiteral("Verrouillage classique"));
    imgverCla->setPixmap(DessinerVerrou(false));
    imgverCla->hide();

    grHautGauche = NouvelleGrille(this, "grHautGauche", 2, 3, 190);
    grHautGauche->setGeometry(2, 21, 191, 55);
    grHautGauche->SetFixedCols(1);

    grNoms = NouvelleGrille(this, "grNoms", 5, 100, 94);
    grNoms->setGeometry(2, 76, 190, 231);
    grNoms->SetOptions(grNoms->Options() | goRowSelect);
    grNoms->SetColor(0xDDFFDD);

    grNotes = NouvelleGrille(this, "grNotes", m + 1, 100, 50);
    grNotes->setGeometry(192, 76, 409, 233);
    grNotes->SetOptions((grNotes->Options() | goRangeSelect | goColMoving) & ~goEditing);
    grNotes->SetColor(cl::White);

    grtitres = NouvelleGrille(this, "grtitres", m + 1, 4, 50);
    grtitres->setGeometry(192, 3, 409, 72);
    grtitres->SetFixedRows(1);
    grtitres->SetOptions((grtitres->Options() | goColSizing | goColMoving | goRangeSelect) & ~goEditing);
    grtitres->SetDefaultAlign('C');

    edTitre = new TEditAssocie2(this);
    edTitre->setObjectName(QStringLiteral("edTitre"));
    edTitre->setGeometry(224, 48, 73, 21);
    LimiterACp1252(edTitre, 20);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setGeometry(296, 34, 82, 21);
    dtpDate->hide();
    sgrChoixInfo = NouvelleGrille(this, "sgrChoixInfo", 1, 1, 152);
    sgrChoixInfo->setGeometry(289, 80, 152, 73);
    sgrChoixInfo->SetDefaultRowHeight(20);
    sgrChoixInfo->SetScrollBars(TScrollStyle::ssVertical);
    sgrChoixInfo->SetDefaultAlign('G');
    // The choice list and the editor are tied both ways: the list learns its editor here and the
    // editor learns its list on the next line. Replacing one of them means renewing both links.
    sgrChoixInfo->SetEditAssocie(edTitre);
    edTitre->SetStrAlAssociee(sgrChoixInfo);
    sgrChoixInfo->hide();

    pnCoteDroit = new QFrame(this);
    pnCoteDroit->setObjectName(QStringLiteral("pnCoteDroit"));
    pnCoteDroit->setGeometry(602, 2, 119, 306);
    LabelNbCol = NouvelleEtiquette(pnCoteDroit, "LabelNbCol", QStringLiteral("nbcols"));
    LabelNbCol->setGeometry(15, 8, 80, 13);
    LabelNbEleves = NouvelleEtiquette(pnCoteDroit, "LabelNbEleves", QStringLiteral("nbeleves"));
    LabelNbEleves->setGeometry(15, 32, 56, 13);
    LabelNbEleves->installEventFilter(this);
    wbxvideo = new QToolButton(pnCoteDroit);
    wbxvideo->setObjectName(QStringLiteral("wbxvideo"));
    wbxvideo->setGeometry(71, 28, 26, 21);
    wbxvideo->setToolTip(QStringLiteral("Exemple : récupérer une colonne"));
    wbxvideo->setText(QStringLiteral("?"));
    Edit1 = new QLineEdit(pnCoteDroit);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(72, 7, 34, 19);
    Edit1->hide();
    // Row 0 carries the column titles, so the student in row r of grNotes is in row r + 1 here.
    // The + 1 and - 1 in the click, scroll and paint methods come from this.
    grMoy = NouvelleGrille(pnCoteDroit, "grMoy", 5, 101, 48);
    grMoy->setGeometry(0, 56, 98, 253);
    grMoy->SetFixedRows(1);
    grMoy->SetOptions(grMoy->Options() | goRowSelect);
    grMoy->SetColor(0xDDFFDD);
    ScrollBar1 = NouvelleBarre(pnCoteDroit, "ScrollBar1", Qt::Vertical, 99);
    ScrollBar1->setGeometry(98, 74, 16, 232);

    pnBasEcran = new QFrame(this);
    pnBasEcran->setObjectName(QStringLiteral("pnBasEcran"));
    pnBasEcran->setGeometry(1, 307, 724, 73);
    // Column 0 carries the captions of the 17 statistics, so mark column c is at c + 1 in this
    // grid. grMoyG has no caption column and shows the figures of the whole period with the same
    // 17 rows.
    grBas = NouvelleGrille(pnBasEcran, "grBas", 42, 17, 50);
    grBas->setGeometry(1, 3, 607, 54);
    grBas->SetFixedCols(1);
    grBas->SetColWidths(0, 189);
    grBas->SetColor(0xDDFFDD);
    grMoyG = NouvelleGrille(pnBasEcran, "grMoyG", 1, 17, 97);
    grMoyG->setGeometry(600, 3, 99, 54);
    TabSet1 = new QTabBar(pnBasEcran);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setGeometry(192, 55, 271, 19);
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    ScrollBar3 = NouvelleBarre(pnBasEcran, "ScrollBar3", Qt::Horizontal, 4);
    ScrollBar3->setGeometry(0, 57, 191, 16);
    sbNotes = NouvelleBarre(pnBasEcran, "sbNotes", Qt::Horizontal, m);
    sbNotes->setGeometry(456, 56, 145, 16);
    ScrollBar5 = NouvelleBarre(pnBasEcran, "ScrollBar5", Qt::Horizontal, 4);
    ScrollBar5->setGeometry(602, 56, 97, 16);
    ScrollBar4 = NouvelleBarre(pnBasEcran, "ScrollBar4", Qt::Vertical, 16);
    ScrollBar4->setGeometry(699, 3, 16, 53);
    Panel2 = new QFrame(pnBasEcran);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, 700, 2);
    Fond(Panel2, 0x0000FF);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 74, 706, 2);
    Fond(Panel1, 0x0000FF);
    Panel1->hide();

    anmPatienter = new QProgressBar(this);
    anmPatienter->setObjectName(QStringLiteral("anmPatienter"));
    anmPatienter->setGeometry(8, 24, 73, 40);
    // A range from 0 to 0 makes Qt show a busy bar that runs without a percentage.
    anmPatienter->setRange(0, 0);
    anmPatienter->setTextVisible(false);
    anmPatienter->hide();
    wbxAide = new QToolButton(this);
    wbxAide->setObjectName(QStringLiteral("wbxAide"));
    wbxAide->setGeometry(162, 0, 27, 23);
    // The legend stays out of reach, as the window always had it.
    wbxAide->hide();
    connect(wbxAide, &QToolButton::clicked, this, [this] { wbxAideClick(); });

    // The grids move together.
    connect(grNotes, &TGrilleString::Clic, this, &TfmTableau::grNotesClick);
    connect(grBas, &TGrilleString::Clic, this, &TfmTableau::grBasClick);
    connect(grMoy, &TGrilleString::Clic, this, &TfmTableau::grMoyClick);
    connect(grMoyG, &TGrilleString::Clic, this, &TfmTableau::grMoyGClick);
    connect(grNoms, &TGrilleString::Clic, this, &TfmTableau::grNomsClick);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TfmTableau::ScrollBar1Change);
    connect(sbNotes, &QScrollBar::valueChanged, this, &TfmTableau::sbNotesChange);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &TfmTableau::ScrollBar3Change);
    connect(ScrollBar4, &QScrollBar::valueChanged, this, &TfmTableau::ScrollBar4Change);
    connect(ScrollBar5, &QScrollBar::valueChanged, this, &TfmTableau::ScrollBar5Change);
    connect(grNoms, &TGrilleString::HautGaucheChange, this, &TfmTableau::grNomsTopLeftChanged);
    connect(grNotes, &TGrilleString::HautGaucheChange, this, &TfmTableau::grNotesTopLeftChanged);
    connect(grMoy, &TGrilleString::HautGaucheChange, this, &TfmTableau::grMoyTopLeftChanged);
    connect(grBas, &TGrilleString::HautGaucheChange, this, &TfmTableau::grBasTopLeftChanged);
    connect(grtitres, &TGrilleString::HautGaucheChange, this, &TfmTableau::grtitresTopLeftChanged);
    // Filling the tab bar and selecting a tab from the code also emit currentChanged. While
    // synchronisation_ is up the signal is ignored, so that no period is displayed from a
    // half-prepared view.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int) {
        if (synchronisation_)
            return;
        TabSet1Click();
    });
    for (QWidget* w : {static_cast<QWidget*>(grNoms), static_cast<QWidget*>(ScrollBar3),
                       static_cast<QWidget*>(grMoy), static_cast<QWidget*>(ScrollBar5),
                       static_cast<QWidget*>(grNotes), static_cast<QWidget*>(grBas),
                       static_cast<QWidget*>(grMoyG)})
        w->installEventFilter(this);
    // Before a tab is left: the detailed year view has N + 1 grid rows per
    // student, which no other period has.
    TabSet1->installEventFilter(this);
    // The right clicks, the header releases and the headers' keys.
    for (TGrilleString* g : {grtitres, grNotes, grNoms})
        g->viewport()->installEventFilter(this);
    grtitres->installEventFilter(this);
    // Mouse events reach a scrolling widget through its viewport, whereas keys and focus changes
    // arrive at the widget itself. That is why grMoy is filtered twice, once for each kind of
    // event.
    grMoy->viewport()->installEventFilter(this);
    dtpDate->installEventFilter(this);
    sgrChoixInfo->installEventFilter(this);
    connect(grtitres, &TGrilleString::DoubleClic, this, &TfmTableau::grtitresDblClick);
    connect(sgrChoixInfo, &TGrilleString::DoubleClic, this, &TfmTableau::sgrChoixInfoDblClick);
    // A callback and not a signal, because the grid waits for an answer in CanSelect before it
    // moves the selection.
    grtitres->OnSelectCell = [this](int ACol, int ARow, bool& CanSelect) { grtitresSelectCell(ACol, ARow, CanSelect); };
    connect(grtitres, &TGrilleString::Clic, this, &TfmTableau::grtitresClick);
    connect(grtitres, &TGrilleString::ColonneDeplacee, this, &TfmTableau::grtitresColumnMoved);
    CreerMenus();
    InstallerPeintures();
}

void TfmTableau::FormCreate()
{
    const int m = M();
    // DessinerIcone knows thirteen values, Aucune included. The pictures are drawn once and stored
    // at the index of their enum value, so a new value needs a larger array and a larger bound
    // here. Grids receive pointers into this array through Icone, hence it must not be rebuilt
    // while they are in use.
    for (int i = 0; i < 13; ++i)
        icones_[static_cast<size_t>(i)] = DessinerIcone(static_cast<IconeColonne>(i));
    bmpGris_ = DessinerGris();
    sbNotes->setRange(0, m);
    grtitres->SetColCount(m + 1);
    grNotes->SetColCount(m + 1);
    grBas->SetColCount(m + 2);
    // Without an open table the teacher layout is assumed. Every type but the recap gets a wide
    // comments column, at index m in the marks and titles and at m + 1 in the statistics.
    const TypeTableau type = TableauOuvert ? TableauOuvert->GetTypeTableau() : TypeTableau::Professeur;
    if (type != TypeTableau::Recapitulatif) {
        grtitres->EcrireCellule(m, 0, QStringLiteral("Appréciations"), 'c', grtitres->Color(), cl::Black, 1, 'a',
                                nullptr, -1);
        grtitres->SetColWidths(m, 500);
        grNotes->SetColWidths(m, 500);
        grBas->SetColWidths(m + 1, 500);
    }
    for (int k = 0; k < 17; ++k)
        grBas->SetCells(0, k, TitresStatistiques[static_cast<size_t>(k)]);
    for (int c = 0; c < 4; ++c)
        grMoy->SetCells(c, 0, TitresResultats[static_cast<size_t>(c)]);
    // Row 0 shows the columns numbered from 1, while the code counts from 0: the column titled 5
    // has index 4.
    for (int c = 0; c < m; ++c)
        grtitres->EcrireCellule(c, 0, QString::number(c + 1), 'c', grtitres->FixedColor(), cl::Black, 1, 'a',
                                nullptr, -1);
}

const QPixmap& TfmTableau::Icone(IconeColonne Icone) const
{
    return icones_[static_cast<size_t>(Icone)];
}

void TfmTableau::DemarrerAnimation()
{
    // The bar takes the whole window and is raised above the grids, so it hides them until
    // ArreterAnimation.
    anmPatienter->setGeometry(rect());
    anmPatienter->raise();
    anmPatienter->show();
}

void TfmTableau::ArreterAnimation()
{
    anmPatienter->hide();
}

// ---------------------------------------------------------------- showing a table

void TfmTableau::AfficherTableau(bool& Ok)
{
    // TableauOuvert must be set by the caller, since it is dereferenced without a test. Ok turns
    // false in one case, a damaged cell, and then neither the grids nor the tabs have been
    // touched.
    Ok = true;
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    // The path is kept because the document's own path may change later. FormClose takes the
    // in-use mark and the lock from this file.
    cheminOuvert_ = T.Chemin;
    // A cell the opening reads as a number and that holds none (a count, an
    // id, a status): the table is damaged in a way the file check cannot
    // see, and it is neither shown nor left marked.
    if (CelluleAffichageNonNumerique(T)) {
        if (ExisteFichier(T.Chemin))
            OterMarqueUtilisation(T.Chemin);
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("Impossible d'ouvrir le tableau : celui-ci est probablement endommagé... (une "
                                       "cellule qui devrait être numérique ne contient pas de nombre)"),
                        BoutonsMessage::Ok, this);
        Ok = false;
        return;
    }
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    {
        // Changing row counts, the scroll range and the tabs emits signals whose handlers would
        // read grids still being filled. The flag keeps them quiet during the block.
        QScopedValueRollback<bool> garde(synchronisation_, true);
        // A grid keeps at least one row. For 25 students the marks get 25 rows, the results 26
        // with their titles, and the bar goes up to 24; with no student these become 1, 1 and 0.
        grNotes->SetRowCount(std::max(1, lignes));
        grNoms->SetRowCount(std::max(1, lignes));
        grMoy->SetRowCount(lignes + 1);
        ScrollBar1->setMaximum(std::max(0, lignes - 1));
        while (TabSet1->count() > 0)
            TabSet1->removeTab(0);
        grNotes->SetCol(0);
        grNotes->SetRow(0);
        for (const QString& onglet : LibellesOngletsPeriodes(T))
            TabSet1->addTab(onglet);
    }
    EcrireTitresHautGauche(T);
    const TColor couleur = CouleurTypeTableau(type);
    Fond(Panel1, couleur);
    Fond(Panel2, couleur);
    CouleurTexte(LabelNbCol, couleur);
    TableauModifie = false;
    grNotes->setFocus();

    // A table chosen in a folder window that has no list yet takes it from
    // its list entry.
    if (TableauSelectionne && T.GetIdClasse() <= 0 && T.GetIdRegroupement() <= 0) {
        // A table belongs to a class or to a group. One id is taken from the list entry and the
        // other is set to 0, which the later tests on both ids rely on.
        if (TableauSelectionne->SurClasse) {
            T.SetIdClasse(TableauSelectionne->RattachementId);
            T.SetIdRegroupement(0);
        } else {
            T.SetIdRegroupement(TableauSelectionne->RattachementId);
            T.SetIdClasse(0);
        }
    }
    if (type != TypeTableau::Professeur && T.GetIdRegroupement() > 0 && T.GetIdClasse() == 0)
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("Cette synthèse est basée sur un regroupement et non sur une classe entière."
                                       "Vous devez recréer une nouvelle synthèse basée sur la classe entière puis "
                                       "vous récupérez les notes des élèves."),
                        BoutonsMessage::Ok, this);

    bool lignesSupprimees = false;
    bool elevesApart = false;
    // Read after the fallback above, so that ids just taken from the list entry are used to decide
    // which students are shown.
    const int idClasse = T.GetIdClasse();
    const int idRgp = T.GetIdRegroupement();
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < 5; ++c)
            grNoms->SetCells(c, r, QString());
        const QString statut = T.GetCellule(0, TGrilleTableau::LigneEleves + r);
        if (statut.isEmpty())
            continue;
        // The status cell normally holds the student's number. Text that is no number, zero or a
        // negative value such as -1 finds no student; the name then stays empty and the second
        // loop below gives the row its replacement text.
        const std::optional<int> id = LireEntierTexte(statut);
        const auto eleve = id && *id > 0 ? ChercherParId(ListeEleves, *id) : nullptr;
        if (eleve) {
            // A known student may still be refused, depending on the table's type and on his
            // present and former class. His row then stays nameless and is handled by the second
            // loop like that of an unknown student.
            const AffichageEleve a = DeciderAffichageEleve(type, idClasse, idRgp, eleve->ClasseId,
                                                           GetIdAncienneClasse(eleve->Id));
            if (!a.Affiche)
                continue;
            // The five columns are name, first name, birth date, number and class code.
            // IdEleveCourant reads column 3 and EleveSupprimeLigne reads columns 0 and 4, so their
            // order must not change alone.
            grNoms->SetCells(0, r, NomAffiche(eleve->Nom, a.HorsClasse));
            grNoms->SetCells(1, r, eleve->Prenom);
            grNoms->SetCells(2, r, eleve->DateNaissance);
            grNoms->SetCells(3, r, QString::number(eleve->Id));
            grNoms->SetCells(4, r, GetCodeClasse(eleve->ClasseId));
            elevesApart |= EstEgalSansAccents(grNoms->Cells(4, r), QStringLiteral("SUPPR"));
        }
    }
    // Rows left without a name: a deleted row, or a student the table no
    // longer shows as its own.
    for (int r = 0; r < lignes; ++r) {
        const QString statut = T.GetCellule(0, TGrilleTableau::LigneEleves + r);
        if (statut.isEmpty() || !grNoms->Cells(0, r).isEmpty())
            continue;
        grNoms->SetCells(0, r, TexteLigneSansEleve(statut));
        grNoms->SetCells(1, r, TexteLigneSansEleve(statut));
        // A status of -1 announces deleted rows; any other one counts as a student set apart. A
        // status of exactly three characters is copied into the number column, where
        // IdEleveCourant takes care not to read it as a student's number.
        if (statut == QStringLiteral("-1")) {
            lignesSupprimees = true;
        } else {
            elevesApart = true;
            if (statut.size() == 3)
                grNoms->SetCells(3, r, statut);
        }
    }

    T.SetNombreEleves(lignes);
    // A negative bulletin period opens the table on period 0.
    T.SetPeriodeCourante(std::max(0, T.GetPeriodeBulletin()));
    const int p = T.GetPeriodeCourante();
    T.SetLargeurFichier(T.GetNombreColonnes(p, true));
    EcrireNombreColonnes(T.GetNombreColonnes(p, true));
    // A table without columns in period 0 is neither updated nor computed. The update comes before
    // the computation, so that averages are worked out from the marks just imported.
    if (T.GetNombreColonnes(0, true) > 0) {
        // A synthesis shows what its teachers' tables hold now; the main
        // window's open command takes the wait window down once it is shown.
        if (type == TypeTableau::SyntheseClasse || type == TypeTableau::Recapitulatif)
            MettreAJourSynthese(true, T, true, ImportSilencieux, -1);
        T.CalculerTout();
    }
    {
        // Selecting the tab here must not start TabSet1Click: the period is displayed further
        // down, once the column widths are set.
        QScopedValueRollback<bool> garde(synchronisation_, true);
        TabSet1->setCurrentIndex(p);
    }
    EcrireNombreEleves(lignes);

    grtitres->SetDefaultColWidth(50);
    grNotes->SetDefaultColWidth(50);
    grBas->SetDefaultColWidth(50);
    grBas->SetColWidths(0, grHautGauche->ColWidths(0) - 1);
    if (type != TypeTableau::Recapitulatif) {
        // The comments column fills the visible width and never falls below 50: a grid 409 wide
        // gives 407. Under the statistics the caption column is also taken off, so 607 wide with
        // captions of 189 gives 416.
        grtitres->SetColWidths(M(), std::max(50, grtitres->width() - 2));
        grNotes->SetColWidths(M(), std::max(50, grNotes->width() - 2));
        grBas->SetColWidths(M() + 1, std::max(50, grBas->width() - 2 - grBas->ColWidths(0)));
    }
    AfficherPeriode();
    ServicesFenetres().ActualiserMenusTableau();
    grNoms->SetCol(0);
    grNoms->SetRow(0);
    // Column 1, because column 0 holds the captions.
    grBas->SetCol(1);
    grBas->SetRow(0);
    ColonneValidee = ColonneValideeUniversite(T, ModeUniversite);

    if (lignesSupprimees)
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Un ou plusieurs élèves ont été supprimés dans les listes d'élèves. Les lignes "
                                       "qui les concernaient ont été supprimées. "),
                        BoutonsMessage::Ok, this);
    if (elevesApart)
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Un ou plusieurs élèves ont été supprimés dans les listes d'élèves. Ils sont "
                                       "désormais affichés d'une couleur différente."),
                        BoutonsMessage::Ok, this);
    // Cleared a second time, so that the steps of the opening itself do not count as a change made
    // by the user.
    TableauModifie = false;
    bool verrou = false;
    // The upper bound is included because index GetNombrePeriodes() is the year, which follows the
    // periods. The loop stops at the first locked one, so there is a single message.
    for (int q = 0; q <= T.GetNombrePeriodes() && !verrou; ++q)
        verrou = T.PeriodeVerrouillee(q);
    if (verrou)
        AfficherMessage(TypeMessage::Information, QStringLiteral("Une ou plusieurs périodes sont verrouillées. "),
                        BoutonsMessage::Ok, this);
    Panel1->show();
}

void TfmTableau::EcrireTitresHautGauche(TGrilleTableau& T)
{
    const std::array<QString, 3> titres = TitresHautGauche(T.GetTypeTableau());
    for (int r = 0; r < 3; ++r)
        grHautGauche->SetCells(0, r, titres[static_cast<size_t>(r)]);
}

// ---------------------------------------------------------------- the period view

bool TfmTableau::ColonneMoyenne(TGrilleTableau& T, int p, int c) const
{
    // Either source is enough: the header on screen or the coefficient stored in the document. The
    // first reflects what the user sees, the second holds before the header is written.
    return grtitres->Cells(c, 3) == QStringLiteral("M") || EstEgalSansAccents(T.GetCoefficient(p, c), QStringLiteral("M"));
}

int TfmTableau::LignesParEleve() const
{
    // The factor between students and grid rows. With three normal periods the detailed view takes
    // 3 + 1 = 4 rows per student, so student 2 starts at row 8 of the marks; elsewhere the factor
    // is 1 and both numbers agree.
    return VueAnneeDetaillee && TableauOuvert ? TableauOuvert->GetNombrePeriodesNormales() + 1 : 1;
}

void TfmTableau::ActualiserCommandesColonnes(TGrilleTableau& T, int p)
{
    IServicesFenetres& s = ServicesFenetres();
    EtatCommandesTableau e;
    e.Type = T.GetTypeTableau();
    e.NiveauAcces = NiveauAcces;
    e.DossierVerrouille = DossierVerrouille;
    e.SaisieSynthesesNiveau1 = Options.SaisieSynthesesNiveau1;
    e.PeriodeVerrouillee = T.PeriodeVerrouillee(p);
    e.PeriodeVerrouilleeSaisie = T.PeriodeVerrouilleeSaisie(p);
    e.BrevetActif = s.CommandeActive(QStringLiteral("mnNotanet"));
    // OptionsExamen holds two flags for each of the periods 0 and 1: the even index says that
    // marks were fetched, the odd one that they were changed. Period 1 reads index 2 here. The
    // test on p comes first to keep the index inside the array.
    e.NotesRecuperees = p >= 0 && p < 2 && T.OptionsExamen[static_cast<size_t>(2 * p)];
    e.DernierePeriodeNormale = p == T.GetNombrePeriodesNormales();
    e.InsererActif = s.CommandeActive(QStringLiteral("mnInsrer1"));
    e.EffacerActif = s.CommandeActive(QStringLiteral("mnEffacer1"));
    e.SupprimerActif = s.CommandeActive(QStringLiteral("mnSupprimer4"));
    const CommandesColonnes c = CalculerCommandesColonnes(e);
    s.ActiverCommande(QStringLiteral("tbNimpr"), c.Nimpr);
    s.ActiverCommande(QStringLiteral("tbAppreciations"), c.Appreciations);
    s.ActiverCommande(QStringLiteral("mnRecupnotes"), c.Recupnotes);
    // A column command is touched when the menu above it is active. If that menu is off, its state
    // is left as it is, so changing periods does not bring the command back.
    if (e.InsererActif)
        s.ActiverCommande(QStringLiteral("mnunecolonneavantlacolonnen1"), c.InsererColonne);
    if (e.EffacerActif)
        s.ActiverCommande(QStringLiteral("mnlacolonnen1"), c.EffacerColonne);
    if (e.SupprimerActif)
        s.ActiverCommande(QStringLiteral("mnlacolonnen2"), c.SupprimerColonne);
}

void TfmTableau::AfficherPeriode()
{
    if (!TableauOuvert)
        return;
    // Held during the whole redraw, because nearly all the steps below alter rows, columns or
    // options of grids that are connected to each other.
    QScopedValueRollback<bool> garde(synchronisation_, true);
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    const int p = T.GetPeriodeCourante();
    const int np = T.GetNombrePeriodes();
    // The year has the index that follows the last period: with periods 0 to 3,
    // GetNombrePeriodes() is 4 and the year is 4.
    const bool annee = p == np;
    const bool verrouillee = T.PeriodeVerrouillee(p);
    const bool verrouilleeSaisie = T.PeriodeVerrouilleeSaisie(p);
    const int typePeriode = T.GetTypePeriode(p);

    ActualiserCommandesColonnes(T, p);

    imgVer->hide();
    imgverCla->hide();
    // The grid colours go in pairs, the text at an even index and the background at the next odd
    // one: names 4 and 5, titles 6 and 7, marks 8 and 9, statistics 10 and 11, results 12 and 13,
    // period figures 14 and 15. The title cells also borrow the marks' background, 9.
    const auto& cg = Options.CouleursGrilles;
    grNoms->SetFontColor(cg[4]);
    grtitres->SetFontColor(cg[6]);
    grBas->SetFontColor(cg[10]);
    grMoy->SetFontColor(cg[12]);
    grNotes->SetFontColor(cg[8]);
    grMoyG->SetFontColor(cg[14]);
    // Decided here before LignesParEleve is called below, since that method, the painting and the
    // scrolling depend on it.
    VueAnneeDetaillee = type == TypeTableau::SyntheseClasse && T.AnneeDetaillee && annee;

    grNoms->SetColor(cg[5]);
    grtitres->SetFixedColor(cg[7]);
    grHautGauche->SetFixedColor(cg[7]);
    // Period types 1 and 2 take the exam colour even when locked; the colour of a locked period
    // comes second. The value genre further down follows the same order and must be kept in step.
    if (typePeriode == 1 || typePeriode == 2)
        grNotes->SetColor(T.CouleurExamens);
    else if (verrouillee)
        grNotes->SetColor(Options.CouleurColonneSpeciale());
    else
        grNotes->SetColor(cg[9]);
    grtitres->SetColor(cg[9]);
    grBas->SetColor(cg[11]);
    grBas->SetFixedColor(cg[11]);
    grMoy->SetColor(cg[13]);
    grMoyG->SetColor(cg[15]);
    const int n = T.GetNombreColonnes(p, true);
    EcrireNombreColonnes(n);

    const int genre = (typePeriode == 1 || typePeriode == 2) ? 1 : (verrouillee ? 2 : 0);
    CalculerCouleursGrille(T.GriserLignes && !VueAnneeDetaillee ? 20 : 0, genre, T.CouleurExamens);
    // Starts at row 1 to keep the titles of the results.
    for (int r = 1; r < grMoy->RowCount(); ++r)
        for (int c = 0; c < grMoy->ColCount(); ++c)
            grMoy->SetCells(c, r, QString());

    const int lignes = std::max(0, T.GetNombreLignesEleves());
    const int K = LignesParEleve();
    // The detailed year makes the rows of the names several lines high. Leaving it has to restore
    // the plain height, otherwise names and marks would no longer be level.
    if (!VueAnneeDetaillee && grNoms->DefaultRowHeight() != grNotes->DefaultRowHeight())
        grNoms->SetDefaultRowHeight(grNotes->DefaultRowHeight());
    // For 25 students in a detailed year of three periods, K is 4: 100 rows of marks and 101 of
    // results.
    grNotes->SetRowCount(std::max(1, lignes * K));
    grMoy->SetRowCount(lignes * K + 1);

    EtatPeriodeAffichee etat;
    etat.Type = type;
    etat.Annee = annee;
    etat.TitresFiges = T.GetTitresFiges();
    etat.Verrouillee = verrouillee;
    etat.VerrouilleeSaisie = verrouilleeSaisie;
    if (type == TypeTableau::SyntheseExamen && p >= 0 && p < 2) {
        etat.NotesRecuperees = T.OptionsExamen[static_cast<size_t>(2 * p)];
        etat.NotesModifiees = T.OptionsExamen[static_cast<size_t>(2 * p + 1)];
    }
    // The label shown until now is part of the decision, and the new one is kept in etiquette_ for
    // the next display.
    etat.Precedente = etiquette_;

    if (annee) {
        if (VueAnneeDetaillee)
            AfficherAnneeDetaillee();
        else
            AfficherAnnee();
        // The year's columns are computed, so they cannot be dragged. The other branch gives the
        // titles their move option back when a period is shown.
        grtitres->SetOptions(grtitres->Options() & ~goColMoving);
        grNotes->SetOptions(grNotes->Options() & ~goColMoving);
    } else {
        // Simulation marks are filled in again after a change, provided that the period is not
        // locked and a list of simulations is loaded.
        if (typePeriode == 2 && !verrouillee && TableauModifie && ListeSimulations)
            RemplirPeriodeSimulation(T, p);
        // The links are copied between periods before RemplirEntetes runs, because the header
        // icons are chosen from those links.
        if (type != TypeTableau::Recapitulatif && typePeriode == 0)
            T.RecopierLiensPeriodes();
        RemplirEntetes(T, p, n);
        grtitres->SetOptions(grtitres->Options() | goColMoving);
        RemplirNotesEtStatistiques(T, p, n);
    }

    // Step 9: the state label, and the header captions in red while the
    // titles are frozen.
    etiquette_ = CalculerEtiquetteEtat(etat);
    LblTitresFiges->setVisible(etiquette_.Visible);
    LblTitresFiges->setText(etiquette_.Texte);
    CouleurTexte(LblTitresFiges, etiquette_.Couleur);
    imgVer->setVisible(etiquette_.Image == ImageVerrou::Saisie);
    imgVer->setToolTip(QStringLiteral("Saisie des notes impossible car la période est verrouillée."));
    imgverCla->setVisible(etiquette_.Image == ImageVerrou::Classique);
    if (!annee) {
        const bool figes = T.GetTitresFiges();
        grHautGauche->SetFontColor(figes ? 0x0000FF : cl::Black);
        EcrireTitresHautGauche(T);
        grHautGauche->setToolTip(figes ? QStringLiteral("L'option \"Figer les titres\" est activée. Vous ne pouvez "
                                                        "pas créer ou modifier une titre.")
                                       : QString());
        if (type == TypeTableau::Recapitulatif) {
            ServicesFenetres().ActiverCommande(QStringLiteral("tbSousMat"), false);
            ServicesFenetres().ActiverCommande(QStringLiteral("mnSousmatiere"), false);
        }
    }

    // Must follow the filling of the rows: the row counts and the default heights have been set
    // again above, and hidden students need their zero height back.
    AjusterHauteursLignes(T);
    setWindowTitle(T.GetLibelleTableau());

    for (const char* nom : CommandesEteintesParLaVue)
        ServicesFenetres().ActiverCommande(QString::fromLatin1(nom), false);
    grNotes->SetOptions(grNotes->Options() & ~goEditing);
    grtitres->SetOptions(grtitres->Options() & ~goEditing);
    TitresEditables = (grtitres->Options() & goEditing) != 0;
    TabSet1DrawTab();
    grNoms->viewport()->update();
    AfficherIconesColonnes();
}

void TfmTableau::RemplirEntetes(TGrilleTableau& T, int p, int n)
{
    const TypeTableau type = T.GetTypeTableau();
    ViderTitres();
    for (int c = 0; c < n && c < M(); ++c) {
        const IconeColonne lien =
            IconeLienColonne(type, !T.GetNomDossierLien(c, p).isEmpty(), !T.GetNomTableauLien(c, p).isEmpty(),
                             T.ColonneSansImport(c, p), Options.ControleAppreciations);
        // The subject's number is passed for a class synthesis; with other types the title cell
        // keeps the plain background.
        EcrireEnteteColonne(c, T.GetTitreColonne(p, c, false), T.GetSousTitreColonne(p, c), T.GetCoefficient(p, c),
                            type == TypeTableau::SyntheseClasse ? std::optional<int>(T.GetIdMatiereColonne(p, c))
                                                                : std::nullopt,
                            lien);
    }
}

void TfmTableau::ViderTitres()
{
    // Row 0 is left out because it holds the column numbers written once by FormCreate.
    for (int c = 0; c < grtitres->ColCount(); ++c)
        for (int r = 1; r < 4; ++r)
            grtitres->SetCells(c, r, QString());
}

void TfmTableau::EcrireEnteteColonne(int Colonne, const QString& Titre, const QString& SousTitre,
                                     const QString& Coefficient, std::optional<int> IdMatiere, IconeColonne Lien)
{
    // An average column stands out in grey and without its outline.
    const TColor fond = grtitres->Color();
    const bool moyenne = Coefficient == QStringLiteral("M");
    const TColor f = moyenne ? kGrisMoyenne : fond;
    const uint8_t contour = moyenne ? 0 : 1;
    // The subject's colour is used for the title cell alone, and an average column stays grey even
    // if it has a subject. GetCouleurMatiere receives the normal background as its second
    // argument.
    const TColor fondTitre = moyenne || !IdMatiere ? f : GetCouleurMatiere(*IdMatiere, fond);
    grtitres->EcrireCellule(Colonne, 1, Titre, 'g', fondTitre, cl::Black, contour, 'a', nullptr, -1);
    grtitres->EcrireCellule(Colonne, 2, SousTitre, 'g', f, cl::Black, contour, 'a', nullptr, -1);
    grtitres->EcrireCellule(Colonne, 3, Coefficient, 'c', f, cl::Black, contour, 'a',
                            Lien == IconeColonne::Aucune ? nullptr : &Icone(Lien), -1);
}

void TfmTableau::ViderStatistiques(int Debut, int Fin)
{
    // Fin is excluded and cut to the grid's width, so a caller may pass a larger value. Callers
    // start at 1 or above, which spares the captions in column 0.
    Fin = std::min(Fin, grBas->ColCount());
    for (int k = 0; k < 17; ++k)
        for (int c = Debut; c < Fin; ++c)
            grBas->SetCells(c, k, QString());
}

void TfmTableau::RemplirNotesEtStatistiques(TGrilleTableau& T, int p, int n)
{
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    const int m = M();
    const double pas = T.GetPasArrondi();
    const int decimales = T.GetNombreDecimales();
    for (int r = 0; r < lignes; ++r) {
        // Cells from n to the comments column included are emptied first, because the previous
        // period may have used more columns. The comment is then written into column m.
        for (int c = n; c <= m; ++c)
            grNotes->SetCells(c, r, QString());
        for (int c = 0; c < n && c < m; ++c)
            grNotes->SetCells(c, r, TexteNoteArrondie(T.GetCellule(TGrilleTableau::ColonneGrille(p, c),
                                                                   TGrilleTableau::LigneEleves + r),
                                                      pas, decimales));
        grNotes->SetCells(m, r, T.GetAppreciation(p, r));
    }
    for (int k = 0; k < 17; ++k) {
        for (int c = 1; c < grBas->ColCount(); ++c)
            grBas->SetCells(c, k, QString());
        grBas->SetCells(0, k, TitresStatistiques[static_cast<size_t>(k)]);
        // In the document rows 0 to 2 hold title, subtitle and coefficient, so statistic k is at
        // row 3 + k: the average at 3, the last threshold at 19. The grid adds one column for the
        // captions.
        for (int c = 0; c < n && c < m; ++c)
            grBas->SetCells(c + 1, k,
                            TexteStatistique(T, k, T.GetCellule(TGrilleTableau::ColonneGrille(p, c), 3 + k)));
        grMoyG->SetCells(0, k, QString());
        // Column m + 1 of a period's block, just after the comments, holds the figures of the
        // whole period.
        if (n > 0)
            grMoyG->SetCells(0, k, TexteStatistique(T, k, T.GetCellule(TGrilleTableau::ColonneGrille(p, m + 1), 3 + k)));
    }
    // The order matters: the students' averages feed the period's figures, and CalculerRangs reads
    // the averages from the results grid and not from the document.
    CalculerMoyennesEleves();
    AfficherStatPeriode();
    if (T.AfficherRangs)
        CalculerRangs();
    else
        EffacerRangs();
}

// ---------------------------------------------------------------- results and statistics

void TfmTableau::CalculerMoyenneEleve(int Ligne)
{
    if (!TableauOuvert || Ligne < 0)
        return;
    // A context for a single row. Its statistics are not postponed, unlike in
    // CalculerMoyennesEleves, which shares one context between the rows to avoid repeating the
    // column work for every student.
    ContexteCalcul contexte(*TableauOuvert);
    contexte.ReglesFenetre = true;
    CalculerMoyenneLigne(contexte, Ligne);
    AfficherColonnesCalculees(contexte);
}

void TfmTableau::CalculerMoyennesEleves()
{
    if (!TableauOuvert)
        return;
    // One context for every row: the columns are counted once and each
    // computed column's statistics are worked out once, after the last row.
    ContexteCalcul contexte(*TableauOuvert);
    contexte.ReglesFenetre = true;
    // Postponed statistics are worked out by AfficherColonnesCalculees, which must therefore
    // follow the loop.
    contexte.DiffererStatistiques = true;
    const int lignes = std::max(0, TableauOuvert->GetNombreLignesEleves());
    for (int r = 0; r < lignes; ++r)
        CalculerMoyenneLigne(contexte, r);
    AfficherColonnesCalculees(contexte);
}

void TfmTableau::CalculerMoyenneLigne(ContexteCalcul& X, int Ligne)
{
    TGrilleTableau& T = X.Tableau;
    const int p = T.GetPeriodeCourante();
    const int np = T.GetNombrePeriodes();
    const int m = M();
    const TypeTableau type = T.GetTypeTableau();
    // The computation writes its results into the document. The rest of the method copies to the
    // grids the cells that may have changed.
    CalculerMoyenneEleveDans(X, Ligne, p);
    const int row = TGrilleTableau::LigneEleves + Ligne;
    const int n = std::min(X.NombreColonnes(p), m);
    const bool modeAnnee = p == np && !T.AnneeDetaillee;

    // The group results and average columns just computed.
    for (int c = 1; c < n; ++c) {
        // A main subject is the column that closes a run of sub-subjects: its left neighbour is
        // one and it is not. With sub-subjects in columns 0 and 1, column 2 is main while column 1
        // is not. The loop starts at 1 because it looks to the left.
        const bool principale = !modeAnnee && X.EstSousMatiere(c - 1, p) && !X.EstSousMatiere(c, p);
        const CoefficientAnalyse& coefficient = X.Coefficient(p, c);
        if (principale || (coefficient.Genre == 2 && coefficient.Accepte))
            grNotes->SetCells(c, Ligne, TexteNote(T, T.GetCellule(TGrilleTableau::ColonneGrille(p, c), row)));
    }

    const int K = LignesParEleve();
    // The title row shifts everything by one. With K = 1, student 0 is on row 1; with K = 4,
    // student 2 has rows 9 to 12 and the year's result goes to 2 * 4 + 4 = 12.
    const int ligne = Ligne * K + K; // the student's results row (his year row in the detailed view)
    const int bloc = TGrilleTableau::DebutBloc(p);
    const QString moyenne = T.GetMoyenneEleve(p, Ligne);
    double v = 0;
    // A numeric average is shown with a ceiling of 20, so 20.4 appears as 20; the stored value is
    // not altered here. If the average is text, it is shown as it stands and the other results of
    // the row, rank included, are emptied.
    if (ConvertirStrict(moyenne, v)) {
        grMoy->SetCells(1, ligne, T.FormaterNote(std::min(v, 20.0)));
        grMoy->SetCells(2, ligne, TexteNote(T, T.GetCellule(bloc + m + 5, row)));
        grMoy->SetCells(3, ligne, T.GetCellule(bloc + m + 6, row));
    } else {
        grMoy->SetCells(0, ligne, QString());
        grMoy->SetCells(1, ligne, moyenne);
        grMoy->SetCells(2, ligne, QString());
        grMoy->SetCells(3, ligne, QString());
    }

    if (ModeUniversite && type == TypeTableau::SyntheseClasse && T.GetTypePeriode(p) == 0) {
        const int ects = X.IdMatiereECTS();
        // The column is looked up when a credits subject is defined; otherwise -1 skips the
        // refresh. The credits belong to the computed values, hence the copy from the document to
        // the grid.
        const int credits = ects > 0 ? ChercherColonneMatiereDans(X, ects, T.GetPeriodeCourante()) : -1;
        if (credits >= 0 && credits < m)
            grNotes->SetCells(credits, Ligne, T.GetCellule(TGrilleTableau::ColonneGrille(p, credits), row));
    }
}

void TfmTableau::AfficherColonnesCalculees(ContexteCalcul& X)
{
    // Must run before the cells are read, since a context that postpones statistics has not
    // written them yet.
    X.CalculerStatistiquesEnAttente();
    TGrilleTableau& T = X.Tableau;
    const int p = T.GetPeriodeCourante();
    const int n = std::min(X.NombreColonnes(p), M());
    const bool modeAnnee = p == T.GetNombrePeriodes() && !T.AnneeDetaillee;
    for (int c = 1; c < n; ++c) {
        const bool principale = !modeAnnee && X.EstSousMatiere(c - 1, p) && !X.EstSousMatiere(c, p);
        const CoefficientAnalyse& coefficient = X.Coefficient(p, c);
        // The same choice of columns as in CalculerMoyenneLigne: main subjects and accepted
        // average columns. If one test changes, the other must follow, or values and statistics
        // would cover different columns.
        if (!principale && !(coefficient.Genre == 2 && coefficient.Accepte))
            continue;
        AfficherStatColonne(c);
        // In a class synthesis the average of a main subject's group replaces the one
        // AfficherStatColonne has just written in row 0, so this has to come after that call.
        double classe = 0;
        if (principale && T.GetTypeTableau() == TypeTableau::SyntheseClasse && CalculerMoyenneClasseGroupe(T, p, c, classe))
            grBas->SetCells(c + 1, 0, T.FormaterNote(classe));
    }
}

void TfmTableau::AfficherStatColonne(int Colonne)
{
    if (!TableauOuvert || Colonne < 0 || Colonne > M())
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    double somme = 0, moyenne = 0, min = 0, max = 0;
    int nombre = 0;
    bool traitee = false;
    // Computes the column and stores its figures in the document; nombre and traitee tell what may
    // be shown. The grid column is one further right because of the captions.
    T.CalculerStatColonne(Colonne, p, somme, moyenne, min, max, nombre, traitee);
    const int g = Colonne + 1;
    const int col = TGrilleTableau::ColonneGrille(p, Colonne);
    for (int k = 0; k <= 10; ++k)
        grBas->SetCells(g, k, QString());
    for (int k = 11; k < 17; ++k)
        grBas->SetCells(g, k, QString::number(T.Seuils[static_cast<size_t>(k - 10)]));
    // A column that was not processed keeps its thresholds on screen and nothing else.
    if (!traitee)
        return;
    // The level figures come from document rows 8 to 13, that is 3 + 5 to 3 + 10. They are read
    // after CalculerStatColonne so that they match the marks just counted.
    for (int k = 5; k <= 10; ++k)
        grBas->SetCells(g, k, T.GetCellule(col, 3 + k));
    // Without a mark there is no average, lowest or highest value; blanks are shown in place of
    // zeros that could pass for results.
    if (nombre > 0) {
        grBas->SetCells(g, 0, T.FormaterNote(moyenne));
        grBas->SetCells(g, 1, T.FormaterNote(min));
        grBas->SetCells(g, 2, T.FormaterNote(max));
        grBas->SetCells(g, 3, QString::number(nombre));
        grBas->SetCells(g, 4, T.FormaterNote(somme));
    }
}

void TfmTableau::AfficherStatPeriode()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    double somme = 0, moyenne = 0, min = 0, max = 0;
    int nombre = 0;
    T.CalculerStatPeriode(p, somme, moyenne, min, max, nombre);
    // The period's figures use the same rows as a column's, but are stored in column M() + 1 of
    // the block and shown in the single column of grMoyG.
    const int col = TGrilleTableau::ColonneGrille(p, M() + 1);
    for (int k = 0; k <= 10; ++k)
        grMoyG->SetCells(0, k, QString());
    for (int k = 11; k < 17; ++k)
        grMoyG->SetCells(0, k, QString::number(T.Seuils[static_cast<size_t>(k - 10)]));
    for (int k = 5; k <= 10; ++k)
        grMoyG->SetCells(0, k, T.GetCellule(col, 3 + k));
    if (nombre > 0) {
        grMoyG->SetCells(0, 0, T.FormaterNote(moyenne));
        grMoyG->SetCells(0, 1, T.FormaterNote(min));
        grMoyG->SetCells(0, 2, T.FormaterNote(max));
        grMoyG->SetCells(0, 3, QString::number(nombre));
        grMoyG->SetCells(0, 4, T.FormaterNote(somme));
    }
}

void TfmTableau::AfficherStatStockees(TGrilleTableau& T, int Colonne)
{
    // Shows the figures as stored, without counting again. It serves linked columns of a class
    // synthesis, whose figures would otherwise be replaced on screen by those just computed.
    const int col = TGrilleTableau::ColonneGrille(T.GetPeriodeCourante(), Colonne);
    for (int k = 0; k < 17; ++k)
        grBas->SetCells(Colonne + 1, k, TexteStatistique(T, k, T.GetCellule(col, 3 + k)));
}

void TfmTableau::EcrireNombreColonnes(int Nombre)
{
    EcrireEtiquette(LabelNbCol, QString::number(Nombre) + QStringLiteral(" colonne(s)"));
}

void TfmTableau::EcrireNombreEleves(int Nombre)
{
    EcrireEtiquette(LabelNbEleves, QString::number(Nombre) + QStringLiteral(" élèves"));
    // The help button follows the count, centred on its line.
    const QRect texte = LabelNbEleves->geometry();
    // The position is taken after the new text has been written, so that the button follows the
    // label as it now stands.
    wbxvideo->move(texte.right() + 4, texte.center().y() - wbxvideo->height() / 2);
}

// ---------------------------------------------------------------- neutralised marks

void TfmTableau::NeutraliserNotesBasses(int Periode)
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int n = std::min(T.GetNombreColonnes(Periode, true), M());
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    for (int r = 0; r < lignes; ++r) {
        // At most one mark per student is set aside; a negative answer means that none qualifies.
        const int c = ColonneANeutraliser(T, Periode, r, n);
        if (c >= 0) {
            const int col = TGrilleTableau::ColonneGrille(Periode, c);
            const int row = TGrilleTableau::LigneEleves + r;
            // The star goes in front of the text in both places, the rounded one on screen and the
            // exact one in the document: "8.25" becomes "*8.25". ValiderCellule and
            // ModifierCoefficient take the old stars off first, so that the choice is made again
            // from plain marks.
            grNotes->SetCells(c, r, QLatin1Char('*') + grNotes->Cells(c, r));
            T.SetCellule(col, row, QLatin1Char('*') + T.GetCellule(col, row));
        }
    }
    // Runs once the stars of the whole period are in place, since averages and column figures
    // depend on them.
    CalculerMoyennesEleves();
    AfficherStatPeriode();
    for (int c = 0; c < n; ++c)
        AfficherStatColonne(c);
}

void TfmTableau::RetablirNotesNeutralisees(int Periode)
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // Goes by the width of the file, which may exceed the columns in use, to find the starred
    // marks beyond them too.
    const int largeur = std::min(T.GetLargeurFichier(), M());
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    for (int r = 0; r < lignes; ++r) {
        const int row = TGrilleTableau::LigneEleves + r;
        for (int c = 0; c < largeur; ++c) {
            const int col = TGrilleTableau::ColonneGrille(Periode, c);
            const QString note = T.GetCellule(col, row);
            if (!note.startsWith(QLatin1Char('*')))
                continue;
            // Takes one star off: "*8.25" is stored again as "8.25" and shown with the document's
            // rounding. The exact text is therefore not lost by setting a mark aside and bringing
            // it back.
            const QString reste = note.mid(1);
            T.SetCellule(col, row, reste);
            grNotes->SetCells(c, r, TexteNote(T, reste));
        }
    }
    CalculerMoyennesEleves();
    // Statistics written into a column beyond the used ones would make it
    // look used.
    const int n = std::min(T.GetNombreColonnes(Periode, true), M());
    for (int c = 0; c < n; ++c)
        AfficherStatColonne(c);
    AfficherStatPeriode();
}

bool TfmTableau::PeriodeANotesNeutralisees(int Periode) const
{
    // The qv:: prefix reaches the free function, which the member of the same name hides.
    return TableauOuvert && qv::PeriodeANotesNeutralisees(*TableauOuvert, Periode);
}

// ---------------------------------------------------------------- the year views

void TfmTableau::EteindreCommandesAnnee()
{
    static const char* const commandes[] = {"mnRecopierunecolonne1", "mnSousmatiere", "mnForcerImpression",
                                            "mnPasImprMat", "mnDevoirGras", "tbSousMat", "tbForcerImpr"};
    for (const char* nom : commandes)
        ServicesFenetres().ActiverCommande(QString::fromLatin1(nom), false);
}

void TfmTableau::RemplirEnteteAnnee(TGrilleTableau& T, int j, const QString& Coefficient, bool Liens)
{
    // Titles, subtitles, subjects and links of the year are those of period 0; the coefficient
    // comes from the caller because its source depends on the table's type.
    IconeColonne lien = IconeColonne::Aucune;
    if (Liens)
        lien = IconeLienColonneAnnee(!T.GetNomDossierLien(j, 0).isEmpty(), !T.GetNomTableauLien(j, 0).isEmpty(),
                                     T.ColonneSansImport(j, T.GetNombrePeriodes()));
    EcrireEnteteColonne(j, T.GetTitreColonne(0, j, false), T.GetSousTitreColonne(0, j), Coefficient,
                        T.GetIdMatiereColonne(0, j), lien);
}

void TfmTableau::RemplirEntetePeriodeAnnee(TGrilleTableau& T, int Colonne, int Periode, bool AvecSousTitre)
{
    // Writes the heading both on screen and in the year's block, where the period's average counts
    // as a column of coefficient 1. A column that would reach the comments is left out.
    if (Colonne >= M())
        return;
    const int np = T.GetNombrePeriodes();
    const QString nom = T.GetNomPeriode(Periode);
    EcrireEnteteColonne(Colonne, nom, QString(), QStringLiteral("1"), std::nullopt, IconeColonne::Aucune);
    const int col = TGrilleTableau::ColonneGrille(np, Colonne);
    T.SetCellule(col, 0, nom);
    // The teacher's year passes false, which leaves the stored subtitle in place.
    if (AvecSousTitre)
        T.SetCellule(col, 1, QString());
    T.SetCellule(col, 2, QStringLiteral("1"));
}

void TfmTableau::AfficherAnneeDetaillee()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int np = T.GetNombrePeriodes();
    const int nn = T.GetNombrePeriodesNormales();
    const int ne = T.GetNombrePeriodesExamen();
    const int m = M();
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    EteindreCommandesAnnee();

    // The year takes its sub-subject marks from period 0. They are copied before the computation
    // that may use them and again after it, so that the headers and figures below see the same
    // marks.
    T.SetMarquesSousMatieres(np, T.GetMarquesSousMatieres(0));

    // Each student takes one line per normal period, then the year's line.
    const int h = grNotes->DefaultRowHeight();
    // One tall name row must match the lines beside it: with three periods and lines of 17, (3 +
    // 1) * 17 + 3 = 71, the last 3 being the pixels between the lines.
    grNoms->SetDefaultRowHeight((nn + 1) * h + nn);
    grNotes->SetRowCount(std::max(1, (nn + 1) * grNoms->RowCount()));
    grMoy->SetRowCount(grNotes->RowCount() + 1);
    ScrollBar1->setMaximum(std::max(0, grNotes->RowCount() - 1));
    const int u = std::min(T.GetNombreColonnes(0, true), m);
    for (int r = 0; r < grNotes->RowCount(); ++r)
        for (int c = u; c <= m; ++c)
            grNotes->SetCells(c, r, QString());
    ViderStatistiques(u + 1, grBas->ColCount());

    T.CalculerAnneeSynthese();
    T.SetMarquesSousMatieres(np, T.GetMarquesSousMatieres(0));

    ViderTitres();
    for (int j = 0; j < u; ++j)
        RemplirEnteteAnnee(T, j, T.GetCoefficient(np, j), true);
    const int examens = T.ExamensDansAnnee ? ne : 0;
    for (int k = 0; k < examens; ++k)
        RemplirEntetePeriodeAnnee(T, u + k, nn + k, true);

    for (int e = 0; e < lignes; ++e) {
        const int row = TGrilleTableau::LigneEleves + e;
        for (int s = 0; s < u; ++s) {
            for (int k = 0; k < nn; ++k)
                grNotes->SetCells(s, LigneAnneeDetaillee(e, nn, k), TexteNote(T, T.GetNote(k, s, e)));
            grNotes->SetCells(s, LigneAnneeDetaillee(e, nn, nn), TexteNote(T, T.GetNote(np, s, e)));
        }
        // An exam has one average per student, so it is put on the year's line. It is also stored
        // in the year's block, in the columns after the subjects, where the later computations can
        // find it.
        for (int k = 0; k < examens && u + k < m; ++k) {
            const QString texte = TexteNote(T, T.GetMoyenneEleve(nn + k, e));
            grNotes->SetCells(u + k, LigneAnneeDetaillee(e, nn, nn), texte);
            T.SetCellule(TGrilleTableau::ColonneGrille(np, u + k), row, texte);
        }
        for (int k = 0; k < nn; ++k) {
            // One more than the row of the marks, for the titles of the results grid.
            const int ligne = LigneAnneeDetaillee(e, nn, k) + 1;
            grMoy->SetCells(1, ligne, TexteNote(T, T.GetMoyenneEleve(k, e)));
            if (T.AfficherRangs)
                grMoy->SetCells(0, ligne, T.GetRang(k, e));
        }
        // Comes after the exam averages have been stored in the year's block, so that it works on
        // the completed row.
        T.CalculerMoyenneEleve(e, np);
        grMoy->SetCells(1, LigneAnneeDetaillee(e, nn, nn) + 1, TexteNote(T, T.GetMoyenneEleve(np, e)));
    }

    if (T.AfficherRangs) {
        // The year's ranks are worked out from the averages on screen, then shown and stored at
        // offset m + 3 of the year's block. The ranks of the periods were taken from the document
        // above.
        std::vector<QString> moyennes;
        for (int e = 0; e < lignes; ++e)
            moyennes.push_back(grMoy->Cells(1, LigneAnneeDetaillee(e, nn, nn) + 1));
        const std::vector<QString> rangs = RangsAffiches(moyennes);
        for (int e = 0; e < lignes; ++e) {
            grMoy->SetCells(0, LigneAnneeDetaillee(e, nn, nn) + 1, rangs[static_cast<size_t>(e)]);
            T.SetCellule(TGrilleTableau::DebutBloc(np) + m + 3, TGrilleTableau::LigneEleves + e,
                         rangs[static_cast<size_t>(e)]);
        }
    }

    for (int c = 0; c < u + examens && c < m; ++c)
        AfficherStatColonne(c);
    AfficherStatPeriode();
    EcrireNombreColonnes(u);
}

void TfmTableau::AfficherAnnee()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    const int np = T.GetNombrePeriodes();
    const int nn = T.GetNombrePeriodesNormales();
    const int ne = T.GetNombrePeriodesExamen();
    const int m = M();
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    EteindreCommandesAnnee();

    // Back to one line per student, in case the detailed view was shown before.
    grNoms->SetDefaultRowHeight(grNotes->DefaultRowHeight());
    grNotes->SetRowCount(grNoms->RowCount());

    // An exam synthesis shows its year on half points.
    const GardeArrondiDemiPoint arrondi(T, type == TypeTableau::SyntheseExamen);
    T.CalculerAnnee();
    // Period 0's columns, counted once: the year is written in its own block.
    const int u = type == TypeTableau::Professeur ? 0 : std::min(T.GetNombreColonnes(0, true), m);

    ViderTitres();
    for (int r = 0; r < lignes; ++r)
        for (int c = 0; c <= m; ++c)
            grNotes->SetCells(c, r, QString());

    // A period's averages, as a column of the year.
    auto colonnePeriode = [&](int Colonne, int Periode, bool AvecSousTitre) {
        if (Colonne >= m)
            return;
        RemplirEntetePeriodeAnnee(T, Colonne, Periode, AvecSousTitre);
        const int col = TGrilleTableau::ColonneGrille(np, Colonne);
        for (int e = 0; e < lignes; ++e) {
            // The average is stored as given and rounded on screen alone; text that is no number
            // is shown unchanged. The column's figures are worked out last, from the cells just
            // stored.
            const QString texte = T.GetMoyenneEleve(Periode, e);
            T.SetCellule(col, TGrilleTableau::LigneEleves + e, texte);
            double v = 0;
            grNotes->SetCells(Colonne, e, ConvertirStrict(texte, v) ? T.FormaterNote(v) : texte);
        }
        AfficherStatColonne(Colonne);
    };
    const int examens = T.ExamensDansAnnee ? ne : 0;

    if (type == TypeTableau::Professeur) {
        T.RecopierCoefsAnnee();
        T.SetCellule(TGrilleTableau::ColonneGrille(np, m + 1), 1, QStringLiteral(" "));
        ViderStatistiques(1, m + 2);
        // In a teacher's year the column and the period have the same index. With three normal
        // periods and one exam, columns 0 to 2 are the periods and column 3 the exam.
        for (int c = 0; c < nn + examens; ++c)
            colonnePeriode(c, c, false);
        EcrireNombreColonnes(np);
    } else {
        T.SetMarquesSousMatieres(np, T.GetMarquesSousMatieres(0));
        const bool recap = type == TypeTableau::Recapitulatif;
        // A recap takes the coefficients of period 0 and shows no link icon; the other types use
        // the year's own coefficients.
        for (int j = 0; j < u; ++j)
            RemplirEnteteAnnee(T, j, recap ? T.GetCoefficient(0, j) : T.GetCoefficient(np, j), !recap);
        // The year computation has just written each subject's year text;
        // on screen a first-period "X" shows instead.
        const bool calculee = type == TypeTableau::SyntheseClasse || recap || type == TypeTableau::SyntheseExamen;
        for (int s = 0; s < u; ++s) {
            const int col = TGrilleTableau::ColonneGrille(np, s);
            for (int e = 0; e < lignes; ++e) {
                const QString texte
                    = !calculee ? TexteAnneeMatiere(T, s, e, true)
                      : EstEgalSansAccents(T.GetNote(0, s, e), QStringLiteral("X"))
                          ? QStringLiteral("X")
                          : T.GetCellule(col, TGrilleTableau::LigneEleves + e);
                grNotes->SetCells(s, e, texte);
                // The text on screen goes back into the year's block, "X" included, so that the
                // statistics and averages that follow read what is shown.
                T.SetCellule(col, TGrilleTableau::LigneEleves + e, texte);
            }
            AfficherStatColonne(s);
        }
        if (type == TypeTableau::SyntheseClasse) {
            // Ten subjects, three periods and one exam give columns 0 to 9 for the subjects, 10 to
            // 12 for the periods and 13 for the exam.
            for (int k = 0; k < nn; ++k)
                colonnePeriode(u + k, k, true);
            for (int k = 0; k < examens; ++k)
                colonnePeriode(u + nn + k, nn + k, true);
        }
        EcrireNombreColonnes(np + u);
    }

    // Nothing of the period shown before stays under the year's columns.
    const int montrees = type == TypeTableau::Professeur       ? nn + examens
                         : type == TypeTableau::SyntheseClasse ? u + nn + examens
                                                               : u;
    // One more than the number of columns shown, because of the captions: with 14 columns the
    // clearing starts at grid column 15.
    ViderStatistiques(montrees + 1, grBas->ColCount());

    CalculerMoyennesEleves();
    for (int e = 0; e < lignes; ++e)
        grNotes->SetCells(m, e, T.GetAppreciation(np, e));
    AfficherStatPeriode();
    if (T.AfficherRangs)
        CalculerRangs();
    else
        EffacerRangs();
}

void TfmTableau::CalculerRangs()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    const int K = LignesParEleve();
    std::vector<QString> moyennes;
    // placeholder
    for (int i = 0; i < lignes; ++i)
        moyennes.push_back(grMoy->Cells(1, i * K + K));
    const std::vector<QString> rangs = RangsAffiches(moyennes);
    for (int i = 0; i < lignes; ++i) {
        // The last line of the student's block holds the average that is ranked: with K = 4, rows
        // 4, 8, 12. The averages must already be in the results grid. The rank goes to the screen
        // and to the document.
        grMoy->SetCells(0, i * K + K, rangs[static_cast<size_t>(i)]);
        T.SetRang(p, i, rangs[static_cast<size_t>(i)]);
    }
}

void TfmTableau::EffacerRangs()
{
    // Empties the ranks on screen; those stored in the document stay.
    for (int r = 1; r < grMoy->RowCount(); ++r)
        grMoy->SetCells(0, r, QString());
}

void TfmTableau::AfficherIconesColonnes()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const TypeTableau type = T.GetTypeTableau();
    const int n = T.GetNombreColonnes(p, true);
    grtitres->AlignBitmapDefaut = 'd';
    // The old icons are taken off the whole title row first, since a column that has lost its
    // property would otherwise keep its picture.
    for (int c = 0; c < M(); ++c)
        grtitres->SetBitmapCellule(c, 0, 'd', nullptr);
    for (int c = 0; c <= n && c < M(); ++c) {
        // Here m is the set of marks of one column and not the number of columns.
        MarquesColonne m;
        m.SousMatiere = T.EstSousMatiere(c, p);
        m.Forcee = T.ImpressionForcee(c, p);
        m.Interdite = T.ImpressionInterdite(c, p);
        m.Grisee = T.ColonneGrisee(c, p);
        m.HorsGroupe = T.EstHorsGroupe(c, p);
        const IconeColonne icone = IconeProprieteColonne(type, m);
        if (icone != IconeColonne::Aucune)
            grtitres->SetBitmapCellule(c, 0, 'd', &Icone(icone));
    }
    // The "+" icon in the subtitle row tells that a column has more than one teacher.
    for (int c = 0; c <= n && c < M(); ++c)
        if (T.GetProfesseurColonne(p, c, 0, true) > 1)
            grtitres->SetBitmapCellule(c, 2, 'g', &Icone(IconeColonne::Professeurs));
}

void TfmTableau::AjusterHauteursLignes(TGrilleTableau& T)
{
    const int lignes = std::max(0, T.GetNombreLignesEleves());
    const int K = LignesParEleve();
    for (int r = 0; r < lignes; ++r) {
        const int h = LigneMasquee(T.MasquerElevesSupprimes, grNoms->Cells(0, r), grNoms->Cells(4, r))
                          ? 0
                          : grNotes->DefaultRowHeight();
        // A hidden student gets height 0 in the three grids. The name row returns to its own
        // default, which is several lines high in the detailed view, while the K rows of marks and
        // results take the height of a single line.
        grNoms->SetRowHeights(r, h == 0 ? 0 : grNoms->DefaultRowHeight());
        for (int q = 0; q < K; ++q) {
            grNotes->SetRowHeights(r * K + q, h);
            grMoy->SetRowHeights(r * K + q + 1, h);
        }
    }
}

void TfmTableau::TabSet1DrawTab()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // Despite its name this paints nothing itself: it sets the style sheet and the text colours,
    // and Qt draws the tabs. It has to run again when colours, locks or the selected tab change.
    // Tab i stands for period i.
    TabSet1->setStyleSheet(QStringLiteral("QTabBar::tab:selected { background: %1; } "
                                          "QTabBar::tab:!selected { background: palette(window); }")
                               .arg(Palette(Options.CouleursGrilles[11])));
    for (int i = 0; i < TabSet1->count(); ++i) {
        const PeintureCellule o = PeindreOnglet(TabSet1->tabText(i), i == TabSet1->currentIndex(), T.PeriodeVerrouillee(i));
        TabSet1->setTabTextColor(i, VersQColor(o.Fonte));
    }
}

bool TfmTableau::EleveSupprimeLigne(int LigneNoms) const
{
    return EleveMarqueSupprime(grNoms->Cells(0, LigneNoms), grNoms->Cells(4, LigneNoms));
}

// ---------------------------------------------------------------- painting

void TfmTableau::InstallerPeintures()
{
    using namespace std::placeholders;
    // The callbacks keep a plain pointer to this window. The grids are its children and go with
    // it.
    grNotes->OnDrawCell = std::bind(&TfmTableau::grNotesDrawCell, this, _1, _2, _3, _4, _5);
    grMoy->OnDrawCell = std::bind(&TfmTableau::grMoyDrawCell, this, _1, _2, _3, _4, _5);
    grBas->OnDrawCell = std::bind(&TfmTableau::grBasDrawCell, this, _1, _2, _3, _4, _5);
    grMoyG->OnDrawCell = std::bind(&TfmTableau::grMoyGDrawCell, this, _1, _2, _3, _4, _5);
    grNoms->OnDrawCell = std::bind(&TfmTableau::grNomsDrawCell, this, _1, _2, _3, _4, _5);
}

void TfmTableau::grNotesDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S)
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int K = LignesParEleve();
    CelluleNote e;
    e.Texte = grNotes->Cells(ACol, ARow);
    e.Colonne = ACol;
    e.M = M();
    e.Selectionnee = (S & gdSelected) != 0;
    e.LigneImpaire = ARow % 2 == 1;
    e.TypePeriode = T.GetTypePeriode(p);
    e.PeriodeVerrouillee = T.PeriodeVerrouillee(p);
    // The comments column is left out because it has no coefficient that could make it an average
    // column.
    e.ColonneMoyenne = ACol < M() && ColonneMoyenne(T, p, ACol);
    e.LigneAnnee = VueAnneeDetaillee && EstLigneAnnee(ARow, K);
    // The grid row is the student's row except in the detailed year, where K rows lead back to one
    // student: with K = 4, rows 8 to 11 belong to student 2.
    e.EleveSupprime = EleveSupprimeLigne(VueAnneeDetaillee ? EleveDeLigneAnnee(ARow, K) : ARow);
    e.CouleurPolice = grNotes->FontColor();
    e.CouleurExamens = T.CouleurExamens;
    Peindre(C, R, PeindreCelluleNote(e), false);
}

void TfmTableau::grMoyDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S)
{
    const int K = LignesParEleve();
    CelluleResultat e;
    e.Texte = grMoy->Cells(ACol, ARow);
    e.Ligne = ARow;
    e.Selectionnee = (S & gdSelected) != 0;
    e.VueAnnee = VueAnneeDetaillee;
    e.K = K;
    // The title row belongs to no student, so the test on ARow comes before the subtraction. With
    // K = 4, row 9 is row 8 of the marks and leads to student 2.
    e.EleveSupprime = ARow > 0 && EleveSupprimeLigne(VueAnneeDetaillee ? EleveDeLigneAnnee(ARow - 1, K) : ARow - 1);
    e.CouleurPolice = grMoy->FontColor();
    Peindre(C, R, PeindreCelluleResultat(e), false, R.Top + 2);
}

void TfmTableau::grBasDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S)
{
    CelluleStatistique e;
    e.Texte = grBas->Cells(ACol, ARow);
    e.Colonne = ACol;
    e.Selectionnee = (S & gdSelected) != 0;
    // Column ACol shows mark column ACol - 1; the caption column and the comments are never
    // average columns.
    e.ColonneMoyenne = ACol > 0 && ACol <= M() && TableauOuvert
                       && ColonneMoyenne(*TableauOuvert, TableauOuvert->GetPeriodeCourante(), ACol - 1);
    e.CouleurGrille = grBas->Color();
    e.CouleurPolice = grBas->FontColor();
    Peindre(C, R, PeindreCelluleStatistique(e), false);
}

void TfmTableau::grMoyGDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S)
{
    PeintureCellule e;
    e.Texte = grMoyG->Cells(ACol, ARow);
    // Averages, lowest, highest and totals as the document rounds them.
    const double v = ConvertirEnReel(e.Texte);
    // Rows 0 to 2 and 4 are average, lowest, highest and total. Row 3 is a count and the later
    // rows are levels and thresholds, so they keep their text.
    if ((ARow <= 2 || ARow == 4) && v > -1 && TableauOuvert)
        e.Texte = TableauOuvert->FormaterNote(v);
    e.Fond = (S & gdSelected) ? cl::Highlight : grMoyG->Color();
    e.Fonte = (S & gdSelected) ? cl::HighlightText : grMoyG->FontColor();
    e.Alignement = AlignementTexte::Gauche;
    // The text is drawn 40 pixels further right, at 42 with the usual margin. The strip left of it
    // is filled afterwards in the same colour, otherwise it would keep its old content.
    Peindre(C, {R.Left + 40, R.Top, R.Right, R.Bottom}, e, true, R.Top + 2);
    C.CouleurBrosse = e.Fond;
    C.BrosseTransparente = false;
    C.FillRect({R.Left, R.Top, R.Left + 40, R.Bottom + 1});
}

void TfmTableau::grNomsDrawCell(TGrilleString::Canevas& C, int ACol, int ARow, RectCellule R, TGridDrawState S)
{
    const bool selection = (S & gdSelected) != 0;
    const PeintureCellule e = PeindreCelluleNom(grNoms->Cells(ACol, ARow), ACol, ARow, selection,
                                                EleveSupprimeLigne(ARow), grNoms->FontColor());
    int decalage = 0;
    C.CouleurBrosse = e.Fond;
    C.BrosseTransparente = false;
    C.FillRect({R.Left, R.Top, R.Right + 1, R.Bottom + 1});
    // In the detailed view the grey shade of the rows is laid on the names here, as
    // CalculerCouleursGrille receives 0 for that view. A selected row keeps its selection colour.
    if (VueAnneeDetaillee && TableauOuvert && TableauOuvert->GriserLignes && !selection) {
        C.CouleurBrosse = AssombrirCouleur(Options.CouleursGrilles[5], 20);
        C.FillRect({R.Left, R.Top, R.Right + 1, R.Bottom + 1});
    }
    if (ACol == 0 && TableauOuvert) {
        TGrilleTableau& T = *TableauOuvert;
        const bool appreciation = !T.GetAppreciation(T.GetPeriodeCourante(), ARow).isEmpty();
        if (MarqueAppreciationVisible(T.GetTypeTableau(), ConvertirEnEntier(grNoms->Cells(3, ARow)), appreciation,
                                      T.ControleAppreciations, Options.ControleAppreciations)) {
            // In the detailed view the mark sits at the bottom of the tall cell, beside the year's
            // line; in the other views it sits near the top.
            const int haut = VueAnneeDetaillee ? R.Bottom - 13 : R.Top + 4;
            C.CouleurBrosse = 0x0080FF;
            C.FillRect({R.Left, haut, R.Left + 10, haut + 10});
            QFont f(QStringLiteral("Tahoma"), 8);
            // The font is put back after the letter, because the name below is drawn with the same
            // canvas.
            const QFont avant = C.Fonte;
            C.Fonte = f;
            C.CouleurFonte = cl::White;
            C.BrosseTransparente = true;
            C.TextOut(R.Left + 2, haut - 3, QStringLiteral("a"));
            C.Fonte = avant;
            decalage = 10;
        }
    }
    if (R.Hauteur() <= 0)
        return;
    C.CouleurFonte = e.Fonte;
    C.BrosseTransparente = true;
    const QString texte = e.Texte;
    // The name is placed from the bottom of the cell. In a plain row this looks like centring; in
    // the tall row of the detailed year it puts the name level with the year's line.
    const int y = R.Bottom - C.TextHeight(QStringLiteral("0")) - 2;
    const int x = e.Alignement == AlignementTexte::Centre ? R.Left + R.Largeur() / 2 - C.TextWidth(texte) / 2
                                                          : R.Left + 2 + decalage;
    C.TextOut(x, y, texte);
}

// ---------------------------------------------------------------- synchronisation

// While the names or the results (or their scroll bars) have the focus a
// single cell can be chosen; leaving them brings the whole-row selection
// back.
void TfmTableau::grNomsEnter()
{
    grNoms->SetOptions(grNoms->Options() & ~goRowSelect);
}

void TfmTableau::grNomsExit()
{
    grNoms->SetOptions(grNoms->Options() | goRowSelect);
}

void TfmTableau::ScrollBar3Enter()
{
    grNomsEnter();
}

void TfmTableau::ScrollBar3Exit()
{
    grNomsExit();
}

void TfmTableau::grMoyEnter()
{
    grMoy->SetOptions(grMoy->Options() & ~goRowSelect);
}

void TfmTableau::grMoyExit()
{
    grMoy->SetOptions(grMoy->Options() | goRowSelect);
}

void TfmTableau::ScrollBar5Enter()
{
    grMoyEnter();
}

void TfmTableau::ScrollBar5Exit()
{
    grMoyExit();
}

void TfmTableau::grMoyMouseUp(Qt::MouseButton Bouton, int X, int Y)
{
    // The release had to fall both left and right of the first column's
    // edge, below the titles, to toggle the ranks: a click on the results
    // has never changed them, and still does not.
    const int bord = grMoy->ColWidths(0);
    if (Bouton == Qt::LeftButton && Y > 25 && X < bord && X > bord && TableauOuvert) {
        TableauOuvert->AfficherRangs = !TableauOuvert->AfficherRangs;
        AfficherPeriode();
    }
}

void TfmTableau::TabSet1Change(int NewTab, bool& AllowChange)
{
    Q_UNUSED(NewTab);
    // The detailed year view has N + 1 grid rows per student, which no
    // other period has.
    if (VueAnneeDetaillee && TabSet1->currentIndex() == TabSet1->count() - 1) {
        QScopedValueRollback<bool> garde(synchronisation_, true);
        grNotes->SetRow(0);
    }
    AllowChange = true;
}

void TfmTableau::grBasKeyUp(QKeyEvent* Touche)
{
    const int touche = Touche->key();
    const bool deplacement = touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_Left
                             || touche == Qt::Key_Right || touche == Qt::Key_PageUp || touche == Qt::Key_PageDown
                             || touche == Qt::Key_Home || touche == Qt::Key_End || touche == Qt::Key_Tab;
    if (!deplacement)
        return;
    Synchroniser([this] {
        grMoyG->SetRow(grBas->Row());
        // Column 0 holds captions, so it leads to mark column 0 and not to -1.
        grNotes->SetCol(std::max(0, grBas->Col() - 1));
        grtitres->SetCol(std::max(0, grBas->Col() - 1));
    });
}

void TfmTableau::EtapeCommit()
{
    // Chooses which pending entry to finish when another cell is clicked. An open title editor
    // counts for the coefficient row of a class synthesis and for the title and coefficient rows
    // of a teacher's table, the date box for the date row of the latter. In the other cases the
    // entry typed in the marks is validated.
    const bool teacher = TableauOuvert && TableauOuvert->GetTypeTableau() == TypeTableau::Professeur;
    const bool synthese = TableauOuvert && TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseClasse;
    if (edTitre->isVisible() && ((LigneTitre == 3 && synthese) || ((LigneTitre == 1 || LigneTitre == 3) && teacher)))
        FermerEditionTitre(false);
    else if (dtpDate->isVisible() && LigneTitre == 2 && teacher)
        FermerEditionTitre(false);
    else
        ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
}

// Finishes the entry described by the three values. Code 3 is a cell of the marks grid and code 10
// closes the title editors; other codes do nothing. Colonne and Ligne are the place where typing
// began, which may differ from the cell now selected.
void TfmTableau::ValiderSaisieEnCours(int Saisie, int Colonne, int Ligne)
{
    if (!TableauOuvert) {
        SaisieEnCours = 0;
        return;
    }
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    // Nothing is typed into the year or into a period locked for input.
    if (p == T.GetNombrePeriodes() || T.PeriodeVerrouilleeSaisie(p)) {
        SaisieEnCours = 0;
        return;
    }
    if (Saisie == 3) {
        SaisieEnCours = 0;
        // A typed key changes no text in this edition: a cell that still
        // shows the document stores nothing, widens nothing and marks
        // nothing.
        const bool change = Colonne >= 0 && Colonne <= M() && Ligne >= 0
                            && !CelluleNoteInchangee(T, p, Colonne, Ligne, grNotes->Cells(Colonne, Ligne));
        if (!change)
            return;
        // A recap stores nothing typed in its cells; the redraw below puts the document's text
        // back on screen.
        if (T.GetTypeTableau() != TypeTableau::Recapitulatif) {
            ValiderCellule(Colonne, Ligne);
            TableauModifie = true;
        }
        AfficherPeriode();
    } else if (Saisie == 10) {
        edTitre->hide();
        sgrChoixInfo->hide();
        dtpDate->hide();
        grNotes->setFocus();
        TableauModifie = true;
        SaisieEnCours = 0;
    }
}

// Checks the text of the cell against the column's maximum, derived from the coefficient in
// document row 2. The checked text goes back to the grid. True is returned for a valid mark alone;
// one out of limits is stored as the check left it, and other texts are left to the caller.
bool TfmTableau::VerifierNote(int Colonne, int Ligne, QString& Texte, double& Valeur)
{
    Texte = grNotes->Cells(Colonne, Ligne);
    if (!TableauOuvert) {
        Valeur = -1;
        return false;
    }
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int col = TGrilleTableau::ColonneGrille(p, Colonne);
    const EtatNote etat = VerifierTexteNote(Texte, MaximumColonne(T.GetCellule(col, 2)), Valeur);
    grNotes->SetCells(Colonne, Ligne, Texte);
    if (etat == EtatNote::HorsLimites)
        T.SetCellule(col, TGrilleTableau::LigneEleves + Ligne, Texte);
    return etat == EtatNote::Valide;
}

// Stores one cell of the marks grid, then refreshes what depends on it: the student's average, the
// column, the next average column, the ranks and the period. The document must hold the new text
// before those steps, since they read from it.
void TfmTableau::ValiderCellule(int Colonne, int Ligne)
{
    if (!TableauOuvert || Colonne < 0 || Colonne > M() || Ligne < 0)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    const bool examen = type == TypeTableau::SyntheseExamen;
    const bool synthese = type == TypeTableau::SyntheseClasse;
    const int p = T.GetPeriodeCourante();
    const int np = T.GetNombrePeriodes();
    const int m = M();
    const int row = TGrilleTableau::LigneEleves + Ligne;
    const int col = TGrilleTableau::ColonneGrille(p, Colonne);
    // Several branches return early; the guard ends the entry on each of those ways out.
    const auto fin = qScopeGuard([this] { SaisieEnCours = 0; });

    // Beyond the subjects of an exam synthesis and on a line without a
    // student, the text has nowhere to go.
    if ((examen && Colonne >= T.GetNombreColonnes(p, true)) || grNoms->Cells(0, Ligne).isEmpty()) {
        grNotes->SetCells(Colonne, Ligne, QString());
        return;
    }

    if (Colonne == m) {
        // The comment is stored through JoindreAppreciation and skips the computations, which
        // concern marks.
        T.SetCellule(col, row, JoindreAppreciation(T, grNotes->Cells(Colonne, Ligne)));
    } else {
        QString texte = grNotes->Cells(Colonne, Ligne).left(10);
        grNotes->SetCells(Colonne, Ligne, texte);

        // An "x" means that the student does not take the subject. An exam synthesis accepts it
        // for the column titled "113" alone; elsewhere a message appears and the stored text
        // returns to the cell. A class synthesis accepts it in its subjects.
        if ((synthese || examen) && (texte == QLatin1String("x") || texte == QLatin1String("X"))) {
            if (examen && T.GetTitreColonne(p, Colonne, false) != QLatin1String("113")) {
                AfficherMessage(TypeMessage::Information,
                                QStringLiteral("L'épreuve ") + T.GetSousTitreColonne(p, Colonne)
                                    + QStringLiteral(" est obligatoire. Vous devez saisir une note ou un texte;"),
                                BoutonsMessage::Ok, this);
                grNotes->SetCells(Colonne, Ligne, T.GetCellule(col, row));
            } else {
                grNotes->SetCells(Colonne, Ligne, QStringLiteral("X"));
                // In a period of type 1 the "X" stays in that period. Otherwise it is copied into
                // every normal period and into the year, so with three periods four cells change.
                if (T.GetTypePeriode(p) == 1) {
                    T.SetCellule(col, row, QStringLiteral("X"));
                } else {
                    // The student does not take the subject: the whole year
                    // says so.
                    for (int k = 0; k < T.GetNombrePeriodesNormales(); ++k)
                        T.SetCellule(TGrilleTableau::ColonneGrille(k, Colonne), row, QStringLiteral("X"));
                    T.SetCellule(TGrilleTableau::ColonneGrille(np, Colonne), row, QStringLiteral("X"));
                }
            }
        }
        if (grtitres->Col() == m)
            return;

        if (type == TypeTableau::Professeur) {
            const int n = T.GetNombreColonnes(p, true);
            if (Colonne >= n || T.ColonneVide(Colonne + 1, p)) {
                // The file width only grows here: a smaller one would drop
                // the columns beyond it at the next save.
                if (n < Colonne + 1 && T.GetLargeurFichier() < Colonne + 1)
                    T.SetLargeurFichier(Colonne + 1);
                // Number 0 means that the column has none yet; an existing number is kept.
                if (T.GetNumeroColonne(Colonne, p) == 0)
                    T.SetNumeroColonne(Colonne, p, T.NouveauNumeroColonne(Colonne, p));
            }
        }
        if (examen && EstCodeExamen(grNotes->Cells(Colonne, Ligne)))
            grNotes->SetCells(Colonne, Ligne, grNotes->Cells(Colonne, Ligne).toUpper());

        // The text is stored as typed first and replaced by the checked text if the mark is valid.
        // A code or another text therefore stays in the document, while a valid mark is rounded on
        // screen and exact in the document.
        T.SetCellule(col, row, grNotes->Cells(Colonne, Ligne));
        QString verifie;
        double valeur = 0;
        if (VerifierNote(Colonne, Ligne, verifie, valeur)) {
            grNotes->SetCells(Colonne, Ligne, T.FormaterNote(valeur));
            T.SetCellule(col, row, verifie);
        }

        // The first mark of a column without a coefficient gives it 1, except in the year.
        if (T.GetCoefficient(p, Colonne).isEmpty() && p != np && grtitres->Col() < m)
            T.SetCoefficient(p, Colonne, QStringLiteral("1"), false);

        CalculerMoyenneEleve(Ligne);
        AfficherStatColonne(Colonne);
        // A linked column of a class synthesis shows its stored figures; they are written over
        // those that AfficherStatColonne has just displayed.
        if (synthese && !T.GetNomDossierLien(Colonne, p).isEmpty() && !T.GetNomTableauLien(Colonne, p).isEmpty())
            AfficherStatStockees(T, Colonne);
        EcrireNombreColonnes(T.GetNombreColonnes(p, true));
        // The next average column to the right may include this mark, so its figures are shown
        // again as well.
        int suivante = 0;
        if (ColonneMoyenneSuivante(Colonne, suivante))
            AfficherStatColonne(suivante);
        if (T.AfficherRangs)
            CalculerRangs();
        AfficherStatPeriode();
        if (grtitres->Col() == m)
            return;
        // A new mark can change which one is to be set aside. The old stars are taken off and the
        // choice is made again, in this order. The test on p protects the array index, and nothing
        // is redone in a period without starred marks.
        if ((type == TypeTableau::Professeur || examen) && p < TGrilleTableau::NombreMaxPeriodes
            && T.NeutraliserNotes[static_cast<size_t>(p)] && PeriodeANotesNeutralisees(p)) {
            RetablirNotesNeutralisees(p);
            NeutraliserNotesBasses(p);
        }
    }

    if (examen) {
        // The odd index of the pair records that the marks of period 0 or 1 were changed by hand;
        // AfficherPeriode passes it to the state label.
        if (p >= 0 && p < 2)
            T.OptionsExamen[static_cast<size_t>(2 * p + 1)] = true;
        // A first mark dates an exam column; the period's kind, not the
        // table's, is what is meant here.
        if (!T.PeriodeVerrouilleeSaisie(p) && T.GetTypePeriode(p) != 1 && T.GetSousTitreColonne(p, Colonne).isEmpty())
            ModifierEnTete(Colonne, 2, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
}

// Adds the coefficients of the two neighbours as shown in the headers and leaves the decision to
// the free function of the same name. A missing neighbour at either edge counts as empty. Without
// a table the old coefficient is returned.
void TfmTableau::VerifierCoefficient(int Periode, int Colonne, const QString& Nouveau, const QString& Ancien,
                                     QString& Resultat)
{
    if (!TableauOuvert) {
        Resultat = Ancien;
        return;
    }
    const QString gauche = Colonne > 0 ? grtitres->Cells(Colonne - 1, 3) : QString();
    const QString droite = Colonne + 1 < grtitres->ColCount() ? grtitres->Cells(Colonne + 1, 3) : QString();
    Resultat = qv::VerifierCoefficient(*TableauOuvert, Periode, Colonne, Nouveau, Ancien, gauche, droite);
}

// Checks a coefficient, stores it and brings the marks and averages into line with it. It works on
// the current period, and the comments column is refused because it has no coefficient.
void TfmTableau::ModifierCoefficient(int Colonne, const QString& Texte)
{
    if (!TableauOuvert || Colonne < 0 || Colonne >= M())
        return;
    TGrilleTableau& T = *TableauOuvert;
    setCursor(Qt::WaitCursor);
    // The guard restores the pointer and ends the entry at the end of the method, however it is
    // left.
    const auto fin = qScopeGuard([this] {
        unsetCursor();
        SaisieEnCours = 0;
    });
    const TypeTableau type = T.GetTypeTableau();
    const int p = T.GetPeriodeCourante();
    const int np = T.GetNombrePeriodes();
    QString R;
    VerifierCoefficient(p, Colonne, Texte, T.GetCoefficient(p, Colonne), R);

    // A recap column without a link accepts nothing but "M"; any other answer of the check empties
    // its coefficient. The message is skipped if "M" itself was typed and refused.
    if (type == TypeTableau::Recapitulatif && !T.ColonneALien(Colonne, p) && R != QLatin1String("M")) {
        if (Texte != QLatin1String("M"))
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Seul le coefficient \"M\" est autorisé dans un tableau récapitutif."),
                            BoutonsMessage::Ok, this);
        T.SetCoefficient(p, Colonne, QString(), false);
        grtitres->SetCells(Colonne, 3, QString());
    } else if (R != QLatin1String("re")) {
        // A coefficient given in the first period of a class synthesis also fills the later normal
        // periods and the year where they have none. With three periods this concerns periods 1
        // and 2 and the year; values already there are kept.
        if (type == TypeTableau::SyntheseClasse && p == 0) {
            for (int k = 1; k < T.GetNombrePeriodesNormales(); ++k)
                if (T.GetCoefficient(k, Colonne).isEmpty())
                    T.SetCoefficient(k, Colonne, R, false);
            if (T.GetCoefficient(np, Colonne).isEmpty())
                T.SetCoefficient(np, Colonne, R, false);
        }
        T.SetCoefficient(p, Colonne, R, false);
        grtitres->SetCells(Colonne, 3, R);
        if (R == QLatin1String("M"))
            T.SetTitreColonne(p, Colonne, QStringLiteral("Moy.Int"));

        // Taking the stars off and choosing again already recomputes the whole period, so the
        // other branch is needed just when no mark is set aside.
        if (p < TGrilleTableau::NombreMaxPeriodes && T.NeutraliserNotes[static_cast<size_t>(p)]
            && PeriodeANotesNeutralisees(p)) {
            RetablirNotesNeutralisees(p);
            NeutraliserNotesBasses(p);
        } else {
            const int lignes = std::max(0, T.GetNombreLignesEleves());
            if (T.ColonneANotes(Colonne, p, false, true)) {
                for (int r = 0; r < lignes; ++r)
                    CalculerMoyenneEleve(r);
                if (grtitres->Cells(Colonne, 3) == QLatin1String("M"))
                    AfficherStatColonne(Colonne);
            }
            if (type == TypeTableau::SyntheseClasse && !T.GetNomDossierLien(Colonne, p).isEmpty()
                && !T.GetNomTableauLien(Colonne, p).isEmpty())
                AfficherStatStockees(T, Colonne);
            // Every mark is checked again against the new maximum, from
            // the document's own text: the grid shows it rounded.
            const int col = TGrilleTableau::ColonneGrille(p, Colonne);
            for (int r = 0; r < lignes; ++r) {
                QString texte = T.GetCellule(col, TGrilleTableau::LigneEleves + r);
                // Trailing exclamation marks are removed before the check, which then starts from
                // the bare text: "25!" becomes "25" and is judged by the new maximum.
                while (texte.endsWith(QLatin1Char('!')))
                    texte.chop(1);
                grNotes->SetCells(Colonne, r, texte);
                ColonneSaisie = Colonne;
                LigneSaisie = r;
                ValiderCellule(Colonne, r);
            }
        }
    }
    EcrireNombreColonnes(T.GetNombreColonnes(p, true));
    AfficherStatPeriode();
}

// Stores a title (row 1) or a subtitle or date (row 2) after correcting it, and makes room for a
// column used for the first time. Coefficients go through ModifierCoefficient. The comments column
// is accepted too, unless the titles are frozen.
void TfmTableau::ModifierEnTete(int Colonne, int Ligne, const QString& Texte)
{
    if (!TableauOuvert || Colonne < 0 || Colonne > M())
        return;
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    const int p = T.GetPeriodeCourante();
    const int np = T.GetNombrePeriodes();
    const int m = M();
    const auto fin = qScopeGuard([this, &T, p] {
        SaisieEnCours = 0;
        EcrireNombreColonnes(T.GetNombreColonnes(p, true));
    });
    if (T.GetTitresFiges() && Colonne == m)
        return;

    QString texte = Texte;
    const QString aujourdhui = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The column to the left is a sub-subject, so this one is the main subject that closes the
    // group and cannot stay without a title; a standard one is put in.
    if (Ligne == 1 && texte.isEmpty() && Colonne > 0 && T.EstSousMatiere(Colonne - 1, p)) {
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Une matière principale doit avoir impérativement un intitulé. "),
                        BoutonsMessage::Ok, this);
        texte = QStringLiteral("Mat. Pple");
    } else if (Ligne == 1 && texte.isEmpty() && T.GetCoefficient(p, Colonne) == QLatin1String("M")) {
        texte = QStringLiteral("Moy.Int");
    } else if (Ligne == 2 && (type == TypeTableau::Professeur || type == TypeTableau::SyntheseExamen)) {
        // A date column does not stay empty: no text gives today's date, and so does a text that
        // NormaliserDate refuses, after a message. The accepted date is shown in the form that
        // function returns.
        if (texte.isEmpty()) {
            texte = aujourdhui;
        } else {
            const QString date = NormaliserDate(texte);
            if (date.isEmpty()) {
                AfficherMessage(TypeMessage::Information,
                                QStringLiteral("Date incorrecte : le format requis est jj/mm/aaaa. "),
                                BoutonsMessage::Ok, this);
                texte = aujourdhui;
            } else {
                texte = date;
            }
        }
        grtitres->SetCells(Colonne, 2, texte);
    }

    if (Colonne < m && T.GetNombreColonnes(p, true) < Colonne + 1 && T.GetLargeurFichier() < Colonne + 1) {
        const int largeur = Colonne + 1;
        T.SetLargeurFichier(largeur);
        // Header and statistics rows are counted along with the students, so whole columns are
        // moved below.
        const int lignes = TGrilleTableau::LigneEleves + std::max(0, T.GetNombreLignesEleves());
        auto colonneAnnee = [np](int c) { return TGrilleTableau::ColonneGrille(np, c); };
        // With 5 subjects and 3 periods the year keeps the averages in columns 5, 6 and 7. A sixth
        // subject makes largeur 6: column 7 goes to 8, then 6 to 7, then 5 to 6. Going from the
        // last period to the first keeps a column from being overwritten before it is copied.
        // Moves that would reach the comments are skipped.
        if (type == TypeTableau::SyntheseClasse && T.GetTypePeriode(p) == 0) {
            // The period averages of the year follow the subjects: they
            // move right to make room for the new one.
            for (int k = T.GetNombrePeriodesNormales() - 1; k >= 0; --k) {
                if (largeur + k >= m)
                    continue;
                for (int r = 0; r < lignes; ++r)
                    T.SetCellule(colonneAnnee(largeur + k), r, T.GetCellule(colonneAnnee(largeur + k - 1), r));
            }
        }
        // The freed column, 5 in that example, is emptied so that the new subject does not inherit
        // an old average.
        for (int r = 0; r < lignes; ++r)
            T.SetCellule(colonneAnnee(largeur - 1), r, QString());
    }

    if (type == TypeTableau::Professeur && Colonne < m && T.GetNumeroColonne(Colonne, p) == 0)
        T.SetNumeroColonne(Colonne, p, T.NouveauNumeroColonne(Colonne, p));
    if (Ligne == 1) {
        T.SetTitreColonne(p, Colonne, texte);
    } else if (Ligne == 2) {
        T.SetSousTitreColonne(p, Colonne, texte);
        // In a class synthesis the subtitle can name a teacher's folder. If it does and the title
        // is empty, the code of that teacher's subject becomes the title; a title already there is
        // respected.
        if (type == TypeTableau::SyntheseClasse && T.GetTitreColonne(p, Colonne, false).isEmpty()) {
            const int32_t professeur = GetNumeroDossier(texte, false);
            if (professeur > 0)
                T.SetTitreColonne(p, Colonne, GetCodeMatiere(GetIdMatiereProfesseur(professeur)));
        }
    }
    // Comes after the title and the date are stored, as it sets off the full check and computation
    // of the column.
    if (Colonne < m && T.GetCoefficient(p, Colonne).isEmpty())
        ModifierCoefficient(Colonne, QStringLiteral("1"));
}

bool TfmTableau::ColonneMoyenneSuivante(int Colonne, int& Trouvee)
{
    if (!TableauOuvert)
        return false;
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int n = T.GetNombreColonnes(p, true);
    // Looks to the right for the next column with coefficient "M". With coefficients 1, 1, M and
    // Colonne 0, Trouvee goes from 1 to 2 and the answer is true. If the answer is false, Trouvee
    // is just where the search stopped and must not be used.
    Trouvee = Colonne + 1;
    while (Trouvee < n && T.GetCoefficient(p, Trouvee) != QLatin1String("M"))
        ++Trouvee;
    return Trouvee < M() && T.GetCoefficient(p, Trouvee) == QLatin1String("M");
}

void TfmTableau::grNotesClick()
{
    Synchroniser([this] {
        // The pending entry is finished first. The grid has already moved to the clicked cell, but
        // ColonneSaisie and LigneSaisie still tell where the text was typed.
        EtapeCommit();
        const int K = LignesParEleve();
        ScrollBar1->setValue(grNotes->Row());
        sbNotes->setValue(grNotes->Col());
        if (!VueAnneeDetaillee)
            grNoms->SetRow(grNotes->Row());
        // One row further down for the titles of the results; the statistics are likewise one
        // column further right for their captions.
        grMoy->SetRow(grNotes->Row() + 1);
        grtitres->SetCol(grNotes->Col());
        grBas->SetCol(grNotes->Col() + 1);
        grNoms->SetCol(0);
        grMoy->SetCol(0);
        if (VueAnneeDetaillee) {
            const int haut = grNotes->TopRow();
            if (haut > grNotes->Row() && haut % K > 0)
                grNotes->SetTopRow(haut + K - 1);
            else if (grNotes->Row() == haut && haut % K > 0)
                grNotes->SetTopRow(haut - (K - 1));
            grNoms->SetTopRow(EleveDeLigneAnnee(grNotes->TopRow(), K));
            grNoms->SetRow(EleveDeLigneAnnee(grNotes->Row(), K));
            grMoy->SetTopRow(grNotes->TopRow() + 1);
        }
        if (TableauOuvert && TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseClasse)
            ServicesFenetres().ActualiserMenusImpression(5, grNoms->Cells(0, grNoms->Row()),
                                                         grNoms->Cells(1, grNoms->Row()));
    });
}

void TfmTableau::grBasClick()
{
    Synchroniser([this] {
        EtapeCommit();
        grMoyG->SetRow(grBas->Row());
        grNotes->SetCol(grBas->Col() - 1);
        grtitres->SetCol(grBas->Col() - 1);
        ScrollBar4->setValue(grBas->Row());
    });
}

void TfmTableau::grMoyClick()
{
    Synchroniser([this] {
        EtapeCommit();
        // The reverse shift: row 1 of the results is row 0 of the marks.
        grNotes->SetRow(grMoy->Row() - 1);
        if (!VueAnneeDetaillee)
            grNoms->SetRow(grNotes->Row());
        ScrollBar1->setValue(grNotes->Row());
        ScrollBar5->setValue(grMoy->Col());
    });
}

void TfmTableau::grMoyGClick()
{
    Synchroniser([this] {
        EtapeCommit();
        grBas->SetRow(grMoyG->Row());
        ScrollBar4->setValue(grBas->Row());
    });
}

int32_t TfmTableau::IdEleveCourant() const
{
    const int r = grNoms->Row();
    // A row shown as no one's keeps a code, not a student's number, in the
    // id's column.
    const QString nom = grNoms->Cells(0, r);
    if (nom == TexteLigneSansEleve(QStringLiteral("-1")) || nom == TexteLigneSansEleve(QString()))
        return 0;
    // A text that is no number gives 0, the same answer as for a row without a student.
    return grNoms->Cells(3, r).toInt();
}

void TfmTableau::grNomsClick()
{
    Synchroniser([this] {
        if (!VueAnneeDetaillee)
            grNotes->SetRow(grNoms->Row());
        if (TableauOuvert && TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseClasse)
            ServicesFenetres().ActualiserMenusImpression(5, grNoms->Cells(0, grNoms->Row()),
                                                         grNoms->Cells(1, grNoms->Row()));
        ServicesFenetres().EleveCourantTableau(IdEleveCourant());
        ScrollBar3->setValue(grNoms->Col());
    });
}

void TfmTableau::ScrollBar1Change()
{
    Synchroniser([this] {
        // The bar selects a row and does not scroll directly. The grid brings that row into view,
        // and the names and results then follow the top row it ended with.
        grNotes->SetRow(ScrollBar1->value());
        const int K = LignesParEleve();
        grNoms->SetTopRow(EleveDeLigneAnnee(grNotes->TopRow(), K));
        grMoy->SetTopRow(grNotes->TopRow() + 1);
    });
}

void TfmTableau::sbNotesChange()
{
    Synchroniser([this] {
        // The bar goes up to m while the grid's last column is its count less one; the smaller
        // value keeps the column valid.
        grNotes->SetCol(std::min(sbNotes->value(), grNotes->ColCount() - 1));
        grtitres->SetLeftCol(grNotes->LeftCol());
        grBas->SetLeftCol(grNotes->LeftCol() + 1);
    });
}

void TfmTableau::ScrollBar3Change()
{
    Synchroniser([this] { grNoms->SetCol(ScrollBar3->value()); });
}

void TfmTableau::ScrollBar5Change()
{
    Synchroniser([this] { grMoy->SetCol(ScrollBar5->value()); });
}

void TfmTableau::ScrollBar4Change()
{
    Synchroniser([this] {
        grBas->SetRow(ScrollBar4->value());
        grMoyG->SetRow(grBas->Row());
        grMoyG->SetTopRow(grBas->TopRow());
    });
}

void TfmTableau::grNomsTopLeftChanged()
{
    Synchroniser([this] {
        // A name covers K rows of marks: with K = 4, name row 3 at the top puts marks row 12 and
        // results row 13 at the top.
        grNotes->SetTopRow(grNoms->TopRow() * LignesParEleve());
        grMoy->SetTopRow(grNotes->TopRow() + 1);
    });
}

void TfmTableau::grNotesTopLeftChanged()
{
    Synchroniser([this] {
        grNoms->SetTopRow(EleveDeLigneAnnee(grNotes->TopRow(), LignesParEleve()));
        grtitres->SetLeftCol(grNotes->LeftCol());
        grMoy->SetTopRow(grNotes->TopRow() + 1);
        grBas->SetLeftCol(grNotes->LeftCol() + 1);
    });
}

void TfmTableau::grMoyTopLeftChanged()
{
    // In the detailed view scrolling the results alone does not drive the other grids; there the
    // marks and the names lead.
    if (VueAnneeDetaillee)
        return;
    Synchroniser([this] {
        grNotes->SetTopRow(grMoy->TopRow() - 1);
        grNoms->SetTopRow(grMoy->TopRow() - 1);
    });
}

void TfmTableau::grBasTopLeftChanged()
{
    Synchroniser([this] {
        grNotes->SetLeftCol(grBas->LeftCol() - 1);
        grtitres->SetLeftCol(grBas->LeftCol() - 1);
        grMoyG->SetTopRow(grBas->TopRow());
    });
}

void TfmTableau::grtitresTopLeftChanged()
{
    Synchroniser([this] {
        grNotes->SetLeftCol(grtitres->LeftCol());
        grBas->SetLeftCol(grNotes->LeftCol() + 1);
    });
}

void TfmTableau::TabSet1Click()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    grtitres->setToolTip(QString());
    // Back to one row per student, whatever the view just left. AfficherPeriode enlarges the grids
    // again if the new tab is the detailed year.
    grNotes->SetRowCount(grNoms->RowCount());
    grMoy->SetRowCount(grNoms->RowCount() + 1);
    ScrollBar1->setMaximum(std::max(0, grNoms->RowCount() - 1));
    // Must come before the period changes: the entry was typed in the period being left, and the
    // validation stores it in the current one.
    ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    T.SetPeriodeCourante(std::max(0, TabSet1->currentIndex()));
    setCursor(Qt::WaitCursor);
    edTitre->hide();
    dtpDate->hide();
    sgrChoixInfo->hide();
    AfficherPeriode();
    ServicesFenetres().ActualiserMenusTableau();
    // The bar is of use when the students do not all fit in the window, which is known once the
    // heights are set.
    ScrollBar1->setVisible(grNotes->VisibleRowCount() < grNotes->RowCount());
    unsetCursor();
}

// ---------------------------------------------------------------- layout and events

void TfmTableau::AjusterDisposition()
{
    // Places the controls from the window's size. The order counts, since many lines read a
    // position or width set just before: first the right panel, then the grids that end at it,
    // then the bottom panel and finally the heights.
    const int W = width();
    const int H = height();
    ScrollBar1->setVisible(grNotes->VisibleRowCount() < grNotes->RowCount());
    pnCoteDroit->move(W - grNoms->x() - pnCoteDroit->width(), pnCoteDroit->y());
    // At the design width of 738 the right panel goes to 738 - 2 - 119 = 617, so the marks get 617
    // - 192 - 1 = 424. The floor of 10 keeps a very small window from giving a negative size.
    grNotes->resize(std::max(10, pnCoteDroit->x() - grNotes->x() - 1), grNotes->height());
    grtitres->resize(std::max(10, pnCoteDroit->x() - grtitres->x() - 1), grtitres->height());
    Panel1->resize(pnCoteDroit->x() + grMoy->width() - 3, Panel1->height());
    pnBasEcran->resize(W - 2 * pnBasEcran->x(), pnBasEcran->height());
    ScrollBar1->move(grMoy->x() + grMoy->width(), ScrollBar1->y());
    grMoyG->move(pnCoteDroit->x() - pnBasEcran->x() - 1, grMoyG->y());
    ScrollBar4->move(grMoyG->x() + grMoyG->width() + 1, ScrollBar4->y());
    ScrollBar5->move(grMoyG->x() + 2, ScrollBar5->y());
    sbNotes->move(ScrollBar5->x() - sbNotes->width() - 1, sbNotes->y());
    grBas->resize(std::max(10, pnBasEcran->width() - grMoyG->width() - ScrollBar4->width() - grBas->x() - 3),
                  grBas->height());
    Panel2->resize(grMoyG->x() + grMoyG->width() + ScrollBar4->width(), Panel2->height());
    TabSet1->resize(std::max(10, pnBasEcran->width() - sbNotes->width() - ScrollBar5->width() - TabSet1->x() - 20),
                    TabSet1->height());
    pnBasEcran->move(pnBasEcran->x(), H - pnBasEcran->height() - grtitres->y());
    // At the design height of 415 this is 415 - 76 - 73 - 3 = 263. Names and marks share the
    // value, so that their rows stay side by side.
    const int hNotes = std::max(10, H - grNotes->y() - pnBasEcran->height() - grtitres->y());
    grNotes->resize(grNotes->width(), hNotes);
    grNoms->resize(grNoms->width(), hNotes);
    pnCoteDroit->resize(pnCoteDroit->width(), std::max(10, H - pnCoteDroit->y() - pnBasEcran->height() - 2));
    grMoy->resize(grMoy->width(), std::max(10, pnCoteDroit->height() - grMoy->y()));
    ScrollBar1->resize(ScrollBar1->width(), std::max(10, pnCoteDroit->height() - ScrollBar1->y()));
}

void TfmTableau::FormShow()
{
    edTitre->hide();
    ActiverVideos();
}

void TfmTableau::FormActivate()
{
    if (TableauOuvert)
        ServicesFenetres().DefinirContexteAide(
            ContexteAideTableau(TableauOuvert->GetTypeTableau(), ServicesFenetres().ContexteAideCourant()));
    AjusterDisposition();
}

void TfmTableau::showEvent(QShowEvent* Evenement)
{
    QWidget::showEvent(Evenement);
    // Size and place are set at the first showing alone; later ones keep what the user has chosen.
    if (premierAffichage_) {
        premierAffichage_ = false;
        // Placed in the middle of the main window's client area, 20 and 30
        // pixels short of it.
        if (auto* sous = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            if (QMdiArea* zone = sous->mdiArea()) {
                const QSize client = zone->viewport()->size();
                // The floors are the window's minimum size. A client area of 1000 by 700 gives 980
                // by 670, placed at 10 and 15.
                const QSize taille(std::max(530, client.width() - 20), std::max(320, client.height() - 30));
                sous->resize(taille);
                sous->move((client.width() - taille.width()) / 2, (client.height() - taille.height()) / 2);
            }
        }
        FormShow();
    }
    FormActivate();
}

void TfmTableau::changeEvent(QEvent* Evenement)
{
    QWidget::changeEvent(Evenement);
    // Qt sends this event when the window gains and when it loses activity; the second test keeps
    // the gain.
    if (Evenement->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfmTableau::resizeEvent(QResizeEvent* Evenement)
{
    QWidget::resizeEvent(Evenement);
    AjusterDisposition();
}

bool TfmTableau::eventFilter(QObject* Objet, QEvent* Evenement)
{
    const QEvent::Type t = Evenement->type();
    // Focus changes are observed and passed on. Names, results and their scroll bars switch
    // between whole rows and single cells.
    if (t == QEvent::FocusIn || t == QEvent::FocusOut) {
        const bool entre = t == QEvent::FocusIn;
        if (Objet == grNoms)
            entre ? grNomsEnter() : grNomsExit();
        else if (Objet == ScrollBar3)
            entre ? ScrollBar3Enter() : ScrollBar3Exit();
        else if (Objet == grMoy)
            entre ? grMoyEnter() : grMoyExit();
        else if (Objet == ScrollBar5)
            entre ? ScrollBar5Enter() : ScrollBar5Exit();
    }
    if (t == QEvent::MouseButtonRelease && Objet == grMoy->viewport()) {
        auto* souris = static_cast<QMouseEvent*>(Evenement);
        grMoyMouseUp(souris->button(), souris->position().toPoint().x(), souris->position().toPoint().y());
    }
    if (t == QEvent::KeyPress && Objet == dtpDate && dtpDateKeyDown(static_cast<QKeyEvent*>(Evenement)))
        return true;
    if (t == QEvent::KeyPress && Objet == sgrChoixInfo && sgrChoixInfoKeyDown(static_cast<QKeyEvent*>(Evenement)))
        return true;
    // TransmettreSouris sends an event back to the same viewport, which brings it here again. The
    // flag lets that second passage through to the grid.
    if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) && !sourisTransmise_
        && (Objet == grtitres->viewport() || Objet == grNotes->viewport() || Objet == grNoms->viewport()))
        return TransmettreSouris(Objet, Evenement);
    if (t == QEvent::KeyPress && !toucheTransmise_) {
        auto* cle = static_cast<QKeyEvent*>(Evenement);
        // The key-press handler is asked when the key-down handler has not used the key. True
        // stops the event before the grid sees it.
        if (Objet == grNotes && (grNotesKeyDown(cle) || grNotesKeyPress(cle)))
            return true;
        if (Objet == grBas && (grBasKeyDown(cle) || grBasKeyPress(cle)))
            return true;
        if (Objet == grMoyG && grMoyGKeyPress(cle))
            return true;
        if (Objet == grtitres && grtitresKeyDown(cle))
            return true;
    }
    // A key held down repeats its release as well; those are ignored, so the handler runs once
    // when the key is really let go.
    if (t == QEvent::KeyRelease && Objet == grNotes && !static_cast<QKeyEvent*>(Evenement)->isAutoRepeat())
        grNotesKeyUp(static_cast<QKeyEvent*>(Evenement));
    if (t == QEvent::KeyRelease && Objet == grBas && !static_cast<QKeyEvent*>(Evenement)->isAutoRepeat())
        grBasKeyUp(static_cast<QKeyEvent*>(Evenement));
    if (t == QEvent::KeyPress && !toucheTransmise_) {
        // A move by the keyboard carries the other grids along as a click
        // does; the grid moves first.
        const int touche = static_cast<QKeyEvent*>(Evenement)->key();
        const bool deplacement = touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_Left
                                 || touche == Qt::Key_Right || touche == Qt::Key_PageUp || touche == Qt::Key_PageDown
                                 || touche == Qt::Key_Home || touche == Qt::Key_End || touche == Qt::Key_Tab;
        if (deplacement && (Objet == grNotes || Objet == grBas || Objet == grMoy || Objet == grMoyG || Objet == grNoms)) {
            auto* grille = static_cast<TGrilleString*>(Objet);
            {
                // The event is delivered by hand while the flag is up, so the grid moves without
                // this block being entered again. The click handler called next then finds the new
                // position.
                QScopedValueRollback<bool> garde(toucheTransmise_, true);
                QCoreApplication::sendEvent(grille, Evenement);
            }
            if (grille == grNotes) {
                grNotesClick();
                // End brings the comments to the left edge.
                if (touche == Qt::Key_End)
                    grNotes->SetLeftCol(M());
            }
            else if (grille == grBas)
                grBasClick();
            else if (grille == grMoy)
                grMoyClick();
            else if (grille == grMoyG)
                grMoyGClick();
            else
                grNomsClick();
            // The grid has already had the key; letting it through would move the selection twice.
            return true;
        }
    }
    if (Objet == TabSet1 && t == QEvent::MouseButtonPress) {
        const int onglet = TabSet1->tabAt(static_cast<QMouseEvent*>(Evenement)->position().toPoint());
        bool permis = true;
        // The press comes before the tab bar changes tab, which leaves time to reset the row of
        // the detailed year.
        if (onglet >= 0 && onglet != TabSet1->currentIndex())
            TabSet1Change(onglet, permis);
        if (!permis)
            return true;
    }
    if (Objet == LabelNbEleves && t == QEvent::MouseButtonRelease) {
        auto* souris = static_cast<QMouseEvent*>(Evenement);
        if (souris->modifiers() & Qt::ControlModifier)
            DemanderIdListe();
    }
    return QWidget::eventFilter(Objet, Evenement);
}

// Treats right presses on titles, marks and names, and left releases on the titles. True means
// that the event is used up; false lets it go on to the grid.
bool TfmTableau::TransmettreSouris(QObject* Objet, QEvent* Evenement)
{
    auto* souris = static_cast<QMouseEvent*>(Evenement);
    const QPoint p = souris->position().toPoint();
    const bool appui = Evenement->type() == QEvent::MouseButtonPress;
    if (appui && souris->button() == Qt::RightButton) {
        if (Objet == grtitres->viewport()) {
            // The press is handled first, so that the menu prepared next refers to the column
            // under the pointer.
            grtitresMouseDown(Qt::RightButton, p.x(), p.y());
            mnContextTableauPopup();
            mnContextTableau->popup(souris->globalPosition().toPoint());
        } else if (Objet == grNotes->viewport()) {
            grNotesMouseDown(Qt::RightButton, p.x(), p.y());
            mnContextTableauPopup();
            mnContextTableau->popup(souris->globalPosition().toPoint());
        } else if (TableauOuvert && TableauOuvert->GetTypeTableau() == TypeTableau::SyntheseClasse) {
            grNomsMouseDown(Qt::RightButton, p.x(), p.y());
            mnContextEleve->popup(souris->globalPosition().toPoint());
        }
        // A right press is used up here even when no menu opens, as on the names of a table that
        // is no class synthesis.
        return true;
    }
    if (appui || Objet != grtitres->viewport() || souris->button() != Qt::LeftButton)
        return false;
    // The grid ends its drag (a move or a new width) before the release is
    // read.
    {
        QScopedValueRollback<bool> garde(sourisTransmise_, true);
        QCoreApplication::sendEvent(Objet, Evenement);
    }
    grtitresMouseUp(p.x(), p.y(), souris->modifiers());
    return true;
}

void TfmTableau::DemanderIdListe()
{
    // Changing the list number is reserved for access level 2. The box shown at the end is read at
    // closing time by FormCloseQuery.
    if (NiveauAcces != 2)
        return;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("Etes-vous sur  de modifier l'identifiant de la liste d'élèves de ce tableau ?"),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    Edit1->clear();
    Edit1->show();
    Edit1->setFocus();
}

// ---------------------------------------------------------------- saving and closing

bool TfmTableau::EnregistrerTableau(bool MajListe)
{
    // The title and the column count are refreshed whether or not the save succeeded; the caller
    // gets the result of the save.
    const bool ok = EnregistrerTableauCourant(MajListe);
    ActualiserApresEnregistrement();
    return ok;
}

void TfmTableau::ActualiserApresEnregistrement()
{
    if (!TableauOuvert)
        return;
    setWindowTitle(TableauOuvert->GetLibelleTableau());
    // The save widens the file to its widest period; the label shows the
    // columns of the period on screen, as the opening does.
    EcrireNombreColonnes(TableauOuvert->GetNombreColonnes(TableauOuvert->GetPeriodeCourante(), true));
}

bool TfmTableau::AppliquerIdListeEtEnregistrer()
{
    TGrilleTableau& T = *TableauOuvert;
    // The ids are noted before they are replaced, because a failed save has to put them back.
    const int classeAvant = T.GetIdClasse();
    const int rgpAvant = T.GetIdRegroupement();
    struct EntreeAvant
    {
        std::shared_ptr<TListTableaux> Entree;
        int32_t Rattachement;
        bool SurClasse;
    };
    std::vector<EntreeAvant> avant;
    if (idListeEnCours_) {
        const QString texte = Edit1->text().trimmed();
        const bool surClasse = AfficherMessage(TypeMessage::Confirmation, QStringLiteral("Ce numéro concerne une classe ?"),
                                               BoutonsMessage::OuiNon, this)
                               == ReponseMessage::Oui;
        int32_t id = 0;
        // An unknown number returns before anything has been altered, so there is nothing to
        // restore; the closing is given up.
        if (!LireIdListe(texte, surClasse, id)) {
            AfficherMessage(TypeMessage::Avertissement,
                            QStringLiteral("Action impossible : ") + texte
                                + (surClasse ? QStringLiteral(" n'est le numéro d'aucune classe.")
                                             : QStringLiteral(" n'est le numéro d'aucun regroupement.")),
                            BoutonsMessage::Ok, this);
            return false;
        }
        T.SetIdClasse(surClasse ? id : 0);
        T.SetIdRegroupement(surClasse ? 0 : id);
        if (TableauSelectionne) {
            for (const auto& entree : ListeTableaux) {
                // The entries of the selected table are changed along with the document. Each
                // one's former values are kept with a shared pointer, which keeps the entry alive
                // until it can be restored.
                if (entree->Id != TableauSelectionne->Id)
                    continue;
                avant.push_back({entree, entree->RattachementId, entree->SurClasse});
                entree->RattachementId = id;
                entree->SurClasse = surClasse;
            }
        }
    }
    if (EnregistrerTableau(true)) {
        if (idListeEnCours_)
            Edit1->hide();
        return true;
    }
    // The table stays open and changed; the student list typed stays in
    // its box to be applied by the next save.
    T.SetIdClasse(classeAvant);
    T.SetIdRegroupement(rgpAvant);
    for (const EntreeAvant& e : avant) {
        e.Entree->RattachementId = e.Rattachement;
        e.Entree->SurClasse = e.SurClasse;
    }
    TableauModifie = true;
    // The window stays open on this file, so the in-use mark is set again.
    if (ExisteFichier(cheminOuvert_))
        PoserMarqueUtilisation(cheminOuvert_);
    AfficherMessage(TypeMessage::Erreur,
                    QStringLiteral("Le tableau n'a pas été enregistré : la fenêtre reste ouverte et les modifications "
                                   "sont conservées."),
                    BoutonsMessage::Ok, this);
    return false;
}

bool TfmTableau::FormCloseQuery()
{
    if (!TableauOuvert)
        return true;
    TGrilleTableau& T = *TableauOuvert;
    const TypeTableau type = T.GetTypeTableau();
    // A new list number waits to be applied when its box is visible and holds something other than
    // blanks or "0".
    idListeEnCours_ = Edit1->isVisible() && !Edit1->text().trimmed().isEmpty() && Edit1->text().trimmed() != QStringLiteral("0");

    // Entries still being typed are finished before the decision, since they may set
    // TableauModifie.
    ValiderSaisieEnCours(SaisieEnCours, ColonneSaisie, LigneSaisie);
    if (edTitre->isVisible())
        FermerEditionTitre(true);

    // A user without the right to save loses the changes here, and no question about them follows.
    if (!DroitEnregistrementFermeture(type, NiveauAcces, Options.SaisieSynthesesNiveau1))
        TableauModifie = false;
    // True lets the window close. Cancelling the question or a save that fails gives false and
    // keeps it open; answering no drops the changes. Enregistrer saves without asking.
    switch (DeciderFermeture(type, NiveauAcces, Options.SaisieSynthesesNiveau1, DossierVerrouille, TableauModifie,
                             idListeEnCours_)) {
    case ActionFermeture::Rien:
        break;
    case ActionFermeture::Demander: {
        const ReponseMessage r = AfficherMessage(TypeMessage::Confirmation,
                                                 QStringLiteral("Voulez-vous enregistrer les modifications ? "),
                                                 BoutonsMessage::OuiNonAnnuler, this);
        if (r == ReponseMessage::Annuler)
            return false;
        if (r == ReponseMessage::Non) {
            TableauModifie = false;
            break;
        }
        if (!AppliquerIdListeEtEnregistrer())
            return false;
        break;
    }
    case ActionFermeture::Enregistrer:
        if (!AppliquerIdListeEtEnregistrer())
            return false;
        break;
    }
    return true;
}

// Releases what the opening took. closeEvent calls it once FormCloseQuery has agreed, so the
// document is either saved or given up by now.
void TfmTableau::FormClose()
{
    // The in-use mark goes from the file this window opened, whatever its
    // list entry became meanwhile, and from the document's current file.
    if (!cheminOuvert_.isEmpty() && ExisteFichier(cheminOuvert_))
        OterMarqueUtilisation(cheminOuvert_);
    // Other copies of this workstation may open it from now on.
    if (!cheminOuvert_.isEmpty())
        LacherVerrouTableau(cheminOuvert_);
    if (TableauOuvert) {
        TGrilleTableau& T = *TableauOuvert;
        const TypeTableau type = T.GetTypeTableau();
        const bool synthese = EstTypeSynthese(type);
        int32_t id = -1;
        try {
            id = GetIdTableauParNom(T.NomTableau, GetNumeroDossier(T.NomDossier, synthese), synthese);
        } catch (const ErreurFichierBase&) {
            // A list that cannot be read names no file: the closing goes on.
        }
        // A second mark is taken off when the document has moved to another file than the one
        // opened and its list entry is still found; id stays -1 if the list has no such table or
        // cannot be read.
        if (id != -1 && !T.Chemin.isEmpty() && T.Chemin != cheminOuvert_ && ExisteFichier(T.Chemin))
            OterMarqueUtilisation(T.Chemin);
        if (type == TypeTableau::SyntheseClasse)
            LibererSimulations();
        if (type == TypeTableau::Recapitulatif)
            LibererListe(&ListeCalculMoy);
    }
    TableauModifie = false;
    SaisieEnCours = 0;
    // From here on the window counts as gone for the windows it brings
    // back, though Qt deletes it only later.
    setProperty("fermee", true);
    ServicesFenetres().TableauFerme();
}

void TfmTableau::closeEvent(QCloseEvent* Evenement)
{
    if (!FormCloseQuery()) {
        Evenement->ignore();
        return;
    }
    FormClose();
    // The pointer is emptied if it still designates this window, since another one may have taken
    // its place. It is done before Qt deletes the window.
    if (fmTableau == this)
        fmTableau = nullptr;
    Evenement->accept();
}

} // namespace qv
