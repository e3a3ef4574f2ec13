#pragma once
// "Préférences": the tool bars shown, the start-up window, a few display
// options, the colours of the lists and grids and the 38 chart colours,
// all fields of Options; OK writes the general settings file and lays the
// tool bars out again. Created on first use and kept until the program
// ends; its controls are loaded from the settings at each showing.
#include <QDialog>
#include <QPointer>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace qv {

class TGrilleCouleurs;
class TPanneauCouleur;

class TfmPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit TfmPreferences(QWidget* AOwner = nullptr);

    QTabWidget* pcPreferences = nullptr;
    // "Options"
    QCheckBox* cbStandard = nullptr;
    QCheckBox* cbBases = nullptr;
    QCheckBox* cbDivers = nullptr;
    QCheckBox* cbGraphiques = nullptr;
    QCheckBox* cbOutils = nullptr;
    QRadioButton* rbAucune = nullptr;
    QRadioButton* rbDossProf = nullptr;
    QRadioButton* rbDossBull = nullptr;
    QRadioButton* rbEleRgr = nullptr;
    QCheckBox* cbGriser = nullptr;
    QCheckBox* cbInfoOblige = nullptr;
    QRadioButton* rbPalette1 = nullptr;
    QRadioButton* rbPalette2 = nullptr;
    QCheckBox* cbNomsLongs = nullptr;
    QCheckBox* cbActiverControleAppr = nullptr;
    QPushButton* wbxtrier = nullptr;
    // "Couleurs": text grids and background panels in the groups' order.
    std::array<TGrilleCouleurs*, 8> GrillesTexte{};
    std::array<TPanneauCouleur*, 8> PanneauxFond{};
    TPanneauCouleur* pnCoulPerVer = nullptr;
    TPanneauCouleur* pnElSuppr = nullptr;
    QPushButton* btnCouleursParDefaut = nullptr;
    // "Graphiques": entry k of the chart colours.
    std::array<TPanneauCouleur*, 38> PanneauxGraphiques{};
    QPushButton* btnCouleursDefaut = nullptr;
    QPushButton* bOK = nullptr;
    QPushButton* bAnnuler = nullptr;

public slots:
    void FormShow();
    void bOKClick();
    void btnCouleursParDefautClick();
    void btnCouleursDefautClick();
    void wbxtrierClick();

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    QWidget* CreerPageOptions();
    QWidget* CreerPageCouleurs();
    QWidget* CreerPageGraphiques();
    void AfficherCouleursListes();
    void AfficherCouleursGraphiques();
};

extern QPointer<TfmPreferences> fmPreferences;

} // namespace qv
