#pragma once
// The parents' or the students' remarks of the council, one line per
// normal period (rows 6 and 7 of the council data). The council window
// sets the caption and ModeRemarquesParents before showing it; the lines
// are built anew at each showing and the remarks are stored only by
// "&Fermer".
#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TDlgParents : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgParents(QWidget* AOwner = nullptr);

    void FormShow();
    void bFermerClick();

    QPushButton* bFermer = nullptr;
    // The pairs of the current showing, period by period.
    QList<QLabel*> Libelles;
    QList<QLineEdit*> Remarques;

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
};

} // namespace qv
