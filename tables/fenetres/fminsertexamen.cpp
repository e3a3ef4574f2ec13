/*
 * Adds an exam period, under a name the user types, to the tables linked to the selected
 * syntheses. The name and the selection together decide whether OK is enabled, and each change of
 * either one re-evaluates it. OK gathers the selected names and hands them to the insertion
 * routine, which reports its progress through a callback that moves the gauge. Success closes the
 * dialog, while an exception is reported and leaves it open for another try.
 */
#include "tables/fenetres/fminsertexamen.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "tables/fenetres/procedurestableauxfenetres.h"
#include "tables/insertionexamen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace qv {

namespace {
constexpr int kAideInsertionExamen = 261;
// Passed to LimiterACp1252 as the length limit of the name field.
constexpr int kLongueurNomExamen = 20;
} // namespace

TfmInsertExamen::TfmInsertExamen(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmInsertExamen"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Insertion d'une période \"Examen\""));
    FormCreate();
}

void TfmInsertExamen::FormCreate()
{
    auto* colonne = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;

    auto* gauche = new QVBoxLayout;
    auto* lbSyntheses = new QLabel(QStringLiteral("Liste des synthèses"), this);
    lbSyntheses->setObjectName(QStringLiteral("lbSyntheses"));
    gauche->addWidget(lbSyntheses);
    NomsSyntheses = new QListWidget(this);
    NomsSyntheses->setObjectName(QStringLiteral("NomsSyntheses"));
    NomsSyntheses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting makes a row's position independent of the order of filling, so a synthesis must be
    // identified by its text and not by its row.
    NomsSyntheses->setSortingEnabled(true);
    NomsSyntheses->setMinimumSize(200, 220);
    lbSyntheses->setBuddy(NomsSyntheses);
    gauche->addWidget(NomsSyntheses);
    haut->addLayout(gauche);

    auto* droite = new QVBoxLayout;
    lbNomExamen = new QLabel(QStringLiteral("Indiquez le nom de la période \"Examen\" : "), this);
    lbNomExamen->setObjectName(QStringLiteral("lbNomExamen"));
    droite->addWidget(lbNomExamen);
    edNomExamen = new QLineEdit(this);
    edNomExamen->setObjectName(QStringLiteral("edNomExamen"));
    LimiterACp1252(edNomExamen, kLongueurNomExamen);
    lbNomExamen->setBuddy(edNomExamen);
    droite->addWidget(edNomExamen);
    droite->addSpacing(16);
    auto* lbInfo = new QLabel(QStringLiteral("La période \"Examen\" est ajoutée dans les tableaux liés \n"
                                             "aux synthèses sélectionnées."),
                              this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    droite->addWidget(lbInfo);
    droite->addStretch();
    Jauge = new QProgressBar(this);
    Jauge->setObjectName(QStringLiteral("Jauge"));
    Jauge->setTextVisible(false);
    // Hidden, it keeps its room so the window does not jump when it shows.
    QSizePolicy place = Jauge->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    Jauge->setSizePolicy(place);
    Jauge->hide();
    droite->addWidget(Jauge);
    haut->addLayout(droite);
    colonne->addLayout(haut);

    auto* boutons = new QHBoxLayout;
    btnOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                                 this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    // An auto-default button takes over the Enter key when it gets the focus; without this, Cancel
    // could displace OK as the default.
    btnAnnuler->setAutoDefault(false);
    boutons->addStretch();
    AjouterBoutonAide(this, boutons);
    boutons->addWidget(btnOk);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);

    connect(edNomExamen, &QLineEdit::textChanged, this, [this] { edNomExamenChange(); });
    connect(NomsSyntheses, &QListWidget::itemSelectionChanged, this, [this] { NomsSynthesesClick(); });
    // The exception is caught inside the slot because Qt does not support exceptions thrown
    // through its signal delivery. The gauge is hidden here since the failure skipped the end of
    // btnOkClick.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A failure ends the batch where it stands: what was saved stays.
        try {
            btnOkClick();
        } catch (const std::exception& Erreur) {
            SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), QString::fromUtf8(Erreur.what()));
            Jauge->hide();
        }
    });
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

// The qv:: prefix is needed: without it the name would resolve to this member, which would call
// itself without end.
bool TfmInsertExamen::InsererPeriodeExamenTableau(TGrilleTableau& Tableau, const QString& Nom)
{
    return qv::InsererPeriodeExamenTableau(Tableau, Nom);
}

void TfmInsertExamen::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // The fields are reset only when the program shows the dialog, not when the window system
    // restores it.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmInsertExamen::FormShow()
{
    ServicesFenetres().DefinirContexteAide(kAideInsertionExamen);
    edNomExamen->clear();
    RemplirListeTableaux(NomsSyntheses, ListeTableaux);
    NomsSyntheses->clearSelection();
    Jauge->hide();
    // Called outright because clearing a field that is already empty emits no signal, and OK would
    // keep its former state.
    ActualiserOk();
    edNomExamen->setFocus();
}

// The single place that sets the state of OK, from the current name and the number of selected
// syntheses.
void TfmInsertExamen::ActualiserOk()
{
    btnOk->setEnabled(InsertionExamenPossible(edNomExamen->text(),
                                              static_cast<int>(NomsSyntheses->selectedItems().size())));
}

void TfmInsertExamen::edNomExamenChange()
{
    // Clearing or filtering the text below changes it again and re-enters this slot; the flag cuts
    // that nested call short, so the checks run once per edit.
    if (controleEnCours_)
        return;
    controleEnCours_ = true;
    // The guard lowers the flag on every way out, an exception included; left raised, it would
    // switch off the checks for good.
    const auto fin = qScopeGuard([this] { controleEnCours_ = false; });
    if (NomExamenRefuse(edNomExamen->text())) {
        AfficherMessage(TypeMessage::Avertissement, kNomExamenIncorrect, BoutonsMessage::Ok, this);
        edNomExamen->clear();
    }
    FiltrerCaracteresInterdits(edNomExamen, edNomExamen->x(), edNomExamen->y() - 70, true, this);
    // Nested calls return early, so OK must be updated here, once the text has its final value.
    ActualiserOk();
}

void TfmInsertExamen::NomsSynthesesClick()
{
    ActualiserOk();
}

void TfmInsertExamen::btnOkClick()
{
    const QString nom = edNomExamen->text();
    QStringList syntheses;
    // Walking the rows yields the syntheses in displayed order, whereas selectedItems promises no
    // such order.
    for (int ligne = 0; ligne < NomsSyntheses->count(); ++ligne)
        if (NomsSyntheses->item(ligne)->isSelected())
            syntheses.append(NomsSyntheses->item(ligne)->text());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor when the function ends, even if the insertion throws.
    const auto curseur = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // One step per synthesis: with 3 selected the range is 0 to 3, and the callback sets the
    // number done.
    Jauge->setRange(0, static_cast<int>(syntheses.size()));
    Jauge->setValue(0);
    Jauge->show();
    // Processing events lets the gauge repaint during the batch. User input is left out, so that a
    // second click on OK or a Cancel cannot act while the insertion is under way.
    const bool modifiee = InsererPeriodeExamen(syntheses, GetNomDossierCourant(true), nom, [this](int Faites) {
        Jauge->setValue(Faites);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Fills the gauge whatever count the callback last gave.
    Jauge->setValue(Jauge->maximum());
    Jauge->hide();
    // The message appears only if the routine reports a change; the dialog is accepted in either
    // case.
    if (modifiee)
        AfficherMessage(TypeMessage::Information,
                        QStringLiteral("L'insertion de la période examen \"") + nom
                            + QStringLiteral("\" est terminée !"),
                        BoutonsMessage::Ok, this);
    accept();
}

} // namespace qv
