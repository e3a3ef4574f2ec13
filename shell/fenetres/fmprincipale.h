#pragma once
// The main window: the frame of every other window, with the program's
// menus and tool bars. Its creation runs the start-up, its closing the
// shut-down.
#include "shell/demarrage.h"
#include "shell/etatmenus.h"

#include <QCursor>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMap>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;

namespace qv {

class TfmCloseVprofcons;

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
    QCursor Curseur(int Numero) const { return curseurs_.value(Numero); }
    // How many times the frame ran its activation.
    int NombreActivations() const { return activations_; }

    QString ChoisirFichierNomEcole() override;
    void MontrerAssistant() override;

    // Run before a menu opens: closes the students editor while one of its
    // students is being edited; false when that editor stays open.
    bool ControlerFenetreEleves();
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
    // The picture of the program's state the menu rules read.
    TEtatMenus EtatProgramme() const;
    void AppliquerChangementsMenus(const ChangementsMenus& Changements);
    // The background panel of the home state.
    bool FondAffiche() const;

    // --- Folder windows and the Dossier menu ---

    // --- Commands of the menus and tool bars ---

    // --- Help, videos, web pages and the about box ---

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

    QMdiArea* mdi_ = nullptr;
    QList<QToolBar*> barres_;
    QList<QIcon> imlBoutons_;
    QMap<int, QCursor> curseurs_;
    TfmCloseVprofcons* fmCloseVprofcons_ = nullptr;
    bool premiereActivation_ = true;
    bool fermee_ = false;
    int activations_ = 0;
};

} // namespace qv
