/*
 * Runs a modal three-step wizard: pick a data set, give its password, then choose whether to go on
 * with the data in place or load an archive. FormShow resets the state and AfficherEtape enters a
 * step, recording it in etape_ and setting colours, enabled controls and the arrow. spSuivantClick
 * reads etape_ to do the work of the current step and moves on only when that work succeeds. In
 * the third step, ChercherFichiersDonnees keeps the two source panels, their tick boxes and
 * "Suivant" in agreement, and TrouverSupport keeps support_ pointing at a usable removable medium.
 * PeutFermer guards the exit: Fermer, reject and closeEvent do nothing useful until a load, a
 * continuation or a cancel has set it.
 */
#include "base/fenetres/fmopenprofcons.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersoutils.h"
#include "base/globales.h"
#include "base/jeurecu.h"
#include "base/ouverturejeu.h"
#include "base/vcons.h"
#include "platform/arretprogramme.h"
#include "platform/bip.h"
#include "platform/boitemessage.h"
#include "platform/nomsfichiers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>


namespace qv {

namespace {

// Red and blue have the same value here, so the colour reads the same whichever of the two comes
// first in a TColor.
constexpr TColor kPourpre = 0x800080;
// The window is fixed to this size because the constructor places its controls at absolute
// coordinates, with no layout to move them.
constexpr int kLargeur = 620;
constexpr int kHauteur = 500;

const QString kTitre = QStringLiteral("Ouverture de Quarvelo module Vurorer v") + kTexteVersionProgramme;

// The label belongs to Parent, which deletes it. The default width suits a line of text across the
// window; callers pass a smaller one when another control stands to the right.
QLabel* Etiquette(QWidget* Parent, const QString& Texte, int X, int Y, int Largeur = 560, int Hauteur = 20)
{
    auto* etiquette = new QLabel(Texte, Parent);
    etiquette->setGeometry(X, Y, Largeur, Hauteur);
    return etiquette;
}

// Builds the sunken box that shows a path. Its text also serves as data: the handlers of the third
// step read the chosen archive or folder back from it, so nothing but a path or a notice should be
// written there.
QLabel* Panneau(QWidget* Parent, int X, int Y)
{
    auto* panneau = new QLabel(Parent);
    panneau->setGeometry(X, Y, 390, 22);
    panneau->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panneau->setTextInteractionFlags(Qt::NoTextInteraction);
    return panneau;
}

} // namespace

TfmOpenProfCons::TfmOpenProfCons(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmOpenProfCons"));
    setWindowTitle(QStringLiteral("Accès"));
    // With CustomizeWindowHint, only the hints listed are asked for, so the title bar comes
    // without a close button. closeEvent still covers a close request that arrives another way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(kLargeur, kHauteur);

    lbTitre = Etiquette(this, QString(), 20, 6, 580, 22);
    QFont grand = lbTitre->font();
    grand.setBold(true);
    grand.setPointSizeF(grand.pointSizeF() * 1.2);
    lbTitre->setFont(grand);
    imgFleche = new QLabel(this);
    imgFleche->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16));
    imgFleche->setGeometry(12, 33, 18, 18);

    lbNomProf = Etiquette(this, QString(), 36, 33);
    lbNom = Etiquette(this, QStringLiteral("Synthèse"), 56, 60, 70);
    cbnomProf = new QComboBox(this);
    cbnomProf->setGeometry(130, 57, 430, 24);
    lbSel = Etiquette(this, QStringLiteral("(*) Sélection de plusieurs synthèses."), 130, 84, 360);
    lbNvprof = Etiquette(this, QStringLiteral("Si la synthèse n'apparaît pas dans la liste, cliquez sur "), 56, 106,
                         370);
    spNvProf = new QPushButton(QStringLiteral("Nouvelle synthèse"), this);
    spNvProf->setFlat(true);
    spNvProf->setGeometry(430, 102, 140, 26);

    lbMotPasse = Etiquette(this, QStringLiteral("2. Saisissez le mot de passe communiqué par l'administrateur ou "
                                                "choisi par vous. "),
                           36, 133, 580);
    lbMot = Etiquette(this, QStringLiteral("Mot de passe"), 56, 162, 90);
    edMotPasse = new QLineEdit(this);
    edMotPasse->setGeometry(150, 159, 120, 24);
    edMotPasse->setMaxLength(8);
    edMotPasse->setEchoMode(QLineEdit::Password);
    lb3essais = Etiquette(this, QStringLiteral("Au-delà du troisième essai, le logiciel s'interrompt. "), 56, 190);

    lbDonnees = Etiquette(this, QStringLiteral("3. Sélectionnez des données sur lesquelles vous voulez travailler. "),
                          36, 226, 580);
    lbchoix = Etiquette(this, QStringLiteral("Vous avez le choix entre :"), 56, 250);
    // The two radio buttons share the dialog as parent, so Qt makes them exclusive: checking one
    // unchecks the other. The handlers rely on this when they test just one of them.
    rbContinue = new QRadioButton(kContinuerPoste + QLatin1Char('.'), this);
    rbContinue->setGeometry(66, 270, 540, 22);
    rbautredonnees = new QRadioButton(QStringLiteral("travailler avec d'autres données."), this);
    rbautredonnees->setGeometry(66, 292, 540, 22);
    lbcas = Etiquette(this, QStringLiteral("Indiquez à Quarvelo où sont enregistrées vos données."), 86, 316);
    // The two source boxes have no text of their own and are not exclusive by themselves;
    // ChercherFichiersDonnees clears both and ticks the one in use.
    imgDk = new QCheckBox(this);
    imgDk->setGeometry(86, 340, 20, 20);
    lbdk = Etiquette(this, QStringLiteral("Sur une disquette, une clé USB ou un CD-ROM"), 108, 340, 500);
    pnDK = Panneau(this, 108, 362);
    btnParcourirDk = new QPushButton(QStringLiteral("Parcourir..."), this);
    btnParcourirDk->setGeometry(506, 361, 96, 24);
    imgDD = new QCheckBox(this);
    imgDD->setGeometry(86, 392, 20, 20);
    lbDD = Etiquette(this,
                     QStringLiteral("Sur votre disque dur ou sur un autre support (exemple : clé USB, CD-ROM...)"),
                     108, 392, 500);
    pnDD = Panneau(this, 108, 414);
    btnParcourirDD = new QPushButton(QStringLiteral("Parcourir..."), this);
    btnParcourirDD->setGeometry(506, 413, 96, 24);

    spPrec = new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("   Précédent"), this);
    spPrec->setGeometry(270, 458, 106, 28);
    spSuivant = new QPushButton(this);
    spSuivant->setGeometry(384, 458, 106, 28);
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnAnnuler->setGeometry(498, 458, 106, 28);

    // Enter in the list or the password box presses "Suivant" when it is enabled.
    for (QPushButton* bouton : {spNvProf, btnParcourirDk, btnParcourirDD, spPrec, btnAnnuler})
        bouton->setAutoDefault(false);
    spSuivant->setDefault(true);

    // Pairs each control with its object name, so that it can be found by name from outside, for
    // instance with findChild. A control added to the window needs its own entry here.
    const struct
    {
        QWidget* controle;
        const char* nom;
    } noms[] = {{lbTitre, "lbTitre"}, {imgFleche, "imgFleche"}, {lbNomProf, "lbNomProf"}, {lbNom, "lbNom"},
                {cbnomProf, "cbnomProf"}, {lbSel, "lbSel"}, {lbNvprof, "lbNvprof"}, {spNvProf, "spNvProf"},
                {lbMotPasse, "lbMotPasse"}, {lb3essais, "lb3essais"}, {lbMot, "lbMot"}, {edMotPasse, "edMotPasse"},
                {lbDonnees, "lbDonnees"}, {lbchoix, "lbchoix"}, {rbContinue, "rbContinue"},
                {rbautredonnees, "rbautredonnees"}, {lbcas, "lbcas"}, {imgDk, "imgDk"}, {lbdk, "lbdk"},
                {pnDK, "pnDK"}, {btnParcourirDk, "btnParcourirDk"}, {imgDD, "imgDD"}, {lbDD, "lbDD"},
                {pnDD, "pnDD"}, {btnParcourirDD, "btnParcourirDD"}, {spPrec, "spPrec"}, {spSuivant, "spSuivant"},
                {btnAnnuler, "btnAnnuler"}};
    for (const auto& [controle, nom] : noms)
        controle->setObjectName(QString::fromLatin1(nom));

    // The activated signal comes from a choice by the user and not from setCurrentIndex, which is
    // why FormShow sets VConsCourant itself when it selects the first entry.
    connect(cbnomProf, &QComboBox::activated, this, [this] { cbnomProfClick(); });
    connect(spSuivant, &QPushButton::clicked, this, [this] { spSuivantClick(); });
    connect(spPrec, &QPushButton::clicked, this, [this] { spPrecClick(); });
    // textEdited ignores changes made by the program, so the clear() in AfficherEtape does not
    // enable "Suivant". With textChanged it could.
    connect(edMotPasse, &QLineEdit::textEdited, this, [this] { edMotPasseChange(); });
    connect(spNvProf, &QPushButton::clicked, this, [this] { spNvProfClick(); });
    connect(rbContinue, &QRadioButton::clicked, this, [this] { rbContinueClick(); });
    connect(rbautredonnees, &QRadioButton::clicked, this, [this] { rbautredonneesClick(); });
    connect(imgDk, &QCheckBox::clicked, this, [this] { imgDkClick(); });
    connect(imgDD, &QCheckBox::clicked, this, [this] { imgDDClick(); });
    connect(btnParcourirDk, &QPushButton::clicked, this, [this] { btnParcourirDkClick(); });
    connect(btnParcourirDD, &QPushButton::clicked, this, [this] { btnParcourirDDClick(); });
    connect(btnAnnuler, &QPushButton::clicked, this, [this] { btnAnnulerClick(); });
    // Key presses of the password box pass through eventFilter first, where Ctrl+F10 is picked up.
    edMotPasse->installEventFilter(this);
}

// Returns an empty string when the user gives up, and the callers in this class take that as
// "change nothing". ExistingFile limits the choice to one file that is already there.
QString TfmOpenProfCons::ChoisirArchive(const QString& DossierInitial)
{
    QFileDialog dlgOuvrir(this, kTitreChoixArchive);
    dlgOuvrir.setNameFilter(kFiltreChoixArchive);
    dlgOuvrir.setFileMode(QFileDialog::ExistingFile);
    if (!ExecuterDialogueOuvrir(dlgOuvrir, DossierInitial) || dlgOuvrir.selectedFiles().isEmpty())
        return QString();
    return dlgOuvrir.selectedFiles().first();
}

QStringList TfmOpenProfCons::Supports() const
{
    return VolumesAmovibles();
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. Resetting on it would throw the user back to the first step, so only a show made by
// the program starts the wizard afresh.
void TfmOpenProfCons::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    if (!Evenement->spontaneous())
        FormShow();
}

// Puts the wizard back to its starting state. It runs at each showing by the program and again
// after a set has been deleted, so the list must be rebuilt here and not in the constructor. The
// step colours must be set before AfficherEtape, which reads them.
void TfmOpenProfCons::FormShow()
{
    activateWindow();
    CouleurEtapeCourante = 255;
    CouleurEtapeAVenir = kGris;
    PeutFermer = false;
    imgDk->setChecked(false);
    imgDD->setChecked(false);
    lbTitre->setText(kTitre);
    Colorer(lbTitre, kPourpre);
    lbNomProf->setText(QStringLiteral("1. Sélectionnez la synthèse dans la liste ci-dessous."));

    cbnomProf->clear();
    cbnomProf->addItems(ListerJeuxAssistant());
    // The current set is a new object built from the list entry, not the entry itself. It is null
    // when the list is empty, and AfficherEtape then leaves "Suivant" disabled.
    VConsCourant = ListeVCons.empty() ? nullptr : std::make_shared<TVCons>(*ListeVCons.front());
    cbnomProf->setCurrentIndex(ListeVCons.empty() ? -1 : 0);
    lbSel->show();
    AfficherEtape(1);
}

// Single entry point for changing step, also used to restart a step after a failure. The common
// part resets what the steps share, then the switch settles "Suivant" and the step's own content.
// That order matters: EtapeSource replaces the button text and the panel contents that are reset
// here.
void TfmOpenProfCons::AfficherEtape(int Etape)
{
    etape_ = Etape;
    imgDk->setChecked(false);
    imgDD->setChecked(false);
    pnDK->clear();
    pnDD->clear();
    spSuivant->setText(QStringLiteral("Suivant"));
    spSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    spPrec->setVisible(Etape >= 2);
    cbnomProf->setEnabled(Etape == 1);
    spNvProf->setEnabled(Etape == 1);
    edMotPasse->setEnabled(Etape == 2);
    for (QWidget* controle : std::initializer_list<QWidget*>{edMotPasse, lb3essais, lbMot})
        Colorer(controle, Etape < 2 ? kGris : kNoir);
    for (QWidget* controle : std::initializer_list<QWidget*>{lbchoix, lbcas, lbdk, lbDD})
        Colorer(controle, Etape < 3 ? kGris : kNoir);
    for (QWidget* controle : std::initializer_list<QWidget*>{rbContinue, rbautredonnees, btnParcourirDk,
                                                             btnParcourirDD, pnDK, pnDD, imgDk, imgDD})
        controle->setEnabled(Etape == 3);

    // One row per current step, one column per step heading: steps done are black, the current one
    // and those to come take their own colours. In step 2 the row is {kNoir, CouleurEtapeCourante,
    // CouleurEtapeAVenir}.
    const TColor etapes[3][3] = {{CouleurEtapeCourante, CouleurEtapeAVenir, CouleurEtapeAVenir},
                                 {kNoir, CouleurEtapeCourante, CouleurEtapeAVenir},
                                 {kNoir, kNoir, CouleurEtapeCourante}};
    // Clamping keeps the index inside the table and the arrow positions: step 2 gives row 1 and
    // puts the arrow at height 133.
    const int ligne = std::clamp(Etape, 1, 3) - 1;
    Colorer(lbNomProf, etapes[ligne][0]);
    Colorer(lbMotPasse, etapes[ligne][1]);
    Colorer(lbDonnees, etapes[ligne][2]);
    // These heights repeat those given to the three headings in the constructor; moving a heading
    // means changing its value here too.
    static constexpr int kPositionsFleche[3] = {33, 133, 226};
    imgFleche->move(imgFleche->x(), kPositionsFleche[ligne]);

    switch (Etape) {
    case 1:
        edMotPasse->clear();
        // Without a set chosen, the first step has nowhere to go.
        spSuivant->setEnabled(VConsCourant != nullptr);
        break;
    case 2:
        edMotPasse->clear();
        // Stays disabled until the user edits the box, when edMotPasseChange enables it. The focus
        // can go to the box because it was enabled further up.
        spSuivant->setEnabled(false);
        edMotPasse->setFocus();
        break;
    default:
        EtapeSource();
        break;
    }
}

// Fills the third step and starts it on "continue", with the disk as the archive source. It also
// runs after a failed opening, so the choices made before are dropped.
void TfmOpenProfCons::EtapeSource()
{
    const QString continuer = PreparerEtapeSource();
    SurDisquette = false;
    spSuivant->setText(QStringLiteral("&Ouvrir"));
    spSuivant->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    // Forgetting the medium forces TrouverSupport to list the volumes again, so one inserted or
    // swapped since the last visit is noticed. Its result is not needed: support_ stays empty when
    // there is no volume, and the panel then shows the notice.
    support_.clear();
    TrouverSupport(false);
    pnDK->setText(support_.isEmpty() ? kIntroduireSupport : QDir::toNativeSeparators(support_));
    pnDD->setText(CheminDepuisWindows(Options.DossierDonneesModule));
    rbContinue->setChecked(true);
    rbContinue->setText(continuer);
    // setChecked does not emit clicked, so the handler is called by hand to grey the archive
    // controls and enable "&Ouvrir".
    rbContinueClick();
}

void TfmOpenProfCons::cbnomProfClick()
{
    if (const auto entree = ChercherJeuAssistant(cbnomProf->currentIndex()))
        VConsCourant = std::make_shared<TVCons>(*entree);
    spSuivant->setEnabled(!cbnomProf->currentText().isEmpty() && VConsCourant != nullptr);
}

void TfmOpenProfCons::spSuivantClick()
{
    if (!spSuivant->isEnabled())
        return;
    switch (etape_) {
    case 1:
        // The set must open before the password is asked for. The lambda lets OuvrirJeuEnregistre
        // ask the user for an archive, starting in CheminProgramme; it makes no use of its two
        // arguments.
        if (VConsCourant
            && OuvrirJeuEnregistre(*VConsCourant,
                                   [this](const QString&, const QString&) { return ChoisirArchive(CheminProgramme); }))
            AfficherEtape(2);
        break;
    case 2:
        // On refusal the wizard stays on this step with the typed text left in the box.
        if (ValiderMotDePasse(edMotPasse->text()))
            AfficherEtape(3);
        break;
    default: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (rbContinue->isChecked()) {
            // Continuing loads no archive: the base path is simply set to the folder of the open
            // set, with its final separator, and the dialog may close.
            CheminBase = AvecSeparateurFinal(CheminJeuDonnees);
            PeutFermer = true;
        } else {
            bool present = true;
            if (SurDisquette) {
                // Here the user is asked to insert a medium, whereas the searches made while
                // browsing the step pass false and do not ask. Cancelling gives false and leads to
                // the warning below.
                present = TrouverSupport(true);
                // A medium found only now has not been searched yet.
                if (present && !QFileInfo(ResoudreChemin(pnDK->text())).isFile()) {
                    ChercherFichiersDonnees(true, false);
                    // The search may have left a notice in the panel instead of a path. Showing
                    // the medium's folder gives MessageArchiveAbsente a real location to name.
                    if (!QFileInfo(ResoudreChemin(pnDK->text())).isFile())
                        pnDK->setText(QDir::toNativeSeparators(support_));
                }
            }
            const QString archive = SurDisquette ? pnDK->text() : pnDD->text();
            if (!present || !QFileInfo(ResoudreChemin(archive)).isFile()) {
                // This branch returns early, so it must undo the wait cursor itself: override
                // cursors stack up, and each set needs its own restore. Doing it before the
                // message also gives the user a normal pointer in the box.
                QApplication::restoreOverrideCursor();
                AfficherMessage(TypeMessage::Avertissement, MessageArchiveAbsente(archive));
                AfficherEtape(3);
                return;
            }
            // A failed load leaves PeutFermer false, so Fermer does nothing and the wizard stays
            // on the third step.
            PeutFermer = ChargerArchiveJeu(ResoudreChemin(archive));
        }
        QApplication::restoreOverrideCursor();
        Fermer();
        break;
    }
    }
}

// Going back to the second step empties the password box through AfficherEtape, so the password
// must be typed again. The first step has nothing before it, and its button is hidden.
void TfmOpenProfCons::spPrecClick()
{
    if (etape_ == 3)
        AfficherEtape(2);
    else if (etape_ == 2)
        AfficherEtape(1);
}

// Any edit enables the button, even one that empties the box; the text is judged by
// ValiderMotDePasse when the button is pressed.
void TfmOpenProfCons::edMotPasseChange()
{
    spSuivant->setEnabled(true);
}

// A shortcut out of the first step: loading a new set ends the wizard at once, without the
// password and source steps. Giving up or a failed load leaves the step as it was.
void TfmOpenProfCons::spNvProfClick()
{
    const QString archive = ChoisirArchive(CheminProgramme);
    if (archive.isEmpty())
        return;
    if (ChargerNouveauJeu(archive)) {
        PeutFermer = true;
        Fermer();
    }
}

// With "continue" checked this passes (false, true), and ChercherFichiersDonnees then greys both
// sources.
void TfmOpenProfCons::rbContinueClick()
{
    ChercherFichiersDonnees(rbautredonnees->isChecked(), rbContinue->isChecked());
}

// Once this button is checked the call becomes (false, false): the search starts with the disk
// source.
void TfmOpenProfCons::rbautredonneesClick()
{
    ChercherFichiersDonnees(!rbautredonnees->isChecked(), rbContinue->isChecked());
}

// A click has already toggled the box, so it is unticked again while "continue" is chosen.
// Otherwise the source is recorded in SurDisquette, which spSuivantClick reads, and the search
// ticks the right box, even when the click had just unticked it.
void TfmOpenProfCons::imgDkClick()
{
    if (!rbautredonnees->isChecked()) {
        imgDk->setChecked(false);
        return;
    }
    SurDisquette = true;
    ChercherFichiersDonnees(true, false);
}

void TfmOpenProfCons::imgDDClick()
{
    if (!rbautredonnees->isChecked()) {
        imgDD->setChecked(false);
        return;
    }
    SurDisquette = false;
    ChercherFichiersDonnees(false, false);
}

void TfmOpenProfCons::btnParcourirDkClick()
{
    const QString archive = ChoisirArchive(support_);
    if (archive.isEmpty())
        return;
    pnDK->setText(QDir::toNativeSeparators(archive));
    // Only a file of the medium itself is taken from this source.
    if (DossierDe(archive) != AvecSeparateurFinal(QFileInfo(support_).absoluteFilePath()))
        ChercherFichiersDonnees(true, false);
    else
        spSuivant->setEnabled(true);
}

void TfmOpenProfCons::btnParcourirDDClick()
{
    // The panel holds either a folder or an archive, and the dialog needs a folder: "/data/a.qvc"
    // is no folder, so it opens in "/data".
    const QString archive = ChoisirArchive(QFileInfo(ResoudreChemin(pnDD->text())).isDir()
                                               ? pnDD->text()
                                               : QFileInfo(pnDD->text()).path());
    if (archive.isEmpty())
        return;
    // A file of the removable medium belongs to the other source.
    for (const QString& support : Supports())
        if (DossierDe(archive) == AvecSeparateurFinal(QFileInfo(support).absoluteFilePath())) {
            ChercherFichiersDonnees(false, false);
            return;
        }
    pnDD->setText(archive);
    RetenirDossierArchives(archive);
    spSuivant->setEnabled(true);
}

// Brings the controls of the third step in line with the chosen source and looks for its archives.
// Disquette selects the medium or the disk; Continuer overrides it and skips the search. The first
// archive found goes into the panel, and the number found decides which buttons are enabled.
void TfmOpenProfCons::ChercherFichiersDonnees(bool Disquette, bool Continuer)
{
    // Forcing the medium greys the disk controls through !Disquette, while disqueChoisi, false
    // when continuing, greys those of the medium. Both sources thus end up disabled.
    if (Continuer)
        Disquette = true;
    spSuivant->setEnabled(Continuer);
    imgDk->setChecked(false);
    imgDD->setChecked(false);
    int nombre = 0;
    if (!Continuer) {
        (Disquette ? imgDk : imgDD)->setChecked(true);
        if (Disquette && !TrouverSupport(false)) {
            pnDK->setText(kIntroduireSupport);
            // Counting a missing medium as 1 keeps "&Ouvrir" enabled, so that pressing it can ask
            // for the medium, yet leaves "Parcourir" disabled, since that needs more than 1.
            nombre = 1;
        } else {
            const QString dossier = Disquette ? support_
                                  : QFileInfo(ResoudreChemin(pnDD->text())).isDir()
                                      ? pnDD->text()
                                      : QFileInfo(pnDD->text()).path();
            const QStringList archives = ArchivesDonnees(dossier);
            nombre = int(archives.size());
            QLabel* panneau = Disquette ? pnDK : pnDD;
            if (nombre > 0)
                panneau->setText(QDir::toNativeSeparators(archives.first()));
            else if (Disquette)
                pnDK->setText(kPasDeDonneesSupport);
            else
                pnDD->setText(AvecSeparateurFinal(ResoudreChemin(dossier)));
        }
        spSuivant->setEnabled(nombre > 0);
    }
    const bool disqueChoisi = Disquette && !Continuer;
    btnParcourirDD->setEnabled(!Disquette);
    pnDD->setEnabled(!Disquette);
    // Browsing the medium is offered only when there is a choice: with one archive it is already
    // in the panel, with two the button is enabled. The disk can be browsed even with no archive
    // found, since the user may go to another folder.
    btnParcourirDk->setEnabled(disqueChoisi && nombre > 1);
    pnDK->setEnabled(disqueChoisi);
    Colorer(pnDD, pnDD->isEnabled() ? kNoir : kGris);
    Colorer(pnDK, pnDK->isEnabled() ? kNoir : kGris);
}

// Keeps the current medium while TesterLecteur accepts it, and otherwise chooses again. Without
// Demander one failed attempt gives a beep and false; with it, the loop goes on until a medium
// answers or the user cancels.
bool TfmOpenProfCons::TrouverSupport(bool Demander)
{
    for (;;) {
        if (support_.isEmpty() || !TesterLecteur(support_)) {
            const QStringList supports = Supports();
            // value(0) gives an empty string for an empty list, where first() would not be
            // allowed. The first volume is the fallback; the loop prefers the first one holding
            // archives, so of two volumes with archives only on the second, the second is taken.
            support_ = supports.value(0);
            for (const QString& support : supports)
                if (!ArchivesDonnees(support).isEmpty()) {
                    support_ = support;
                    break;
                }
        }
        if (!support_.isEmpty() && TesterLecteur(support_))
            return true;
        BipDefaut();
        if (!Demander
            || AfficherMessage(TypeMessage::Information, kIntroduireSupport, BoutonsMessage::OkAnnuler, this)
                   != ReponseMessage::Ok)
            return false;
    }
}

// Ctrl+F10 in the password step deletes the current set, with the typed password handed to
// SupprimerJeuCourant. After a deletion the list and the current set are out of date, so the
// wizard restarts through FormShow.
void TfmOpenProfCons::edMotPasseKeyDown(QKeyEvent* Evenement)
{
    if (etape_ != 2 || Evenement->key() != Qt::Key_F10 || Evenement->modifiers() != Qt::ControlModifier)
        return;
    if (SupprimerJeuCourant(edMotPasse->text()))
        FormShow();
}

void TfmOpenProfCons::btnAnnulerClick()
{
    // Set before the program is stopped, so that reject and closeEvent no longer hold this window
    // back.
    PeutFermer = true;
    ArreterProgramme(0);
}

void TfmOpenProfCons::Fermer()
{
    if (PeutFermer)
        accept();
}

// QDialog sends its own ways of giving up through here, so the guard must be in this method as
// well as in closeEvent.
void TfmOpenProfCons::reject()
{
    if (PeutFermer)
        QDialog::reject();
}

void TfmOpenProfCons::closeEvent(QCloseEvent* Evenement)
{
    if (PeutFermer)
        QDialog::closeEvent(Evenement);
    else
        Evenement->ignore();
}

void TfmOpenProfCons::keyPressEvent(QKeyEvent* Evenement)
{
    // Escape would reject the dialog: the wizard ends only by its buttons.
    if (Evenement->key() == Qt::Key_Escape) {
        Evenement->accept();
        return;
    }
    QDialog::keyPressEvent(Evenement);
}

// The key is looked at but not consumed: the event goes on to the base class, and ordinary typing
// still reaches the password box.
bool TfmOpenProfCons::eventFilter(QObject* Objet, QEvent* Evenement)
{
    if (Objet == edMotPasse && Evenement->type() == QEvent::KeyPress)
        edMotPasseKeyDown(static_cast<QKeyEvent*>(Evenement));
    return QDialog::eventFilter(Objet, Evenement);
}

} // namespace qv
