/*
 * Edits which of 32 columns a printed student list shows, and its layout: blank header lines,
 * blank columns, column numbers and shaded lines. Each showing loads the controls from the global
 * Options. OK writes them back and saves the file, and a failed save restores Options and keeps
 * the dialog open. AfficherFormatEleves is the way in: it makes the window, runs it modally and
 * leaves Qt to delete it on closing.
 */
#include "printing/fenetres/fmformateleves.h"

#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/parametresgeneraux.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

namespace qv {

// Goes back to null by itself when the closed dialog is deleted, which is how AfficherFormatEleves
// knows to make a new one.
QPointer<TfmFormatEleves> fmFormatEleves;

TfmFormatEleves::TfmFormatEleves(QWidget* AOwner) : QDialog(AOwner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Format des listes élèves"));
    setMinimumSize(461, 542);
    resize(461, 542);
    gbEleves = new QGroupBox(QStringLiteral(" Informations élèves "), this);
    gbEleves->setGeometry(8, 8, 150, 345);
    gbResponsable1 = new QGroupBox(QStringLiteral(" Informations responsable 1 "), this);
    gbResponsable1->setGeometry(166, 8, 285, 205);
    gbResponsable2 = new QGroupBox(QStringLiteral(" Informations responsable 2 "), this);
    gbResponsable2->setGeometry(166, 218, 285, 205);
    // Boxes 0 to 15 go to the student's group, 16 to 23 to the first guardian's and 24 to 31 to
    // the second's. The index is also the column's place in Options.ColonnesListe, so the order
    // must not change.
    for (int i = 0; i < 32; ++i) {
        QGroupBox* groupe = i < 16 ? gbEleves : (i < 24 ? gbResponsable1 : gbResponsable2);
        // The offsets restart each group at its top: box 0 stands at 20 and box 15 at 320, while
        // boxes 16 and 24 both stand at 22 in their own group.
        const int haut = i < 16 ? 20 * i + 20 : (i < 24 ? 22 * i - 330 : 22 * i - 506);
        auto* c = new QCheckBox(TitresColonnesListe[static_cast<std::size_t>(i)], groupe);
        // 110 wide, or as wide as the caption needs within its group:
        // "Adresse 1 resp. 1" is wider than that in the usual faces.
        const int largeur = std::clamp(c->sizeHint().width(), 110, groupe->width() - 32);
        c->setGeometry(24, haut, largeur, 20);
        c->setStyleSheet(QStringLiteral("color: black"));
        Cases[static_cast<std::size_t>(i)] = c;
    }

    auto* l1 = new QLabel(QStringLiteral("Nombre de lignes vides en en-tête"), this);
    l1->setGeometry(16, 432, 230, 22);
    cbNbLigVide = new QSpinBox(this);
    cbNbLigVide->setRange(0, 10);
    cbNbLigVide->setGeometry(250, 432, 50, 22);
    auto* l2 = new QLabel(QStringLiteral("Nombre de colonnes vides"), this);
    l2->setGeometry(16, 458, 230, 22);
    cbNbColVide = new QSpinBox(this);
    cbNbColVide->setRange(0, 15);
    cbNbColVide->setValue(1);
    cbNbColVide->setGeometry(250, 458, 50, 22);
    mpNumeroterColonnes = new QCheckBox(QStringLiteral("Numéroter les colonnes"), this);
    mpNumeroterColonnes->setGeometry(16, 486, 200, 20);
    cbGriserLignes = new QCheckBox(QStringLiteral("Griser un élève sur 2"), this);
    cbGriserLignes->setGeometry(16, 512, 200, 20);
    cbTtAfficher = new QCheckBox(QStringLiteral("Tout afficher"), this);
    cbTtAfficher->setToolTip(QStringLiteral("Afficher toutes les informations de l'élève"));
    cbTtAfficher->setGeometry(16, 362, 140, 20);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOK->setGeometry(250, 504, 95, 30);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnAnnuler->setGeometry(355, 504, 95, 30);

    // The clicked signal, unlike toggled, ignores setChecked, so loading the boxes in showEvent
    // does not run this handler.
    connect(cbTtAfficher, &QCheckBox::clicked, this, &TfmFormatEleves::cbTtAfficherClick);
    connect(btnOK, &QPushButton::clicked, this, &TfmFormatEleves::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the controls from Options before the window appears. "Tout afficher" is ticked only when
// all 32 columns are on.
void TfmFormatEleves::showEvent(QShowEvent* Event)
{
    // A restore from the minimised state is no new showing: the boxes ticked stay.
    if (Event->spontaneous()) {
        QDialog::showEvent(Event);
        return;
    }
    bool toutes = true;
    for (int i = 0; i < 32; ++i) {
        const bool coche = Options.ColonnesListe[static_cast<std::size_t>(i)];
        Cases[static_cast<std::size_t>(i)]->setChecked(coche);
        toutes &= coche;
    }
    cbNbLigVide->setValue(Options.NombreLignesVidesEntete);
    cbNbColVide->setValue(Options.NombreColonnesVides);
    mpNumeroterColonnes->setChecked(Options.NumeroterColonnes);
    cbGriserLignes->setChecked(Options.GriserLignes);
    cbTtAfficher->setChecked(toutes);
    QDialog::showEvent(Event);
}

void TfmFormatEleves::cbTtAfficherClick()
{
    // Unticking it leaves the columns as they are.
    if (!cbTtAfficher->isChecked())
        return;
    for (QCheckBox* c : Cases)
        c->setChecked(true);
}

// Copies the whole of Options first, then writes the choices into it, since the save works from
// Options itself. On failure the copy goes back, so the rest of the program does not see choices
// that were not stored.
void TfmFormatEleves::btnOKClick()
{
    // Settings the file refuses (the writer has said why) are not kept: the
    // dialog stays on the choices.
    const TFichierOptions avant = Options;
    for (int i = 0; i < 32; ++i)
        Options.ColonnesListe[static_cast<std::size_t>(i)] = Cases[static_cast<std::size_t>(i)]->isChecked();
    Options.GriserLignes = cbGriserLignes->isChecked();
    Options.NumeroterColonnes = mpNumeroterColonnes->isChecked();
    Options.NombreLignesVidesEntete = cbNbLigVide->value();
    Options.NombreColonnesVides = cbNbColVide->value();
    if (!EnregistrerParametresGeneraux()) {
        Options = avant;
        return;
    }
    accept();
}

void AfficherFormatEleves(QWidget* AOwner)
{
    if (!fmFormatEleves)
        fmFormatEleves = new TfmFormatEleves(AOwner);
    // Returns once the dialog is closed. It is deleted by then, so nothing may be read from it
    // afterwards.
    fmFormatEleves->exec();
}

} // namespace qv
