#pragma once
// "Saisir les appréciations générales": the general comments of a class
// synthesis, student by student and period by period (the council's
// observation, the behaviour within the school, the school-life remark and
// the road-safety certificate), with the student's averages and a recap of
// his marks and of each teacher's comment from the teachers' own tables.
// It follows the student and period of the table window and writes into
// the open synthesis; the table window saves the file. It frees itself when
// closed.
#include "council/fenetres/saisieappreciations.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QTabBar;
class QToolButton;

namespace qv {

class TGrilleString;
class TMemoAppreciation;
class TdlgAppr;

class TfmApprBull : public TSaisieAppreciations
{
    Q_OBJECT

public:
    explicit TfmApprBull(QWidget* AOwner = nullptr);

    void FormShow() override;
    void FormResize() override;
    void TabControl1Changing();
    void TabControl1Change();
    void Memo1Change();
    void Memo2Change();
    void mVieScolaireChange();
    void cbAssrElClick();
    void Memo1Enter();
    void Memo1Click();
    void Memo2Enter();
    void Memo2Click();
    // Ctrl+A adds to the bank, Ctrl+B chooses from it (Memo1KeyDown also
    // serves the school-life remark).
    bool Memo1KeyDown(QKeyEvent* Touche);
    bool Memo2KeyDown(QKeyEvent* Touche);
    void sbtnBanqApprClick();
    void sbtnAjoutApprClick();
    void spdBQApprClick();
    void btnOrthoClick();
    void RemplirRecapitulatif(int Periode, int Ligne);
    void PlacerBoutonsBanque();

    QTabBar* TabControl1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lbObservation = nullptr;
    QLabel* lbComportement = nullptr;
    TMemoAppreciation* Memo1 = nullptr;
    TMemoAppreciation* Memo2 = nullptr;
    TMemoAppreciation* mVieScolaire = nullptr;
    QCheckBox* cbAssrEl = nullptr;
    QLabel* lbRecap = nullptr;
    TGrilleString* strgRecapbull = nullptr;
    QToolButton* spdBQAppr = nullptr;
    QLabel* lbBQAppr = nullptr;
    QToolButton* sbtnBanqAppr = nullptr;
    QToolButton* sbtnAjoutAppr = nullptr;
    QToolButton* btnOrtho = nullptr;

    // The bank commands serve Memo1, else Memo2.
    bool CibleMemo1 = true;
    QPointer<TdlgAppr> dlgAppr;

protected:
    QList<TMemoAppreciation*> Parties() const override;
    QTabBar* Onglets() const override;
    QGroupBox* GroupeEleve() const override;
    // The road-safety mark and the recap.
    void AfficherSuite(TGrilleTableau& Tableau, int Periode, int Ligne) override;
    void RangerSuite(TGrilleTableau& Tableau, int Periode, int Ligne) override;

private:
    void FormCreate();
    // Text wrapped for recap row Ligne: at most three lines, and the row's
    // height.
    void DecouperEnLignes(int Ligne, const QString& Texte);
};

extern QPointer<TfmApprBull> fmApprBull;

} // namespace qv
