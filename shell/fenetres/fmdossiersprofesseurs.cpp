/*
 * Shows teacher folders in a list on the left and the tables of the chosen folder on the right, on
 * top of the shared TfmDossiers window. The constructor places the inherited widgets, creates the
 * context menu entries with the command name given for them, publishes the window in
 * fmDossiersProfesseurs and then calls Heberger. The overridden hooks fill the folder list, lay
 * out both lists, drop the global pointer and, through Suivre, bring the menu entries in line with
 * named commands.
 */
#include "shell/fenetres/fmdossiersprofesseurs.h"

#include "base/fenetres/listesdossiers.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

namespace qv {

QPointer<TfmDossiersProfesseurs> fmDossiersProfesseurs;

TfmDossiersProfesseurs::TfmDossiersProfesseurs(TfmPrincipale* Principale)
    : TfmDossiers(Principale, false, QStringLiteral("fmDossiersProfesseurs"),
                  QStringLiteral("Dossiers de professeurs"), QStringLiteral("Liste des tableaux"))
{
    Label1->move(16, 12);
    Label1->adjustSize();
    NomsDossiers->setGeometry(16, 32, 300, 300);
    Label2->move(336, 12);
    Label2->adjustSize();
    NomsTableaux->setGeometry(336, 32, 280, 300);
    lbDossProtege->move(Label2->x() + Label2->width() + 24, 12);
    lbDossProtege->adjustSize();

    mnDtMotPasse = AjouterElement(pmDossiers, "mnDtMotPasse", QStringLiteral("Saisir le mot de passe..."),
                                  "mnMotdePasse");
    mnDtRecupTab = AjouterElement(pmDossiers, "mnDtRecupTab", QStringLiteral("Copier / déplacer les tableaux..."),
                                  "mnRecupTab");
    // The teacher diskette is not part of this edition: the item has no command.
    mnDKProf = AjouterElement(pmDossiers, "mnDKProf", QStringLiteral("Créer une disquette professeur..."), nullptr);
    mnDKProf->setIcon(QIcon(QStringLiteral(":/images/disque.svg")));
    mnDtNewTab = AjouterElement(pmTableaux, "mnDtNewTab", QStringLiteral("Nouveau tableau..."), "mnNvTableau");
    mnNewTabRecap = AjouterElement(pmTableaux, "mnNewTabRecap", QStringLiteral("Nouveau tableau récapitulatif..."),
                                   "mnNvTableauRecap");
    mnRenommerTab = AjouterElement(pmTableaux, "mnRenommerTab", QStringLiteral("Renommer..."), "mnRenommerTab");
    mnSupprTab = AjouterElement(pmTableaux, "mnSupprTab", QStringLiteral("Supprimer"), "mnSupprimerTab");

    fmDossiersProfesseurs = this;
    Heberger();
}

void TfmDossiersProfesseurs::RemplirListeDossiers()
{
    RemplirListeDossiersProf(NomsDossiers);
}

// The table list keeps its width and stays against the right edge, while the folder list takes
// what is left, with a gap of 20 pixels. With a width of 700, a table list of 280 and a margin of
// 16, x is 404 and the folder list is 404 - 16 - 20 = 368 wide. The max calls keep sizes from
// going negative in a very small window.
void TfmDossiersProfesseurs::FormResize()
{
    const int marge = NomsDossiers->x();
    const int x = std::max(marge + 20, width() - NomsTableaux->width() - marge);
    const int hauteur = std::max(0, height() - NomsTableaux->y() - marge);
    NomsTableaux->setGeometry(x, NomsTableaux->y(), NomsTableaux->width(), hauteur);
    Label2->move(x, Label2->y());
    lbDossProtege->move(x + Label2->width() + 24, lbDossProtege->y());
    NomsDossiers->setGeometry(marge, NomsDossiers->y(), std::max(0, x - marge - 20), hauteur);
}

void TfmDossiersProfesseurs::Oublier()
{
    // Another window may have taken the pointer since, so it is cleared when it still designates
    // this one.
    if (fmDossiersProfesseurs == this)
        fmDossiersProfesseurs = nullptr;
}

void TfmDossiersProfesseurs::AjusterMenuDossiers()
{
    Suivre(mnDtMotPasse, "mnMotdePasse");
    mnDtRecupTab->setText(QStringLiteral("Copier / déplacer les tableaux..."));
    Suivre(mnDtRecupTab, "mnRecupTab");
    Suivre(mnDKProf, "mnCrer1");
}

void TfmDossiersProfesseurs::AjusterMenuTableaux()
{
    Suivre(mnDtNewTab, "mnNvTableau");
    Suivre(mnNewTabRecap, "mnNvTableauRecap");
    Suivre(mnRenommerTab, "mnRenommerTab");
    Suivre(mnSupprTab, "mnSupprimerTab");
}

} // namespace qv
