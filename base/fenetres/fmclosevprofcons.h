#pragma once
// The backup window: a copy of the open data set as a ".qvc" archive on a
// removable medium (the diskette of old, chosen among the mounted removable
// volumes) or in a folder of the disk, offered from the "Sauvegarder" menu
// and when the program closes. Rejected when the user declines.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qv {

class TfmCloseVprofcons : public QDialog
{
    Q_OBJECT

public:
    explicit TfmCloseVprofcons(QWidget* AOwner = nullptr);

    // 1 backup, 2 closing: the caption and the title.
    void SetModeFermeture(int Mode);
    QString Titre() const;
    // The archive the copy would be written to on the disk medium.
    QString Cible() const;
    void DefinirCible(const QString& Chemin);
    bool SauvegardeSurDisquette() const { return surDisquette_; }

protected:
    // The file the save dialog gives back (empty when given up).
    virtual QString ChoisirFichier(const QString& DossierInitial, const QString& Nom);
    // The folders offered as the removable medium.
    virtual QStringList Supports() const;

    void showEvent(QShowEvent* Evenement) override;

private:
    void FormShow();
    void AfficherSupport(bool Disquette);
    // The removable medium, searched again when it has gone; with Demander
    // the user is asked to insert one until found or cancelled.
    bool TrouverSupport(bool Demander);
    void imgDKClick();
    void imgDDClick();
    void BtnParcourirDKClick();
    void BtnParcourirDDClick();
    void btnSauvClick();

    QLabel* lbtitre = nullptr;
    QCheckBox* imgDK = nullptr;
    QLabel* pnDK = nullptr;
    QPushButton* BtnParcourirDK = nullptr;
    QCheckBox* imgDD = nullptr;
    QLabel* pnDD = nullptr;
    QPushButton* BtnParcourirDD = nullptr;
    bool surDisquette_ = false;
    QString support_; // the removable medium's folder, final '/'; empty when none
};

} // namespace qv
