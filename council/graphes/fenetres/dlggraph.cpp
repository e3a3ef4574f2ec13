/*
 * Runs the modal chart window: it draws the chosen chart into an image, fills the legend panel to
 * match and lets the user change both. AfficherGraphe is the centre: it paints image_, has
 * legende_ prepared, copies it to the widgets and, if the window is hidden, opens it. Most
 * handlers store a control's state in Options and then call Redessiner, which does nothing while
 * the window is hidden. In the other direction FormShow and FormActivate bring the controls back
 * in line with Options, which other dialogs also change. Closing writes the settings.
 */
#include "council/graphes/fenetres/dlggraph.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "council/graphes/cadregraphe.h"
#include "printing/canevas.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// Set by the constructor and cleared by the destructor; it does not own the window.
TDlgGraph* DlgGraph = nullptr;

namespace {

// Legend rows: where the first one sits in the group box and the step.
constexpr int HautLignesLegende = 232;
constexpr int PasLignesLegende = 22;

// The label belongs to Parent, which deletes it. Its height of 18 matches the panels and swatches,
// so the pieces of a legend row line up.
QLabel* LibelleLegende(QWidget* Parent, const char* Nom, const QString& Texte, int X, int Y, int Largeur = 60)
{
    auto* l = new QLabel(Texte, Parent);
    l->setObjectName(QString::fromLatin1(Nom));
    l->setGeometry(X, Y, Largeur, 18);
    return l;
}

// A read-only panel that shows a text, as the averages and the row captions.
QLabel* PanneauTexte(QWidget* Parent, const QString& Nom, int X, int Y, int Largeur)
{
    auto* p = new QLabel(Parent);
    p->setObjectName(Nom);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignCenter);
    p->setGeometry(X, Y, Largeur, 18);
    return p;
}

QFrame* PastilleCouleur(QWidget* Parent, const QString& Nom, int X, int Y)
{
    auto* p = new QFrame(Parent);
    p->setObjectName(Nom);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    // Without this the palette's Window colour set by Colorer would not be painted, and the swatch
    // would show its parent's background.
    p->setAutoFillBackground(true);
    p->setGeometry(X, Y, 22, 18);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

} // namespace

TDlgGraph::TDlgGraph(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgGraph"));
    setWindowTitle(QStringLiteral("Graphique"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(762, 524);
    ChoisirCouleur = [](TColor Initiale, QWidget* Parent) -> std::optional<TColor> {
        const QColor choisie = QColorDialog::getColor(VersQColor(Initiale), Parent, QString(),
                                                      QColorDialog::DontUseNativeDialog);
        // A cancelled dialog gives an invalid QColor, turned here into an empty optional so that
        // the caller can tell it from a real choice such as black.
        if (!choisie.isValid())
            return std::nullopt;
        return DepuisQColor(choisie);
    };
    CreerComposants();
    // Opens as large as the screen's free area, but never under the minimum size, even on a
    // smaller screen.
    if (const QScreen* ecran = screen())
        resize(ecran->availableGeometry().size().expandedTo(minimumSize()));
    DlgGraph = this;
}

TDlgGraph::~TDlgGraph()
{
    // A window destroyed after a newer one was created must not clear the pointer to the newer
    // one.
    if (DlgGraph == this)
        DlgGraph = nullptr;
}

// Called once, by the constructor. Legend widgets sit at fixed places in gbLegende, while the
// toolbar, the panel and the image are held by layouts, so that only the image stretches with the
// window. The widgets have Qt parents, which delete them.
void TDlgGraph::CreerComposants()
{
    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto bouton = [this](const char* Nom, const QString& Texte, const QString& Bulle, QStyle::StandardPixmap Image) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(Nom));
        b->setText(Texte);
        b->setToolTip(Bulle);
        b->setIcon(style()->standardIcon(Image));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        ToolBar1->addWidget(b);
        return b;
    };
    bImprimer = bouton("bImprimer", QStringLiteral("&Imprimer"), QStringLiteral("Imprimer"), QStyle::SP_FileIcon);
    bPrecedent = bouton("bPrecedent", QStringLiteral("&Précédent"), QStringLiteral("Elève précédent"),
                        QStyle::SP_ArrowBack);
    bSuivant = bouton("bSuivant", QStringLiteral("&Suivant"), QStringLiteral("Elève suivant"), QStyle::SP_ArrowForward);
    ToolBar1->addSeparator();
    cbAffLegende = new QCheckBox(QStringLiteral("Afficher la légende"), ToolBar1);
    cbAffLegende->setObjectName(QStringLiteral("cbAffLegende"));
    ToolBar1->addWidget(cbAffLegende);
    cbaffPeriode = new QCheckBox(QStringLiteral("Ajouter les périodes précédentes"), ToolBar1);
    cbaffPeriode->setObjectName(QStringLiteral("cbaffPeriode"));
    ToolBar1->addWidget(cbaffPeriode);
    principal->addWidget(ToolBar1);

    auto* corps = new QHBoxLayout;
    corps->setContentsMargins(0, 0, 0, 0);
    corps->setSpacing(0);
    principal->addLayout(corps, 1);

    pnlegende = new QFrame(this);
    pnlegende->setObjectName(QStringLiteral("pnlegende"));
    pnlegende->setFixedWidth(137);
    corps->addWidget(pnlegende);
    gbLegende = new QGroupBox(QStringLiteral(" Légende "), pnlegende);
    gbLegende->setObjectName(QStringLiteral("gbLegende"));
    gbLegende->setGeometry(2, 2, 133, 470);

    QWidget* g = gbLegende;
    lbMoyG = LibelleLegende(g, "lbMoyG", QStringLiteral("Moyenne générale"), 8, 20, 120);
    lbClaMoy = LibelleLegende(g, "lbClaMoy", QStringLiteral("Classe"), 8, 42, 45);
    pnClaMoy = PanneauTexte(g, QStringLiteral("pnClaMoy"), 55, 42, 70);
    lbElMoy = LibelleLegende(g, "lbElMoy", QStringLiteral("Elève"), 8, 64, 45);
    pnElMoy = PanneauTexte(g, QStringLiteral("pnElMoy"), 55, 64, 70);
    pnEl = PastilleCouleur(g, QStringLiteral("pnEl"), 8, 96);
    lbEl = LibelleLegende(g, "lbEl", QStringLiteral("Elève"), 36, 96);
    pnCla = PastilleCouleur(g, QStringLiteral("pnCla"), 8, 118);
    lbCla = LibelleLegende(g, "lbCla", QStringLiteral("Classe"), 36, 118);
    pnNotes = PastilleCouleur(g, QStringLiteral("pnNotes"), 8, 140);
    lbNotes = LibelleLegende(g, "lbNotes", QStringLiteral("Notes"), 36, 140);
    lbDisque = LibelleLegende(g, "lbDisque", QStringLiteral("Disque"), 8, 166, 40);
    pnCoulDisque = PastilleCouleur(g, QStringLiteral("pnCoulDisque"), 48, 166);
    edDisque = new QLineEdit(QStringLiteral("10"), g);
    edDisque->setObjectName(QStringLiteral("edDisque"));
    edDisque->setReadOnly(true);
    edDisque->setGeometry(74, 165, 28, 20);
    udDisque = new QSpinBox(g);
    udDisque->setObjectName(QStringLiteral("udDisque"));
    udDisque->setRange(1, 20);
    udDisque->setValue(10);
    udDisque->setGeometry(102, 165, 24, 20);
    // The bar and histogram buttons start at the same height, 166, as the disk row.
    // AppliquerLegende shows each set by its own flag, DisqueVisible or BarresVisibles.
    rbBarre = new QRadioButton(QStringLiteral("Barres"), g);
    rbBarre->setObjectName(QStringLiteral("rbBarre"));
    rbBarre->setGeometry(8, 166, 110, 18);
    rbHist = new QRadioButton(QStringLiteral("Histogramme"), g);
    rbHist->setObjectName(QStringLiteral("rbHist"));
    rbHist->setGeometry(8, 188, 110, 18);
    rbHist->setChecked(true);
    lbNiveaux = LibelleLegende(g, "lbNiveaux", QStringLiteral("Niveaux"), 8, 210, 110);
    // The three name tables run in step: entry k names the label, the swatch and the text of row
    // k, the same k as in legende_.Lignes and in PastilleDblClick.
    static const char* const libelles[10] = {"lbnivA", "lbnivB", "lbnivC1", "lbnivC2", "lbnivD",
                                             "lbnivE", "lbper7", "lbper8", "lbper9", "lbPer10"};
    static const char* const pastilles[10] = {"pnCoulNivA", "pnCoulNivB", "pnCoulNivC1", "pnCoulNivC2", "pnCoulNivD",
                                              "pnCoulNivE", "pnCoulPer7", "pnCoulPer8", "pnCoulPer9", "pnCoulPer10"};
    static const char* const textes[10] = {"pnNivA", "pnNivB", "pnNivC1", "pnNivC2", "pnNivD",
                                           "pnNivE", "pnPer7", "pnPer8", "pnPer9", "pnPer10"};
    for (std::size_t k = 0; k < 10; ++k) {
        // Rows are 22 apart: row 0 is at 232 and row 9 at 232 + 198 = 430, ending at 448, inside
        // the box's height of 470.
        const int y = HautLignesLegende + PasLignesLegende * int(k);
        LibellesLignes[k] = LibelleLegende(g, libelles[k], QString(), 4, y, 20);
        CouleursLignes[k] = PastilleCouleur(g, QString::fromLatin1(pastilles[k]), 24, y);
        TextesLignes[k] = PanneauTexte(g, QString::fromLatin1(textes[k]), 53, y, 75);
        // QFrame has no double-click signal, so the swatches are watched through eventFilter.
        CouleursLignes[k]->installEventFilter(this);
    }
    for (QFrame* p : {pnEl, pnCla, pnNotes, pnCoulDisque})
        p->installEventFilter(this);

    pnImage = new QFrame(this);
    pnImage->setObjectName(QStringLiteral("pnImage"));
    auto* disposition = new QVBoxLayout(pnImage);
    disposition->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(pnImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label must not take its size from the pixmap. Otherwise each chart drawn would become
    // the smallest size the window could shrink to, and a new pixmap could set off another resize
    // and redraw.
    Image1->setMinimumSize(1, 1);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    disposition->addWidget(Image1);
    Image1->installEventFilter(this);
    corps->addWidget(pnImage, 1);

    // Connected last, after the first setValue and setChecked calls, so that the starting values
    // 10 and histogram run no handler and do not overwrite Options.
    connect(bImprimer, &QToolButton::clicked, this, &TDlgGraph::bImprimerClick);
    connect(bPrecedent, &QToolButton::clicked, this, &TDlgGraph::bPrecedentClick);
    connect(bSuivant, &QToolButton::clicked, this, &TDlgGraph::bSuivantClick);
    // A state set from code runs the handler when it changes, as the show
    // and activation settings rely on.
    connect(cbAffLegende, &QCheckBox::toggled, this, &TDlgGraph::cbAffLegendeClick);
    // Also runs when FormShow or FormActivate changes the box, but not when the state set is the
    // one it already has.
    connect(cbaffPeriode, &QCheckBox::toggled, this, &TDlgGraph::cbaffPeriodeClick);
    // Choosing one radio button toggles both. Only the one that becomes checked acts, so one
    // choice gives one change of Options and one redraw.
    connect(rbBarre, &QRadioButton::toggled, this, [this](bool Coche) {
        if (Coche)
            rbBarreClick();
    });
    connect(rbHist, &QRadioButton::toggled, this, [this](bool Coche) {
        if (Coche)
            rbHistClick();
    });
    connect(udDisque, &QSpinBox::valueChanged, this, [this](int Valeur) {
        // The text comes first because udDisqueClick reads the radius from edDisque, not from the
        // spin box.
        edDisque->setText(QString::number(Valeur));
        udDisqueClick();
    });
}

void TDlgGraph::DefinirTailleImage(const QSize& Taille)
{
    tailleImage_ = Taille;
}

void TDlgGraph::Colorer(QFrame* Pastille, TColor Couleur)
{
    // The exact TColor is kept as a property beside the palette, so CouleurDe gives back the value
    // that was set without converting a QColor.
    Pastille->setProperty("couleur", Couleur);
    QPalette palette = Pastille->palette();
    palette.setColor(QPalette::Window, VersQColor(Couleur));
    Pastille->setPalette(palette);
}

TColor TDlgGraph::CouleurDe(const QFrame* Pastille)
{
    // A swatch that Colorer has not yet touched has no such property, and the value read is then
    // 0.
    return Pastille->property("couleur").toInt();
}

// Copies legende_ to the panel. Visibility is written both ways on each call, so a widget hidden
// for one chart kind comes back for the next. FormActivate later relies on these flags to know
// which controls apply.
void TDlgGraph::AppliquerLegende()
{
    const TEtatLegendeGraphe& e = legende_;
    pnElMoy->setText(e.MoyenneEleve);
    pnClaMoy->setText(e.MoyenneClasse);
    pnEl->setVisible(e.EleveVisible);
    lbEl->setVisible(e.EleveVisible);
    lbCla->setVisible(e.ClasseVisible);
    pnCla->setVisible(e.ClasseVisible);
    pnElMoy->setVisible(e.MoyenneEleveVisible);
    lbElMoy->setVisible(e.MoyenneEleveVisible);
    pnNotes->setVisible(e.NotesVisible);
    lbNotes->setVisible(e.NotesVisible);
    // The element type is spelt out because the four widgets are of different classes, and a plain
    // braced list would give the compiler no common type.
    for (QWidget* w : std::initializer_list<QWidget*>{lbDisque, pnCoulDisque, udDisque, edDisque})
        w->setVisible(e.DisqueVisible);
    rbHist->setVisible(e.BarresVisibles);
    rbBarre->setVisible(e.BarresVisibles);
    Colorer(pnEl, e.CouleurEleve);
    Colorer(pnCla, e.CouleurClasse);
    Colorer(pnNotes, e.CouleurNotes);
    Colorer(pnCoulDisque, e.CouleurDisque);
    lbNiveaux->setText(e.TitreNiveaux);
    lbNiveaux->setVisible(e.TitreNiveauxVisible);
    for (std::size_t k = 0; k < 10; ++k) {
        const TLigneLegendeGraphe& l = e.Lignes[k];
        LibellesLignes[k]->setText(l.Libelle);
        LibellesLignes[k]->setVisible(l.LibelleVisible);
        Colorer(CouleursLignes[k], l.Couleur);
        CouleursLignes[k]->setVisible(l.CouleurVisible);
        TextesLignes[k]->setText(l.Texte);
        TextesLignes[k]->setAlignment(l.TexteCentre ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // Only the horizontal place changes with the chart kind; the row's height was fixed in
        // CreerComposants.
        TextesLignes[k]->move(l.GaucheTexte, TextesLignes[k]->y());
        TextesLignes[k]->setVisible(l.TexteVisible);
    }
}

// Draws, then either refreshes the visible window or opens it and waits. The function's try covers
// the whole body: a file error raised while drawing skips the rest, so the old pixmap stays on
// screen and a hidden window is not opened.
void TDlgGraph::AfficherGraphe()
try {
    // The student kinds are tested as one unbroken range, so their constants must stay
    // consecutive. The result enables the previous and next buttons and picks the title.
    const bool eleve = TypeGraphe >= GrapheProfilEleve && TypeGraphe <= GrapheProfilCompare;
    bPrecedent->setEnabled(eleve);
    bSuivant->setEnabled(eleve);

    // A fresh white picture of the image's size for every drawing.
    QSize taille = isVisible() && Image1->width() > 1 ? Image1->size() : tailleImage_;
    // Reached while hidden if DefinirTailleImage was not called: a default QSize is -1 by -1,
    // which counts as empty, and 800 by 600 is used.
    if (taille.isEmpty())
        taille = QSize(800, 600);
    image_ = QImage(taille, QImage::Format_RGB32);
    image_.fill(Qt::white);

    if (TableauOuvert) {
        TGrilleTableau& tableau = *TableauOuvert;
        // The names grid's current row when the table window exists, else the row kept here.
        const int ligneNoms = fmTableau ? fmTableau->grNoms->Row() : LigneEleve;
        setWindowTitle(LibelleGraphe(TypeGraphe));
        {
            // The inner block ends the painter before image_ is read for the pixmap; a QImage
            // should not be copied or replaced while a painter is active on it.
            QPainter peintre(&image_);
            TCanevas canevas(peintre);
            canevas.SetPolice(Options.PoliceImpression);
            canevas.SetTaillePolice(8);
            // The detailed profile follows the names grid; the other kinds use LigneEleve, which
            // FormShow and DeplacerEleve set.
            const int ligne = TypeGraphe == GrapheProfilDetaille ? ligneNoms : LigneEleve;
            DessinerGraphe(TypeGraphe, taille, canevas, ligne, eleve ? TitreEleve : TitreClasse, tableau, false);
        }
        PreparerLegendeGraphe(legende_, TypeGraphe, cbaffPeriode->isChecked(), tableau, ligneNoms);
        AppliquerLegende();
    }
    Image1->setPixmap(QPixmap::fromImage(image_));

    // exec returns only when the window closes. Meanwhile showEvent calls back here through
    // Redessiner, but the window is visible by then, so that inner call takes the update branch
    // and does not start a second modal loop.
    if (isVisible())
        update();
    else
        exec();
} catch (const ErreurFichierBase& erreur) {
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

void TDlgGraph::Redessiner()
{
    // Without this test, a control changed from code while the window is hidden would reach exec
    // and open it.
    if (isVisible())
        AfficherGraphe();
}

void TDlgGraph::cbAffLegendeClick()
{
    // Hiding the panel gives its 137 pixels to the image once the layout is redone; the resize
    // seen by eventFilter then redraws the chart at the new width.
    pnlegende->setVisible(cbAffLegende->isChecked());
    Options.AfficherLegende = cbAffLegende->isChecked();
    Redessiner();
}

void TDlgGraph::cbaffPeriodeClick()
{
    Options.AfficherPeriodes = cbaffPeriode->isChecked();
    Redessiner();
}

void TDlgGraph::udDisqueClick()
{
    Options.RayonDisque() = ConvertirEnEntier(edDisque->text());
    Redessiner();
}

void TDlgGraph::rbBarreClick()
{
    Options.GraphBarres = rbBarre->isChecked();
    Redessiner();
}

void TDlgGraph::rbHistClick()
{
    Options.GraphBarres = !rbHist->isChecked();
    Redessiner();
}

// Moves by Pas rows from the names grid's current row, not from LigneEleve, so it follows a choice
// made in the table window.
void TDlgGraph::DeplacerEleve(int Pas)
{
    if (!fmTableau || !TableauOuvert)
        return;
    TGrilleTableau& tableau = *TableauOuvert;
    const int ligne = fmTableau->grNoms->Row();
    const int nouvelle = ligne + Pas;
    // Stops at both ends without wrapping. With 25 students the rows are 0 to 24: from row 24 a
    // step of 1 gives 25, and nothing changes.
    if (nouvelle < 0 || nouvelle > tableau.GetNombreLignesEleves() - 1)
        return;
    fmTableau->grNoms->SetRow(nouvelle);
    // The click handler is called directly after the row is set, as a click on that name would do.
    fmTableau->grNomsClick();
    LigneEleve = nouvelle;
    // The title must be rebuilt before the redraw, because AfficherGraphe uses TitreEleve as it
    // stands.
    GetTitreGraphe(tableau, tableau.GetPeriodeCourante(), TypeGraphe, fmTableau->grNoms->Cells(1, nouvelle),
                   fmTableau->grNoms->Cells(0, nouvelle), TitreEleve);
    AfficherGraphe();
}

void TDlgGraph::bSuivantClick()
{
    DeplacerEleve(1);
}

void TDlgGraph::bPrecedentClick()
{
    DeplacerEleve(-1);
}

void TDlgGraph::bImprimerClick()
{
    ServicesFenetres().ImprimerGraphique(TypeGraphe, this);
    // Redraws on return, so the image follows Options as they are after the print dialog.
    Redessiner();
}

void TDlgGraph::OptionsClick()
{
    ServicesFenetres().AfficherOptionsGraphiques(this);
    Redessiner();
}

// Finds which entry of CouleursGraphiques the swatch stands for, asks for a colour, stores it and
// redraws. The same swatch can stand for different entries, since the index depends on the chart
// kind, the period and the previous-periods box.
void TDlgGraph::PastilleDblClick(QFrame* Pastille)
{
    const int p = TableauOuvert ? TableauOuvert->GetPeriodeCourante() : 0;
    const bool periodes = cbaffPeriode->isChecked();
    // -1 means that no stored colour matches; nothing is then written to Options.
    int indice = -1;
    if (Pastille == pnEl)
        indice = IndiceCouleurPastille(TypeGraphe, PastilleGraphe::Eleve, 0, p, periodes);
    else if (Pastille == pnCla)
        indice = IndiceCouleurPastille(TypeGraphe, PastilleGraphe::Classe, 0, p, periodes);
    else if (Pastille == pnNotes)
        indice = IndiceCouleurPastille(TypeGraphe, PastilleGraphe::Notes, 0, p, periodes);
    else if (Pastille == pnCoulDisque)
        indice = IndiceCouleurPastille(TypeGraphe, PastilleGraphe::Disque, 0, p, periodes);
    else
        for (int k = 0; k < 10; ++k)
            if (Pastille == CouleursLignes[std::size_t(k)])
                indice = IndiceCouleurPastille(TypeGraphe, PastilleGraphe::Ligne, k, p, periodes);
    // On cancel the swatch keeps its colour, so the write below puts back the colour it already
    // showed.
    if (const std::optional<TColor> choisie = ChoisirCouleur(CouleurDe(Pastille), this))
        Colorer(Pastille, *choisie);
    if (indice >= 0)
        Options.CouleursGraphiques[std::size_t(indice)] = CouleurDe(Pastille);
    Redessiner();
}

void TDlgGraph::FormShow()
{
    cbAffLegende->setChecked(Options.AfficherLegende);
    cbaffPeriode->setChecked(false);
    edDisque->setText(QString::number(Options.RayonDisque()));
    pnlegende->setVisible(Options.AfficherLegende);
    // The student may have changed in the table window since the last showing, so the row is read
    // again.
    if (fmTableau)
        LigneEleve = fmTableau->grNoms->Row();
    const int p = TableauOuvert ? TableauOuvert->GetPeriodeCourante() : 0;
    // Has to be settled before FormActivate, which sets this box from Options only if it is not
    // hidden.
    cbaffPeriode->setVisible(PeriodesPrecedentesProposees(TypeGraphe, p));
}

void TDlgGraph::FormActivate()
{
    // A control's own visibility: the legend panel may hide them all.
    if (!cbAffLegende->isHidden())
        cbAffLegende->setChecked(Options.AfficherLegende);
    if (!rbBarre->isHidden())
        rbBarre->setChecked(Options.GraphBarres);
    // Qt does not let the checked button of an exclusive group be unchecked, so the line for
    // rbBarre cannot by itself return to the histogram; checking rbHist here does.
    if (!rbHist->isHidden())
        rbHist->setChecked(!Options.GraphBarres);
    if (!cbaffPeriode->isHidden())
        cbaffPeriode->setChecked(Options.AfficherPeriodes);
    if (!edDisque->isHidden()) {
        edDisque->setText(QString::number(Options.RayonDisque()));
        // Unblocked, the clamped value would go back into Options. With a radius of 25 the field
        // shows 25 and the spin box 20, and Options keeps 25 until the user moves the spin box.
        const QSignalBlocker bloque(udDisque);
        udDisque->setValue(std::clamp(Options.RayonDisque(), 1, 20));
    }
}

void TDlgGraph::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A restore from the minimised state is no new showing; it is an
    // activation all the same.
    if (!Evenement->spontaneous())
        FormShow();
    FormActivate();
    // Drawn before the window showed, the chart took the main window's
    // client area, larger than the image: the right and bottom of the
    // chart were cut. Now the image has its own size.
    Redessiner();
}

bool TDlgGraph::event(QEvent* Evenement)
{
    // Coming back from another window may mean changed options. A box or radio button whose state
    // differs redraws through its handler, and the event still goes on to QDialog.
    if (Evenement->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QDialog::event(Evenement);
}

void TDlgGraph::done(int Resultat)
{
    // Every chart option and colour changed here reaches the file, even
    // when nothing changed.
    EnregistrerParametresGeneraux();
    // Comes after the settings are written: it hides the window and ends the exec loop that
    // AfficherGraphe is waiting in.
    QDialog::done(Resultat);
}

bool TDlgGraph::eventFilter(QObject* Objet, QEvent* Evenement)
{
    // The legend shown or hidden, the window resized: the chart fills the
    // image it now has, rather than be cut or leave a margin.
    if (Objet == Image1 && Evenement->type() == QEvent::Resize) {
        // Image1 already has its new size here, so AfficherGraphe draws at that size. Returning
        // false lets the label handle the resize as well.
        Redessiner();
        return false;
    }
    if (Evenement->type() == QEvent::MouseButtonDblClick)
        if (auto* pastille = qobject_cast<QFrame*>(Objet)) {
            PastilleDblClick(pastille);
            return true;
        }
    return QDialog::eventFilter(Objet, Evenement);
}

} // namespace qv
