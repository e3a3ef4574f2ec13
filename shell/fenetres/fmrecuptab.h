#pragma once
// "Copier / déplacer les tableaux": for each table of the current folder a
// destination folder of the same kind may be chosen; OK copies or moves
// every table that has one. Freed when it closes.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class TEditAssocie2;
class TGrilleString;

class TfmRecupTab : public QDialog
{
    Q_OBJECT

public:
    explicit TfmRecupTab(QWidget* AOwner = nullptr);

    TGrilleString* grTabDoss = nullptr;
    TGrilleString* sgrChoixInfo = nullptr;
    TEditAssocie2* edTitre = nullptr;
    QRadioButton* rbCopier = nullptr;
    QRadioButton* rbDeplacer = nullptr;
    QLabel* lbAction = nullptr;
    QLabel* lbNomDossOuvert = nullptr;
    QLabel* pntab = nullptr;
    QLabel* pnDoss = nullptr;
    QPushButton* tbnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;

    bool ChoixEnCours() const;

public slots:
    void FormShow();
    void rbClick();
    // Double click or Enter in the destination column.
    void ChoisirDestination();
    void Valider();
    void Annuler();
    // Delete in the grid: the current row loses its destination.
    void SupprimerDestination();
    void tbnOKClick();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

private:
    bool Synthese() const;
    void FinChoix();

    QString texteInitial_;
    int idChoisi_ = -1;
};

extern QPointer<TfmRecupTab> fmRecupTab;

} // namespace qv
