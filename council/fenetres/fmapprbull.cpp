/*
 * Lets the user type a student's general comments for a period, above a recap of his marks and
 * subject comments. The class plugs into TSaisieAppreciations through overrides that supply its
 * text boxes, tab bar and group, and that load and store the extra check box. Leaving a tab stores
 * the student before the new tab is shown. User edits raise the shared flag TableauModifie, while
 * affichage_ mutes the text boxes' change handlers. The bank commands act on the box that
 * CibleMemo1 designates, and their two buttons move beside it.
 */
#include "council/fenetres/fmapprbull.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "council/banqueappreciations.h"
#include "council/fenetres/dlgappr.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/suivitableau.h"
#include "council/recapitulatifappreciations.h"
#include "council/reglesvurorer.h"
#include "platform/boitemessage.h"
#include "printing/canevas.h"
#include "printing/pageimpression.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/formatcell.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <cmath>

namespace qv {

// Becomes null on its own once the dialog is destroyed, so it can be tested before use.
QPointer<TfmApprBull> fmApprBull;

namespace {

constexpr int kAideApprBull = 249;
// Given to the school-life box alone; Memo1 and Memo2 are built with the memo's default.
constexpr int kLongueurVieScolaire = 150;
// The low byte is the red one in a TColor, so this is pure red and not blue.
constexpr TColor kRougeRecap = 0x0000FF;
constexpr TColor kGrisRecap = 0xE6E6E6;
// Stands in for either box's label when the table has no text of its own for it.
const QString kObservationDefaut = QStringLiteral("Observation du conseil de classe");
const QString kPrefixeOrthographeGenerales
    = QStringLiteral("Vérificateur d'orthographe dans les appréciations générales. ");

} // namespace

// By the time FormCreate runs the base part is built, and virtual calls reach this class's
// overrides such as Parties and Onglets.
TfmApprBull::TfmApprBull(QWidget* AOwner)
    : TSaisieAppreciations(AOwner, QStringLiteral("fmApprBull"), QStringLiteral("Saisir les appréciations générales"))
{
    FormCreate();
}

void TfmApprBull::FormCreate()
{
    setMinimumSize(780, 560);
    resize(780, 640);
    // The first callback runs for the tab being left and stores its texts, the second loads the
    // tab arrived at. Swapping them would put one period's texts into another.
    TabControl1 = CreerOnglets([this] { TabControl1Changing(); }, [this] { TabControl1Change(); });
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(0, 0, 780, 24);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(6, 28, 768, 252);
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox#GroupBox1 { color: navy; font-weight: bold; }"));
    CreerEleve(GroupBox1, 768, QStringLiteral("Photo de l'élève"));
    cbAssrEl = new QCheckBox(QStringLiteral("Attestation routière"), GroupBox1);
    cbAssrEl->setObjectName(QStringLiteral("cbAssrEl"));
    cbAssrEl->setGeometry(430, 20, 170, 20);

    lbObservation = Etiquette(GroupBox1, QString(), 10, 48, 560);
    lbObservation->setObjectName(QStringLiteral("lbObservation"));
    Memo1 = new TMemoAppreciation(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(10, 64, 560, 48);
    lbComportement = Etiquette(GroupBox1, QString(), 10, 116, 560);
    lbComportement->setObjectName(QStringLiteral("lbComportement"));
    Memo2 = new TMemoAppreciation(GroupBox1);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(10, 132, 560, 48);
    Memo2->setToolTip(QStringLiteral("Rubrique imprimée uniquement sur les nouveaux bulletins des collèges"));
    Etiquette(GroupBox1, QStringLiteral("Vie Scolaire"), 10, 184, 200);
    mVieScolaire = new TMemoAppreciation(GroupBox1, kLongueurVieScolaire);
    mVieScolaire->setObjectName(QStringLiteral("mVieScolaire"));
    mVieScolaire->setGeometry(10, 200, 560, 42);
    sbtnBanqAppr = BoutonOutil(GroupBox1, "sbtnBanqAppr", QStringLiteral("Banque d'appréciations (CTRL+B)"),
                                 QIcon(QStringLiteral(":/images/document.svg")));
    sbtnAjoutAppr = BoutonOutil(GroupBox1, "sbtnAjoutAppr",
                                  QStringLiteral("Ajouter dans la banque d'appréciations (CTRL+A)"),
                                  QIcon(QStringLiteral(":/images/plus.svg")));
    auto* attention = new QLabel(GroupBox1);
    attention->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(28, 28));
    attention->setGeometry(616, 64, 30, 30);
    auto* avis = new QLabel(QStringLiteral("Les appréciations à renseigner dépendent du type de bulletin choisi par "
                                           "votre établissement. Avant de saisir les appréciations, consultez votre "
                                           "administrateur afin de savoir si vous devez renseigner toutes les "
                                           "appréciations ou simplement la première."),
                            GroupBox1);
    avis->setObjectName(QStringLiteral("lbAvis"));
    avis->setWordWrap(true);
    avis->setGeometry(648, 52, 114, 190);
    // Four fifths of the label's point size, so 10 points become 8; the same font serves lbBQAppr
    // below.
    QFont petite = avis->font();
    petite.setPointSizeF(petite.pointSizeF() * 0.8);
    avis->setFont(petite);
    Colorer(avis, kRougeRecap);

    CreerBoutons(this, this);
    btnPrecedent->setGeometry(6, 286, 120, 28);
    btnSuivant->setGeometry(130, 286, 120, 28);
    spdBQAppr = BoutonOutil(this, "spdBQAppr", QString(), QIcon(QStringLiteral(":/images/disque.svg")));
    spdBQAppr->setGeometry(270, 288, 26, 24);
    lbBQAppr = new QLabel(QStringLiteral("Enregistrer toutes les appréciations de la période dans la banque "
                                         "d'appréciations"),
                          this);
    lbBQAppr->setObjectName(QStringLiteral("lbBQAppr"));
    lbBQAppr->setWordWrap(true);
    lbBQAppr->setFont(petite);
    lbBQAppr->setGeometry(300, 284, 250, 32);
    btnOrtho = BoutonOutil(this, "btnOrtho", QStringLiteral("Vérification orthographique et grammaticale"),
                             QIcon(QStringLiteral(":/images/plume.svg")));
    btnOrtho->setGeometry(560, 288, 26, 24);

    lbRecap = new QLabel(QStringLiteral("Récapitulatif des moyennes et appréciations de l'élève"), this);
    lbRecap->setGeometry(6, 320, 500, 16);
    strgRecapbull = new TGrilleString(this);
    strgRecapbull->setObjectName(QStringLiteral("strgRecapbull"));
    strgRecapbull->SetColCount(3);
    strgRecapbull->SetRowCount(1);
    // No row is fixed while the heading is alone; RemplirRecapitulatif fixes it once rows follow.
    strgRecapbull->SetFixedCols(0);
    strgRecapbull->SetFixedRows(0);

    connect(Memo1, &TMemoAppreciation::Modifie, this, &TfmApprBull::Memo1Change);
    connect(Memo2, &TMemoAppreciation::Modifie, this, &TfmApprBull::Memo2Change);
    connect(mVieScolaire, &TMemoAppreciation::Modifie, this, &TfmApprBull::mVieScolaireChange);
    // Uses clicked, which setChecked does not emit: showing a student sets the box without marking
    // the table as modified.
    connect(cbAssrEl, &QCheckBox::clicked, this, &TfmApprBull::cbAssrElClick);
    connect(Memo1, &TMemoAppreciation::Entree, this, &TfmApprBull::Memo1Enter);
    connect(Memo1, &TMemoAppreciation::Clic, this, &TfmApprBull::Memo1Click);
    connect(Memo2, &TMemoAppreciation::Entree, this, &TfmApprBull::Memo2Enter);
    connect(Memo2, &TMemoAppreciation::Clic, this, &TfmApprBull::Memo2Click);
    // These are callbacks and not signals because the box needs an answer: the returned bool comes
    // from ToucheBanque.
    Memo1->ToucheAppuyee = [this](QKeyEvent* Touche) { return Memo1KeyDown(Touche); };
    mVieScolaire->ToucheAppuyee = [this](QKeyEvent* Touche) { return Memo1KeyDown(Touche); };
    Memo2->ToucheAppuyee = [this](QKeyEvent* Touche) { return Memo2KeyDown(Touche); };
    connect(sbtnBanqAppr, &QToolButton::clicked, this, &TfmApprBull::sbtnBanqApprClick);
    connect(sbtnAjoutAppr, &QToolButton::clicked, this, &TfmApprBull::sbtnAjoutApprClick);
    connect(spdBQAppr, &QToolButton::clicked, this, &TfmApprBull::spdBQApprClick);
    connect(btnOrtho, &QToolButton::clicked, this, &TfmApprBull::btnOrthoClick);
}

void TfmApprBull::FormResize()
{
    // Places what depends on the window's size; the upper group keeps the geometry set in
    // FormCreate. At a height of 640 the recap gets 640 - 338 - 44 = 258 pixels, and the 44 leave
    // room for the bottom buttons, which start 38 above the edge.
    const int h = height();
    const int w = width();
    TabControl1->resize(w, 24);
    strgRecapbull->setGeometry(6, 338, w - 12, std::max(60, h - 338 - 44));
    wbxvideo->setGeometry(w - 224, h - 36, 26, 26);
    wbxAide->setGeometry(w - 194, h - 36, 26, 26);
    btnOK->setGeometry(w - 164, h - 38, 76, 30);
    btnAnnuler->setGeometry(w - 84, h - 38, 76, 30);
    // The comments take what the two fixed columns leave: a grid 768 wide gives 768 - 150 - 65 =
    // 553. As the second column is 40 wide, 25 pixels stay free at the right.
    if (strgRecapbull->ColCount() == 3) {
        strgRecapbull->SetColWidths(0, 150);
        strgRecapbull->SetColWidths(1, 40);
        strgRecapbull->SetColWidths(2, std::max(60, strgRecapbull->width() - 150 - 65));
    }
    TSaisieAppreciations::FormResize();
}

void TfmApprBull::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideApprBull);
    // The main window's client area, less 100.
    if (parentWidget() && parentWidget()->height() > 200)
        resize(width(), std::max(minimumHeight(), parentWidget()->height() - 100));
    // Without an open table the labels, rights, tabs and student are left as they were.
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const QString observation = T.TextesBulletin[2].isEmpty() ? kObservationDefaut : T.TextesBulletin[2];
    const QString comportement = T.TextesBulletin[20].isEmpty() ? kObservationDefaut : T.TextesBulletin[20];
    lbObservation->setText(observation + QStringLiteral(" (cadre 3)"));
    lbComportement->setText(comportement + QStringLiteral(" (cadre 2)"));

    // One right governs the two observation boxes and the bank commands. Hiding sbtnBanqAppr also
    // switches off the shortcuts, because Memo1KeyDown tests that button's visibility.
    const bool saisie = SaisieObservationsPermise(NiveauAcces, Options.SaisieSynthesesNiveau1);
    Memo1->setReadOnly(!saisie);
    Memo2->setReadOnly(!saisie);
    sbtnBanqAppr->setVisible(saisie);
    sbtnAjoutAppr->setVisible(saisie);
    spdBQAppr->setEnabled(saisie);
    lbBQAppr->setEnabled(saisie);

    // The tabs copy the table window's captions and selection, so both windows number the periods
    // alike. Without that window there are no tabs and the index is -1.
    QStringList periodes;
    if (fmTableau)
        for (int i = 0; i < fmTableau->TabSet1->count(); ++i)
            periodes.append(fmTableau->TabSet1->tabText(i));
    RemplirOnglets(periodes, fmTableau ? fmTableau->TabSet1->currentIndex() : -1);
    // The heading is written once per showing; RemplirRecapitulatif clears from row 1 down and so
    // leaves it in place.
    for (int c = 0; c < 3; ++c)
        strgRecapbull->EcrireCellule(c, 0, c == 0 ? QStringLiteral("Matière/Professeur")
                                               : (c == 1 ? QStringLiteral("Moy.") : QStringLiteral("Appréciations")),
                                     'c', Options.CouleursGrilles[5], cl::Black, 2, 'a', nullptr, -1);
    // Must be set before PlacerBoutonsBanque, which reads it to choose the box to sit beside.
    CibleMemo1 = true;
    PlacerBoutonsBanque();
    AfficherEleve();
    MontrerPhoto();
}

// ---- One student -------------------------------------------------------------------

QList<TMemoAppreciation*> TfmApprBull::Parties() const
{
    // The school-life remark is the third part, stored as the other two.
    return {Memo1, Memo2, mVieScolaire};
}

QTabBar* TfmApprBull::Onglets() const
{
    return TabControl1;
}

QGroupBox* TfmApprBull::GroupeEleve() const
{
    return GroupBox1;
}

// The road certificate is kept in the table's AfficherRang flag for this period and row.
// RangerSuite writes the same flag, so the two must change together.
void TfmApprBull::AfficherSuite(TGrilleTableau& T, int t, int r)
{
    cbAssrEl->setChecked(T.GetAfficherRang(t, r));
    RemplirRecapitulatif(t, r);
    Memo1->setFocus();
}

void TfmApprBull::RangerSuite(TGrilleTableau& T, int t, int r)
{
    T.SetAfficherRang(t, r, cbAssrEl->isChecked());
}

// Rebuilds the recap for one student: old rows are blanked, the grid shrinks to its heading, then
// one row is appended per record. The try covers the whole body, so a file error met while
// gathering the records is reported here and does not reach the caller.
void TfmApprBull::RemplirRecapitulatif(int Periode, int Ligne)
try {
    TGrilleString* g = strgRecapbull;
    for (int r = 1; r < g->RowCount(); ++r)
        for (int c = 0; c < 3; ++c)
            g->EcrireCellule(c, r, QString(), 'g', cl::Window, cl::Black, 2, 'a', nullptr, -1);
    g->SetRowCount(1);
    if (!TableauOuvert)
        return;
    const QList<LigneRecapitulatif> lignes = RecapitulatifEleve(*TableauOuvert, Periode, Ligne);
    int matiere = -1;
    int derniereColonne = -1;
    for (const LigneRecapitulatif& l : lignes) {
        // Shading alternates by subject and not by row: records with the same column share a band.
        // Columns 4, 4, 7 number the subjects 0, 0, 1 and give white, white, grey. Records of one
        // subject must therefore follow one another.
        if (l.Colonne != derniereColonne) {
            ++matiere;
            derniereColonne = l.Colonne;
        }
        // The old row count is the index of the new row, as rows count from 0.
        const int f = g->RowCount();
        g->SetRowCount(f + 1);
        const TColor fond = matiere % 2 == 1 ? kGrisRecap : cl::Window;
        // Points at the bitmap owned by the table window, hence null without that window. The mark
        // goes only on a row that names its subject, not on the continuation rows.
        const TBitmap* marque = l.ImpressionForcee && fmTableau ? &fmTableau->BmpImpressionForcee() : nullptr;
        g->EcrireCellule(0, f, l.Matiere, 'g', fond, cl::Black, 7, 'd', l.Matiere.isEmpty() ? nullptr : marque, -1);
        g->EcrireCellule(1, f, l.Note, 'c', fond, cl::Black, 2, 'a', nullptr, -1);
        // The comment's parts are written small, as its first one.
        g->EcrireCellule(2, f, QString(), 'g', fond, l.Anomalie ? kRougeRecap : cl::Black,
                         l.PremiereAppreciation || l.Matiere.isEmpty() ? 8 : 2, 'a', nullptr, -1);
        // A starting height; DecouperEnLignes replaces it for ordinary comments, while anomalies
        // and empty comments keep it.
        g->SetRowHeights(f, g->DefaultRowHeight() + 5);
        // An anomaly's text goes in whole, in the red chosen above, without being cut into lines.
        if (l.Anomalie)
            g->SetCells(2, f, l.Appreciation);
        else if (!l.Appreciation.isEmpty())
            DecouperEnLignes(f, l.Appreciation);
    }
    // Fixed only if a row follows, so that the grid is never made of fixed rows alone.
    g->SetFixedRows(g->RowCount() > 1 ? 1 : 0);
} catch (const ErreurFichierBase& erreur) {
    // The recap shows what could be read.
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

// Measures the text against the comments column, stores it with a marker after each line, then
// fits the row height to the number of lines. With a default height of 20, one line gives 25 on a
// row naming its subject and 18 on the others, two lines give 30 and three give 40.
void TfmApprBull::DecouperEnLignes(int Ligne, const QString& Texte)
{
    TGrilleString* g = strgRecapbull;
    const int defaut = g->DefaultRowHeight();
    // Raised to two rows first because AjusterTexteCellule is given this height as the room
    // available; the final height is set at the end.
    g->SetRowHeights(Ligne, 2 * defaut);
    int h = g->Cells(0, Ligne).isEmpty() ? defaut - 2 : defaut + 5;
    // A tiny off-screen image, there to give the canvas a painter to measure with; nothing drawn
    // on it is shown. It is declared before the painter so that the painter is destroyed first, as
    // Qt requires.
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter peintre(&image);
    TCanevas canevas(peintre);
    canevas.SetPolice(g->font());
    canevas.SetTaillePolice(7);
    QString texte = Texte;
    QString ligne1;
    QString ligne2;
    QString ligne3;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    // Cuts lines for a width one ninth larger than the column: 553 pixels count as 614.
    const int largeur = int(std::lround(g->ColWidths(2) * 10.0 / 9.0));
    if (AjusterTexteCellule(false, canevas, texte, 0, 0, largeur, g->RowHeights(Ligne), QLatin1Char('g'), ligne1, ligne2,
                            ligne3, x1, y1, x2, y2, x3, y3)
        == 1) {
        // Each line is followed by the marker, the last one too: two lines "Bon" and "travail" are
        // stored as "Bon/s/travail/s/". When the result is not 1, no marker is added and the
        // one-line height stays.
        texte = ligne1 + QStringLiteral("/s/");
        if (!ligne2.isEmpty()) {
            texte += ligne2 + QStringLiteral("/s/");
            h = int(std::lround(defaut * 1.5));
        }
        if (!ligne3.isEmpty()) {
            texte += ligne3 + QStringLiteral("/s/");
            h = defaut * 2;
        }
    }
    g->SetCells(2, Ligne, texte);
    g->SetRowHeights(Ligne, h);
}

void TfmApprBull::TabControl1Changing()
{
    RangerEleve();
}

void TfmApprBull::TabControl1Change()
{
    ChangerOnglet();
}

// Filling the box while a student is displayed also signals a change. Without the affichage_ test,
// merely browsing students would mark the table as modified. Memo2 and the school-life box follow
// the same rule.
void TfmApprBull::Memo1Change()
{
    if (!affichage_)
        TableauModifie = true;
}

void TfmApprBull::Memo2Change()
{
    if (!affichage_)
        TableauModifie = true;
}

void TfmApprBull::mVieScolaireChange()
{
    if (!affichage_)
        TableauModifie = true;
}

// Needs no affichage_ test, since the signal behind it comes from a click and not from setChecked.
void TfmApprBull::cbAssrElClick()
{
    TableauModifie = true;
}

// ---- The bank ----------------------------------------------------------------------

void TfmApprBull::PlacerBoutonsBanque()
{
    // Puts the buttons 2 pixels right of the target box, one 35 below the other. For Memo1 that is
    // x = 10 + 560 + 2 = 572 with y 64 and 99; for Memo2, y 132 and 167.
    TMemoAppreciation* memo = CibleMemo1 ? Memo1 : Memo2;
    sbtnBanqAppr->setGeometry(memo->x() + memo->width() + 2, memo->y(), 30, 30);
    sbtnAjoutAppr->setGeometry(memo->x() + memo->width() + 2, memo->y() + 35, 30, 30);
}

// The target then lasts until the other observation box is entered. The school-life box has no
// such handler, so the bank keeps serving the last observation box used.
void TfmApprBull::Memo1Enter()
{
    CibleMemo1 = true;
    PlacerBoutonsBanque();
}

void TfmApprBull::Memo1Click()
{
    Memo1Enter();
}

void TfmApprBull::Memo2Enter()
{
    CibleMemo1 = false;
    PlacerBoutonsBanque();
}

void TfmApprBull::Memo2Click()
{
    Memo2Enter();
}

bool TfmApprBull::Memo1KeyDown(QKeyEvent* Touche)
{
    // The bank commands exist only where the observations may be typed.
    const bool banque = sbtnBanqAppr->isVisibleTo(this) && sbtnBanqAppr->isEnabled();
    // The same right is passed for both commands; the callbacks go add first, choose second.
    // isVisibleTo tells whether the button itself was hidden, whatever the state of the window.
    return ToucheBanque(Touche, banque, banque, [this] { sbtnAjoutApprClick(); }, [this] { sbtnBanqApprClick(); });
}

bool TfmApprBull::Memo2KeyDown(QKeyEvent* Touche)
{
    return Memo1KeyDown(Touche);
}

void TfmApprBull::sbtnBanqApprClick()
{
    // The target is numbered from 0 here, matching the two captions, but from 1 in the call to
    // AjouterDansBanque below. Both must agree with CibleMemo1.
    ChoisirDansBanque(dlgAppr, this,
                      {QStringLiteral("Observation du conseil de classe :"),
                       QStringLiteral("Comportement au sein de l'établissement :")},
                      true, CibleMemo1 ? 0 : 1, CibleMemo1 ? Memo1 : Memo2);
}

void TfmApprBull::sbtnAjoutApprClick()
{
    AjouterDansBanque(this, true, CibleMemo1 ? 1 : 2, (CibleMemo1 ? Memo1 : Memo2)->toPlainText());
}

void TfmApprBull::spdBQApprClick()
{
    // The callback stores the student on screen, so that text still in the boxes can reach the
    // table before the period is saved to the bank. A tab bar without tabs has index -1, which max
    // turns into period 0.
    EnregistrerPeriodeDansBanque(this, true, [this] { TabControl1Changing(); },
                                 std::max(0, TabControl1->currentIndex()), false);
}

void TfmApprBull::btnOrthoClick()
{
    // Checks the two observation boxes; the school-life remark is not passed.
    VerifierOrthographe(this, {Memo1, Memo2}, kPrefixeOrthographeGenerales);
}

} // namespace qv
