#pragma once
// The choice of the exam (or simulation) period the selected column of the
// table window is to be tied to, when the open table has several. Shown
// modally by the main window; freed when it closes.
#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QPushButton;

namespace qv {

class TfmAjoutExamSimul : public QDialog
{
    Q_OBJECT

public:
    explicit TfmAjoutExamSimul(QWidget* AOwner = nullptr);
    ~TfmAjoutExamSimul() override;

    // Set by the caller before showing: exams, else simulations.
    bool ModeExamen = true;

    QLabel* lbInfo = nullptr;
    QListWidget* cbListPer = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnnuler = nullptr;

    void FormShow();
    void btnOkClick();
    void btnAnnulerClick();

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
    void FormClose();
};

// The open chooser, null when none.
extern QPointer<TfmAjoutExamSimul> fmAjoutExamSimul;

} // namespace qv
