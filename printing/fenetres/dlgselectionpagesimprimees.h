#pragma once
// "Impression des bulletins sur 2 pages A4": which page of a two-page
// report card to print. The dispatcher reads the buttons once it closes.
#include <QDialog>
#include <QPointer>

class QRadioButton;
class QPushButton;

namespace qv {

class TDlgSelectionPagesImprimees : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgSelectionPagesImprimees(QWidget* AOwner);

    QRadioButton* RadioButton1 = nullptr; // "Les deux pages"
    QRadioButton* RadioButton2 = nullptr; // "Seulement la première page"
    QRadioButton* RadioButton3 = nullptr; // "Seulement la seconde page"
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;
};

// Created on first use with the print dialog as owner, and kept.
extern QPointer<TDlgSelectionPagesImprimees> DlgSelectionPagesImprimees;

} // namespace qv
