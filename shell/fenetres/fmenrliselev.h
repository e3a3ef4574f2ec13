#pragma once
// "Répercussions des modifications": asks what becomes of the students'
// lines in the tables when they leave the base or their class. It only
// collects the answer; the table procedures apply it. Created anew for
// each use.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace qv {

class TfmEnrLisElev : public QDialog
{
    Q_OBJECT
public:
    // The modal results: OK pressed, or closed any other way (cancel).
    static constexpr int kResultatOK = 1;
    static constexpr int kResultatAnnuler = 2;

    explicit TfmEnrLisElev(QWidget* AOwner);

    QRadioButton* rbElevesSeuls = nullptr;
    QRadioButton* rbElevesNotes = nullptr;
    QCheckBox* cbreportNote = nullptr;
    QPushButton* Button1 = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* Event) override;
};

} // namespace qv
