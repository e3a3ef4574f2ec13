#pragma once
// "Récupérer une colonne": a column of another table or synthesis, in one of
// its periods, chosen to fill the current column of the open table. The
// chosen table is read into TableauAuxiliaire; OK hands the choice to the
// table window's recovery. Created on first use, kept until the program ends.
#include <QDialog>
#include <QPointer>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class QToolButton;

namespace qv {

class TGrilleString;

class TdlgRecupererColonne : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgRecupererColonne(QWidget* AOwner = nullptr);

    // The choice the table window reads: the period tab, the row of the
    // column list (the column index, or the comments row) and the option.
    int PeriodeChoisie() const;
    int ColonneChoisie() const;
    bool AppreciationsChoisies() const;
    bool ToutesLaColonne() const;
    // The source family: synthesis folders, or teacher folders.
    bool SourceSyntheses() const { return synthese_; }

    void rbDossprofClick();
    void rbDossSynthClick();
    void lBoxDossiersClick();
    void lBoxTableauxClick();
    void TabSet1Click();
    void grColonnesClick();
    void btnOKClick();
    void btnAnnulerClick();

    QRadioButton* rbDossprof = nullptr;
    QRadioButton* rbDossSynth = nullptr;
    QLabel* lbDossiers = nullptr;
    QListWidget* lBoxDossiers = nullptr;
    QLabel* lbTableaux = nullptr;
    QListWidget* lBoxTableaux = nullptr;
    QLabel* lbColonnes = nullptr;
    TGrilleString* grColonnes = nullptr;
    QTabBar* TabSet1 = nullptr;
    QGroupBox* gbRecuperer = nullptr;
    QRadioButton* rbNoteSeul = nullptr;
    QRadioButton* rbtteCol = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;
    QToolButton* wbxVideo = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    // The push buttons' pictures.
    void FormCreate();
    void FormShow();
    // "Toute la colonne" only where it can go; otherwise the marks alone.
    void AppliquerOptions();
    void ListerDossiers(bool Synthese);
    void ViderColonnes();
    bool DossierEtTableauChoisis() const;

    bool synthese_ = false;
    bool remplissage_ = false;
};

// The dialog once the main window has created it.
extern QPointer<TdlgRecupererColonne> dlgRecupererColonne;

} // namespace qv
