/*
 * Shows one student's yearly assessment beside a chart, and writes the opinions and remarks back
 * to the class synthesis and the council data. FormShow fills the lists and tabs,
 * AfficherBilanEleve loads the table window's current student, and Saisie reads the boxes back for
 * EnregistrerBilanEleve, which writes the files, or RangerDansConseil, which only updates memory.
 * The student's id, the period and the synthesis path are remembered at display time, so a save
 * reaches what was shown even if the table window has moved. The flag affichage_ keeps
 * programmatic filling from counting as an edit.
 */
#include "council/fenetres/dlgbilanindividuel.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "council/banqueappreciations.h"
#include "council/bilanindividuel.h"
#include "council/globalesvurorer.h"
#include "council/graphes/cadregraphe.h"
#include "council/graphes/diagrammeetoile.h"
#include "council/graphes/evolutionannee.h"
#include "council/graphes/profilseleve.h"
#include "council/reglesvurorer.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/suivitableau.h"
#include "platform/fenetres/champlimite.h"
#include "platform/boitemessage.h"
#include "printing/bulletins/entetebulletin.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/canevas.h"
#include "printing/fenetres/fmapercu.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace qv {

// Set by the constructor; as a QPointer it falls back to null when the dialog is destroyed.
QPointer<TDlgBilanIndividuel> DlgBilanIndividuel;

namespace {

constexpr int kAideBilanIndividuel = 244;
const QString kObservationBilan = QStringLiteral("Observation du conseil de classe");
const QString kPrefixeOrthographeBilan
    = QStringLiteral("Vérificateur d'orthographe dans les appréciations générales dans le conseil de classe. ");

// A small coloured square of the legend. The background fill must be on, because ColorerCle
// colours it through the palette's window role.
QFrame* CleBilan(QWidget* Parent, const QString& Nom, int X, int Y)
{
    auto* p = new QFrame(Parent);
    p->setObjectName(Nom);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setAutoFillBackground(true);
    p->setGeometry(X, Y, 22, 16);
    return p;
}

// The width is settled here, once. A label created empty keeps the width passed in, and a later
// setText does not widen it unless resizeEvent gives it a new geometry.
QLabel* TexteBilan(QWidget* Parent, const QString& Texte, int X, int Y, int Largeur, const char* Nom = nullptr)
{
    auto* l = new QLabel(Texte, Parent);
    if (Nom)
        l->setObjectName(QString::fromLatin1(Nom));
    // The drawn width, or what the text needs with this machine's fonts.
    l->setGeometry(X, Y, std::max(Largeur, l->sizeHint().width()), 18);
    return l;
}

// The colour is stored as a property besides being painted, so CouleurCle returns the exact TColor
// without converting back from the palette.
void ColorerCle(QFrame* Cle, TColor Couleur)
{
    Cle->setProperty("couleur", Couleur);
    QPalette palette = Cle->palette();
    palette.setColor(QPalette::Window, VersQColor(Couleur));
    Cle->setPalette(palette);
}

// A key that was never coloured has no such property and reads as 0.
TColor CouleurCle(const QFrame* Cle)
{
    return Cle->property("couleur").toInt();
}

} // namespace

TDlgBilanIndividuel::TDlgBilanIndividuel(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgBilanIndividuel"));
    setWindowTitle(QStringLiteral("Bilan individuel"));
    // Held in a function member, so the way of asking for a colour can be replaced. A cancelled
    // colour dialog returns an invalid QColor, passed on as an empty optional.
    ChoisirCouleur = [](TColor Initiale, QWidget* Parent) -> std::optional<TColor> {
        const QColor c = QColorDialog::getColor(VersQColor(Initiale), Parent);
        if (!c.isValid())
            return std::nullopt;
        return DepuisQColor(c);
    };
    // Must come before the dialog gets a size: resizeEvent places the widgets through their
    // pointers without testing them.
    CreerComposants();
    resize(980, 680);
    DlgBilanIndividuel = this;
}

// Creates the widgets, then connects them. Many are left at 0, 0 because resizeEvent holds the
// layout; only the contents of the two group boxes get their final place here.
void TDlgBilanIndividuel::CreerComposants()
{
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(8, 4, 600, 26);
    imgGraph = new QLabel(this);
    imgGraph->setObjectName(QStringLiteral("imgGraph"));
    imgGraph->setFrameShape(QFrame::Panel);
    imgGraph->setFrameShadow(QFrame::Sunken);
    imgGraph->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cbAffperPrec = new QCheckBox(QStringLiteral("Afficher les périodes préc."), this);
    cbAffperPrec->setObjectName(QStringLiteral("cbAffperPrec"));

    // The legend under the chart.
    lbEl = TexteBilan(this, QStringLiteral("El."), 0, 0, 24, "lbEl");
    pnEl = CleBilan(this, QStringLiteral("pnEl"), 0, 0);
    lbElMoy = TexteBilan(this, QString(), 0, 0, 40, "lbElMoy");
    lbCla = TexteBilan(this, QStringLiteral("Cla."), 0, 0, 28, "lbCla");
    pnCla = CleBilan(this, QStringLiteral("pnCla"), 0, 0);
    lbClaMoy = TexteBilan(this, QString(), 0, 0, 40, "lbClaMoy");
    lbNotes = TexteBilan(this, QStringLiteral("Notes"), 0, 0, 40, "lbNotes");
    pnNotes = CleBilan(this, QStringLiteral("pnNotes"), 0, 0);
    lbDisque = TexteBilan(this, QStringLiteral("Disque"), 0, 0, 40, "lbDisque");
    pnCoulDisque = CleBilan(this, QStringLiteral("pnCoulDisque"), 0, 0);
    edDisque = new QLineEdit(this);
    edDisque->setObjectName(QStringLiteral("edDisque"));
    edDisque->setReadOnly(true);
    udDisque = new QSpinBox(this);
    udDisque->setObjectName(QStringLiteral("udDisque"));
    udDisque->setRange(1, 20);
    // Set before valueChanged is connected, so this starting value does not reach the options.
    udDisque->setValue(10);
    rbBarre = new QRadioButton(QStringLiteral("Barres"), this);
    rbBarre->setObjectName(QStringLiteral("rbBarre"));
    rbHist = new QRadioButton(QStringLiteral("Histo."), this);
    rbHist->setObjectName(QStringLiteral("rbHist"));
    auto* barres = new QButtonGroup(this);
    barres->addButton(rbBarre);
    barres->addButton(rbHist);
    for (std::size_t k = 0; k < 4; ++k) {
        pnCoul[k] = CleBilan(this, QStringLiteral("pnCoul%1").arg(k + 1), 0, 0);
        lbCoul[k] = TexteBilan(this, QString(), 0, 0, 70);
        lbCoul[k]->setObjectName(QStringLiteral("lbCoul%1").arg(k + 1));
        // Frames have no double-click signal; eventFilter catches the event for them.
        pnCoul[k]->installEventFilter(this);
    }
    for (QFrame* f : {pnEl, pnCla, pnNotes, pnCoulDisque})
        f->installEventFilter(this);

    lbObservation = TexteBilan(this, QString(), 0, 0, 320, "lbObservation");
    mobservations = new TMemoAppreciation(this);
    mobservations->setObjectName(QStringLiteral("mobservations"));
    lbComportement = TexteBilan(this, QString(), 0, 0, 320, "lbComportement");
    mComportement = new TMemoAppreciation(this);
    mComportement->setObjectName(QStringLiteral("mComportement"));
    const auto outil = [this](const char* Nom, const QString& Bulle, QStyle::StandardPixmap Image) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Nom));
        b->setToolTip(Bulle);
        b->setIcon(style()->standardIcon(Image));
        return b;
    };
    sbtnBanqAppr = outil("sbtnBanqAppr", QStringLiteral("Banque d'appréciations (CTRL+B)"), QStyle::SP_DirOpenIcon);
    sbtnAjoutAppr = outil("sbtnAjoutAppr", QStringLiteral("Ajouter dans la banque d'appréciations (CTRL+A)"),
                          QStyle::SP_FileDialogNewFolder);
    btnOrtho = outil("btnOrtho", QStringLiteral("Vérifier l'orthographe"), QStyle::SP_DialogApplyButton);

    lbSynthese = TexteBilan(this, QString(), 0, 0, 300, "lbSynthese");
    edAsynthese = new QComboBox(this);
    edAsynthese->setObjectName(QStringLiteral("edAsynthese"));
    lbExamen = TexteBilan(this, QString(), 0, 0, 300, "lbExamen");
    edaexamen = new QComboBox(this);
    edaexamen->setObjectName(QStringLiteral("edaexamen"));
    lbOrientation = TexteBilan(this, QString(), 0, 0, 300, "lbOrientation");
    edAOrientation = new QComboBox(this);
    edAOrientation->setObjectName(QStringLiteral("edAOrientation"));
    // The local variable keeps the TChampLimite type, which the connection to Edite below needs.
    auto* orientation = new TChampLimite(30, this);
    edAorientation2 = orientation;
    edAorientation2->setObjectName(QStringLiteral("edAorientation2"));
    cbAssrEl = new QCheckBox(QStringLiteral("Attestation routière"), this);
    cbAssrEl->setObjectName(QStringLiteral("cbAssrEl"));

    gbEleve = new QGroupBox(QStringLiteral(" Elève "), this);
    gbEleve->setObjectName(QStringLiteral("gbEleve"));
    bPhoto = new QToolButton(gbEleve);
    bPhoto->setObjectName(QStringLiteral("bPhoto"));
    bPhoto->setCheckable(true);
    bPhoto->setText(QStringLiteral("Photo"));
    bPhoto->setGeometry(8, 20, 60, 26);
    bPrecedent = new QPushButton(QStringLiteral("Préc."), gbEleve);
    bPrecedent->setObjectName(QStringLiteral("bPrecedent"));
    bPrecedent->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    bPrecedent->setGeometry(72, 20, 70, 26);
    bsuivant = new QPushButton(QStringLiteral("Suiv."), gbEleve);
    bsuivant->setObjectName(QStringLiteral("bsuivant"));
    bsuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    bsuivant->setGeometry(146, 20, 70, 26);
    sbBullEl = new QToolButton(gbEleve);
    sbBullEl->setObjectName(QStringLiteral("sbBullEl"));
    sbBullEl->setText(QStringLiteral("Bulletin"));
    sbBullEl->setGeometry(220, 20, 70, 26);

    gbGraphique = new QGroupBox(QStringLiteral(" Type de graphique "), this);
    gbGraphique->setObjectName(QStringLiteral("gbGraphique"));
    auto* genres = new QButtonGroup(this);
    const char* noms[5] = {"bHistogramme", "bProfilMatieres", "bRadar", "bevolution", "bProfilEleveClasse"};
    // The program's chart pictures, as the print dialog's chart buttons show them.
    const char* images[5] = {"greleve", "grdetail", "gretoile", "grevolu", "grelevclass"};
    // The three arrays run in step, and position i stands for chart type i + 1. For i = 2 that is
    // bRadar with the picture gretoile, the label of type 3 and x = 8 + 80 = 88. A new order here
    // must be matched in the bHistogrammeClick family and in FormShow.
    QToolButton** boutons[5] = {&bHistogramme, &bProfilMatieres, &bRadar, &bevolution, &bProfilEleveClasse};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(gbGraphique);
        b->setObjectName(QString::fromLatin1(noms[i]));
        b->setCheckable(true);
        b->setToolTip(LibelleGraphe(i + 1));
        b->setIcon(QIcon(QStringLiteral(":/images/") + QString::fromLatin1(images[i]) + QStringLiteral(".svg")));
        b->setIconSize(QSize(24, 24));
        b->setGeometry(8 + 40 * i, 20, 36, 30);
        // Button groups are exclusive by default, so checking one chart button releases the
        // others.
        genres->addButton(b, i + 1);
        *boutons[i] = b;
    }
    btQuitter = new QPushButton(QStringLiteral("Fermer"), this);
    btQuitter->setObjectName(QStringLiteral("btQuitter"));
    bimprimer = new QPushButton(QStringLiteral("&Imprimer"), this);
    bimprimer->setObjectName(QStringLiteral("bimprimer"));
    // Enter in a box moves to no other student and closes nothing, as in
    // the council.
    for (QPushButton* b : {bPrecedent, bsuivant, btQuitter, bimprimer})
        b->setAutoDefault(false);

    // Adding, removing and selecting tabs from code also emits currentChanged. Without the test,
    // FormShow would start a save and a period change while filling the tabs.
    connect(TabControl1, &QTabBar::currentChanged, this, [this] {
        if (!affichage_)
            TabControl1Change();
    });
    connect(bPrecedent, &QPushButton::clicked, this, &TDlgBilanIndividuel::bPrecedentClick);
    connect(bsuivant, &QPushButton::clicked, this, &TDlgBilanIndividuel::bSuivantClick);
    connect(bHistogramme, &QToolButton::clicked, this, &TDlgBilanIndividuel::bHistogrammeClick);
    connect(bProfilMatieres, &QToolButton::clicked, this, &TDlgBilanIndividuel::bProfilMatieresClick);
    connect(bRadar, &QToolButton::clicked, this, &TDlgBilanIndividuel::bRadarClick);
    connect(bevolution, &QToolButton::clicked, this, &TDlgBilanIndividuel::bevolutionClick);
    connect(bProfilEleveClasse, &QToolButton::clicked, this, &TDlgBilanIndividuel::bProfilEleveClasseClick);
    // The signal activated comes only from a choice by the user, not from setCurrentIndex, so
    // showing a student does not mark the data as changed.
    connect(edAsynthese, &QComboBox::activated, this, &TDlgBilanIndividuel::edAsyntheseClick);
    connect(edaexamen, &QComboBox::activated, this, &TDlgBilanIndividuel::edaexamenClick);
    connect(edAOrientation, &QComboBox::activated, this, &TDlgBilanIndividuel::edAOrientationClick);
    connect(cbAssrEl, &QCheckBox::clicked, this, &TDlgBilanIndividuel::cbAssrElClick);
    connect(orientation, &TChampLimite::Edite, this, [this] { Modifier(); });
    connect(mobservations, &TMemoAppreciation::Modifie, this, &TDlgBilanIndividuel::mobservationsChange);
    connect(mComportement, &TMemoAppreciation::Modifie, this, &TDlgBilanIndividuel::mComportementChange);
    connect(mobservations, &TMemoAppreciation::Entree, this, &TDlgBilanIndividuel::mobservationsClick);
    connect(mobservations, &TMemoAppreciation::Clic, this, &TDlgBilanIndividuel::mobservationsClick);
    connect(mComportement, &TMemoAppreciation::Entree, this, &TDlgBilanIndividuel::mComportementClick);
    connect(mComportement, &TMemoAppreciation::Clic, this, &TDlgBilanIndividuel::mComportementClick);
    mobservations->ToucheAppuyee = [this](QKeyEvent* Touche) { return mobservationsKeyDown(Touche); };
    mComportement->ToucheAppuyee = [this](QKeyEvent* Touche) { return mComportementKeyDown(Touche); };
    connect(sbtnBanqAppr, &QToolButton::clicked, this, &TDlgBilanIndividuel::sbtnBanqApprClick);
    connect(sbtnAjoutAppr, &QToolButton::clicked, this, &TDlgBilanIndividuel::sbtnAjoutApprClick);
    connect(btnOrtho, &QToolButton::clicked, this, &TDlgBilanIndividuel::btnOrthoClick);
    connect(bPhoto, &QToolButton::clicked, this, &TDlgBilanIndividuel::bPhotoClick);
    connect(sbBullEl, &QToolButton::clicked, this, &TDlgBilanIndividuel::sbBullElClick);
    connect(bimprimer, &QPushButton::clicked, this, &TDlgBilanIndividuel::bImprimerClick);
    connect(btQuitter, &QPushButton::clicked, this, &TDlgBilanIndividuel::btQuitterClick);
    connect(cbAffperPrec, &QCheckBox::clicked, this, &TDlgBilanIndividuel::cbAffperPrecClick);
    connect(rbBarre, &QRadioButton::clicked, this, &TDlgBilanIndividuel::rbBarreClick);
    connect(rbHist, &QRadioButton::clicked, this, &TDlgBilanIndividuel::rbHistClick);
    // The text is copied first because udDisqueClick reads the radius from edDisque and not from
    // the spin box.
    connect(udDisque, &QSpinBox::valueChanged, this, [this](int Valeur) {
        edDisque->setText(QString::number(Valeur));
        if (!affichage_)
            udDisqueClick();
    });
}

// The one test of the right to edit: FormShow and AfficherBilanEleve use it to lock the boxes,
// EnregistrerBilanEleve and RangerDansConseil to refuse storing.
bool TDlgBilanIndividuel::Modifiable() const
{
    return ModificationsVurorerGardees(NiveauAcces, Options.SaisieSynthesesNiveau1);
}

// Holds the whole layout: a right column for the entries starting 340 pixels from the right edge,
// the chart in what is left, and the legend under it. At 980 by 680 the column starts at 640, the
// chart measures 624 by 530 and the legend line sits at 34 + 530 + 4 = 568.
void TDlgBilanIndividuel::resizeEvent(QResizeEvent* Evenement)
{
    QDialog::resizeEvent(Evenement);
    const int w = width(), h = height();
    const int droite = w - 340;
    imgGraph->setGeometry(8, 34, droite - 16, h - 150);
    const int yl = 34 + imgGraph->height() + 4;
    cbAffperPrec->setGeometry(8, yl, 190, 20);
    lbEl->move(200, yl);
    pnEl->move(226, yl);
    lbElMoy->move(252, yl);
    lbCla->move(296, yl);
    pnCla->move(326, yl);
    lbClaMoy->move(352, yl);
    lbNotes->move(396, yl);
    pnNotes->move(436, yl);
    // Same place as the "Notes" key: that one shows for chart type 5 and this one for type 3, so
    // they are not seen together.
    lbDisque->move(396, yl);
    pnCoulDisque->move(436, yl);
    edDisque->setGeometry(462, yl, 30, 20);
    udDisque->setGeometry(492, yl, 22, 20);
    // These lie over the student's and class's keys. They show for type 4 only, the type for which
    // those keys are hidden.
    rbBarre->setGeometry(200, yl, 70, 20);
    rbHist->setGeometry(270, yl, 70, 20);
    for (int k = 0; k < 4; ++k) {
        pnCoul[std::size_t(k)]->move(8 + 110 * k, yl + 26);
        lbCoul[std::size_t(k)]->move(34 + 110 * k, yl + 25);
    }
    gbEleve->setGeometry(8, h - 60, 300, 54);
    gbGraphique->setGeometry(316, h - 60, 216, 54);
    bimprimer->setGeometry(w - 220, h - 44, 100, 30);
    btQuitter->setGeometry(w - 112, h - 44, 100, 30);
    const int x = droite;
    lbObservation->setGeometry(x, 34, 320, 18);
    mobservations->setGeometry(x, 54, 290, 110);
    lbComportement->setGeometry(x, 170, 320, 18);
    mComportement->setGeometry(x, 190, 290, 110);
    btnOrtho->setGeometry(x + 294, 270, 30, 30);
    lbSynthese->setGeometry(x, 310, 320, 18);
    edAsynthese->setGeometry(x, 330, 320, 24);
    lbExamen->setGeometry(x, 362, 320, 18);
    edaexamen->setGeometry(x, 382, 320, 24);
    lbOrientation->setGeometry(x, 414, 320, 18);
    edAOrientation->setGeometry(x, 434, 320, 24);
    edAorientation2->setGeometry(x, 462, 320, 24);
    cbAssrEl->setGeometry(x, 494, 320, 22);
    // After the memos have been placed, since the buttons take their position from them.
    PlacerBoutonsBanque();
    // Before the first showing there is nothing to redraw; FormShow draws the chart then. Later
    // the image has to be made again at the new size, as the label does not stretch it.
    if (isVisible()) {
        ActualiserGraphique();
        if (bPhoto->isChecked())
            PlacerPhoto();
    }
}

void TDlgBilanIndividuel::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A restore from the minimised state is no new showing: what was typed stays.
    if (!Evenement->spontaneous())
        FormShow();
}

// Prepares the dialog for the open table: lists, tabs, chart, rights, then the student. Without an
// open table it leaves everything as it was.
void TDlgBilanIndividuel::FormShow()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // Remembers which synthesis is shown. SurSaSynthese compares it with the open table, so
    // nothing is stored once another table has been opened.
    synthese_ = T.Chemin;
    ServicesFenetres().DefinirContexteAide(kAideBilanIndividuel);
    CouleursModifiees = false;
    {
        // Given back on every way out: a slot that throws on a box filled
        // would leave every later change of the user's unmarked.
        const QScopedValueRollback affichage(affichage_, true);
        cbAffperPrec->setChecked(Options.AfficherPeriodes);
        lbSynthese->setText(T.TextesBulletin[50]);
        lbExamen->setText(T.TextesBulletin[51]);
        lbOrientation->setText(T.TextesBulletin[52]);
        lbObservation->setText((T.TextesBulletin[2].isEmpty() ? kObservationBilan : T.TextesBulletin[2])
                               + QStringLiteral(" (cadre 3)"));
        lbComportement->setText((T.TextesBulletin[20].isEmpty() ? kObservationBilan : T.TextesBulletin[20])
                                + QStringLiteral(" (cadre 2)"));
        edAsynthese->clear();
        edaexamen->clear();
        edAOrientation->clear();
        // The first two lists have six entries, 0 to 5, and the orientation list below has five, 0
        // to 4. They are rebuilt at each showing because the labels depend on the table.
        for (int c = 0; c <= 5; ++c) {
            edAsynthese->addItem(LibelleAvisBilan(T, 0, c));
            edaexamen->addItem(LibelleAvisBilan(T, 1, c));
        }
        for (int c = 0; c <= 4; ++c)
            edAOrientation->addItem(LibelleAvisBilan(T, 2, c));
        setWindowTitle(QStringLiteral("Bilan individuel - ") + T.NomTableau);
        while (TabControl1->count() > 0)
            TabControl1->removeTab(0);
        const int normales = T.GetNombrePeriodesNormales();
        for (int p = 0; p < normales; ++p)
            TabControl1->addTab(T.GetNomPeriode(p));
        // The normal periods come first, then a single tab for the index GetNombrePeriodes(). With
        // three normal periods they are tabs 0 to 2 and the extra one is tab 3.
        TabControl1->addTab(T.GetNomPeriode(T.GetNombrePeriodes()));
        const int p = T.GetPeriodeCourante();
        // Any current period past the normal ones selects that last tab.
        TabControl1->setCurrentIndex(p < normales ? p : normales);
        const std::array<QToolButton*, 5> graphiques{bHistogramme, bProfilMatieres, bRadar, bevolution,
                                                     bProfilEleveClasse};
        // The type is a shared setting, so it is clamped before it serves as an index: 0 would
        // otherwise read position -1.
        if (QToolButton* b = graphiques[std::clamp<int>(TypeGraphiqueBilan, 1, 5) - 1])
            b->setChecked(true);
    }
    ActualiserGraphique();
    {
        const QSignalBlocker bloque(bPhoto);
        bPhoto->setChecked(ServicesFenetres().PhotoAffichee());
    }
    ServicesFenetres().FermerPhoto();
    // Must agree with PlacerBoutonsBanque below, which puts the buttons beside the memo this flag
    // names.
    CibleObservations = true;
    PlacerBoutonsBanque();
    // Without the right to enter the syntheses nothing typed could be kept.
    const bool modifiable = Modifiable();
    // The free orientation text edAorientation2 is not in this list because its state also depends
    // on the orientation chosen; AfficherBilanEleve sets it.
    for (QWidget* w : std::initializer_list<QWidget*>{edAsynthese, edaexamen, edAOrientation, cbAssrEl,
                                                      sbtnBanqAppr, sbtnAjoutAppr, btnOrtho})
        w->setEnabled(modifiable);
    mobservations->setReadOnly(!modifiable);
    mComportement->setReadOnly(!modifiable);
    // Comes last: the opinions are selected by looking their text up in the lists filled above.
    AfficherBilanEleve();
}

// Loads the row selected in the table window and records the student, the period and the contents
// shown. Text not yet stored is overwritten, so callers that leave a student must store it first.
void TDlgBilanIndividuel::AfficherBilanEleve()
{
    if (!TableauOuvert || !fmTableau)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int r = fmTableau->grNoms->Row();
    // Cleared first, so that a row outside the students leaves no id; LigneAffichee then returns
    // -1 and nothing is stored.
    idEleve_.reset();
    if (r >= 0 && r < T.GetNombreLignesEleves())
        idEleve_ = T.GetIdEleve(r);
    // Kept apart from the table's current period, which may change before the next save.
    periode_ = T.GetPeriodeCourante();
    // Given back on every way out: a slot that throws on a box shown would
    // leave every later change of the user's unmarked.
    const QScopedValueRollback affichage(affichage_, true);
    const TSaisieBilan s = LireBilanEleve(T, Vurorer, r);
    // A label missing from the list gives -1, and the box then falls back to its first entry.
    edAsynthese->setCurrentIndex(std::max(0, edAsynthese->findText(s.LibelleSynthese)));
    edaexamen->setCurrentIndex(std::max(0, edaexamen->findText(s.LibelleExamen)));
    edAOrientation->setCurrentIndex(std::max(0, edAOrientation->findText(s.LibelleOrientation)));
    AfficherDepuisDebut(edAorientation2, s.TexteOrientation);
    // Entry 3 of the orientation list is the one that opens the free text; edAOrientationClick
    // uses the same number.
    const bool libre = edAOrientation->currentIndex() == 3;
    // The text is enabled only if both the choice and the user's rights permit it.
    edAorientation2->setEnabled(libre && Modifiable());
    edAorientation2->setReadOnly(!Modifiable());
    QPalette palette = edAorientation2->palette();
    palette.setColor(QPalette::Base, libre ? palette.color(QPalette::Window).lighter(150) : palette.color(QPalette::Button));
    edAorientation2->setPalette(palette);
    mobservations->DefinirTexte(s.Observation);
    mComportement->DefinirTexte(s.Comportement);
    cbAssrEl->setChecked(s.Attestation);
    // Read back from the boxes and not copied from s: an unknown label has been replaced by the
    // first entry, and comparing with s would then report a change nobody made.
    affiche_ = Saisie();
}

// Opinions are taken as label text, not as list positions, in the same form as LireBilanEleve
// delivers them. Being the sole reader of the boxes, it makes two results comparable with ==.
TSaisieBilan TDlgBilanIndividuel::Saisie() const
{
    TSaisieBilan s;
    s.Attestation = cbAssrEl->isChecked();
    s.LibelleSynthese = edAsynthese->currentText();
    s.LibelleExamen = edaexamen->currentText();
    s.LibelleOrientation = edAOrientation->currentText();
    s.TexteOrientation = edAorientation2->text();
    s.Observation = mobservations->toPlainText();
    s.Comportement = mComportement->toPlainText();
    return s;
}

// True only while the open table is the one FormShow saw. It also guarantees that TableauOuvert
// and fmTableau are set, so callers use both without further tests.
bool TDlgBilanIndividuel::SurSaSynthese() const
{
    return TableauOuvert && fmTableau && !synthese_.isEmpty() && TableauOuvert->Chemin == synthese_;
}

// Searches by student id instead of trusting a stored row number, which would point to someone
// else if the rows had moved. Returns -1 if no student is shown or another table is open.
int TDlgBilanIndividuel::LigneAffichee() const
{
    if (!idEleve_ || !SurSaSynthese())
        return -1;
    return TableauOuvert->ChercherLigneEleve(*idEleve_);
}

// Stores the boxes in memory, then writes the council file, then the table. It returns true when
// there is nothing to store, and false only when a write fails.
bool TDlgBilanIndividuel::EnregistrerBilanEleve()
{
    const int ligne = LigneAffichee();
    if (ligne < 0 || !Modifiable())
        return true;
    TGrilleTableau& T = *TableauOuvert;
    // Uses the remembered row and period, so TabControl1Change may call this after the tab has
    // already moved.
    StockerBilanEleve(T, Vurorer, ligne, periode_, Saisie());
    TDonneesVurorer::Saisie saisie;
    // The save takes the delegates' names as input, though this dialog does not show them. They
    // come from the council window if it exists, otherwise from rows 1 to 4, column 0, of the data
    // in memory, so that they are written back as they are.
    if (DlgVurorer)
        saisie.Delegues = {DlgVurorer->edParent1->text(), DlgVurorer->edParent2->text(),
                           DlgVurorer->edEleve1->text(), DlgVurorer->edEleve2->text()};
    else
        for (int k = 0; k < 4; ++k)
            saisie.Delegues[std::size_t(k)] = Vurorer.DonneesVurorer[std::size_t(1 + k)][0];
    // The save calls this with a row and a text to show in the table window. The column and row
    // are tested against the grid's size because the grid may be smaller than the table expects.
    saisie.GrilleAppreciations = [](int Eleve, const QString& Appreciation) {
        if (fmTableau && Options.NombreMaxColonnes < fmTableau->grNotes->ColCount()
            && Eleve < fmTableau->grNotes->RowCount())
            fmTableau->grNotes->SetCells(Options.NombreMaxColonnes, Eleve, Appreciation);
    };
    try {
        // If this throws, VurorerModifie is not cleared, the error is reported, and the table is
        // not saved after a council file that failed.
        Vurorer.EnregistrerFichierVurorer(CheminVurorer, true, saisie, &T);
        VurorerModifie = false;
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(QStringLiteral("Erreur à l'enregistrement du fichier du vurorer de classe (")
                           + QFileInfo(CheminVurorer).fileName() + QStringLiteral(")  : "),
                       erreur.Texte());
        return false;
    }
    // The remarks live in the table, so it is saved as well. With no table window there is nothing
    // to ask, which counts as success.
    return !fmTableau || fmTableau->EnregistrerTableau(false);
}

// Puts the edits in memory without writing a file. The result tells the caller whether the
// synthesis itself has changed and needs saving; a change in the opinions alone marks the council
// data and returns false.
bool TDlgBilanIndividuel::RangerDansConseil()
{
    const int ligne = LigneAffichee();
    if (!isVisible() || ligne < 0 || !Modifiable())
        return false;
    const TSaisieBilan s = Saisie();
    // Compared with the contents at display time, so an untouched student is neither stored nor
    // marked as changed.
    if (s == affiche_)
        return false;
    TGrilleTableau& T = *TableauOuvert;
    // The road-safety mark belongs to the synthesis: a change of it is the
    // table's change.
    const int periodeAttestation = PeriodeAttestationBilan(T, periode_);
    // Read before the new state is stored, so it compares with the mark as it stood. Once both
    // were equal the change could no longer be seen.
    const bool attestation = T.GetAfficherRang(periodeAttestation, ligne) != s.Attestation;
    if (attestation)
        TableauModifie = true;
    // The council file keeps no observation nor behaviour: they reach the
    // disk only in the synthesis's comments.
    const bool synthese = attestation || s.Observation != affiche_.Observation
                          || s.Comportement != affiche_.Comportement;
    StockerBilanEleve(T, Vurorer, ligne, periode_, s);
    // Makes the stored state the new reference: a second call without further edits returns false.
    affiche_ = s;
    VurorerModifie = true;
    return synthese;
}

// Brings the tab, chart and boxes into line with the table's current student and period. It stores
// nothing itself: edits not yet stored are replaced by what the table and the council data hold.
void TDlgBilanIndividuel::SuivreConseil()
{
    if (!SurSaSynthese())
        return;
    const TGrilleTableau& T = *TableauOuvert;
    {
        // Without the blocker, selecting the tab would run TabControl1Change, which saves and
        // moves the period again.
        const QSignalBlocker bloque(TabControl1);
        const int p = T.GetPeriodeCourante();
        const int normales = T.GetNombrePeriodesNormales();
        TabControl1->setCurrentIndex(p < normales ? p : normales);
    }
    ActualiserGraphique();
    AfficherBilanEleve();
    if (bPhoto->isChecked())
        PlacerPhoto();
}

// Steps to the neighbouring student in the order set by OrdreParcours. The test comes before the
// save, so at either end nothing is written; the save comes before the move, while the boxes still
// belong to the old student.
void TDlgBilanIndividuel::Deplacer(bool Suivant)
{
    if (!SurSaSynthese())
        return;
    const int r = fmTableau->grNoms->Row();
    if (!VoisinDisponibleBilan(OrdreParcours, r, TableauOuvert->GetNombreLignesEleves() - 1, Suivant))
        return;
    EnregistrerBilanEleve();
    AllerEleveTableau(LigneVoisineBilan(OrdreParcours, r, Suivant));
    // After the move, because the chart and the boxes both read the row from the table window.
    ActualiserGraphique();
    AfficherBilanEleve();
    if (bPhoto->isChecked())
        PlacerPhoto();
}

void TDlgBilanIndividuel::bPrecedentClick()
{
    Deplacer(false);
}

void TDlgBilanIndividuel::bSuivantClick()
{
    Deplacer(true);
}

// Saves the old period, moves the table to the new one and redraws. By now the tab bar shows the
// new tab, but periode_ still names the old period, so the text goes to the right place.
void TDlgBilanIndividuel::TabControl1Change()
{
    if (!SurSaSynthese())
        return;
    EnregistrerBilanEleve();
    TGrilleTableau& T = *TableauOuvert;
    const int onglet = TabControl1->currentIndex();
    if (DlgVurorer) {
        {
            // The council window's slot is called by hand just below; the blocker keeps the tab
            // change from running it a second time.
            const QSignalBlocker bloque(DlgVurorer->TabControl1);
            DlgVurorer->TabControl1->setCurrentIndex(onglet);
        }
        DlgVurorer->TabControl1Change();
    } else {
        SuivrePeriodeTableau(PeriodeOngletVurorer(T, onglet));
    }
    // Set after either route and before the redraw, since the chart and the boxes take their
    // period from it.
    T.SetPeriodeCourante(PeriodeOngletVurorer(T, onglet));
    ActualiserGraphique();
    AfficherBilanEleve();
}

// The type is a program-wide variable and not a member, so it outlives this dialog. The five slots
// below pass 1 to 5, the same numbers as in the drawing switch.
void TDlgBilanIndividuel::ChoisirGraphique(int Type)
{
    TypeGraphiqueBilan = uint8_t(Type);
    ActualiserGraphique();
}

void TDlgBilanIndividuel::bHistogrammeClick() { ChoisirGraphique(1); }
void TDlgBilanIndividuel::bProfilMatieresClick() { ChoisirGraphique(2); }
void TDlgBilanIndividuel::bRadarClick() { ChoisirGraphique(3); }
void TDlgBilanIndividuel::bevolutionClick() { ChoisirGraphique(4); }
void TDlgBilanIndividuel::bProfilEleveClasseClick() { ChoisirGraphique(5); }

// Redraws the chart for the table's current row, period and type, then refreshes the controls that
// depend on them. Anything that alters one of these, or a colour, ends by calling it.
void TDlgBilanIndividuel::ActualiserGraphique()
{
    if (!TableauOuvert || !fmTableau)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int type = std::clamp<int>(TypeGraphiqueBilan, 1, 5);
    const int p = T.GetPeriodeCourante();
    const int r = fmTableau->grNoms->Row();
    rbBarre->setVisible(type == 4);
    rbHist->setVisible(type == 4);
    {
        const QSignalBlocker b1(rbBarre), b2(rbHist);
        (Options.GraphBarres ? rbBarre : rbHist)->setChecked(true);
    }
    // Earlier periods can be added to types 3 and 5 only, and period 0 has none before it.
    cbAffperPrec->setVisible((type == 3 || type == 5) && p > 0);
    const int derniere = T.GetNombreLignesEleves() - 1;
    // The first pass handles bPrecedent and the second bsuivant, with the same neighbour test that
    // Deplacer applies.
    for (const bool suivant : {false, true}) {
        QPushButton* b = suivant ? bsuivant : bPrecedent;
        const bool actif = VoisinDisponibleBilan(OrdreParcours, r, derniere, suivant);
        b->setEnabled(actif);
        QPalette palette = b->palette();
        palette.setColor(QPalette::ButtonText, actif ? Qt::black : QColor(0x80, 0x80, 0x80));
        b->setPalette(palette);
    }
    ActualiserCouleursPeriodes();

    // Inside the image's frame, so the chart's edges are not cut by it.
    const QSize taille = imgGraph->contentsRect().isEmpty() ? QSize(600, 400) : imgGraph->contentsRect().size();
    // An empty frame would give a null image, on which nothing can be painted; the 600 by 400
    // fallback prevents that.
    QImage image(taille, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString titre = fmTableau->grNoms->Cells(1, r) + u' ' + fmTableau->grNoms->Cells(0, r);
    // Type 4 is the year's evolution, so its title names no single period.
    if (type != 4)
        titre += QStringLiteral(" - ") + T.GetNomPeriode(p);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is turned into a pixmap.
        QPainter peintre(&image);
        TCanevas canevas(peintre);
        canevas.SetPolice(Options.PoliceImpression);
        canevas.SetTaillePolice(8);
        switch (type) {
        case 1: DessinerProfilEleve(taille, canevas, r, false, T, titre); break;
        case 2: DessinerProfilDetaille(taille, canevas, r, false, T, titre); break;
        case 3: DessinerDiagrammeEtoile(taille, canevas, r, false, T, titre); break;
        case 4: DessinerEvolutionAnnee(taille, canevas, r, false, T, titre); break;
        // The type was clamped to 1..5, so the default stands for 5.
        default: DessinerProfilCompare(taille, canevas, r, false, T, titre); break;
        }
    }
    imgGraph->setPixmap(QPixmap::fromImage(image));
    const auto& cg = Options.CouleursGraphiques;
    // Colour positions of the student and the class by chart type: type 2 reads entries 26 and 27.
    // Type 4 has -1 because it has neither key. PastilleDblClick holds the same two tables, and
    // both must change together, or a new colour would go to another chart.
    const int eleve[5] = {0, 26, 2, -1, 5};
    const int classe[5] = {1, 27, 3, -1, 6};
    if (eleve[type - 1] >= 0) {
        ColorerCle(pnEl, cg[std::size_t(eleve[type - 1])]);
        ColorerCle(pnCla, cg[std::size_t(classe[type - 1])]);
    }
    ColorerCle(pnNotes, cg[4]);
    ColorerCle(pnCoulDisque, cg[38]);
    ActualiserLegende();
}

// Shows the keys that fit the chart type and fills in the two averages. It shares positions
// between keys, so a key left visible for the wrong type would cover another.
void TDlgBilanIndividuel::ActualiserLegende()
{
    if (!TableauOuvert || !fmTableau)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int type = std::clamp<int>(TypeGraphiqueBilan, 1, 5);
    const int p = T.GetPeriodeCourante();
    lbElMoy->setText(MoyenneGeneraleEleve(T, p, fmTableau->grNoms->Row()));
    lbClaMoy->setText(MoyenneGeneraleClasse(T, p));
    // Asking about key 1 is enough to know whether period colours are in use. They then replace
    // the student's single key, while the average stays visible.
    const bool clesPeriodes = CleVisibleBilan(type, Options.AfficherPeriodes, p, 1);
    const bool eleve = type != 4 && !clesPeriodes;
    lbEl->setVisible(eleve);
    pnEl->setVisible(eleve);
    lbElMoy->setVisible(type != 4);
    for (QWidget* w : std::initializer_list<QWidget*>{lbCla, pnCla, lbClaMoy})
        w->setVisible(type != 4);
    lbNotes->setVisible(type == 5);
    pnNotes->setVisible(type == 5);
    for (QWidget* w : std::initializer_list<QWidget*>{lbDisque, pnCoulDisque, edDisque, udDisque})
        w->setVisible(type == 3);
    {
        // This runs within a redraw, so an unblocked setValue would call udDisqueClick and redraw
        // once more. The blocker also stops the copy to edDisque, which is therefore filled by
        // hand.
        const QSignalBlocker bloque(udDisque);
        // Only the spin box is clamped: a radius of 25 selects 20 there while the text shows 25.
        udDisque->setValue(std::clamp(Options.RayonDisque(), 1, 20));
        edDisque->setText(QString::number(Options.RayonDisque()));
    }
}

// Keys are numbered from 1 and the arrays from 0, so key 1 uses pnCoul[0]. Colour and label are
// set for hidden keys too, which leaves them ready when they appear.
void TDlgBilanIndividuel::ActualiserCouleursPeriodes()
{
    if (!TableauOuvert)
        return;
    const TGrilleTableau& T = *TableauOuvert;
    const int type = std::clamp<int>(TypeGraphiqueBilan, 1, 5);
    const int p = T.GetPeriodeCourante();
    for (int k = 1; k <= 4; ++k) {
        const bool visible = CleVisibleBilan(type, Options.AfficherPeriodes, p, k);
        pnCoul[std::size_t(k - 1)]->setVisible(visible);
        lbCoul[std::size_t(k - 1)]->setVisible(visible);
        lbCoul[std::size_t(k - 1)]->setText(LibelleCleBilan(T, k));
        ColorerCle(pnCoul[std::size_t(k - 1)],
                   Options.CouleursGraphiques[std::size_t(IndiceCouleurCleBilan(type, k, p))]);
    }
}

// Marks the council data as changed for edits by the user; loading a student goes through the same
// signals with affichage_ set.
void TDlgBilanIndividuel::Modifier()
{
    if (!affichage_)
        VurorerModifie = true;
}

void TDlgBilanIndividuel::edAsyntheseClick() { Modifier(); }
void TDlgBilanIndividuel::edaexamenClick() { Modifier(); }
void TDlgBilanIndividuel::cbAssrElClick() { Modifier(); }
void TDlgBilanIndividuel::mobservationsChange() { Modifier(); }
void TDlgBilanIndividuel::mComportementChange() { Modifier(); }

// A new choice discards the free text of the earlier one, even if entry 3 is chosen again. There
// is no test of the right to edit because FormShow disables this list without it.
void TDlgBilanIndividuel::edAOrientationClick()
{
    Modifier();
    edAorientation2->clear();
    const bool libre = edAOrientation->currentIndex() == 3;
    edAorientation2->setEnabled(libre);
    QPalette palette = edAorientation2->palette();
    palette.setColor(QPalette::Base, libre ? QColor(Qt::white) : palette.color(QPalette::Button));
    edAorientation2->setPalette(palette);
    if (libre)
        edAorientation2->setFocus();
}

void TDlgBilanIndividuel::PlacerBoutonsBanque()
{
    // CibleObservations is the single record of the bank target; the buttons' position only
    // follows it, and the bank commands read the flag.
    TMemoAppreciation* memo = CibleObservations ? mobservations : mComportement;
    sbtnBanqAppr->setGeometry(memo->x() + memo->width() + 2, memo->y(), 30, 30);
    sbtnAjoutAppr->setGeometry(memo->x() + memo->width() + 2, memo->y() + 35, 30, 30);
}

void TDlgBilanIndividuel::mobservationsClick()
{
    CibleObservations = true;
    PlacerBoutonsBanque();
}

void TDlgBilanIndividuel::mComportementClick()
{
    CibleObservations = false;
    PlacerBoutonsBanque();
}

// The buttons' states are passed so that the shortcuts stop working when FormShow has disabled
// them for want of rights.
bool TDlgBilanIndividuel::mobservationsKeyDown(QKeyEvent* Touche)
{
    return ToucheBanque(Touche, sbtnAjoutAppr->isEnabled(), sbtnBanqAppr->isEnabled(),
                        [this] { sbtnAjoutApprClick(); }, [this] { sbtnBanqApprClick(); });
}

// Can share the other memo's handler because the target comes from CibleObservations, which
// entering this memo has set to false.
bool TDlgBilanIndividuel::mComportementKeyDown(QKeyEvent* Touche)
{
    return mobservationsKeyDown(Touche);
}

// The list is counted from 0 here, matching the two titles, but from 1 in sbtnAjoutApprClick: the
// observation is 0 here and 1 there.
void TDlgBilanIndividuel::sbtnBanqApprClick()
{
    ChoisirDansBanque(dlgAppr, this,
                      {QStringLiteral("Observation du conseil de classe :"),
                       QStringLiteral("Comportement au sein de l'établissement :")},
                      true, CibleObservations ? 0 : 1, CibleObservations ? mobservations : mComportement);
}

void TDlgBilanIndividuel::sbtnAjoutApprClick()
{
    AjouterDansBanque(this, true, CibleObservations ? 1 : 2,
                      (CibleObservations ? mobservations : mComportement)->toPlainText());
}

// Both memos are passed, whichever one the bank buttons currently serve.
void TDlgBilanIndividuel::btnOrthoClick()
{
    VerifierOrthographe(this, {mobservations, mComportement}, kPrefixeOrthographeBilan);
}

// The choice is recorded in the shared services first, which is where FormShow reads it at the
// next showing.
void TDlgBilanIndividuel::bPhotoClick()
{
    ServicesFenetres().DefinirPhotoAffichee(bPhoto->isChecked());
    PlacerPhoto();
}

// Brings the photo into line with the button: closes it when released, otherwise shows the table
// window's current student. Called again after a change of student or size.
void TDlgBilanIndividuel::PlacerPhoto()
{
    if (!bPhoto->isChecked()) {
        ServicesFenetres().FermerPhoto();
        return;
    }
    if (!fmTableau)
        return;
    ServicesFenetres().MontrerPhotoEleve(fmTableau->IdEleveCourant(), this);
}

// Prints the report of the current student from a copy of the open table. The preview window and
// the copy are created on first use and kept for later runs.
void TDlgBilanIndividuel::sbBullElClick()
{
    if (!fmApercu)
        fmApercu = new TfmApercu(this);
    if (!TableauOuvert)
        return;
    if (!TableauImpression)
        TableauImpression = std::make_unique<TGrilleTableau>();
    // Copied at each run, so the printout has the current data and the run works on its own table.
    TableauImpression->Copier(*TableauOuvert);
    // One student of the table window is its current row: the deleted
    // students stay in the run so the rows match, as from the main menu.
    const bool supprimes = Options.ImprimerElevesSupprimes;
    // A program-wide option changed for this run only; the saved value is put back afterwards so
    // other printouts keep the user's choice.
    Options.ImprimerElevesSupprimes = true;
    // The logo is loaded just for the run and released right after it.
    ChargerLogo();
    LancerImpression(3, 2, TableauOuvert->NomDossier, TableauOuvert->NomTableau, true, true);
    LibererLogo();
    Options.ImprimerElevesSupprimes = supprimes;
}

void TDlgBilanIndividuel::bImprimerClick()
{
    const int type = std::clamp<int>(TypeGraphiqueBilan, 1, 5);
    // The print dialog offers the chart kinds 1, 2, 3 and 5 of the assessment.
    // It waits: the assessment is often shown modally, and the main window's
    // shared print dialog, left modeless under it, would take no input.
    ServicesFenetres().ImprimerGraphique(type, this);
}

// The save has to come before close(), because closeEvent writes only the general settings and
// takes no text from the boxes.
void TDlgBilanIndividuel::btQuitterClick()
{
    EnregistrerBilanEleve();
    close();
}

void TDlgBilanIndividuel::closeEvent(QCloseEvent* Evenement)
{
    // Colour and radius changes take effect at once in Options but are written here in one go, and
    // only if there were some.
    if (CouleursModifiees)
        EnregistrerParametresGeneraux();
    ServicesFenetres().FermerPhoto();
    QDialog::closeEvent(Evenement);
}

// The new radius is read from edDisque, which the valueChanged handler has filled just before.
// RayonDisque() gives a reference into the options, so the assignment changes the setting itself.
void TDlgBilanIndividuel::udDisqueClick()
{
    Options.RayonDisque() = ConvertirEnEntier(edDisque->text());
    CouleursModifiees = true;
    ActualiserGraphique();
}

void TDlgBilanIndividuel::cbAffperPrecClick()
{
    Options.AfficherPeriodes = cbAffperPrec->isChecked();
    ActualiserGraphique();
}

// Both radio buttons write the same option: this one stores its own state, rbHistClick the
// opposite of its state, so a click on either leaves GraphBarres true for bars and false for the
// histogram.
void TDlgBilanIndividuel::rbBarreClick()
{
    Options.GraphBarres = rbBarre->isChecked();
    ActualiserGraphique();
}

void TDlgBilanIndividuel::rbHistClick()
{
    Options.GraphBarres = !rbHist->isChecked();
    ActualiserGraphique();
}

// Finds which entry of the graphic colours the key stands for, asks for a colour and stores it
// there. The entry depends on the chart type and, for the period keys, on the current period,
// exactly as when the keys were coloured.
void TDlgBilanIndividuel::PastilleDblClick(QFrame* Pastille)
{
    if (!TableauOuvert)
        return;
    const int type = std::clamp<int>(TypeGraphiqueBilan, 1, 5);
    const int p = TableauOuvert->GetPeriodeCourante();
    // Stays -1 when the key has no entry for this chart type, such as pnEl with type 4; the
    // options are then left alone.
    int indice = -1;
    const int eleve[5] = {0, 26, 2, -1, 5};
    const int classe[5] = {1, 27, 3, -1, 6};
    if (Pastille == pnEl)
        indice = eleve[type - 1];
    else if (Pastille == pnCla)
        indice = classe[type - 1];
    else if (Pastille == pnNotes)
        indice = type == 5 ? 4 : -1;
    else if (Pastille == pnCoulDisque)
        indice = 38;
    else
        for (int k = 0; k < 4; ++k)
            if (Pastille == pnCoul[std::size_t(k)])
                indice = IndiceCouleurCleBilan(type, k + 1, p);
    // The key's present colour is the starting point. A cancelled choice leaves the key, the flag
    // and the options untouched.
    const std::optional<TColor> choisie = ChoisirCouleur(CouleurCle(Pastille), this);
    if (!choisie)
        return;
    ColorerCle(Pastille, *choisie);
    CouleursModifiees = true;
    if (indice >= 0)
        Options.CouleursGraphiques[std::size_t(indice)] = *choisie;
    // The redraw colours the keys again from the options, so the chart and its legend agree.
    ActualiserGraphique();
}

// Only the legend keys have this filter installed, so a double click on a QFrame here is one of
// them. Returning true ends the event; everything else goes on to QDialog.
bool TDlgBilanIndividuel::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Evenement->type() == QEvent::MouseButtonDblClick)
        if (auto* cle = qobject_cast<QFrame*>(Objet)) {
            PastilleDblClick(cle);
            return true;
        }
    return QDialog::eventFilter(Objet, Evenement);
}

} // namespace qv
