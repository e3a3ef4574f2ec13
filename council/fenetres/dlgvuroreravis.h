#pragma once
// The council's opinions summary: the chart of the synthesis, exam or
// orientation opinions (TypeBilanAvis) of the council's period, stepped
// through the normal periods together with the council and table windows,
// and printed. Created by the council window for each showing, freed when
// it closes.
#include <QDialog>
#include <QPointer>

class QPushButton;

namespace qv {

class TZoneGraphe;

class TDLgVurorerAvis : public QDialog
{
    Q_OBJECT

public:
    explicit TDLgVurorerAvis(QWidget* AOwner = nullptr);

    void FormShow();
    // The chart drawn again at the image's new size.
    void FormResize();
    void bPeriodePrecedenteClick();
    void bPeriodeSuivanteClick();
    void bImprimerClick();
    void bFermerClick();

    TZoneGraphe* imgGraph = nullptr;
    QPushButton* bPeriodePrecedente = nullptr;
    QPushButton* bPeriodeSuivante = nullptr;
    QPushButton* bImprimer = nullptr;
    QPushButton* bFermer = nullptr;

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void FormCreate();
    void ChangerPeriode(int Pas);
    void EtatBoutons();
};

extern QPointer<TDLgVurorerAvis> DLgVurorerAvis;

} // namespace qv
