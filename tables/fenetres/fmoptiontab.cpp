/*
 * Edits the display options and the calculation coefficients of the open table, TableauOuvert, in
 * a modal two-page dialog. Each non-spontaneous show runs FormShow, which fills the widgets from
 * the table while remplissage_ silences the change handlers. Display choices stay in the widgets
 * until Button1Click gathers them into a ValeursOptionTab and applies it, except the exam colour,
 * which is written to the table at once. The coefficients page has its own path:
 * RemplirTableauCoefficients fills a grid, edTitre is laid over one cell at a time, and
 * btnEnregistrerClick reads the grid back and saves it.
 */
#include "tables/fenetres/fmoptiontab.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "tables/cascalcul.h"
#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/optiontab.h"
#include "tables/saisienotes.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace qv {

// The dialog deletes itself on close, and QPointer then turns null, so other code can test this
// variable instead of holding a dangling pointer.
QPointer<TfmOptionTab> fmOptionTab;

namespace {

constexpr TColor kVert = 0x008000;
constexpr TColor kBordeaux = 0x000080;
constexpr int kHauteurLigneCoeff = 18;
constexpr int kLargeurColonneCoeff = 48;
// These two words are data as well as display: btnEnregistrerClick decides whether a case is
// active by comparing the cell text with kOui. Text written to the grid and text compared on
// saving must stay the same.
const QString kOui = QStringLiteral("oui");
const QString kNon = QStringLiteral("non");
const QString kEcritureCalcul =
    QStringLiteral("Erreur à l'enregistrement du fichier de calcul des moyennes (calcul.)  : ");
const QString kLectureCalcul = QStringLiteral("Erreur dans la lecture du fichier de calcul des moyennes (calcul.)  : ");

// The grey of the cells a case leaves out, drawn by the program.
QPixmap DessinerBitmapGris()
{
    QPixmap image(kLargeurColonneCoeff, kHauteurLigneCoeff);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter peintre(&image);
    peintre.setPen(QColor(0xA0, 0xA0, 0xA0));
    // Each line climbs 18 pixels while moving 18 to the right, so starting at x = 0 would leave
    // the upper left corner bare. The first one, from (-18, 18) to (0, 0), only touches that
    // corner, and the following ones fill it at steps of 4.
    for (int x = -kHauteurLigneCoeff; x < kLargeurColonneCoeff; x += 4)
        peintre.drawLine(x, kHauteurLigneCoeff, x + kHauteurLigneCoeff, 0);
    return image;
}

QCheckBox* NouvelleCase(QWidget* Parent, const char* Nom, const QString& Texte)
{
    auto* c = new QCheckBox(Texte, Parent);
    c->setObjectName(QString::fromLatin1(Nom));
    return c;
}

} // namespace

TfmOptionTab::TfmOptionTab(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmOptionTab"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    // Every close() in this class therefore ends the object's life; nothing may count on the
    // widgets or their contents afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BitmapGris = DessinerBitmapGris();
    // The colour choice goes through a replaceable function. This default returns no value when
    // the colour dialog is cancelled, which pnCoulExamClick takes as keeping the current colour.
    ChoisirCouleur = [](TColor Initiale, QWidget* Parent) -> std::optional<TColor> {
        const QColor choisie = QColorDialog::getColor(VersQColor(Initiale), Parent);
        if (!choisie.isValid())
            return std::nullopt;
        return DepuisQColor(choisie);
    };

    auto* colonne = new QVBoxLayout(this);
    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    colonne->addWidget(pcOptions);
    CreerPageAffichage();
    CreerPageCoefficients();

    auto* boutons = new QHBoxLayout;
    wbxAide = AjouterBoutonAide(this, boutons);
    wbxvideo = new QToolButton(this);
    wbxvideo->setObjectName(QStringLiteral("wbxvideo"));
    wbxvideo->setText(QStringLiteral("Vidéos"));
    wbxvideo->setToolTip(QStringLiteral("Exemples en vidéo"));
    mnVideos = new QMenu(this);
    mnVideos->setObjectName(QStringLiteral("mnVideos"));
    mnVideos->addAction(QStringLiteral("Neutraliser les notes les plus basses"), this,
                        [] { ServicesFenetres().LancerVideo(8); });
    mnVideos->addAction(QStringLiteral("Figer les titres"), this, [] { ServicesFenetres().LancerVideo(9); });
    connect(wbxvideo, &QToolButton::clicked, this,
            [this] { mnVideos->popup(mapToGlobal(QPoint(wbxvideo->x() + 10, wbxvideo->y() + 10))); });
    boutons->addWidget(wbxvideo);
    btnIdem = new QPushButton(QStringLiteral("Idem pour..."), this);
    btnIdem->setObjectName(QStringLiteral("btnIdem"));
    btnIdem->hide();
    boutons->addWidget(btnIdem);
    boutons->addStretch();
    Button1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    btnannuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                                 this);
    btnannuler->setObjectName(QStringLiteral("btnannuler"));
    boutons->addWidget(Button1);
    boutons->addWidget(btnannuler);
    colonne->addLayout(boutons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(btnannuler, &QPushButton::clicked, this, [this] { btnannulerClick(); });
    // Connected after both pages were added, so the page change caused by the first addTab does
    // not reach it. The flag covers FormShow, which selects a page itself.
    connect(pcOptions, &QTabWidget::currentChanged, this, [this] {
        if (!remplissage_)
            pcOptionsChange();
    });
    fmOptionTab = this;
}

TfmOptionTab::~TfmOptionTab() = default;

void TfmOptionTab::CreerPageAffichage()
{
    tsAffichage = new QWidget;
    tsAffichage->setObjectName(QStringLiteral("tsAffichage"));
    pcOptions->addTab(tsAffichage, QStringLiteral("Affichage"));
    auto* page = new QGridLayout(tsAffichage);

    auto* cases = new QVBoxLayout;
    chkbAfficherRangs = NouvelleCase(tsAffichage, "chkbAfficherRangs", QStringLiteral("Les rangs"));
    cbGriserLignes = NouvelleCase(tsAffichage, "cbGriserLignes", QStringLiteral("Griser un élève sur 2"));
    cbNeutraliser = NouvelleCase(tsAffichage, "cbNeutraliser",
                                 QStringLiteral("Neutraliser les notes les plus basses de la période sélectionnée."));
    cbFigerTitres = NouvelleCase(tsAffichage, "cbFigerTitres", QStringLiteral("Figer les titres"));
    chkbAfficherAnneeDetaillee =
        NouvelleCase(tsAffichage, "chkbAfficherAnneeDetaillee", QStringLiteral("Le détail de l'année"));
    cbAjoutExamdsAnnee = NouvelleCase(
        tsAffichage, "cbAjoutExamdsAnnee",
        QStringLiteral("Prendre en compte les examens dans le calcul de la moyenne annuelle."));
    cbMasqElSuppr = NouvelleCase(tsAffichage, "cbMasqElSuppr", QStringLiteral("Masquer les élèves supprimés"));
    cbActiverControleAppr =
        NouvelleCase(tsAffichage, "cbActiverControleAppr", QStringLiteral("Activer le contrôle des appréciations"));
    for (QCheckBox* c : {chkbAfficherRangs, cbGriserLignes, cbNeutraliser, cbFigerTitres, chkbAfficherAnneeDetaillee,
                         cbAjoutExamdsAnnee, cbMasqElSuppr, cbActiverControleAppr})
        cases->addWidget(c);

    auto* couleur = new QHBoxLayout;
    lbCoulExam = new QLabel(QStringLiteral("Couleur des périodes \"Examen\" et \"Simulation\"."), tsAffichage);
    lbCoulExam->setObjectName(QStringLiteral("lbCoulExam"));
    pnCoulExam = new QFrame(tsAffichage);
    pnCoulExam->setObjectName(QStringLiteral("pnCoulExam"));
    pnCoulExam->setFrameShape(QFrame::Panel);
    pnCoulExam->setFrameShadow(QFrame::Sunken);
    pnCoulExam->setFixedSize(40, 20);
    pnCoulExam->setAutoFillBackground(true);
    pnCoulExam->setCursor(Qt::PointingHandCursor);
    // A QFrame has no click signal, so eventFilter watches for the mouse release on this panel and
    // calls pnCoulExamClick.
    pnCoulExam->installEventFilter(this);
    cbCoulDef = NouvelleCase(tsAffichage, "cbCoulDef", QStringLiteral("Par défaut"));
    couleur->addWidget(lbCoulExam);
    couleur->addWidget(pnCoulExam);
    couleur->addWidget(cbCoulDef);
    couleur->addStretch();
    cases->addLayout(couleur);
    cases->addStretch();
    page->addLayout(cases, 0, 0, 2, 1);

    auto* seuils = new QGroupBox(QStringLiteral(" Seuils des niveaux "), tsAffichage);
    seuils->setObjectName(QStringLiteral("gbSeuils"));
    auto* grilleSeuils = new QGridLayout(seuils);
    const char* const noms[] = {"edSeuilA", "edSeuilB", "edSeuilCplus", "edSeuilCmoins", "edSeuilD", "edSeuilE"};
    const QString libelles[] = {QStringLiteral("A"),   QStringLiteral("B"), QStringLiteral("C +"),
                                QStringLiteral("C -"), QStringLiteral("D"), QStringLiteral("E")};
    for (int i = 0; i < 6; ++i) {
        auto* edition = new QSpinBox(seuils);
        edition->setObjectName(QString::fromLatin1(noms[i]));
        // The table keeps each threshold in a byte: typing beyond the range
        // is refused here, and the store clamps what gets through.
        edition->setRange(kSeuilMin, kSeuilMax);
        edSeuils[size_t(i)] = edition;
        grilleSeuils->addWidget(new QLabel(libelles[i], seuils), i, 0);
        grilleSeuils->addWidget(edition, i, 1);
        // valueChanged also fires when the program sets a value. The flag keeps FormShow and
        // chkbSeuilsParDefautClick from triggering udSeuilAClick while only some of the six
        // thresholds are in place.
        connect(edition, &QSpinBox::valueChanged, this, [this] {
            if (!remplissage_)
                udSeuilAClick();
        });
    }
    chkbSeuilsParDefaut = NouvelleCase(seuils, "chkbSeuilsParDefaut", QStringLiteral("Par défaut"));
    grilleSeuils->addWidget(chkbSeuilsParDefaut, 6, 0, 1, 2);
    page->addWidget(seuils, 0, 1);

    auto* precision = new QGroupBox(QStringLiteral(" Précision des notes "), tsAffichage);
    precision->setObjectName(QStringLiteral("gbPrecision"));
    auto* listePrecision = new QVBoxLayout(precision);
    const QString pas[] = {QStringLiteral("à 1 près"), QStringLiteral("à 0,5 près"), QStringLiteral("à 0,25 près"),
                           QStringLiteral("à 0,1 près"), QStringLiteral("à 0,01 près")};
    for (int i = 0; i < 5; ++i) {
        auto* bouton = new QRadioButton(pas[i], precision);
        bouton->setObjectName(QStringLiteral("rbArrondi%1").arg(i));
        rbArrondi[size_t(i)] = bouton;
        listePrecision->addWidget(bouton);
    }
    page->addWidget(precision, 1, 1);

    // Both boxes use clicked rather than toggled: clicked is not emitted by setChecked, so
    // udSeuilAClick and pnCoulExamClick can update a box without starting its handler.
    connect(chkbSeuilsParDefaut, &QCheckBox::clicked, this, [this] { chkbSeuilsParDefautClick(); });
    connect(cbCoulDef, &QCheckBox::clicked, this, [this] { cbCoulDefClick(); });
}

void TfmOptionTab::CreerPageCoefficients()
{
    tsCoefficients = new QWidget;
    tsCoefficients->setObjectName(QStringLiteral("tsCoefficients"));
    pcOptions->addTab(tsCoefficients, QStringLiteral("Coefficients"));
    auto* page = new QVBoxLayout(tsCoefficients);
    cbCalMoy = NouvelleCase(tsCoefficients, "cbCalMoy",
                            QStringLiteral("Utiliser le tableau des coefficients pour le calcul des moyennes"));
    page->addWidget(cbCalMoy);

    // The two grids sit at fixed places so the editor can be laid over a
    // cell; their sizes follow the number of columns and cases.
    auto* zone = new QWidget(tsCoefficients);
    zone->setObjectName(QStringLiteral("pnGrilles"));
    zone->setMinimumSize(420, 280);
    grtitreMat = new TGrilleString(zone);
    grtitreMat->setObjectName(QStringLiteral("grtitreMat"));
    grtitreMat->SetRowCount(2);
    grtitreMat->SetFixedRows(0);
    grtitreMat->SetFixedCols(0);
    grtitreMat->SetScrollBars(TScrollStyle::ssNone);
    grtitreMat->setFocusPolicy(Qt::NoFocus);
    grtitreMat->move(0, 0);
    grCoeff = new TGrilleString(zone);
    grCoeff->setObjectName(QStringLiteral("grCoeff"));
    grCoeff->SetFixedCols(0);
    grCoeff->SetFixedRows(1);
    grCoeff->SetDefaultRowHeight(kHauteurLigneCoeff);
    grCoeff->SetDefaultColWidth(kLargeurColonneCoeff);
    grCoeff->installEventFilter(this);
    // The editor is a sibling of the grids inside the zone, not a child of grCoeff, so
    // grCoeffDblClick has to convert cell coordinates before placing it.
    edTitre = new TEditAssocie2(zone);
    edTitre->setObjectName(QStringLiteral("edTitre"));
    LimiterACp1252(edTitre, 20);
    edTitre->setAlignment(Qt::AlignCenter);
    edTitre->installEventFilter(this);
    edTitre->hide();
    page->addWidget(zone, 1);
    connect(grCoeff, &TGrilleString::DoubleClic, this, [this] { grCoeffDblClick(); });
    connect(grCoeff, &TGrilleString::Clic, this, [this] { grCoeffClick(); });

    auto* bas = new QHBoxLayout;
    lbExport = new QLabel(QStringLiteral("Traitement en cours..."), tsCoefficients);
    lbExport->setObjectName(QStringLiteral("lbExport"));
    lbExport->hide();
    gexport = new QProgressBar(tsCoefficients);
    gexport->setObjectName(QStringLiteral("gexport"));
    gexport->hide();
    btnEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), tsCoefficients);
    btnEnregistrer->setObjectName(QStringLiteral("btnEnregistrer"));
    btnIdemCoefficients = new QPushButton(QStringLiteral("Idem pour..."), tsCoefficients);
    btnIdemCoefficients->setObjectName(QStringLiteral("btnIdemCoefficients"));
    bas->addWidget(lbExport);
    bas->addWidget(gexport, 1);
    bas->addStretch();
    bas->addWidget(btnEnregistrer);
    bas->addWidget(btnIdemCoefficients);
    page->addLayout(bas);
    connect(btnEnregistrer, &QPushButton::clicked, this, [this] { btnEnregistrerClick(); });
    connect(btnIdemCoefficients, &QPushButton::clicked, this, [this] { btnIdemCoefficientsClick(); });
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. Filling the widgets again on those would throw away choices not yet applied.
void TfmOptionTab::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    if (!Evenement->spontaneous())
        FormShow();
}

// Returning true keeps the event from the watched widget. The colour panel's release is always
// consumed, but opens the colour choice only if the panel is enabled, since a filter sees events
// before the widget's own disabled state is considered. For keys, the two handlers decide: false
// lets the grid or editor treat the key normally.
bool TfmOptionTab::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Objet == pnCoulExam && Evenement->type() == QEvent::MouseButtonRelease) {
        if (pnCoulExam->isEnabled())
            pnCoulExamClick();
        return true;
    }
    if (Evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(Evenement)->key();
        if (Objet == grCoeff)
            return grCoeffKeyDown(touche);
        if (Objet == edTitre)
            return edTitreKeyDown(touche);
    }
    return QDialog::eventFilter(Objet, Evenement);
}

// couleurPanneau_ is the value the other methods read; the palette only displays it. Changing the
// palette alone would leave the old colour to be applied, so colour changes go through here.
void TfmOptionTab::DefinirCouleurPanneau(TColor Couleur)
{
    couleurPanneau_ = Couleur;
    QPalette palette = pnCoulExam->palette();
    palette.setColor(QPalette::Window, VersQColor(Couleur));
    pnCoulExam->setPalette(palette);
}

// The order is that of the spin boxes, from index 0 for A to index 5 for E, with C + and C - at 2
// and 3. ValeursOptionTab::Seuils uses the same order.
std::array<QString, 6> TfmOptionTab::TextesSeuils() const
{
    std::array<QString, 6> textes;
    for (size_t i = 0; i < 6; ++i)
        textes[i] = edSeuils[i]->cleanText();
    return textes;
}

// Without an open table the widgets stay as they were built. Otherwise the values come from
// LireOptionTab and the enabled states from DeciderOptionTab, so a box can be disabled and still
// show the table's value.
void TfmOptionTab::FormShow()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // Held until the method returns by whichever path, then put back to its previous value; the
    // handlers connected in the constructor and in CreerPageAffichage stay quiet meanwhile.
    QScopedValueRollback<bool> garde(remplissage_, true);
    ServicesFenetres().DefinirContexteAide(ContexteAideOptionTab(ServicesFenetres().FenetreDossiersExiste(true)));
    const EtatOptionTab etat = DeciderOptionTab(T, ModeUniversite);
    const ValeursOptionTab v = LireOptionTab(T);

    cbFigerTitres->setChecked(v.TitresFiges);
    cbFigerTitres->setEnabled(etat.FigerTitres);
    cbNeutraliser->setChecked(v.Neutraliser);
    cbNeutraliser->setEnabled(etat.Neutraliser);
    // The stored option is directly the index of the button, in the order they were created: 0 is
    // rounding to 1, 2 to 0,25 and 4 to 0,01. Reordering the buttons would change the meaning of
    // the stored value.
    rbArrondi[size_t(v.OptionArrondi)]->setChecked(true);
    for (QRadioButton* bouton : rbArrondi)
        bouton->setEnabled(etat.Precision);
    for (size_t i = 0; i < 6; ++i)
        edSeuils[i]->setValue(std::clamp(ConvertirEnEntier(v.Seuils[i]), kSeuilMin, kSeuilMax));
    // Compared on the table's own texts, not on the spin boxes, whose values were clamped just
    // above.
    chkbSeuilsParDefaut->setChecked(SeuilsSontParDefaut(v.Seuils));

    chkbAfficherRangs->setChecked(v.AfficherRangs);
    cbGriserLignes->setChecked(v.GriserLignes);
    chkbAfficherAnneeDetaillee->setChecked(v.AnneeDetaillee);
    chkbAfficherAnneeDetaillee->setEnabled(etat.AnneeDetaillee);
    cbAjoutExamdsAnnee->setChecked(v.ExamensDansAnnee);
    cbMasqElSuppr->setChecked(v.MasquerElevesSupprimes);
    for (QWidget* w : std::initializer_list<QWidget*>{cbAjoutExamdsAnnee, pnCoulExam, lbCoulExam, cbCoulDef})
        w->setEnabled(etat.Couleur);
    DefinirCouleurPanneau(v.CouleurExamens);
    cbCoulDef->setChecked(v.CouleurExamens == kCouleurExamensDefaut);
    cbActiverControleAppr->setVisible(etat.ControleVisible);
    if (etat.ControleVisible)
        cbActiverControleAppr->setChecked(v.ControleAppreciations);

    btnIdem->hide();
    edTitre->hide();
    pcOptions->setTabVisible(pcOptions->indexOf(tsCoefficients), etat.PageCoefficients);
    if (etat.PageCoefficients) {
        // The cases are set up only when the shared list is empty. A list already filled is reused
        // as it stands, with NombreColonnesCalcul and NombreCasCalcul giving the grid its size.
        if (ListeCalculMoy.empty())
            InitialiserCasCalcul(T);
        RemplirTableauCoefficients(T);
    }
    pcOptions->setCurrentWidget(tsAffichage);
    adjustSize();
}

// Gathers the display page into one ValeursOptionTab and hands it over in a single call, then
// refreshes the table window. The coefficients page is not read here: its edits are saved by
// btnEnregistrerClick.
void TfmOptionTab::Button1Click()
{
    if (!TableauOuvert) {
        close();
        return;
    }
    TGrilleTableau& T = *TableauOuvert;
    ValeursOptionTab v;
    v.TitresFiges = cbFigerTitres->isChecked();
    v.Neutraliser = cbNeutraliser->isChecked();
    // The five buttons are exclusive within their group box, so at most one index is kept; with
    // none checked, the structure's initial value remains.
    for (int i = 0; i < 5; ++i)
        if (rbArrondi[size_t(i)]->isChecked())
            v.OptionArrondi = i;
    v.Seuils = TextesSeuils();
    v.AfficherRangs = chkbAfficherRangs->isChecked();
    v.GriserLignes = cbGriserLignes->isChecked();
    v.AnneeDetaillee = chkbAfficherAnneeDetaillee->isChecked();
    v.ExamensDansAnnee = cbAjoutExamdsAnnee->isChecked();
    v.MasquerElevesSupprimes = cbMasqElSuppr->isChecked();
    v.ControleAppreciations = cbActiverControleAppr->isChecked();
    v.CouleurExamens = couleurPanneau_;
    AppliquerOptionTab(T, v);

    const TypeTableau type = T.GetTypeTableau();
    const int p = T.GetPeriodeCourante();
    if (fmTableau && (type == TypeTableau::Professeur || type == TypeTableau::SyntheseExamen)) {
        // The previous marks go first, so the lowest marks are chosen anew.
        fmTableau->RetablirNotesNeutralisees(p);
        // The period is checked before it serves as an index. The flag is read from the table,
        // after AppliquerOptionTab, not from the check box.
        if (p >= 0 && p < TGrilleTableau::NombreMaxPeriodes && T.NeutraliserNotes[size_t(p)])
            fmTableau->NeutraliserNotesBasses(p);
    }
    // Set whenever the dialog is accepted with a table open, without comparing old and new values.
    TableauModifie = true;
    if (fmTableau)
        fmTableau->AfficherPeriode();
    close();
}

// Boxes, thresholds and rounding exist only in the widgets until Button1Click, so closing is
// enough to drop them.
void TfmOptionTab::btnannulerClick()
{
    close();
}

// Keeps the box in step with the numbers: it becomes checked when the six texts equal the
// defaults, even if they were typed by hand, and unchecked as soon as one differs.
void TfmOptionTab::udSeuilAClick()
{
    chkbSeuilsParDefaut->setChecked(SeuilsSontParDefaut(TextesSeuils()));
}

// Only checking acts. Unchecking leaves the thresholds alone, since there is no earlier set of
// values to go back to.
void TfmOptionTab::chkbSeuilsParDefautClick()
{
    if (!chkbSeuilsParDefaut->isChecked())
        return;
    // Without this guard each setValue would call udSeuilAClick, and the box would be cleared
    // while some thresholds are still the old ones.
    QScopedValueRollback<bool> garde(remplissage_, true);
    const std::array<QString, 6> defauts = TextesSeuilsParDefaut();
    for (size_t i = 0; i < 6; ++i)
        edSeuils[i]->setValue(ConvertirEnEntier(defauts[i]));
}

// A cancelled choice, or an empty ChoisirCouleur, leaves couleurPanneau_ unchanged, and the lines
// below then write the same colour back. Picking the default colour by hand checks the box.
void TfmOptionTab::pnCoulExamClick()
{
    if (const std::optional<TColor> choisie = ChoisirCouleur ? ChoisirCouleur(couleurPanneau_, this) : std::nullopt)
        DefinirCouleurPanneau(*choisie);
    // The colour is the table's at once, whatever button closes the window.
    if (TableauOuvert)
        TableauOuvert->CouleurExamens = couleurPanneau_;
    cbCoulDef->setChecked(couleurPanneau_ == kCouleurExamensDefaut);
}

// Unchecking keeps the colour currently shown, so the box can stay unchecked over the default
// colour until another one is picked.
void TfmOptionTab::cbCoulDefClick()
{
    if (cbCoulDef->isChecked())
        DefinirCouleurPanneau(kCouleurExamensDefaut);
    if (TableauOuvert)
        TableauOuvert->CouleurExamens = couleurPanneau_;
}

void TfmOptionTab::pcOptionsChange()
{
    btnIdem->setVisible(pcOptions->currentWidget() == tsAffichage);
}

// ---- Coefficients page ---------------------------------------------------------

void TfmOptionTab::InitialiserCasCalcul(TGrilleTableau& Tableau)
{
    // The qv:: prefix is needed: inside the class the plain name finds this member first, and the
    // call would recurse without end. The same holds for the two methods below.
    qv::InitialiserCasCalcul(Tableau);
}

int TfmOptionTab::CompterColonnesCalcul(TGrilleTableau& Tableau)
{
    return qv::CompterColonnesCalcul(Tableau);
}

int TfmOptionTab::IdLienColonneCalcul(int k)
{
    return TableauOuvert ? qv::IdLienColonneCalcul(*TableauOuvert, k) : 0;
}

// Sizes both grids from the counts of columns and cases, then writes the titles and finally the
// cells. Each calculation column k takes one column in grtitreMat and two in grCoeff: 2k for the
// yes or no, 2k + 1 for the coefficient.
void TfmOptionTab::RemplirTableauCoefficients(TGrilleTableau& Tableau)
{
    cbCalMoy->setChecked(CalculMoyActif);
    const int n = std::max(0, int(NombreColonnesCalcul));
    // Counts the heading row too, so the cases are rows 1 to lignes - 1.
    const int lignes = std::max(0, int(NombreCasCalcul)) + 1;
    grtitreMat->SetColCount(std::max(1, n));
    grCoeff->SetColCount(std::max(1, 2 * n));
    // The grid has one fixed row, so it keeps at least one ordinary row below it even without
    // cases; that row is then written blank.
    grCoeff->SetRowCount(std::max(2, lignes));

    const int hauteur = grCoeff->DefaultRowHeight();
    const int largeur = grCoeff->DefaultColWidth();
    const int defilement = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int colonnes = grCoeff->ColCount();
    // With rows of 18 pixels, five cases make 6 lines and 6 * 19 + 3 = 117 pixels. From 14 lines
    // on the height stops growing, at 12 * 18 + 15 = 231 plus the scroll bar.
    const int h = lignes < 14 ? lignes * (hauteur + 1) + 3 : defilement + 12 * hauteur + 15;
    int w = 0;
    int wTitres = 0;
    // With columns of 48 pixels, three calculation columns give 6 grid columns and 6 * 49 + 3 =
    // 297 pixels. Five give 10, so the width is held at 8 * 48 + 11 = 395 plus the scroll bar,
    // which the titles leave out because they have no bar.
    if (colonnes < 9) {
        w = colonnes * (largeur + 1) + 3;
        wTitres = w;
    } else {
        w = defilement + 8 * largeur + 11;
        wTitres = w - defilement;
    }
    // The bars appear only where the sizes above leave room for them.
    const bool vertical = lignes >= 14;
    const bool horizontal = colonnes >= 9;
    grCoeff->SetScrollBars(vertical && horizontal ? TScrollStyle::ssBoth
                           : vertical             ? TScrollStyle::ssVertical
                           : horizontal           ? TScrollStyle::ssHorizontal
                                                  : TScrollStyle::ssNone);
    // One title spans two grid columns and the line between them: 2 * 48 + 1 = 97 pixels. Any
    // other width would shift the titles against their pairs.
    grtitreMat->SetDefaultColWidth(2 * largeur + 1);
    grtitreMat->setFixedSize(wTitres, 2 * (grtitreMat->DefaultRowHeight() + 1) + 3);
    grCoeff->setGeometry(0, grtitreMat->height() + 2, w, h);

    const int p = Tableau.GetPeriodeCourante();
    std::vector<int> colonnesCalcul = ColonnesCalcul(Tableau, p);
    // The grid was sized for n columns, so further ones are cut off. There may also be fewer than
    // n, and the remaining pairs are then written blank; comptees, not n, bounds the lookups.
    if (colonnesCalcul.size() > size_t(n))
        colonnesCalcul.resize(size_t(n));
    const int comptees = static_cast<int>(colonnesCalcul.size());
    std::vector<int32_t> liens;
    for (int k = 0; k < comptees; ++k) {
        const int c = colonnesCalcul[size_t(k)];
        grtitreMat->EcrireCellule(k, 0, QString::number(k + 1), 'c', cl::BtnFace, kVert, 0, 'a', nullptr, -1);
        grtitreMat->EcrireCellule(k, 1, Tableau.GetTitreColonne(p, c, false), 'c', cl::Window, kBordeaux, 0, 'a',
                                  nullptr, -1);
        liens.push_back(Tableau.GetIdTableauLien(c, p));
    }
    // Up to 16 columns of 65,519 cases: the settings are looked up once for
    // the whole page, and every cell is written once, row by row.
    const std::vector<std::vector<const TCalculMoy*>> index = IndexerCalculMoy(liens, lignes - 1);
    const QString vide;
    const int colonnesGrille = grCoeff->ColCount();
    const int lignesGrille = grCoeff->RowCount();
    // The column test matters when there are no calculation columns: the grid still has one
    // column, but the loop below writes in pairs and would reach column 1.
    const auto ecrireNoir = [this, colonnesGrille](int c, int r, const QString& Texte) {
        if (c < colonnesGrille)
            grCoeff->EcrireCellule(c, r, Texte, 'c', cl::Window, cl::Black, 0, 'a', nullptr, -1);
    };
    const auto ecrireVide = [&ecrireNoir, &vide](int c, int r) { ecrireNoir(c, r, vide); };
    for (int c = 0; c < colonnesGrille; ++c) {
        if (c < 2 * comptees)
            grCoeff->EcrireCellule(c, 0, c % 2 == 0 ? QStringLiteral("Note") : QStringLiteral("Coeff"), 'c',
                                   cl::BtnFace, kVert, 0, 'a', nullptr, -1);
        else
            ecrireVide(c, 0);
    }
    for (int r = 1; r < lignesGrille; ++r) {
        for (int k = 0; 2 * k < colonnesGrille; ++k) {
            // The two bounds protect the index: the grid can hold a blank pair or a blank row that
            // has no counterpart in it.
            const TCalculMoy* reglage = k < comptees && r < lignes ? index[size_t(k)][size_t(r)] : nullptr;
            // The settings of a column lie far apart from one row to the
            // next: asking for the coming rows' early hides their latency.
            if (k < comptees && r + 32 < lignes && index[size_t(k)][size_t(r + 32)])
                __builtin_prefetch(index[size_t(k)][size_t(r + 32)]);
            if (!reglage) {
                ecrireVide(2 * k, r);
                ecrireVide(2 * k + 1, r);
            } else if (reglage->Actif) {
                grCoeff->EcrireCellule(2 * k, r, kOui, 'c', cl::Window, kVert, 0, 'a', nullptr, -1);
                ecrireNoir(2 * k + 1, r, reglage->Coef);
            } else {
                ecrireNoir(2 * k, r, kNon);
                // The grey bitmap does more than mark the cell: CelluleGrisee looks for it to
                // refuse editing, so an inactive case must carry it and an active one must not.
                grCoeff->EcrireCellule(2 * k + 1, r, vide, 'c', cl::Window, cl::Black, 0, 'c', &BitmapGris, -1);
            }
        }
    }
}

// The grid itself holds the state; there is no separate list of inactive cases to keep in step.
bool TfmOptionTab::CelluleGrisee(int Col, int Row) const
{
    return grCoeff->GetBitmapCellule(Col, Row) != nullptr;
}

// Opens the editor only on coefficient cells, which are the odd columns: column 3 is the
// coefficient of the second calculation column. The heading row, the yes or no cells and the
// greyed cells are ignored. Enter in the grid comes here too.
void TfmOptionTab::grCoeffDblClick()
{
    const int col = grCoeff->Col();
    const int row = grCoeff->Row();
    if (row <= 0 || col % 2 != 1 || CelluleGrisee(col, row))
        return;
    TexteCoefficientInitial = grCoeff->Cells(col, row);
    // The position is stored because the current cell may change before the editor closes;
    // FermerEditeurCoefficient writes to this pair.
    colonneEditee_ = col;
    ligneEditee_ = row;
    const RectCellule rect = grCoeff->CellRect(col, row);
    // CellRect is relative to the grid's viewport while the editor is placed in its parent's
    // coordinates. The size is reduced by 1 so the grid lines stay visible.
    const QPoint origine = grCoeff->viewport()->mapTo(edTitre->parentWidget(), QPoint(rect.Left, rect.Top));
    edTitre->setGeometry(origine.x(), origine.y(), rect.Largeur() - 1, rect.Hauteur() - 1);
    edTitre->SetStrAlAssociee(nullptr);
    edTitre->setReadOnly(false);
    // The editor starts empty. The old text is kept in TexteCoefficientInitial, which the check
    // receives together with what was typed.
    edTitre->clear();
    edTitre->show();
    edTitre->raise();
    edTitre->setFocus();
}

void TfmOptionTab::grCoeffClick()
{
    if (edTitre->isVisible())
        FermerEditeurCoefficient(false);
}

// Delete is handled here only when the grid has the focus while the editor is open: it submits an
// empty text to the check. Delete typed in the editor itself goes to edTitreKeyDown, which leaves
// it as an ordinary editing key.
bool TfmOptionTab::grCoeffKeyDown(int Touche)
{
    if (Touche == Qt::Key_Return || Touche == Qt::Key_Enter) {
        grCoeffDblClick();
        return true;
    }
    if (Touche == Qt::Key_Delete && edTitre->isVisible()) {
        edTitre->clear();
        FermerEditeurCoefficient(false);
        return true;
    }
    return false;
}

// Enter and the four arrows commit, so the arrows do not move the caret. Consuming Enter and
// Escape also matters to the dialog: left to propagate, Enter would press the default button and
// Escape would close the window.
bool TfmOptionTab::edTitreKeyDown(int Touche)
{
    switch (Touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        FermerEditeurCoefficient(false);
        return true;
    case Qt::Key_Escape:
        FermerEditeurCoefficient(true);
        return true;
    default:
        return false;
    }
}

// Cancelling needs no restoring, as the typed text lives only in the editor until this point.
// Otherwise the text goes through the table window's check, or through the free function with two
// empty strings when that window does not exist.
void TfmOptionTab::FermerEditeurCoefficient(bool Annuler)
{
    if (!Annuler && TableauOuvert) {
        const int p = TableauOuvert->GetPeriodeCourante();
        QString resultat;
        if (fmTableau)
            fmTableau->VerifierCoefficient(p, 0, edTitre->text(), TexteCoefficientInitial, resultat);
        else
            resultat = qv::VerifierCoefficient(*TableauOuvert, p, 0, edTitre->text(), TexteCoefficientInitial,
                                               QString(), QString());
        // A click that commits has already moved the current cell: the text
        // goes to the cell that was edited.
        if (resultat != QLatin1String("re"))
            grCoeff->EcrireCellule(colonneEditee_, ligneEditee_, resultat, 'c', cl::Window, cl::Black, 0, 'a',
                                   nullptr, -1);
    }
    edTitre->hide();
    grCoeff->setFocus();
}

// Rebuilds the settings from the grid's texts and saves them with the state of cbCalMoy. An edit
// still open in edTitre is not in the grid yet and so is not part of what is read.
void TfmOptionTab::btnEnregistrerClick()
{
    if (!TableauOuvert)
        return;
    const int n = std::max(0, int(NombreColonnesCalcul));
    const int cas = grCoeff->RowCount() - 1;
    std::vector<std::vector<CelluleCas>> cellules(static_cast<size_t>(n));
    // Rows start at 1 under the heading but the vectors at 0: for k = 1 and r = 3, columns 2 and 3
    // are read into cellules[1][2].
    for (int k = 0; k < n; ++k)
        for (int r = 1; r <= cas; ++r)
            cellules[size_t(k)].push_back({grCoeff->Cells(2 * k, r) == kOui, grCoeff->Cells(2 * k + 1, r)});
    try {
        EnregistrerCasCalcul(*TableauOuvert, cbCalMoy->isChecked(), cas, cellules);
    } catch (const ErreurFichierBase& e) {
        // Leaves before the success message; the dialog stays open with the grid intact, so saving
        // can be tried again.
        SignalerErreur(kEcritureCalcul, e.Texte());
        return;
    }
    AfficherMessage(TypeMessage::Information, QStringLiteral("Toutes les modifications ont été enregsitrées."),
                    BoutonsMessage::Ok, this);
}

// Asks first, then runs the copy in this same call while the callback moves the bar. The grid's
// cells are not passed on, only the table, so edits not yet saved are not handed to the copy.
void TfmOptionTab::btnIdemCoefficientsClick()
{
    if (!TableauOuvert || !TableauAuxiliaire)
        return;
    if (AfficherMessage(TypeMessage::Confirmation,
                        QStringLiteral("Vous allez exporter le tableau des coefficients dans tous les tableaux "
                                       "récapitulatifs. Etes-vous sûr de vouloir continuer ? Quarvelo exporte les "
                                       "informations par rapport à l'ordre des colonnes dans le tableau "
                                       "récapitulatif."),
                        BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    lbExport->show();
    gexport->setRange(0, std::max(0, int(ListeProfesseurs.size()) - 1));
    gexport->setValue(0);
    gexport->show();
    // Override cursors stack, so each way out needs exactly one restore. Both do it before
    // reporting an error, so the message does not appear under a wait cursor.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    BilanCopieCas bilan;
    try {
        bilan = CopierCasCalculRecapitulatifs(*TableauOuvert, [this](int Maximum, int Position) {
            // The range goes first because QProgressBar ignores a value outside its current range.
            // The figures from the copy replace the provisional range set above.
            gexport->setRange(0, std::max(0, Maximum));
            gexport->setValue(std::max(0, Position));
        });
    } catch (const ErreurFichierBase& e) {
        QApplication::restoreOverrideCursor();
        lbExport->hide();
        gexport->hide();
        SignalerErreur(kLectureCalcul, e.Texte());
        return;
    }
    gexport->setValue(gexport->maximum());
    lbExport->hide();
    gexport->hide();
    QApplication::restoreOverrideCursor();
    // A target left unwritten is said, not passed over as copied.
    if (!bilan.Echecs.isEmpty())
        SignalerErreur(kEcritureCalcul, bilan.Echecs.join(QLatin1Char('\n')));
}

} // namespace qv
