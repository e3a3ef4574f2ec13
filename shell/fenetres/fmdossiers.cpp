/*
 * Runs the behaviour common to the folder windows: two linked lists whose current rows decide
 * which folder and table the main window's commands act on. Showing the window leads through
 * FormShow, which fills the folder list, selects a row silently and then calls NomsDossiersClick
 * to load the tables and choose the first. User moves arrive through currentRowChanged, while
 * changes made by the code block that signal and call the click method themselves when the choice
 * must follow. Keys, double clicks and context menus end in actions of the main window, looked up
 * by name. Derived windows supply the filling, the layout and the menu states through virtual
 * methods.
 */
#include "shell/fenetres/fmdossiers.h"

#include "base/choixdossiers.h"
#include "base/fenetres/listesdossiers.h"
#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "shell/demarrage.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/niveauacces.h"
#include "tables/fenetres/procedurestableauxfenetres.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace qv {

namespace {

constexpr int kHauteurElement = 16;

// The banded drawing, with the form's item height.
class DelegueDossiers : public DelegueBandes
{
public:
    using DelegueBandes::DelegueBandes;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return {DelegueBandes::sizeHint(Option, Index).width(), kHauteurElement};
    }
};

QListWidget* CreerListe(QWidget* Parent, const char* Nom)
{
    auto* liste = new QListWidget(Parent);
    liste->setObjectName(QString::fromLatin1(Nom));
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setUniformItemSizes(true);
    liste->setContextMenuPolicy(Qt::CustomContextMenu);
    return liste;
}

} // namespace

TfmDossiers::TfmDossiers(TfmPrincipale* Principale, bool Synthese, const QString& Nom, const QString& Titre,
                         const QString& LibelleTableaux)
    : QWidget(nullptr), principale_(Principale), synthese_(Synthese)
{
    setObjectName(Nom);
    setWindowTitle(Titre);
    // The frame set up in Heberger carries the same attribute, so an accepted close frees both the
    // frame and its contents.
    setAttribute(Qt::WA_DeleteOnClose);

    const QColor vert(0, 128, 0);
    Label1 = new QLabel(QStringLiteral("Liste des dossiers"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Colorer(Label1, QPalette::WindowText, vert);
    Label2 = new QLabel(LibelleTableaux, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Colorer(Label2, QPalette::WindowText, vert);
    lbDossProtege = new QLabel(QStringLiteral("Dossier protégé par  un mot de passe."), this);
    lbDossProtege->setObjectName(QStringLiteral("lbDossProtege"));
    Colorer(lbDossProtege, QPalette::WindowText, QColor(255, 0, 0));
    lbDossProtege->hide();

    NomsDossiers = CreerListe(this, "NomsDossiers");
    NomsTableaux = CreerListe(this, "NomsTableaux");
    bandesDossiers_ = new DelegueDossiers(NomsDossiers, 0);
    bandesTableaux_ = new DelegueDossiers(NomsTableaux, 0);
    NomsDossiers->setItemDelegate(bandesDossiers_);
    NomsTableaux->setItemDelegate(bandesTableaux_);
    // The filter sees the keys before the list does, so eventFilter can take some of them and
    // leave the arrows to the list.
    NomsDossiers->installEventFilter(this);
    NomsTableaux->installEventFilter(this);

    // This signal fires for the mouse and the arrow keys alike, and also when the list loses its
    // current row, which is why both click methods test currentItem.
    connect(NomsDossiers, &QListWidget::currentRowChanged, this, [this] { NomsDossiersClick(); });
    connect(NomsTableaux, &QListWidget::currentRowChanged, this, [this] { NomsTableauxClick(); });
    connect(NomsTableaux, &QListWidget::itemDoubleClicked, this, [this] {
        if (!TableauOuvert())
            OuvrirTableau();
    });
    connect(NomsDossiers, &QWidget::customContextMenuRequested, this, &TfmDossiers::MenuDossiers);
    connect(NomsTableaux, &QWidget::customContextMenuRequested, this, &TfmDossiers::MenuTableaux);

    pmDossiers = new QMenu(this);
    pmDossiers->setObjectName(QStringLiteral("pmDossiers"));
    pmTableaux = new QMenu(this);
    pmTableaux->setObjectName(QStringLiteral("pmTableaux"));

    if (principale_)
        connect(principale_->ZoneMdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* fenetre) {
            // The area sends null when no window is active, and Cadre is null before hosting;
            // without the first test the two would compare equal.
            if (fenetre && fenetre == Cadre())
                FormActivate();
        });
}

// Works on a copy of the control's own palette, so that colours set earlier for other roles are
// kept.
void TfmDossiers::Colorer(QWidget* Controle, QPalette::ColorRole Role, const QColor& Couleur)
{
    QPalette palette = Controle->palette();
    palette.setColor(Role, Couleur);
    Controle->setPalette(palette);
}

TfmDossiers::~TfmDossiers()
{
    // Covers a window destroyed without a close event; after a normal close the list of balloons
    // has already been cleared.
    ServicesFenetres().EffacerBulles(bulles_);
}

QMdiSubWindow* TfmDossiers::Cadre() const
{
    // Null until Heberger has run, since the window is created without a parent.
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// Must be called at the end of a derived constructor, not from this class's: showing the frame
// runs FormShow and FormResize, which call pure virtual methods and use controls the derived class
// creates.
void TfmDossiers::Heberger()
{
    QMdiArea* zone = principale_->ZoneMdi();
    QMdiSubWindow* cadre = zone->addSubWindow(this, Qt::FramelessWindowHint);
    cadre->setAttribute(Qt::WA_DeleteOnClose);
    // The stored client size is preferred; the area's own size serves when none has been recorded
    // yet.
    const int largeur = LargeurZoneClient > 0 ? LargeurZoneClient : zone->width();
    const int hauteur = HauteurZoneClient > 0 ? HauteurZoneClient : zone->height();
    AjusterAZone(QSize(largeur, hauteur));
    // The window has no border to be moved or resized by: it follows the
    // client area, which shrinks when the main window is restored from
    // maximised, or it would be cut at the right and the bottom.
    zone->installEventFilter(this);
    cadre->show();
    zone->setActiveSubWindow(cadre);
}

// A zone of 1000 x 700 gives a frame of 920 x 620 at (40, 40). The minimum of 200 x 150 takes over
// in small zones: 250 x 200 gives 200 x 150 at (25, 25). In a zone narrower than 200 the left edge
// becomes negative and the frame is cut on both sides. Does nothing before the window has a frame.
void TfmDossiers::AjusterAZone(QSize Zone)
{
    // The main window's client area less 80 pixels each way, centred.
    const QSize taille(std::max(200, Zone.width() - 80), std::max(150, Zone.height() - 80));
    if (QMdiSubWindow* cadre = Cadre())
        cadre->setGeometry(
            QRect(QPoint((Zone.width() - taille.width()) / 2, (Zone.height() - taille.height()) / 2), taille));
}

bool TfmDossiers::TableauOuvert() const
{
    return principale_ && principale_->FenetreFille(QStringLiteral("fmTableau")) != nullptr;
}

void TfmDossiers::RemplirDossiers()
{
    {
        // Without this, filling and sorting could run NomsDossiersClick on rows that are still
        // moving. The missing current row left at the end tells FormShow's callers nothing is
        // chosen yet.
        const QSignalBlocker bloque(NomsDossiers);
        RemplirListeDossiers();
        TrierElementsListe(NomsDossiers);
        NomsDossiers->setCurrentRow(-1);
    }
    if (principale_)
        if (QAction* tableau = principale_->Action(QStringLiteral("mnTableau")))
            tableau->setEnabled(NomsDossiers->count() > 0);
}

int TfmDossiers::DossierInitial() const
{
    return 0;
}

// Only the list's own signals are blocked, so the highlight still moves on screen but no click
// method runs. A caller that wants the row chosen as well must do that itself.
void TfmDossiers::SelectionnerSansClic(QListWidget* Liste, int Ligne)
{
    const QSignalBlocker bloque(Liste);
    Liste->setCurrentRow(Ligne);
}

void TfmDossiers::NomsDossiersClick()
{
    if (TableauOuvert() || NomsDossiers->currentItem() == nullptr)
        return;
    // Has to come before the table list is filled, because choosing the folder is what renews
    // ListeTableaux.
    const ProtectionDossier protection = ChoisirDossier(synthese_, NomsDossiers->currentItem()->text());
    {
        const QSignalBlocker bloque(NomsTableaux);
        RemplirListeTableaux(NomsTableaux, ListeTableaux);
        TrierElementsListe(NomsTableaux);
    }
    AfficherProtection(protection);
    if (NomsTableaux->count() == 0) {
        // An empty folder still goes through ChoisirTableau, with an empty name, rather than
        // skipping the choice.
        ChoisirTableau(synthese_, QString());
    } else {
        // Row 0 is taken after the sort, so it is the first name on screen and not necessarily the
        // first of ListeTableaux.
        SelectionnerSansClic(NomsTableaux, 0);
        ChoisirTableau(synthese_, NomsTableaux->item(0)->text());
    }
    ServicesFenetres().ActualiserMenusDossiers();
}

void TfmDossiers::NomsTableauxClick()
{
    if (TableauOuvert() || NomsTableaux->count() == 0 || NomsTableaux->currentItem() == nullptr)
        return;
    // Comes first because the tooltip and the print menus below read TableauSelectionne, which
    // this call sets.
    ChoisirTableau(synthese_, NomsTableaux->currentItem()->text());
    NomsTableaux->setToolTip(TexteDateEnregistrement(synthese_, TableauSelectionne->DateModif));
    ServicesFenetres().ActualiserMenusImpression(synthese_ ? 4 : 3, TableauSelectionne->Nom, QString());
}

void TfmDossiers::AjouterNomTableau(const QString& Nom)
{
    // The insertion must not run NomsTableauxClick, whatever it does to the current row.
    const QSignalBlocker bloque(NomsTableaux);
    AjouterElementTrie(NomsTableaux, Nom);
}

// A name that is not found selects nothing here, and NomsTableauxClick then acts only if the list
// has a current row. While the table window is open the list is still refilled, but
// TableauSelectionne is left alone.
void TfmDossiers::SelectionnerTableau(const QString& Nom)
{
    {
        const QSignalBlocker bloque(NomsTableaux);
        RemplirListeTableaux(NomsTableaux, ListeTableaux);
        TrierElementsListe(NomsTableaux);
    }
    const QList<QListWidgetItem*> trouves = NomsTableaux->findItems(Nom, Qt::MatchExactly);
    if (!trouves.isEmpty())
        SelectionnerSansClic(NomsTableaux, NomsTableaux->row(trouves.first()));
    NomsTableauxClick();
}

void TfmDossiers::ActualiserProtection()
{
    // Takes the same path as a folder click, with the pair read from the globals in place of
    // ChoisirDossier's result.
    AfficherProtection({DossierProtege, DossierVerrouille});
}

void TfmDossiers::AppliquerCouleurs()
{
    // Entries 0 and 1 are the text and background of the folder list, 2 and 3 those of the table
    // list. Each band is a darker shade of its list's background.
    const auto& couleurs = Options.CouleursGrilles;
    Colorer(NomsDossiers, QPalette::Base, VersQColor(couleurs[1]));
    Colorer(NomsDossiers, QPalette::Text, VersQColor(couleurs[0]));
    Colorer(NomsTableaux, QPalette::Base, VersQColor(couleurs[3]));
    Colorer(NomsTableaux, QPalette::Text, VersQColor(couleurs[2]));
    bandesDossiers_->DefinirCouleurBande(AssombrirCouleur(couleurs[1], 20));
    bandesTableaux_->DefinirCouleurBande(AssombrirCouleur(couleurs[3], 20));
}

void TfmDossiers::showEvent(QShowEvent* Evenement)
{
    QWidget::showEvent(Evenement);
    // A restore from the minimised state is no new showing.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmDossiers::FormShow()
{
    ContexteAide = synthese_ ? 128 : 127;
    PreparerAffichage();
    // Must precede NomsDossiersClick: AfficherProtection may then replace the table list's text
    // colour, which this call would otherwise set back.
    AppliquerCouleurs();
    ListeTableaux.clear();
    if (NomsDossiers->currentRow() >= 0)
        return;
    RemplirDossiers();
    // Stops before DossierInitial, whose default answer of 0 would name a row that does not exist.
    if (NomsDossiers->count() == 0)
        return;
    // Selecting silently and then calling the click method loads the tables exactly once.
    SelectionnerSansClic(NomsDossiers, DossierInitial());
    NomsDossiersClick();
}

// Brings the highlight back to the table named by TableauSelectionne, or to row 0 when there is
// none or its name is not listed. Only the highlight moves: no table is chosen here.
void TfmDossiers::FormActivate()
{
    if (NomsTableaux->count() > 0) {
        int ligne = 0;
        if (TableauSelectionne)
            for (int i = 0; i < NomsTableaux->count(); ++i)
                if (NomsTableaux->item(i)->text() == TableauSelectionne->Nom) {
                    ligne = i;
                    break;
                }
        SelectionnerSansClic(NomsTableaux, ligne);
    }
    // The preferences may have changed the colours since the last time.
    bandesDossiers_->DefinirCouleurBande(AssombrirCouleur(Options.CouleursGrilles[1], 20));
    bandesTableaux_->DefinirCouleurBande(AssombrirCouleur(Options.CouleursGrilles[3], 20));
    // A list paints its items on its viewport, so that is the widget to refresh.
    NomsDossiers->viewport()->update();
    NomsTableaux->viewport()->update();
}

void TfmDossiers::resizeEvent(QResizeEvent* Evenement)
{
    QWidget::resizeEvent(Evenement);
    FormResize();
}

void TfmDossiers::closeEvent(QCloseEvent* Evenement)
{
    // The open table goes first; when its user keeps it, the folder stays.
    if (principale_) {
        if (QWidget* tableau = principale_->FenetreFille(QStringLiteral("fmTableau"))) {
            // Closes the MDI frame when the table has one, so that no empty frame is left behind;
            // otherwise the table window itself.
            QWidget* cadre = qobject_cast<QMdiSubWindow*>(tableau->parentWidget()) ? tableau->parentWidget() : tableau;
            cadre->close();
            // Looked up again because the close may have removed it. An accepted close can leave
            // the window alive but hidden until its deferred deletion, so only one still visible
            // means that the user kept it.
            QWidget* reste = principale_->FenetreFille(QStringLiteral("fmTableau"));
            if (reste && reste->isVisible()) {
                Evenement->ignore();
                return;
            }
        }
    }
    Evenement->accept();
    ServicesFenetres().EffacerBulles(bulles_);
    // Deletion comes later, so the window must be forgotten now, before the menus are updated for
    // its absence.
    Oublier();
    ServicesFenetres().ActualiserMenusAccueil();
}

bool TfmDossiers::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Evenement->type() == QEvent::Resize && principale_ && Objet == principale_->ZoneMdi()) {
        // Uses the size carried by the event. Returning false lets the area handle its own resize
        // too.
        AjusterAZone(static_cast<QResizeEvent*>(Evenement)->size());
        return false;
    }
    if (Evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(Evenement);
        if (Objet == NomsDossiers)
            return ToucheDossiers(touche);
        if (Objet == NomsTableaux)
            return ToucheTableaux(touche);
    }
    return QWidget::eventFilter(Objet, Evenement);
}

bool TfmDossiers::ToucheDossiers(QKeyEvent* Touche)
{
    const bool ctrl = Touche->modifiers().testFlag(Qt::ControlModifier);
    switch (Touche->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Entree(); return true;
    // Takes the letter whatever the modifiers, so the list's search by typing never receives an A.
    case Qt::Key_A: MontrerAPropos(); return true;
    case Qt::Key_F12:
        if (!ctrl)
            return false;
        if (NomsDossiers->currentRow() >= 0)
            AfficherMessage(TypeMessage::Information, TexteNumeroDossierCourant(synthese_), BoutonsMessage::Ok, this);
        return true;
    default: return false;
    }
}

bool TfmDossiers::ToucheTableaux(QKeyEvent* Touche)
{
    const bool ctrl = Touche->modifiers().testFlag(Qt::ControlModifier);
    const int cle = Touche->key();
    // F11 counts only with Ctrl. Keys outside this set go on to the list, even while a table is
    // open; those in it are swallowed then, without effect.
    const bool geree = cle == Qt::Key_Return || cle == Qt::Key_Enter || cle == Qt::Key_A || cle == Qt::Key_Delete
                       || (ctrl && cle == Qt::Key_F11);
    if (!geree)
        return false;
    if (TableauOuvert())
        return true;
    switch (cle) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Entree(); break;
    case Qt::Key_A: MontrerAPropos(); break;
    case Qt::Key_Delete:
        // The key is consumed even when the access level or the lack of a named table forbids the
        // deletion.
        if (TableauSelectionne && !TableauSelectionne->Nom.isEmpty() && NiveauAcces == kNiveauAdministrateur)
            Declencher("mnSupprimerTab");
        break;
    case Qt::Key_F11:
        if (NomsDossiers->currentRow() >= 0 && TableauSelectionne)
            AfficherMessage(TypeMessage::Information, TexteNumeroTableau(*TableauSelectionne), BoutonsMessage::Ok,
                            this);
        break;
    default: break;
    }
    return true;
}

void TfmDossiers::Entree()
{
    if (TableauOuvert() || GetNomDossierCourant(synthese_).isEmpty() || !TableauSelectionne
        || TableauSelectionne->Nom.isEmpty())
        return;
    OuvrirTableau();
}

void TfmDossiers::MenuDossiers(const QPoint& Position)
{
    QListWidgetItem* element = NomsDossiers->itemAt(Position);
    if (!element)
        return;
    // Selected silently because PreparerMenuDossiers runs the click method next; the folder is
    // thus chosen once, before the menu items are adjusted to it.
    SelectionnerSansClic(NomsDossiers, NomsDossiers->row(element));
    PreparerMenuDossiers();
    // The position is relative to the viewport, not to the list with its frame.
    pmDossiers->popup(NomsDossiers->viewport()->mapToGlobal(Position));
}

void TfmDossiers::MenuTableaux(const QPoint& Position)
{
    // Below the last item the selection stays where it was, so the menu
    // still names a table.
    if (QListWidgetItem* element = NomsTableaux->itemAt(Position))
        SelectionnerSansClic(NomsTableaux, NomsTableaux->row(element));
    PreparerMenuTableaux();
    pmTableaux->popup(NomsTableaux->viewport()->mapToGlobal(Position));
}

void TfmDossiers::PreparerMenuDossiers()
{
    NomsDossiersClick();
    AjusterMenuDossiers();
}

void TfmDossiers::PreparerMenuTableaux()
{
    NomsTableauxClick();
    AjusterMenuTableaux();
    // Relies on the password item being the first one added to pmDossiers; a derived window must
    // keep that order.
    if (!pmDossiers->actions().isEmpty())
        pmDossiers->actions().constFirst()->setEnabled(!GetMotDePasseDossierCourant(synthese_).isEmpty());
}

void TfmDossiers::OuvrirTableau()
{
    Declencher("mnOuvrirTabSynth");
}

void TfmDossiers::MontrerAPropos()
{
    // The about box answers the "?" menu's item; until it is built the
    // item does nothing.
    Declencher("mnproposdeQuarvelo1");
}

QAction* TfmDossiers::ActionPrincipale(const char* Nom) const
{
    return principale_ ? principale_->Action(QString::fromLatin1(Nom)) : nullptr;
}

// A command without a main window or a matching action is ignored silently, so a misspelt name
// shows up only as an item that does nothing.
void TfmDossiers::Declencher(const char* Commande) const
{
    if (QAction* action = ActionPrincipale(Commande))
        action->trigger();
}

void TfmDossiers::Suivre(QAction* Element, const char* Commande) const
{
    const QAction* action = ActionPrincipale(Commande);
    // An item whose command cannot be found is disabled.
    Element->setEnabled(action && action->isEnabled());
}

QAction* TfmDossiers::AjouterElement(QMenu* Menu, const char* Nom, const QString& Texte, const char* Commande)
{
    QAction* element = Menu->addAction(Texte);
    element->setObjectName(QString::fromLatin1(Nom));
    // The lambda keeps the pointer, not a copy of the text, so Commande must outlive the item, as
    // a string literal does. With a null Commande the item is left unconnected for the caller.
    if (Commande)
        connect(element, &QAction::triggered, this, [this, Commande] { Declencher(Commande); });
    return element;
}

} // namespace qv
