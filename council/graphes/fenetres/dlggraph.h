#pragma once
// The charts window "Graphique": one of the eight chart kinds for the table
// open in the table window (TableauOuvert) and its current period, with the
// legend panel on its left whose swatches change the chart colours, the
// previous and next students of the table window's names grid for the
// student kinds, and the print dialog on the matching chart kind. Created
// on first use by the main window's chart commands and kept; shown
// modally. What it shows is decided by the chart unit
// (council/graphes/graphechoisi.h); closing it writes the general settings.
#include "council/graphes/graphechoisi.h"
#include "platform/couleurs.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QToolButton;

namespace qv {

class TDlgGraph : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgGraph(QWidget* AOwner = nullptr);
    ~TDlgGraph() override;

    // The size the charts are drawn at until the window has its own (the
    // main window's client area).
    void DefinirTailleImage(const QSize& Taille);
    // Redraws for TypeGraphe; shows the window modally when it is hidden.
    void AfficherGraphe();

    void cbAffLegendeClick();
    void cbaffPeriodeClick();
    void udDisqueClick();
    void rbBarreClick();
    void rbHistClick();
    void bSuivantClick();
    void bPrecedentClick();
    void bImprimerClick();
    // The options dialog, then a redraw.
    void OptionsClick();
    void FormShow();
    void FormActivate();
    // Closing, by any road, writes the general settings.
    void done(int Resultat) override;

    // A swatch double-clicked: the colour dialog, then the stored colour.
    void PastilleDblClick(QFrame* Pastille);

    // Chart kind 1..8, the student charts' title and row, the class charts' title.
    int TypeGraphe = 1;
    QString TitreEleve;
    QString TitreClasse;
    int LigneEleve = 0;

    // The colour dialog (full-open); tests answer it.
    std::function<std::optional<TColor>(TColor Initiale, QWidget* Parent)> ChoisirCouleur;

    // What the image shows, as last drawn.
    const QImage& ImageGraphe() const { return image_; }

    QToolBar* ToolBar1 = nullptr;
    QToolButton* bImprimer = nullptr;
    QToolButton* bPrecedent = nullptr;
    QToolButton* bSuivant = nullptr;
    QCheckBox* cbAffLegende = nullptr;
    QCheckBox* cbaffPeriode = nullptr;
    QFrame* pnImage = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* pnlegende = nullptr;
    QGroupBox* gbLegende = nullptr;
    QLabel* lbMoyG = nullptr;
    QLabel* lbClaMoy = nullptr;
    QLabel* pnClaMoy = nullptr;
    QLabel* lbElMoy = nullptr;
    QLabel* pnElMoy = nullptr;
    QLabel* lbEl = nullptr;
    QFrame* pnEl = nullptr;
    QLabel* lbCla = nullptr;
    QFrame* pnCla = nullptr;
    QLabel* lbNotes = nullptr;
    QFrame* pnNotes = nullptr;
    QLabel* lbDisque = nullptr;
    QFrame* pnCoulDisque = nullptr;
    QLineEdit* edDisque = nullptr;
    QSpinBox* udDisque = nullptr;
    QRadioButton* rbBarre = nullptr;
    QRadioButton* rbHist = nullptr;
    QLabel* lbNiveaux = nullptr;
    // Rows 0..5 lbnivA/pnCoulNivA/pnNivA .. lbnivE, rows 6..9 lbper7 .. lbPer10.
    std::array<QLabel*, 10> LibellesLignes{};
    std::array<QFrame*, 10> CouleursLignes{};
    std::array<QLabel*, 10> TextesLignes{};

protected:
    void showEvent(QShowEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    bool event(QEvent* Evenement) override;

private:
    void CreerComposants();
    void AppliquerLegende();
    void Redessiner();
    void DeplacerEleve(int Pas);
    static void Colorer(QFrame* Pastille, TColor Couleur);
    static TColor CouleurDe(const QFrame* Pastille);

    TEtatLegendeGraphe legende_;
    QImage image_;
    QSize tailleImage_;
};

// The window, created on first use by the main window's chart commands.
extern TDlgGraph* DlgGraph;

} // namespace qv
