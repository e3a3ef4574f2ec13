/*
 * Runs one dialog in two modes, fixed by FormShow from DossierVerrouille: ask for the password of
 * a locked folder, or enter a new one twice. synthese_, set from whether the fmDossiersBulletins
 * window exists, is passed on to the password functions to tell which kind of folder is meant.
 * Each edit goes through EditChange, which capitalises the text and then decides whether OK is
 * enabled. Closing passes through done(), which first has the folder window and the menus updated
 * to the new lock state.
 */
#include "shell/fenetres/fmmotdepasse.h"

#include "base/fenetres/boutonsvalidation.h"
#include "base/fenetres/outilsfenetres.h"
#include "base/globales.h"
#include "base/motdepassedossier.h"
#include "base/nomsdossiers.h"
#include "base/servicesfenetres.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "shell/fenetres/fmdossiersbulletins.h"
#include "shell/fenetres/fmdossiersprofesseurs.h"
#include "tables/fenetres/fmtableau.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAideMotDePasseProfesseurs = 127;
constexpr int kAideMotDePasseSyntheses = 128;

// Letters typed become capitals, as the passwords are stored.
void MajusculesMotDePasse(QLineEdit* Edition)
{
    // setText() emits textChanged, so EditChange calls this function a second time; the text is
    // then already in capitals and the comparison ends the loop. The cut is needed because
    // capitals can be longer than what was typed: "ß" becomes "SS".
    const QString texte = Edition->text();
    const QString majuscules = texte.toUpper();
    if (texte != majuscules) {
        // setText() moves the cursor to the end, so the position is kept and restored to let the
        // user go on typing in the middle of the text.
        const int position = Edition->cursorPosition();
        Edition->setText(majuscules.left(kLongueurMotDePasseDossier));
        Edition->setCursorPosition(position);
    }
}

} // namespace

TfmMotDePasse::TfmMotDePasse(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmMotDePasse"));
    setWindowTitle(QStringLiteral("Mot de passe"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedWidth(330);

    auto* colonne = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Saisie du mot de passe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    colonne->addWidget(Label1);

    const auto creerBoite = [this](const char* Nom) {
        auto* edition = new QLineEdit(this);
        edition->setObjectName(QString::fromLatin1(Nom));
        edition->setEchoMode(QLineEdit::Password);
        // Stored in a folder list: a character it cannot hold would be "?" on
        // disk, and the password typed again would no longer open the folder.
        LimiterACp1252(edition, kLongueurMotDePasseDossier);
        return edition;
    };
    auto* cadre1 = new QFrame(this);
    cadre1->setFrameShape(QFrame::StyledPanel);
    auto* zone1 = new QVBoxLayout(cadre1);
    Label2 = new QLabel(cadre1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = creerBoite("Edit1");
    zone1->addWidget(Label2);
    zone1->addWidget(Edit1);
    colonne->addWidget(cadre1);

    bvPwd2 = new QFrame(this);
    bvPwd2->setObjectName(QStringLiteral("bvPwd2"));
    bvPwd2->setFrameShape(QFrame::StyledPanel);
    auto* zone2 = new QVBoxLayout(bvPwd2);
    Label3 = new QLabel(QStringLiteral("Confirmer le nouveau mot de passe"), bvPwd2);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = creerBoite("Edit2");
    // The box was created as a child of the dialog; adding it to this layout moves it under
    // bvPwd2, so it hides and shows with the frame.
    zone2->addWidget(Label3);
    zone2->addWidget(Edit2);
    colonne->addWidget(bvPwd2);

    // Fills btnOK and btnAnnuler, null until then, so it has to come before the connections below
    // that use them.
    colonne->addLayout(LigneBoutonsValidation(this, btnOK, btnAnnuler));

    connect(Edit1, &QLineEdit::textChanged, this, &TfmMotDePasse::EditChange);
    connect(Edit2, &QLineEdit::textChanged, this, &TfmMotDePasse::EditChange);
    connect(Edit1, &QLineEdit::returnPressed, this, &TfmMotDePasse::Edit1Entree);
    connect(Edit2, &QLineEdit::returnPressed, this, &TfmMotDePasse::Edit2Entree);
    connect(btnOK, &QPushButton::clicked, this, &TfmMotDePasse::btnOKClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmMotDePasse::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmMotDePasse::FormShow()
{
    ServicesFenetres().DefinirContexteAide(fmDossiersProfesseurs ? kAideMotDePasseProfesseurs
                                                                 : kAideMotDePasseSyntheses);
    // The mode is copied once because btnOKClick changes DossierVerrouille while the dialog is
    // still open.
    deverrouillage_ = DossierVerrouille;
    synthese_ = fmDossiersBulletins != nullptr;
    if (deverrouillage_) {
        Edit1->clear();
        Label2->setText(QStringLiteral("Demande de mot de passe"));
        Label3->hide();
        Edit2->hide();
        bvPwd2->hide();
        Edit1->setFocus();
    } else {
        Label2->setText(QStringLiteral("Nouveau mot de passe"));
        Label3->show();
        Edit2->show();
        bvPwd2->show();
        // Shown as stars only; the text never leaves the two boxes.
        const QString actuel = GetMotDePasseDossierCourant(synthese_);
        // Both boxes start with the current password, so they agree before anything is typed.
        Edit1->setText(actuel);
        Edit2->setText(actuel);
        Edit1->setFocus();
    }
    // The height depends on whether the second frame is visible, so it is adjusted after the mode
    // has been applied; the width is fixed.
    adjustSize();
    // An empty current password changes no text and sends no signal, so the state of OK has to be
    // worked out by a direct call.
    EditChange();
}

void TfmMotDePasse::EditChange()
{
    // A direct call from FormShow has no line edit as sender, and Edit1 is taken instead. Capitals
    // come first, so that the OK test sees the text as it will be used.
    MajusculesMotDePasse(qobject_cast<QLineEdit*>(sender()) ? qobject_cast<QLineEdit*>(sender()) : Edit1);
    btnOK->setEnabled(EtatOKMotDePasse(deverrouillage_, Edit1->text(), Edit2->text()));
}

void TfmMotDePasse::Edit1Entree()
{
    // Return moves on to the confirmation when setting a password; when unlocking there is no
    // second box, so it validates at once.
    if (!deverrouillage_)
        Edit2->setFocus();
    else if (btnOK->isEnabled())
        btnOK->click();
}

void TfmMotDePasse::Edit2Entree()
{
    if (btnOK->isEnabled())
        btnOK->click();
}

void TfmMotDePasse::btnOKClick()
{
    if (deverrouillage_) {
        // The function returns true while the folder stays locked. A wrong password then empties
        // the box and leaves the window open for another try; a right one sets DossierVerrouille
        // to false before accept().
        DossierVerrouille = DossierResteVerrouille(synthese_, Edit1->text());
        if (DossierVerrouille) {
            AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Erreur sur le mot de passe. "),
                            BoutonsMessage::Ok, this);
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
        accept();
        return;
    }
    // The two entries are compared again just before storing; if they differ, nothing is stored
    // and the window stays open.
    if (!MotsDePasseEgaux(Edit1->text(), Edit2->text()))
        return;
    EnregistrerMotDePasseDossier(synthese_, Edit1->text());
    accept();
}

// accept() and reject() both end here, so the refresh in FormClose runs after OK, Annuler, Escape
// or the close button alike.
void TfmMotDePasse::done(int Resultat)
{
    FormClose();
    QDialog::done(Resultat);
}

void TfmMotDePasse::FormClose()
{
    // The casts give both pointers the common base type that the conditional needs. The
    // fmDossiersBulletins window comes first if both exist; with neither, the pointer is null and
    // the step is skipped.
    if (TfmDossiers* dossiers = fmDossiersBulletins ? static_cast<TfmDossiers*>(fmDossiersBulletins.data())
                                                    : static_cast<TfmDossiers*>(fmDossiersProfesseurs.data()))
        dossiers->ActualiserProtection();
    if (fmTableau) {
        fmTableau->AfficherPeriode();
        ServicesFenetres().ActualiserMenusTableau();
    } else {
        ServicesFenetres().ActualiserMenusDossiers();
    }
}

} // namespace qv
