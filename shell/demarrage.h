#pragma once
// The start-up and shut-down of the program, apart from its windows: the
// single-copy check, the folders, the lock file, the global lists, the
// settings, the school years and the base files. The main window runs
// these in order and keeps to showing and asking.
#include "base/nomecole.h"
#include "platform/couleurs.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qv {

// The splash caption, copied into TitreLogiciel.
inline const QString kTitreAccueil = QStringLiteral("Quarvelo ");
// Date and time formats of the whole run.
inline const QString kFormatDateCourte = QStringLiteral("dd/MM/yyyy");
inline const QString kFormatHeureLongue = QStringLiteral("hh:mm");
inline const QString kMessageNomEcoleAbsent = QStringLiteral(
    "Le logo de l'établissement est absent de votre ordinateur.\r"
    " Il est nécessaire pour l'édition des bulletins et des relevés. \r"
    "Pour le récupérer maitenant, veuillez insérer votre disquette de programme du module Vurorer de classe "
    "et cliquez sur Oui. \r"
    "Si vous cliquez sur Non, vous ne pourrez pas imprimer les bulletins et les relevés mais vous pourrez "
    "tout de même travailler. ");
inline const QString kAvertissementSauvegarde =
    QStringLiteral("ATTENTION ! Vous n'avez pas réalisé de copie de sauvegarde.");
inline const QString kQuestionQuitter = QStringLiteral("Souhaitez-vous quitter Quarvelo module Vurorer ?");

extern QString TitreLogiciel;
// The work folder, without a final '/': the exit archives go there.
extern QString CheminTravail;
extern QString FichierAide;
extern QString FichierGlypheAide;
extern QString FichierGlypheBouton;
extern QString FichierGlypheGrandBouton;
extern QString FichierGlypheBouton1;
extern QString FichierGlypheParcourir;
extern QString PoliceInterface;
extern QString AnneeEnCoursDebut;
extern QString AnneeEnCoursFin;
extern QString AnneePrecedenteDebut;
extern QString AnneePrecedenteFin;
extern QString AnneeAvantPrecedenteDebut;
extern QString AnneeAvantPrecedenteFin;
extern bool IndicateurOuvertureTableau;
extern bool ModeAjoutRegroupement;
extern bool ModeRetraitRegroupement;
extern int ColonneTriEleves;
extern int HauteurBarreOutils;
extern int HauteurZoneClient;
extern int LargeurZoneClient;
extern int ContexteAide;
// The splitters of the students editor: silver, which a true-colour screen
// shows as it is.
extern TColor CouleurSeparateur;
// Yellow, the main teachers window's mark.
extern TColor CouleurMiseEnEvidence;
// The style's scroll-bar thickness, which is also its thumb's height; set
// by the main window, which knows the style.
extern int HauteurBoutonDefilement;

// What the start-up asks of its window.
class IFenetreDemarrage
{
public:
    virtual ~IFenetreDemarrage() = default;
    // The school header file the user picks; empty when cancelled.
    virtual QString ChoisirFichierNomEcole() = 0;
    // The data-set opening wizard, modal.
    virtual void MontrerAssistant() = 0;
};

// True when no other copy runs from this installation. Otherwise says so
// and answers false; the caller stops at once, having touched no file of
// the installation. The hold lasts until LibererInstanceUnique or the
// process's end. Its lock file, in a folder of the user's own on this
// machine (DossierExecutionPrive), is taken as the program folder's is
// (PrendreVerrouFichier); that folder, when it is not the user's own (with
// no home but the root, another user may take its name first), is told as
// a private folder refused. A link there is never followed; a name that cannot
// hold it, a folder where it cannot be made, a disk that keeps no lock are
// told as such, and a shortage of the system is waited for as long as the
// program folder's lock waits, then told.
bool VerifierInstanceUnique();
void LibererInstanceUnique();
// Where that lock file is: outside the installation, named after it.
QString FichierInstanceUnique();

// The program, settings, work and temporary folders, and the glyph names.
void PreparerDossiersProgramme();
// Takes the lock file of the program folder; on failure says why (another
// copy holds it, no lock file can stand there, its disk keeps no lock, or
// the system lacks what a lock needs) and stops.
void PrendreVerrouChargement();

void CreerListesGlobales();
// Frees the shared documents, the data-set list and the global lists.
void LibererListesGlobales();
// Finishes the grouped saves a killed run left and removes its temporary
// files, under the lock, in every folder the program writes in: its own
// folders first, the chosen data set once the wizard has opened it, before
// any of their files is read.
void ReprendreDossiersProgramme();
void InitialiserDonnees(IFenetreDemarrage& Fenetre);
void LireParametres();
// An interrupted conversion left in state 2 is marked done (3) and the
// general settings are written again; nothing else reads the two values.
void ConvertirEtatReprise();

// Reads the base files of CheminBase, creating the missing ones empty. The
// fixed subjects and the deleted-students class are added only to files
// that were read whole or just created.
void LireFichiersBase();

// The whole model part of the main window's creation, in order: the
// single-copy check, the folders, the lock, the lists, the data and
// settings, the base files and the "Synth" folder.
void DemarrerDonnees(IFenetreDemarrage& Fenetre);

// "Tahoma" when installed (exact name), else the Part's fallback name.
QString ChoisirPoliceInterface(const QStringList& Familles);
// "Quarvelo module Vurorer Année 20yy-20yy" of the school year in use.
QString TitrePrincipal();

// "sauvC" + the open set's number + ".qvc" in CheminTravail; empty when no
// set is open.
QString CheminArchiveSortie();
// The date of last use, then the exit archive, which replaces the old one
// only once complete; a failure is reported and the old one stays.
bool EcrireArchiveSortie();
// The end of the run: lists freed, the lock released last.
void TerminerProgramme();

} // namespace qv
