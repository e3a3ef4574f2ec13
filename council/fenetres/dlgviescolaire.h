#pragma once
// "Vie Scolaire - Absences": the absences chart of the council's period and
// the school-life officer's remark of that period (council data row 5),
// stepped through the periods and the year together with the council and
// table windows, and printed with the remark. Created on first use by the
// council window and kept; shown modally.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TZoneGraphe;

class TDlgVieScolaire : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgVieScolaire(QWidget* AOwner = nullptr);

    void FormShow();
    // The chart drawn again at the image's new size.
    void FormResize();
    void ChangerPeriode(bool Suivante);
    void edApprAbsChange();
    void bImprimerClick();
    void bFermerClick();

    QLabel* lbremRVS = nullptr;
    QLineEdit* edApprAbs = nullptr;
    TZoneGraphe* Image1 = nullptr;
    QPushButton* bPeriodePrecedente = nullptr;
    QPushButton* bPeriodeSuivante = nullptr;
    QPushButton* bImprimer = nullptr;
    QPushButton* bFermer = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
    void EnregistrerRemarque();
    void AfficherOnglet();
};

} // namespace qv
