#pragma once
// The data-set opening wizard, shown modally by OuvrirRegistreDonnees.
#include <QDialog>

namespace qv {

class TfmOpenProfCons : public QDialog
{
    Q_OBJECT

public:
    explicit TfmOpenProfCons(QWidget* AOwner = nullptr);
};

} // namespace qv
