#pragma once
// The data-set opening wizard, shown modally by OuvrirRegistreDonnees: the
// set chosen in the registry, its password, then where its data come from
// (this workstation, an archive on a removable medium or elsewhere). It
// closes only once a set is chosen; cancelling ends the program.
#include "platform/couleurs.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class TfmOpenProfCons : public QDialog
{
    Q_OBJECT

public:
    explicit TfmOpenProfCons(QWidget* AOwner = nullptr);

    void AfficherEtape(int Etape);
    int Etape() const { return etape_; }

    // Closing is refused (Escape, the window manager's close) until a set
    // is chosen.
    void reject() override;

protected:
    // The archive the user picks, empty when given up; the open dialog.
    virtual QString ChoisirArchive(const QString& DossierInitial);
    // The folders offered as the removable medium.
    virtual QStringList Supports() const;

    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void FormShow();
    void cbnomProfClick();
    void spSuivantClick();
    void spPrecClick();
    void edMotPasseChange();
    void spNvProfClick();
    void rbContinueClick();
    void rbautredonneesClick();
    void imgDkClick();
    void imgDDClick();
    void btnParcourirDkClick();
    void btnParcourirDDClick();
    void edMotPasseKeyDown(QKeyEvent* Evenement);
    void btnAnnulerClick();
    void ChercherFichiersDonnees(bool Disquette, bool Continuer);
    void EtapeSource();
    void Fermer();

    QLabel* lbTitre;
    QLabel* imgFleche;
    QLabel* lbNomProf;
    QLabel* lbNom;
    QComboBox* cbnomProf;
    QLabel* lbSel;
    QLabel* lbNvprof;
    QPushButton* spNvProf;
    QLabel* lbMotPasse;
    QLabel* lb3essais;
    QLabel* lbMot;
    QLineEdit* edMotPasse;
    QLabel* lbDonnees;
    QLabel* lbchoix;
    QRadioButton* rbContinue;
    QRadioButton* rbautredonnees;
    QLabel* lbcas;
    QCheckBox* imgDk;
    QLabel* lbdk;
    QLabel* pnDK;
    QPushButton* btnParcourirDk;
    QCheckBox* imgDD;
    QLabel* lbDD;
    QLabel* pnDD;
    QPushButton* btnParcourirDD;
    QPushButton* spPrec;
    QPushButton* spSuivant;
    QPushButton* btnAnnuler;

    TColor CouleurEtapeCourante = 255;
    TColor CouleurEtapeAVenir = 0x808080;
    bool PeutFermer = false;
    bool SurDisquette = false;
    int etape_ = 1;
    QString support_; // the removable medium's folder, empty when none

    // The removable medium, looked for again whenever the one known is gone
    // or none was there, so a medium plugged in meanwhile is found: one that
    // holds data files comes first. With Demander, asks for one until it
    // is there or the user cancels.
    bool TrouverSupport(bool Demander);
};

} // namespace qv
