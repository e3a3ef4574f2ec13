#pragma once
// "Renommer": a new name for the selected table of the teacher-folder
// window, or synthesis of the synthesis-folder window. Only the folder's
// table list changes. Freed when it closes.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class TfmRenommer : public QDialog
{
    Q_OBJECT

public:
    explicit TfmRenommer(QWidget* AOwner = nullptr);

    QLabel* lbAncNom = nullptr;
    QLabel* lbNouvNom = nullptr;
    QLineEdit* edAncNom = nullptr;
    QLineEdit* edNouvNom = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    // 0 a teacher's table, 1 a synthesis.
    int Genre() const { return genre_; }

public slots:
    void FormShow();
    void FormClose();
    void ListBox1Click();
    void edNouvNomChange();
    void edNouvNomEntree();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;

private:
    int genre_ = 0;
};

extern QPointer<TfmRenommer> fmRenommer;

} // namespace qv
