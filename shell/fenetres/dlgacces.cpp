/*
 * Changes the access level, asking for a password when the level has one. ChoisirNiveauAcces is
 * the way in: it checks the level, warns about open windows, and either switches at once or runs
 * the dialog. The dialog then does the switch itself from btnokClick, so an accepted result means
 * the level is already set. Both paths also close the main window's children, and a refused or
 * cancelled dialog leaves windows and level as they were.
 */
#include "shell/fenetres/dlgacces.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/globales.h"
#include "platform/boitemessage.h"
#include "shell/demarrage.h"
#include "shell/niveauacces.h"
#include "shell/systemeaide.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

// The hints leave a title bar without a close button; Annuler and Escape still reject the dialog.
TdlgAcces::TdlgAcces(QWidget* AOwner, QMdiArea* Zone)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), zone_(Zone)
{
    setObjectName(QStringLiteral("dlgAcces"));
    setWindowTitle(QStringLiteral("Mode d'accès"));
    setMinimumSize(326, 122);

    auto* disposition = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Demande de mode d'accès"), this);
    disposition->addWidget(Label1);
    edMotDePasse = new QLineEdit(this);
    edMotDePasse->setObjectName(QStringLiteral("edMotDePasse"));
    edMotDePasse->setMaxLength(8);
    edMotDePasse->setEchoMode(QLineEdit::Password);
    disposition->addWidget(edMotDePasse);

    auto* boutons = new QHBoxLayout;
    wbxAide = new QPushButton(IconeAide(), QString(), this);
    wbxAide->setObjectName(QStringLiteral("wbxAide"));
    // An auto-default button takes over Enter when it has the focus; with this off here and on
    // Annuler, OK remains the default.
    wbxAide->setAutoDefault(false);
    wbxAide->setToolTip(QStringLiteral("Aide"));
    boutons->addWidget(wbxAide);
    boutons->addStretch();
    btnok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btnok->setDefault(true);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setAutoDefault(false);
    boutons->addWidget(btnok);
    boutons->addWidget(btnAnnuler);
    disposition->addLayout(boutons);

    edMotDePasse->installEventFilter(this);
    connect(btnok, &QPushButton::clicked, this, &TdlgAcces::btnokClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(wbxAide, &QPushButton::clicked, this, [] { AfficherAideContexte(); });
}

// Covers both the main Enter key and the keypad's. Other keys return false and go on to the edit
// box.
bool TdlgAcces::edMotDePasseKeyPress(QKeyEvent* Touche)
{
    if (Touche->key() != Qt::Key_Return && Touche->key() != Qt::Key_Enter)
        return false;
    btnokClick();
    return true;
}

bool TdlgAcces::eventFilter(QObject* Objet, QEvent* Evenement)
{
    // The box answers Enter itself, so the default button does not run OK
    // a second time on an emptied box.
    if (Objet == edMotDePasse && Evenement->type() == QEvent::KeyPress
        && edMotDePasseKeyPress(static_cast<QKeyEvent*>(Evenement)))
        return true;
    return QDialog::eventFilter(Objet, Evenement);
}

void TdlgAcces::showEvent(QShowEvent* Event)
{
    // A restore from the minimised state is no new request: the tries
    // already made still count.
    if (!Event->spontaneous()) {
        edMotDePasse->clear();
        edMotDePasse->setFocus();
        // The counter holds the number of the try under way, not of the failures, hence the start
        // at 1.
        EssaisMotDePasse = 1;
        ContexteAide = 28;
    }
    QDialog::showEvent(Event);
}

void TdlgAcces::btnokClick()
{
    const QString saisi = edMotDePasse->text();
    // Emptied before the check, so the box holds nothing whether the password is right or wrong,
    // and the next try starts afresh.
    edMotDePasse->clear();
    if (EstMotDePasseNiveau(niveauDemande_, saisi)) {
        // The children are closed while the old level is still in force; the new one is set only
        // afterwards.
        FermerFenetresEnfants(zone_);
        DefinirNiveauAcces(niveauDemande_);
        accept();
        return;
    }
    AfficherMessage(TypeMessage::Avertissement, QStringLiteral("Erreur sur le mot de passe. "), BoutonsMessage::Ok,
                    this);
    // Compared before the increment, so the limit is the exact number of tries: with a limit of 3,
    // the third wrong password closes the dialog, after its message.
    if (EssaisMotDePasse >= kEssaisMotDePasse) {
        reject();
        return;
    }
    ++EssaisMotDePasse;
    edMotDePasse->setFocus();
}

void FermerFenetresEnfants(QMdiArea* Zone)
{
    if (Zone == nullptr)
        return;
    // subWindowList returns a list of its own, so windows leaving the zone as they close do not
    // disturb the loop.
    for (QMdiSubWindow* fenetre : Zone->subWindowList(QMdiArea::CreationOrder))
        fenetre->close();
}

bool ChoisirNiveauAcces(int Niveau, QMdiArea* Zone, QWidget* Proprietaire)
{
    // Checked before the narrowing below, where 256 would otherwise turn into 0 and pass for a
    // real level.
    if (Niveau < kNiveauProfesseur || Niveau > kNiveauAdministrateur)
        return false;
    const uint8_t niveau = static_cast<uint8_t>(Niveau);
    // This only informs: OK is the sole button, and the switch goes on after it.
    if (Zone != nullptr && !Zone->subWindowList().isEmpty())
        AfficherMessage(TypeMessage::Information, QStringLiteral("Toutes les fenêtres vont être fermées."),
                        BoutonsMessage::Ok, Proprietaire);
    // A level with an empty password is free and never shows the dialog.
    if (MotDePasseNiveau(niveau).isEmpty()) {
        DefinirNiveauAcces(niveau);
        FermerFenetresEnfants(Zone);
        return true;
    }
    // Made for this switch and gone with it: nothing typed outlives the dialog.
    TdlgAcces dialogue(Proprietaire, Zone);
    // Must come before exec: btnokClick checks the password of this level, which is 0 until set.
    dialogue.DefinirNiveauDemande(niveau);
    return dialogue.exec() == QDialog::Accepted;
}

} // namespace qv
