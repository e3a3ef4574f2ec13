/*
 * Runs the window where students are listed, sorted, filtered and edited, beside a panel of
 * groupings. FormCreate builds the widgets and sends their events to eventFilter, and FormShow
 * fills the lists on first display. RemplirEleves writes the rows and keeps idsLignes_ in step, so
 * that a row leads back to a student id. Selecting a row fills the detail pages; a double click or
 * Return sets edition_, and when the focus leaves the detail panel pnDetailEleveExit saves through
 * EnregistrerEleve, sorts again and reselects the student.
 */
#include "shell/fenetres/fmelevesregr.h"
#include "shell/commandeslisteeleves.h"

#include "base/fichiereleves.h"
#include "base/fichiermatieres.h"
#include "base/fichierparents.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/photos.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "platform/fenetres/sablier.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/demarrage.h"
#include "shell/fenetres/fhint.h"
#include "shell/fenetres/fmprincipale.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace qv {

namespace {

constexpr TColor kFondListesEleves = CouleurRVB(205, 205, 205);
constexpr TColor kFondTitresEleves = CouleurRVB(255, 202, 228);
constexpr TColor kFondChoixEleves = CouleurRVB(239, 239, 239);
constexpr TColor kBleuObligatoire = CouleurRVB(0, 115, 170);
constexpr TColor kRougeEleves = CouleurRVB(255, 0, 0);
constexpr int kHauteurDetailEleves = 265;
constexpr int kHauteurLigneEleves = 18;
constexpr int kHauteurLigneChoixEleves = 20;
// Compared in eventFilter with the text already in the box, before the new key is added: with four
// characters a fifth is let in, with five the next is refused.
constexpr int kLongueurSaisieCode = 5;
// Compared with the text of the class column, so it has to match the code the list shows for
// students removed from their class.
const QString kClasseSupprimes = QStringLiteral("SUPPR");

// Haut gives the upward triangle, which EcrireTitresColonnes puts on an ascending sort column; the
// other one marks a descending sort.
QPixmap Triangle(bool Haut)
{
    QPixmap image(10, 10);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath chemin;
    if (Haut) {
        chemin.moveTo(5, 1);
        chemin.lineTo(9, 8);
        chemin.lineTo(1, 8);
    } else {
        chemin.moveTo(1, 2);
        chemin.lineTo(9, 2);
        chemin.lineTo(5, 9);
    }
    chemin.closeSubpath();
    peintre.fillPath(chemin, QColor(0, 0, 160));
    return image;
}

// The filter cells' drop button, up or pressed.
QPixmap BoutonFiltre(bool Enfonce)
{
    QPixmap image(14, 14);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.fillRect(QRect(0, 0, 14, 14), Enfonce ? QColor(170, 170, 170) : QColor(225, 225, 225));
    // The light and dark edges change places between the two states: light on the top and left
    // looks raised, dark on the top and left looks pressed in.
    peintre.setPen(Enfonce ? QColor(90, 90, 90) : QColor(255, 255, 255));
    peintre.drawLine(0, 0, 13, 0);
    peintre.drawLine(0, 0, 0, 13);
    peintre.setPen(Enfonce ? QColor(255, 255, 255) : QColor(90, 90, 90));
    peintre.drawLine(13, 0, 13, 13);
    peintre.drawLine(0, 13, 13, 13);
    QPainterPath fleche;
    fleche.moveTo(3, 5);
    fleche.lineTo(11, 5);
    fleche.lineTo(7, 10);
    fleche.closeSubpath();
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.fillPath(fleche, Qt::black);
    return image;
}

QPixmap Coche()
{
    QPixmap image(12, 12);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(QPen(QColor(0, 128, 0), 2));
    peintre.drawLine(2, 6, 5, 9);
    peintre.drawLine(5, 9, 10, 2);
    return image;
}

// Also turns on the background fill, which a Window colour needs in order to show. Callers that
// colour just the text of a label turn the fill off again afterwards.
void ColorerEleves(QWidget* Controle, QPalette::ColorRole Role, TColor Couleur)
{
    QPalette palette = Controle->palette();
    palette.setColor(Role, VersQColor(Couleur));
    Controle->setPalette(palette);
    Controle->setAutoFillBackground(true);
}

// Rows are counted with the fixed ones included: a list made with 2 rows and 1 fixed has a title
// row and one row for data. No column is fixed, so the first one scrolls with the others.
TGrilleString* NouvelleGrilleEleves(QWidget* Parent, const char* Nom, int Colonnes, int Lignes, int Fixes)
{
    auto* grille = new TGrilleString(Parent);
    grille->setObjectName(QLatin1String(Nom));
    grille->SetColCount(Colonnes);
    grille->SetRowCount(Lignes);
    grille->SetFixedCols(0);
    grille->SetFixedRows(Fixes);
    grille->SetDefaultRowHeight(kHauteurLigneEleves);
    return grille;
}

// The student's photo, null when he has none or it cannot be read.
QImage PhotoEleve(const TEleve& Eleve)
{
    QString fichier;
    bool trouve = false;
    ChercherPhoto(fichier, Eleve, trouve);
    // A name that was found but has no file on disk counts as no photo. The null image returned
    // here makes AfficherPhotoEleve show the "Pas de photo" box.
    if (!trouve || fichier.isEmpty() || !QFileInfo::exists(fichier))
        return {};
    return ChargerImagePhoto(fichier);
}

} // namespace

// Set by the constructor and cleared by FormClose. Being a QPointer, it also falls back to null
// when the window is destroyed.
QPointer<TfmElevesRegr> fmElevesRegr;

TfmElevesRegr::TfmElevesRegr(TfmPrincipale* AOwner)
    : QWidget(nullptr)
    , principale_(AOwner)
{
    // Published before FormCreate, so code reached while the widgets are being built already finds
    // the window.
    fmElevesRegr = this;
    setObjectName(QStringLiteral("fmElevesRegr"));
    setWindowTitle(QStringLiteral("Elèves et regroupements"));
    QFont police = font();
    if (!PoliceInterface.isEmpty())
        police.setFamily(PoliceInterface);
    setFont(police);
    FormCreate();
}

// FormClose removes the help bubbles too; doing it here covers a window destroyed without having
// been closed.
TfmElevesRegr::~TfmElevesRegr()
{
    ServicesFenetres().EffacerBulles(BullesAide);
}

// The cells receive the addresses of these pixmaps, and sgrFiltreMouseDown compares a cell's
// address with that of bmBtEnfonce_ to learn whether its list is open. They must therefore stay
// members and be drawn before a cell is written, which is why FormCreate calls this ahead of the
// panels.
void TfmElevesRegr::CreerImages()
{
    bmTriC_ = Triangle(true);
    bmTriD_ = Triangle(false);
    bmBouton_ = BoutonFiltre(false);
    bmBtEnfonce_ = BoutonFiltre(true);
    bmCocher_ = Coche();
    bmFiltre_ = BoutonFiltre(true);
}

void TfmElevesRegr::CreerPanneauRegroupements()
{
    pnListRegr = new QWidget(this);
    pnListRegr->setObjectName(QStringLiteral("pnListRegr"));
    pnListRegr->setFixedWidth(168);
    auto* disposition = new QVBoxLayout(pnListRegr);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // Title, filter and list are three grids stacked without spacing. The filter grid has a second
    // row, where the selection is parked so that its highlight does not cover the filter cell.
    sgrEnteteColRgr = NouvelleGrilleEleves(pnListRegr, "sgrEnteteColRgr", 1, 1, 0);
    sgrFiltreRgr = NouvelleGrilleEleves(pnListRegr, "sgrFiltreRgr", 1, 2, 0);
    sgrRegr = NouvelleGrilleEleves(pnListRegr, "sgrRegr", 2, 2, 1);
    for (TGrilleString* grille : {sgrEnteteColRgr, sgrFiltreRgr}) {
        grille->SetScrollBars(TScrollStyle::ssNone);
        // Height of one row and a little border: the second row of the filter grid stays out of
        // view.
        grille->setFixedHeight(kHauteurLigneEleves + 2);
        grille->SetColWidths(0, 166);
    }
    sgrRegr->SetColor(kFondListesEleves);
    sgrRegr->SetFixedColor(kFondTitresEleves);
    sgrEnteteColRgr->EcrireCellule(0, 0, QStringLiteral("Regroupements"), 'c', kFondTitresEleves, cl::Blue, 0, 'a',
                                   nullptr, -1);
    sgrFiltreRgr->EcrireCellule(0, 0, QString(), 'g', cl::InfoBk, cl::Black, 0, 'd', &bmBouton_, -1);
    edFiltreRgr = new TEditAssocie2(pnListRegr);
    edFiltreRgr->setObjectName(QStringLiteral("edFiltreRgr"));
    edFiltreRgr->hide();
    sgrChoixFiltreRgr = NouvelleGrilleEleves(pnListRegr, "sgrChoixFiltreRgr", 1, 1, 0);
    sgrChoixFiltreRgr->hide();
    edRgpment = new QLineEdit(pnListRegr);
    edRgpment->setObjectName(QStringLiteral("edRgpment"));
    LimiterACp1252(edRgpment, 20);
    edRgpment->hide();
    sbtnEvidence = new QToolButton(pnListRegr);
    sbtnEvidence->setObjectName(QStringLiteral("sbtnEvidence"));
    // The button keeps its state, and EcrireLigneEleve reads it for each row to decide whether to
    // draw the tick.
    sbtnEvidence->setCheckable(true);
    sbtnEvidence->setText(QStringLiteral("Mettre en évidence les\nélèves du regroupement"));
    sbtnEvidence->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbtnEvidence->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    disposition->addWidget(sgrEnteteColRgr);
    disposition->addWidget(sgrFiltreRgr);
    // The stretch factor gives the list the height left over, so it shrinks when the name box
    // below it is shown.
    disposition->addWidget(sgrRegr, 1);
    disposition->addWidget(edRgpment);
    disposition->addWidget(sbtnEvidence);
}

// Titles, filters and students are separate grids with the same number of columns. They scroll
// separately, and AlignerColonnes keeps their first visible column equal.
void TfmElevesRegr::CreerPanneauEleves()
{
    pnListEleves = new QWidget(this);
    pnListEleves->setObjectName(QStringLiteral("pnListEleves"));
    auto* disposition = new QVBoxLayout(pnListEleves);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    const int colonnes = NombreColonnesEleves();
    sgrEnteteColEleves = NouvelleGrilleEleves(pnListEleves, "sgrEnteteColEleves", colonnes, 1, 0);
    sgrFiltre = NouvelleGrilleEleves(pnListEleves, "sgrFiltre", colonnes, 2, 0);
    sgrListEleves = NouvelleGrilleEleves(pnListEleves, "sgrListEleves", colonnes, 2, 1);
    for (TGrilleString* grille : {sgrEnteteColEleves, sgrFiltre}) {
        grille->SetScrollBars(TScrollStyle::ssNone);
        grille->setFixedHeight(kHauteurLigneEleves + 2);
    }
    sgrEnteteColEleves->SetColor(kFondListesEleves);
    sgrListEleves->SetColor(kFondListesEleves);
    sgrListEleves->SetFixedColor(kFondTitresEleves);
    sgrListEleves->SetOptions(sgrListEleves->Options() | goRowSelect);
    edFiltre = new TEditAssocie2(pnListEleves);
    edFiltre->setObjectName(QStringLiteral("edFiltre"));
    edFiltre->hide();
    // The filter box and its list stay out of the layout, because sgrFiltreMouseDown places them
    // over the grids in coordinates of this panel.
    sgrChoixFiltre = NouvelleGrilleEleves(pnListEleves, "sgrChoixFiltre", 1, 1, 0);
    sgrChoixFiltre->SetColor(kFondChoixEleves);
    sgrChoixFiltre->SetDefaultRowHeight(kHauteurLigneChoixEleves);
    sgrChoixFiltre->SetOptions(sgrChoixFiltre->Options() | goRowSelect);
    sgrChoixFiltre->hide();
    edFiltre->SetStrAlAssociee(sgrChoixFiltre);

    auto* separateur = new QFrame(pnListEleves);
    separateur->setFixedHeight(5);
    ColorerEleves(separateur, QPalette::Window, CouleurSeparateur);

    disposition->addWidget(sgrEnteteColEleves);
    disposition->addWidget(sgrFiltre);
    disposition->addWidget(sgrListEleves, 1);
    disposition->addWidget(separateur);
    // Makes pnDetailEleve as a child of this panel, so it has to run before the panel is added to
    // the layout.
    CreerDetail();
    disposition->addWidget(pnDetailEleve);
}

// Builds the tab pages and fills the student page: identity on the left, options in the middle,
// numbers and birthplace on the right, buttons in the last column. The two guardian pages stay
// empty here and are filled by CreerPagesResponsables, so code that touches their boxes first
// tests edResp1[0].
void TfmElevesRegr::CreerDetail()
{
    pnDetailEleve = new QFrame(pnListEleves);
    pnDetailEleve->setObjectName(QStringLiteral("pnDetailEleve"));
    auto* cadre = new QGridLayout(pnDetailEleve);
    cadre->setContentsMargins(2, 2, 2, 2);
    pcDetailEleve = new QTabWidget(pnDetailEleve);
    pcDetailEleve->setObjectName(QStringLiteral("pcDetailEleve"));
    tsEleve = new QWidget;
    tsEleve->setObjectName(QStringLiteral("tsEleve"));
    tsResponsable1 = new QWidget;
    tsResponsable1->setObjectName(QStringLiteral("tsResponsable1"));
    tsResponsable2 = new QWidget;
    tsResponsable2->setObjectName(QStringLiteral("tsResponsable2"));
    tsRegroupements = new QWidget;
    tsRegroupements->setObjectName(QStringLiteral("tsRegroupements"));
    pcDetailEleve->addTab(tsEleve, QStringLiteral("Elève"));
    pcDetailEleve->addTab(tsResponsable1, QStringLiteral("Responsable 1"));
    pcDetailEleve->addTab(tsResponsable2, QStringLiteral("Responsable 2"));
    pcDetailEleve->addTab(tsRegroupements, QStringLiteral("Regroupements"));
    pnEtatEleve = new QLabel(pnDetailEleve);
    pnEtatEleve->setObjectName(QStringLiteral("pnEtatEleve"));
    pnEtatEleve->setMinimumWidth(190);
    pnEtatEleve->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbInfosObligatoires = new QLabel(QStringLiteral("\u25A0 Informations obligatoires"), tsEleve);
    lbInfosObligatoires->setObjectName(QStringLiteral("lbInfosObligatoires"));
    ColorerEleves(lbInfosObligatoires, QPalette::WindowText, kBleuObligatoire);
    lbInfosObligatoires->setAutoFillBackground(false);
    cadre->addWidget(pcDetailEleve, 0, 0);
    pcDetailEleve->setCornerWidget(pnEtatEleve, Qt::TopRightCorner);

    auto* grille = new QGridLayout(tsEleve);
    grille->setContentsMargins(6, 6, 6, 6);
    grille->setHorizontalSpacing(6);
    grille->setVerticalSpacing(3);
    // A required field gets a square and the blue of the legend. ColorerEleves turns the
    // background fill on, so it is turned off again to let the page show through.
    const auto etiquette = [&](const QString& Texte, int Ligne, int Colonne, bool Obligatoire = false) {
        auto* lb = new QLabel(Texte, tsEleve);
        if (Obligatoire) {
            lb->setText(QStringLiteral("\u25A0 ") + Texte);
            ColorerEleves(lb, QPalette::WindowText, kBleuObligatoire);
            lb->setAutoFillBackground(false);
        }
        grille->addWidget(lb, Ligne, Colonne);
        return lb;
    };
    // Creates a box of the student page with its maximum length and puts it in the grid. The names
    // given are those of the members the boxes are stored in.
    const auto champ = [&](const char* Nom, int Longueur, int Ligne, int Colonne) {
        auto* ed = new QLineEdit(tsEleve);
        ed->setObjectName(QLatin1String(Nom));
        LimiterACp1252(ed, Longueur);
        grille->addWidget(ed, Ligne, Colonne);
        return ed;
    };
    etiquette(QStringLiteral("Nom"), 0, 0, true);
    edNom = champ("edNom", 25, 0, 1);
    etiquette(QStringLiteral("Prénom"), 1, 0, true);
    edPrenom = champ("edPrenom", 25, 1, 1);
    etiquette(QStringLiteral("Date naiss. (jj/mm/aaaa)"), 2, 0, true);
    edDateNaiss = champ("edDateNaiss", 10, 2, 1);
    etiquette(QStringLiteral("Classe"), 3, 0, true);
    edClasse = new TEditAssocie2(tsEleve);
    edClasse->setObjectName(QStringLiteral("edClasse"));
    // The box accepts more characters than eventFilter lets the user type, so that a longer class
    // code can come from the list.
    LimiterACp1252(edClasse, 8);
    grille->addWidget(edClasse, 3, 1);
    lbAncClasse = new QLabel(tsEleve);
    lbAncClasse->setObjectName(QStringLiteral("lbAncClasse"));
    ColorerEleves(lbAncClasse, QPalette::WindowText, CouleurRVB(0, 128, 0));
    lbAncClasse->setAutoFillBackground(false);
    lbAncClasse->hide();
    grille->addWidget(lbAncClasse, 4, 1);
    etiquette(QStringLiteral("Code élève"), 5, 0);
    edCodeGep = champ("edCodeGep", 5, 5, 1);
    etiquette(QStringLiteral("Sexe"), 6, 0);
    cbSexe = new QComboBox(tsEleve);
    cbSexe->setObjectName(QStringLiteral("cbSexe"));
    cbSexe->setEditable(true);
    cbSexe->addItems({QStringLiteral("F"), QStringLiteral("M")});
    grille->addWidget(cbSexe, 6, 1);
    etiquette(QStringLiteral("Régime"), 7, 0);
    cbRegime = new QComboBox(tsEleve);
    cbRegime->setObjectName(QStringLiteral("cbRegime"));
    cbRegime->addItems(LibellesRegimeSaisie());
    grille->addWidget(cbRegime, 7, 1);

    // The array runs from 0 to 5, while the labels, the object names and the Numero argument of
    // the option handlers run from 1 to 6.
    for (int i = 0; i < 6; ++i) {
        etiquette(QStringLiteral("Option %1").arg(i + 1), i, 2);
        edOpt[i] = new TEditAssocie2(tsEleve);
        edOpt[i]->setObjectName(QStringLiteral("edOpt%1").arg(i + 1));
        LimiterACp1252(edOpt[i], 6);
        edOpt[i]->setMinimumWidth(50);
        edOpt[i]->setMaximumWidth(70);
        grille->addWidget(edOpt[i], i, 3);
    }
    // A check box and a drop-down list are both built for repeating a year; FormShow shows one or
    // the other according to Options.RedoublementParametrable.
    cbRedoubl = new QCheckBox(QStringLiteral("Redoublant(e)"), tsEleve);
    cbRedoubl->setObjectName(QStringLiteral("cbRedoubl"));
    grille->addWidget(cbRedoubl, 6, 2, 1, 2);
    lbRedoubl = new QLabel(QStringLiteral("Redoublement"), tsEleve);
    cbListRedoubl = new QComboBox(tsEleve);
    cbListRedoubl->setObjectName(QStringLiteral("cbListRedoubl"));
    grille->addWidget(lbRedoubl, 7, 2);
    grille->addWidget(cbListRedoubl, 7, 3);
    cbDblAdr = new QCheckBox(QStringLiteral("Bulletins et relevés envoyés aux deux responsables"), tsEleve);
    cbDblAdr->setObjectName(QStringLiteral("cbDblAdr"));
    grille->addWidget(cbDblAdr, 8, 0, 1, 4);

    etiquette(QStringLiteral("N° INE"), 0, 4);
    edINE = champ("edINE", 11, 0, 5);
    etiquette(QStringLiteral("ID Elève"), 1, 4);
    edIdEleve = champ("edIdEleve", 30, 1, 5);
    etiquette(QStringLiteral("Lieu naiss."), 2, 4);
    edLieuNaiss = champ("edLieuNaiss", 35, 2, 5);
    lbCodeEleve2 = etiquette(QStringLiteral("Code élève 2"), 3, 4);
    edCodeEleve2 = champ("edCodeEleve2", 30, 3, 5);
    auto* indication = new QLabel(
        QStringLiteral("Pour valider votre saisie, cliquez sur un autre élement de la fenêtre ou sur un élément vide."),
        tsEleve);
    ColorerEleves(indication, QPalette::WindowText, kBleuObligatoire);
    indication->setAutoFillBackground(false);
    indication->setWordWrap(true);
    grille->addWidget(indication, 5, 4, 3, 2, Qt::AlignTop);
    grille->addWidget(lbInfosObligatoires, 8, 4, 1, 4, Qt::AlignRight);
    for (QLineEdit* large : {edNom, edPrenom, edDateNaiss, static_cast<QLineEdit*>(edClasse), edCodeGep, edINE,
                             edIdEleve, edLieuNaiss, edCodeEleve2})
        large->setMinimumWidth(60);

    // The photo stays beside the pages, so every page shows it.
    imgPhoto = new QLabel(pnDetailEleve);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(120, 167);
    imgPhoto->setAlignment(Qt::AlignCenter);
    pnPasPhoto = new QLabel(QStringLiteral("Pas de photo"), pnDetailEleve);
    pnPasPhoto->setObjectName(QStringLiteral("pnPasPhoto"));
    pnPasPhoto->setFixedSize(120, 167);
    pnPasPhoto->setAlignment(Qt::AlignCenter);
    pnPasPhoto->setFrameShape(QFrame::Box);
    // Photo and placeholder share one cell of the layout, so AfficherPhotoEleve can switch between
    // them without moving the tabs.
    cadre->addWidget(imgPhoto, 0, 1, Qt::AlignVCenter);
    cadre->addWidget(pnPasPhoto, 0, 1, Qt::AlignVCenter);
    wbxAide = new QPushButton(QStringLiteral("?"), tsEleve);
    wbxAide->setObjectName(QStringLiteral("wbxAide"));
    wbxAide->setFixedSize(24, 24);
    wbxvideo = new QPushButton(tsEleve);
    wbxvideo->setObjectName(QStringLiteral("wbxvideo"));
    wbxvideo->setToolTip(QStringLiteral("Vidéo"));
    wbxvideo->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    wbxvideo->setFixedSize(24, 24);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(wbxAide);
    boutons->addWidget(wbxvideo);
    boutons->addStretch();
    grille->addLayout(boutons, 0, 7, 9, 1);
    grille->setColumnStretch(1, 2);
    grille->setColumnStretch(3, 1);
    grille->setColumnStretch(5, 2);

    // The class and option list floats over the page beside the box it serves.
    sgrChoixInfo = NouvelleGrilleEleves(tsEleve, "sgrChoixInfo", 1, 1, 0);
    sgrChoixInfo->SetColor(kFondListesEleves);
    sgrChoixInfo->SetOptions(sgrChoixInfo->Options() | goRowSelect);
    sgrChoixInfo->hide();

    // These two hidden boxes carry state rather than input. edNumEleve holds the id of the student
    // shown, "0" for none; edNoResp holds the key of the guardians, "*****" for none, and
    // LireSaisie passes it on to the save.
    edNumEleve = new QLineEdit(QStringLiteral("0"), pnDetailEleve);
    edNumEleve->setObjectName(QStringLiteral("edNumEleve"));
    edNumEleve->hide();
    edNoResp = new QLineEdit(QStringLiteral("*****"), pnDetailEleve);
    edNoResp->setObjectName(QStringLiteral("edNoResp"));
    edNoResp->hide();
}

// Builds the context menu shared by the student list and the groupings, and the menu of videos. It
// connects the help and video buttons, so the detail page must already exist.
void TfmElevesRegr::CreerMenus()
{
    mnContextEleve = new QMenu(this);
    mnContextEleve->setObjectName(QStringLiteral("mnContextEleve"));
    mnDtAjoutEleve = mnContextEleve->addAction(QStringLiteral("Ajouter un élève"));
    mnDtAjoutEleve->setObjectName(QStringLiteral("mnDtAjoutEleve"));
    mnDtModifEleve = mnContextEleve->addAction(QStringLiteral("Modifier l'élève "));
    mnDtModifEleve->setObjectName(QStringLiteral("mnDtModifEleve"));
    mnDtSupprEleve = mnContextEleve->addAction(QStringLiteral("Supprimer l'élève "));
    mnDtSupprEleve->setObjectName(QStringLiteral("mnDtSupprEleve"));
    connect(mnContextEleve, &QMenu::aboutToShow, this, &TfmElevesRegr::mnContextElevePopup);
    connect(mnDtAjoutEleve, &QAction::triggered, this, &TfmElevesRegr::mnDtAjoutEleveClick);
    connect(mnDtModifEleve, &QAction::triggered, this, &TfmElevesRegr::mnDtModifEleveClick);
    connect(mnDtSupprEleve, &QAction::triggered, this, &TfmElevesRegr::mnDtSupprEleveClick);
    mnContextEleve->addSeparator();
    // The grouping entries and the utilities act through the groupings
    // panel and the list's commands.
    const auto entree = [this](QMenu* Menu, const char* Nom, const QString& Texte) {
        QAction* action = Menu->addAction(Texte);
        action->setObjectName(QLatin1String(Nom));
        return action;
    };
    // Entries made with this helper have no handler yet; FormCreate connects them once the panels
    // and their filters are in place.
    mnFiltrerRegr = entree(mnContextEleve, "mnFiltrerRegr", QStringLiteral("Filtrer sur le regroupement"));
    mnAnnulerFiltre
        = entree(mnContextEleve, "mnAnnulerFiltre", QStringLiteral("Annuler le filtre sur le regroupement"));
    mnDtAjoutEleveRgr
        = entree(mnContextEleve, "mnDtAjoutEleveRgr", QStringLiteral("Ajouter un élève au regroupement"));
    mnDtSupprEleveRgr
        = entree(mnContextEleve, "mnDtSupprEleveRgr", QStringLiteral("Supprimer un élève du regroupement"));
    mnSupprRegptSansEl
        = entree(mnContextEleve, "mnSupprRegptSansEl", QStringLiteral("Supprimer les regroupements sans élèves"));
    mnContextEleve->addSeparator();
    mnUtilitaires = mnContextEleve->addMenu(QStringLiteral("Utilitaires"));
    mnUtilitaires->setObjectName(QStringLiteral("mnUtilitaires"));
    mnSupprCodeGEPEl = entree(mnUtilitaires, "mnSupprCodeGEPEl", QStringLiteral("Supprimer les codes Gep élèves"));
    mnCocherCivil = entree(mnUtilitaires, "mnCocherCivil",
                           QStringLiteral("Cocher \"M. et Mme\" pour le responsable principal"));

    mnVideos = new QMenu(this);
    mnVideos->setObjectName(QStringLiteral("mnVideos"));
    connect(mnVideos->addAction(QStringLiteral("Ajouter un élève")), &QAction::triggered, this,
            &TfmElevesRegr::mnAjoutElClick);
    connect(mnVideos->addAction(QStringLiteral("Supprimer un élève")), &QAction::triggered, this,
            &TfmElevesRegr::mnSupprElClick);
    connect(mnVideos->addAction(QStringLiteral("Ajouter un élève au regroupement")), &QAction::triggered, this,
            &TfmElevesRegr::mnvAjooutElRegClick);
    connect(mnVideos->addAction(QStringLiteral("Supprimer un élève du regroupement")), &QAction::triggered, this,
            &TfmElevesRegr::mnvSupprElregClick);
    connect(mnVideos->addAction(QStringLiteral("Filtrer une classe")), &QAction::triggered, this,
            &TfmElevesRegr::mnvFiltreclaClick);
    connect(wbxvideo, &QPushButton::clicked, this, &TfmElevesRegr::wbxvideoClick);
    connect(wbxAide, &QPushButton::clicked, this, &TfmElevesRegr::wbxAideClick);
}

// The order matters: images before the cells that point to them, panels before the menus that
// connect their buttons, and the guardian pages before the character limits that cover their
// boxes. The lists themselves are filled later, in FormShow.
void TfmElevesRegr::FormCreate()
{
    // 1. The national subject codes the options may take.
    const QString matieres = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db3"));
    // While the subjects base is marked as in use the codes are not read. The window still opens,
    // but with an empty codesGep_ edOptEnter makes the option boxes read-only.
    if (ExisteFichier(matieres) && EstMarqueUtilisation(matieres))
        AfficherMessage(TypeMessage::Erreur,
                        QStringLiteral("La liste des codes Gep n'a pas pu être constituée. Un utilisateur travaille "
                                       "actuellement dans Bases Matières. Il doit fermer la fenêtre Bases Matières "
                                       "pour que vous puissiez obtenir la liste des codes Gep."));
    else
        ConstituerListeCodesGep(codesGep_, ListeMatieres);
    // 2.
    ElevesSelectionnes.clear();
    // 4.
    tri_.TrierOuverture();
    // 5.
    CreerImages();
    auto* disposition = new QHBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    CreerPanneauRegroupements();
    auto* separateur = new QFrame(this);
    separateur->setFixedWidth(4);
    separateur->setEnabled(false);
    ColorerEleves(separateur, QPalette::Window, CouleurRVB(128, 128, 128));
    CreerPanneauEleves();
    disposition->addWidget(pnListRegr);
    disposition->addWidget(separateur);
    disposition->addWidget(pnListEleves, 1);
    CreerMenus();

    // 3, 6.
    const int colonnes = NombreColonnesEleves();
    for (int c = 0; c < colonnes; ++c) {
        sgrListEleves->SetColWidths(c, LargeurColonneEleve(c));
        sgrEnteteColEleves->SetColWidths(c, LargeurColonneEleve(c) + 1);
        sgrFiltre->SetColWidths(c, LargeurColonneEleve(c));
    }
    filtres_ = FiltresEleves();
    EcrireTitresColonnes();
    EcrireCellulesFiltre();
    // 7.
    detailVisible_ = Options.InfoEnCours;
    // 10.
    LimiterACp1252(cbSexe->lineEdit(), 1);
    // 11. The students' context menu is the administrator's.
    sgrListEleves->setContextMenuPolicy(Qt::PreventContextMenu);

    ConnecterChamps();
    CreerPagesResponsables();
    // Every field of a student, a guardian or a grouping goes to a base file;
    // filtered before the window installs its filters, which see each event first.
    LimiterACp1252Enfants(this);
    // The grid itself receives the keys, and its viewport the mouse and the resize events, so both
    // are watched.
    sgrRegr->installEventFilter(this);
    sgrRegr->viewport()->installEventFilter(this);
    connect(mnDtAjoutEleveRgr, &QAction::triggered, this, &TfmElevesRegr::mnDtAjoutEleveRgrClick);
    connect(mnDtSupprEleveRgr, &QAction::triggered, this, &TfmElevesRegr::mnDtSupprEleveRgrClick);
    for (TGrilleString* grille : {sgrFiltreRgr, sgrChoixFiltreRgr})
        grille->viewport()->installEventFilter(this);
    edFiltreRgr->installEventFilter(this);
    edFiltreRgr->SetStrAlAssociee(sgrChoixFiltreRgr);
    sgrChoixFiltreRgr->OnSelectCell = [this](int, int ARow, bool&) { sgrChoixFiltreRgrSelectCell(ARow); };
    sgrEnteteColRgr->viewport()->installEventFilter(this);
    connect(mnSupprRegptSansEl, &QAction::triggered, this, &TfmElevesRegr::mnSupprRegptSansElClick);
    edRgpment->installEventFilter(this);
    sgrRegr->OnSelectCell = [this](int ACol, int ARow, bool& CanSelect) { sgrRegrSelectCell(ACol, ARow, CanSelect); };
    connect(sgrRegr, &TGrilleString::DoubleClic, this, &TfmElevesRegr::sgrRegrDblClick);
    connect(sbtnEvidence, &QToolButton::clicked, this, &TfmElevesRegr::sbtnEvidenceClick);
    connect(mnFiltrerRegr, &QAction::triggered, this, &TfmElevesRegr::mnFiltrerRegrClick);
    connect(mnAnnulerFiltre, &QAction::triggered, this, &TfmElevesRegr::mnAnnulerFiltreClick);
    connect(mnCocherCivil, &QAction::triggered, this, &TfmElevesRegr::CocherCiviliteCouple);
    connect(mnSupprCodeGEPEl, &QAction::triggered, this, &TfmElevesRegr::mnSupprCodeGEPElClick);
}

// A column that cannot be filtered gets no button, in line with sgrFiltreMouseDown, which ignores
// a click on it.
void TfmElevesRegr::EcrireCellulesFiltre()
{
    for (int c = 0; c < sgrFiltre->ColCount(); ++c)
        sgrFiltre->EcrireCellule(c, 0, QString(), 'g', cl::InfoBk, cl::Black, 0, 'd',
                                 ColonneFiltrable(c) ? &bmBouton_ : nullptr, -1);
}

void TfmElevesRegr::ConnecterChamps()
{
    for (QWidget* controle : {static_cast<QWidget*>(edDateNaiss), static_cast<QWidget*>(cbSexe),
                              static_cast<QWidget*>(edClasse), static_cast<QWidget*>(edNom)})
        controle->installEventFilter(this);
    for (QWidget* controle : {edPrenom, edCodeGep, edINE, edIdEleve, edLieuNaiss, edCodeEleve2})
        controle->installEventFilter(this);
    // In an editable combo box the focus goes to the inner line edit. Both objects are watched,
    // and eventFilter treats them as one control.
    cbSexe->lineEdit()->installEventFilter(this);
    for (TEditAssocie2* option : edOpt)
        option->installEventFilter(this);
    for (TGrilleString* grille : {sgrListEleves, sgrEnteteColEleves, sgrFiltre, sgrChoixFiltre, sgrChoixInfo}) {
        // Mouse presses reach the viewport, while key presses and focus changes reach the grid;
        // eventFilter tests for one or the other depending on the event.
        grille->viewport()->installEventFilter(this);
        grille->installEventFilter(this);
    }
    edFiltre->installEventFilter(this);

    sgrListEleves->OnSelectCell
        = [this](int ACol, int ARow, bool& CanSelect) { sgrListElevesSelectCell(ACol, ARow, CanSelect); };
    sgrChoixFiltre->OnSelectCell = [this](int, int ARow, bool&) { sgrChoixFiltreSelectCell(ARow); };
    sgrChoixInfo->OnSelectCell = [this](int, int ARow, bool&) { sgrChoixInfoSelectCell(ARow); };
    connect(sgrListEleves, &TGrilleString::DoubleClic, this, &TfmElevesRegr::sgrListElevesDblClick);
    connect(sgrListEleves, &TGrilleString::Clic, this, &TfmElevesRegr::sgrListElevesClick);
    connect(sgrListEleves, &TGrilleString::HautGaucheChange, this, &TfmElevesRegr::sgrListElevesTopLeftChanged);
    connect(sgrEnteteColEleves, &TGrilleString::HautGaucheChange, this,
            &TfmElevesRegr::sgrEnteteColElevesTopLeftChanged);
    connect(sgrFiltre, &TGrilleString::HautGaucheChange, this, &TfmElevesRegr::sgrFiltreTopLeftChanged);
    connect(pcDetailEleve, &QTabWidget::currentChanged, this, &TfmElevesRegr::pcDetailEleveChange);
    // This signal covers the whole application. It is how the window learns that the focus has
    // left the detail panel, whichever control inside had it, and so when to save.
    connect(qApp, &QApplication::focusChanged, this, &TfmElevesRegr::ChangementFocus);
    connect(cbRedoubl, &QCheckBox::clicked, this, &TfmElevesRegr::cbRedoublClick);
    connect(cbDblAdr, &QCheckBox::clicked, this, &TfmElevesRegr::cbDblAdrClick);
    connect(cbListRedoubl, QOverload<int>::of(&QComboBox::activated), this, &TfmElevesRegr::cbDblAdrClick);
    cbRegime->installEventFilter(this);
    cbListRedoubl->installEventFilter(this);
}

// Brings the other two grids to the first visible column of Source. The comparison also ends the
// chain of scroll signals: if the list moves to column 3, titles and filters are set to 3, and a
// handler called in return finds nothing left to change.
void TfmElevesRegr::AlignerColonnes(TGrilleString* Source)
{
    const int gauche = Source->LeftCol();
    for (TGrilleString* grille : {sgrListEleves, sgrEnteteColEleves, sgrFiltre})
        if (grille != Source && grille->LeftCol() != gauche)
            grille->SetLeftCol(gauche);
}

void TfmElevesRegr::showEvent(QShowEvent* Evenement)
{
    QWidget::showEvent(Evenement);
    // A window gets a show event again each time it is hidden and shown. The property makes
    // FormShow run once, so a later show does not reset the edit flags or the selection.
    if (!property("montree").toBool()) {
        setProperty("montree", true);
        FormShow();
    }
}

// Prepares the first display: flags reset, classes sorted, optional fields shown or hidden, then
// both lists filled and the first student selected. The repeat labels are loaded before the lists,
// because AfficherPageEleve looks them up in cbListRedoubl.
void TfmElevesRegr::FormShow()
{
    // 1.
    ContexteAide = 105;
    ServicesFenetres().DefinirContexteAide(105);
    ChangementClasseNotes = false;
    edition_ = nouvelEleve_ = classeChangee_ = filtreEnCours_ = false;
    sbtnEvidence->setChecked(false);
    // 2.
    std::stable_sort(ListeClasses.begin(), ListeClasses.end(),
                     [](const auto& a, const auto& b) { return ComparerClassesParCode(*a, *b) < 0; });
    // 3.
    const bool libelles = Options.RedoublementParametrable;
    cbRedoubl->setVisible(!libelles);
    lbRedoubl->setVisible(libelles);
    cbListRedoubl->setVisible(libelles);
    if (libelles) {
        LireFichierLibellesRedoublements(CheminBase);
        std::stable_sort(ListeRedoublements.begin(), ListeRedoublements.end(),
                         [](const auto& a, const auto& b) { return ComparerRedoublementsParLibelle(*a, *b) < 0; });
        cbListRedoubl->clear();
        // The blank first entry stands for no label, and AfficherPageEleve falls back on it when
        // the text of the row is not found.
        cbListRedoubl->addItem(QString());
        for (const auto& libelle : ListeRedoublements)
            cbListRedoubl->addItem(libelle->Libelle);
    }
    // 4.
    lbCodeEleve2->setVisible(Options.CodeEleve2Actif);
    edCodeEleve2->setVisible(Options.CodeEleve2Actif);
    // 5.
    AfficherDetail(detailVisible_, true);
    // Keeps the main window's checkable command in step with the panel; the window may have been
    // created without a main window, hence the test.
    if (principale_)
        if (QAction* info = principale_->Action(QStringLiteral("cbInfoCours")))
            info->setChecked(detailVisible_);
    // 6.
    ServicesFenetres().ActiverCommande(QStringLiteral("tbAjoutEleveRgr"), true);
    ServicesFenetres().ActiverCommande(QStringLiteral("tbSupprEleveRgr"), false);
    // 7.
    RemplirRegroupements();
    RemplirEleves();
    pcDetailEleve->setCurrentWidget(tsEleve);
    sgrListEleves->setFocus();
    // RemplirEleves leaves at least two rows, so row 1 exists even without students. It is then
    // blank, and SelectionnerLigne empties the page.
    if (sgrListEleves->RowCount() > 1) {
        sgrListEleves->SetRow(1);
        SelectionnerLigne(1);
    }
    SetEtatDetail(2);
    // The filter rows' selection sits on their invisible second row.
    for (TGrilleString* filtre : {sgrFiltre, sgrFiltreRgr}) {
        filtre->SetRow(1);
        filtre->SetTopRow(0);
    }
    // 8.
    wbxvideo->setVisible(NiveauAcces == 2);
    sgrListEleves->setContextMenuPolicy(NiveauAcces == 2 ? Qt::DefaultContextMenu : Qt::PreventContextMenu);
}

void TfmElevesRegr::resizeEvent(QResizeEvent* Evenement)
{
    QWidget::resizeEvent(Evenement);
    FormResize();
}

// Gives the name column the width left by the 25 pixel second column. With a viewport of 166
// pixels, grid lines of 1 and all rows visible, that is 166 - 25 - 2 = 139. When the rows below
// the title do not all fit, the width of a scroll button is taken off as well.
void TfmElevesRegr::FormResize()
{
    const int barre = sgrRegr->VisibleRowCount() < sgrRegr->RowCount() - 1 ? HauteurBoutonDefilement : 0;
    sgrRegr->SetColWidths(1, 25);
    // The viewport holds both columns and the grid line after each: no
    // horizontal scroll bar.
    sgrRegr->SetColWidths(0, std::max(10, sgrRegr->viewport()->width() - 25 - 2 * sgrRegr->GridLineWidth() - barre));
}

// Row 0 is the title, so row 1 corresponds to idsLignes_[0]. A row outside the ids, such as the
// blank row of an empty list, gives 0, which callers take as no student.
int32_t TfmElevesRegr::IdEleveLigne(int Ligne) const
{
    return Ligne >= 1 && Ligne <= static_cast<int>(idsLignes_.size()) ? idsLignes_[Ligne - 1] : 0;
}

// Rewrites the whole list from the students that pass the column filters and the grouping filter.
// The positions are indexes into ListeEleves, valid for this pass; what is kept afterwards is the
// id of each row. Callers have to select a row again, because the same row number may now hold
// another student.
void TfmElevesRegr::RemplirEleves()
{
    // The grouping adding mode keeps its own cursor.
    const TSablier sablier(!ModeAjoutRegroupement);
    const std::vector<int> positions = ElevesAffiches(filtres_, Options.RedoublementParametrable, filtreRegroupement_);
    // Title row plus one row per student, and at least one row under the title: 3 students give 4
    // rows, none gives 2.
    sgrListEleves->SetRowCount(std::max<int>(2, static_cast<int>(positions.size()) + 1));
    sgrListEleves->EcrireCellule(0, 0, QStringLiteral("< Nouvel élève >"), 'c', kFondTitresEleves, kRougeEleves, 0,
                                 'a', nullptr, -1);
    for (int c = 1; c < sgrListEleves->ColCount(); ++c)
        sgrListEleves->EcrireCellule(c, 0, QString(), 'c', kFondTitresEleves, kRougeEleves, 0, 'a', nullptr, -1);
    // Cleared before the rows are written, so that ids of a longer previous list do not remain
    // behind rows that no longer exist.
    idsLignes_.clear();
    if (positions.empty()) {
        for (int c = 0; c < sgrListEleves->ColCount(); ++c)
            sgrListEleves->EcrireCellule(c, 1, QString(), 'g', CouleurFondLigneEleve(1), cl::Black, 0, 'a', nullptr,
                                         -1);
    }
    for (size_t i = 0; i < positions.size(); ++i)
        EcrireLigneEleve(static_cast<int>(i) + 1, positions[i]);
    setWindowTitle(TitreFenetreEleves());
}

// Writes one student into a row of the list, counted from 1, and records his id for that row.
// Index is his position in ListeEleves.
void TfmElevesRegr::EcrireLigneEleve(int Ligne, int Index)
{
    TEleve& eleve = *ListeEleves[Index];
    // Grows the ids up to this row, filling with 0, the value for no student, so the assignment
    // below stays in range whatever the order of the calls.
    if (static_cast<int>(idsLignes_.size()) < Ligne)
        idsLignes_.resize(Ligne, 0);
    idsLignes_[Ligne - 1] = eleve.Id;
    const QStringList textes = TextesLigneEleve(eleve);
    const TColor fond = CouleurFondLigneEleve(Ligne);
    const TColor texte = CouleurTexteLigneEleve(eleve);
    for (int c = 0; c < sgrListEleves->ColCount() && c < textes.size(); ++c) {
        // Names and the columns from the INE number onward are aligned left, the short codes
        // between them are centred.
        const bool gauche = c <= ColPrenomEleve || c >= ColINEEleve;
        TColor couleur = texte;
        // An option that is not among the known codes is shown in red. This also depends on
        // codesGep_ having been filled when the window was created.
        if (c >= ColOption1Eleve && c < ColSexeEleve && OptionInconnue(textes[c], codesGep_))
            couleur = kRougeEleves;
        // The tick needs three things: the highlight button down, a grouping selected, and the
        // student in that grouping. It goes on the name column alone.
        const bool coche = c == ColNomEleve && sbtnEvidence->isChecked() && regroupementSelectionne_ > 0
                           && EstEleveDansRegroupement(eleve.Id, regroupementSelectionne_);
        sgrListEleves->EcrireCellule(c, Ligne, textes[c], gauche ? 'g' : 'c', fond, couleur, 0, 'g',
                                     coche ? &bmCocher_ : nullptr, eleve.Id);
    }
}

void TfmElevesRegr::EcrireTitresColonnes()
{
    const QStringList titres = TitresColonnesEleves();
    for (int c = 0; c < titres.size() && c < sgrEnteteColEleves->ColCount(); ++c) {
        const QPixmap* image = nullptr;
        // The arrow marks the current sort column when that column takes an indicator, and it
        // shows the direction held in tri_.
        if (c == ColonneTriEleves && ColonneAvecIndicateurTri(c))
            image = tri_.Descendant ? &bmTriD_ : &bmTriC_;
        sgrEnteteColEleves->EcrireCellule(c, 0, titres[c], 'c', kFondListesEleves, cl::Blue, 0, 'g', image, -1);
    }
    sgrEnteteColRgr->EcrireCellule(0, 0, QStringLiteral("Regroupements"), 'c', kFondTitresEleves, cl::Blue, 0, 'a',
                                   nullptr, -1);
}

// Sorting changes which student sits on which row, so the list is written again at once. The
// selection is left to the caller.
void TfmElevesRegr::TrierEleves(int Colonne, bool Force)
{
    tri_.Trier(Colonne, Force);
    RemplirEleves();
}

void TfmElevesRegr::sgrEnteteColElevesMouseDown(int Colonne)
{
    // While students are being added to a grouping or taken out of it, clicks on the titles are
    // ignored, so the rows stay where they are.
    if (ModeAjoutRegroupement || ModeRetraitRegroupement || Colonne < 0)
        return;
    CacherChoixFiltre();
    const TSablier sablier;
    TrierEleves(Colonne, false);
    EcrireTitresColonnes();
    AlignerColonnes(sgrEnteteColEleves);
    sgrListEleves->SetRow(1);
    // Selected explicitly: the row number may be unchanged while the student on it is a different
    // one.
    SelectionnerLigne(1);
}

void TfmElevesRegr::CacherChoixFiltre()
{
    sgrChoixFiltre->hide();
    edFiltre->hide();
}

// Opens the list of values under a filter cell, or closes it when it is already open for that
// column. The choice itself is made later, by a click in the list or by Return in the box, and
// both go through sgrChoixFiltreMouseDown.
void TfmElevesRegr::sgrFiltreMouseDown(int Colonne)
{
    if (!ColonneFiltrable(Colonne))
        return;
    const int precedente = filtres_.ColonneFiltree;
    filtres_.ColonneFiltree = Colonne;
    colonneChoixFiltre_ = Colonne;
    const auto bouton = [this](int c, const QPixmap* image) {
        if (c >= 0 && ColonneFiltrable(c))
            sgrFiltre->SetBitmapCellule(c, 0, 'd', image);
    };
    // The pressed image in the cell is the sign that its list is open, and it is recognised by
    // address. A second click then raises the buttons and closes the list.
    if (sgrFiltre->GetBitmapCellule(Colonne, 0) == &bmBtEnfonce_) {
        bouton(Colonne, &bmBouton_);
        bouton(sgrFiltre->Col(), &bmBouton_);
        bouton(ColClasseEleve, &bmBouton_);
        CacherChoixFiltre();
        return;
    }
    bouton(precedente, &bmBouton_);
    bouton(sgrFiltre->Col(), &bmBouton_);
    bouton(ColClasseEleve, &bmBouton_);
    bouton(Colonne, &bmBtEnfonce_);

    const RectCellule cellule = sgrFiltre->CellRect(Colonne, 0);
    // The cell rectangle is relative to the grid's viewport, while the box and the list are placed
    // in the panel, so the position has to be converted.
    const QPoint origine = sgrFiltre->viewport()->mapTo(pnListEleves, QPoint(cellule.Left, cellule.Top));
    // The box covers the cell up to its button: a cell 80 pixels wide with a button of 14 leaves
    // 80 - 14 - 3 = 63.
    edFiltre->setGeometry(origine.x() + 1, origine.y(), std::max(10, cellule.Largeur() - bmBouton_.width() - 3), 19);
    edFiltre->clear();

    const QStringList entrees = EntreesFiltre(Colonne, codesGep_, Options.RedoublementParametrable);
    sgrChoixFiltre->SetRowCount(static_cast<int>(entrees.size()));
    for (int r = 0; r < entrees.size(); ++r) {
        // The entries for "all" and "none" stand out in red from the real values of the column.
        const bool special = entrees[r] == kFiltreTous || entrees[r] == kFiltreSans;
        sgrChoixFiltre->EcrireCellule(0, r, entrees[r], 'g', kFondChoixEleves, special ? kRougeEleves : cl::Black,
                                      special ? 1 : 0, 'a', nullptr, -1);
    }
    const int barre = HauteurBoutonDefilement > 0 ? HauteurBoutonDefilement : 16;
    const int largeur = cellule.Largeur() + barre;
    const QPoint haut = sgrListEleves->mapTo(pnListEleves, QPoint(0, 0));
    // Ten entries ask for 10 * 20 + 18 = 218 pixels. If that passes the bottom of the panel the
    // list is cut 5 pixels above it and scrolls, but it keeps at least the height of one row.
    int hauteur = static_cast<int>(entrees.size()) * kHauteurLigneChoixEleves + 18;
    if (haut.y() + hauteur > pnListEleves->height())
        hauteur = pnListEleves->height() - haut.y() - 5;
    sgrChoixFiltre->setGeometry(origine.x(), haut.y(), largeur, std::max(hauteur, kHauteurLigneChoixEleves));
    sgrChoixFiltre->SetColWidths(0, largeur - barre - 2);
    sgrChoixFiltre->SetTopRow(0);
    // Return without moving in the list takes the first entry, since edFiltreKeyDown uses this
    // row.
    ligneChoixFiltre_ = 0;
    sgrChoixFiltre->SetRow(0);
    sgrChoixFiltre->show();
    sgrChoixFiltre->raise();
    edFiltre->show();
    edFiltre->raise();
    // The focus goes to the box once everything is visible: from there Return applies the choice,
    // and leaving it for anything but the list closes both.
    edFiltre->setFocus();
}

// Common end of a click in the list and of Return in the filter box. A row outside the list is
// ignored and leaves the list open.
void TfmElevesRegr::sgrChoixFiltreMouseDown(int Ligne)
{
    if (Ligne < 0 || Ligne >= sgrChoixFiltre->RowCount())
        return;
    ligneChoixFiltre_ = Ligne;
    sgrChoixFiltre->SetRow(Ligne);
    const QString texte = sgrChoixFiltre->Cells(0, Ligne);
    edFiltre->setText(texte);
    const int c = filtres_.ColonneFiltree;
    // The columns from option 1 to sex, and the repeat column when it uses labels, also keep the
    // chosen text. AppliquerFiltre then sets the value for the column, whichever it is.
    if ((c >= ColOption1Eleve && c <= ColSexeEleve) || (c == ColRedoublementEleve && Options.RedoublementParametrable))
        filtres_.Textes[c] = texte;
    AppliquerFiltre();
}

// Turns the chosen entry into the value of the column's filter, shows it in the filter row and
// refills the list. ColonneFiltree must have been set by sgrFiltreMouseDown; a negative value
// means that no filter was opened.
void TfmElevesRegr::AppliquerFiltre()
{
    const int c = filtres_.ColonneFiltree;
    if (c < 0)
        return;
    // Given back on every way out: a slot that throws on the list refilled
    // would leave every later click in it unheard.
    const QScopedValueRollback filtre(filtreEnCours_, true);
    const int r = ligneChoixFiltre_;
    filtres_.Valeurs[c] = ValeurFiltreChoisi(c, r, sgrChoixFiltre->Cells(0, r), Options.RedoublementParametrable);
    // Choosing "all" leaves the filter cell blank, so a text in the cell means that a filter is at
    // work.
    const QString texte = edFiltre->text() == kFiltreTous ? QString() : edFiltre->text();
    sgrFiltre->EcrireCellule(c, 0, texte, 'g', cl::InfoBk, cl::Black, 0, 'd', &bmBouton_, -1);
    CacherChoixFiltre();
    RemplirEleves();
    AlignerColonnes(sgrFiltre);
    sgrFiltre->setFocus();
    sgrListEleves->SetRow(1);
    // The list's selection handler does nothing while filtreEnCours_ is set, so moving to row 1
    // does not fill the page; this call does.
    SelectionnerLigne(1);
}

// With Memoriser the choice becomes the user's setting. Without it the panel is opened just for an
// edit, and FinEdition or AbandonnerEdition returns to detailVisible_. Fixing both minimum and
// maximum height makes the list take or give up exactly that space.
void TfmElevesRegr::AfficherDetail(bool Visible, bool Memoriser)
{
    CacherChoixInfo();
    if (Memoriser) {
        detailVisible_ = Visible;
        Options.InfoEnCours = Visible;
    }
    const int hauteur = Visible ? kHauteurDetailEleves : 0;
    pnDetailEleve->setMinimumHeight(hauteur);
    pnDetailEleve->setMaximumHeight(hauteur);
    pnDetailEleve->setVisible(Visible);
}

// As sgrListElevesDblClick uses it, 0 is a new student and 1 a change to an existing one; 2 is
// plain display. The label, its colour and whether the fields can be edited all come from
// EtatDetail.
void TfmElevesRegr::SetEtatDetail(int Etat)
{
    etatDetail_ = Etat;
    const EtatDetailEleve etat = EtatDetail(Etat);
    pnEtatEleve->setText(etat.Libelle);
    QPalette palette = pnEtatEleve->palette();
    palette.setColor(QPalette::WindowText, VersQColor(etat.Couleur));
    pnEtatEleve->setPalette(palette);
    // Remembers the last editing state; going back to plain display does not overwrite it.
    if (Etat != 2)
        tagDetail_ = Etat;
    ActiverChamps(etat.ChampsActifs);
    lbInfosObligatoires->setVisible(Etat != 2 && pcDetailEleve->currentWidget() == tsEleve);
}

void TfmElevesRegr::ActiverChamps(bool Actif)
{
    for (QWidget* champ : std::initializer_list<QWidget*>{edNom, edPrenom, edDateNaiss, edClasse, edCodeGep, cbSexe,
                                                          cbRegime, edINE, edIdEleve, edLieuNaiss, edCodeEleve2,
                                                          cbRedoubl, cbListRedoubl, cbDblAdr})
        champ->setEnabled(Actif);
    for (TEditAssocie2* option : edOpt)
        option->setEnabled(Actif);
    // The guardian boxes are made after the student page, so there may be nothing to enable yet.
    if (edResp1[0])
        ActiverPagesResponsables(Actif);
}

// Shows the student of a row on the detail pages, or empties them when the row has none. It brings
// the panel back to plain display first, so a caller that wants to edit has to set the editing
// state afterwards.
void TfmElevesRegr::SelectionnerLigne(int Ligne)
{
    SetEtatDetail(2);
    const int32_t id = IdEleveLigne(Ligne);
    // The title row, a row without an id and a row without a name all count as no student.
    if (Ligne != 0 && id > 0 && !sgrListEleves->Cells(ColNomEleve, Ligne).isEmpty()) {
        nouvelEleve_ = false;
        edNumEleve->setText(QString::number(id));
        const QString cle = GetCleResponsablesEleve(id);
        // Five stars mean that the student has no guardian record; LireSaisie hands this same text
        // to the save.
        edNoResp->setText(cle.isEmpty() ? QStringLiteral("*****") : cle);
        AfficherPageEleve(Ligne);
        // The guardian pages take no row, so edNumEleve and edNoResp are written before they are
        // filled.
        AfficherPageResponsable1();
        AfficherPageResponsable2();
    } else {
        ViderPageEleve();
    }
    AfficherRegroupementsEleve();
    // The printing menus follow the class of the selected row and the text of the grouping filter.
    ServicesFenetres().ActualiserMenusImpression(2, sgrListEleves->Cells(ColClasseEleve, Ligne),
                                                 sgrFiltreRgr->Cells(0, 0));
}

// Fills the boxes from the cells of the row, not from the student record, so the page shows the
// same texts as the list. A change to how the list writes a column, for instance the "Oui" tested
// below, has to be carried over here.
void TfmElevesRegr::AfficherPageEleve(int Ligne)
{
    const auto cellule = [&](int c) { return sgrListEleves->Cells(c, Ligne); };
    edNom->setText(cellule(ColNomEleve));
    edPrenom->setText(cellule(ColPrenomEleve));
    edDateNaiss->setText(cellule(ColDateNaissEleve));
    edClasse->setText(cellule(ColClasseEleve));
    edCodeGep->setText(cellule(ColCodeEleve));
    for (int i = 0; i < 6; ++i)
        edOpt[i]->setText(cellule(ColOption1Eleve + i));
    edINE->setText(cellule(ColINEEleve));
    edIdEleve->setText(cellule(ColIdEleve));
    edLieuNaiss->setText(cellule(ColLieuNaissEleve));
    if (Options.CodeEleve2Actif)
        edCodeEleve2->setText(cellule(ColCodeEleve2));
    cbSexe->setCurrentIndex(cbSexe->findText(cellule(ColSexeEleve)));
    // A text that is not in the list gives index -1, and an editable combo box could still show
    // its old text, so that is emptied too.
    if (cbSexe->currentIndex() < 0)
        cbSexe->setEditText(QString());
    cbRegime->setCurrentIndex(cbRegime->findText(cellule(ColRegimeEleve)));
    // A label that is not found gives -1, which becomes 0, the blank entry added by FormShow.
    if (Options.RedoublementParametrable)
        cbListRedoubl->setCurrentIndex(std::max(0, cbListRedoubl->findText(cellule(ColRedoublementEleve))));
    else
        cbRedoubl->setChecked(cellule(ColRedoublementEleve) == QLatin1String("Oui"));
    cbDblAdr->setChecked(cellule(ColDeuxAdressesEleve) == QLatin1String("Oui"));
    const int32_t id = IdEleveLigne(Ligne);
    // A removed student has the code of the removed class in his row, so the class he came from is
    // looked up by id and shown below the box.
    if (cellule(ColClasseEleve) == kClasseSupprimes) {
        lbAncClasse->setText(QStringLiteral("Anc. Classe : ") + GetCodeAncienneClasse(id));
        lbAncClasse->show();
    } else {
        lbAncClasse->hide();
    }
    AfficherPhotoEleve(id);
}

void TfmElevesRegr::AfficherPhotoEleve(int32_t IdEleve)
{
    imgPhoto->hide();
    pnPasPhoto->hide();
    QImage photo;
    if (const auto eleve = ChercherEleveParId(ListeEleves, IdEleve))
        photo = PhotoEleve(*eleve);
    if (!photo.isNull()) {
        // Scaled to the height of the frame with its proportions kept: a photo of 240 by 334
        // becomes 120 by 167.
        imgPhoto->setPixmap(QPixmap::fromImage(photo.scaledToHeight(167, Qt::SmoothTransformation)));
        imgPhoto->show();
    } else {
        // The old picture is dropped as well as hidden, so the previous student's photo is not
        // kept.
        imgPhoto->clear();
        pnPasPhoto->show();
    }
}

// Puts the page in the state of no student: id 0, empty boxes and the placeholder for the photo.
// The key in edNoResp is not touched here.
void TfmElevesRegr::ViderPageEleve()
{
    edNumEleve->setText(QStringLiteral("0"));
    // The guardian pages can be emptied once their boxes exist.
    if (edResp1[0]) {
        ViderPageResponsable1();
        ViderPageResponsable2();
    }
    for (QLineEdit* champ : std::initializer_list<QLineEdit*>{edNom, edPrenom, edDateNaiss, edClasse, edCodeGep, edINE,
                                                              edIdEleve, edLieuNaiss, edCodeEleve2})
        champ->clear();
    for (TEditAssocie2* option : edOpt)
        option->clear();
    cbSexe->setCurrentIndex(-1);
    cbSexe->setEditText(QString());
    cbRegime->setCurrentIndex(-1);
    cbListRedoubl->setCurrentIndex(-1);
    cbRedoubl->setChecked(false);
    cbDblAdr->setChecked(false);
    lbAncClasse->hide();
    imgPhoto->hide();
    pnPasPhoto->show();
}

// --- Editing ---

void TfmElevesRegr::sgrListElevesDblClick()
{
    // Starts an edit, for a double click, Return and the menu entries alike; nouvelEleve_, set
    // beforehand, says whether it creates or changes a student. It needs level 2, and neither a
    // grouping mode nor a list refill may be under way.
    if (NiveauAcces < 2 || ModeAjoutRegroupement || ModeRetraitRegroupement || filtreEnCours_)
        return;
    const int ligne = sgrListEleves->Row();
    // Keeps the blank row of an empty list from being edited. A new student has no row yet, so the
    // test does not apply to him.
    if (!nouvelEleve_
        && (sgrListEleves->Cells(ColNomEleve, ligne).isEmpty() || sgrListEleves->Cells(ColPrenomEleve, ligne).isEmpty()))
        return;
    // Opened without being remembered, so the end of the edit can bring back the user's own
    // setting.
    AfficherDetail(true, false);
    // While a grouping filter is set the panel opens for reading, and the edit stops here.
    if (!sgrFiltreRgr->Cells(0, 0).isEmpty())
        return;
    edition_ = true;
    classeChangee_ = false;
    if (nouvelEleve_) {
        SetEtatDetail(0);
        ViderPageEleve();
        // ViderPageEleve leaves the guardian key alone. Without this line the new student would be
        // saved with the key of the student shown before him.
        edNoResp->setText(QStringLiteral("*****"));
    } else {
        SetEtatDetail(1);
    }
    pcDetailEleve->setCurrentWidget(tsEleve);
    edNom->setFocus();
    // Read after the page is in its final state: the current class for an existing student, empty
    // for a new one. The class handlers compare with it to tell whether the class has changed.
    classeDebutEdition_ = edClasse->text();
}

// Rewrites the date in its normal form when the box is left. An empty box is accepted at this
// point, because required fields are checked when the panel is saved.
void TfmElevesRegr::edDateNaissExit()
{
    if (!edition_)
        return;
    const QString texte = edDateNaiss->text().trimmed();
    if (texte.isEmpty())
        return;
    const QString date = NormaliserDate(texte);
    if (!date.isEmpty()) {
        edDateNaiss->setText(date);
        return;
    }
    AfficherMessage(TypeMessage::Erreur, QStringLiteral("La date de naissance est invalide. Vous n'avez peut-être "
                                                        "pas respecté le format jj/mm/aaaa."));
    pcDetailEleve->setCurrentWidget(tsEleve);
    edDateNaiss->clear();
    // Taking the focus back also keeps the edit open: ChangementFocus looks at where the focus is
    // now and does not save while it is inside the panel.
    edDateNaiss->setFocus();
}

// Reduces what was typed to one of the two entries: "f" becomes "F", and any other text is emptied
// without a message.
void TfmElevesRegr::cbSexeExit()
{
    if (!edition_)
        return;
    const QString texte = cbSexe->currentText();
    if (EstEgalSansAccents(texte, QStringLiteral("F")) || EstEgalSansAccents(texte, QStringLiteral("M"))) {
        const QString sexe = texte.toUpper();
        cbSexe->setCurrentIndex(cbSexe->findText(sexe));
    } else {
        cbSexe->setCurrentIndex(-1);
        cbSexe->setEditText(QString());
    }
}

void TfmElevesRegr::CacherChoixInfo()
{
    if (sgrChoixInfo)
        sgrChoixInfo->hide();
}

// Places the list 5 pixels beside a box. QRect::right() is the last pixel inside, hence the + 1: a
// box at 100 with a width of 60 has right() 159, and the list starts at 165. On the left side it
// starts at 100 - 5 - 90 = 5.
void TfmElevesRegr::PlacerChoixInfo(QWidget* Voisin, bool AGauche)
{
    const QRect boite(Voisin->mapTo(tsEleve, QPoint(0, 0)), Voisin->size());
    const int largeur = 90;
    const int x = AGauche ? boite.left() - 5 - largeur : boite.right() + 1 + 5;
    sgrChoixInfo->setGeometry(x, 10, largeur, std::max(40, tsEleve->height() - 15));
    const bool toutVisible = sgrChoixInfo->RowCount() * kHauteurLigneEleves <= sgrChoixInfo->height();
    // When the rows are taller than the list a scroll bar appears, and the column gives up its
    // width so that the codes are not covered.
    sgrChoixInfo->SetColWidths(0, largeur - 3 - (toutVisible ? 0 : HauteurBoutonDefilement));
    sgrChoixInfo->show();
    sgrChoixInfo->raise();
}

// Fills the shared list with the class codes when the class box is entered during an edit. Outside
// an edit, or without classes, the list stays hidden.
void TfmElevesRegr::edClasseEnter()
{
    genreChoixInfo_ = 1;
    edClasse->SetStrAlAssociee(sgrChoixInfo);
    QStringList codes;
    for (const auto& classe : ListeClasses)
        if (classe->Id != IdClasseElevesSupprimes)
            codes << classe->Code;
    if (!edition_ || codes.isEmpty()) {
        CacherChoixInfo();
        return;
    }
    sgrChoixInfo->SetRowCount(static_cast<int>(codes.size()));
    for (int r = 0; r < codes.size(); ++r)
        sgrChoixInfo->EcrireCellule(0, r, codes[r], 'g', kFondListesEleves, cl::Black, 0, 'a', nullptr, -1);
    PlacerChoixInfo(edClasse, false);
}

// Announces a change of class and sets classeChangee_, which the save passes to EnregistrerEleve.
// A new student has no earlier class, so there is nothing to announce.
void TfmElevesRegr::ChangerClasseChoisie()
{
    if (nouvelEleve_) {
        classeChangee_ = false;
        return;
    }
    // The row still holds the class as last listed, whatever has been put in the box since.
    const QString actuelle = sgrListEleves->Cells(ColClasseEleve, sgrListEleves->Row());
    if (actuelle != kClasseSupprimes) {
        AfficherMessage(TypeMessage::Avertissement, QStringLiteral("ATTENTION ! Vous changez l'élève de classe."));
        classeChangee_ = true;
    } else if (AfficherMessage(TypeMessage::Confirmation,
                               QStringLiteral("Attention ! L'élève que vous voulez changer de classe a été supprimé "
                                              "partiellement de la base. Etes-vous sûr de vouloir continuer ?"),
                               BoutonsMessage::OuiNon)
               == ReponseMessage::Oui) {
        classeChangee_ = true;
    } else {
        // On a "no" the class of the row goes back into the box, and the edit continues with the
        // class unchanged.
        edClasse->setText(actuelle);
        classeChangee_ = false;
    }
}

// A click in the class list fills the box, then compares with the class the edit began with, so
// choosing the original class again withdraws an earlier change.
void TfmElevesRegr::ChoisirClasse(int Ligne)
{
    if (Ligne < 0 || Ligne >= sgrChoixInfo->RowCount())
        return;
    edClasse->setText(sgrChoixInfo->Cells(0, Ligne));
    if (edClasse->text() != classeDebutEdition_)
        ChangerClasseChoisie();
    else
        classeChangee_ = false;
    CacherChoixInfo();
    edNom->setFocus();
}

// Checks a typed class when the box is left. An undeclared code is refused and the class from the
// start of the edit comes back; an empty box is not refused here.
void TfmElevesRegr::edClasseExit()
{
    if (!edition_)
        return;
    const QString code = edClasse->text().trimmed();
    if (!code.isEmpty() && GetIdClasseParCode(code) == 0) {
        AfficherMessage(TypeMessage::Avertissement,
                        QStringLiteral("La classe que vous avez saisie n'est pas déclarée dans la base des classes."));
        edClasse->setText(classeDebutEdition_);
        return;
    }
    if (code == classeDebutEdition_) {
        classeChangee_ = false;
        return;
    }
    // A change already announced by the list is not announced twice.
    if (!classeChangee_)
        ChangerClasseChoisie();
}

// Prepares an option box and the shared list for it. Numero runs from 1 to 6 and is kept in
// optionServie_, because the click in the list arrives without saying which box it serves.
void TfmElevesRegr::edOptEnter(int Numero)
{
    CacherChoixInfo();
    TEditAssocie2* option = edOpt[Numero - 1];
    optionServie_ = Numero;
    // Without known codes nothing typed could be checked, so the box becomes read-only. Delete
    // still empties it, through edOptKeyDown.
    if (codesGep_.empty()) {
        option->setReadOnly(true);
        option->SetStrAlAssociee(nullptr);
        return;
    }
    option->setReadOnly(false);
    option->SetStrAlAssociee(sgrChoixInfo);
    genreChoixInfo_ = 2;
    // Kept so that ValiderOption can put it back when the code typed is unknown.
    texteOptionEntree_ = option->text();
    if (!edition_)
        return;
    sgrChoixInfo->SetRowCount(static_cast<int>(codesGep_.size()));
    for (int r = 0; r < static_cast<int>(codesGep_.size()); ++r)
        sgrChoixInfo->EcrireCellule(0, r, codesGep_[r]->Code, 'g', kFondListesEleves, cl::Black, 0, 'a', nullptr, -1);
    // The six boxes share one column of the page, so the first one gives the place for options 1
    // to 5. For option 6 the list goes on the left of the box.
    if (Numero == 6)
        PlacerChoixInfo(edOpt[5], true);
    else
        PlacerChoixInfo(edOpt[0], false);
}

// Writes the clicked code into the box that opened the list. The list stays open, so another code
// can be chosen straight away.
void TfmElevesRegr::ChoisirOption(int Ligne)
{
    if (optionServie_ < 1 || Ligne < 0 || Ligne >= sgrChoixInfo->RowCount())
        return;
    edOpt[optionServie_ - 1]->setText(sgrChoixInfo->Cells(0, Ligne));
}

// An empty option is allowed. An unknown code is replaced, without a message, by the text the box
// had when it was entered.
void TfmElevesRegr::ValiderOption(int Numero)
{
    TEditAssocie2* option = edOpt[Numero - 1];
    if (!edition_ || option->text().isEmpty())
        return;
    if (!ExisteCodeGep(option->text(), codesGep_)) {
        option->setText(texteOptionEntree_);
        return;
    }
    // The list's spelling of the code.
    for (const auto& code : codesGep_)
        if (EstEgalSansAccents(code->Code, option->text()))
            option->setText(code->Code);
}

// Collects the pages as they stand, without checking or trimming; the callers decide what is
// acceptable. It reads both the check box and the label list for repeating, although one of them
// is hidden. FormCloseQuery calls it outside an edit too.
SaisieEleve TfmElevesRegr::LireSaisie() const
{
    SaisieEleve s;
    s.Nom = edNom->text();
    s.Prenom = edPrenom->text();
    s.DateNaissance = edDateNaiss->text();
    s.Classe = edClasse->text();
    s.CodeGep = edCodeGep->text();
    s.Sexe = cbSexe->currentText();
    // Without a selection the regime is passed on as empty text.
    s.Regime = cbRegime->currentIndex() >= 0 ? cbRegime->currentText() : QString();
    for (int i = 0; i < 6; ++i)
        s.Options[i] = edOpt[i]->text();
    s.Redoublant = cbRedoubl->isChecked();
    s.LibelleRedoublement = cbListRedoubl->currentText();
    s.DeuxResponsables = cbDblAdr->isChecked();
    s.INE = edINE->text();
    s.IdEleve = edIdEleve->text();
    s.LieuNaissance = edLieuNaiss->text();
    s.CodeEleve2 = edCodeEleve2->text();
    s.CleResponsables = edNoResp->text();
    s.Responsables = LirePagesResponsables();
    return s;
}

// Drops what was typed and goes back to the first student. The flag is cleared first: with it
// still set, moving the focus to the groupings would count as leaving the panel and would try to
// save.
void TfmElevesRegr::AbandonnerEdition()
{
    edition_ = false;
    pcDetailEleve->setCurrentWidget(tsEleve);
    sgrListEleves->SetRow(1);
    SelectionnerLigne(1);
    sgrRegr->setFocus();
    AfficherDetail(detailVisible_, false);
}

void TfmElevesRegr::FinEdition()
{
    edition_ = false;
    AfficherDetail(detailVisible_, false);
}

// Saves the edit when the focus leaves the detail panel. Each way out settles two things: whether
// edition_ stays set, so that leaving again tries once more, and where the focus goes.
void TfmElevesRegr::pnDetailEleveExit()
{
    // The messages shown below and the focus changes made here can lead back to this function, and
    // enregistrement_ stops that second entry.
    if (!edition_ || enregistrement_)
        return;
    enregistrement_ = true;
    // Clears the flag on every way out, early returns and exceptions included. If it stayed set,
    // later edits would no longer be saved.
    struct Fin
    {
        bool& drapeau;
        ~Fin() { drapeau = false; }
    } fin{enregistrement_};
    try {
        SaisieEleve saisie = LireSaisie();
        const int ligne = sgrListEleves->Row();
        // Id 0 goes with a new student, who receives his real one in the result of the save.
        const int32_t id = nouvelEleve_ ? 0 : IdEleveLigne(ligne);
        const QString ancienne = sgrListEleves->Cells(ColClasseEleve, ligne);
        if (!SaisieObligatoireComplete(saisie)) {
            // Nothing was entered at all, as after starting a new student and clicking elsewhere:
            // the edit ends without a question.
            if (SaisieVide(saisie)) {
                edition_ = false;
                return;
            }
            if (AfficherMessage(TypeMessage::Avertissement,
                                QStringLiteral("Les informations obligatoires pour un élève ne sont pas toutes "
                                               "renseignées. Désirez-vous revenir sur votre saisie ? Attention ! Si "
                                               "vous cliquez sur 'Non', votre saisie ne sera pas enregistrée."),
                                BoutonsMessage::OuiNon)
                == ReponseMessage::Oui) {
                // The user wants to go on: edition_ stays set, and the page is left as typed.
                pcDetailEleve->setCurrentWidget(tsEleve);
                edNom->setFocus();
            } else {
                AbandonnerEdition();
            }
            return;
        }
        const ResultatEnregistrementEleve resultat
            = EnregistrerEleve(saisie, nouvelEleve_, id, classeChangee_, ancienne);
        // The issues that put the focus back in the panel leave edition_ set, so the next exit
        // saves again. A full class that the user gives up on, or files in use, abandon the edit.
        switch (resultat.Issue) {
        case IssueEnregistrementEleve::Incomplet: return;
        case IssueEnregistrementEleve::ClassePleineAutre:
            pcDetailEleve->setCurrentWidget(tsEleve);
            edClasse->setFocus();
            return;
        case IssueEnregistrementEleve::ClassePleineAbandon:
        case IssueEnregistrementEleve::FichiersOccupes: AbandonnerEdition(); return;
        case IssueEnregistrementEleve::Doublon:
            pcDetailEleve->setCurrentWidget(tsEleve);
            // For a duplicate the name alone is emptied, and the rest of the page stays ready for
            // another save.
            edNom->clear();
            edNom->setFocus();
            return;
        // The page keeps what was typed: once the table is closed, or the
        // file can be written, leaving the panel again saves it.
        case IssueEnregistrementEleve::TableauAFermer:
            pcDetailEleve->setCurrentWidget(tsEleve);
            edClasse->setFocus();
            return;
        case IssueEnregistrementEleve::EchecEcriture:
            pcDetailEleve->setCurrentWidget(tsEleve);
            edNom->setFocus();
            return;
        case IssueEnregistrementEleve::Enregistre: break;
        }
        // Sorted and refilled before the search below, since both the rows and idsLignes_ change.
        TrierEleves(ColonneTriEleves, true);
        FinEdition();
        nouvelEleve_ = false;
        CacherChoixInfo();
        // The list shows the saved student where the sort put him.
        for (size_t i = 0; i < idsLignes_.size(); ++i)
            if (idsLignes_[i] == resultat.IdEleve) {
                // Ids count from 0 and rows from 1. If a filter hides the saved student, no id
                // matches and the current row stays selected.
                sgrListEleves->SetRow(static_cast<int>(i) + 1);
                break;
            }
        SelectionnerLigne(sgrListEleves->Row());
        if (resultat.ClasseChangee)
            sgrRegr->setFocus();
        classeChangee_ = false;
        ChangementClasseNotes = false;
    } catch (const std::exception& erreur) {
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), QString::fromUtf8(erreur.what()));
    }
}

// The panel itself counts as inside, and so does any control below it. No control at all counts as
// outside.
bool TfmElevesRegr::DansDetail(QWidget* Controle) const
{
    return Controle && (Controle == pnDetailEleve || pnDetailEleve->isAncestorOf(Controle));
}

// Decides which focus changes end an edit: those from inside the panel to another control of the
// same window. A change to nothing, as when the application loses the focus, or to another window,
// such as a message box, leaves the edit open.
void TfmElevesRegr::ChangementFocus(QWidget* Ancien, QWidget* Nouveau)
{
    if (!edition_ || !DansDetail(Ancien) || !Nouveau || DansDetail(Nouveau) || Nouveau->window() != window())
        return;
    // A field rule that took the focus back keeps the edit going.
    if (DansDetail(QApplication::focusWidget()))
        return;
    pnDetailEleveExit();
}

// Runs just before the menu opens. The same menu serves both panels, and menuDepuisEleves_ tells
// where it was opened: student entries are active for one, grouping entries for the other.
void TfmElevesRegr::mnContextElevePopup()
{
    const bool eleves = menuDepuisEleves_ && NiveauAcces == 2;
    const QString identite
        = sgrListEleves->Cells(ColNomEleve, ligneMenu_) + QLatin1Char(' ') + sgrListEleves->Cells(ColPrenomEleve, ligneMenu_);
    mnDtAjoutEleve->setEnabled(eleves);
    mnDtModifEleve->setText(QStringLiteral("Modifier l'élève ") + identite);
    mnDtModifEleve->setEnabled(eleves);
    // With students already marked for deletion the entry speaks of the whole selection instead of
    // naming the row.
    mnDtSupprEleve->setText(ElevesSelectionnes.empty() ? QStringLiteral("Supprimer l'élève ") + identite
                                                       : QStringLiteral("Supprimer le(s) élève(s)"));
    mnDtSupprEleve->setEnabled(eleves);
    const bool regroupements = !menuDepuisEleves_;
    const bool filtre = !sgrFiltreRgr->Cells(0, 0).isEmpty();
    mnFiltrerRegr->setEnabled(regroupements);
    mnAnnulerFiltre->setEnabled(regroupements && filtre);
    // Adding to a grouping is offered while no grouping filter is set, removing from one while a
    // filter is set; both also follow the state of the main commands.
    mnDtAjoutEleveRgr->setEnabled(regroupements && ServicesFenetres().CommandeActive(QStringLiteral("tbAjoutEleveRgr"))
                                  && !filtre);
    mnDtSupprEleveRgr->setEnabled(regroupements && ServicesFenetres().CommandeActive(QStringLiteral("tbSupprEleveRgr"))
                                  && filtre);
    mnSupprRegptSansEl->setEnabled(regroupements && NiveauAcces == 2);
    mnUtilitaires->setEnabled(NiveauAcces == 2);
    if (menuDepuisEleves_) {
        sgrListEleves->SetRow(ligneMenu_);
        SelectionnerLigne(ligneMenu_);
    }
}

// Shows or hides the help bubbles. The detail panel is opened first, because some positions are
// worked out from where it stands.
void TfmElevesRegr::wbxAideClick()
{
    if (!pnDetailEleve->isVisible()) {
        AfficherDetail(true, true);
        if (principale_)
            if (QAction* info = principale_->Action(QStringLiteral("cbInfoCours")))
                info->setChecked(true);
    }
    IServicesFenetres& services = ServicesFenetres();
    if (bullesAffichees_) {
        services.EffacerBulles(BullesAide);
        bullesAffichees_ = false;
    } else {
        const QRect eleves(pnListEleves->pos(), pnListEleves->size());
        // Both sit in the students panel: the detail's top in the list's terms.
        const int hautDetail = pnDetailEleve->y() - sgrListEleves->y();
        const auto bulle = [&](QWidget* Controle, int Direction, bool Relatif, int X, int Y, int Pointe,
                               const QStringList& Lignes) {
            services.AfficherBulle(Controle, Direction, Lignes, this, BullesAide, Relatif, X, Y, Pointe);
        };
        bulle(sgrListEleves, 5, false, sgrListEleves->ColWidths(0) / 2 + sgrRegr->width(), hautDetail - 50, -1,
              {QStringLiteral("Si l'option est rouge,"),
               QStringLiteral("le code GEP de la matière n'est pas renseigné dans le menu Bases/Matières."),
               QStringLiteral("ATTENTION ! Renseignez-le si vous désirez utiliser Notanet.")});
        bulle(sgrEnteteColEleves, 3, false, eleves.right() - 150, 15, 100,
              {QStringLiteral("Cliquez sur l'intitulé"), QStringLiteral("de colonne pour effectuer"),
               QStringLiteral("le tri sur ce champ.")});
        bulle(sgrListEleves, 3, false, eleves.left() + 70, 50, 80,
              {QStringLiteral("Cliquez deux fois sur cette ligne"), QStringLiteral("pour créer un nouvel élève.")});
        bulle(sgrFiltre, 3, false, eleves.right() - 330, 30, 50,
              {QStringLiteral("Cette ligne permet de filtrer"), QStringLiteral("les élèves selon"),
               QStringLiteral("les critères choisis.")});
        bulle(sbtnEvidence, 8, true, 0, 0, -1,
              {QStringLiteral("Cliquez ici pour faire apparaître"), QStringLiteral("une coche devant les élèves "),
               QStringLiteral("appartenant au regroupement sélectionné.")});
        bulle(sgrRegr, 3, false, 0, 55, -1,
              {QStringLiteral("Cliquez deux fois sur cette ligne"), QStringLiteral("pour créer un nouveau regroupement."),
               QStringLiteral("La zone de saisie du nom du regroupement"), QStringLiteral("apparaît alors en bas à gauche.")});
        bulle(sgrFiltreRgr, 2, false, 50, -2, -1,
              {QStringLiteral("Cette ligne permet d'afficher"), QStringLiteral("uniquement les élèves"),
               QStringLiteral("du regroupement sélectionné ici.")});
        bullesAffichees_ = true;
    }
    const QString glyphe = ResoudreChemin(CheminProgramme + QStringLiteral("curseurs/")
                                          + (bullesAffichees_ ? QStringLiteral("help2.bmp") : QStringLiteral("help1.bmp")));
    // Without the image file the button keeps the look it has.
    if (ExisteFichier(glyphe))
        wbxAide->setIcon(QIcon(glyphe));
}

// Jumps to the first name that begins with the typed letter. The search starts at the top each
// time, so typing the letter again gives the same row; without a match the selection does not
// move.
void TfmElevesRegr::sgrListElevesKeyPress(const QString& Texte)
{
    if (Texte.isEmpty() || !Texte.at(0).isLetterOrNumber())
        return;
    const QString debut = Texte.left(1).toUpper();
    for (int r = 1; r < sgrListEleves->RowCount(); ++r) {
        const QString nom = sgrListEleves->Cells(ColNomEleve, r);
        if (!nom.isEmpty() && nom.toUpper().startsWith(debut)) {
            sgrListEleves->SetRow(r);
            return;
        }
    }
}

// --- The form's handlers, as the events reach them ---

void TfmElevesRegr::sgrListElevesSelectCell(int ACol, int ARow, bool& CanSelect)
{
    Q_UNUSED(ACol);
    Q_UNUSED(CanSelect);
    // Three cases: while a filter is being applied the list is in flux and nothing is done; in
    // normal use the row is shown on the pages; in a grouping mode the click adds or removes
    // through ClicEleveModeRegroupement.
    if (!filtreEnCours_ && !ModeAjoutRegroupement && !ModeRetraitRegroupement)
        SelectionnerLigne(ARow);
    else if (!filtreEnCours_)
        ClicEleveModeRegroupement(ARow);
}

// Returning true makes eventFilter swallow the press, so the grid does not handle it. On ordinary
// rows false lets the grid move its selection and send its own click and double click signals.
bool TfmElevesRegr::sgrListElevesMouseDown(Qt::MouseButton Bouton, int ACol, int ARow, bool Double)
{
    if (ARow == 0 && Bouton == Qt::LeftButton) {
        // The title row starts a new student.
        if (Double) {
            // The first press of the pair has already set nouvelEleve_ and emptied the page, so
            // this starts the creation.
            sgrListElevesDblClick();
        } else {
            // The focus moves first, so that leaving the detail panel is dealt with before the
            // page is emptied.
            sgrListEleves->setFocus();
            nouvelEleve_ = true;
            SetEtatDetail(2);
            ViderPageEleve();
        }
        return true;
    }
    if (Double || ARow <= 0 || ModeAjoutRegroupement || ModeRetraitRegroupement)
        return false;
    nouvelEleve_ = false;
    if (Bouton == Qt::RightButton && NiveauAcces == 2) {
        ligneMenu_ = ARow;
        menuDepuisEleves_ = true;
        // The menu opens 50 pixels to the right of the cell's left edge and level with its top,
        // wherever in the cell the click was.
        const RectCellule cellule = sgrListEleves->CellRect(ACol, ARow);
        mnContextEleve->popup(sgrListEleves->viewport()->mapToGlobal(QPoint(cellule.Left + 50, cellule.Top)));
        return true;
    }
    return false;
}

void TfmElevesRegr::sgrListElevesClick()
{
    // The focus passes through the title grid, so that the detail panel's
    // exit (the save) runs before anything else.
    if (pnDetailEleve->isAncestorOf(QApplication::focusWidget()))
        sgrEnteteColEleves->setFocus();
    sgrListEleves->setFocus();
}

bool TfmElevesRegr::sgrListElevesKeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    sgrListElevesDblClick();
    return true;
}

void TfmElevesRegr::sgrListElevesTopLeftChanged()
{
    // The open filter list was placed for the old scroll position and would no longer stand under
    // its column.
    if (sgrChoixFiltre->isVisible())
        CacherChoixFiltre();
    AlignerColonnes(sgrListEleves);
}

void TfmElevesRegr::sgrEnteteColElevesTopLeftChanged()
{
    AlignerColonnes(sgrEnteteColEleves);
}

void TfmElevesRegr::sgrFiltreTopLeftChanged()
{
    // The selection sits on the second row, and scrolling to it would hide the filter cells, so
    // the first row is put back on top.
    sgrFiltre->SetTopRow(0);
    AlignerColonnes(sgrFiltre);
}

void TfmElevesRegr::sgrFiltreExit()
{
    sgrFiltre->SetRow(1);
    sgrFiltre->SetTopRow(0);
}

void TfmElevesRegr::sgrChoixFiltreSelectCell(int ARow)
{
    // Follows the highlighted row, so that Return in the filter box knows which entry to apply.
    ligneChoixFiltre_ = ARow;
}

bool TfmElevesRegr::edFiltreKeyDown(int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return false;
    sgrChoixFiltreMouseDown(ligneChoixFiltre_);
    return true;
}

void TfmElevesRegr::edFiltreExit()
{
    // Going from the box to its own list is part of choosing; any other destination closes both.
    if (QApplication::focusWidget() != sgrChoixFiltre)
        CacherChoixFiltre();
}

void TfmElevesRegr::pcDetailEleveChange()
{
    // The photo sits beside the pages and stays on every one; the legend
    // belongs to the "Elève" page. The guardian and groupings pages fill
    // themselves as they come.
    lbInfosObligatoires->setVisible(pcDetailEleve->currentWidget() == tsEleve && etatDetail_ != 2);
    // During an edit the second guardian page is refused while RefusPageResponsable2 finds a
    // reason in the first guardian's data. An empty text means that the page may open.
    if (edition_ && pcDetailEleve->currentWidget() == tsResponsable2) {
        const QString refus = RefusPageResponsable2(LirePagesResponsables().R1);
        if (!refus.isEmpty()) {
            AfficherMessage(TypeMessage::Erreur, refus, BoutonsMessage::Ok, this);
            // This changes the page again and so calls the function a second time, now on the
            // first guardian's page, where the test does not apply.
            pcDetailEleve->setCurrentWidget(tsResponsable1);
            edResp1[0]->setFocus();
        }
    }
    if (pcDetailEleve->currentWidget() == tsRegroupements)
        AfficherRegroupementsEleve();
}

void TfmElevesRegr::sgrChoixInfoMouseDown(int ARow)
{
    if (genreChoixInfo_ == 1)
        ChoisirClasse(ARow);
    else if (genreChoixInfo_ == 2)
        ChoisirOption(ARow);
}

void TfmElevesRegr::sgrChoixInfoSelectCell(int ARow)
{
    ligneChoixInfo_ = ARow;
}

// The list stays open when the focus returns to the class box or to an option box, which are the
// controls it serves.
void TfmElevesRegr::sgrChoixInfoExit()
{
    QWidget* suivant = QApplication::focusWidget();
    if (suivant != edClasse && std::find(edOpt.begin(), edOpt.end(), suivant) == edOpt.end())
        CacherChoixInfo();
}

// Serves as the enter handler of the ordinary fields, not just the name: entering one of them
// means that the class or option list is no longer needed.
void TfmElevesRegr::edNomEnter()
{
    CacherChoixInfo();
}

void TfmElevesRegr::cbRedoublClick()
{
    CacherChoixInfo();
}

void TfmElevesRegr::cbDblAdrClick()
{
    CacherChoixInfo();
}

void TfmElevesRegr::edOptExit(int Numero)
{
    // When the focus goes to the list the user is still choosing, and a half-typed code must not
    // be rejected yet.
    if (QApplication::focusWidget() != sgrChoixInfo)
        ValiderOption(Numero);
}

bool TfmElevesRegr::edOptKeyDown(int Numero, int Key)
{
    // Delete empties the box, read-only or not.
    if (Key != Qt::Key_Delete)
        return false;
    edOpt[Numero - 1]->clear();
    return true;
}

// Adding and changing from the menu follow the same path as a double click; the flag set
// beforehand makes the difference.
void TfmElevesRegr::mnDtAjoutEleveClick()
{
    nouvelEleve_ = true;
    sgrListElevesDblClick();
}

void TfmElevesRegr::mnDtModifEleveClick()
{
    nouvelEleve_ = false;
    sgrListElevesDblClick();
}

// SupprimerElevesListe takes no argument, so the student under the menu is first handed to
// SelectionnerEleveListe. Row 0 is the title and is refused.
void TfmElevesRegr::mnDtSupprEleveClick()
{
    if (ligneMenu_ < 1)
        return;
    bool effacer = false;
    SelectionnerEleveListe(IdEleveLigne(ligneMenu_), true, false, false, effacer);
    sgrListEleves->SetRow(ligneMenu_);
    SupprimerElevesListe();
}

void TfmElevesRegr::wbxvideoClick()
{
    mnVideos->popup(wbxvideo->mapToGlobal(QPoint(10, 10)));
}

// The numbers passed to LancerVideo, 0 to 4, follow the order of the entries in mnVideos.
void TfmElevesRegr::mnAjoutElClick()
{
    ServicesFenetres().LancerVideo(0);
}

void TfmElevesRegr::mnSupprElClick()
{
    ServicesFenetres().LancerVideo(1);
}

void TfmElevesRegr::mnvAjooutElRegClick()
{
    ServicesFenetres().LancerVideo(2);
}

void TfmElevesRegr::mnvSupprElregClick()
{
    ServicesFenetres().LancerVideo(3);
}

void TfmElevesRegr::mnvFiltreclaClick()
{
    ServicesFenetres().LancerVideo(4);
}

// Receives the events of the watched grids, viewports and boxes and sends them to the handler that
// fits. True means the event is used up and the control does not see it; false, or the call to the
// base class at the end, lets the control handle it as well.
bool TfmElevesRegr::eventFilter(QObject* Objet, QEvent* Evenement)
{
    try {
        QEvent::Type genre = Evenement->type();
        // A control's enter and exit handlers (a class checked, a list shown)
        // run only when the focus moves between controls, not when a context
        // menu opens over a box or the window loses its activation.
        if ((genre == QEvent::FocusIn || genre == QEvent::FocusOut)
            && !PassageEntreControles(*static_cast<QFocusEvent*>(Evenement)))
            genre = QEvent::None;
        QWidget* const sexe = cbSexe->lineEdit();
        // The groupings' column follows the list's own width, which its panel's
        // layout sets after the window's resize.
        if (genre == QEvent::Resize && Objet == sgrRegr->viewport())
            FormResize();
        if (genre == QEvent::FocusOut && Objet == edRgpment)
            edRgpmentExit();
        if (genre == QEvent::FocusOut && Objet == edFiltreRgr)
            edFiltreRgrExit();
        if (genre == QEvent::FocusOut) {
            if (Objet == edDateNaiss) {
                edDateNaissExit();
            } else if (Objet == cbSexe || Objet == sexe) {
                // Moving between the combo box and its inner line edit is not leaving the field.
                if (QApplication::focusWidget() != cbSexe && QApplication::focusWidget() != sexe)
                    cbSexeExit();
            } else if (Objet == edClasse) {
                // The class is not checked while the user goes to the list to pick one.
                if (QApplication::focusWidget() != sgrChoixInfo)
                    edClasseExit();
            } else if (Objet == edFiltre) {
                edFiltreExit();
            } else if (Objet == sgrChoixInfo) {
                sgrChoixInfoExit();
            } else if (Objet == sgrFiltre) {
                sgrFiltreExit();
            } else {
                for (int i = 0; i < 6; ++i)
                    if (Objet == edOpt[i])
                        edOptExit(i + 1);
            }
        } else if (genre == QEvent::FocusIn) {
            if (Objet == edClasse) {
                edClasseEnter();
            } else if (Objet == edNom || Objet == edPrenom || Objet == edDateNaiss || Objet == edCodeGep
                       || Objet == edINE || Objet == edIdEleve || Objet == edLieuNaiss || Objet == edCodeEleve2
                       || Objet == cbSexe || Objet == sexe || Objet == cbRegime || Objet == cbListRedoubl) {
                edNomEnter();
            } else {
                for (int i = 0; i < 6; ++i)
                    if (Objet == edOpt[i])
                        edOptEnter(i + 1);
            }
        } else if (genre == QEvent::KeyPress) {
            auto* touche = static_cast<QKeyEvent*>(Evenement);
            // Five characters may be typed in the class and option boxes;
            // the lists give longer codes.
            if (auto* boite = qobject_cast<QLineEdit*>(Objet);
                boite && (boite == edClasse || std::find(edOpt.begin(), edOpt.end(), boite) != edOpt.end())
                && !touche->text().isEmpty() && touche->text().at(0).isPrint() && !boite->hasSelectedText()
                && boite->text().size() >= kLongueurSaisieCode)
                return true;
            for (int i = 0; i < 6; ++i)
                if (Objet == edOpt[i])
                    return edOptKeyDown(i + 1, touche->key());
            if (Objet == sgrListEleves) {
                // The order counts: list commands first, then Return to edit, then a letter or
                // digit to jump to a name.
                if (ToucheListeEleves(touche->key(), touche->modifiers()))
                    return true;
                if (sgrListElevesKeyDown(touche->key()))
                    return true;
                if (!touche->text().isEmpty() && touche->text().at(0).isLetterOrNumber()) {
                    sgrListElevesKeyPress(touche->text());
                    return true;
                }
            }
            if (Objet == edFiltre)
                return edFiltreKeyDown(touche->key());
            if (Objet == sgrRegr) {
                if (sgrRegrKeyDown(touche->key(), touche->modifiers()))
                    return true;
                if (!touche->text().isEmpty() && touche->text().at(0).isLetterOrNumber()) {
                    sgrRegrKeyPress(touche->text().at(0));
                    return true;
                }
                return false;
            }
            if (Objet == edRgpment)
                return edRgpmentKeyDown(touche->key());
            if (Objet == edFiltreRgr)
                return edFiltreRgrKeyDown(touche->key());
        } else if (genre == QEvent::MouseButtonPress || genre == QEvent::MouseButtonDblClick) {
            auto* souris = static_cast<QMouseEvent*>(Evenement);
            const bool double_ = genre == QEvent::MouseButtonDblClick;
            const QPoint p = souris->position().toPoint();
            int c = -1, r = -1;
            // Tells whether the event belongs to this grid and, if so, sets c and r to the cell
            // under the mouse. The tests below rely on this, so c and r stay -1 until one of them
            // matches.
            const auto cellule = [&](TGrilleString* Grille) {
                if (Objet != Grille->viewport())
                    return false;
                Grille->MouseToCell(p.x(), p.y(), c, r);
                return true;
            };
            // These grids react to the first press alone; the second press of a double click falls
            // through to the base class, so a title clicked twice quickly sorts once.
            if (!double_ && cellule(sgrEnteteColEleves)) {
                sgrEnteteColElevesMouseDown(c);
                return true;
            }
            if (!double_ && cellule(sgrFiltre)) {
                sgrFiltreMouseDown(c);
                return true;
            }
            if (!double_ && cellule(sgrChoixFiltre)) {
                sgrChoixFiltreMouseDown(r);
                return true;
            }
            if (!double_ && cellule(sgrChoixInfo)) {
                sgrChoixInfoMouseDown(r);
                return true;
            }
            if (!double_ && cellule(sgrEnteteColRgr)) {
                sgrEnteteColRgrMouseDown();
                return true;
            }
            if (!double_ && cellule(sgrFiltreRgr)) {
                sgrFiltreRgrMouseDown();
                return true;
            }
            if (!double_ && cellule(sgrChoixFiltreRgr)) {
                sgrChoixFiltreRgrMouseDown(r);
                return true;
            }
            if (!double_ && cellule(sgrRegr)) {
                sgrRegrMouseDown(souris->button(), souris->modifiers(), r);
                if (souris->button() == Qt::RightButton) {
                    sgrRegrContextPopup();
                    mnContextEleve->popup(sgrRegr->viewport()->mapToGlobal(p));
                    return true;
                }
                // The left button goes on to the grid, which still has to move its own selection.
                return false;
            }
            if (cellule(sgrListEleves)) {
                if (!double_ && souris->button() == Qt::LeftButton && r > 0 && !ModeAjoutRegroupement
                    && !ModeRetraitRegroupement)
                    SelectionSuppression(r, souris->modifiers() == Qt::ControlModifier);
                return sgrListElevesMouseDown(souris->button(), c, r, double_);
            }
        }
    } catch (const std::exception& erreur) {
        // Exceptions must not travel through Qt's event loop, so a failing handler is reported
        // here and its event is dropped.
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), QString::fromUtf8(erreur.what()));
        return true;
    }
    return QWidget::eventFilter(Objet, Evenement);
}

// Gives the reason for not closing, if there is one, and puts the user back on the student page
// when an edit is the cause. The checks themselves are in RefusFermetureEleves, where an empty
// text means that the window may close.
bool TfmElevesRegr::FormCloseQuery()
{
    const QString refus = RefusFermetureEleves(edition_, SaisieObligatoireComplete(LireSaisie()),
                                               ModeAjoutRegroupement, ModeRetraitRegroupement);
    if (refus.isEmpty())
        return true;
    AfficherMessage(TypeMessage::Erreur, refus);
    if (edition_ && pcDetailEleve->currentWidget() == tsEleve)
        edNom->setFocus();
    return false;
}

// Detaches the window from the rest of the program. The edit flag and the focus connection go
// first, so that focus changes during closing do not start a save.
void TfmElevesRegr::FormClose()
{
    edition_ = false;
    setProperty("fermee", true);
    disconnect(qApp, &QApplication::focusChanged, this, &TfmElevesRegr::ChangementFocus);
    ServicesFenetres().EffacerBulles(BullesAide);
    // Cleared when it still points here, so that a window opened in the meantime keeps its place.
    if (fmElevesRegr == this)
        fmElevesRegr = nullptr;
    // A folder window left open keeps its own menus: the synthesis chosen
    // there still opens.
    ServicesFenetres().ActualiserMenusFenetresRestantes();
}

void TfmElevesRegr::closeEvent(QCloseEvent* Evenement)
{
    // A refusal leaves the window untouched: FormClose runs once the closing is accepted.
    if (!FormCloseQuery()) {
        Evenement->ignore();
        return;
    }
    Evenement->accept();
    FormClose();
}

} // namespace qv
