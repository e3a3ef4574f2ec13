#pragma once
// "Format des listes élèves": the columns and layout of printed student
// lists, stored in the settings.
#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace qv {

class TfmFormatEleves : public QDialog
{
    Q_OBJECT
public:
    // Frees itself when closed.
    explicit TfmFormatEleves(QWidget* AOwner);

    QGroupBox* gbEleves = nullptr;
    QGroupBox* gbResponsable1 = nullptr;
    QGroupBox* gbResponsable2 = nullptr;
    // One per list column, in the order of Options.ColonnesListe.
    std::array<QCheckBox*, 32> Cases{};
    QSpinBox* cbNbLigVide = nullptr;
    QSpinBox* cbNbColVide = nullptr;
    QCheckBox* mpNumeroterColonnes = nullptr;
    QCheckBox* cbGriserLignes = nullptr;
    QCheckBox* cbTtAfficher = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    void cbTtAfficherClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* Event) override;
};

// The window while it is shown.
extern QPointer<TfmFormatEleves> fmFormatEleves;

// Shows the dialog modally over AOwner, made anew when none is open: it
// frees itself when it closes, so no caller may hold it by value.
void AfficherFormatEleves(QWidget* AOwner);

} // namespace qv
