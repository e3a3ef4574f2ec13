#pragma once
// "Initialisations": the paths of the data set. In this module only the
// folder of the student photos may be changed and saved; the import paths
// of the full school program are shown, locked, and its three other pages
// stay hidden. Shown modally; freed when it closes.
#include <QDialog>
#include <QPointer>

#include <functional>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qv {

class TfmInitQV : public QDialog
{
    Q_OBJECT

public:
    explicit TfmInitQV(QWidget* AOwner = nullptr);

    QTabWidget* pcinit = nullptr;
    QLineEdit* EDchr = nullptr;
    QLineEdit* edPEl = nullptr;
    QLineEdit* edbaseGEP = nullptr;
    QLineEdit* edAbsGEP = nullptr;
    QLineEdit* edText = nullptr;
    QLineEdit* edPhoto = nullptr;
    // The six "Parcourir..." buttons, in the boxes' order; the last is the photos'.
    QList<QPushButton*> BoutonsParcourir;
    QPushButton* btnEnregChemins = nullptr;
    QPushButton* btnEnregTout = nullptr;
    QPushButton* btnAnnuler = nullptr;
    QToolButton* wbxAide = nullptr;

    // Something changed since the window was shown or saved.
    bool InitialisationsModifiees = false;

    // The open dialog of the photo folder's button: the chosen file, empty
    // when cancelled. Tests put their answer in its place.
    static std::function<QString(QWidget* Parent, const QString& Depart)> ChoisirFichierPhoto;

    // The path boxes from the settings.
    void AfficherChemins();

public slots:
    void FormShow();
    void btnParPhotoClick();
    // False when the options file could not be written.
    bool btnEnregCheminsClick();
    void btnAnnulerClick();
    void wbxAideClick();

protected:
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
};

extern QPointer<TfmInitQV> fmInitQV;

// Loads school year Annee (the first two-digit year); with ActualiserFenetre
// the Initialisations window's paths follow. False when its folders could
// not be made.
bool ChargerAnneeScolaire(const QString& Annee, bool ActualiserFenetre);

} // namespace qv
