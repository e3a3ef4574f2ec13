#pragma once
// The main window: the frame of every other window, with the program's
// menus and tool bars. Its creation runs the start-up, its closing the
// shut-down.
#include "shell/demarrage.h"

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
    // The refresh of menus and buttons for a context (0 home, 1 folders,
    // 2 table, 3 bases); every item stays enabled until the state rules come.
    void ActualiserMenus(int Contexte);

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
    void ConnecterMenusDossiers();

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
