// The main window's "?" and "Internet" menus: help, help videos, the
// maker's web pages, remote assistance, the installation folder and the
// about box.
#include "shell/fenetres/fmaboutkt.h"
#include "shell/fenetres/fmprincipale.h"
#include "shell/pagesweb.h"
#include "shell/systemeaide.h"
#include "shell/videos.h"

#include <QAction>
#include <QMdiArea>

#include <utility>

namespace qv {

// Looks each action up by its object name and connects it straight to its slot. A name that no
// action bears is passed over without a word, so renaming a menu item without changing its entry
// here silently cuts the command off.
void TfmPrincipale::ConnecterMenusAide()
{
    using Commande = void (TfmPrincipale::*)();
    // The member pointers share one type, void without arguments, which lets one loop connect
    // them. The bool that triggered() carries is dropped by Qt, since the slots take no argument.
    const std::pair<const char*, Commande> commandes[] = {
        {"mnSommairedelaide1", &TfmPrincipale::mnSommairedelaide1Click},
        {"mnVAjoutEl", &TfmPrincipale::mnVAjoutElClick},
        {"mnvSupprEl", &TfmPrincipale::mnvSupprElClick},
        {"mnvAjoutElReg", &TfmPrincipale::mnvAjoutElRegClick},
        {"mnvSupprElRegr", &TfmPrincipale::mnvSupprElRegrClick},
        {"mnvFiltreCla", &TfmPrincipale::mnvFiltreClaClick},
        {"mnVRecupCol", &TfmPrincipale::mnVRecupColClick},
        {"mnVDefSm", &TfmPrincipale::mnVDefSmClick},
        {"mnvDefDEvIMp", &TfmPrincipale::mnvDefDEvIMpClick},
        {"mnVNeutraliser", &TfmPrincipale::mnVNeutraliserClick},
        {"mnVFigerTitres", &TfmPrincipale::mnVFigerTitresClick},
        {"mnVAjDevExamen", &TfmPrincipale::mnVAjDevExamenClick},
        {"mnVBqAppr", &TfmPrincipale::mnVBqApprClick},
        {"mnvCreerLien", &TfmPrincipale::mnvCreerLienClick},
        {"mnVSupprLien", &TfmPrincipale::mnVSupprLienClick},
        {"mnvModifPer", &TfmPrincipale::mnvModifPerClick},
        {"ZEQsurleweb1", &TfmPrincipale::ZEQsurleweb1Click},
        {"ClubZEQ1", &TfmPrincipale::ClubZEQ1Click},
        {"unesousversion1", &TfmPrincipale::unesousversion1Click},
        {"Questionsrponses1", &TfmPrincipale::Questionsrponses1Click},
        {"mnmanuelQV", &TfmPrincipale::mnmanuelQVClick},
        {"mnLogoQV", &TfmPrincipale::mnLogoQVClick},
        {"Services1", &TfmPrincipale::Services1Click},
        {"Dmos1", &TfmPrincipale::Dmos1Click},
        {"Documentation1", &TfmPrincipale::Documentation1Click},
        {"Tarifs1", &TfmPrincipale::Tarifs1Click},
        {"LettredinformationZEQ1", &TfmPrincipale::LettredinformationZEQ1Click},
        {"mnPriseEnMain", &TfmPrincipale::mnPriseEnMainClick},
        {"mnRepInstall", &TfmPrincipale::mnRepInstallClick},
        {"mnproposdeQuarvelo1", &TfmPrincipale::mnproposdeQuarvelo1Click},
        {"mnEnvoieDonnees", &TfmPrincipale::mnEnvoieDonneesClick},
    };
    // The loop ends with the simple commands connected; the shortcut, the two disabled items and
    // the menu opening need their own handling below.
    for (const auto& [nom, commande] : commandes) {
        if (QAction* action = Action(QString::fromLatin1(nom)))
            connect(action, &QAction::triggered, this, commande);
    }
    // F1 is set on the action itself, so the key and the menu item lead to the same slot,
    // mnSommairedelaide1Click.
    if (QAction* aide = Action(QStringLiteral("mnSommairedelaide1")))
        aide->setShortcut(QKeySequence(Qt::Key_F1));
    // Neither is offered by this module.
    for (const char* nom : {"mnMiseAJour", "mnAnimation"}) {
        if (QAction* action = Action(QString::fromLatin1(nom)))
            action->setEnabled(false);
    }
    // This one is a menu and not an item: its slot runs each time the menu is about to open, and
    // not on a click.
    RelierOuverture(QStringLiteral("mnInternet"), &TfmPrincipale::mnInternetClick);
}

// Chooses between one topic and the contents page. With ContexteAide at 39 and a hosted window
// active, topic 39 opens; with the same 39 but no active window, or with 0, which stands for no
// topic, the contents open.
void TfmPrincipale::mnSommairedelaide1Click()
{
    // A dialog shown and gone leaves its topic behind: only a hosted window
    // that is still active gives the topic.
    if (ZoneMdi()->activeSubWindow() && ContexteAide != 0)
        SystemeAide.AfficherRubrique(ContexteAide);
    else
        SystemeAide.AfficherSommaire();
}

// The one passage from the video commands to OuvrirVideo. The number is handed on unchecked, so
// the values below have to be ones that OuvrirVideo knows.
void TfmPrincipale::LancerVideo(int Numero)
{
    OuvrirVideo(Numero);
}

void TfmPrincipale::mnVAjoutElClick() { LancerVideo(0); }
void TfmPrincipale::mnvSupprElClick() { LancerVideo(1); }
void TfmPrincipale::mnvAjoutElRegClick() { LancerVideo(2); }
void TfmPrincipale::mnvSupprElRegrClick() { LancerVideo(3); }
void TfmPrincipale::mnvFiltreClaClick() { LancerVideo(4); }
void TfmPrincipale::mnVRecupColClick() { LancerVideo(5); }
void TfmPrincipale::mnVDefSmClick() { LancerVideo(6); }
void TfmPrincipale::mnvDefDEvIMpClick() { LancerVideo(7); }
void TfmPrincipale::mnVNeutraliserClick() { LancerVideo(8); }
void TfmPrincipale::mnVFigerTitresClick() { LancerVideo(9); }
void TfmPrincipale::mnVAjDevExamenClick() { LancerVideo(10); }
void TfmPrincipale::mnVBqApprClick() { LancerVideo(11); }
// The numbers jump from 11 to 14 here. They are keys handed to OuvrirVideo and not positions in
// the menu, so closing the gap would make this command and the two after it ask for other videos.
void TfmPrincipale::mnvCreerLienClick() { LancerVideo(14); }
void TfmPrincipale::mnVSupprLienClick() { LancerVideo(15); }
void TfmPrincipale::mnvModifPerClick() { LancerVideo(16); }

// No page name is given, exactly as in Services1Click, so the two items lead to the same place.
void TfmPrincipale::ZEQsurleweb1Click() { OuvrirPageSite(QString()); }
void TfmPrincipale::ClubZEQ1Click() { OuvrirPageSite(kPageClub); }
void TfmPrincipale::unesousversion1Click() { OuvrirPageSite(kPageSousVersion); }
void TfmPrincipale::Questionsrponses1Click() { OuvrirPageSite(kPageQuestions); }
void TfmPrincipale::mnmanuelQVClick() { OuvrirPageSite(kPageManuel); }
void TfmPrincipale::mnLogoQVClick() { OuvrirPageSite(kPageEntete); }
void TfmPrincipale::Services1Click() { OuvrirPageSite(QString()); }
void TfmPrincipale::Dmos1Click() { OuvrirPageSite(kPageDemos); }
void TfmPrincipale::Documentation1Click() { OuvrirPageSite(kPageDocumentation); }
void TfmPrincipale::Tarifs1Click() { OuvrirPageSite(kPageTarifs); }
void TfmPrincipale::LettredinformationZEQ1Click() { OuvrirPageSite(kPageLettre); }

void TfmPrincipale::mnPriseEnMainClick()
{
    // The address is read at each click and goes to OuvrirPageWeb, whereas the site commands above
    // hand a page name to OuvrirPageSite.
    OuvrirPageWeb(LireAdresseAssistance());
}

void TfmPrincipale::mnRepInstallClick()
{
    OuvrirRepertoireInstallation();
}

void TfmPrincipale::mnproposdeQuarvelo1Click()
{
    // Built at the first use with the main window as parent, which will delete it; later clicks
    // show the same box again.
    if (!fmAboutKT_)
        fmAboutKT_ = new TfmAboutKT(this);
    fmAboutKT_->exec();
}

void TfmPrincipale::mnEnvoieDonneesClick()
{
    FermerFenetresFilles(true);
}

void TfmPrincipale::mnInternetClick()
{
    // A slot of aboutToShow cannot stop the menu from opening, so the answer is not looked at.
    ControlerFenetreEleves();
}

} // namespace qv
