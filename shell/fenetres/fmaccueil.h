#pragma once
// The splash window shown while the main window is created.
#include <QWidget>

namespace qv {

class TfmAccueil : public QWidget
{
    Q_OBJECT

public:
    explicit TfmAccueil(QWidget* AOwner = nullptr);

protected:
    void paintEvent(QPaintEvent* Evenement) override;
};

} // namespace qv
