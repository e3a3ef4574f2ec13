#pragma once
// "Bilan individuel": the council goes through the students one by one. For
// the student selected in the table window it shows one of five charts with
// its legend, the council's observation and behaviour, the synthesis, exam
// and orientation opinions with the free orientation text, and the
// road-safety certificate; it moves to the previous or next student in the
// order chosen in the council window, and across the periods, and before
// every move stores the student into the council data and writes the
// council file and the synthesis file. A main teacher without the right to
// enter the syntheses sees everything read-only and writes nothing. Created
// by the council window on first use and kept.
#include "council/bilanindividuel.h"
#include "platform/couleurs.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabBar;
class QToolButton;
class QPushButton;

namespace qv {

class TMemoAppreciation;
class TdlgAppr;

class TDlgBilanIndividuel : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgBilanIndividuel(QWidget* AOwner = nullptr);

    void FormShow();
    void TabControl1Change();
    void bPrecedentClick();
    void bSuivantClick();
    void bHistogrammeClick();
    void bProfilMatieresClick();
    void bRadarClick();
    void bevolutionClick();
    void bProfilEleveClasseClick();
    void edAsyntheseClick();
    void edaexamenClick();
    void edAOrientationClick();
    void cbAssrElClick();
    void mobservationsChange();
    void mComportementChange();
    void mobservationsClick();
    void mComportementClick();
    bool mobservationsKeyDown(QKeyEvent* Touche);
    bool mComportementKeyDown(QKeyEvent* Touche);
    void sbtnBanqApprClick();
    void sbtnAjoutApprClick();
    void btnOrthoClick();
    void bPhotoClick();
    void sbBullElClick();
    void bImprimerClick();
    void btQuitterClick();
    void udDisqueClick();
    void cbAffperPrecClick();
    void rbBarreClick();
    void rbHistClick();

    void AfficherBilanEleve();
    // Stores what was typed for the student shown, found by his id, at the
    // period he was shown for, then writes the council and synthesis files;
    // false when a file could not be written (reported). Nothing is stored
    // once the table window holds another table than the synthesis the
    // window was shown on.
    bool EnregistrerBilanEleve();
    // The council, beside which the window is shown without waiting,
    // changed its tab, its order or its student: the window shows the
    // table window's student and period.
    void SuivreConseil();
    // The council saves, prints or closes: what was typed is put into the
    // council data, which is marked changed, and no file is written, so
    // that the council's own save or question decides. True when what was
    // put there changes the synthesis (its observation, behaviour or
    // road-safety mark), which the council then has to save as well.
    bool RangerDansConseil();
    void ActualiserGraphique();
    void ActualiserLegende();
    void ActualiserCouleursPeriodes();
    void PlacerBoutonsBanque();

    // The colour dialog; tests answer it.
    std::function<std::optional<TColor>(TColor Initiale, QWidget* Parent)> ChoisirCouleur;

    QTabBar* TabControl1 = nullptr;
    QLabel* imgGraph = nullptr;
    QCheckBox* cbAffperPrec = nullptr;
    QLabel* lbEl = nullptr;
    QFrame* pnEl = nullptr;
    QLabel* lbElMoy = nullptr;
    QLabel* lbCla = nullptr;
    QFrame* pnCla = nullptr;
    QLabel* lbClaMoy = nullptr;
    QLabel* lbNotes = nullptr;
    QFrame* pnNotes = nullptr;
    QLabel* lbDisque = nullptr;
    QFrame* pnCoulDisque = nullptr;
    QLineEdit* edDisque = nullptr;
    QSpinBox* udDisque = nullptr;
    QRadioButton* rbBarre = nullptr;
    QRadioButton* rbHist = nullptr;
    // The period keys 1..4 (pnCoul1 .. pnCoul4) and their captions.
    std::array<QFrame*, 4> pnCoul{};
    std::array<QLabel*, 4> lbCoul{};
    QLabel* lbObservation = nullptr;
    TMemoAppreciation* mobservations = nullptr;
    QLabel* lbComportement = nullptr;
    TMemoAppreciation* mComportement = nullptr;
    QToolButton* sbtnBanqAppr = nullptr;
    QToolButton* sbtnAjoutAppr = nullptr;
    QToolButton* btnOrtho = nullptr;
    QLabel* lbSynthese = nullptr;
    QComboBox* edAsynthese = nullptr;
    QLabel* lbExamen = nullptr;
    QComboBox* edaexamen = nullptr;
    QLabel* lbOrientation = nullptr;
    QComboBox* edAOrientation = nullptr;
    QLineEdit* edAorientation2 = nullptr;
    QCheckBox* cbAssrEl = nullptr;
    QGroupBox* gbEleve = nullptr;
    QToolButton* bPhoto = nullptr;
    QPushButton* bPrecedent = nullptr;
    QPushButton* bsuivant = nullptr;
    QToolButton* sbBullEl = nullptr;
    QGroupBox* gbGraphique = nullptr;
    QToolButton* bRadar = nullptr;
    QToolButton* bProfilMatieres = nullptr;
    QToolButton* bProfilEleveClasse = nullptr;
    QToolButton* bHistogramme = nullptr;
    QToolButton* bevolution = nullptr;
    QPushButton* btQuitter = nullptr;
    QPushButton* bimprimer = nullptr;

    // The bank buttons serve the observation memo, else the behaviour memo.
    bool CibleObservations = true;
    // A colour or the disk radius changed since the window was shown.
    bool CouleursModifiees = false;
    QPointer<TdlgAppr> dlgAppr;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void CreerComposants();
    void ChoisirGraphique(int Type);
    void Deplacer(bool Suivant);
    void Modifier();
    void PastilleDblClick(QFrame* Pastille);
    // The photo window on the current student, or closed when the photo
    // button is up.
    void PlacerPhoto();
    bool Modifiable() const;
    // The table window still holds the synthesis the window was shown on.
    bool SurSaSynthese() const;
    TSaisieBilan Saisie() const;
    // The row of the student shown, where the table has it now.
    int LigneAffichee() const;
    bool affichage_ = false;
    // The student shown (his id), the synthesis period and the synthesis
    // (its path) he was shown for, and what the window showed for him.
    std::optional<int> idEleve_;
    int periode_ = -1;
    QString synthese_;
    TSaisieBilan affiche_;
};

extern QPointer<TDlgBilanIndividuel> DlgBilanIndividuel;

} // namespace qv
