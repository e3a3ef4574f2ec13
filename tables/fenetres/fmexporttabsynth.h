#pragma once
// "Exporter vers...": the table open in the table window written for other
// programs, as a text file (tab or ";" between the fields) or as a
// spreadsheet offered to open with the desktop's program; one period or
// all of them, as on screen or laid out for a mail merge.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <vector>

#include "tables/exporttabsynth.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qv {

class TfmExportTabSynth : public QDialog
{
    Q_OBJECT

public:
    explicit TfmExportTabSynth(QWidget* AOwner = nullptr);

    // True when the file was written.
    bool ExporterTexte(const QString& Fichier, int Premiere, int Derniere);
    bool ExporterExcel(const QString& Fichier, int Premiere, int Derniere);
    static QString DateVersExcel(const QString& Texte) { return qv::DateVersExcel(Texte); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QRadioButton* rbUnePer = nullptr;
    QRadioButton* rbttesPer = nullptr;
    QComboBox* cbPer = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* rbPartielle = nullptr;
    QRadioButton* rbComplete = nullptr;
    QPushButton* wbxExporter = nullptr;
    QPushButton* wbxFermer = nullptr;

protected:
    // The file the save dialog gives back (empty when given up), and whether
    // its spreadsheet filter was chosen.
    virtual QString ChoisirFichier(const QString& DossierInitial, const QString& Nom, bool& Classeur);
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;

private:
    void FormShow();
    void FormClose();
    void wbxAideClick();
    void rbttesPerClick();
    void wbxExporterClick();
    void wbxFermerClick();
    // The rows of the chosen layout, the identities from the table window.
    DispositionExport Disposition(int Premiere, int Derniere) const;
};

// The folder the save dialog starts in: the data folder's "txt", made at
// each showing.
extern QString DossierExport;
extern QPointer<TfmExportTabSynth> fmExportTabSynth;

} // namespace qv
