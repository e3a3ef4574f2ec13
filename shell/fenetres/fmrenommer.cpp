/*
 * Runs a modal dialog that renames one table or synthesis of the current folder. FormShow copies
 * the names from the open folder window and starts from its current one; a click in the list picks
 * another, and typing checks the new name and switches OK. btnOKClick validates once more,
 * performs the rename and has the folder window select the new name. genre_, set when the dialog
 * is shown, tells the later steps which kind they handle.
 */
#include "shell/fenetres/fmrenommer.h"

#include "base/choixdossiers.h"
#include "base/fenetres/boutonsvalidation.h"
#include "base/fenetres/outilsfenetres.h"
#include "base/fichiersbase.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "tables/renommagetableau.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

// Set by the constructor and cleared by FormClose; being a QPointer, it also becomes null when the
// dialog is destroyed.
QPointer<TfmRenommer> fmRenommer;

namespace {

constexpr int kAideRenommerTableau = 132;
constexpr int kAideRenommerSynthese = 138;

// Gives the syntheses window first, as the choice of genre_ in FormShow does, so names and kind
// come from the same window. Null when neither window is open.
TfmDossiers* FenetreDossiersOuverte()
{
    if (fmDossiersBulletins)
        return fmDossiersBulletins.data();
    return fmDossiersProfesseurs.data();
}

} // namespace

TfmRenommer::TfmRenommer(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmRenommer"));
    setWindowTitle(QStringLiteral("Renommer"));
    setModal(true);
    // The dialog deletes itself once closed, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(420, 330);

    auto* colonne = new QVBoxLayout(this);
    auto* noms = new QGridLayout;
    lbAncNom = new QLabel(this);
    lbAncNom->setObjectName(QStringLiteral("lbAncNom"));
    edAncNom = new QLineEdit(this);
    edAncNom->setObjectName(QStringLiteral("edAncNom"));
    // Read-only because btnOKClick takes the name to rename from this box; it changes only through
    // FormShow and ListBox1Click.
    edAncNom->setReadOnly(true);
    lbNouvNom = new QLabel(QStringLiteral("Nouveau nom"), this);
    lbNouvNom->setObjectName(QStringLiteral("lbNouvNom"));
    edNouvNom = new QLineEdit(this);
    edNouvNom->setObjectName(QStringLiteral("edNouvNom"));
    // A character the list's code page cannot hold would reach the disk as
    // "?" while the folder window kept it: the name could no longer be found.
    LimiterACp1252(edNouvNom, kLongueurNomTableau);
    noms->addWidget(lbAncNom, 0, 0);
    noms->addWidget(edAncNom, 1, 0);
    noms->addWidget(lbNouvNom, 0, 1);
    noms->addWidget(edNouvNom, 1, 1);
    colonne->addLayout(noms);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    colonne->addWidget(ListBox1, 1);

    colonne->addLayout(LigneBoutonsValidation(this, btnOK, btnAnnuler));

    connect(ListBox1, &QListWidget::itemClicked, this, &TfmRenommer::ListBox1Click);
    // textEdited fires for the user's changes only, so the setText calls in this class do not run
    // the check.
    connect(edNouvNom, &QLineEdit::textEdited, this, &TfmRenommer::edNouvNomChange);
    connect(edNouvNom, &QLineEdit::returnPressed, this, &TfmRenommer::edNouvNomEntree);
    connect(btnOK, &QPushButton::clicked, this, &TfmRenommer::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    fmRenommer = this;
}

void TfmRenommer::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A show event from the window system, such as a restore after minimising, must not overwrite
    // the name being typed.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmRenommer::closeEvent(QCloseEvent* Evenement)
{
    FormClose();
    QDialog::closeEvent(Evenement);
}

void TfmRenommer::FormClose()
{
    // Leaves the pointer alone if another dialog has registered itself since.
    if (fmRenommer == this)
        fmRenommer = nullptr;
}

void TfmRenommer::FormShow()
{
    QPalette palette = ListBox1->palette();
    palette.setColor(QPalette::Base, VersQColor(Options.CouleursGrilles[3]));
    palette.setColor(QPalette::Text, VersQColor(Options.CouleursGrilles[2]));
    ListBox1->setPalette(palette);

    // 1 for syntheses, 0 for tables. It is fixed here, and the name checks and the rename rely on
    // it afterwards.
    genre_ = fmDossiersBulletins ? 1 : 0;
    if (genre_ == 1) {
        lbAncNom->setText(QStringLiteral("Synthèse à renommer"));
        setWindowTitle(QStringLiteral("Renommer la synthèse"));
        ServicesFenetres().DefinirContexteAide(kAideRenommerSynthese);
    } else {
        lbAncNom->setText(QStringLiteral("Tableau à renommer"));
        setWindowTitle(QStringLiteral("Renommer le tableau"));
        ServicesFenetres().DefinirContexteAide(kAideRenommerTableau);
    }
    ListBox1->clear();
    // Only the texts are copied, in the same order, so the current row number of the folder window
    // is valid in this list too. Without a folder window the list stays empty.
    if (TfmDossiers* dossiers = FenetreDossiersOuverte()) {
        for (int i = 0; i < dossiers->NomsTableaux->count(); ++i)
            ListBox1->addItem(dossiers->NomsTableaux->item(i)->text());
        ListBox1->setCurrentRow(dossiers->NomsTableaux->currentRow());
    }
    // With no current row there is no current item, and both boxes start empty.
    const QString nom = ListBox1->currentItem() ? ListBox1->currentItem()->text() : QString();
    edAncNom->setText(nom);
    edNouvNom->setText(nom);
    btnOK->setEnabled(true);
    edNouvNom->setFocus();
}

void TfmRenommer::ListBox1Click()
{
    if (!ListBox1->currentItem())
        return;
    // The new name restarts from the clicked one, so what was typed for another table is dropped.
    edAncNom->setText(ListBox1->currentItem()->text());
    edNouvNom->setText(ListBox1->currentItem()->text());
    edNouvNom->setFocus();
}

void TfmRenommer::edNouvNomChange()
{
    if (!FenetreDossiersOuverte())
        return;
    // The balloon stands left of the label, three box heights above the box.
    FiltrerCaracteresInterdits(edNouvNom, lbNouvNom->x(), edNouvNom->y() - 3 * edNouvNom->height(), true, this);
    // The text is read after the filter above has run, so the check sees the box as it now stands.
    // The old name is passed too, for comparison with the new one.
    btnOK->setEnabled(NouveauNomAcceptable(genre_, GetNumeroDossierCourant(genre_ == 1), edAncNom->text(),
                                           edNouvNom->text(), genre_ == 1));
}

// Enter goes through the button, so a name that disabled OK cannot be submitted from the keyboard.
void TfmRenommer::edNouvNomEntree()
{
    if (btnOK->isEnabled())
        btnOK->click();
}

// A name refused by the validation puts the old one back and keeps the dialog open. Past that
// point the dialog closes in every handled case: success, refusal with its message, unreadable
// list or file error.
void TfmRenommer::btnOKClick()
{
    const bool synthese = genre_ == 1;
    // Both names are copied out of the boxes first, so the validation and the rename work on the
    // same texts.
    const QString ancien = edAncNom->text();
    const QString nouveau = edNouvNom->text();
    const int32_t dossier = GetNumeroDossierCourant(synthese);
    if (!ValiderNomTableau(genre_, dossier, nouveau, true, synthese)) {
        edNouvNom->setText(ancien);
        return;
    }
    try {
        const ResultatRenommage resultat
            = RenommerTableau(synthese, GetNomDossierCourant(synthese), dossier, ancien, nouveau);
        if (resultat == ResultatRenommage::Renomme) {
            // The name is cut to kLongueurNomTableau characters, the limit also set on the box,
            // before it is looked for in the folder window.
            if (TfmDossiers* dossiers = FenetreDossiersOuverte())
                dossiers->SelectionnerTableau(nouveau.left(kLongueurNomTableau));
        } else if (resultat != ResultatRenommage::ListeIllisible) {
            // An unreadable list has been reported by the rename itself.
            AfficherMessage(TypeMessage::Information, TexteRefusRenommage(resultat), BoutonsMessage::Ok, this);
        }
    } catch (const ErreurFichierBase& erreur) {
        SignalerErreur(QStringLiteral("La commande n'a pas pu aboutir. "), erreur.Texte());
    }
    accept();
}

} // namespace qv
