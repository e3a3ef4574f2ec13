/*
 * Asks for a name and a selection of source tables, then has a recap table built from them.
 * FormShow fills the list with the tables that are not refused for a locked folder and resets the
 * name; edits and selection changes then decide together whether OK is enabled. btnOKClick checks
 * both again, builds through ConstruireRecap and closes on a result of zero or more, so a failure
 * leaves the entries in place. The list draws its items through a delegate that calls back into
 * this dialog for the painting.
 */
#include "shell/fenetres/fmnvtabrecap.h"

#include "base/choixdossiers.h"
#include "base/fenetres/listesdossiers.h"
#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/couleurs.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/ouverturetableau.h"
#include "tables/constructionrecap.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace qv {

QPointer<TfmNvTabRecap> fmNvTabRecap;

namespace {

constexpr int kAideRecap = 135;
constexpr int kLongueurNom = 24;
// One more than the limit given to the name box, so a name of 24 characters is copied whole into
// the selected entry.
constexpr int kLongueurEntree = 25;
constexpr int kColonnesListe = 3;

const QString kNomVide = QStringLiteral("Le nom ne doit pas être vide");

// The list's items drawn by the dialog, in its bands and sized to them.
class DelegueRecap : public DelegueBandes
{
public:
    // Reads LbxTableaux at once, so the list must already exist when the delegate is created.
    explicit DelegueRecap(TfmNvTabRecap* Fenetre)
        : DelegueBandes(Fenetre->LbxTableaux, 0)
        , fenetre_(Fenetre)
    {
    }
    // The delegate only forwards the row, rectangle and state; the band colour stays in the
    // dialog, so a colour changed in FormShow is used at the next paint without a new delegate.
    void paint(QPainter* Peintre, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        fenetre_->LbxTableauxDrawItem(*Peintre, Index.row(), Option.rect, Option.state);
    }

private:
    // Not owned. The list that paints through this delegate is itself a child of that dialog.
    TfmNvTabRecap* fenetre_;
};

} // namespace

TfmNvTabRecap::TfmNvTabRecap(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmNvTabRecap"));
    setWindowTitle(QStringLiteral("Nouveau tableau récapitulatif"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 417);

    auto* colonne = new QVBoxLayout(this);
    auto* panneau = new QFrame(this);
    panneau->setObjectName(QStringLiteral("Panel1"));
    panneau->setFrameShape(QFrame::StyledPanel);
    auto* entete = new QHBoxLayout(panneau);
    auto* icone = new QLabel(panneau);
    icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icone->setAlignment(Qt::AlignTop);
    entete->addWidget(icone);
    auto* textes = new QVBoxLayout;
    auto* titre = new QLabel(QStringLiteral("Pour créer un tableau récapitulatif :"), panneau);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    textes->addWidget(titre);
    // The two steps, read-only, as the memo of the form shows them.
    auto* memo = new QLabel(QStringLiteral("  1.  Saisissez le nom de votre nouveau tableau récapitulatif.\n"
                                           "  2.  Choisissez les tableaux devant constituer le tableau "
                                           "récapitulatif."),
        panneau);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    memo->setWordWrap(true);
    textes->addWidget(memo);
    entete->addLayout(textes);
    colonne->addWidget(panneau);

    lbTableau = new QLabel(QStringLiteral("Nom du tableau récapitulatif"), this);
    lbTableau->setObjectName(QStringLiteral("lbTableau"));
    colonne->addWidget(lbTableau);
    edNomTabRecap = new QLineEdit(this);
    edNomTabRecap->setObjectName(QStringLiteral("edNomTabRecap"));
    LimiterACp1252(edNomTabRecap, kLongueurNom);
    colonne->addWidget(edNomTabRecap);
    lbTestNom = new QLabel(this);
    lbTestNom->setObjectName(QStringLiteral("lbTestNom"));
    Colorer(lbTestNom, CouleurRVB(128, 0, 0));
    // The warning keeps its room, so the list does not move under the mouse.
    QSizePolicy place = lbTestNom->sizePolicy();
    // A hidden widget normally gives up its place in the layout, and the list below would shift
    // each time the warning came or went.
    place.setRetainSizeWhenHidden(true);
    lbTestNom->setSizePolicy(place);
    lbTestNom->hide();
    colonne->addWidget(lbTestNom);

    lbListeTab = new QLabel(QStringLiteral("Liste des tableaux"), this);
    lbListeTab->setObjectName(QStringLiteral("lbListeTab"));
    colonne->addWidget(lbListeTab);
    LbxTableaux = new QListWidget(this);
    LbxTableaux->setObjectName(QStringLiteral("LbxTableaux"));
    LbxTableaux->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Three columns: the items run down each column, then on to the next.
    LbxTableaux->setFlow(QListView::TopToBottom);
    // Wrapping is what starts a new column when one is full; the grid width set in FormShow then
    // makes three of them fit.
    LbxTableaux->setWrapping(true);
    LbxTableaux->setResizeMode(QListView::Adjust);
    LbxTableaux->setUniformItemSizes(true);
    colonne->addWidget(LbxTableaux, 1);

    auto* boutons = new QHBoxLayout;
    // The help button runs the window's own handler.
    QToolButton* wbxAide = AjouterBoutonAide(this, boutons, kAideRecap);
    wbxAide->disconnect(this);
    connect(wbxAide, &QToolButton::clicked, this, &TfmNvTabRecap::wbxAideClick);
    boutons->addStretch();
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnuler = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    boutons->addWidget(btnOK);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);

    connect(edNomTabRecap, &QLineEdit::textChanged, this, &TfmNvTabRecap::edNomTabRecapChange);
    connect(LbxTableaux, &QListWidget::itemSelectionChanged, this, &TfmNvTabRecap::LbxTableauxClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmNvTabRecap::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TfmNvTabRecap::btnAnnulerClick);
    // Comes last because the delegate created there needs LbxTableaux.
    FormCreate();
}

TfmNvTabRecap::~TfmNvTabRecap() = default;

void TfmNvTabRecap::FormCreate()
{
    couleurBande_ = AssombrirCouleur(Options.CouleursGrilles[3], 20);
    LbxTableaux->setItemDelegate(new DelegueRecap(this));
    fmNvTabRecap = this;
}

void TfmNvTabRecap::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A restore from the minimised state also sends a show event, a spontaneous one; running
    // FormShow for it would erase the typed name and the selection.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmNvTabRecap::closeEvent(QCloseEvent* Evenement)
{
    FormClose();
    QDialog::closeEvent(Evenement);
}

void TfmNvTabRecap::FormClose()
{
    // The form goes with its window.
    if (fmNvTabRecap == this)
        fmNvTabRecap = nullptr;
}

void TfmNvTabRecap::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideRecap);
    const bool fenetreSyntheses = ServicesFenetres().FenetreDossiersExiste(true);
    // The pointer is tested first: with no current folder there is no password to read, and the
    // answer is false.
    const bool motDePasse = DossSynthCourant && !DossSynthCourant->MotDePasse.isEmpty();
    // The tables of a folder the user may not open are not offered either.
    const auto refuse = [&](const TListTableaux& Tableau) {
        return RefuserDossierVerrouille(DossierVerrouille, fenetreSyntheses, motDePasse, Tableau.Genre,
            NiveauAcces, Options.ProfConsulterSynthesesProtegees);
    };
    {
        // Blocked so that clearing, filling and choosing the first row do not run LbxTableauxClick
        // on a half-prepared window. The blocker ends with its scope, and later selections are
        // signalled again.
        const QSignalBlocker bloque(LbxTableaux);
        LbxTableaux->clear();
        LbxTableaux->addItems(TableauxSourcesRecap(ListeTableaux, refuse));
        TrierElementsListe(LbxTableaux);
        QPalette palette = LbxTableaux->palette();
        palette.setColor(QPalette::Base, VersQColor(Options.CouleursGrilles[3]));
        palette.setColor(QPalette::Text, VersQColor(Options.CouleursGrilles[2]));
        LbxTableaux->setPalette(palette);
        couleurBande_ = AssombrirCouleur(Options.CouleursGrilles[3], 20);
        // Three equal columns, less a small margin: a viewport 454 wide gives (454 - 4) / 3 = 150
        // for each. The floor of 40 below keeps very narrow cells out: a width of 100 would give
        // 32 and is raised to 40.
        const int largeur = (LbxTableaux->viewport()->width() - 4) / kColonnesListe;
        LbxTableaux->setGridSize(QSize(std::max(40, largeur), LbxTableaux->fontMetrics().height() + 4));
        // Row 0 exists only if at least one table was accepted. Making it current normally selects
        // it too, so the user starts with one source chosen.
        if (LbxTableaux->count() > 0)
            LbxTableaux->setCurrentRow(0);
    }
    {
        // Without the block, clearing a name left from an earlier showing would run
        // edNomTabRecapChange and bring up the empty-name warning before anything was typed.
        const QSignalBlocker bloque(edNomTabRecap);
        edNomTabRecap->clear();
    }
    lbTestNom->hide();
    edNomTabRecap->setFocus();
    // Set last, and needed because the name has just been emptied: OK waits for the first edit or
    // selection change to be judged.
    btnOK->setEnabled(false);
}

int TfmNvTabRecap::NombreSelectionnes() const
{
    return static_cast<int>(LbxTableaux->selectedItems().size());
}

// Runs at each edit of the name and each change of selection. It makes the same call as btnOKClick
// except for the fourth argument, which is true there.
bool TfmNvTabRecap::NomAccepte() const
{
    return ValiderNomTableau(4, GetNumeroDossierCourant(false), edNomTabRecap->text(), false, false);
}

void TfmNvTabRecap::edNomTabRecapChange()
{
    // The typed name stays in the box until OK: a Cancel leaves the
    // selected table's entry as it was.
    const QString nom = edNomTabRecap->text();
    // OK depends on three things together: an accepted name, a current row and the number of
    // selected rows. LbxTableauxClick repeats the same test, so the name and the selection can be
    // completed in either order.
    btnOK->setEnabled(
        ValidationRecapPossible(NomAccepte(), LbxTableaux->currentItem() != nullptr, NombreSelectionnes()));
    lbTestNom->setText(kNomVide);
    // The warning is for the empty name alone; a name refused for another reason just leaves OK
    // disabled.
    lbTestNom->setVisible(nom.isEmpty());
}

void TfmNvTabRecap::LbxTableauxClick()
{
    btnOK->setEnabled(
        ValidationRecapPossible(NomAccepte(), LbxTableaux->currentItem() != nullptr, NombreSelectionnes()));
}

void TfmNvTabRecap::btnOKClick()
{
    const QString nom = edNomTabRecap->text();
    // The name is checked again on the click, and a refusal returns before anything is built.
    if (!ValiderNomTableau(4, GetNumeroDossierCourant(false), nom, true, false))
        return;
    if (NombreSelectionnes() == 0) {
        AfficherMessage(TypeMessage::Erreur,
            QStringLiteral("Vous devez sélectionner au moins un des tableaux pour construire un tableau "
                           "récapitulatif. "),
            BoutonsMessage::Ok, this);
        // NoUpdate moves the current row without selecting it, so the user still has to make the
        // choice the message asks for.
        if (LbxTableaux->count() > 0)
            LbxTableaux->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Starts at -1 so that an exception leaves it negative. After the build, a positive value
    // renames the selected entry and closes, 0 closes without renaming, and a negative value keeps
    // the dialog open.
    int colonnes = -1;
    bool echec = false;
    QString erreur;
    try {
        colonnes = ConstruireRecap();
    } catch (const std::exception& e) {
        // The error is only noted here and reported further down, once the wait cursor has been
        // taken off.
        echec = true;
        erreur = QString::fromUtf8(e.what());
    }
    QApplication::restoreOverrideCursor();
    if (echec)
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), erreur);
    // The selected entry takes the typed name only once the recap is in the
    // folder's list and on disk: a refused recap leaves it naming the table
    // it named, which the folder window still opens and deletes.
    if (colonnes > 0 && TableauSelectionne)
        TableauSelectionne->Nom = edNomTabRecap->text().left(kLongueurEntree);
    // The folder window shows the list as its file holds it, with or
    // without the recap; a recap that could not be saved keeps the dialog,
    // so the user can try again or give up.
    ServicesFenetres().RechoisirDossier();
    if (colonnes >= 0)
        accept();
}

void TfmNvTabRecap::btnAnnulerClick()
{
    reject();
}

void TfmNvTabRecap::wbxAideClick()
{
    ServicesFenetres().DefinirContexteAide(kAideRecap);
    ServicesFenetres().AfficherAide();
}

void TfmNvTabRecap::LbxTableauxDrawItem(
    QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat) const
{
    DessinerElementListe(Peintre, LbxTableaux, Index, Rect, Etat, couleurBande_);
}

// Returns the result of ConstruireTableauRecap, which btnOKClick interprets. TableauOuvert and
// TableauAuxiliaire are dereferenced without a test, so both must be set before OK can be used.
int TfmNvTabRecap::ConstruireRecap()
{
    QStringList sources;
    // Walking the rows gives the sources in list order, whatever the order of the clicks: choosing
    // row 4 and then row 1 passes row 1 first.
    for (int ligne = 0; ligne < LbxTableaux->count(); ++ligne)
        if (LbxTableaux->item(ligne)->isSelected())
            sources.append(LbxTableaux->item(ligne)->text());
    return ConstruireTableauRecap(*TableauOuvert, *TableauAuxiliaire, edNomTabRecap->text(), sources);
}

} // namespace qv
