#pragma once
// "Mot de passe": asks for the password of a locked folder and unlocks it
// until the folder is chosen again, or sets, changes or removes the chosen
// folder's password. The boxes show a '*' per character; nothing typed is
// ever shown or logged. A new dialog for each use.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TfmMotDePasse : public QDialog
{
    Q_OBJECT

public:
    explicit TfmMotDePasse(QWidget* AOwner = nullptr);

    QLabel* Label1 = nullptr; // "Saisie du mot de passe"
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QFrame* bvPwd2 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    // Asked for a locked folder's password (shown), rather than setting it.
    bool ModeDeverrouillage() const { return deverrouillage_; }

public slots:
    void FormShow();
    void EditChange();
    void Edit1Entree();
    void Edit2Entree();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void done(int Resultat) override;

private:
    void FormClose();
    bool deverrouillage_ = false;
    bool synthese_ = false;
};

} // namespace qv
