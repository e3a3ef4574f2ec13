/*
 * Carries the behaviour shared by the comment-entry dialogs: it shows one student's averages and
 * comment for one period, and writes the comment back to the open table. AfficherEleve reads the
 * table window's current row and the selected tab, and remembers both in ligne_ and periode_;
 * RangerEleve stores the boxes under those remembered values. Every move therefore stores first,
 * then changes row or period, then shows again. While affichage_ is set, the tab handler ignores
 * changes made by the program. Derived windows supply the tabs, the memos and their own extra data
 * through the virtual methods.
 */
#include "council/fenetres/saisieappreciations.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/servicesfenetres.h"
#include "council/fenetres/memoappreciation.h"
#include "council/fenetres/suivitableau.h"
#include "council/reglesvurorer.h"
#include "platform/fenetres/sablier.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace qv {

namespace {

// The how-to video of comment entry.
constexpr int kVideoSaisieAppreciations = 11;

} // namespace

TSaisieAppreciations::TSaisieAppreciations(QWidget* AOwner, const QString& Nom, const QString& Titre)
    : QDialog(AOwner)
{
    setObjectName(Nom);
    setModal(true);
    // The dialog deletes itself on closing, so it must be created with new, and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Titre);
}

QLabel* TSaisieAppreciations::Etiquette(QWidget* Parent, const QString& Texte, int X, int Y, int L)
{
    auto* etiquette = new QLabel(Texte, Parent);
    etiquette->setGeometry(X, Y, L, 16);
    return etiquette;
}

QToolButton* TSaisieAppreciations::BoutonOutil(QWidget* Parent, const char* Nom, const QString& Bulle,
                                               const QIcon& Icone)
{
    auto* bouton = new QToolButton(Parent);
    bouton->setObjectName(QString::fromLatin1(Nom));
    bouton->setToolTip(Bulle);
    bouton->setIcon(Icone);
    bouton->setIconSize(QSize(20, 20));
    return bouton;
}

QTabBar* TSaisieAppreciations::CreerOnglets(const std::function<void()>& Quitte, const std::function<void()>& Choisi)
{
    auto* onglets = new QTabBar(this);
    onglets->setExpanding(false);
    // When this signal arrives the tab bar already has the new index. Going from tab 0 to tab 2,
    // currentIndex() is 2 while periode_ is still 0, so Quitte must store by periode_, as
    // RangerEleve does. Both functions are captured by copy and outlive the caller's own.
    connect(onglets, &QTabBar::currentChanged, this, [this, Quitte, Choisi] {
        if (affichage_)
            return;
        Quitte();
        Choisi();
    });
    return onglets;
}

void TSaisieAppreciations::CreerEleve(QGroupBox* Groupe, int LargeurGroupe, const QString& BullePhoto)
{
    Etiquette(Groupe, QStringLiteral("Moyenne de l'élève"), 10, 22, 120);
    Etiquette(Groupe, QStringLiteral("Moyenne de la classe"), 210, 22, 130);
    const auto moyenne = [Groupe](const char* Nom, int X) {
        auto* champ = new QLineEdit(Groupe);
        champ->setObjectName(QString::fromLatin1(Nom));
        champ->setReadOnly(true);
        champ->setGeometry(X, 19, 60, 22);
        return champ;
    };
    Edit1 = moyenne("Edit1", 132);
    Edit2 = moyenne("Edit2", 342);
    bPhoto = BoutonOutil(Groupe, "bPhoto", BullePhoto, QIcon(QStringLiteral(":/images/personne.svg")));
    bPhoto->setCheckable(true);
    // The button is 30 wide and ends 10 short of the group's right edge: in a group 500 wide it
    // spans 460 to 490.
    bPhoto->setGeometry(LargeurGroupe - 40, 14, 30, 30);
    connect(bPhoto, &QToolButton::clicked, this, &TSaisieAppreciations::bPhotoClick);
}

void TSaisieAppreciations::CreerBoutons(QWidget* Navigation, QWidget* Validation)
{
    btnPrecedent = new QPushButton(QStringLiteral("     &Précédent"), Navigation);
    btnPrecedent->setObjectName(QStringLiteral("btnPrecedent"));
    btnPrecedent->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    btnSuivant = new QPushButton(QStringLiteral("&Suivant    "), Navigation);
    btnSuivant->setObjectName(QStringLiteral("btnSuivant"));
    btnSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // The reversed direction puts the arrow to the right of the text.
    btnSuivant->setLayoutDirection(Qt::RightToLeft);
    wbxvideo = BoutonOutil(Validation, "wbxvideo", QStringLiteral("Vidéo"), style()->standardIcon(QStyle::SP_MediaPlay));
    wbxAide = BoutonOutil(Validation, "wbxAide", QString(), IconeAide());
    btnOK = new QPushButton(QStringLiteral("&OK"), Validation);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), Validation);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Otherwise QDialog would let Enter, pressed in a field, click one of these buttons.
    for (QPushButton* b : {btnPrecedent, btnSuivant, btnOK, btnAnnuler})
        b->setAutoDefault(false);
    connect(btnPrecedent, &QPushButton::clicked, this, &TSaisieAppreciations::btnPrecedentClick);
    connect(btnSuivant, &QPushButton::clicked, this, &TSaisieAppreciations::btnSuivantClick);
    connect(btnOK, &QPushButton::clicked, this, &TSaisieAppreciations::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TSaisieAppreciations::btnAnnulerClick);
    connect(wbxvideo, &QToolButton::clicked, this, &TSaisieAppreciations::wbxvideoClick);
    connect(wbxAide, &QToolButton::clicked, this, &TSaisieAppreciations::wbxAideClick);
}

void TSaisieAppreciations::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Filling the window again then would replace what was typed with the stored text.
    if (!Evenement->spontaneous())
        FormShow();
}

void TSaisieAppreciations::resizeEvent(QResizeEvent* Evenement)
{
    QDialog::resizeEvent(Evenement);
    FormResize();
}

void TSaisieAppreciations::FormResize()
{
    // The photo window follows the window's edge.
    if (bPhoto && bPhoto->isChecked())
        PlacerPhoto();
}

void TSaisieAppreciations::RemplirOnglets(const QStringList& Noms, int Courant)
{
    // Given back on every way out: a slot that throws on a tab made would
    // leave every later tab the user chooses unheard.
    const QScopedValueRollback affichage(affichage_, true);
    // Removing tabs, and adding the first one, moves the current index and emits currentChanged,
    // which the handler drops while affichage_ is set.
    while (Onglets()->count() > 0)
        Onglets()->removeTab(0);
    for (const QString& nom : Noms)
        Onglets()->addTab(nom);
    // QTabBar ignores an index out of range, which leaves the first tab selected.
    Onglets()->setCurrentIndex(Courant);
}

void TSaisieAppreciations::AfficherEleve()
{
    if (!TableauOuvert || !fmTableau)
        return;
    TSablier sablier;
    TGrilleTableau& T = *TableauOuvert;
    const int r = fmTableau->grNoms->Row();
    // currentIndex() is -1 when there are no tabs; the period then falls back to 0.
    const int t = std::max(0, Onglets()->currentIndex());
    // From here on RangerEleve writes to this row and period, wherever the table window or the
    // tabs go next.
    ligne_ = r;
    periode_ = t;
    // Given back on every way out: a slot that throws on a box shown would
    // leave every later edit of the user's unmarked.
    const QScopedValueRollback affichage(affichage_, true);
    GroupeEleve()->setTitle(TitreEleveTableau(r));
    Edit1->setText(MoyenneAffichee(T, T.GetMoyenneEleve(t, r)));
    // The class average is read one column past the maximum: with NombreMaxColonnes at 20, from
    // column 21.
    Edit2->setText(MoyenneAffichee(T, T.GetMoyenneColonne(t, Options.NombreMaxColonnes + 1)));
    AfficherAppreciationEleve(T, t, r, Parties());
    // Rows count from 0: with 25 rows, "Suivant" goes grey at row 24 and "Précédent" at row 0.
    btnSuivant->setEnabled(r < fmTableau->grNoms->RowCount() - 1);
    btnPrecedent->setEnabled(r > 0);
    // Still under affichage_, so what the derived window fills in here can be told from the user's
    // edits.
    AfficherSuite(T, t, r);
}

void TSaisieAppreciations::RangerEleve()
{
    // Both are -1 until AfficherEleve has run once, so boxes that were never filled cannot
    // overwrite a stored comment.
    if (!TableauOuvert || ligne_ < 0 || periode_ < 0)
        return;
    TGrilleTableau& T = *TableauOuvert;
    RangerAppreciationEleve(T, periode_, ligne_, Parties());
    RangerSuite(T, periode_, ligne_);
}

// Stores nothing itself: the student shown must have been stored before this call, since
// AfficherEleve refills the boxes. The table window and the document change period first, so that
// they agree with the tab when the student is shown.
void TSaisieAppreciations::ChangerOnglet()
{
    if (!TableauOuvert)
        return;
    const int t = std::max(0, Onglets()->currentIndex());
    SuivrePeriodeTableau(t);
    TableauOuvert->SetPeriodeCourante(t);
    AfficherEleve();
}

void TSaisieAppreciations::btnPrecedentClick()
{
    // The order matters: AllerEleveVoisinTableau moves the table window's row, and AfficherEleve
    // then replaces the boxes with that row's student.
    RangerEleve();
    AllerEleveVoisinTableau(-1);
    AfficherEleve();
}

void TSaisieAppreciations::btnSuivantClick()
{
    RangerEleve();
    AllerEleveVoisinTableau(1);
    AfficherEleve();
}

void TSaisieAppreciations::btnOKClick()
{
    RangerEleve();
    accept();
}

void TSaisieAppreciations::btnAnnulerClick()
{
    // Only the boxes now on screen are given up; students already stored by a move or a tab change
    // stay changed in the open document.
    reject();
}

void TSaisieAppreciations::closeEvent(QCloseEvent* Evenement)
{
    // "OK" and "Annuler" close by done(), which sends no close event here;
    // every other close is refused.
    Evenement->ignore();
}

void TSaisieAppreciations::keyPressEvent(QKeyEvent* Evenement)
{
    // QDialog answers Escape with reject(), which does not pass through closeEvent, so the key has
    // to be stopped here.
    if (Evenement->key() == Qt::Key_Escape && Evenement->modifiers() == Qt::NoModifier) {
        Evenement->accept();
        return;
    }
    QDialog::keyPressEvent(Evenement);
}

void TSaisieAppreciations::MontrerPhoto()
{
    {
        // The block ends with the inner braces, so the button is heard again before the photo is
        // placed.
        const QSignalBlocker bloque(bPhoto);
        bPhoto->setChecked(ServicesFenetres().PhotoAffichee());
    }
    // Places the photo only if the button is down, and goes through the virtual method, so a
    // window's own override runs as well.
    FormResize();
}

void TSaisieAppreciations::bPhotoClick()
{
    // The new state is recorded first, for MontrerPhoto to restore the next time such a window
    // shows.
    ServicesFenetres().DefinirPhotoAffichee(bPhoto->isChecked());
    if (bPhoto->isChecked())
        PlacerPhoto();
    else
        ServicesFenetres().FermerPhoto();
}

void TSaisieAppreciations::PlacerPhoto()
{
    // The table window's current row is the student shown; the photo window
    // then follows it from row to row.
    if (!fmTableau || !isVisible())
        return;
    ServicesFenetres().MontrerPhotoEleve(fmTableau->IdEleveCourant(), this, PlacePhoto::ContreLeBordDroit);
}

void TSaisieAppreciations::wbxvideoClick()
{
    ServicesFenetres().LancerVideo(kVideoSaisieAppreciations);
}

void TSaisieAppreciations::wbxAideClick()
{
    ServicesFenetres().AfficherAide();
}

} // namespace qv
