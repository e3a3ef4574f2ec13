#pragma once
// The choice of a student of the base to insert into the open table. The
// table window owns it and keeps it between requests until a student is
// inserted.
#include <QDialog>

class QListWidget;
class QPushButton;

namespace qv {

class TfmInsererEleve : public QDialog
{
    Q_OBJECT

public:
    explicit TfmInsererEleve(QWidget* AOwner = nullptr);

    QListWidget* lbEleves = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAnnuler = nullptr;

    void FormShow();
    void lbElevesClick();
    // The chosen line, empty when none.
    QString LigneChoisie() const;

protected:
    void showEvent(QShowEvent* Evenement) override;
};

} // namespace qv
