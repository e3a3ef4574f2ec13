#pragma once
// The about box: the program's name and version; F10 shows the internal
// version number.
#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {

class TfmAboutKT : public QDialog
{
    Q_OBJECT

public:
    explicit TfmAboutKT(QWidget* AOwner = nullptr);

    QLabel* lbVersionInterne = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Evenement) override;
};

} // namespace qv
