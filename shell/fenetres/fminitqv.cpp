/*
 * Shows the path settings in read-only boxes and lets the user change the photo folder. Values go
 * from Options to the boxes through AfficherChemins; the photo folder alone comes back, from its
 * box to Options and the options file, in btnEnregCheminsClick. InitialisationsModifiees links the
 * steps: choosing a photo sets it, a successful save clears it, and btnAnnulerClick asks about
 * saving while it is set. The global fmInitQV points to the open window, so that
 * ChargerAnneeScolaire can refresh its boxes after loading another year.
 */
#include "shell/fenetres/fminitqv.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/optionsbase.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"
#include "shell/anneescolaire.h"
#include "shell/demarrage.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// A QPointer turns null by itself when the window is destroyed; closeEvent clears it sooner, as
// soon as the window closes.
QPointer<TfmInitQV> fmInitQV;

namespace {

constexpr int kAideChemins = 22;
const QString kDateRentreeParDefaut = QStringLiteral("01/08/2004");

} // namespace

// The folder is chosen by picking one of the files in it; btnParPhotoClick then derives the folder
// from that file. An accepted dialog with an empty selection counts as a cancel, which also keeps
// first() off an empty list.
std::function<QString(QWidget*, const QString&)> TfmInitQV::ChoisirFichierPhoto
    = [](QWidget* Parent, const QString& Depart) -> QString {
    QFileDialog dialogue(Parent, QStringLiteral("Sélectionner un des fichiers photos *.jpg ou *.bmp"));
    dialogue.setNameFilters({QStringLiteral("Images JPEG (*.jpg)"), QStringLiteral("Images BITMAP (*.bmp)")});
    dialogue.setFileMode(QFileDialog::ExistingFile);
    if (!ExecuterDialogueOuvrir(dialogue, Depart) || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().first();
};

TfmInitQV::TfmInitQV(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmInitQV"));
    setWindowTitle(QStringLiteral("Initialisations"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(690, 486);

    auto* colonne = new QVBoxLayout(this);
    pcinit = new QTabWidget(this);
    pcinit->setObjectName(QStringLiteral("pcinit"));
    auto* tbInterfaces = new QWidget;
    tbInterfaces->setObjectName(QStringLiteral("tbInterfaces"));
    auto* page = new QVBoxLayout(tbInterfaces);
    page->setSpacing(2);
    page->setContentsMargins(6, 4, 6, 4);

    // Fills up to three grid rows from Ligne on: caption, box with its button, then the note if
    // there is one. With Ligne at 3 they are rows 3, 4 and 5, which is why the second path of each
    // group starts at 3. Each call also appends its button to BoutonsParcourir, so the order of
    // the calls fixes the order of that list.
    const auto ligneChemin = [this](QGroupBox* Boite, QGridLayout* Zone, int Ligne, const char* Nom,
                                    const QString& Libelle, const QString& Note) {
        Zone->addWidget(new QLabel(Libelle, Boite), Ligne, 0, 1, 2);
        auto* boite = new QLineEdit(Boite);
        boite->setObjectName(QString::fromLatin1(Nom));
        boite->setReadOnly(true);
        Zone->addWidget(boite, Ligne + 1, 0);
        auto* bouton = new QPushButton(QStringLiteral("    &Parcourir..."), Boite);
        bouton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        Zone->addWidget(bouton, Ligne + 1, 1);
        BoutonsParcourir.append(bouton);
        if (!Note.isEmpty()) {
            auto* note = new QLabel(Note, Boite);
            QFont petite = note->font();
            petite.setPointSizeF(petite.pointSizeF() * 0.85);
            note->setFont(petite);
            Zone->addWidget(note, Ligne + 2, 0, 1, 2);
        }
        Zone->setVerticalSpacing(1);
        Zone->setContentsMargins(8, 2, 8, 4);
        return boite;
    };
    auto* zeq = new QGroupBox(QStringLiteral(" Logiciels ZEQ "), tbInterfaces);
    auto* zoneZeq = new QGridLayout(zeq);
    EDchr = ligneChemin(zeq, zoneZeq, 0, "EDchr", QStringLiteral("Fichiers de Chronalde"), QString());
    edPEl = ligneChemin(zeq, zoneZeq, 3, "edPEl", QStringLiteral("Fichiers des absences de Pellagor"),
                        QStringLiteral("(accès au fichier pellagor.env ou à un fichier de sauvegarde pellagor.sav)"));
    page->addWidget(zeq);
    auto* gep = new QGroupBox(QStringLiteral(" GEP "), tbInterfaces);
    auto* zoneGep = new QGridLayout(gep);
    edbaseGEP = ligneChemin(gep, zoneGep, 0, "edbaseGEP", QStringLiteral("Fichiers de la base de GEP"),
                            QStringLiteral("(accès au répertoire ASXX contenant les fichiers *.dbf)"));
    edAbsGEP = ligneChemin(gep, zoneGep, 3, "edAbsGEP", QStringLiteral("Fichiers des absences de GEP"),
                           QStringLiteral("(accès au fichier F_eabs.dbf, F_noma.dbf et F_ele.dbf)"));
    page->addWidget(gep);
    auto* divers = new QGroupBox(QStringLiteral(" Divers "), tbInterfaces);
    auto* zoneDivers = new QGridLayout(divers);
    edText = ligneChemin(divers, zoneDivers, 0, "edText", QStringLiteral("Fichiers texte des élèves"), QString());
    // This has to stay the last ligneChemin call: the constructor and FormShow find the photo
    // button with BoutonsParcourir.last().
    edPhoto = ligneChemin(divers, zoneDivers, 3, "edPhoto", QStringLiteral("Répertoire des photos"), QString());
    page->addWidget(divers);
    btnEnregChemins = new QPushButton(QStringLiteral("Enreg. les chemins d'accès"), tbInterfaces);
    btnEnregChemins->setObjectName(QStringLiteral("btnEnregChemins"));
    btnEnregChemins->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    page->addWidget(btnEnregChemins, 0, Qt::AlignRight);
    pcinit->addTab(tbInterfaces, QStringLiteral("Définition des chemins d'accès"));
    // The full program's pages carry nothing this module reaches.
    for (const auto& [nom, titre] : {std::pair{"tsAnnees", "Années Scolaires"}, std::pair{"tbAcces", "Mode d'accès"},
                                     std::pair{"tbPara", "Paramètres"}}) {
        // These empty pages take the indexes 1 to 3, the ones FormShow hides when ModeModule is
        // set.
        auto* vide = new QWidget;
        vide->setObjectName(QString::fromLatin1(nom));
        pcinit->addTab(vide, QString::fromUtf8(titre));
    }
    colonne->addWidget(pcinit);

    auto* boutons = new QHBoxLayout;
    wbxAide = AjouterBoutonAide(this, boutons, kAideChemins);
    // Drops whatever connection the button already has to this window, so that wbxAideClick,
    // connected below, is its one handler here.
    wbxAide->disconnect(this);
    boutons->addStretch();
    btnEnregTout = new QPushButton(QStringLiteral("Enreg. toutes les options"), this);
    btnEnregTout->setObjectName(QStringLiteral("btnEnregTout"));
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fermer"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    boutons->addWidget(btnEnregTout);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);

    connect(BoutonsParcourir.last(), &QPushButton::clicked, this, &TfmInitQV::btnParPhotoClick);
    connect(btnEnregChemins, &QPushButton::clicked, this, &TfmInitQV::btnEnregCheminsClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TfmInitQV::btnAnnulerClick);
    connect(wbxAide, &QToolButton::clicked, this, &TfmInitQV::wbxAideClick);
    fmInitQV = this;
}

void TfmInitQV::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, for instance on a restore from the
    // minimised state. Running FormShow then would reread the settings and lose a photo folder
    // chosen but not yet saved.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmInitQV::closeEvent(QCloseEvent* Evenement)
{
    // Deletion on close is deferred, so the pointer would outlive the closing for a moment. The
    // test leaves it alone if another instance has taken it over.
    if (fmInitQV == this)
        fmInitQV = nullptr;
    QDialog::closeEvent(Evenement);
}

void TfmInitQV::AfficherChemins()
{
    EDchr->setText(Options.FichierEmploiDuTemps);
    edPEl->setText(Options.FichierLogicielAbsences);
    edbaseGEP->setText(Options.FichierBaseGep);
    edAbsGEP->setText(Options.FichierAbsencesGep);
    edText->setText(Options.FichierTexteEleves);
    // The result goes back into Options as well as into the box, so showing the paths can change
    // the setting in memory. An empty setting stays empty and means that no folder is set.
    if (!Options.DossierPhotos.isEmpty())
        Options.DossierPhotos = AvecBarreFinale(Options.DossierPhotos);
    edPhoto->setText(Options.DossierPhotos);
}

// Both files are read before AfficherChemins, which copies Options into the boxes. The change flag
// is cleared afterwards, so each real showing starts with nothing to save.
void TfmInitQV::FormShow()
{
    wbxAide->setToolTip(FichierAide);
    LireOptionsBase(CheminBase);
    LireParametresGeneraux(CheminParametres);
    AfficherChemins();
    // The default date is put in Options in memory; nothing is written to the file here.
    if (Options.DateRentree.isEmpty())
        Options.DateRentree = kDateRentreeParDefaut;
    pcinit->setCurrentIndex(0);
    BoutonsParcourir.first()->setFocus();
    InitialisationsModifiees = false;
    if (ModeModule) {
        // Starts at 1 so that the paths page, index 0, stays visible.
        for (int i = 1; i < pcinit->count(); ++i)
            pcinit->setTabVisible(i, false);
        for (QLineEdit* boite : {EDchr, edPEl, edbaseGEP, edAbsGEP, edText})
            boite->setEnabled(false);
        // Stops one short of the end: with six buttons, 0 to 4 are disabled and 5, the photo
        // button, stays usable.
        for (int i = 0; i + 1 < BoutonsParcourir.size(); ++i)
            BoutonsParcourir[i]->setEnabled(false);
        btnEnregTout->hide();
        // The first usable control takes the focus.
        BoutonsParcourir.last()->setFocus();
    }
}

void TfmInitQV::btnParPhotoClick()
{
    const QString fichier = ChoisirFichierPhoto(this, edPhoto->text());
    if (fichier.isEmpty())
        return;
    // Only the box changes here. Options keeps the old folder until btnEnregCheminsClick, so
    // closing without saving has nothing to undo.
    edPhoto->setText(DossierPhotosDuFichier(fichier));
    InitialisationsModifiees = true;
}

bool TfmInitQV::btnEnregCheminsClick()
{
    // The import paths are not taken from their boxes: they are locked here.
    // A write that fails (it has said why) leaves the setting as the file
    // holds it and the change still to be saved.
    const QString avant = Options.DossierPhotos;
    // EnregistrerOptionsBase() takes no argument, so the new folder has to be in Options before
    // the call; avant serves to put the old one back on failure.
    Options.DossierPhotos = edPhoto->text().isEmpty() ? QString() : AvecBarreFinale(edPhoto->text());
    if (!EnregistrerOptionsBase()) {
        Options.DossierPhotos = avant;
        return false;
    }
    InitialisationsModifiees = false;
    return true;
}

// The order of the conditions is the order of events: no question without a change, and no save
// unless the answer is Oui with the first page showing. The save comes last in the chain, and its
// false result is what keeps the window open.
void TfmInitQV::btnAnnulerClick()
{
    // Yes whose save fails keeps the window open on what was chosen, so the
    // change is not lost unseen: the user may try again or close with No.
    if (InitialisationsModifiees
        && AfficherMessage(TypeMessage::Confirmation, QStringLiteral("Voulez-vous enregistrer les modifications ? "),
                           BoutonsMessage::OuiNonAnnuler, this)
               == ReponseMessage::Oui
        && pcinit->currentIndex() == 0 && !btnEnregCheminsClick())
        return;
    // Cancel closes as No does.
    InitialisationsModifiees = false;
    close();
}

void TfmInitQV::wbxAideClick()
{
    ContexteAide = kAideChemins;
    ServicesFenetres().DefinirContexteAide(kAideChemins);
    ServicesFenetres().AfficherAide();
}

// The boxes are refreshed after a successful load, because AfficherChemins reads Options. A failed
// load returns first and leaves them as they were; with no window open, fmInitQV is null and the
// refresh is skipped.
bool ChargerAnneeScolaire(const QString& Annee, bool ActualiserFenetre)
{
    if (!ChargerDonneesAnnee(Annee))
        return false;
    if (ActualiserFenetre && fmInitQV)
        fmInitQV->AfficherChemins();
    return true;
}

} // namespace qv
