#pragma once
// What the two folder windows share: a list of folders, the list of the
// chosen folder's tables, and the keys, context menus and closing rules
// around them. Choosing a folder or a table sets the globals the main
// window's table commands act on (ListeTableaux, TableauSelectionne,
// DossSynthCourant or ProfesseurCourant, DossierProtege, DossierVerrouille).
// While the table window exists, both lists ignore clicks and keys, so
// those globals keep naming the open table's folder.
#include "base/nomsdossiers.h"
#include "base/servicesfenetres.h"

#include <QPalette>
#include <QWidget>

class QLabel;
class QListWidget;
class QMdiSubWindow;
class QMenu;

namespace qv {

class DelegueBandes;
class TfmPrincipale;

class TfmDossiers : public QWidget
{
    Q_OBJECT
public:
    ~TfmDossiers() override;

    QLabel* Label1 = nullptr; // "Liste des dossiers"
    QLabel* Label2 = nullptr; // the table list's label
    QLabel* lbDossProtege = nullptr;
    QListWidget* NomsDossiers = nullptr;
    QListWidget* NomsTableaux = nullptr;
    QMenu* pmDossiers = nullptr;
    QMenu* pmTableaux = nullptr;

    bool Synthese() const { return synthese_; }
    // Fills the folder list and enables the main "&Tableau" menu exactly
    // when it holds a folder.
    void RemplirDossiers();
    // The selected folder becomes current; its tables are listed and the
    // first one selected.
    void NomsDossiersClick();
    // The selected table becomes TableauSelectionne.
    void NomsTableauxClick();
    // A new table's name at its sorted place in the table list.
    void AjouterNomTableau(const QString& Nom);
    // The table list filled again from ListeTableaux, Nom selected and
    // chosen (after a rename).
    void SelectionnerTableau(const QString& Nom);
    // The list colours and labels of DossierProtege and DossierVerrouille
    // (after the password dialog).
    void ActualiserProtection();
    // The MDI frame hosting the window.
    QMdiSubWindow* Cadre() const;

    // Re-runs before a context menu opens; public so a test can look at
    // the items as the user would see them.
    void PreparerMenuDossiers();
    void PreparerMenuTableaux();

protected:
    TfmDossiers(TfmPrincipale* Principale, bool Synthese, const QString& Nom, const QString& Titre,
                const QString& LibelleTableaux);

    // Hosts the window in the main window's MDI area, sized and centred,
    // and keeps it so as the area changes size.
    void Heberger();

    // What differs between the twins.
    virtual void RemplirListeDossiers() = 0;
    virtual void PreparerAffichage() {}
    virtual int DossierInitial() const;
    virtual void AfficherProtection(const ProtectionDossier& Protection) { Q_UNUSED(Protection); }
    virtual void FormResize() = 0;
    virtual void Oublier() = 0;
    virtual void AjusterMenuDossiers() = 0;
    virtual void AjusterMenuTableaux() = 0;

    // The main window's commands the window hands over to: the open
    // command, the about box and the menu items' commands.
    virtual void OuvrirTableau();
    virtual void MontrerAPropos();
    QAction* ActionPrincipale(const char* Nom) const;
    void Declencher(const char* Commande) const;
    // The context item takes the enabled state of the main menu's item.
    void Suivre(QAction* Element, const char* Commande) const;
    QAction* AjouterElement(QMenu* Menu, const char* Nom, const QString& Texte, const char* Commande);

    bool TableauOuvert() const;
    void AppliquerCouleurs();
    static void Colorer(QWidget* Controle, QPalette::ColorRole Role, const QColor& Couleur);

    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

    TfmPrincipale* principale_;
    ListeBulles bulles_;

private:
    void FormShow();
    void FormActivate();
    bool ToucheDossiers(QKeyEvent* Touche);
    bool ToucheTableaux(QKeyEvent* Touche);
    void Entree();
    void MenuDossiers(const QPoint& Position);
    void MenuTableaux(const QPoint& Position);
    void SelectionnerSansClic(QListWidget* Liste, int Ligne);
    // The frame sized to a client area of size Zone less 80 pixels each
    // way, and centred in it.
    void AjusterAZone(QSize Zone);

    bool synthese_;
    DelegueBandes* bandesDossiers_ = nullptr;
    DelegueBandes* bandesTableaux_ = nullptr;
};

} // namespace qv
