#pragma once
// The exam-period insertion window: the syntheses of the current synthesis
// folder, picked in a list, receive a named exam period, and so do the
// teacher tables their columns are linked to. Created on first use by the
// main window and kept until the program ends.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace qv {

class TGrilleTableau;

class TfmInsertExamen : public QDialog
{
    Q_OBJECT

public:
    explicit TfmInsertExamen(QWidget* AOwner = nullptr);

    // The insertion into one teacher table: added, recomputed and saved.
    static bool InsererPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom);

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
    void FormShow();
    void edNomExamenChange();
    void NomsSynthesesClick();
    void btnOkClick();
    void ActualiserOk();

    QListWidget* NomsSyntheses = nullptr;
    QLineEdit* edNomExamen = nullptr;
    QLabel* lbNomExamen = nullptr;
    QProgressBar* Jauge = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnnuler = nullptr;
    // Emptying a refused name changes the edit again.
    bool controleEnCours_ = false;
};

} // namespace qv
