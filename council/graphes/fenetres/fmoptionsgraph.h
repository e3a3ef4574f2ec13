#pragma once
// "Options des graphiques": the chart options of the settings (legend,
// earlier periods, sub-subjects, the star diagram's disk, the evolution as
// bars, hatching, print orientation). Opened by the print dialog's
// "Options..." through the window services; created on first use and kept.
// OK stores the seven options and writes the general settings; Annuler
// stores nothing.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qv {

class TfmoptionsGraph : public QDialog
{
    Q_OBJECT

public:
    explicit TfmoptionsGraph(QWidget* AOwner = nullptr);

    void FormShow();
    void btnOkClick();
    void btnannulerClick();
    void btnCouleursClick();

    QCheckBox* cbLegende = nullptr;
    QCheckBox* cbPerprec = nullptr;
    QCheckBox* cbSmGraph = nullptr;
    QLabel* lbDisque = nullptr;
    QLineEdit* edDisque = nullptr;
    QSpinBox* udDisque = nullptr;
    QLabel* lbEvolu = nullptr;
    QRadioButton* rbHist = nullptr;
    QRadioButton* rbBarre = nullptr;
    QCheckBox* cbHachureREpMoy = nullptr;
    QRadioButton* rbPortraitG = nullptr;
    QRadioButton* rbPaysageG = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;
    QPushButton* btnCouleurs = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;
};

} // namespace qv
