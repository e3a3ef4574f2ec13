#pragma once
// "Elèves et regroupements": the students editor, an MDI child of the main
// window. It lists the students of ListeEleves with their columns, sorts
// and filters the list, shows the selected student's detail with his photo
// and, at the administrator's level, creates and edits students (the save
// runs when the focus leaves the detail panel). The groupings panel on the
// left and the guardian and groupings pages of the detail are laid out here
// and filled by their own commands.
//
// Every row of the list knows the number of the student it shows: the
// detail, the photo and the save find him by it.
#include "base/listesbase.h"
#include "base/servicesfenetres.h"
#include "shell/commandesregroupements.h"
#include "shell/commandesresponsables.h"
#include "shell/enregistrementeleve.h"
#include "shell/listeeleves.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace qv {

class TEditAssocie2;
class TGrilleString;
class TfmPrincipale;

class TfmElevesRegr : public QWidget
{
    Q_OBJECT

public:
    explicit TfmElevesRegr(TfmPrincipale* AOwner);
    ~TfmElevesRegr() override;

    // --- The groupings panel ---
    QWidget* pnListRegr = nullptr;
    TGrilleString* sgrEnteteColRgr = nullptr;
    TGrilleString* sgrFiltreRgr = nullptr;
    TEditAssocie2* edFiltreRgr = nullptr;
    TGrilleString* sgrChoixFiltreRgr = nullptr;
    TGrilleString* sgrRegr = nullptr;
    QLineEdit* edRgpment = nullptr;
    QToolButton* sbtnEvidence = nullptr;

    // --- The students panel ---
    QWidget* pnListEleves = nullptr;
    TGrilleString* sgrEnteteColEleves = nullptr;
    TGrilleString* sgrFiltre = nullptr;
    TEditAssocie2* edFiltre = nullptr;
    TGrilleString* sgrChoixFiltre = nullptr;
    TGrilleString* sgrListEleves = nullptr;

    // --- The detail panel ---
    QFrame* pnDetailEleve = nullptr;
    QTabWidget* pcDetailEleve = nullptr;
    QWidget* tsEleve = nullptr;
    QWidget* tsResponsable1 = nullptr;
    QWidget* tsResponsable2 = nullptr;
    QWidget* tsRegroupements = nullptr;
    QLabel* pnEtatEleve = nullptr;
    QLabel* lbInfosObligatoires = nullptr;
    QLineEdit* edNom = nullptr;
    QLineEdit* edPrenom = nullptr;
    QLineEdit* edDateNaiss = nullptr;
    TEditAssocie2* edClasse = nullptr;
    QLineEdit* edCodeGep = nullptr;
    std::array<TEditAssocie2*, 6> edOpt{};
    QCheckBox* cbRedoubl = nullptr;
    QLabel* lbRedoubl = nullptr;
    QComboBox* cbListRedoubl = nullptr;
    QCheckBox* cbDblAdr = nullptr;
    QComboBox* cbSexe = nullptr;
    QComboBox* cbRegime = nullptr;
    QLineEdit* edINE = nullptr;
    QLineEdit* edIdEleve = nullptr;
    QLineEdit* edLieuNaiss = nullptr;
    QLabel* lbCodeEleve2 = nullptr;
    QLineEdit* edCodeEleve2 = nullptr;
    QLabel* lbAncClasse = nullptr;
    TGrilleString* sgrChoixInfo = nullptr;
    QLabel* imgPhoto = nullptr;
    QLabel* pnPasPhoto = nullptr;
    QPushButton* wbxAide = nullptr;
    QPushButton* wbxvideo = nullptr;
    // The selected student: his number ("0" for none) and his guardians' key.
    QLineEdit* edNumEleve = nullptr;
    QLineEdit* edNoResp = nullptr;

    QMenu* mnContextEleve = nullptr;
    QAction* mnDtAjoutEleve = nullptr;
    QAction* mnDtModifEleve = nullptr;
    QAction* mnDtSupprEleve = nullptr;
    QAction* mnFiltrerRegr = nullptr;
    QAction* mnAnnulerFiltre = nullptr;
    QAction* mnDtAjoutEleveRgr = nullptr;
    QAction* mnDtSupprEleveRgr = nullptr;
    QAction* mnSupprRegptSansEl = nullptr;
    QMenu* mnUtilitaires = nullptr;
    QAction* mnSupprCodeGEPEl = nullptr;
    QAction* mnCocherCivil = nullptr;
    QMenu* mnVideos = nullptr;

    // --- The guardian pages ---
    // Radio buttons by civility code (0 "M.", 1 "Mme", 2 "Mlle", 3 "M. et
    // Mme", 4 "Sans civilité") and the seven boxes of each guardian.
    QRadioButton *rbMR1 = nullptr, *rbMmeR1 = nullptr, *rbMleR1 = nullptr, *rbMMmeR1 = nullptr,
                 *rbAucuneR1 = nullptr;
    QRadioButton *rbMR2 = nullptr, *rbMmeR2 = nullptr, *rbMleR2 = nullptr, *rbMMmeR2 = nullptr,
                 *rbAucuneR2 = nullptr;
    std::array<QLineEdit*, 7> edResp1{}; // surname, first name, addresses 1 and 2, postcode, town, telephone
    std::array<QLineEdit*, 7> edResp2{};
    void CreerPagesResponsables();
    void AfficherPageResponsable1();
    void AfficherPageResponsable2();
    void ViderPageResponsable1();
    void ViderPageResponsable2();
    void ActiverPagesResponsables(bool Actif);
    ResponsablesEleve LirePagesResponsables() const;
    // Ctrl+C, Ctrl+F8, Ctrl+F9 of the students list; true when the key was one of them.
    bool ToucheResponsables(int Key, Qt::KeyboardModifiers Modificateurs);
    void CocherCiviliteCouple();

    // --- The groupings list and the "Regroupements" page ---
    TGrilleString* sgrRgrEleve = nullptr;
    void RemplirRegroupements();
    void AfficherRegroupementsEleve();
    // The grouping the modes and the check marks work on; 0 for none.
    int32_t RegroupementSelectionne() const { return regroupementSelectionne_; }
    // The grouping the list is restricted to; 0 for none.
    int32_t FiltreRegroupement() const { return filtreRegroupement_; }
    void FiltrerSurRegroupement(int32_t IdRegroupement);
    void sgrRegrSelectCell(int ACol, int ARow, bool& CanSelect);
    void sgrRegrDblClick();
    bool sgrRegrKeyDown(int Key, Qt::KeyboardModifiers Modificateurs = Qt::NoModifier);
    // A press on a row of the groupings list: the row the context menu and
    // the name box work on, and the groupings selected for deletion.
    void sgrRegrMouseDown(Qt::MouseButton Bouton, Qt::KeyboardModifiers Modificateurs, int ARow);
    // The context menu called up on the groupings list.
    void sgrRegrContextPopup();
    // The context menu's two mode entries run the main window's commands.
    void mnDtAjoutEleveRgrClick();
    void mnDtSupprEleveRgrClick();
    // The groupings Delete acts on, marked with the eraser in the list.
    SelectionRegroupements RegroupementsSelectionnes;
    bool edRgpmentKeyDown(int Key);
    void edRgpmentExit();
    void sbtnEvidenceClick();
    // The grouping filter cell and its choice list.
    void sgrFiltreRgrMouseDown();
    void sgrChoixFiltreRgrMouseDown(int Ligne);
    bool edFiltreRgrKeyDown(int Key);
    void sgrChoixFiltreRgrSelectCell(int ARow);
    void edFiltreRgrExit();
    void mnFiltrerRegrClick();
    void mnAnnulerFiltreClick();
    void mnSupprRegptSansElClick();
    // A click on the title "Regroupements": the groupings sorted the other way.
    void sgrEnteteColRgrMouseDown();
    // A letter or digit typed in the groupings list.
    void sgrRegrKeyPress(QChar Key);
    // A click on a student row while a membership mode is on.
    void ClicEleveModeRegroupement(int Ligne);
    // Rows marked in the current mode, by their identity.
    LignesMarquees LignesAvecMarque(MarqueLigneRegroupement Marque) const;
    // --- The list's commands on many students ---
    // A left press on a student row outside the modes: the deletion selection.
    void SelectionSuppression(int Ligne, bool Ctrl);
    // Delete, Escape and the Ctrl keys of the students list; true when the key was one of them.
    bool ToucheListeEleves(int Key, Qt::KeyboardModifiers Modificateurs);
    void SupprimerElevesListe();
    void mnSupprCodeGEPElClick();
    // Set when a student was added in the adding mode; read and cleared by
    // the main window when the mode ends.
    bool MembresAjoutes = false;
    // The main window switched the highlight on for the adding mode.
    bool EvidenceParMode = false;

    // --- State the other commands read ---
    bool Edition() const { return edition_; }
    bool NouvelEleve() const { return nouvelEleve_; }
    int EtatDetailCourant() const { return etatDetail_; }
    bool DescendantTri() const { return tri_.Descendant; }
    const FiltresEleves& Filtres() const { return filtres_; }
    const ListeBase<TCodeGepMat>& CodesGep() const { return codesGep_; }
    // The number of the student shown on a row of the list; 0 for none.
    int32_t IdEleveLigne(int Ligne) const;

    // --- List, sort and filters ---
    void RemplirEleves();
    void EcrireLigneEleve(int Ligne, int Index);
    void EcrireTitresColonnes();
    void TrierEleves(int Colonne, bool Force);
    // A click on a column title.
    void sgrEnteteColElevesMouseDown(int Colonne);
    // A click on a filter cell opens or closes its choice list.
    void sgrFiltreMouseDown(int Colonne);
    // A click on an entry of the open choice list.
    void sgrChoixFiltreMouseDown(int Ligne);
    void AppliquerFiltre();

    // --- Detail ---
    void AfficherDetail(bool Visible, bool Memoriser);
    void SetEtatDetail(int Etat);
    void SelectionnerLigne(int Ligne);
    void AfficherPageEleve(int Ligne);
    void AfficherPhotoEleve(int32_t IdEleve);
    void ViderPageEleve();

    // --- Editing ---
    void sgrListElevesDblClick();
    void edDateNaissExit();
    void cbSexeExit();
    void edClasseEnter();
    void edClasseExit();
    void ChoisirClasse(int Ligne);
    void edOptEnter(int Numero);
    void ValiderOption(int Numero);
    void ChoisirOption(int Ligne);
    // The save, run when the focus leaves the detail panel while editing.
    void pnDetailEleveExit();

    void mnContextElevePopup();
    void wbxAideClick();

    // --- The form's handlers ---
    void sgrListElevesSelectCell(int ACol, int ARow, bool& CanSelect);
    // True when the press was the window's (the title row, the context menu).
    bool sgrListElevesMouseDown(Qt::MouseButton Bouton, int ACol, int ARow, bool Double);
    void sgrListElevesClick();
    // Enter starts an edit.
    bool sgrListElevesKeyDown(int Key);
    // A letter or digit goes to the first surname that starts with it.
    void sgrListElevesKeyPress(const QString& Texte);
    void sgrListElevesTopLeftChanged();
    void sgrEnteteColElevesTopLeftChanged();
    void sgrFiltreTopLeftChanged();
    void sgrFiltreExit();
    void sgrChoixFiltreSelectCell(int ARow);
    bool edFiltreKeyDown(int Key);
    void edFiltreExit();
    void pcDetailEleveChange();
    void sgrChoixInfoMouseDown(int ARow);
    void sgrChoixInfoSelectCell(int ARow);
    void sgrChoixInfoExit();
    void edNomEnter();
    void cbRedoublClick();
    void cbDblAdrClick();
    void edOptExit(int Numero);
    bool edOptKeyDown(int Numero, int Key);
    void edOpt1Enter() { edOptEnter(1); }
    void edOpt2Enter() { edOptEnter(2); }
    void edOpt3Enter() { edOptEnter(3); }
    void edOpt4Enter() { edOptEnter(4); }
    void edOpt5Enter() { edOptEnter(5); }
    void edOpt6Enter() { edOptEnter(6); }
    void edOpt1Exit() { edOptExit(1); }
    void edOpt2Exit() { edOptExit(2); }
    void edOpt3Exit() { edOptExit(3); }
    void edOpt4Exit() { edOptExit(4); }
    void edOpt5Exit() { edOptExit(5); }
    void edOpt6Exit() { edOptExit(6); }
    bool edOpt1KeyDown(int Key) { return edOptKeyDown(1, Key); }
    bool edOpt2KeyDown(int Key) { return edOptKeyDown(2, Key); }
    bool edOpt3KeyDown(int Key) { return edOptKeyDown(3, Key); }
    bool edOpt4KeyDown(int Key) { return edOptKeyDown(4, Key); }
    bool edOpt5KeyDown(int Key) { return edOptKeyDown(5, Key); }
    bool edOpt6KeyDown(int Key) { return edOptKeyDown(6, Key); }
    void mnDtAjoutEleveClick();
    void mnDtModifEleveClick();
    void mnDtSupprEleveClick();
    void wbxvideoClick();
    void mnAjoutElClick();
    void mnSupprElClick();
    void mnvAjooutElRegClick();
    void mnvSupprElregClick();
    void mnvFiltreclaClick();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void CreerPanneauRegroupements();
    void CreerPanneauEleves();
    void CreerDetail();
    void CreerMenus();
    void FormCreate();
    void FormShow();
    void CreerImages();
    void ConnecterChamps();
    void EcrireCellulesFiltre();
    void AlignerColonnes(TGrilleString* Source);
    void CacherChoixFiltre();
    void CacherChoixInfo();
    void PlacerChoixInfo(QWidget* Voisin, bool AGauche);
    void ChangerClasseChoisie();
    SaisieEleve LireSaisie() const;
    void AbandonnerEdition();
    void FinEdition();
    void ActiverChamps(bool Actif);
    void ChangementFocus(QWidget* Ancien, QWidget* Nouveau);
    bool DansDetail(QWidget* Controle) const;

    QPointer<TfmPrincipale> principale_;
    ListeBase<TCodeGepMat> codesGep_;
    std::vector<int32_t> idsLignes_;
    TriEleves tri_;
    FiltresEleves filtres_;
    int etatDetail_ = 2;
    int tagDetail_ = 0;
    bool edition_ = false;
    bool nouvelEleve_ = false;
    bool classeChangee_ = false;
    bool filtreEnCours_ = false;
    bool menuDepuisEleves_ = false;
    bool detailVisible_ = true;
    bool bullesAffichees_ = false;
    bool enregistrement_ = false;
    int ligneMenu_ = 0;
    int colonneChoixFiltre_ = -1;
    int ligneChoixFiltre_ = 0;
    // What the class and option choice list offers: 1 classes, 2 codes.
    int genreChoixInfo_ = 0;
    int optionServie_ = 0;
    int ligneChoixInfo_ = 0;
    QString classeDebutEdition_;
    QString texteOptionEntree_;
    QPixmap bmTriC_, bmTriD_, bmBouton_, bmBtEnfonce_, bmCocher_, bmFiltre_;
    std::array<QRadioButton*, 5> CivilitesPage(int Page) const;
    MarqueLigneRegroupement MarqueLigne(int Ligne) const;
    void EcrireMarqueLigne(int Ligne, MarqueLigneRegroupement Marque);
    int32_t regroupementSelectionne_ = 0;
    int32_t filtreRegroupement_ = 0;
    int ligneRegrPressee_ = 1;
    int32_t regroupementMenu_ = 0;
    int ligneChoixFiltreRgr_ = 0;
    bool regroupementsDescendants_ = true; // the first sort is ascending
    bool nouveauRegroupement_ = false;
    QPixmap bmSigma_, bmGomme_;
};

// The editor while it exists.
extern QPointer<TfmElevesRegr> fmElevesRegr;

} // namespace qv
