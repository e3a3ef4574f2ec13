// The Dossier menu's folder kinds: the two folder windows and the captions
// the table menus take for each.
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "shell/fenetres/fmprincipale.h"

#include <QAction>
#include <QActionGroup>

namespace qv {

namespace {

void DefinirTexte(const TfmPrincipale& Principale, const char* Nom, const QString& Texte)
{
    if (QAction* action = Principale.Action(QString::fromLatin1(Nom)))
        action->setText(Texte);
}

} // namespace

void TfmPrincipale::ConnecterMenusDossiers()
{
    QAction* professeurs = Action(QStringLiteral("mnDossProf"));
    QAction* syntheses = Action(QStringLiteral("mnDossiersdebulletins1"));
    if (!professeurs || !syntheses)
        return;
    // One folder kind at a time, or none while neither window is shown.
    auto* genres = new QActionGroup(this);
    genres->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : {professeurs, syntheses}) {
        action->setCheckable(true);
        genres->addAction(action);
    }
    connect(professeurs, &QAction::triggered, this, &TfmPrincipale::mnDossProfClick);
    connect(syntheses, &QAction::triggered, this, &TfmPrincipale::mnDossiersdebulletins1Click);
    RelierOuverture(QStringLiteral("mnDossier"), &TfmPrincipale::mnDossierClick);
}

void TfmPrincipale::mnDossProfClick()
{
    Action(QStringLiteral("mnDossProf"))->setChecked(true);
    if (QAction* appreciations = Action(QStringLiteral("tbAppreciations")))
        appreciations->setToolTip(QStringLiteral("Appréciations professeur"));
    DefinirTexte(*this, "mnTableau", QStringLiteral("&Tableau"));
    DefinirTexte(*this, "mnNouveau", QStringLiteral("Nouveau"));
    DefinirTexte(*this, "mnNvTableau", QStringLiteral("Tableau..."));
    DefinirTexte(*this, "mnRestTableau", QStringLiteral("un tableau..."));
    if (!ControlerFenetreEleves())
        return;
    // A window that stays (a table its user keeps open) keeps its folder:
    // two folder windows would leave the table commands guessing which
    // kind of table is meant.
    if (!FermerFenetresFilles(false, false))
        return;
    // The window hosts itself in the MDI area, which owns it from then on.
    if (!fmDossiersProfesseurs)
        new TfmDossiersProfesseurs(this);
}

void TfmPrincipale::mnDossiersdebulletins1Click()
{
    Action(QStringLiteral("mnDossiersdebulletins1"))->setChecked(true);
    if (QAction* appreciations = Action(QStringLiteral("tbAppreciations")))
        appreciations->setToolTip(QStringLiteral("Appréciations générales"));
    DefinirTexte(*this, "mnTableau", QStringLiteral("&Synthèse"));
    DefinirTexte(*this, "mnNvTableau", QStringLiteral("Synthèse..."));
    DefinirTexte(*this, "mnNouveau", QStringLiteral("Nouvelle"));
    DefinirTexte(*this, "mnRestTableau", QStringLiteral("une synthèse..."));
    if (!ControlerFenetreEleves())
        return;
    if (!FermerFenetresFilles(false, true))
        return;
    if (!fmDossiersBulletins)
        new TfmDossiersBulletins(this);
}

void TfmPrincipale::mnDossierClick()
{
    ControlerFenetreEleves();
    Action(QStringLiteral("mnDossProf"))->setChecked(!fmDossiersProfesseurs.isNull());
    Action(QStringLiteral("mnDossiersdebulletins1"))->setChecked(!fmDossiersBulletins.isNull());
    DefinirTexte(*this, "mnRecupTab",
                 fmDossiersBulletins ? QStringLiteral("Copier / déplacer les synthèses...")
                                     : QStringLiteral("Copier / déplacer les tableaux..."));
}

} // namespace qv
