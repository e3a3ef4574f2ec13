/*
 * Offers a choice of archive, then hands it to RestaurerSauvegarde and reports the outcome. The
 * window has no state variable: the caption of btSuivant tells which step it is in, and the
 * enabled buttons follow from it. FormShow sets the starting state, btSuivantClick goes back and
 * forth between choosing and being ready, and btRestaurerClick leaves closing as the one action
 * among the three main buttons. The chosen path travels from one step to the other in the
 * read-only edit edRestaurer.
 */
#include "base/fenetres/fmrestaurer.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/globales.h"
#include "base/sauvegarde.h"
#include "base/servicesfenetres.h"
#include "platform/bip.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAideRestaurer = 201;
// btSuivantClick compares the button's text with this caption to know its step, so the button must
// be given these two constants and no other wording.
const QString kSuivant = QStringLiteral("&Suivant");
const QString kPrecedent = QStringLiteral("&Précédent");

// Builds a read-only text block from lines that are joined again into paragraphs. Hauteur is in
// text lines and must cover the text once wrapped to the window, since the scroll bar is off and
// the height fixed.
QPlainTextEdit* Memo(QWidget* Parent, const QStringList& Lignes, int Hauteur, const char* Nom)
{
    // The lines were cut for the original window's width: a line ending
    // with a blank goes on in the next, and the text wraps to this one.
    QString texte;
    for (QString ligne : Lignes) {
        // The blank that ends the text so far already separates the words, so the indent of the
        // following line is dropped: "données " followed by "   sauvegardées" gives "données
        // sauvegardées". The loop works on copies of the lines because it shortens them here.
        if (texte.endsWith(QLatin1Char(' ')))
            while (ligne.startsWith(QLatin1Char(' ')))
                ligne.remove(0, 1);
        // A line without a final blank ends its paragraph. An empty line in the list therefore
        // adds a second newline, which shows as a blank row between two paragraphs.
        texte += ligne.endsWith(QLatin1Char(' ')) ? ligne : ligne + QLatin1Char('\n');
    }
    // Trimming removes the newline added after the last line, which would otherwise take up one
    // more row of the fixed height.
    auto* memo = new QPlainTextEdit(texte.trimmed(), Parent);
    memo->setObjectName(QString::fromLatin1(Nom));
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * Hauteur + 8);
    return memo;
}

} // namespace

// Builds the controls once, in their order from top to bottom. What is visible or enabled at the
// start is left to FormShow.
TfmRestaurer::TfmRestaurer(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmRestaurer"));
    setWindowTitle(QStringLiteral("Restaurer"));
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The dialog must be created with new, and its creator must not use the pointer once the
    // window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(512, 340);

    auto* colonne = new QVBoxLayout(this);
    auto* cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("Panel1"));
    // A plain child frame lets its parent's background show through; without this the white set in
    // the palette would not be painted.
    cadre->setAutoFillBackground(true);
    QPalette blanc = cadre->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    cadre->setPalette(blanc);
    cadre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* lignesCadre = new QVBoxLayout(cadre);
    auto* attention = new QLabel(QStringLiteral("ATTENTION !"), cadre);
    attention->setObjectName(QStringLiteral("Label2"));
    QFont gras = attention->font();
    gras.setBold(true);
    attention->setFont(gras);
    lignesCadre->addWidget(attention);
    auto* personne =
        new QLabel(QStringLiteral(" Avant de restaurer une sauvegarde, assurez-vous que personne n'utilise Quarvelo !"),
                   cadre);
    personne->setObjectName(QStringLiteral("Label1"));
    personne->setWordWrap(true);
    lignesCadre->addWidget(personne);
    colonne->addWidget(cadre);

    colonne->addWidget(Memo(this,
                            {QStringLiteral("Si vous restaurez vos données, TOUTES les données actuelles seront "
                                            "supprimées et remplacées "),
                             QStringLiteral("par les données de votre sauvegarde."), QString(),
                             QStringLiteral("Si votre sauvegarde est sur disquettes, vous devez insérer la DERNIERE "
                                            "disquette du jeu de "),
                             QStringLiteral("sauvegarde. Ensuite, insérez les disquettes dans l'ordre dans lequel "
                                            "elles vous seront demandées.")},
                            6, "Memo1"));
    colonne->addWidget(Memo(this,
                            {QStringLiteral("Vurorer : avant de restaurer, faites une sauvegarde de vos données pour "
                                            "le cas où les données "),
                             QStringLiteral("              sauvegardées soient irrécupérables.")},
                            2, "Memo2"));

    pnNom = new QWidget(this);
    pnNom->setObjectName(QStringLiteral("pnNom"));
    auto* ligneNom = new QHBoxLayout(pnNom);
    ligneNom->setContentsMargins(0, 0, 0, 0);
    ligneNom->addWidget(new QLabel(QStringLiteral(" Sauvegarde à restaurer : "), pnNom));
    edRestaurer = new QLineEdit(pnNom);
    edRestaurer->setObjectName(QStringLiteral("edRestaurer"));
    edRestaurer->setReadOnly(true);
    ligneNom->addWidget(edRestaurer, 1);
    colonne->addWidget(pnNom);

    pnProgress = new QWidget(this);
    pnProgress->setObjectName(QStringLiteral("pnProgress"));
    auto* ligneProgression = new QHBoxLayout(pnProgress);
    ligneProgression->setContentsMargins(0, 0, 0, 0);
    auto* animation = new QLabel(pnProgress);
    animation->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(24, 24));
    ligneProgression->addWidget(animation);
    pbAvance = new QProgressBar(pnProgress);
    pbAvance->setObjectName(QStringLiteral("pbAvance"));
    pbAvance->setRange(0, 100);
    pbAvance->setTextVisible(false);
    ligneProgression->addWidget(pbAvance, 1);
    colonne->addWidget(pnProgress);

    // This text is only a placeholder for the layout: btRestaurerClick puts the real outcome in
    // before the label is shown.
    pnFin = new QLabel(kRestaurationTerminee, this);
    pnFin->setWordWrap(true);
    pnFin->setObjectName(QStringLiteral("pnFin"));
    pnFin->setAlignment(Qt::AlignCenter);
    pnFin->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnFin->setFont(gras);
    colonne->addWidget(pnFin);
    colonne->addStretch();

    auto* boutons = new QHBoxLayout;
    btSuivant = new QPushButton(this);
    btSuivant->setObjectName(QStringLiteral("btSuivant"));
    btRestaurer = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Restaurer"),
                                  this);
    btRestaurer->setObjectName(QStringLiteral("btRestaurer"));
    btAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    btAnnuler->setObjectName(QStringLiteral("btAnnuler"));
    boutons->addStretch();
    // The help button goes in at index 0, ahead of the stretch added just above. It thus stands at
    // the left edge while the other buttons are pushed to the right.
    AjouterBoutonAide(this, boutons, kAideRestaurer);
    boutons->addWidget(btSuivant);
    boutons->addWidget(btRestaurer);
    boutons->addWidget(btAnnuler);
    colonne->addLayout(boutons);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed
    // elsewhere in the window could then press one of them, the restore included.
    for (QPushButton* bouton : {btSuivant, btRestaurer, btAnnuler})
        bouton->setAutoDefault(false);

    connect(btSuivant, &QPushButton::clicked, this, [this] { btSuivantClick(); });
    connect(btRestaurer, &QPushButton::clicked, this, [this] { btRestaurerClick(); });
    connect(btAnnuler, &QPushButton::clicked, this, &TfmRestaurer::btAnnulerClick);
}

// An empty result means that nothing was chosen, and btSuivantClick then stays on its step. The
// method is virtual, so a derived class can supply a path without opening a dialog.
QString TfmRestaurer::ChoisirSauvegarde()
{
    QFileDialog dlgOuvrir(this, QStringLiteral("Sélectionner le fichier à restaurer"));
    dlgOuvrir.setNameFilter(QStringLiteral("Fichiers Vurorer (*.qvc)"));
    dlgOuvrir.setFileMode(QFileDialog::ExistingFile);
    // The order of the tests matters: the selection is read only after the dialog was accepted,
    // and first() below needs a list that is not empty.
    if (!ExecuterDialogueOuvrir(dlgOuvrir, CheminProgramme) || dlgOuvrir.selectedFiles().isEmpty())
        return QString();
    return dlgOuvrir.selectedFiles().first();
}

void TfmRestaurer::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Resetting then would lose the archive already chosen or hide the final message.
    if (!Evenement->spontaneous())
        FormShow();
}

// Puts the window in its first step: choosing is possible, restoring is not, and the three panels
// for the name, the progress and the outcome are hidden. The path left in edRestaurer needs no
// clearing, as it is hidden and overwritten by the next choice.
void TfmRestaurer::FormShow()
{
    btAnnuler->show();
    btAnnuler->setText(QStringLiteral("&Annuler"));
    btRestaurer->setEnabled(false);
    btSuivant->setEnabled(true);
    btSuivant->setText(kSuivant);
    btSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    btSuivant->setFocus();
    pnFin->hide();
    pnNom->hide();
    pnProgress->hide();
    ServicesFenetres().DefinirContexteAide(kAideRestaurer);
}

void TfmRestaurer::btAnnulerClick()
{
    close();
}

// One button serves both directions. Its caption, its icon, the state of btRestaurer and the
// visibility of pnNom must change together in each branch.
void TfmRestaurer::btSuivantClick()
{
    if (btSuivant->text() == kSuivant) {
        const QString choisi = ChoisirSauvegarde();
        // Giving up the choice changes nothing: the caption is still the first one and btRestaurer
        // stays disabled.
        if (choisi.isEmpty())
            return;
        btSuivant->setText(kPrecedent);
        btSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        btRestaurer->setEnabled(true);
        pnNom->show();
        edRestaurer->setText(choisi);
    } else {
        // The old path stays in the hidden edit, but it cannot be restored from here because its
        // button is disabled until another archive is chosen.
        btRestaurer->setEnabled(false);
        btSuivant->setText(kSuivant);
        btSuivant->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
        pnNom->hide();
    }
}

// Runs the restore within the click itself. The window stays painted because the progress callback
// lets events through, and success and failure share the same ending, told apart by the text of
// pnFin.
void TfmRestaurer::btRestaurerClick()
{
    // Override cursors are stacked, so this one needs its restoreOverrideCursor at the end; a
    // return added in between would leave the wait cursor on the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnNom->hide();
    // The buttons are disabled before the work starts, because events are processed during it.
    btSuivant->setEnabled(false);
    btRestaurer->setEnabled(false);
    btAnnuler->setEnabled(false);
    pbAvance->setValue(0);
    pnProgress->show();
    QString raison;
    const bool restaure = RestaurerSauvegarde(
        edRestaurer->text(),
        [this](int Position, int Maximum) {
            // The bar runs from 0 to 100 with whole division: position 3 of 8 gives 300 / 8 = 37.
            // A maximum of zero shows an empty bar instead of dividing by it.
            pbAvance->setValue(Maximum > 0 ? Position * 100 / Maximum : 0);
            // Lets the bar repaint while mouse and key input stays queued until the restore is
            // over.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &raison);
    BipDefaut();
    pnProgress->hide();
    pnFin->setText(TexteFinRestauration(restaure, raison));
    pnFin->show();
    // Only this button comes back, now as the way out. The other two stay disabled until FormShow
    // runs again, so one showing of the window performs one restore at most.
    btAnnuler->setEnabled(true);
    btAnnuler->setText(QStringLiteral("&Fermer"));
    QApplication::restoreOverrideCursor();
}

} // namespace qv
