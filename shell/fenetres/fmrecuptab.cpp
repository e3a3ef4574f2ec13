/*
 * Runs a modal dialog that pairs tables of the current folder with destination folders, then
 * copies or moves them one by one. FormShow fills a grid with table names in column 0 and blank
 * destinations in column 1, and a drop-down list with the possible folders. Cell tags carry the
 * ids, with -1 for no destination. ChoisirDestination lays an edit box and the list over the
 * current row, Valider or Annuler ends that choice through FinChoix, and tbnOKClick reads texts
 * and tags back from the grid. The same code serves syntheses and teachers' tables, according to
 * which folder window is open.
 */
#include "shell/fenetres/fmrecuptab.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichiermatieres.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/vcons.h"
#include "platform/boitemessage.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "tables/copietableaux.h"
#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/editassocie2.h"
#include "tables/fenetres/grillestring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// Set by the constructor. As a QPointer it also falls back to null when the dialog is destroyed
// without passing through closeEvent.
QPointer<TfmRecupTab> fmRecupTab;

namespace {

// Row height shared by the grid and the drop-down list; ChoisirDestination also multiplies it by
// kLignesChoix to size the list.
constexpr int kHauteurLigneRecup = 18;
constexpr int kLignesChoix = 5;
constexpr int kAideRecup = 0;

// The syntheses window wins when both are open, the same order of preference as Synthese(). The
// result is null when neither exists, so callers must test it.
TfmDossiers* DossiersOuverts()
{
    if (fmDossiersBulletins)
        return fmDossiersBulletins.data();
    return fmDossiersProfesseurs.data();
}

} // namespace

TfmRecupTab::TfmRecupTab(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmRecupTab"));
    setWindowTitle(QStringLiteral("Copier / déplacer les tableaux"));
    setModal(true);
    // The dialog deletes itself once closed, so it must be created on the heap and not used by its
    // creator afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(640, 470);

    auto* colonne = new QVBoxLayout(this);
    lbNomDossOuvert = new QLabel(this);
    lbNomDossOuvert->setObjectName(QStringLiteral("lbNomDossOuvert"));
    QFont gras = lbNomDossOuvert->font();
    gras.setBold(true);
    lbNomDossOuvert->setFont(gras);
    colonne->addWidget(lbNomDossOuvert);

    auto* choix = new QGridLayout;
    choix->addWidget(new QLabel(QStringLiteral("Vous voulez : "), this), 0, 0);
    rbCopier = new QRadioButton(QStringLiteral("Copier le ou les tableaux dans un autre dossier."), this);
    rbCopier->setObjectName(QStringLiteral("rbCopier"));
    rbCopier->setChecked(true);
    rbDeplacer = new QRadioButton(QStringLiteral("Déplacer le ou les tableaux dans un autre dossier."), this);
    rbDeplacer->setObjectName(QStringLiteral("rbDeplacer"));
    choix->addWidget(rbCopier, 0, 1);
    choix->addWidget(rbDeplacer, 1, 1);
    colonne->addLayout(choix);

    auto* entetes = new QHBoxLayout;
    // Without spacing the two headings touch, as the grid columns below them do. FormShow derives
    // the column widths from these labels, so changing the fixed width here moves both together.
    entetes->setSpacing(0);
    pntab = new QLabel(QStringLiteral(" Liste des tableaux"), this);
    pntab->setObjectName(QStringLiteral("pntab"));
    pnDoss = new QLabel(QStringLiteral("Dossiers de destination"), this);
    pnDoss->setObjectName(QStringLiteral("pnDoss"));
    for (QLabel* panneau : {pntab, pnDoss}) {
        panneau->setFrameShape(QFrame::Panel);
        panneau->setFrameShadow(QFrame::Raised);
        panneau->setFixedWidth(240);
        entetes->addWidget(panneau);
    }
    lbAction = new QLabel(this);
    lbAction->setObjectName(QStringLiteral("lbAction"));
    lbAction->setMinimumWidth(120);
    entetes->addSpacing(8);
    entetes->addWidget(lbAction);
    entetes->addStretch();
    colonne->addLayout(entetes);

    // The destination grid hosts the edit box and the choice list over its cells.
    grTabDoss = new TGrilleString(this);
    grTabDoss->setObjectName(QStringLiteral("grTabDoss"));
    grTabDoss->SetFixedCols(0);
    grTabDoss->SetFixedRows(0);
    grTabDoss->SetColCount(2);
    grTabDoss->SetRowCount(1);
    grTabDoss->SetDefaultRowHeight(kHauteurLigneRecup);
    grTabDoss->SetScrollBars(TScrollStyle::ssVertical);
    // In-place editing is off because the destination is entered through edTitre, which lies over
    // the cell; text typed straight into a cell would have no folder id in its tag.
    grTabDoss->SetOptions(grTabDoss->Options() & ~goEditing);
    colonne->addWidget(grTabDoss, 1);

    // The box and the list are children of the grid, so their geometry is in the grid's
    // coordinates and they are clipped to its area.
    edTitre = new TEditAssocie2(grTabDoss);
    edTitre->setObjectName(QStringLiteral("edTitre"));
    LimiterACp1252(edTitre, 20);
    edTitre->hide();
    sgrChoixInfo = new TGrilleString(grTabDoss);
    sgrChoixInfo->setObjectName(QStringLiteral("sgrChoixInfo"));
    sgrChoixInfo->SetFixedCols(0);
    sgrChoixInfo->SetFixedRows(0);
    sgrChoixInfo->SetColCount(1);
    sgrChoixInfo->SetRowCount(1);
    sgrChoixInfo->SetDefaultRowHeight(kHauteurLigneRecup);
    sgrChoixInfo->SetScrollBars(TScrollStyle::ssVertical);
    sgrChoixInfo->SetOptions((sgrChoixInfo->Options() | goRowSelect) & ~goEditing);
    sgrChoixInfo->SetDefaultAlign('G');
    sgrChoixInfo->SetEditAssocie(edTitre);
    sgrChoixInfo->hide();
    // Keeps the id in step with the selected row of the list. Valider writes it beside the text,
    // and the id, not the text, decides where a table goes.
    sgrChoixInfo->OnSelectCell = [this](int ACol, int ARow, bool& CanSelect) {
        CanSelect = true;
        idChoisi_ = sgrChoixInfo->GetTagCellule(ACol, ARow);
    };

    colonne->addWidget(new QLabel(
        QStringLiteral("Pour supprimer un dossier de destination, tapez sur la touche \"Suppr\"."), this));
    colonne->addWidget(new QLabel(QStringLiteral("Pour sélectionner un dossier, cliquez deux fois dans la colonne "
                                                 "\"Dossier de destination\"."),
                                  this));

    auto* boutons = new QHBoxLayout;
    AjouterBoutonAide(this, boutons, kAideRecup);
    boutons->addStretch();
    tbnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    tbnOK->setObjectName(QStringLiteral("tbnOK"));
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                                 this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    // Enter opens and commits a choice in this dialog. An auto-default button could become the
    // dialog's default and take that key as a click.
    for (QPushButton* bouton : {tbnOK, btnAnnuler})
        bouton->setAutoDefault(false);
    boutons->addWidget(tbnOK);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);

    // Keys go to the focused child first, so the dialog must filter all three widgets to see
    // Enter, Escape, Delete and the arrows before they act on them.
    for (QObject* o : {static_cast<QObject*>(grTabDoss), static_cast<QObject*>(sgrChoixInfo),
                       static_cast<QObject*>(edTitre)})
        o->installEventFilter(this);
    // One connection is enough: the two radio buttons exclude each other, so rbCopier toggles
    // whichever one is clicked. It is made after setChecked above, hence the explicit rbClick() in
    // FormShow for the first caption.
    connect(rbCopier, &QRadioButton::toggled, this, &TfmRecupTab::rbClick);
    connect(grTabDoss, &TGrilleString::DoubleClic, this, [this] {
        if (grTabDoss->Col() == 1)
            ChoisirDestination();
    });
    // A click on the grid while the box is open ends the choice as a commit, not as a
    // cancellation.
    connect(grTabDoss, &TGrilleString::Clic, this, [this] {
        if (ChoixEnCours())
            Valider();
    });
    connect(sgrChoixInfo, &TGrilleString::DoubleClic, this, [this] {
        if (ChoixEnCours())
            Valider();
    });
    connect(tbnOK, &QPushButton::clicked, this, &TfmRecupTab::tbnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    fmRecupTab = this;
}

// Evaluated afresh at each call rather than stored: the kind of folder is that of the window open
// at that moment.
bool TfmRecupTab::Synthese() const
{
    return fmDossiersBulletins != nullptr;
}

// The box's visibility is the only record that a choice is in progress, so edTitre must be shown
// and hidden only together with the list.
bool TfmRecupTab::ChoixEnCours() const
{
    return edTitre->isVisible();
}

void TfmRecupTab::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would wipe the destinations already chosen.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmRecupTab::closeEvent(QCloseEvent* Evenement)
{
    // The test keeps a dialog that closes late from clearing the pointer of a newer one.
    if (fmRecupTab == this)
        fmRecupTab = nullptr;
    QDialog::closeEvent(Evenement);
}

// Rebuilds the whole state of the dialog from the global lists: titles, folder list, table grid,
// column widths and buttons. Destinations start blank, so it must not run in the middle of a
// session.
void TfmRecupTab::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideRecup);
    const bool synthese = Synthese();
    if (synthese)
        setWindowTitle(QStringLiteral("Copier / déplacer les synthèses"));
    lbNomDossOuvert->setText(QStringLiteral("Dossier : ") + GetNomDossierCourant(synthese));

    // Every folder of the kind, the current one too.
    int lignes = 0;
    if (synthese) {
        // Sorts the shared list itself and not a copy, so other users of ListeDossSynth see the
        // new order too. The same holds for the two other sorts below.
        std::sort(ListeDossSynth.begin(), ListeDossSynth.end(),
                  [](const auto& a, const auto& b) { return ComparerSansAccents(a->Nom, b->Nom) < 0; });
        // An empty list still leaves one blank row; with three folders the count is 3 and the loop
        // fills rows 0 to 2.
        sgrChoixInfo->SetRowCount(std::max<int>(1, int(ListeDossSynth.size())));
        for (const auto& dossier : ListeDossSynth)
            sgrChoixInfo->EcrireCellule(0, lignes++, dossier->Nom, 'g', sgrChoixInfo->Color(), 0, 0, 'g', nullptr,
                                        dossier->Id);
    } else {
        std::sort(ListeProfesseurs.begin(), ListeProfesseurs.end(),
                  [](const auto& a, const auto& b) { return ComparerProfesseursParNom(*a, *b) < 0; });
        sgrChoixInfo->SetRowCount(std::max<int>(1, int(ListeProfesseurs.size())));
        for (const auto& prof : ListeProfesseurs)
            sgrChoixInfo->EcrireCellule(0, lignes++, prof->Nom + kSeparateurDossier + prof->Prenom, 'g',
                                        GetCouleurMatiere(prof->MatiereId, sgrChoixInfo->Color()), 0, 0, 'g',
                                        nullptr, prof->Id);
    }

    std::sort(ListeTableaux.begin(), ListeTableaux.end(),
              [](const auto& a, const auto& b) { return ComparerTableauxParNom(*a, *b) < 0; });
    // With no table the grid keeps one row whose name is empty, which tbnOKClick skips.
    grTabDoss->SetRowCount(std::max<int>(1, int(ListeTableaux.size())));
    int ligne = 0;
    for (const auto& tableau : ListeTableaux) {
        grTabDoss->EcrireCellule(0, ligne, tableau->Nom, 'g', grTabDoss->Color(), 0, 0, 'g', nullptr, tableau->Id);
        // The tag -1 marks a row without destination. tbnOKClick tests it as well as the text, so
        // both must be reset together.
        grTabDoss->EcrireCellule(1, ligne, QString(), 'g', grTabDoss->Color(), 0, 0, 'g', nullptr, -1);
        ++ligne;
    }
    // Each column is its heading's width plus 8: with the fixed 240 pixels that gives 248.
    grTabDoss->SetColWidths(0, pntab->width() + 8);
    int largeur = pnDoss->width() + 8;
    // When every row fits, no vertical bar is needed and the column takes over its width: with a
    // bar of 17 pixels, 248 becomes 265.
    if (grTabDoss->VisibleRowCount() >= grTabDoss->RowCount())
        largeur += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grTabDoss->SetColWidths(1, largeur);
    edTitre->hide();
    sgrChoixInfo->hide();
    // Nothing has a destination yet; FinChoix decides again after each choice.
    tbnOK->setEnabled(false);
    rbClick();
}

void TfmRecupTab::rbClick()
{
    lbAction->setText(rbCopier->isChecked() ? QStringLiteral("Copier vers...") : QStringLiteral("Déplacer vers..."));
}

// Opens the choice for the current row. The earlier text is remembered and the id reset, so a
// choice ended without picking a folder leaves the row as it was.
void TfmRecupTab::ChoisirDestination()
{
    const int ligne = grTabDoss->Row();
    texteInitial_ = grTabDoss->Cells(1, ligne);
    idChoisi_ = -1;
    const RectCellule cellule = grTabDoss->CellRect(1, ligne);
    // CellRect is relative to the viewport while the box is a child of the grid, hence the
    // mapping. The extra pixel on each axis keeps the cell's top and left lines visible.
    const QPoint origine = grTabDoss->viewport()->mapTo(grTabDoss, QPoint(cellule.Left + 1, cellule.Top + 1));
    // The list stays detached while the box is cleared and placed, and is attached again only once
    // it has its own position.
    edTitre->SetStrAlAssociee(nullptr);
    edTitre->setGeometry(origine.x(), origine.y(), cellule.Largeur(), cellule.Hauteur());
    edTitre->setReadOnly(false);
    edTitre->clear();
    edTitre->show();
    edTitre->raise();
    edTitre->setFocus();

    const int barre = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int hauteur = kLignesChoix * kHauteurLigneRecup + 10;
    // With a box at y 200 and 18 high, bottom() is 217 and the list would start at 218. Its height
    // is 5 * 18 + 10 = 100, so it would end at 318; in a grid 300 high it goes to 200 - 100 = 100
    // instead, ending just above the box.
    int haut = edTitre->geometry().bottom() + 1;
    // Above the box when it would pass the grid's bottom.
    if (haut + hauteur > grTabDoss->height())
        haut = edTitre->y() - hauteur;
    sgrChoixInfo->setGeometry(edTitre->x(), haut, edTitre->width() + barre + 5, hauteur);
    sgrChoixInfo->SetColWidths(0, edTitre->width());
    sgrChoixInfo->SetTopRow(0);
    sgrChoixInfo->show();
    sgrChoixInfo->raise();
    edTitre->SetStrAlAssociee(sgrChoixInfo);
    sgrChoixInfo->setFocus();
}

// Commits the box to the current row. Empty box and empty earlier text: the row is blanked with
// tag -1. Text with a known id: both are written, for instance "Maths" with tag 7. In the other
// cases, an emptied box over an earlier destination or a text without id, the row keeps what it
// had.
void TfmRecupTab::Valider()
{
    const int ligne = grTabDoss->Row();
    if (edTitre->text().isEmpty() && texteInitial_.isEmpty())
        grTabDoss->EcrireCellule(1, ligne, QString(), 'g', grTabDoss->Color(), 0, 0, 'g', nullptr, -1);
    else if (!edTitre->text().isEmpty() && idChoisi_ != -1)
        grTabDoss->EcrireCellule(1, ligne, edTitre->text(), 'g', grTabDoss->Color(), 0, 0, 'g', nullptr, idChoisi_);
    FinChoix();
}

void TfmRecupTab::Annuler()
{
    FinChoix();
}

// Common end of a choice, committed or not. The list is detached before the widgets are hidden,
// and the focus returns to the grid so that its keys work again.
void TfmRecupTab::FinChoix()
{
    edTitre->SetStrAlAssociee(nullptr);
    edTitre->hide();
    sgrChoixInfo->hide();
    tbnOK->setEnabled(ExisteLigneMarquee(*grTabDoss, nullptr));
    grTabDoss->setFocus();
}

void TfmRecupTab::SupprimerDestination()
{
    // A commit of an emptied choice on the current row.
    edTitre->clear();
    // Without this, an earlier text left in texteInitial_ would make Valider keep the row's
    // destination instead of blanking it.
    texteInitial_.clear();
    Valider();
}

// Returning true consumes the key; the others go on to the base class. Escape in the grid is not
// caught, so it still closes the dialog, whereas during a choice it only cancels that choice.
bool TfmRecupTab::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Evenement->type() != QEvent::KeyPress)
        return QDialog::eventFilter(Objet, Evenement);
    const int touche = static_cast<QKeyEvent*>(Evenement)->key();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    if (Objet == grTabDoss) {
        if (entree && grTabDoss->Col() == 1) {
            ChoisirDestination();
            return true;
        }
        if (touche == Qt::Key_Delete) {
            SupprimerDestination();
            return true;
        }
    } else if (Objet == edTitre && ChoixEnCours()) {
        if (entree) {
            // Enter in the box takes text and id from the list's current row, so a partly typed
            // name is completed: "Ma" with "Maths" highlighted, tag 7, commits "Maths" and 7.
            edTitre->setText(sgrChoixInfo->Cells(0, sgrChoixInfo->Row()));
            idChoisi_ = sgrChoixInfo->GetTagCellule(0, sgrChoixInfo->Row());
            Valider();
            return true;
        }
        if (touche == Qt::Key_Escape) {
            Annuler();
            return true;
        }
        // An arrow key in the box commits and is consumed, so it moves neither the text cursor nor
        // the grid's row.
        if (touche == Qt::Key_Up || touche == Qt::Key_Down || touche == Qt::Key_Left || touche == Qt::Key_Right) {
            Valider();
            return true;
        }
    } else if (Objet == sgrChoixInfo && ChoixEnCours()) {
        if (entree) {
            Valider();
            return true;
        }
        if (touche == Qt::Key_Escape) {
            Annuler();
            return true;
        }
    }
    return QDialog::eventFilter(Objet, Evenement);
}

// Handles the rows in turn, each with its own error handling, so one failed table does not stop
// the next ones. The dialog closes whatever the outcome.
void TfmRecupTab::tbnOKClick()
{
    const bool synthese = Synthese();
    const bool deplacer = rbDeplacer->isChecked();
    const QString dossier = GetNomDossierCourant(synthese);
    const int32_t idDossier = GetNumeroDossierCourant(synthese);
    QStringList nonMisesAJour;
    // A destination whose list cannot be read is said once, not per table.
    QSet<int> illisibles;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int ligne = 0; ligne < grTabDoss->RowCount(); ++ligne) {
        const int destination = grTabDoss->GetTagCellule(1, ligne);
        // Skips rows without destination, the blank row of an empty list, and destinations already
        // found unreadable: once folder 12 is in illisibles, later rows bound for 12 are passed
        // over.
        if (grTabDoss->Cells(1, ligne).isEmpty() || destination == -1 || grTabDoss->Cells(0, ligne).isEmpty()
            || illisibles.contains(destination))
            continue;
        // A teacher's id no longer in ListeProfesseurs gives an empty folder name here rather than
        // dereferencing a null result.
        const QString caption = synthese ? GetNomDossierSynthese(destination)
                                         : (ChercherParId(ListeProfesseurs, destination)
                                                ? GetNomDossierProfesseur(*ChercherParId(ListeProfesseurs, destination))
                                                : QString());
        try {
            if (CopierDeplacerTableau(synthese, deplacer, dossier, idDossier, grTabDoss->Cells(0, ligne),
                                      grTabDoss->GetTagCellule(0, ligne), caption, destination, nonMisesAJour)
                == EtatCopie::ListeIllisible)
                illisibles.insert(destination);
        } catch (const ErreurFichierBase& erreur) {
            SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), erreur.Texte());
        }
    }
    // Balances setOverrideCursor before the warning is shown; a file error is caught inside the
    // loop, so it cannot skip this call.
    QApplication::restoreOverrideCursor();
    // Links left pointing at the old place are named, not passed over.
    if (!nonMisesAJour.isEmpty())
        AfficherMessage(TypeMessage::Avertissement, TexteLiensNonMisAJour(nonMisesAJour), BoutonsMessage::Ok, this);
    // Only locals and globals are used after accept(), as the dialog is due for deletion. The
    // folder window is told even if some rows failed, since others may have changed the folder.
    accept();
    if (TfmDossiers* dossiers = DossiersOuverts())
        dossiers->NomsDossiersClick();
}

} // namespace qv
