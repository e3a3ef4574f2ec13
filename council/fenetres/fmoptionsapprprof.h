#pragma once
// The small window of the teachers' comments view with one page per mode:
// mode 1 ("Options...") sets how the class-wide comments print, mode 2
// ("Mise à jour...") fetches the teachers' class comments of the council's
// period from their grade tables. Created for each use, freed on closing.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace qv {

class TfmoptionsApprProf : public QDialog
{
    Q_OBJECT

public:
    // Mode 1 or 2, read when the window shows.
    explicit TfmoptionsApprProf(QWidget* AOwner, int Mode);

    void FormShow();
    void btnOkClick();
    void btnannulerClick();
    void rbTtesClick();
    // The window is freed once closed.
    void FormClose();

    int Mode = 1;

    QStackedWidget* Pages = nullptr;
    QWidget* tsOptions = nullptr;
    QWidget* tsMajAppr = nullptr;
    QLineEdit* edTitreApprProf = nullptr;
    // The edit box and its up-down control in one.
    QSpinBox* udNbLigPage = nullptr;
    QCheckBox* cbDateCC = nullptr;
    QCheckBox* cbDeleguesResp = nullptr;
    QCheckBox* cbDeleguesEl = nullptr;
    QCheckBox* cbRespVs = nullptr;
    QLabel* lbMaj = nullptr;
    QRadioButton* rbTtes = nullptr;
    QRadioButton* rbMatVides = nullptr;
    QRadioButton* rbApprSaisie = nullptr;
    QLabel* lbSuiteTtes = nullptr;
    QLabel* lbSuiteApprSaisie = nullptr;
    QCheckBox* cb1SeuleAppr = nullptr;
    QProgressBar* pbMaj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;

private:
    void FormCreate();
    void MettreAJour();
};

} // namespace qv
