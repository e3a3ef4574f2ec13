#pragma once
// "Saisir une appréciation": a teacher's comment on each student of the
// open grade table, period by period, in three frames, and the teacher's
// comment on the class for the period. It follows the student and period
// of the table window and writes into the open document; the table window
// saves the file. Created by the main window's comment command for a table
// that is no class synthesis; it frees itself when closed.
#include "council/fenetres/saisieappreciations.h"

#include <QPointer>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QTabBar;
class QToolButton;
class QWidget;

namespace qv {

class TMemoAppreciation;
class TdlgAppr;

class TdlgAppreciations : public TSaisieAppreciations
{
    Q_OBJECT

public:
    explicit TdlgAppreciations(QWidget* AOwner = nullptr);

    void FormShow() override;
    // Stores the student shown; the tab change is always allowed.
    void tbApprProfChanging();
    void tbApprProfChange();
    void Memo1Change();
    void Memo1Enter();
    void Memo2Enter();
    void Memo3Enter();
    void mApprClaEnter();
    // Ctrl+A and Ctrl+B in the four memos: the add and bank commands, when
    // their buttons are enabled.
    bool Memo1KeyDown(QKeyEvent* Touche);
    void sbtnBanqAppr1Click();
    void sbtnAjoutAppr1Click();
    void spdApprClick();
    void btnOrthoClick();

    QTabBar* tbApprProf = nullptr;
    QWidget* pnfond = nullptr;
    QGroupBox* gbApprEl = nullptr;
    QGroupBox* gbApprCla = nullptr;
    TMemoAppreciation* Memo1 = nullptr;
    TMemoAppreciation* Memo2 = nullptr;
    TMemoAppreciation* Memo3 = nullptr;
    TMemoAppreciation* mApprCla = nullptr;
    QToolButton* sbtnBanqAppr1 = nullptr;
    QToolButton* sbtnAjoutAppr1 = nullptr;
    QLabel* imgattention = nullptr;
    QLabel* lbinfoAppr1 = nullptr;
    QLabel* lbinfoAppr2 = nullptr;
    QToolButton* spdAppr = nullptr;
    QLabel* Label6 = nullptr;
    QToolButton* btnOrtho = nullptr;
    QLabel* Label7 = nullptr;

    QPointer<TdlgAppr> dlgAppr;

protected:
    QList<TMemoAppreciation*> Parties() const override;
    QTabBar* Onglets() const override;
    QGroupBox* GroupeEleve() const override;
    // The period lock and the class comment of the period.
    void AfficherSuite(TGrilleTableau& Tableau, int Periode, int Ligne) override;
    void RangerSuite(TGrilleTableau& Tableau, int Periode, int Ligne) override;

private:
    void FormCreate();
    // The bank buttons beside Memo, in its group.
    void PlacerBoutonsBanque(TMemoAppreciation* Memo);
    // The memo the bank buttons serve and its list (1..4); null when none.
    TMemoAppreciation* Cible(int& Liste) const;
};

extern QPointer<TdlgAppreciations> dlgAppreciations;

} // namespace qv
