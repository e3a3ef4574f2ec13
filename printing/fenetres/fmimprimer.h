#pragma once
// The print dialog "Imprimer": report cards and exam records, transcripts,
// grade tables, student lists, charts, and the print settings all documents
// share. Created once, on first use, and kept; closing it stores the
// settings and writes the general settings file. Its print and preview
// buttons hand the choice to the print dispatcher.
#include "platform/couleurs.h"
#include "printing/bulletins/lancementimpression.h"

#include <QDialog>
#include <QPointer>
#include <QStyle>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QPainter;
class QRect;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace qv {

class DelegueBandes;

class TfmImprimer : public QDialog
{
    Q_OBJECT
public:
    explicit TfmImprimer(QWidget* AOwner);

    // The owner-drawn lists, in bands of CouleurBande (their delegates call
    // these; lbClaGraph is drawn normally).
    void lbClassesBulletinsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);
    void lbClassesRelevesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);
    void lbDossiersBulletinsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);
    void lbDossiersRelevesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);
    void lbClassesDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);
    void lbRegroupementsDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat);

    QTabWidget* PageControl1 = nullptr;
    QPushButton* btnApercu = nullptr;
    QPushButton* btnImprimer = nullptr;
    QPushButton* btnConfigurer = nullptr;
    QPushButton* btnFermer = nullptr;
    QPushButton* wbxAide = nullptr;
    QListWidget* ltabel = nullptr;

    // "Bulletins"
    QRadioButton* rbBulletin = nullptr;
    QRadioButton* rbBilanCC = nullptr;
    QRadioButton* rbBrevet = nullptr;
    QSpinBox* edNbCopiesB = nullptr;
    QSpinBox* cbPeriodeBull = nullptr;
    QGroupBox* gbContenu = nullptr;
    QRadioButton* rbNotesMoyennes = nullptr;
    QRadioButton* rbAppreciations = nullptr;
    QCheckBox* cbSmBilanCC = nullptr;
    QSpinBox* edNbLigPageBilanCC = nullptr;
    QGroupBox* gbOrientationB = nullptr;
    QRadioButton* rbPortraitB = nullptr;
    QRadioButton* rbPaysageB = nullptr;
    QListWidget* lbDossiersBulletins = nullptr;
    QRadioButton* rb1Classe = nullptr;
    QRadioButton* rbSelClasses = nullptr;
    QRadioButton* rbToutesLesClasses = nullptr;
    QComboBox* ComboBoxBulletinUneClasse = nullptr;
    QListWidget* lbClassesBulletins = nullptr;
    QGroupBox* gbElevesB = nullptr;
    QRadioButton* rbBullVierge = nullptr;
    QRadioButton* rb1Eleve = nullptr;
    QRadioButton* rbAPartirde = nullptr;
    QRadioButton* rbTousLesEleves = nullptr;
    QComboBox* cb1EleveBulletin = nullptr;
    QComboBox* cbAPartirDeBulletin = nullptr;

    // "Relevés de notes"
    QSpinBox* cbPeriodeRel = nullptr;
    QSpinBox* edNbCopiesR = nullptr;
    QListWidget* lbDossiersReleves = nullptr;
    QRadioButton* rb1ClasseReleves = nullptr;
    QRadioButton* rbSelClassesReleves = nullptr;
    QRadioButton* rbToutesLesClassesReleves = nullptr;
    QComboBox* ComboBoxRelevesUneClasse = nullptr;
    QListWidget* lbClassesReleves = nullptr;
    QGroupBox* gbElevesR = nullptr;
    QRadioButton* rbRelVierge = nullptr;
    QRadioButton* rb1EleveReleve = nullptr;
    QRadioButton* rbAPartirDeReleves = nullptr;
    QRadioButton* rbTousLesElevesReleves = nullptr;
    QComboBox* cb1EleveReleve = nullptr;
    QComboBox* cbApartirDeReleve = nullptr;

    // "Tableaux"
    QSpinBox* cbPeriodeTab = nullptr;
    QSpinBox* edNbLigPageTab = nullptr;
    QComboBox* cbDossiersProf = nullptr;
    QComboBox* cbTableauxProf = nullptr;
    QRadioButton* rbToutLeTableau = nullptr;
    QCheckBox* cbTabSm = nullptr;
    QCheckBox* cbRangDev = nullptr;
    QRadioButton* rbCertainesColonnes = nullptr;
    QRadioButton* rbAppreciationsSeules = nullptr;
    QRadioButton* rbPortraitT = nullptr;
    QRadioButton* rbPaysageT = nullptr;

    // "Listes d'élèves"
    QRadioButton* rbClasse = nullptr;
    QRadioButton* rbRegroupement = nullptr;
    QListWidget* lbClasses = nullptr;
    QListWidget* lbRegroupements = nullptr;
    QLineEdit* edTitre = nullptr;
    QPushButton* btnFormat = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbPaysage = nullptr;
    QSpinBox* cbNbLigPage = nullptr;
    QGroupBox* gbTri = nullptr;
    QRadioButton* rbTriAlpha = nullptr;
    QRadioButton* rbTriAlphaCla = nullptr;

    // "Graphiques"
    QRadioButton* rbProf = nullptr;
    QRadioButton* rbSynth = nullptr;
    QComboBox* cbProfs = nullptr;
    QComboBox* cbSynth = nullptr;
    QSpinBox* edgraphper = nullptr;
    QPushButton* btnOptions = nullptr;
    std::array<QToolButton*, 8> BoutonsGraphiques{};
    QRadioButton* rbgraphcla = nullptr;
    QRadioButton* rbgraphSelCla = nullptr;
    QRadioButton* rbgraphTteCla = nullptr;
    QComboBox* cbgraphtab = nullptr;
    QListWidget* lbClaGraph = nullptr;
    QRadioButton* rbgraphEl = nullptr;
    QRadioButton* rbGraphApEl = nullptr;
    QRadioButton* rbgraphTousEl = nullptr;
    QComboBox* cbgraphEl = nullptr;
    QComboBox* cbgraphApEl = nullptr;

    // "Paramètres"
    QRadioButton* rbNoirEtBlanc = nullptr;
    QRadioButton* rbCouleur = nullptr;
    std::array<QRadioButton*, 5> rbGris{};
    QPushButton* pnCouleur = nullptr;
    std::array<QRadioButton*, 4> rbCouleurTexte{};
    QPushButton* pnCoulTxt = nullptr;
    QSpinBox* edMargeHaut = nullptr;
    QSpinBox* edMargeBas = nullptr;
    QSpinBox* edMargeGauche = nullptr;
    QSpinBox* edMargeDroite = nullptr;
    QSpinBox* cedyAdr = nullptr;
    QPushButton* wbxDefAdr = nullptr;
    QLineEdit* edPolice = nullptr;
    QSpinBox* edTailleApprMax = nullptr;
    QCheckBox* cbImprElSuppr = nullptr;

    // A numeric field and its up-down are one spin box; the up-downs'
    // names stand for the same widgets.
    QSpinBox* updNbCopiesB = nullptr;
    QSpinBox* updBull = nullptr;
    QSpinBox* updNbLigPageBilanCC = nullptr;
    QSpinBox* updRel = nullptr;
    QSpinBox* updNbCopiesR = nullptr;
    QSpinBox* updTab = nullptr;
    QSpinBox* updNbLigPageTab = nullptr;
    QSpinBox* udNbLigPage = nullptr;
    QSpinBox* udgraphper = nullptr;
    QSpinBox* udYAdr = nullptr;
    QSpinBox* updTailleAppr = nullptr;

    // 0 until the first show, then the pressed chart button's kind.
    int TypeGraphique = 0;
    // How the print dispatcher sizes the grids it prints: set to the
    // printer's mode by a grid run and read by a list run. It starts at the
    // printer's mode too, so a list printed before any grid keeps its
    // columns at full width.
    int ModeTaille = 1;
    // The last grid and list printers of a run.
    std::unique_ptr<TTabImpr> TabImpr;
    std::unique_ptr<TTableauImpr> TableauImpr;
    // The band colour of the lists drawn in bands, set at the first show.
    TColor CouleurBande = 0;

    // The tab chosen by the caller before it shows the dialog.
    void ChoisirOnglet(int Onglet);
    // Fills the lists and copies the settings into the controls (the show's
    // work, run by showEvent).
    void FormShow();
    // Stores the settings and writes the general settings file.
    void FormClose();
    void ActualiserControles();
    void PageControl1Change(int Onglet);

    // Hooks the caller installs: the print dispatcher's print and preview,
    // the printer set-up and the charts' options; unset, their buttons do
    // nothing. The student-list format is this folder's own dialog.
    std::function<void(bool Apercu)> LancerImpression;
    // What "Imprimer" and "Aperçu..." ask for, read from the controls.
    TDemandeImpression Demande() const;
    std::function<void()> ConfigurerImprimante;
    std::function<void()> OuvrirFormat;
    std::function<void()> OuvrirOptionsGraphiques;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    void done(int Resultat) override;

private:
    void Connecter();
    void btnImprimerClick();
    void btnApercuClick();
    void btnConfigurerClick();
    void btnFermerClick();
    void wbxAideClick();
    void ControleApparencesUpd();
    void rb1ClasseClick();
    void ComboBoxBulletinUneClasseChange();
    void rb1EleveClick();
    void rbAPartirdeClick();
    void rbBullViergeClick();
    void rb1ClasseRelevesClick();
    void ComboBoxRelevesUneClasseChange();
    void rb1EleveReleveClick();
    void rbAPartirDeRelevesClick();
    void rbToutesLesClassesRelevesClick();
    void rbgraphElClick();
    void rbGraphApElClick();
    void cbgraphtabChange();
    void rbgraphclaClick();
    void lbDossiersBulletinsClick();
    void lbDossiersRelevesClick();
    void cbProfsChange();
    void rbProfClick();
    void cbSynthChange();
    void rbSynthClick();
    void cbDossiersProfChange();
    void rbSelClassesClick();
    void rbSelClassesRelevesClick();
    void rbgraphSelClaClick();
    void rbgraphTteClaClick();
    void rbClasseClick();
    void rbRegroupementClick();
    void lbClassesClick();
    void lbRegroupementsClick();
    void bHistogrammeClick();
    void bProfilMatieresClick();
    void bRadarClick();
    void bEvoluClick();
    void bProfilEleveClasseClick();
    void bRepLivretsClick();
    void bRepNiveauxClick();
    void bRepMoyClick();
    void rbNoirEtBlancClick();
    void rbCouleurClick();
    void pnCouleurClick();
    void pnCoulTxtClick();
    void wbxDefAdrClick();
    void btnFormatClick();
    void btnOptionsClick();
    void rbPortraitBClick();
    void rbPaysageBClick();
    void rbPortraitTClick();
    void rbPaysageTClick();
    void rbPortraitClick();
    void rbPaysageClick();
    void cbSmBilanCCClick();
    void cbTabSmClick();
    void cbRangDevClick();
    void rbTriAlphaClick();
    void rbTriAlphaClaClick();
    void udNbLigPageClick();
    void updNbLigPageBilanCCClick();
    void updNbLigPageTabClick();
    void updNbCopiesBClick();
    void updNbCopiesRClick();
    void cbImprElSupprClick();
    void ElevesBulletins();
    void ElevesReleves();
    void ElevesGraphiques(bool Synthese);
    void ClassesGraphiques();
    void ViderSelection(QListWidget* Liste);

    QWidget* CreerBulletins();
    QWidget* CreerReleves();
    QWidget* CreerTableaux();
    QWidget* CreerListes();
    QWidget* CreerGraphiques();
    QWidget* CreerParametres();

    void RemplirChoixDossiers();
    void RemplirChoixClasses(const QString& Dossier, const QString& Tableau, QListWidget* ListeDossiers,
                             QComboBox* ComboDossiers, QListWidget* ListeClasses, QComboBox* ComboClasse,
                             QComboBox* ComboEleve, QComboBox* ComboAPartir, bool Synthese);
    void RemplirChoixEleves(const QString& Dossier, const QString& Tableau, bool Synthese, QComboBox* ComboAPartir,
                            QComboBox* ComboEleve);
    void RemplirChoixTableaux(const QString& Dossier, const QString& Tableau);
    void ActiverChoixEleveGraphique(bool Actif);
    void ActualiserBulletins(bool Releves);
    void ActualiserGraphiques();
    void ChoisirGraphique(int Type);
    void ChoisirCouleur(QPushButton* Panneau, bool Texte);
    void edPoliceClick();
    // What the charts window, the individual assessment and the students
    // editor, when open, choose in the dialog as it shows.
    void ChoisirSelonFenetresOuvertes();
    void ChargerParametres();
    void ChoisirTitreListe(bool Premier);

    bool premierAffichage_ = true;
    bool enRemplissage_ = false;
    bool stocke_ = false;
    // The font dialog's font: the print font until the dialog closes.
    QFont fdDefaut;
    std::vector<DelegueBandes*> bandes_;
};

// The dialog of the run, created on first use.
extern QPointer<TfmImprimer> fmImprimer;

} // namespace qv
