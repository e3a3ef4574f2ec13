#pragma once
// The restore window: a backup archive of the open data set chosen, then
// put back in place of its current copy with the progress shown. Freed when
// it closes.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace qv {

class TfmRestaurer : public QDialog
{
    Q_OBJECT

public:
    explicit TfmRestaurer(QWidget* AOwner = nullptr);

protected:
    // The backup the open dialog gives back (empty when given up).
    virtual QString ChoisirSauvegarde();

    void showEvent(QShowEvent* Evenement) override;

private:
    void FormShow();
    void btSuivantClick();
    void btRestaurerClick();
    // Closes the window. The initialisations window, whose school-year
    // loading would wait on the answer, is not part of this edition.
    void btAnnulerClick();

    QWidget* pnNom = nullptr;
    QLineEdit* edRestaurer = nullptr;
    QWidget* pnProgress = nullptr;
    QProgressBar* pbAvance = nullptr;
    QLabel* pnFin = nullptr;
    QPushButton* btSuivant = nullptr;
    QPushButton* btRestaurer = nullptr;
    QPushButton* btAnnuler = nullptr;
};

} // namespace qv
