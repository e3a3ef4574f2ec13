/*
 * Specialises the shared folder window for syntheses: its layout, help balloons, protection
 * colours and menu items. The constructor creates each control, records the window in
 * fmDossiersBulletins and only then hosts it, which starts the base class's filling and selection.
 * From there the base calls back into the overrides, first to read the folder file, then to fill
 * the list, pick the starting row and show the protection. Menu items hold no logic of their own:
 * they trigger main window actions and copy their enabled state.
 */
#include "shell/fenetres/fmdossiersbulletins.h"

#include "base/choixdossiers.h"
#include "base/fenetres/listesdossiers.h"
#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/listesbase.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace qv {

// A QPointer turns null by itself if the window is destroyed without passing through Oublier.
QPointer<TfmDossiersBulletins> fmDossiersBulletins;

TfmDossiersBulletins::TfmDossiersBulletins(TfmPrincipale* Principale)
    : TfmDossiers(Principale, true, QStringLiteral("fmDossiersBulletins"), QStringLiteral("Dossiers des synthèses"),
                  QStringLiteral("Liste des synthèses"))
{
    Label1->move(16, 12);
    Label1->adjustSize();
    NomsDossiers->setGeometry(16, 32, 250, 300);
    Label2->move(282, 12);
    Label2->adjustSize();
    NomsTableaux->setGeometry(282, 32, 300, 300);
    // Placed from Label2's width, so Label2 must have been adjusted to its text first.
    lbDossProtege->move(Label2->x() + Label2->width() + 24, 12);
    lbDossProtege->adjustSize();

    wbxAide = new QToolButton(this);
    wbxAide->setObjectName(QStringLiteral("wbxAide"));
    wbxAide->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    wbxAide->setGeometry(590, 4, 24, 24);
    wbxAide->setAutoRaise(true);
    connect(wbxAide, &QToolButton::clicked, this, &TfmDossiersBulletins::wbxAideClick);

    // Must stay the first item of pmDossiers: the base class enables the first action according to
    // the folder's password.
    mnDtMotPasse = AjouterElement(pmDossiers, "mnDtMotPasse", QStringLiteral("Saisir le mot de passe..."),
                                  "mnMotdePasse");
    mnDtRecupSynth = AjouterElement(pmDossiers, "mnDtRecupSynth",
                                    QStringLiteral("Copier / déplacer les synthèses..."), "mnRecupTab");
    mnDtNewSynth = AjouterElement(pmTableaux, "mnDtNewSynth", QStringLiteral("Nouvelle synthèse..."), "mnNvTableau");
    mnRenommerSynth = AjouterElement(pmTableaux, "mnRenommerSynth", QStringLiteral("Renommer..."), "mnRenommerTab");
    mnSupprSynth = AjouterElement(pmTableaux, "mnSupprSynth", QStringLiteral("Supprimer"), "mnSupprimerTab");

    fmDossiersBulletins = this;
    // Last, because showing the window calls FormResize, which uses wbxAide, and the other
    // overrides.
    Heberger();
}

void TfmDossiersBulletins::RemplirListeDossiers()
{
    RemplirListeDossiersSynth(NomsDossiers, true);
}

// Called by FormShow before the folder list is filled, so each showing starts from the file's
// current contents.
void TfmDossiersBulletins::PreparerAffichage()
{
    LireFichierDossiersSynthese(ListeDossSynth);
    VerifierCouleursMatieres();
}

int TfmDossiersBulletins::DossierInitial() const
{
    // The list is sorted, so the row of this folder depends on the other names and has to be
    // searched for.
    for (int i = 0; i < NomsDossiers->count(); ++i)
        if (NomsDossiers->item(i)->text() == kNomDossierSyntheses)
            return i;
    return 0;
}

// The two flags act separately: a protected folder that is not locked gets a red label, but its
// tables keep their normal colour and the message stays hidden.
void TfmDossiersBulletins::AfficherProtection(const ProtectionDossier& Protection)
{
    Colorer(Label2, QPalette::WindowText, Protection.Protege ? QColor(255, 0, 0) : QColor(0, 128, 0));
    Colorer(NomsTableaux, QPalette::Text,
            Protection.Verrouille ? QColor(128, 128, 128) : VersQColor(Options.CouleursGrilles[2]));
    lbDossProtege->setVisible(Protection.Verrouille);
}

// The folder list's left offset serves as margin on the right and at the bottom. At 900 x 600 with
// a margin of 16, both lists are 552 high, the table list is 602 wide and the help button sits at
// x = 860. The lower bound of 0 avoids negative sizes in a very small window.
void TfmDossiersBulletins::FormResize()
{
    const int marge = NomsDossiers->x();
    const int hauteur = std::max(0, height() - NomsDossiers->y() - marge);
    NomsDossiers->resize(NomsDossiers->width(), hauteur);
    NomsTableaux->setGeometry(NomsTableaux->x(), NomsTableaux->y(),
                              std::max(0, width() - NomsTableaux->x() - marge), hauteur);
    wbxAide->move(width() - marge - wbxAide->width(), wbxAide->y());
}

void TfmDossiersBulletins::Oublier()
{
    // Leaves the pointer alone if it already names another window.
    if (fmDossiersBulletins == this)
        fmDossiersBulletins = nullptr;
}

void TfmDossiersBulletins::AjusterMenuDossiers()
{
    // The main menu's item is brought up to date first, since Suivre copies its state on the next
    // step.
    if (QAction* motDePasse = ActionPrincipale("mnMotdePasse"))
        motDePasse->setEnabled(!GetMotDePasseDossierCourant(true).isEmpty());
    Suivre(mnDtMotPasse, "mnMotdePasse");
    mnDtRecupSynth->setText(QStringLiteral("Copier / déplacer les synthèses..."));
    Suivre(mnDtRecupSynth, "mnRecupTab");
}

void TfmDossiersBulletins::AjusterMenuTableaux()
{
    Suivre(mnDtNewSynth, "mnNvTableau");
    Suivre(mnRenommerSynth, "mnRenommerTab");
    Suivre(mnSupprSynth, "mnSupprimerTab");
}

void TfmDossiersBulletins::wbxAideClick()
{
    // The button works as a switch, and the list of balloons is its state: not empty means they
    // are on screen.
    if (!bulles_.isEmpty()) {
        ServicesFenetres().EffacerBulles(bulles_);
        wbxAide->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
        return;
    }
    // The positions are in this window's coordinates: with the list at (16, 32) the balloon's
    // corner is at (21, 52).
    ServicesFenetres().AfficherBulle(NomsDossiers, 3, {QStringLiteral("Ce dossier contient vos synthèses.")}, this,
                                     bulles_, false, NomsDossiers->x() + 5, NomsDossiers->y() + 20, -1);
    ServicesFenetres().AfficherBulle(
        NomsTableaux, 3,
        {QStringLiteral("Cette liste énumère les synthèses présentes dans le dossier de synthèse.")}, this, bulles_,
        false, NomsTableaux->x() + 200, NomsTableaux->y() + 100, -1);
    wbxAide->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
}

} // namespace qv
