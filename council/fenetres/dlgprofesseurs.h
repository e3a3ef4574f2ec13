#pragma once
// "Répartition des notes par matière": the council view that goes through
// the subjects of the synthesis's period, with the distribution of each
// subject's marks and the teacher's comment on the class for the council's
// period (council data row 8 + subject row), which the user edits, checks,
// fetches from the teachers' grade tables and prints. Created on first use
// by the council window and kept; shown modally. The comment is stored
// before every road out of it: another subject, a period change, a print
// and closing.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

#include "platform/couleurs.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qv {

class TGrilleString;
class TMemoAppreciation;
class TZoneGraphe;

class TDlgProfesseurs : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgProfesseurs(QWidget* AOwner = nullptr);

    void FormShow();
    void FormResize();
    // Closing by any road: the colours chosen reach the settings file.
    void FormClose();
    void grProfMatClick();
    // Before the selection moves (mouse or keys): the comment is stored.
    void grProfMatMouseDown();
    void cbSmClick();
    void mApprProfChange();
    void pnElDblClick();
    void pnClaDblClick();
    void bPeriodePrecedenteClick();
    void bPeriodeSuivanteClick();
    void btnOrthoClick();
    void wbxImprimerClick();
    void btnOptionsClick();
    void wbxMajApprClick();
    void wbxFermerClick();

    // The memo's text, one line, into the council's comment of the subject.
    void EnregistrerAppreciation();
    // The subject row shown (the grid row less one).
    int Matiere() const { return matiere_; }

    // The colour dialog; tests answer it.
    std::function<std::optional<TColor>(TColor Initiale, QWidget* Parent)> ChoisirCouleur;
    // The mode-1 and mode-2 window, shown modally; tests drive it.
    std::function<void(QWidget* Fenetre)> AfficherOptions;

    TGrilleString* grProfMat = nullptr;
    TMemoAppreciation* mApprProf = nullptr;
    TZoneGraphe* imgGraphMat = nullptr;
    QFrame* pnEl = nullptr;
    QLabel* lbEl = nullptr;
    QFrame* pnCla = nullptr;
    QLabel* lbCla = nullptr;
    QCheckBox* cbSm = nullptr;
    QRadioButton* rbImprgraph = nullptr;
    QRadioButton* rbImprApprProf = nullptr;
    QPushButton* wbxImprimer = nullptr;
    QPushButton* btnOptions = nullptr;
    QPushButton* wbxMajAppr = nullptr;
    QPushButton* wbxFermer = nullptr;
    QPushButton* bPeriodePrecedente = nullptr;
    QPushButton* bPeriodeSuivante = nullptr;
    QToolButton* btnOrtho = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;
    void reject() override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;

private:
    void FormCreate();
    void RemplirGrille();
    void EtatBoutons();
    // The chart and the comment of grid row Ligne (a subject row from 1).
    void AfficherMatiere(int Ligne);
    void ChangerPeriode(int Pas);
    void Colorer(QFrame* Panneau, TColor Couleur);
    void OuvrirOptions(int Mode);
    void ImprimerGrille();
    int matiere_ = 0;
    bool avecNotes_ = false;
};

} // namespace qv
