#pragma once
// The table options window: display and computation settings of the table
// open in the table window (ranks, grey rows, neutralised marks, frozen
// titles, detailed year, exams in the year, removed students, the comments
// check, the exam colour, the level thresholds and the precision), and in
// university mode the coefficient cases of a recap table. Created by the
// main window's Options command, shown modally, freed when it closes.
#include "platform/couleurs.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace qv {

class TEditAssocie2;
class TGrilleString;
class TGrilleTableau;

class TfmOptionTab : public QDialog
{
    Q_OBJECT

public:
    explicit TfmOptionTab(QWidget* AOwner = nullptr);
    ~TfmOptionTab() override;

    void FormShow();
    // OK: stores the settings, redoes the neutralised marks and redraws.
    void Button1Click();
    void btnannulerClick();
    void udSeuilAClick();
    void chkbSeuilsParDefautClick();
    void pnCoulExamClick();
    void cbCoulDefClick();
    void pcOptionsChange();

    // ---- Coefficients page ----
    void InitialiserCasCalcul(TGrilleTableau& Tableau);
    void RemplirTableauCoefficients(TGrilleTableau& Tableau);
    int CompterColonnesCalcul(TGrilleTableau& Tableau);
    int IdLienColonneCalcul(int k);
    void grCoeffDblClick();
    void grCoeffClick();
    // True when the key is used up.
    bool grCoeffKeyDown(int Touche);
    bool edTitreKeyDown(int Touche);
    void FermerEditeurCoefficient(bool Annuler);
    void btnEnregistrerClick();
    void btnIdemCoefficientsClick();

    // The colour dialog; tests put their own choice here (none: cancelled).
    std::function<std::optional<TColor>(TColor Initiale, QWidget* Parent)> ChoisirCouleur;

    // ---- Controls ----
    QTabWidget* pcOptions = nullptr;
    QWidget* tsAffichage = nullptr;
    QWidget* tsCoefficients = nullptr;
    QCheckBox* chkbAfficherRangs = nullptr;
    QCheckBox* cbGriserLignes = nullptr;
    QCheckBox* cbNeutraliser = nullptr;
    QCheckBox* cbFigerTitres = nullptr;
    QCheckBox* chkbAfficherAnneeDetaillee = nullptr;
    QCheckBox* cbAjoutExamdsAnnee = nullptr;
    QCheckBox* cbMasqElSuppr = nullptr;
    QCheckBox* cbActiverControleAppr = nullptr;
    QLabel* lbCoulExam = nullptr;
    QFrame* pnCoulExam = nullptr;
    QCheckBox* cbCoulDef = nullptr;
    std::array<QSpinBox*, 6> edSeuils{};
    QCheckBox* chkbSeuilsParDefaut = nullptr;
    std::array<QRadioButton*, 5> rbArrondi{};
    QPushButton* Button1 = nullptr;
    QPushButton* btnannuler = nullptr;
    QToolButton* wbxAide = nullptr;
    QToolButton* wbxvideo = nullptr;
    QMenu* mnVideos = nullptr;
    QPushButton* btnIdem = nullptr;

    QCheckBox* cbCalMoy = nullptr;
    TGrilleString* grtitreMat = nullptr;
    TGrilleString* grCoeff = nullptr;
    TEditAssocie2* edTitre = nullptr;
    QPushButton* btnEnregistrer = nullptr;
    QPushButton* btnIdemCoefficients = nullptr;
    QProgressBar* gexport = nullptr;
    QLabel* lbExport = nullptr;

    QString TexteCoefficientInitial;
    QPixmap BitmapGris;

    TColor CouleurPanneau() const { return couleurPanneau_; }

protected:
    void showEvent(QShowEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void CreerPageAffichage();
    void CreerPageCoefficients();
    void DefinirCouleurPanneau(TColor Couleur);
    std::array<QString, 6> TextesSeuils() const;
    bool CelluleGrisee(int Col, int Row) const;

    TColor couleurPanneau_ = 0;
    int colonneEditee_ = 0;
    int ligneEditee_ = 0;
    bool remplissage_ = false;
};

// The options window while it exists.
extern QPointer<TfmOptionTab> fmOptionTab;

} // namespace qv
