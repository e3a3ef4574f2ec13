#pragma once
// The seating plan window "Plan de la classe": the desk and the tables of a
// class or a grouping, moved with the mouse, saved to the plan file and
// printed. The plan itself is base/planclasse; the window only shows it and
// hands it the user's gestures. Created on first use by the main window's
// command and kept.
#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

class QScrollArea;
class QToolButton;

namespace qv {

class TDlgPlan : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgPlan(QWidget* AOwner);
    ~TDlgPlan() override;

    // The students editor's (TfmElevesRegr) grouping filter and the class
    // code of its selected row, as the main window read them when it
    // opened the plan:
    // a filter names a grouping plan, otherwise the class's plan is shown.
    void DefinirSource(const QString& FiltreRegroupement, const QString& CodeClasse);

    QScrollArea* scPlan = nullptr;
    QWidget* Plan = nullptr;
    QToolButton* sbtnImprimer = nullptr;
    QToolButton* sbtnEnregistrer = nullptr;
    QToolButton* sbtnMelanger = nullptr;
    QToolButton* sbtnAjouterUneTable = nullptr;
    QToolButton* sbtnSupprTable = nullptr;
    QToolButton* sbtnPlusLarge = nullptr;
    QToolButton* sbtnMoinsLarge = nullptr;
    QToolButton* sbtnPlusHaut = nullptr;
    QToolButton* sbtnMoinsHaut = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* btnAide = nullptr;

    // The image the plan is drawn on: the room the screen leaves the window
    // less its controls, grown to hold every element of the plan; the
    // scroll box reaches them.
    QImage ImagePlan;

    void FormCreate();
    void FormShow();
    // True when the window may close; asks to save a changed plan.
    bool FormCloseQuery();
    void PlanMouseDown(const QPoint& Point);
    void PlanMouseUp(const QPoint& Point);
    void sbtnImprimerClick();
    void sbtnEnregistrerClick();
    void sbtnMelangerClick();
    void sbtnAjouterUneTableClick();
    void sbtnSupprTableClick();
    void sbtnPlusLargeClick();
    void sbtnMoinsLargeClick();
    void sbtnPlusHautClick();
    void sbtnMoinsHautClick();
    void SpeedButton1Click();
    void btnAideClick();

    void CheminPlan(QString& Chemin) const;
    // False, with the system's text in *Erreur, when the file cannot be read.
    bool LirePlan(QString* Erreur = nullptr);
    bool EnregistrerPlan();
    void ConstruirePlanInitial();
    void DessinerPlan();
    bool ImprimerPlan();
    int ConvertirXPlan(int X) const;
    int ConvertirYPlan(int Y) const;

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    // What the printed plan maps onto the page: the main window's client
    // area, or the plan image when that is larger.
    QSize ZoneClient() const;
    // The opening given up: the window closes without a question.
    void Renoncer();
    // The image resized to the plan (TailleImagePourPlan) when it changed.
    void AjusterImagePlan();

    // The window sized to the room its screen leaves it, and the plan
    // image to what its controls leave of that (tailleEcran_).
    void PrendreEcran();
    // The window was given another size (the window manager fitting it to
    // the screen with its real frame, the user): the image takes the room
    // the bars leave, and a first plan nobody touched yet is laid out
    // again on it, so it shows whole without scrolling.
    void SuivreTaille();

    // The plan image of this screen, before it grows to a plan.
    QSize tailleEcran_;
    QString filtreRegroupement_;
    QString codeClasse_;
    bool fermetureAcceptee_ = false;
    // A plan is shown (its opening done, not given up).
    bool planAffiche_ = false;
    // The plan shown is the first layout, built for this window and never
    // saved: while unchanged it follows the window's size.
    bool planInitial_ = false;
};

extern QPointer<TDlgPlan> DlgPlan;

} // namespace qv
