#pragma once
// The class council window: one tab per normal period of the synthesis open
// in the table window and one for the year, the council date and the
// delegates, the class-wide views, the way to each student, and the save
// of the council file, with the synthesis when the individual assessment
// beside it handed over what the synthesis file holds. It works on the program's one council (Vurorer,
// council/globalesvurorer.h) and keeps the table window on the tab's
// period, so every view of the council shows that period. Created once by
// the main window and shown modally for each council.
#include "platform/fenetres/champlimite.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QToolButton;

namespace qv {

class TDlgParents;
class TDlgProfesseurs;
class TDlgVieScolaire;

class TDlgVurorer : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgVurorer(QWidget* AOwner = nullptr);

    // ---- Handlers ----
    void FormShow();
    void FormActivate();
    // True when the window may close: the question on unsaved changes.
    bool FormCloseQuery();
    // Leaving the tab shown (Qt's tab bar tells only after the change: the
    // window stores the tab it showed before it shows the new one).
    void TabControl1Changing();
    void TabControl1Change();
    void dtpDateChange();
    void edParent1Change();
    void edParent2Change();
    void edEleve1Change();
    void edEleve2Change();
    void bProfesseursClick();
    void bRVSClick();
    void bParentsClick();
    void bElevesClick();
    void bAvisClick();
    void bExamenClick();
    void btnavisSynthClick();
    void bAlphaClick();
    void bCroissantClick();
    void bDedroissantClick();
    void ListBox1Click();
    void bRadarClick();
    void bProfilMatieresClick();
    void bProfilEleveClasseClick();
    void bHistogrammeClick();
    void bEvolutionClick();
    void bEnregistrerClick();
    void bImprimerClick();
    void btQuitterClick();

    // The council's column of the tab shown (the year tab: the number of
    // normal periods).
    int Colonne() const;
    // The council's views step through the periods here: the tab Onglet,
    // with the table window and the synthesis on its period.
    void ChangerOnglet(int Onglet);

    // ---- Controls ----
    QTabBar* TabControl1 = nullptr;
    QDateEdit* dtpDate = nullptr;
    QLineEdit* edPP = nullptr;
    QLineEdit* edResp = nullptr;
    QGroupBox* gbClasse = nullptr;
    QPushButton* bProfesseurs = nullptr;
    QPushButton* bRVS = nullptr;
    QPushButton* bParents = nullptr;
    QPushButton* bEleves = nullptr;
    QGroupBox* gbConclusions = nullptr;
    QPushButton* bAvis = nullptr;
    QPushButton* bExamen = nullptr;
    QPushButton* btnavisSynth = nullptr;
    QGroupBox* gbEleves = nullptr;
    QPushButton* bAlpha = nullptr;
    QPushButton* bCroissant = nullptr;
    QPushButton* bDedroissant = nullptr;
    QListWidget* ListBox1 = nullptr;
    QButtonGroup* grGraphiques = nullptr;
    QToolButton* bRadar = nullptr;
    QToolButton* bProfilMatieres = nullptr;
    QToolButton* bProfilEleveClasse = nullptr;
    QToolButton* bHistogramme = nullptr;
    QToolButton* bEvolution = nullptr;
    TChampLimite* edParent1 = nullptr;
    TChampLimite* edParent2 = nullptr;
    TChampLimite* edEleve1 = nullptr;
    TChampLimite* edEleve2 = nullptr;
    QPushButton* bEnregistrer = nullptr;
    QPushButton* bImprimer = nullptr;
    QPushButton* btQuitter = nullptr;

    QPointer<TDlgParents> DlgParents;
    QPointer<TDlgProfesseurs> DlgProfesseurs;
    QPointer<TDlgVieScolaire> DlgVieScolaire;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    void reject() override;
    // The student list's keys: Return or Space chooses the student under
    // the caret, as a click does.
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void FormCreate();
    // Writes the council file, and the synthesis when the assessment handed
    // it something since it was last saved here; throws ErreurFichierBase
    // when the council file cannot be written (the synthesis is then left).
    void Enregistrer();
    // The assessment beside hands over what it holds.
    void RangerBilan();
    // The table window shows the period of the tab and selects names-grid
    // row Ligne (-1: leaves it), then the individual assessment opens:
    // modally from the order buttons, without waiting from the list.
    void AllerEleve(int Ligne, uint8_t Ordre, bool Modal = true);
    void AfficherRemarques(bool Parents);
    void AfficherBilanAvis(int Type);
    void AppuyerBoutonGraphique();
    // The window fills its fields: their changes are not the user's. Set
    // only through a QScopedValueRollback, so a fill inside another gives
    // back the outer one's value.
    bool remplissage_ = false;
    int ongletAffiche_ = -1;
    // The assessment handed over what the synthesis file holds (observation,
    // behaviour, road-safety mark) and the synthesis was not saved since.
    bool syntheseAEnregistrer_ = false;
};

extern QPointer<TDlgVurorer> DlgVurorer;

} // namespace qv
