#pragma once
// The printing notice "Imprimer", shown while a run prints; its "Annuler"
// asks the run to stop at its next page.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

namespace qv {

class TDlgImprimerTout : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgImprimerTout(QWidget* AOwner);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* btnAnnuler = nullptr;

    void btnAnnulerClick();
};

// Created on first use by the print entries and kept.
extern QPointer<TDlgImprimerTout> DlgImprimerTout;

} // namespace qv
