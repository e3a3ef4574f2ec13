/*
 * Shows one subject of the open table at a time, its chart and the teacher's comment on the class,
 * and writes the edited comment back to the council data. The cell is found from two pieces of
 * state, matiere_ (the subject) and the tab of DlgVurorer (the period), so EnregistrerAppreciation
 * has to run before either of them changes. A move to another subject or period then ends in
 * AfficherMatiere, which sets matiere_, draws the chart and loads the memo. Chart colours go
 * straight into Options, and FormClose saves them with the general settings.
 */
#include "council/fenetres/dlgprofesseurs.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "council/donneesvurorer.h"
#include "council/fenetres/dlgorthographe.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/fmoptionsapprprof.h"
#include "council/fenetres/impressionvue.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/zonegraphe.h"
#include "council/globalesvurorer.h"
#include "council/graphes/choixpagesimpression.h"
#include "council/graphes/graphesconseil.h"
#include "council/impressionapprprof.h"
#include "council/reglesvurorer.h"
#include "platform/boitemessage.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAideProfesseurs = 238;
constexpr int kLongueurApprProf = 250;
constexpr int kHauteurLigneProfMat = 34;
const QString kPrefixeOrthographeApprProf
    = QStringLiteral("Vérificateur d'orthographe dans les appréciations classe des professeurs. ");

// With autoDefault left on, Enter in the dialog could press one of these buttons.
QPushButton* BoutonProfesseurs(QWidget* Parent, const char* Nom, const QString& Texte, const QIcon& Icone)
{
    auto* b = new QPushButton(Icone, Texte, Parent);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setAutoDefault(false);
    return b;
}

// Read afresh at each call, since ChangerPeriode moves the council window's tab; without that
// window the first column, 0, is used.
int OngletProfesseurs()
{
    return DlgVurorer ? DlgVurorer->Colonne() : 0;
}

// Gives the council data cell of a subject for the current tab, or null when there is none.
// Subject 2 on tab 1 is row LigneMatieres + 2, column 1. The test on Matiere matters for -1, the
// value FormShow sets for no subject: it would otherwise address the row just above the subjects.
QString* AppreciationProfesseur(int Matiere)
{
    const int ligne = TDonneesVurorer::LigneMatieres + Matiere;
    const int colonne = OngletProfesseurs();
    if (Matiere < 0 || ligne >= TDonneesVurorer::NombreLignes || colonne >= TDonneesVurorer::NombreColonnes)
        return nullptr;
    return &Vurorer.DonneesVurorer[std::size_t(ligne)][std::size_t(colonne)];
}

} // namespace

TDlgProfesseurs::TDlgProfesseurs(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgProfesseurs"));
    setModal(true);
    setWindowTitle(QStringLiteral("Répartition des notes par matière"));
    resize(900, 620);

    FormCreate();
}

void TDlgProfesseurs::FormCreate()
{
    auto* colonnes = new QHBoxLayout(this);
    auto* gauche = new QVBoxLayout;
    grProfMat = new TGrilleString(this);
    grProfMat->setObjectName(QStringLiteral("grProfMat"));
    grProfMat->SetColCount(1);
    grProfMat->SetFixedCols(0);
    grProfMat->SetDefaultRowHeight(kHauteurLigneProfMat);
    grProfMat->setMinimumWidth(220);
    gauche->addWidget(grProfMat, 1);
    cbSm = new QCheckBox(QStringLiteral("afficher les sous-matières"), this);
    cbSm->setObjectName(QStringLiteral("cbSm"));
    gauche->addWidget(cbSm);
    auto* impression = new QGroupBox(QStringLiteral("  Impression  "), this);
    auto* imp = new QVBoxLayout(impression);
    rbImprgraph = new QRadioButton(QStringLiteral("Graphique et appréciation du professeur"), impression);
    rbImprgraph->setObjectName(QStringLiteral("rbImprgraph"));
    rbImprApprProf = new QRadioButton(QStringLiteral("Appréciations globales de la classe"), impression);
    rbImprApprProf->setObjectName(QStringLiteral("rbImprApprProf"));
    imp->addWidget(rbImprgraph);
    imp->addWidget(rbImprApprProf);
    auto* boutonsImpression = new QHBoxLayout;
    wbxImprimer = BoutonProfesseurs(impression, "wbxImprimer", QStringLiteral("&Imprimer"),
                                    QIcon(QStringLiteral(":/images/imprimante.svg")));
    btnOptions = BoutonProfesseurs(impression, "btnOptions", QStringLiteral("Options..."),
                                   style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    boutonsImpression->addWidget(wbxImprimer);
    boutonsImpression->addWidget(btnOptions);
    imp->addLayout(boutonsImpression);
    gauche->addWidget(impression);
    colonnes->addLayout(gauche);

    auto* droite = new QVBoxLayout;
    imgGraphMat = new TZoneGraphe(this);
    imgGraphMat->setObjectName(QStringLiteral("imgGraphMat"));
    // The flag is cleared at every drawing and handed to the chart function; with no table or no
    // subject it stays false, and AfficherMatiere then hides the legend.
    imgGraphMat->Dessiner = [this](const QSize& Taille, TCanevas& Canevas) {
        avecNotes_ = false;
        if (TableauOuvert && matiere_ >= 0)
            DessinerRepartitionNotesMatiere(Taille, Canevas, *TableauOuvert, avecNotes_, false, matiere_);
    };
    droite->addWidget(imgGraphMat, 1);
    auto* legende = new QHBoxLayout;
    const auto panneau = [this](const char* Nom) {
        auto* p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(Nom));
        p->setFrameShape(QFrame::Box);
        p->setFixedSize(24, 16);
        // The fill makes the palette colour set by Colorer visible; the filter brings the double
        // clicks, for which QFrame has no signal, to eventFilter.
        p->setAutoFillBackground(true);
        p->installEventFilter(this);
        return p;
    };
    pnEl = panneau("pnEl");
    lbEl = new QLabel(this);
    lbEl->setMinimumWidth(120);
    pnCla = panneau("pnCla");
    lbCla = new QLabel(QStringLiteral("Autres élèves du regroupement"), this);
    legende->addWidget(pnEl);
    legende->addWidget(lbEl);
    legende->addSpacing(20);
    legende->addWidget(pnCla);
    legende->addWidget(lbCla);
    legende->addStretch();
    droite->addLayout(legende);
    auto* titreMemo = new QHBoxLayout;
    titreMemo->addWidget(new QLabel(QStringLiteral("Appréciation globale du professeur sur la classe :"), this));
    titreMemo->addStretch();
    btnOrtho = new QToolButton(this);
    btnOrtho->setObjectName(QStringLiteral("btnOrtho"));
    btnOrtho->setToolTip(QStringLiteral("Vérification orthographique et grammaticale"));
    btnOrtho->setIcon(QIcon(QStringLiteral(":/images/plume.svg")));
    titreMemo->addWidget(btnOrtho);
    droite->addLayout(titreMemo);
    mApprProf = new TMemoAppreciation(this, kLongueurApprProf);
    mApprProf->setObjectName(QStringLiteral("mApprProf"));
    mApprProf->setFixedHeight(70);
    droite->addWidget(mApprProf);
    auto* boutons = new QHBoxLayout;
    bPeriodePrecedente = BoutonProfesseurs(this, "bPeriodePrecedente", QStringLiteral("   Période préc."),
                                           style()->standardIcon(QStyle::SP_ArrowLeft));
    bPeriodeSuivante = BoutonProfesseurs(this, "bPeriodeSuivante", QStringLiteral("Période suiv."),
                                         style()->standardIcon(QStyle::SP_ArrowRight));
    wbxMajAppr = BoutonProfesseurs(this, "wbxMajAppr", QStringLiteral("Mise à jour..."),
                                   style()->standardIcon(QStyle::SP_BrowserReload));
    wbxFermer = BoutonProfesseurs(this, "wbxFermer", QStringLiteral("Fermer"),
                                  style()->standardIcon(QStyle::SP_DialogCloseButton));
    boutons->addWidget(bPeriodePrecedente);
    boutons->addWidget(bPeriodeSuivante);
    boutons->addStretch();
    boutons->addWidget(wbxMajAppr);
    boutons->addWidget(wbxFermer);
    droite->addLayout(boutons);
    colonnes->addLayout(droite, 1);

    // The comment typed is stored to its subject before the selection moves,
    // by the mouse or the keys, and the memo then shows the new subject's.
    grProfMat->OnSelectCell = [this](int, int Ligne, bool& Choisir) {
        Choisir = true;
        // matiere_ still names the subject being left, so the memo goes to the right cell;
        // AfficherMatiere takes Ligne because the grid's own selection has not moved yet.
        grProfMatMouseDown();
        AfficherMatiere(Ligne);
    };
    connect(grProfMat, &TGrilleString::Clic, this, &TDlgProfesseurs::grProfMatClick);
    connect(cbSm, &QCheckBox::clicked, this, &TDlgProfesseurs::cbSmClick);
    connect(mApprProf, &TMemoAppreciation::Modifie, this, &TDlgProfesseurs::mApprProfChange);
    connect(bPeriodePrecedente, &QPushButton::clicked, this, &TDlgProfesseurs::bPeriodePrecedenteClick);
    connect(bPeriodeSuivante, &QPushButton::clicked, this, &TDlgProfesseurs::bPeriodeSuivanteClick);
    connect(btnOrtho, &QToolButton::clicked, this, &TDlgProfesseurs::btnOrthoClick);
    connect(wbxImprimer, &QPushButton::clicked, this, &TDlgProfesseurs::wbxImprimerClick);
    connect(btnOptions, &QPushButton::clicked, this, &TDlgProfesseurs::btnOptionsClick);
    connect(wbxMajAppr, &QPushButton::clicked, this, &TDlgProfesseurs::wbxMajApprClick);
    connect(wbxFermer, &QPushButton::clicked, this, &TDlgProfesseurs::wbxFermerClick);
}

void TDlgProfesseurs::showEvent(QShowEvent* Evenement)
{
    // Only a showing by the program reloads the dialog; a restore from the minimised state would
    // otherwise jump back to the first subject and drop the text being typed.
    if (!Evenement->spontaneous())
        FormShow();
    QDialog::showEvent(Evenement);
}

bool TDlgProfesseurs::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Evenement->type() == QEvent::MouseButtonDblClick) {
        if (Objet == pnEl)
            pnElDblClick();
        else if (Objet == pnCla)
            pnClaDblClick();
    }
    return QDialog::eventFilter(Objet, Evenement);
}

void TDlgProfesseurs::Colorer(QFrame* Panneau, TColor Couleur)
{
    QPalette palette = Panneau->palette();
    palette.setColor(QPalette::Window, VersQColor(Couleur));
    Panneau->setPalette(palette);
}

// Rebuilds the subject list for the table's current period, which must be set beforehand. Row 0 is
// the heading and row r stands for subject r - 1, a shift that AfficherMatiere and cbSmClick rely
// on. TableauOuvert is used without a test, so the caller makes sure a table is open.
void TDlgProfesseurs::RemplirGrille()
{
    TGrilleTableau& T = *TableauOuvert;
    const int p = T.GetPeriodeCourante();
    const int nombre = std::max(0, T.GetNombreColonnes(p, true));
    grProfMat->SetRowCount(nombre + 1);
    grProfMat->SetFixedRows(nombre + 1 > 1 ? 1 : 0);
    grProfMat->EcrireCellule(0, 0, QStringLiteral("Matière/s/Professeurs/s/"), 'g', grProfMat->FixedColor(),
                             Couleur(0x000000), 7, 'g', nullptr, 0);
    bool sousMatieres = false;
    for (int r = 1; r <= nombre; ++r) {
        const int s = r - 1;
        const QString texte = T.GetTitreColonne(p, s, false) + QStringLiteral("/s/") + T.GetSousTitreColonne(p, s)
                              + QStringLiteral("/s/");
        grProfMat->EcrireCellule(0, r, texte, 'g', r % 2 == 0 ? Couleur(0xD7DEE1) : grProfMat->Color(),
                                 Couleur(0x800000), 7, 'g', nullptr, 0);
        grProfMat->SetRowHeights(r, kHauteurLigneProfMat);
        sousMatieres = sousMatieres || T.EstSousMatiere(s, p);
    }
    // The box is ticked again because the loop has just given every subject row its full height;
    // if there are no sub-subjects it is greyed and keeps its state.
    cbSm->setEnabled(sousMatieres);
    if (sousMatieres)
        cbSm->setChecked(true);
    int largeur = grProfMat->viewport()->width() > 1 ? grProfMat->width() - 7 : 213;
    // The scroll bar's width is taken off only when the rows overflow: 14 subjects make 15 rows,
    // 510 pixels, which overflows a grid 500 high, while 13 make 476 and fit.
    if ((nombre + 1) * kHauteurLigneProfMat > grProfMat->height())
        largeur -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grProfMat->SetColWidths(0, std::max(40, largeur));
}

void TDlgProfesseurs::EtatBoutons()
{
    const int onglet = OngletProfesseurs();
    const int periodes = TableauOuvert ? TableauOuvert->GetNombrePeriodesNormales() : 0;
    bPeriodePrecedente->setEnabled(onglet > 0);
    // The tab may go one past the last normal period: with three periods the button is on at tabs
    // 0 to 2 and off at 3. With a single period it stays off.
    bPeriodeSuivante->setEnabled(onglet < periodes && periodes > 1);
}

void TDlgProfesseurs::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideProfesseurs);
    // No subject is current while the grid is refilled, so a selection callback raised by SetRow
    // stores nothing and the emptied memo cannot overwrite a comment.
    matiere_ = -1;
    mApprProf->DefinirTexte(QString());
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int onglet = OngletProfesseurs();
    // Set before RemplirGrille, which lists the subjects of the current period.
    T.SetPeriodeCourante(PeriodeOngletVurorer(T, onglet));
    RemplirGrille();
    EtatBoutons();
    imgGraphMat->Effacer();
    rbImprgraph->setChecked(true);
    Colorer(pnEl, Options.CouleurEleveVurorer);
    Colorer(pnCla, Options.CouleurClasseVurorer);
    lbEl->setText(T.NomTableau);
    if (grProfMat->RowCount() > 1)
        grProfMat->SetRow(1);
    // Called directly, so the subject is shown even if row 1 was already selected.
    grProfMatClick();
}

void TDlgProfesseurs::grProfMatMouseDown()
{
    EnregistrerAppreciation();
}

void TDlgProfesseurs::resizeEvent(QResizeEvent* Evenement)
{
    QDialog::resizeEvent(Evenement);
    FormResize();
}

void TDlgProfesseurs::FormResize()
{
    if (TableauOuvert && grProfMat->RowCount() > 1)
        grProfMat->SetColWidths(0, std::max(40, grProfMat->width() - 7 - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

void TDlgProfesseurs::FormClose()
{
    EnregistrerParametresGeneraux();
}

// Writes the memo to the cell of matiere_ and the current tab, with its line breaks removed;
// nothing happens when no such cell exists. It leaves VurorerModifie alone, which mApprProfChange
// sets when the memo reports a change.
void TDlgProfesseurs::EnregistrerAppreciation()
{
    if (QString* c = AppreciationProfesseur(matiere_))
        *c = SupprimerSautsLigne(mApprProf->toPlainText());
}

void TDlgProfesseurs::grProfMatClick()
{
    AfficherMatiere(grProfMat->Row());
}

// Makes grid row Ligne the current subject without storing the memo, so callers with unsaved text
// store it first. The heading, row 0, is ignored.
void TDlgProfesseurs::AfficherMatiere(int Ligne)
{
    if (Ligne < 1)
        return;
    matiere_ = Ligne - 1;
    // The order counts: the drawing reads matiere_ and updates avecNotes_, which then decides
    // whether the legend is shown.
    imgGraphMat->Redessiner();
    for (QWidget* w : std::initializer_list<QWidget*>{pnEl, lbEl, pnCla, lbCla})
        w->setVisible(avecNotes_);
    const QString* c = AppreciationProfesseur(matiere_);
    mApprProf->DefinirTexte(c ? *c : QString());
}

void TDlgProfesseurs::cbSmClick()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    const int p = PeriodeOngletVurorer(T, OngletProfesseurs());
    // Sub-subjects are hidden by a height of 0 rather than removed, so row r still stands for
    // subject r - 1.
    for (int r = 1; r < grProfMat->RowCount(); ++r)
        if (T.EstSousMatiere(r - 1, p))
            grProfMat->SetRowHeights(r, cbSm->isChecked() ? kHauteurLigneProfMat : 0);
}

void TDlgProfesseurs::mApprProfChange()
{
    VurorerModifie = true;
}

void TDlgProfesseurs::pnElDblClick()
{
    // ChoisirCouleur, when set, replaces Qt's dialog, and an empty answer means cancelled. A
    // cancel on either path returns before the panel and the chart are touched.
    const auto choix = ChoisirCouleur ? ChoisirCouleur(Options.CouleurEleveVurorer, this)
                                      : std::optional<TColor>{};
    if (!ChoisirCouleur) {
        const QColor c = QColorDialog::getColor(VersQColor(Options.CouleurEleveVurorer), this);
        if (!c.isValid())
            return;
        Options.CouleurEleveVurorer = DepuisQColor(c);
    } else if (choix) {
        Options.CouleurEleveVurorer = *choix;
    } else {
        return;
    }
    Colorer(pnEl, Options.CouleurEleveVurorer);
    imgGraphMat->Redessiner();
}

void TDlgProfesseurs::pnClaDblClick()
{
    const auto choix = ChoisirCouleur ? ChoisirCouleur(Options.CouleurClasseVurorer, this)
                                      : std::optional<TColor>{};
    if (!ChoisirCouleur) {
        const QColor c = QColorDialog::getColor(VersQColor(Options.CouleurClasseVurorer), this);
        if (!c.isValid())
            return;
        Options.CouleurClasseVurorer = DepuisQColor(c);
    } else if (choix) {
        Options.CouleurClasseVurorer = *choix;
    } else {
        return;
    }
    Colorer(pnCla, Options.CouleurClasseVurorer);
    imgGraphMat->Redessiner();
}

// Stores, moves the council window's tab by Pas, then shows the same grid row for the new period.
// Going from tab 1 with Pas 1, the memo is saved in column 1 and reloaded from column 2; storing
// after the move would put the old text in column 2.
void TDlgProfesseurs::ChangerPeriode(int Pas)
{
    EnregistrerAppreciation();
    if (!DlgVurorer || !TableauOuvert)
        return;
    DlgVurorer->ChangerOnglet(OngletProfesseurs() + Pas);
    TableauOuvert->SetPeriodeCourante(PeriodeOngletVurorer(*TableauOuvert, OngletProfesseurs()));
    EtatBoutons();
    grProfMatClick();
}

void TDlgProfesseurs::bPeriodePrecedenteClick()
{
    ChangerPeriode(-1);
}

void TDlgProfesseurs::bPeriodeSuivanteClick()
{
    ChangerPeriode(1);
}

void TDlgProfesseurs::btnOrthoClick()
{
    // Corrections land in the memo only; the next EnregistrerAppreciation takes them to the
    // council data.
    VerifierOrthographe(this, {mApprProf}, kPrefixeOrthographeApprProf);
}

void TDlgProfesseurs::wbxImprimerClick()
{
    EnregistrerAppreciation();
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    if (rbImprApprProf->isChecked()) {
        ImprimerGrille();
        return;
    }
    int de = 1, a = 1;
    bool premier = true, ok = false;
    if (!ChoisirPagesImpression(de, a, premier, ok))
        return;
    const int matiere = matiere_;
    ImprimerPageGraphe(this, QStringLiteral("QV Graph - ") + T.NomTableau, T.NomTableau,
                       [&T, matiere](TCanevas& Canevas) {
                           // A local flag, so printing leaves avecNotes_ and the legend on screen
                           // as they are.
                           bool avecNotes = false;
                           DessinerRepartitionNotesMatiere(QSize(), Canevas, T, avecNotes, true, matiere);
                       });
}

// Expects an open table, which wbxImprimerClick has checked. The date is the council window's, or
// empty without that window, and the state of cbSm is passed on for the sub-subjects.
void TDlgProfesseurs::ImprimerGrille()
{
    TGrilleTableau& T = *TableauOuvert;
    const QString date = DlgVurorer ? DlgVurorer->dtpDate->date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const ParametresGrilleApprProf parametres
        = PreparerGrilleApprProf(T, ProfesseursPrincipauxVurorer(T), date, cbSm->isChecked());
    ImprimerGrilleApprProfesseurs(T, parametres, this);
}

// Mode 1 comes from btnOptions, mode 2 from the update button; AfficherOptions, when set, takes
// the place of exec.
void TDlgProfesseurs::OuvrirOptions(int Mode)
{
    auto* fenetre = new TfmoptionsApprProf(this, Mode);
    if (AfficherOptions)
        AfficherOptions(fenetre);
    else
        fenetre->exec();
}

void TDlgProfesseurs::btnOptionsClick()
{
    OuvrirOptions(1);
}

void TDlgProfesseurs::wbxMajApprClick()
{
    // The update reads the council's comments: the one typed here counts.
    EnregistrerAppreciation();
    OuvrirOptions(2);
    // The memo is loaded again from the council data, which the update may have changed; text not
    // stored beforehand would be lost here.
    grProfMatClick();
}

void TDlgProfesseurs::wbxFermerClick()
{
    EnregistrerAppreciation();
    accept();
    FormClose();
}

// Escape and the window's close button come here through QDialog, so they keep the typed comment
// just as wbxFermer does.
void TDlgProfesseurs::reject()
{
    EnregistrerAppreciation();
    QDialog::reject();
    FormClose();
}

} // namespace qv
