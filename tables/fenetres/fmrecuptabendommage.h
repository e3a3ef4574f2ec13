#pragma once
// The damaged-table recovery window: tables (or syntheses) of the folder
// chosen in the open folder window, picked in a list and replaced by their
// copies in the school year's backup folder. Freed when it closes.
#include <QDialog>

class QLabel;
class QListWidget;

namespace qv {

class TfmRecupTabEndommage : public QDialog
{
    Q_OBJECT

public:
    explicit TfmRecupTabEndommage(QWidget* AOwner = nullptr);

    // Synthesis mode while the synthesis folders window is open.
    bool ModeSynthese() const { return synthese_; }

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormShow();
    void btnRecupClick();

    QLabel* lbTableau = nullptr;
    QListWidget* lstTableau = nullptr;
    bool synthese_ = false;
};

} // namespace qv
