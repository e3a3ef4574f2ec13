#pragma once
// "Professeurs principaux": the two main teachers of every class, chosen by
// the administrator among the class's teaching team (or every teacher) and
// saved into the classes file. An MDI child of the main window.
#include "base/listesbase.h"
#include "shell/professeursprincipaux.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class TGrilleString;
class TfmProfPpl;

// The window while it exists.
extern TfmProfPpl* fmProfPpl;

class TfmProfPpl : public QWidget
{
    Q_OBJECT

public:
    explicit TfmProfPpl(QWidget* Parent = nullptr);
    ~TfmProfPpl() override;

    TGrilleString* sgrListClasses = nullptr;
    QLineEdit* edProfSel = nullptr;
    TGrilleString* sgrProfClasse = nullptr;
    QPushButton* btnAffProf = nullptr;
    QLabel* lbLegende = nullptr;
    QLabel* imgLegende = nullptr;

    void FormCreate();
    void FormShow();
    void FormResize();
    void FormClose();

    void sgrListClassesSelectCell(int ACol, int ARow, bool& CanSelect);
    void sgrListClassesDblClick();
    bool sgrListClassesKeyDown(int Key);
    void sgrListClassesKeyPress(QChar Key);
    void sgrProfClasseSelectCell(int ACol, int ARow, bool& CanSelect);
    void sgrProfClasseClick();
    void sgrProfClasseDblClick();
    void edProfSelChange();
    bool edProfSelKeyDown(int Key);
    void btnAffProfClick();

    void RemplirClasses();
    void AjusterColonnes();
    void EnregistrerProfPrincipal(const QString& Texte);

    // The teachers the list shows, in its order.
    const QList<ProfesseurListe>& ProfesseursListe() const { return professeurs_; }
    bool TousProfesseurs() const { return tous_; }

protected:
    void showEvent(QShowEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    void RemplirProfesseurs();
    void EcrireCelluleProfesseur(int ACol, int ARow, const QString& Texte);
    void MessagesFichierUtilise(const QString& Chemin);

    QPixmap bmCocher_;
    int colClasse_ = 0;
    int rowClasse_ = 1;
    int32_t professeurSelectionne_ = 0;
    QList<ProfesseurListe> professeurs_;
    bool tous_ = false;
    bool affiche_ = false;
};

} // namespace qv
