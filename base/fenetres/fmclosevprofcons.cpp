/*
 * Shows the window that offers to copy the user's data into a backup archive, on a removable
 * medium or in a folder of the disk. surDisquette_ says which source is active and support_ which
 * medium is in view; the two panels are more than display, since saving reads the target path back
 * from their text. Each showing resets all this, the boxes and Browse buttons then change it, and
 * btnSauvClick checks the medium, asks before replacing a file, writes the archive and closes.
 * AfficherSupport does not touch surDisquette_, so its callers set it themselves.
 */
#include "base/fenetres/fmclosevprofcons.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/outils.h"
#include "base/sauvegarde.h"
#include "base/vcons.h"
#include "platform/bip.h"
#include "platform/boitemessage.h"
#include "platform/couleurs.h"
#include "platform/nomsfichiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* Ligne(QWidget* Parent, const QString& Texte, const char* Nom)
{
    auto* etiquette = new QLabel(Texte, Parent);
    etiquette->setObjectName(QString::fromLatin1(Nom));
    etiquette->setWordWrap(true);
    return etiquette;
}

QLabel* Panneau(QWidget* Parent, const char* Nom)
{
    auto* panneau = new QLabel(Parent);
    panneau->setObjectName(QString::fromLatin1(Nom));
    panneau->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panneau->setMinimumWidth(380);
    return panneau;
}

// The archive's place on the removable medium, or the request to insert one.
QString ArchiveSurSupport(const QString& Support)
{
    return Support.isEmpty() ? kIntroduireDisquette : QDir::toNativeSeparators(Support + NomArchiveSauvegarde());
}

} // namespace

TfmCloseVprofcons::TfmCloseVprofcons(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmCloseVprofcons"));
    setModal(true);
    // With CustomizeWindowHint only the listed decorations are asked for, here the title without a
    // close button; the window is left through its own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* colonne = new QVBoxLayout(this);
    lbtitre = new QLabel(this);
    lbtitre->setObjectName(QStringLiteral("lbtitre"));
    QFont grand = lbtitre->font();
    grand.setBold(true);
    grand.setPointSizeF(grand.pointSizeF() * 1.3);
    lbtitre->setFont(grand);
    Colorer(lbtitre, 0x800080);
    colonne->addWidget(lbtitre);
    colonne->addWidget(Ligne(this,
                             QStringLiteral("Votre séance de travail vient d'être enregistrée sur le disque dur de cet "
                                            "ordinateur mais uniquement sur le disque dur."),
                             "Label1"));
    colonne->addWidget(Ligne(this,
                             QStringLiteral("Pour votre sécurité, nous vous conseillons d'effectuer en plus une COPIE "
                                            "DE SAUVEGARDE de vos données."),
                             "Label2"));
    colonne->addWidget(Ligne(this,
                             QStringLiteral("Vous pouvez sauvegarder vos données sur une disquette ou sur votre disque "
                                            "dur ou sur un autre support."),
                             "Label6"));

    auto* supports = new QGridLayout;
    imgDK = new QCheckBox(this);
    imgDK->setObjectName(QStringLiteral("imgDK"));
    pnDK = Panneau(this, "pnDK");
    BtnParcourirDK = new QPushButton(QStringLiteral(" Parcourir"), this);
    BtnParcourirDK->setObjectName(QStringLiteral("BtnParcourirDK"));
    imgDD = new QCheckBox(this);
    imgDD->setObjectName(QStringLiteral("imgDD"));
    pnDD = Panneau(this, "pnDD");
    BtnParcourirDD = new QPushButton(QStringLiteral(" Parcourir"), this);
    BtnParcourirDD->setObjectName(QStringLiteral("BtnParcourirDD"));
    // Column 0 holds the boxes, column 1 the panels, which take the spare width, and column 2 the
    // Browse buttons; each label spans the last two.
    supports->addWidget(imgDK, 0, 0);
    supports->addWidget(Ligne(this, QStringLiteral("Sur une disquette"), "Label9"), 0, 1, 1, 2);
    supports->addWidget(pnDK, 1, 1);
    supports->addWidget(BtnParcourirDK, 1, 2);
    supports->addWidget(imgDD, 2, 0);
    supports->addWidget(Ligne(this,
                              QStringLiteral("Sur votre disque dur ou sur un autre support (exemple : clé USB, "
                                             "CD-ROM...)"),
                              "Label10"),
                        2, 1, 1, 2);
    supports->addWidget(pnDD, 3, 1);
    supports->addWidget(BtnParcourirDD, 3, 2);
    supports->setColumnStretch(1, 1);
    colonne->addLayout(supports);

    auto* information = new QFrame(this);
    information->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* lignes = new QVBoxLayout(information);
    QLabel* titreInformation = Ligne(information, QStringLiteral("INFORMATION"), "Label11");
    titreInformation->setFont(grand);
    lignes->addWidget(titreInformation);
    lignes->addWidget(Ligne(information, QStringLiteral("Pour vous, la copie de sauvegarde a trois utilités :"),
                            "Label3"));
    lignes->addWidget(Ligne(information, QStringLiteral("1.  Transmettre vos données à l'administrateur."), "Label4"));
    lignes->addWidget(Ligne(information,
                            QStringLiteral("2.  Vous permettre de saisir des notes sur des machines différentes de "
                                           "manière \"nomade\"."),
                            "Label5"));
    lignes->addWidget(Ligne(information,
                            QStringLiteral("3.  Prévénir les risques de panne, de dégradation ou de vols de votre "
                                           "matériel."),
                            "Label7"));
    QLabel* comment = Ligne(information, QStringLiteral("Comment procéder pour la copie de sauvegarde"), "Label12");
    QFont gras = comment->font();
    gras.setBold(true);
    comment->setFont(gras);
    lignes->addWidget(comment);
    lignes->addWidget(Ligne(information,
                            QStringLiteral("Vous devrez faire une copie de sauvegarde alors sur un autre support "
                                           "(disquette, clé USB...)."),
                            "Label13"));
    colonne->addWidget(information);

    auto* boutons = new QHBoxLayout;
    auto* sauver = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   QStringLiteral("     &Sauvegarder"), this);
    sauver->setObjectName(QStringLiteral("btnSauv"));
    auto* annuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                                    this);
    annuler->setObjectName(QStringLiteral("btnannuler"));
    boutons->addStretch();
    AjouterBoutonAide(this, boutons);
    boutons->addWidget(sauver);
    boutons->addWidget(annuler);
    colonne->addLayout(boutons);
    // Enter saves. A push button in a dialog is auto-default unless told otherwise and would take
    // Enter over when focused, hence the loop.
    sauver->setDefault(true);
    for (QPushButton* bouton : {annuler, BtnParcourirDK, BtnParcourirDD})
        bouton->setAutoDefault(false);

    // clicked is not emitted by setChecked, so AfficherSupport can set both boxes without calling
    // these handlers again. It also ticks again a box the user has just cleared, which makes the
    // two behave as one exclusive choice.
    connect(imgDK, &QCheckBox::clicked, this, [this] { imgDKClick(); });
    connect(imgDD, &QCheckBox::clicked, this, [this] { imgDDClick(); });
    connect(BtnParcourirDK, &QPushButton::clicked, this, [this] { BtnParcourirDKClick(); });
    connect(BtnParcourirDD, &QPushButton::clicked, this, [this] { BtnParcourirDDClick(); });
    connect(sauver, &QPushButton::clicked, this, [this] { btnSauvClick(); });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    SetModeFermeture(1);
}

// Changes the title and heading only. 2 gives the closing wording; any other value, such as the 1
// set by the constructor, gives the plain backup wording.
void TfmCloseVprofcons::SetModeFermeture(int Mode)
{
    if (Mode == 2) {
        setWindowTitle(QStringLiteral("Fermeture"));
        lbtitre->setText(QStringLiteral("Fermeture de Quarvelo module Vurorer"));
    } else {
        setWindowTitle(QStringLiteral("Sauvegarder"));
        lbtitre->setText(QStringLiteral("Sauvegarde de vos données"));
    }
}

QString TfmCloseVprofcons::Titre() const
{
    return lbtitre->text();
}

QString TfmCloseVprofcons::Cible() const
{
    return pnDD->text();
}

// Has to come after the window is shown: FormShow writes the default path over whatever was set
// before.
void TfmCloseVprofcons::DefinirCible(const QString& Chemin)
{
    pnDD->setText(Chemin);
}

// Empty when the user cancels, which both callers take as a reason to change nothing.
QString TfmCloseVprofcons::ChoisirFichier(const QString& DossierInitial, const QString& Nom)
{
    QFileDialog dlgSauver(this, QStringLiteral("Nom du fichier de sauvegarde des données conseil"));
    dlgSauver.setNameFilter(QStringLiteral("Fichier archive (*.qvc)"));
    dlgSauver.setDefaultSuffix(QStringLiteral("zip"));
    dlgSauver.selectFile(Nom);
    if (!ExecuterDialogueEnregistrer(dlgSauver, DossierInitial) || dlgSauver.selectedFiles().isEmpty())
        return QString();
    return dlgSauver.selectedFiles().first();
}

QStringList TfmCloseVprofcons::Supports() const
{
    return VolumesAmovibles();
}

void TfmCloseVprofcons::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored; resetting then would lose the user's choices.
    if (!Evenement->spontaneous())
        FormShow();
}

// With no medium present, value(0) gives an empty string and the removable panel shows the request
// to insert one. The size is frozen last, since sizeHint depends on the texts.
void TfmCloseVprofcons::FormShow()
{
    // Rebuilt at each showing, so the disk is always proposed first.
    support_ = Supports().value(0);
    pnDK->setText(ArchiveSurSupport(support_));
    pnDD->setText(QDir::toNativeSeparators(DossierSauvegardeDisque() + NomArchiveSauvegarde()));
    AfficherSupport(false);
    surDisquette_ = false;
    setFixedSize(sizeHint());
}

// Makes support_ a medium that answers, and returns whether there is one. A medium still ready is
// kept; otherwise the first of the list replaces it and no other is tried in that pass. Demander
// chooses between a single attempt that ends in a beep and a loop that asks until a medium is
// ready or the user cancels.
bool TfmCloseVprofcons::TrouverSupport(bool Demander)
{
    for (;;) {
        if (support_.isEmpty() || !TesterLecteur(support_))
            support_ = Supports().value(0);
        if (!support_.isEmpty() && TesterLecteur(support_))
            return true;
        BipDefaut();
        if (!Demander
            || AfficherMessage(TypeMessage::Information, kIntroduireDisquette, BoutonsMessage::OkAnnuler, this)
                   != ReponseMessage::Ok)
            return false;
    }
}

void TfmCloseVprofcons::AfficherSupport(bool Disquette)
{
    imgDK->setChecked(Disquette);
    imgDD->setChecked(!Disquette);
    // Disquette is tested first, so choosing the disk neither looks for a medium nor beeps. A
    // medium found later does not bring the path back here; btnSauvClick does that.
    if (Disquette && !TrouverSupport(false))
        pnDK->setText(kIntroduireDisquette);
    BtnParcourirDK->setEnabled(Disquette);
    pnDK->setEnabled(Disquette);
    BtnParcourirDD->setEnabled(!Disquette);
    pnDD->setEnabled(!Disquette);
    Colorer(pnDK, Disquette ? kNoir : kGris);
    Colorer(pnDD, Disquette ? kGris : kNoir);
}

void TfmCloseVprofcons::imgDKClick()
{
    surDisquette_ = true;
    AfficherSupport(true);
}

void TfmCloseVprofcons::imgDDClick()
{
    surDisquette_ = false;
    AfficherSupport(false);
}

// A choice outside the removable media is dropped and the panel goes back to the default place;
// either way this source becomes the active one.
void TfmCloseVprofcons::BtnParcourirDKClick()
{
    const QString choisi = ChoisirFichier(support_, NomArchiveSauvegarde());
    if (choisi.isEmpty())
        return;
    // Only a file of a removable medium is taken from this source.
    const QString dossier = DossierDe(choisi);
    for (const QString& support : Supports()) {
        // The final separator makes the prefix end at a folder boundary: "/media/cle/" does not
        // match a file in "/media/cle2/".
        const QString racine = AvecSeparateurFinal(QFileInfo(support).absoluteFilePath());
        if (dossier.startsWith(racine)) {
            support_ = support;
            pnDK->setText(QDir::toNativeSeparators(choisi));
            // Called after the panel is filled, because it replaces the text by the request if no
            // medium answers any more.
            imgDKClick();
            return;
        }
    }
    pnDK->setText(ArchiveSurSupport(support_));
    imgDKClick();
}

void TfmCloseVprofcons::BtnParcourirDDClick()
{
    const QString choisi = ChoisirFichier(DossierDe(CheminDepuisWindows(pnDD->text())), NomArchiveSauvegarde());
    if (choisi.isEmpty())
        return;
    // A file of the removable medium itself belongs to the other source.
    if (!support_.isEmpty() && DossierDe(choisi) == AvecSeparateurFinal(QFileInfo(support_).absoluteFilePath())) {
        // Only a file at the very root of the medium is turned away, as the folders are compared
        // for equality; one in a subfolder passes. The panel keeps its former path.
        imgDDClick();
        return;
    }
    pnDD->setText(QDir::toNativeSeparators(choisi));
    RetenirDossierSauvegarde(choisi);
}

void TfmCloseVprofcons::btnSauvClick()
{
    QString cible;
    QString place;
    if (surDisquette_) {
        // Giving up on the medium closes the window with accept(), so an accepted result does not
        // prove that a copy was made.
        if (!TrouverSupport(true)) {
            AfficherMessage(TypeMessage::Avertissement, kSauvegardeNonFaite, BoutonsMessage::Ok, this);
            accept();
            return;
        }
        // The panel still holds the request when the medium was inserted only now; that sentence
        // must not be taken for a file name.
        if (EstEgalSansAccents(pnDK->text(), kIntroduireDisquette))
            pnDK->setText(QDir::toNativeSeparators(support_ + NomArchiveSauvegarde()));
        cible = CibleSauvegarde(pnDK->text());
        place = QStringLiteral("sur la disquette. ");
    } else {
        cible = CibleSauvegarde(pnDD->text());
        place = QStringLiteral("dans le répertoire. ");
    }

    if (QFileInfo::exists(ResoudreChemin(cible))
        && AfficherMessage(TypeMessage::Information, QuestionRemplacerSauvegarde(cible, place),
                           BoutonsMessage::OuiNon, this)
               != ReponseMessage::Oui) {
        AfficherMessage(TypeMessage::Information, kAutreNomSauvegarde, BoutonsMessage::Ok, this);
        // After a No the window stays open on the removable source, even if the disk was the one
        // in use.
        imgDKClick();
        return;
    }

    // The old archive stays until the new one is complete.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A list that is not empty does not make the copy a failure: its text is added to the closing
    // message.
    QStringList ecartes;
    const bool ecrite = EcrireCopieSauvegarde(ResoudreChemin(cible),
                                              QStringLiteral("La copie de sauvegarde n'a pas pu être réalisée"),
                                              &ecartes);
    // Restored before the result is looked at, which covers both outcomes; each setOverrideCursor
    // needs its own restore.
    QApplication::restoreOverrideCursor();
    // A copy that could not be written leaves the window open for another
    // place; the failure has been told.
    if (!ecrite)
        return;
    AfficherMessage(TypeMessage::Information,
                    ecartes.isEmpty() ? kSauvegardeTerminee
                                      : kSauvegardeTerminee + QStringLiteral("\n\n") + TexteFichiersEcartes(ecartes),
                    BoutonsMessage::Ok, this);
    accept();
}

} // namespace qv
