/*
 * Lets the user pick a column to bring in from another table: kind of source, folder, table,
 * period tab, then a row of the column list. Each choice refills what depends on it by direct
 * calls, from ListerDossiers through lBoxDossiersClick and lBoxTableauxClick to TabSet1Click. The
 * chosen table is loaded into the shared TableauAuxiliaire, from which the tabs and rows are read.
 * While lists and tabs are refilled, remplissage_ mutes their signals, so a step does not run on
 * half-filled controls. OK closes the dialog and calls fmTableau->RecupererColonne; the const
 * accessors give the choices made.
 */
#include "tables/fenetres/dlgrecuperercolonne.h"

#include "base/fenetres/listesdossiers.h"
#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/couleurs.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/recuperationcolonne.h"
#include "tables/tableauxpartages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// A QPointer turns null by itself when the dialog is destroyed, so this global can be tested
// before use.
QPointer<TdlgRecupererColonne> dlgRecupererColonne;

namespace {

constexpr int kAideRecupererColonne = 232;
constexpr int kVideoRecupererColonne = 5;

// The palette is copied, changed in its Base colour and set back, which leaves the list's other
// colours as they were.
void FondListe(QListWidget* Liste, TColor Couleur)
{
    QPalette palette = Liste->palette();
    palette.setColor(QPalette::Base, VersQColor(Couleur));
    Liste->setPalette(palette);
}

QListWidget* NouvelleListe(QWidget* Parent, const char* Nom)
{
    auto* liste = new QListWidget(Parent);
    liste->setObjectName(QString::fromLatin1(Nom));
    liste->setMinimumSize(180, 230);
    return liste;
}

} // namespace

// Controls are created first, then connected, and FormCreate comes last because it needs the
// buttons. No folder or table is listed here: FormShow starts that on each showing.
TdlgRecupererColonne::TdlgRecupererColonne(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("dlgRecupererColonne"));
    setWindowTitle(QStringLiteral("Récupérer une colonne"));
    setModal(true);
    // CustomizeWindowHint switches off the default title bar buttons, so only the title and the
    // close button asked for here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    auto* sources = new QHBoxLayout;
    rbDossprof = new QRadioButton(QStringLiteral("Dossiers de professeurs"), this);
    rbDossprof->setObjectName(QStringLiteral("rbDossprof"));
    rbDossSynth = new QRadioButton(QStringLiteral("Dossiers de synthèses"), this);
    rbDossSynth->setObjectName(QStringLiteral("rbDossSynth"));
    sources->addWidget(rbDossprof);
    sources->addWidget(rbDossSynth);
    sources->addStretch();
    principal->addLayout(sources);

    auto* listes = new QHBoxLayout;
    // Titre is a reference to the label member, so the call sets that member itself. The returned
    // box lets the caller put its list under the title.
    const auto colonne = [this, listes](QLabel*& Titre, const char* NomTitre, const QString& Texte) {
        auto* boite = new QVBoxLayout;
        Titre = new QLabel(Texte, this);
        Titre->setObjectName(QString::fromLatin1(NomTitre));
        boite->addWidget(Titre);
        listes->addLayout(boite, 1);
        return boite;
    };
    QVBoxLayout* dossiers = colonne(lbDossiers, "lbDossiers", QStringLiteral("Liste des dossiers"));
    lBoxDossiers = NouvelleListe(this, "lBoxDossiers");
    dossiers->addWidget(lBoxDossiers);
    QVBoxLayout* tableaux = colonne(lbTableaux, "lbTableaux", QStringLiteral("Liste des tableaux"));
    lBoxTableaux = NouvelleListe(this, "lBoxTableaux");
    tableaux->addWidget(lBoxTableaux);
    QVBoxLayout* colonnes = colonne(lbColonnes, "lbColonnes", QStringLiteral("Liste des colonnes"));
    grColonnes = new TGrilleString(this);
    grColonnes->setObjectName(QStringLiteral("grColonnes"));
    grColonnes->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // No fixed row or column: row 0 is already data, so a row number can be used directly as an
    // index into the rows of LignesColonnesRecuperation.
    grColonnes->SetFixedCols(0);
    grColonnes->SetFixedRows(0);
    grColonnes->SetColCount(3);
    grColonnes->SetRowCount(1);
    grColonnes->SetDefaultRowHeight(17);
    grColonnes->SetColWidths(0, 30);
    grColonnes->SetColWidths(1, 120);
    grColonnes->SetColWidths(2, 140);
    // Rows are picked whole and cells cannot be edited.
    grColonnes->SetOptions((grColonnes->Options() | goRowSelect) & ~goEditing);
    grColonnes->SetScrollBars(TScrollStyle::ssVertical);
    grColonnes->setMinimumSize(310, 210);
    colonnes->addWidget(grColonnes);
    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    // Room for the tabs before the first table gives it any.
    TabSet1->setMinimumHeight(22);
    colonnes->addWidget(TabSet1);
    // The first two boxes have a stretch of 1, so with 2 the columns box takes half of any extra
    // width.
    listes->setStretch(2, 2);
    principal->addLayout(listes);

    auto* bas = new QHBoxLayout;
    gbRecuperer = new QGroupBox(QStringLiteral(" Récupérer "), this);
    gbRecuperer->setObjectName(QStringLiteral("gbRecuperer"));
    auto* options = new QHBoxLayout(gbRecuperer);
    rbNoteSeul = new QRadioButton(QStringLiteral("Uniquement les notes"), gbRecuperer);
    rbNoteSeul->setObjectName(QStringLiteral("rbNoteSeul"));
    rbtteCol = new QRadioButton(QStringLiteral("Toute la colonne"), gbRecuperer);
    rbtteCol->setObjectName(QStringLiteral("rbtteCol"));
    options->addWidget(rbNoteSeul);
    options->addWidget(rbtteCol);
    bas->addWidget(gbRecuperer);
    bas->addStretch();
    AjouterBoutonAide(this, bas);
    wbxVideo = new QToolButton(this);
    wbxVideo->setObjectName(QStringLiteral("wbxVideo"));
    wbxVideo->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    wbxVideo->setToolTip(QStringLiteral("Exemple : récupérer une colonne"));
    bas->addWidget(wbxVideo);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    bas->addWidget(btnOK);
    bas->addWidget(btnAnnuler);
    principal->addLayout(bas);
    GrouperBoutonsRadio(this);

    // The clicked signal is sent for the user's clicks, not for setChecked, which is why FormShow
    // calls the handlers itself.
    connect(rbDossprof, &QRadioButton::clicked, this, [this] { rbDossprofClick(); });
    connect(rbDossSynth, &QRadioButton::clicked, this, [this] { rbDossSynthClick(); });
    // currentRowChanged also fires when code clears or selects, hence the test of remplissage_
    // here and for the tables and tabs.
    connect(lBoxDossiers, &QListWidget::currentRowChanged, this, [this] {
        if (!remplissage_)
            lBoxDossiersClick();
    });
    connect(lBoxTableaux, &QListWidget::currentRowChanged, this, [this] {
        if (!remplissage_)
            lBoxTableauxClick();
    });
    connect(TabSet1, &QTabBar::currentChanged, this, [this] {
        if (!remplissage_)
            TabSet1Click();
    });
    connect(grColonnes, &TGrilleString::Clic, this, [this] { grColonnesClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { btnAnnulerClick(); });
    connect(wbxVideo, &QToolButton::clicked, this,
            [] { ServicesFenetres().LancerVideo(kVideoRecupererColonne); });
    FormCreate();
}

void TdlgRecupererColonne::FormCreate()
{
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnAnnuler->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

void TdlgRecupererColonne::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; skipping it keeps the user's choices from being reset.
    if (!Evenement->spontaneous())
        FormShow();
}

// Runs on each showing by the program, so the dialog starts afresh with the current colours and
// folder lists. The columns are emptied before a source is chosen, because choosing one sets off
// the whole chain of refills.
void TdlgRecupererColonne::FormShow()
{
    IServicesFenetres& services = ServicesFenetres();
    services.DefinirContexteAide(kAideRecupererColonne);
    rbtteCol->setChecked(true);
    const auto& couleurs = Options.CouleursGrilles;
    FondListe(lBoxDossiers, couleurs[1]);
    FondListe(lBoxTableaux, couleurs[3]);
    grColonnes->SetColor(couleurs[9]);
    TabSet1->setStyleSheet(
        QStringLiteral("QTabBar::tab:selected { background: %1; }").arg(VersQColor(couleurs[9]).name()));
    // Neither source is chosen until one of them is clicked for the user.
    for (QRadioButton* bouton : {rbDossprof, rbDossSynth}) {
        // Qt does not let the checked button of an auto-exclusive set be unchecked, so the
        // property is lifted for the moment of the change.
        bouton->setAutoExclusive(false);
        bouton->setChecked(false);
        bouton->setAutoExclusive(true);
    }
    ViderColonnes();
    // Without a syntheses folder window there is only one kind of source: both radio buttons are
    // hidden and the teachers' folders are listed at once.
    const bool syntheses = services.FenetreDossiersExiste(true);
    rbDossprof->setVisible(syntheses);
    rbDossSynth->setVisible(syntheses);
    if (syntheses) {
        rbDossSynth->setChecked(true);
        rbDossSynthClick();
    } else {
        rbDossprof->setChecked(true);
        rbDossprofClick();
    }
}

// The whole column is offered only if the open table's type and the kind of source allow it; with
// no table open the type is NonDefini. When it is refused, the choice moves to the notes alone and
// stays there even if a later source allows it again, until the next FormShow.
void TdlgRecupererColonne::AppliquerOptions()
{
    const TypeTableau type = TableauOuvert ? TableauOuvert->GetTypeTableau() : TypeTableau::NonDefini;
    const bool possible = ToutesLaColonnePossible(type, !synthese_);
    rbtteCol->setEnabled(possible);
    if (!possible)
        rbNoteSeul->setChecked(true);
}

void TdlgRecupererColonne::ListerDossiers(bool Synthese)
{
    // Set before anything is listed, since lBoxDossiersClick, lBoxTableauxClick and
    // AppliquerOptions all read it.
    synthese_ = Synthese;
    QStringList noms = DossiersRecuperation(Synthese, ServicesFenetres().FenetreDossiersExiste(true));
    {
        // The guard puts the former value back at the end of the block, even if an exception
        // leaves it.
        QScopedValueRollback<bool> garde(remplissage_, true);
        lBoxDossiers->clear();
        lBoxDossiers->addItems(noms);
        TrierElementsListe(lBoxDossiers);
        // Selected after the sort, so row 0 is the first folder in sorted order; -1 leaves an
        // empty list without a current row. The signal is muted here, and the handler is called
        // once below.
        lBoxDossiers->setCurrentRow(lBoxDossiers->count() > 0 ? 0 : -1);
    }
    lBoxDossiersClick();
    AppliquerOptions();
}

void TdlgRecupererColonne::rbDossprofClick()
{
    ListerDossiers(false);
}

void TdlgRecupererColonne::rbDossSynthClick()
{
    ListerDossiers(true);
}

// Must be true before currentItem() is dereferenced in either list, as it returns null when
// nothing is current.
bool TdlgRecupererColonne::DossierEtTableauChoisis() const
{
    return lBoxDossiers->currentItem() && lBoxTableaux->currentItem();
}

void TdlgRecupererColonne::lBoxDossiersClick()
{
    {
        QScopedValueRollback<bool> garde(remplissage_, true);
        lBoxTableaux->clear();
        if (const QListWidgetItem* dossier = lBoxDossiers->currentItem()) {
            lBoxTableaux->addItems(TableauxRecuperation(synthese_, dossier->text()));
            TrierElementsListe(lBoxTableaux);
        }
        // No table is preselected, so changing folder does not load a file. lBoxTableauxClick then
        // finds no choice and clears the tabs and columns, and the OK button is disabled.
        lBoxTableaux->setCurrentRow(-1);
    }
    lBoxTableauxClick();
    btnOK->setEnabled(DossierEtTableauChoisis());
    lbTableaux->setText(synthese_ ? QStringLiteral("Liste des synthèses") : QStringLiteral("Liste des tableaux"));
}

// The old tabs go first, so a failed load does not leave the previous table's periods on show.
// Errors of type ErreurFichierBase are handled by the catch attached to the whole body.
void TdlgRecupererColonne::lBoxTableauxClick()
try {
    {
        QScopedValueRollback<bool> garde(remplissage_, true);
        // Removing the current tab makes another one current and sends currentChanged each time,
        // hence the guard.
        while (TabSet1->count() > 0)
            TabSet1->removeTab(0);
    }
    if (!DossierEtTableauChoisis() || !TableauAuxiliaire) {
        ViderColonnes();
        return;
    }
    TGrilleTableau& source = *TableauAuxiliaire;
    setCursor(Qt::WaitCursor);
    // This replaces whatever TableauAuxiliaire held, and it is done before the period count and
    // names are asked for.
    ChargerSourceRecuperation(source, lBoxDossiers->currentItem()->text(), lBoxTableaux->currentItem()->text(),
                              synthese_);
    unsetCursor();
    const int periodes = source.GetNombrePeriodes();
    {
        QScopedValueRollback<bool> garde(remplissage_, true);
        for (int p = 0; p < periodes; ++p)
            TabSet1->addTab(source.GetNomPeriode(p));
        const int courante = source.GetPeriodeCourante();
        // A current period beyond the tabs falls back to the first: with 3 periods, 1 selects tab
        // 1 but 3 selects tab 0. With no period the index is -1, and TabSet1Click then empties the
        // columns.
        TabSet1->setCurrentIndex(periodes == 0 ? -1 : (courante < periodes ? courante : 0));
    }
    TabSet1Click();
} catch (const ErreurFichierBase& erreur) {
    // The source could not be read: nothing of it is offered.
    unsetCursor();
    // The cursor is restored and the columns emptied before the message appears, so OK is already
    // disabled while it is on screen.
    ViderColonnes();
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

// The grid keeps one blank row instead of none. Disabling OK belongs to the same step: an empty
// list must not be accepted.
void TdlgRecupererColonne::ViderColonnes()
{
    grColonnes->SetRowCount(1);
    for (int c = 0; c < 3; ++c)
        grColonnes->SetCells(c, 0, QString());
    btnOK->setEnabled(false);
}

void TdlgRecupererColonne::TabSet1Click()
{
    // The tab index is also the period number, because the tabs are added in order from period 0.
    const int p = TabSet1->currentIndex();
    if (!DossierEtTableauChoisis() || !TableauAuxiliaire || p < 0) {
        ViderColonnes();
        return;
    }
    const auto lignes = LignesColonnesRecuperation(*TableauAuxiliaire, p);
    grColonnes->SetRowCount(static_cast<int>(lignes.size()));
    for (int r = 0; r < static_cast<int>(lignes.size()); ++r)
        for (int c = 0; c < 3; ++c)
            grColonnes->SetCells(c, r, lignes[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    // Goes back to the first row, since the row chosen for another period need not exist here; the
    // call that follows extends the selection to the whole row.
    grColonnes->SetRow(0);
    grColonnesClick();
    btnOK->setEnabled(true);
}

void TdlgRecupererColonne::grColonnesClick()
{
    const int r = grColonnes->Row();
    // The selection runs from column 0 to column 2 on the current row, so the three cells are
    // highlighted together.
    grColonnes->SetSelection({0, r, 2, r});
}

int TdlgRecupererColonne::PeriodeChoisie() const
{
    return TabSet1->currentIndex();
}

int TdlgRecupererColonne::ColonneChoisie() const
{
    return grColonnes->Row();
}

bool TdlgRecupererColonne::AppreciationsChoisies() const
{
    // The comments row comes last; a column may carry that title too.
    const int r = grColonnes->Row();
    // Both tests are needed. With 8 rows, the title on row 2 is an ordinary column; on row 7 it is
    // the comments row.
    return r == grColonnes->RowCount() - 1 && grColonnes->Cells(1, r) == kLigneAppreciations;
}

bool TdlgRecupererColonne::ToutesLaColonne() const
{
    return rbtteCol->isChecked();
}

void TdlgRecupererColonne::btnAnnulerClick()
{
    reject();
}

// accept() hides the dialog but leaves its controls as they are, so the tab, row and radio choices
// can still be read during RecupererColonne. Nothing more is done if the table window no longer
// exists.
void TdlgRecupererColonne::btnOKClick()
{
    accept();
    if (fmTableau)
        fmTableau->RecupererColonne();
}

} // namespace qv
