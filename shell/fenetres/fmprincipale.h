#pragma once
// The main window: the frame of every other window, with the program's
// menus and tool bars. Its creation runs the start-up, its closing the
// shut-down.
#include "shell/demarrage.h"
#include "shell/etatmenus.h"
#include "printing/grilleimpression.h"

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMap>

#include <memory>

class QAction;
class QFileDialog;
class QPlainTextEdit;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qv {

class TfmAboutKT;
class TfmCloseVprofcons;
class TfmInsertExamen;
class TfmTableau;

class TfmPrincipale : public QMainWindow, public IFenetreDemarrage
{
    Q_OBJECT

public:
    explicit TfmPrincipale(QWidget* AOwner = nullptr);
    ~TfmPrincipale() override;

    // The start-up proper, once the window services are installed.
    void FormCreate();
    void ActualiserTitre();

    QAction* Action(const QString& Nom) const;
    QMdiArea* ZoneMdi() const { return mdi_; }
    const QList<QIcon>& imlBoutons() const { return imlBoutons_; }
    // The disabled look of the toolbar images, index for index.
    const QList<QIcon>& imlInactifs() const { return imlInactifs_; }
    QFileDialog* openLogo = nullptr;
    QPlainTextEdit* mSousVersion = nullptr;
    QCursor Curseur(int Numero) const { return curseurs_.value(Numero); }
    // How many times the frame ran its activation.
    int NombreActivations() const { return activations_; }

    QString ChoisirFichierNomEcole() override;
    void MontrerAssistant() override;

    // Run before a menu opens: closes the students editor while one of its
    // students is being edited; false when that editor stays open.
    bool ControlerFenetreEleves();
    // The two hidden print grids the grid and list prints are prepared in.
    TGrilleImpression& grEntete = qv::grEntete;
    TGrilleImpression& grElevesImpression = qv::grElevesImpression;
    // Asks every hosted window to close, in creation order or from the last
    // to the first, after the notice "Toutes les fenêtres vont être
    // fermées." when Avertir and a window is open; false when one stays.
    bool FermerFenetresFilles(bool Avertir, bool DuDernierAuPremier = false);
    // The hosted window of that object name ("fmTableau",
    // "fmDossiersBulletins", ...), or nullptr.
    QWidget* FenetreFille(const QString& Nom) const;

    // --- Menu and tool-button states ---
    // Each recomputes every menu item and tool button of its state.
    void ActualiserMenusAccueil();
    void ActualiserMenusDossiers();
    void ActualiserMenusBases();
    void ActualiserMenusTableau();
    void ActualiserMenusVideos();
    void ActualiserBoutons();
    void ActualiserMenusImpression(int Contexte, QString Texte1, QString Texte2);
    // Shows and places the tool bars as the preferences say.
    void DisposerBarresOutils();
    // The state of a ContexteMenus number (the window services' hook).
    void ActualiserMenusContexte(int Contexte);
    // After an access-level switch: home when no window is left or the
    // level changed, else the state of the window still open.
    void ActualiserMenusApresAcces(bool NiveauChange);
    // The state of the windows still open, as after a switch that kept the
    // level: a window that ran its close counts no more.
    void ActualiserMenusFenetresRestantes();
    // The picture of the program's state the menu rules read.
    TEtatMenus EtatProgramme() const;
    void AppliquerChangementsMenus(const ChangementsMenus& Changements);
    // The background panel of the home state.
    bool FondAffiche() const;

    // --- Folder windows and the Dossier menu ---

    // "Dossiers de &professeurs" and "Dossiers des &synthèses": the menus
    // take that folder kind's captions, every hosted window is asked to
    // close, and the folder window opens once none is left.
    void mnDossProfClick();
    void mnDossiersdebulletins1Click();
    // The Dossier menu's opening: the ticks and the copy item's caption
    // follow the folder window shown.
    void mnDossierClick();

    // --- Commands of the menus and tool bars ---

    // Run as their menu opens: captions, checks and states only.
    void mnFichierClick();
    void mnBasesClick();
    void mnNotanetClick();
    void mnExamenClick();
    void mnOutilsClick();

    // "&Fichier"
    void mnInitQvClick();
    void mnRestSauvegardeClick();
    void mnRestTableauClick();
    void mnSauvegarder1Click();
    void mnCHRVTRClick();
    void mnCHRGEPClick();
    void mnCHRClick();
    void mnStsWebClick();
    void mnAperuavantimpressionClick();
    void mnApBullEleveClick();
    void mnApRelEleveClick();
    void mnImprimer1Click();
    // The print dialog with the chart button of TypeGraphe pressed, on its
    // charts page, shown modally (the charts window's "Imprimer").
    void ImprimerGraphique(int TypeGraphe);
    // The print dialog, created once with the main window's hooks.
    void CreerFenetreImpression();
    // Print (or preview) of what the windows show, without the dialog.
    void ImprimerContexte(bool Apercu);
    void mnConfigurerlimpression1Click();
    void mnAccesNiveau1Click();
    void mnAccesNiveau2Click();
    void mnChargerAnneeEnCoursClick();
    void mnQuitter1Click();

    // "&Bases"
    void mnElevesRegrClick();
    void mnProfPplClick();
    void mnTrombinoscopeClick();
    void mnPlanClasseClick();

    // "&Dossier" and its "Brevet" submenu
    void mnMotdePasseClick();
    void mnRecupTabClick();
    void mnVurorerdeclasseClick();
    void mnSupprBrevetClick();

    // "&Tableau" with "E&xamens" and "S&imulations"
    void mnNvTableauRecapClick();
    // Opens the table chosen in a folder window; the council command and
    // the folder windows run it too.
    virtual void mnOuvrirTabSynthClick();
    void mnFermerTabSynthClick();
    void mnEnregistrerTabSynthClick();
    void mnEnregFormatTxtClick();
    void mnRenommerTabClick();
    void mnSupprimerTabClick();
    void mnOptions1Click();
    void mnInsertExamenClick();
    void mnSupprExamenClick();
    void mnAjoutExamenClick();
    void mnSimulAjoutClick();

    // "&Edition": as it opens, the table window's selected header columns
    // become its column commands' range, then the captions follow.
    void mnEditionClick();
    // The Edition captions from the table window's selection; with Popup
    // the table window's pop-up menu takes them over.
    void ActualiserMenuEdition(bool Popup);
    void mnunecolonneavantlacolonnen1Click();
    void mnLesnotesdellve1Click();
    void mnlesnotesdelacolonnen1Click();
    void mntouteslesnotes1Click();
    void mnlacolonnen1Click();
    void mnllve1Click();
    void mnlacolonnen2Click();
    void mnRecopierunecolonne1Click();
    void mnAppreciationClick();

    // "&Graphiques" and its tool bar
    void mnProfilEleveClick();
    void mnProfilDetailleClick();
    void mnEtoileClick();
    void mnEvolutionClick();
    void mnProfilCompareClick();
    void mnlivretClick();
    void mnRepartNiveauxClick();
    void mnRepartDetailleClick();

    // "&Outils"
    void mnTriAlphaGnralClick();
    void mnTriParClasseClick();
    void mnTriMoyClick();
    // Ticks the sort item of Mode (0 general, 1 by class, 2 by average)
    // and clears the two others.
    void CocherTri(int Mode);
    void mnDevoirGrasClick();
    void mnSousmatiereClick();
    void mnForcerImpressionClick();
    void mnPasImprMatClick();
    void mnAssistantPhotoClick();
    void mnphotoELeveClick();
    void mnPrfrences1Click();

    // Tool-bar commands and controls of their own
    void tbNouveauClick();
    void tbOuvrirClick();
    void tbEnregistrerClick();
    void tbImprimerClick();
    void tbcreerdkClick();
    void tbrecupDkClick();
    void tbInternetClick();
    void tbAjoutEleveRgrClick();
    void tbSupprEleveRgrClick();
    void tbAssocierProfClick();
    void cbInfoCoursClick();

    // --- Help, videos, web pages and the about box ---

    // F1: the topic of the window shown last while a hosted window is
    // active, else the help file's default topic.
    void mnSommairedelaide1Click();
    // Plays the help video Numero (an index of NomsVideos) in the browser.
    void LancerVideo(int Numero);
    void mnVAjoutElClick();
    void mnvSupprElClick();
    void mnvAjoutElRegClick();
    void mnvSupprElRegrClick();
    void mnvFiltreClaClick();
    void mnVRecupColClick();
    void mnVDefSmClick();
    void mnvDefDEvIMpClick();
    void mnVNeutraliserClick();
    void mnVFigerTitresClick();
    void mnVAjDevExamenClick();
    void mnVBqApprClick();
    void mnvCreerLienClick();
    void mnVSupprLienClick();
    void mnvModifPerClick();
    void ZEQsurleweb1Click();
    void ClubZEQ1Click();
    void unesousversion1Click();
    void Questionsrponses1Click();
    void mnmanuelQVClick();
    void mnLogoQVClick();
    void Services1Click();
    void Dmos1Click();
    void Documentation1Click();
    void Tarifs1Click();
    void LettredinformationZEQ1Click();
    void mnPriseEnMainClick();
    void mnRepInstallClick();
    void mnproposdeQuarvelo1Click();
    void mnEnvoieDonneesClick();
    void mnInternetClick();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    // The backup window in closing mode; true unless the user declined.
    virtual bool MontrerSauvegardeFermeture();

private:
    void CreerMenus();
    void CreerBarresOutils();
    void ChargerImagesEtCurseurs();
    void FormActivate();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();
    void FermerFenetreTableau();
    // The "Internet" and "?" menus' commands, and F1.
    void ConnecterMenusAide();
    void AjusterHauteurBarre(QToolBar* Barre);

    // The commands' wiring to their items and menus.
    void ConnecterCommandes();
    void Relier(const QString& Nom, void (TfmPrincipale::*Commande)());
    void RelierOuverture(const QString& Menu, void (TfmPrincipale::*Ouverture)());
    // The open table's window ("fmTableau"), or nullptr.
    QWidget* FenetreTableau() const;
    // The exam or simulation chooser, when the open table has several.
    void ChoisirPeriodeDevoir(bool ModeExamen);
    void Trier(int Mode, void (TfmTableau::*Commande)());
    void ChangerNiveau(int Niveau);
    void AfficherGraphique(int Genre, bool PourEleve);
    bool FenetreDossiers() const;
    void ConnecterMenusDossiers();

    QMdiArea* mdi_ = nullptr;
    QList<QIcon> imlBoutons_;
    QList<QIcon> imlInactifs_;
    QMap<int, QCursor> curseurs_;
    TfmCloseVprofcons* fmCloseVprofcons_ = nullptr;
    TfmAboutKT* fmAboutKT_ = nullptr;
    // The exam-period insertion window, made on first use.
    TfmInsertExamen* fmInsertExamen = nullptr;
    bool premiereActivation_ = true;
    bool fermee_ = false;
    int activations_ = 0;
    // The levels the two access items of "&Fichier" stand for.
    int NiveauMenuAcces1 = 2;
    int NiveauMenuAcces2 = 0;
};

} // namespace qv
