#pragma once
// "Nouveau tableau récapitulatif": the name of a new recap table of the
// current teacher folder and the tables it gathers; OK builds it into the
// open-table document, registers and saves it, and the teacher-folder
// window reads its folder again. Freed when it closes.
#include <QDialog>
#include <QPointer>
#include <QStyle>

#include "platform/couleurs.h"

class QLabel;
class QPainter;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class TfmNvTabRecap : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNvTabRecap(QWidget* AOwner = nullptr);
    ~TfmNvTabRecap() override;

    // The recap table from the selected sources, in list order.
    // The number of sources taken, 0 when none could be; -1 when the recap
    // could not be saved (the failure is reported).
    int ConstruireRecap();

    QLineEdit* edNomTabRecap = nullptr;
    QLabel* lbTableau = nullptr;
    QLabel* lbTestNom = nullptr;
    QLabel* lbListeTab = nullptr;
    QListWidget* LbxTableaux = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void edNomTabRecapChange();
    void LbxTableauxClick();
    void btnOKClick();
    void btnAnnulerClick();
    void wbxAideClick();

public:
    // One item of the list, in the folder windows' bands.
    void LbxTableauxDrawItem(QPainter& Peintre, int Index, const QRect& Rect, QStyle::State Etat) const;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;

private:
    int NombreSelectionnes() const;
    // The typed name as the folder would take it, silently.
    bool NomAccepte() const;

    TColor couleurBande_ = 0;
};

extern QPointer<TfmNvTabRecap> fmNvTabRecap;

} // namespace qv
