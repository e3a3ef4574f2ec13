#pragma once
// "Imprimer": the pages a print run sends to the printer, asked once per
// run. It names the printer chosen in the printer set-up and offers no
// other, so a run never prints elsewhere than that one choice.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qv {

class TDlgPlagePages : public QDialog
{
    Q_OBJECT
public:
    // Pages Min..Max, all chosen.
    TDlgPlagePages(QWidget* AOwner, int Min, int Max);

    QLabel* lbImprimante = nullptr;
    QRadioButton* rbToutes = nullptr;
    QRadioButton* rbPages = nullptr;
    QSpinBox* edDe = nullptr;
    QSpinBox* edA = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    // The range chosen: Min..Max with "Toutes les pages".
    int De() const;
    int A() const;

private:
    int min_;
    int max_;
};

// Shows the dialog modally over the active window; false when refused.
bool DemanderPlagePages(int Min, int Max, int& De, int& A);

} // namespace qv
