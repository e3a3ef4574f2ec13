#pragma once
// The backup window: a copy of the open data set as a ".qvc" archive in a
// folder the user chooses, offered from the "Sauvegarder" menu and when
// the program closes. Rejected when the user declines.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace qv {

class TfmCloseVprofcons : public QDialog
{
    Q_OBJECT

public:
    explicit TfmCloseVprofcons(QWidget* AOwner = nullptr);

    // 1 backup, 2 closing: the caption and the title.
    void SetModeFermeture(int Mode);
    QString Titre() const;
    // The archive the copy would be written to.
    QString Cible() const;
    void DefinirCible(const QString& Chemin);

protected:
    void showEvent(QShowEvent* Evenement) override;

private:
    void btnParcourirClick();
    void btnSauvClick();

    QLabel* lbtitre = nullptr;
    QLineEdit* pnDD = nullptr;
};

} // namespace qv
