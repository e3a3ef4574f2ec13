#pragma once
// The photo board "Trombinoscope": the photos of a class's or a grouping's
// students with their names, and its print over as many pages as needed.
// Created by the main window's command and freed when it closes.
#include "base/listesbase.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QToolButton;

namespace qv {

class TDlgTrombinoscope : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgTrombinoscope(QWidget* AOwner);
    ~TDlgTrombinoscope() override;

    QRadioButton* rbCla = nullptr;
    QRadioButton* rbRegr = nullptr;
    QListWidget* lbNomListe = nullptr;
    QScrollArea* scTromb = nullptr;
    QPushButton* btnConfigimpr = nullptr;
    QPushButton* bImprimer = nullptr;
    QPushButton* btnfermer = nullptr;
    QToolButton* wbxAide = nullptr;

    // The board's pictures and captions, index 0 for the first student.
    std::vector<QLabel*> Photos;
    std::vector<QLabel*> Legendes;
    // The next free index, from 1 (1: the board is empty).
    int IndexLibre = 1;

    // The main window's printer set-up dialog.
    std::function<void()> ConfigurerImprimante;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void rbClaClick();
    void rbRegrClick();
    void lbNomListeClick();
    void bImprimerClick();
    void btnConfigimprClick();
    void btnfermerClick();
    void wbxAideClick();

    void AfficherTrombinoscope(int Id, bool ListeClasse);
    void ConstruireTrombinoscope(const ListeBase<TEleve>& Liste, bool ListeClasse, int Id);
    // Draws the board on the current job's pages; false when cancelled.
    bool ImprimerTrombinoscope(const ListeBase<TEleve>& Liste);

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void done(int Resultat) override;

private:
    // The list's selected entry, as class or grouping id.
    int IdSelectionne() const;
    // The photos a row of a board of Eleves students in the scroll box.
    int PhotosParRangee(int Eleves) const;
    void LibererTrombinoscope();
    void RemplirListe(bool Classes);

    QWidget* planche_ = nullptr;
    bool premierAffichage_ = true;
};

extern QPointer<TDlgTrombinoscope> DlgTrombinoscope;

} // namespace qv
