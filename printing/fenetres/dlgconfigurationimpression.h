#pragma once
// "Configuration de l'impression": where every print of the program goes,
// one of the system's printers or "Fichier PDF", and the chosen printer's
// paper. The choice holds until the program ends.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace qv {

class TDlgConfigurationImpression : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgConfigurationImpression(QWidget* AOwner);

    QComboBox* cbImprimantes = nullptr;
    QPushButton* btnMiseEnPage = nullptr;
    QLabel* lbPdf = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    void cbImprimantesChange();
    void btnMiseEnPageClick();
    void btnOKClick();
};

} // namespace qv
