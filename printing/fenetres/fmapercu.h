#pragma once
// "Aperçu avant impression": the pages a print run would put on paper, one
// at a time, drawn by the printer's own drawing code on the window's page
// image at 25, 50 or 100 %. Created at program start and kept; the print
// dispatcher fills the preview request and shows it modally. It can send
// the previewed document to the printer.
#include <QDialog>
#include <QImage>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace qv {

class TTabImpr;
class TTableauImpr;

class TfmApercu : public QDialog
{
    Q_OBJECT
public:
    explicit TfmApercu(QWidget* AOwner);
    ~TfmApercu() override;

    QToolBar* tbMiseForme = nullptr;
    QToolButton* sbPgPrec = nullptr;
    QLabel* pnPage = nullptr;
    QToolButton* sbPgSuiv = nullptr;
    QComboBox* cbZoom = nullptr;
    QToolButton* spbMisePage = nullptr;
    QToolButton* spbImprimer = nullptr;
    QToolButton* spbFermer = nullptr;
    QScrollArea* sbxPage = nullptr;
    QLabel* imgPage = nullptr;
    // The grid and list modes' page images; only the first is laid out.
    std::array<QLabel*, 8> ImagesApercu{};

    // 0 list, 1 page engine, 2 grid.
    int ModeDessin = 1;
    int IndexZoom = 1;
    double Echelle = 1;
    int LargeurPage = 0;
    int HauteurPage = 0;
    int NombrePages = 0;
    int PageAffichee = 1;
    std::unique_ptr<TTabImpr> TabImpr;
    std::unique_ptr<TTableauImpr> TableauImpr;

    // The "&Formats..." of student lists: the format dialog, over the
    // preview.
    std::function<void()> OuvrirFormat;

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormResize();
    void Afficher();
    void ChangerPage(bool Precedente);
    void DisposerImages();
    void DessinerPageGrille(int Index, bool SurApercu);
    void AfficherNumeroPage();
    void AjusterBarresDefilement();
    void cbZoomChange();
    void sbPgPrecClick();
    void sbPgSuivClick();
    void spbMisePageClick();
    void spbImprimerClick();
    void spbFermerClick();
    // The page image as last drawn.
    const QImage& Page() const { return page_; }

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void InitialiserImages();
    int PagesCommeImprimante(TTabImpr& Imprimeur);
    void MontrerImage(const QImage& Image, QLabel* Cible);
    QImage page_;
};

extern QPointer<TfmApercu> fmApercu;

} // namespace qv
