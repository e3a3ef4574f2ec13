#pragma once
// The legend of the table window's header icons ("Légendes"), shown beside
// the table window, which owns it.
#include <QWidget>

#include <vector>

class QLabel;
class QTabWidget;

namespace qv {

class TfmTableau;

class TfmlegendeTabSynth : public QWidget
{
    Q_OBJECT

public:
    explicit TfmlegendeTabSynth(TfmTableau& AOwner);

    QTabWidget* PageControl = nullptr;
    QWidget* tsIcones = nullptr;
    QWidget* tsCoefficients = nullptr;
    // The samples the rows are laid out from.
    QLabel* imgverCla = nullptr;
    QLabel* lbInfo = nullptr;
    // The twelve rows, in the legend's order.
    std::vector<QLabel*> Images;
    std::vector<QLabel*> Libelles;

private:
    void FormCreate(const TfmTableau& Tableau);

    int largeur_ = 400;
    int hauteur_ = 300;
};

} // namespace qv
