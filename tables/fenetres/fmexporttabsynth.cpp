/*
 * Asks for periods, a layout and a file, then writes the open table as text or as a workbook.
 * Showing the dialog fills the period list and prepares the target folder. The export button turns
 * the choice into an inclusive range of period indexes, gets a file name and its format, and calls
 * one of two writers. Both writers build their rows through the same layout function, which joins
 * the table's data with the names displayed in the table window, so an open table is needed
 * throughout.
 */
#include "tables/fenetres/fmexporttabsynth.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "base/typetableau.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/ouverturebureau.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

QString DossierExport;
QPointer<TfmExportTabSynth> fmExportTabSynth;

namespace {

constexpr int kAideExport = 313;
const QString kFiltreTexte = QStringLiteral("Fichier Texte (*.txt)");
const QString kFiltreClasseur = QStringLiteral("Fichier Excel (*.xlsx)");

QString TexteEchec(const QString& Fichier)
{
    return QStringLiteral("Impossible de créer le fichier ") + Fichier + QStringLiteral(" . ");
}

} // namespace

TfmExportTabSynth::TfmExportTabSynth(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmExportTabSynth"));
    setWindowTitle(QStringLiteral("Exporter vers..."));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto nommer = [](QWidget* w, const char* nom) { w->setObjectName(QString::fromLatin1(nom)); };
    auto* colonne = new QVBoxLayout(this);
    Label1 = new QLabel(
        QStringLiteral("Vous pouvez exporter une ou plusieurs périodes au format texte ou Excel."), this);
    nommer(Label1, "Label1");
    colonne->addWidget(Label1);
    colonne->addSpacing(6);
    Label2 = new QLabel(QStringLiteral("Indiquez la ou les périodes à exporter :"), this);
    nommer(Label2, "Label2");
    colonne->addWidget(Label2);
    // Radio buttons exclude one another within the same parent widget. The two pairs therefore
    // each get their own container; with the dialog as common parent, choosing a layout would
    // uncheck the period choice.
    auto* groupePeriodes = new QWidget(this);
    auto* periodes = new QVBoxLayout(groupePeriodes);
    periodes->setContentsMargins(16, 0, 0, 0);
    auto* une = new QHBoxLayout;
    rbUnePer = new QRadioButton(QStringLiteral("Une seule période "), groupePeriodes);
    nommer(rbUnePer, "rbUnePer");
    cbPer = new QComboBox(groupePeriodes);
    nommer(cbPer, "cbPer");
    cbPer->setMinimumWidth(160);
    une->addWidget(rbUnePer);
    une->addWidget(cbPer);
    une->addStretch();
    periodes->addLayout(une);
    rbttesPer = new QRadioButton(QStringLiteral("Toutes les périodes"), groupePeriodes);
    nommer(rbttesPer, "rbttesPer");
    periodes->addWidget(rbttesPer);
    colonne->addWidget(groupePeriodes);
    colonne->addSpacing(6);
    Label3 = new QLabel(QStringLiteral("Choisissez le contenu du fichier d'export : "), this);
    nommer(Label3, "Label3");
    colonne->addWidget(Label3);
    auto* groupeContenu = new QWidget(this);
    auto* contenu = new QVBoxLayout(groupeContenu);
    contenu->setContentsMargins(16, 0, 0, 0);
    rbPartielle
        = new QRadioButton(QStringLiteral("Synthèse mise en forme pour le publipostage"), groupeContenu);
    nommer(rbPartielle, "rbPartielle");
    rbComplete = new QRadioButton(QStringLiteral("Synthèse comme à l'écran"), groupeContenu);
    nommer(rbComplete, "rbComplete");
    // The on-screen layout is the one used unless the user picks the other. It is set here and not
    // at showing, while the period choice is reset by FormShow.
    rbComplete->setChecked(true);
    contenu->addWidget(rbPartielle);
    contenu->addWidget(rbComplete);
    colonne->addWidget(groupeContenu);
    colonne->addSpacing(8);

    auto* boutons = new QHBoxLayout;
    // The help button runs the window's own handler.
    QToolButton* wbxAide = AjouterBoutonAide(this, boutons, kAideExport);
    // Drops the connections from the button to this dialog made by the helper, so that a click
    // runs one handler. It has to come before the connect below, which it would otherwise remove
    // too.
    wbxAide->disconnect(this);
    connect(wbxAide, &QToolButton::clicked, this, [this] { wbxAideClick(); });
    boutons->addStretch();
    wbxExporter = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("   Exporter"), this);
    nommer(wbxExporter, "wbxExporter");
    wbxFermer = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fermer"), this);
    nommer(wbxFermer, "wbxFermer");
    boutons->addWidget(wbxExporter);
    boutons->addWidget(wbxFermer);
    colonne->addLayout(boutons);

    // Each switch between the two buttons toggles both, so the handler runs twice. That does no
    // harm, since it only derives the list's state from rbttesPer.
    connect(rbUnePer, &QRadioButton::toggled, this, [this] { rbttesPerClick(); });
    connect(rbttesPer, &QRadioButton::toggled, this, [this] { rbttesPerClick(); });
    connect(wbxExporter, &QPushButton::clicked, this, [this] { wbxExporterClick(); });
    connect(wbxFermer, &QPushButton::clicked, this, [this] { wbxFermerClick(); });
    // Set here, so the global designates the most recently built dialog even before it is shown.
    fmExportTabSynth = this;
}

void TfmExportTabSynth::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // Only a show asked for by the program resets the choices; one coming from the window system,
    // such as a restore, keeps them.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmExportTabSynth::closeEvent(QCloseEvent* Evenement)
{
    FormClose();
    QDialog::closeEvent(Evenement);
}

// The pointer is cleared only if it still designates this dialog, so a newer one keeps its place.
void TfmExportTabSynth::FormClose()
{
    // Nothing of an export outlives the window but the folder.
    if (fmExportTabSynth == this)
        fmExportTabSynth = nullptr;
}

void TfmExportTabSynth::wbxAideClick()
{
    ServicesFenetres().DefinirContexteAide(kAideExport);
    ServicesFenetres().AfficherAide();
}

void TfmExportTabSynth::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideExport);
    rbttesPer->setChecked(true);
    cbPer->clear();
    if (TableauOuvert) {
        TGrilleTableau& tableau = *TableauOuvert;
        // The entries are added in period order, so an entry's position is its period index. The
        // last one, for the whole year or the continuous assessment, gets the index equal to the
        // number of periods: with 3 periods they stand at 0, 1 and 2, and the year at 3.
        // wbxExporterClick relies on this.
        for (int p = 0; p < tableau.GetNombrePeriodes(); ++p)
            cbPer->addItem(tableau.GetNomPeriode(p));
        cbPer->addItem(tableau.GetTypeTableau() == TypeTableau::SyntheseExamen
                ? QStringLiteral("Contrôle continu")
                : QStringLiteral("Année"));
        // The current period is proposed, held to the last entry should its index go beyond the
        // list.
        cbPer->setCurrentIndex(std::min(tableau.GetPeriodeCourante(), cbPer->count() - 1));
    }
    // Matches the choice of all periods made above. It is stated outright because no toggled
    // signal comes when that button was already checked.
    cbPer->setEnabled(false);
    // Where the exports land unless the user goes elsewhere.
    DossierExport = CheminBase + QStringLiteral("txt");
    // If the folder cannot be made, the save dialog starts in the base folder instead.
    if (!CreerDossiersDonnees(DossierExport))
        DossierExport = CheminBase;
    // Done last, because the width wanted by the period list depends on the names just added.
    setFixedSize(sizeHint());
}

void TfmExportTabSynth::rbttesPerClick()
{
    // The list serves only for a single period, so it is greyed while all of them are asked for.
    cbPer->setEnabled(!rbttesPer->isChecked());
}

// Classeur is written only when a file is chosen; on a cancelled dialog it keeps the caller's
// value and the result is empty. Being virtual, the method lets a subclass supply the file without
// a dialog.
QString TfmExportTabSynth::ChoisirFichier(const QString& DossierInitial, const QString& Nom, bool& Classeur)
{
    QFileDialog dialogue(this);
    dialogue.setNameFilters({ kFiltreTexte, kFiltreClasseur });
    dialogue.selectNameFilter(kFiltreTexte);
    dialogue.selectFile(Nom);
    if (!ExecuterDialogueEnregistrer(dialogue, DossierInitial) || dialogue.selectedFiles().isEmpty())
        return QString();
    // The format follows the filter selected in the dialog, not the extension typed in the name.
    Classeur = dialogue.selectedNameFilter() == kFiltreClasseur;
    return dialogue.selectedFiles().first();
}

void TfmExportTabSynth::wbxExporterClick()
{
    if (!TableauOuvert)
        return;
    TGrilleTableau& tableau = *TableauOuvert;
    int premiere = 0;
    // Both bounds are included, and the upper one is the index of the year entry. With 3 periods,
    // all of them gives 0 to 3, while the second period alone gives 1 to 1.
    int derniere = tableau.GetNombrePeriodes();
    // An empty list has the current index -1, which is raised to 0.
    if (!rbttesPer->isChecked())
        premiere = derniere = std::max(0, cbPer->currentIndex());

    bool classeur = false;
    QString fichier = ChoisirFichier(DossierExport, tableau.NomTableau, classeur);
    if (fichier.isEmpty())
        return;
    // The extension is settled before the test for an existing file, so that the question bears on
    // the name that will really be written.
    fichier = ForcerExtensionExport(fichier, classeur);
    // The former file is replaced only once the new one is whole.
    if (QFileInfo::exists(fichier)
        && AfficherMessage(TypeMessage::Confirmation,
               QStringLiteral("Le fichier ") + fichier + QStringLiteral(" existe déjà.")
                   + QStringLiteral(" Voulez-vous le remplacer ?"),
               BoutonsMessage::OuiNon, this)
            != ReponseMessage::Oui)
        return;
    if (classeur)
        ExporterExcel(fichier, premiere, derniere);
    else
        ExporterTexte(fichier, premiere, derniere);
}

void TfmExportTabSynth::wbxFermerClick()
{
    close();
}

// Collects the first five cells of each student row of the table window's grid, then combines them
// with the table's data. TableauOuvert must be set, as it is dereferenced without a test. Without
// a table window the list of identities is passed empty.
DispositionExport TfmExportTabSynth::Disposition(int Premiere, int Derniere) const
{
    std::vector<IdentiteExport> noms;
    if (fmTableau && fmTableau->grNoms) {
        const TGrilleString& grille = *fmTableau->grNoms;
        const int lignes = std::max(0, TableauOuvert->GetNombreLignesEleves());
        // Stops at the shorter of the two counts: 30 student lines against a grid of 28 rows give
        // 28 identities.
        for (int r = 0; r < lignes && r < grille.RowCount(); ++r)
            noms.push_back({ grille.Cells(0, r), grille.Cells(1, r), grille.Cells(2, r), grille.Cells(3, r),
                grille.Cells(4, r) });
    }
    return ConstruireDispositionExport(*TableauOuvert, noms, Premiere, Derniere, rbPartielle->isChecked());
}

// The separator is asked for first, so the wait cursor covers only the building and the writing.
// Any answer but Yes gives the semicolon.
bool TfmExportTabSynth::ExporterTexte(const QString& Fichier, int Premiere, int Derniere)
{
    const bool tabulation
        = AfficherMessage(TypeMessage::Confirmation,
              QStringLiteral("Souhaitez-vous utiliser un caractère \"Tabulation\" comme séparateur de "
                             "champ pour créer votre fichier texte ?")
                  + QLatin1Char('\n')
                  + QStringLiteral("Si vous cliquez sur \"Non\", le séparateur sera un \";\"..."),
              BoutonsMessage::OuiNon, this)
        == ReponseMessage::Oui;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erreur;
    const bool ecrit = EcrireFichierTexteExport(
        Disposition(Premiere, Derniere), tabulation ? QChar(u'\t') : QChar(u';'), Fichier, &erreur);
    // The normal cursor comes back before a failure is reported, so the message box does not show
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ecrit)
        SignalerErreur(TexteEchec(Fichier), erreur);
    return ecrit;
}

bool TfmExportTabSynth::ExporterExcel(const QString& Fichier, int Premiere, int Derniere)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erreur;
    const bool ecrit = EcrireClasseurExport(Disposition(Premiere, Derniere), Fichier, &erreur);
    QApplication::restoreOverrideCursor();
    if (!ecrit) {
        SignalerErreur(TexteEchec(Fichier), erreur);
        return false;
    }
    // The file is opened only after a Yes, and the warning appears only if that opening fails.
    if (AfficherMessage(TypeMessage::Confirmation,
            QStringLiteral("Exportation réussie ! Désirez-vous ouvrir le fichier ?"), BoutonsMessage::OuiNon,
            this)
            == ReponseMessage::Oui
        && !OuvrirAvecBureau(QUrl::fromLocalFile(QFileInfo(Fichier).absoluteFilePath())))
        AfficherMessage(TypeMessage::Avertissement,
            QStringLiteral("Aucun programme n'a pu ouvrir le fichier ") + Fichier + QStringLiteral("."),
            BoutonsMessage::Ok, this);
    // The result tells of the writing alone, so it stays true when the user declines to open the
    // file or no program can.
    return true;
}

} // namespace qv
