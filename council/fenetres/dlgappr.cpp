/*
 * Shows a modal window in which comments are picked from or deleted out of a bank of four lists,
 * and provides the free functions through which the comment windows reach that bank. A pick
 * travels from the selected rows through the hidden Edit1 to ChoisirDansBanque, which appends it
 * to the target memo once exec() has returned. The window keeps its own Banque, and row i of a
 * list widget stands for entry i of the matching Banque.Listes. The two functions that add
 * comments work on a temporary bank instead: load, add, write back. File errors arrive as
 * ErreurFichierBase and are reported here.
 */
#include "council/fenetres/dlgappr.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "council/fenetres/memoappreciation.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/listetextes.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr int kAideBanque = 231;
constexpr int kVideoAppreciations = 11;
const QString kQuestionSuppression = QStringLiteral("Etes-vous sûr de vouloir supprimer cette appréciation ?");
const QString kAjoutBanqueEffectue = QStringLiteral("Ajout de l'appréciation effectué.");
const QString kRienAjouteBanque
    = QStringLiteral("Aucune appréciation n'est saisie. Rien n'a été ajouté dans la banque d'appréciations.");
const QString kErreurAccesBanque = QStringLiteral("Erreur d'accès à la banque d'appréciations (Appr.txt)  : ");
} // namespace

QString DossierBanqueOuvert()
{
    // With no open table the folder is an empty string, so callers need no test of their own.
    return TableauOuvert ? TableauOuvert->NomDossier : QString();
}

TdlgAppr::TdlgAppr(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("dlgAppr"));
    setModal(true);
    setWindowTitle(QStringLiteral("Banque d'appréciations"));
    FormCreate();
}

// Builds the widgets in code and connects the signals last. Adding the first tab already makes
// QTabBar emit currentChanged, and TabSet1Click dereferences all four ListesAppr entries, so it
// must not be connected before the lists exist.
void TdlgAppr::FormCreate()
{
    auto* colonne = new QVBoxLayout(this);
    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setExpanding(false);
    for (const QString& libelle :
         {QStringLiteral("Général"), QStringLiteral("Progrès et efforts"), QStringLiteral("Vurorers")})
        TabSet1->addTab(libelle);
    colonne->addWidget(TabSet1);
    for (int l = 0; l < TBanqueAppreciations::NombreListes; ++l) {
        auto* liste = new TListeTextes(this);
        liste->setObjectName(QStringLiteral("ListeAppr") + QString::number(l + 1));
        liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
        liste->setMinimumSize(460, 260);
        // All four lists share the layout and only one is visible at a time; the first one matches
        // the tab selected at the start.
        liste->setVisible(l == 0);
        colonne->addWidget(liste, 1);
        ListesAppr[std::size_t(l)] = liste;
        // A double click ends the dialog like the Ajouter button, and takes every selected row,
        // not just the one clicked.
        connect(liste, &QListWidget::itemDoubleClicked, this, &TdlgAppr::Button1Click);
    }
    // Aliases of the array entries, numbered from 1: ListeAppr4 is ListesAppr[3].
    ListeAppr1 = ListesAppr[0];
    ListeAppr2 = ListesAppr[1];
    ListeAppr3 = ListesAppr[2];
    ListeAppr4 = ListesAppr[3];
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();

    auto* boutons = new QHBoxLayout;
    wbxAide = AjouterBoutonAide(this, boutons);
    wbxvideo = new QToolButton(this);
    wbxvideo->setObjectName(QStringLiteral("wbxvideo"));
    wbxvideo->setToolTip(QStringLiteral("Vidéo"));
    wbxvideo->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    boutons->addWidget(wbxvideo);
    boutons->addStretch();
    Button1 = new QPushButton(QStringLiteral("&Ajouter"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setIcon(QIcon(QStringLiteral(":/images/plus.svg")));
    btnSupprimer = new QPushButton(QStringLiteral("&Supprimer"), this);
    btnSupprimer->setObjectName(QStringLiteral("btnSupprimer"));
    btnSupprimer->setIcon(QIcon(QStringLiteral(":/images/moins.svg")));
    Button2 = new QPushButton(QStringLiteral("Annuler"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : {Button1, btnSupprimer, Button2}) {
        // In a QDialog push buttons are auto-default, so Enter would press one of them; this turns
        // that off.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    colonne->addLayout(boutons);

    connect(TabSet1, &QTabBar::currentChanged, this, &TdlgAppr::TabSet1Click);
    connect(Button1, &QPushButton::clicked, this, &TdlgAppr::Button1Click);
    connect(btnSupprimer, &QPushButton::clicked, this, &TdlgAppr::btnSupprimerClick);
    connect(Button2, &QPushButton::clicked, this, &TdlgAppr::Button2Click);
    connect(wbxvideo, &QToolButton::clicked, this, &TdlgAppr::wbxvideoClick);
}

void TdlgAppr::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; only a show made by the program sets the help context.
    if (!Evenement->spontaneous())
        FormShow();
}

void TdlgAppr::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideBanque);
}

// Copies the bank into the widgets in the same order. btnSupprimerClick relies on this, as it uses
// a widget row as the index into Banque.Listes.
void TdlgAppr::RemplirListes()
{
    for (int l = 0; l < TBanqueAppreciations::NombreListes; ++l) {
        QListWidget* liste = ListesAppr[std::size_t(l)];
        liste->clear();
        liste->addItems(Banque.Listes[std::size_t(l)]);
    }
}

// The widgets are emptied before the read, so if Charger throws they stay empty rather than
// showing the previous bank. BanqueDeSynthese is remembered first, because a later deletion must
// write to the same bank.
void TdlgAppr::ChargerBanque(bool Synthese)
{
    BanqueDeSynthese = Synthese;
    Banque.Vider();
    RemplirListes();
    Banque.Charger(Synthese, DossierBanqueOuvert());
    RemplirListes();
}

void TdlgAppr::EnregistrerBanque(bool Synthese)
{
    Banque.Enregistrer(Synthese, DossierBanqueOuvert());
}

bool TdlgAppr::ContientAppreciation(const QString& Texte, int Liste) const
{
    return Banque.ContientAppreciation(Texte, Liste);
}

void TdlgAppr::DefinirOnglets(const QStringList& Libelles)
{
    // Removing tabs emits currentChanged while the slot is connected, down to index -1 when none
    // is left; TabSet1Click copes by treating -1 as 0.
    while (TabSet1->count() > 0)
        TabSet1->removeTab(0);
    for (const QString& libelle : Libelles.mid(0, TBanqueAppreciations::NombreListes))
        TabSet1->addTab(libelle);
}

void TdlgAppr::ChoisirOnglet(int Onglet)
{
    TabSet1->setCurrentIndex(Onglet);
    // setCurrentIndex emits nothing when the index is already current, so the visible list is
    // updated explicitly.
    TabSet1Click();
}

void TdlgAppr::TabSet1Click()
{
    const int onglet = std::max(0, TabSet1->currentIndex());
    for (int l = 0; l < TBanqueAppreciations::NombreListes; ++l)
        ListesAppr[std::size_t(l)]->setVisible(l == onglet);
}

void TdlgAppr::Button1Click()
{
    Edit1->clear();
    const int onglet = std::max(0, TabSet1->currentIndex());
    QListWidget* liste = ListesAppr[std::size_t(std::min(onglet, TBanqueAppreciations::NombreListes - 1))];
    QString choix;
    for (int i = 0; i < liste->count(); ++i) {
        if (!liste->item(i)->isSelected())
            continue;
        // The blank goes only between texts: rows "A" and "C" selected give "A C", a single row
        // gives just its text.
        choix = choix.isEmpty() ? liste->item(i)->text() : choix + QLatin1Char(' ') + liste->item(i)->text();
    }
    // Whole: the memo it goes to refuses it when it would be too long.
    Edit1->setText(choix);
    done(QDialog::Accepted);
}

void TdlgAppr::btnSupprimerClick()
{
    // The tab is fixed before the question is asked, and clamped to 0..3 so that it is a valid
    // index into both arrays.
    const int onglet = std::min(std::max(0, TabSet1->currentIndex()), TBanqueAppreciations::NombreListes - 1);
    if (AfficherMessage(TypeMessage::Information, kQuestionSuppression, BoutonsMessage::OuiNon, this)
        != ReponseMessage::Oui)
        return;
    QListWidget* liste = ListesAppr[std::size_t(onglet)];
    QStringList& textes = Banque.Listes[std::size_t(onglet)];
    // Goes from the last row to the first so that a removal never shifts rows still to be
    // examined. With rows 1 and 3 selected, 3 goes first and 1 keeps its number; widget and bank
    // entry are removed together to stay aligned.
    for (int i = liste->count() - 1; i >= 0; --i) {
        if (!liste->item(i)->isSelected())
            continue;
        if (i < textes.size())
            textes.removeAt(i);
        // takeItem hands ownership of the item to the caller, hence the delete.
        delete liste->takeItem(i);
    }
    try {
        EnregistrerBanque(BanqueDeSynthese);
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(kErreurAccesBanque, erreur.Texte());
        // The file kept what it held: the lists show it again.
        try {
            // ChargerBanque can throw in turn, and an exception must not leave this slot, which Qt
            // calls from its event handling.
            ChargerBanque(BanqueDeSynthese);
        } catch (const ErreurFichierBase&) {
            // Unreadable as well: the lists stay empty, as the file gives nothing.
        }
    }
}

void TdlgAppr::Button2Click()
{
    reject();
}

void TdlgAppr::wbxvideoClick()
{
    ServicesFenetres().LancerVideo(kVideoAppreciations);
}

void TdlgAppr::wbxAideClick()
{
    ServicesFenetres().AfficherAide();
}

void ChoisirDansBanque(QPointer<TdlgAppr>& Banque, QWidget* Proprietaire, const QStringList& Onglets, bool Synthese,
                       int Onglet, TMemoAppreciation* Cible)
{
    // The QPointer turns null when the owner destroys the window, so the next call creates a new
    // one; otherwise the same window is reused and its bank read again.
    if (!Banque)
        Banque = new TdlgAppr(Proprietaire);
    Banque->DefinirOnglets(Onglets);
    try {
        Banque->ChargerBanque(Synthese);
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(kErreurAccesBanque, erreur.Texte());
        return;
    }
    // Must follow DefinirOnglets, since rebuilding the tabs loses the selected one.
    Banque->ChoisirOnglet(Onglet);
    if (Banque->exec() == QDialog::Accepted) {
        const QString choix = Banque->Edit1->text();
        const QString texte = Cible->toPlainText();
        // A choice that would make the comment too long is refused whole.
        if (Cible->Saisir(texte.isEmpty() ? choix : texte + QLatin1Char(' ') + choix))
            TableauModifie = true;
    }
    // The owner may have gone while the bank window was shown.
    if (Banque)
        Banque->Edit1->clear();
}

void AjouterDansBanque(QWidget* Parent, bool Synthese, int Liste, const QString& Texte)
{
    TBanqueAppreciations banque;
    try {
        // Read before the test for an empty text, so an unreadable bank is reported even when
        // there is nothing to add.
        banque.Charger(Synthese, DossierBanqueOuvert());
        if (Texte.isEmpty()) {
            AfficherMessage(TypeMessage::Information, kRienAjouteBanque, BoutonsMessage::Ok, Parent);
            return;
        }
        banque.AjouterSiAbsente(Liste, Texte);
        banque.Enregistrer(Synthese, DossierBanqueOuvert());
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(kErreurAccesBanque, erreur.Texte());
        return;
    }
    AfficherMessage(TypeMessage::Information, kAjoutBanqueEffectue, BoutonsMessage::Ok, Parent);
}

// The bank is loaded before Stocker runs, so a read error leaves the table untouched. Stocker must
// in turn come before AjouterAppreciationsPeriode, which takes the comments from the table and
// would otherwise miss what is still only in the window. Without an open table nothing happens,
// and no message appears.
void EnregistrerPeriodeDansBanque(QWidget* Parent, bool Synthese, const std::function<void()>& Stocker, int Periode,
                                  bool AvecTexteClasse)
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    TBanqueAppreciations banque;
    try {
        banque.Charger(Synthese, DossierBanqueOuvert());
        Stocker();
        banque.AjouterAppreciationsPeriode(T, Periode);
        if (AvecTexteClasse)
            banque.AjouterSiAbsente(4, T.GetTextePeriode(Periode));
        banque.Enregistrer(Synthese, DossierBanqueOuvert());
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("Toutes les appréciations de la période ") + T.GetNomPeriode(Periode)
                            + QStringLiteral(" sont enregistrées dans la banque d'appréciations."),
                        BoutonsMessage::Ok, Parent);
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(kErreurAccesBanque, erreur.Texte());
    }
}

bool ToucheBanque(QKeyEvent* Touche, bool AjoutPermis, bool ChoixPermis, const std::function<void()>& Ajouter,
                  const std::function<void()>& Choisir)
{
    // Only the presence of Ctrl is tested, so Ctrl+Shift+A counts as Ctrl+A.
    if (!(Touche->modifiers() & Qt::ControlModifier))
        return false;
    if (Touche->key() == Qt::Key_A) {
        if (AjoutPermis)
            Ajouter();
        // True even when adding is not permitted, so the caller can tell a bank key from one to be
        // handled normally, such as the usual select-all of Ctrl+A in a text field.
        return true;
    }
    if (Touche->key() == Qt::Key_B) {
        if (ChoixPermis)
            Choisir();
        return true;
    }
    return false;
}

} // namespace qv
