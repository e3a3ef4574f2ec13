/*
 * Lists the tables or syntheses of the open folder window and sends the selected names to
 * RecupererTableaux. The constructor builds the controls once; FormShow then sets the title, the
 * list and synthese_ when the window is shown. btnRecupClick reads that list and that mode
 * afterwards, so both must come from the same showing. The window closes whether the recovery
 * succeeds or ends in a file error.
 */
#include "tables/fenetres/fmrecuptabendommage.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "base/servicesfenetres.h"
#include "platform/couleurs.h"
#include "tables/recuperationtableaux.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr int kAideRecuperation = 203;
}

TfmRecupTabEndommage::TfmRecupTabEndommage(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmRecupTabEndommage"));
    setModal(true);
    // Closing frees the window, so it must be created on the heap and no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* colonne = new QVBoxLayout(this);
    lbTableau = new QLabel(this);
    lbTableau->setObjectName(QStringLiteral("lbTableau"));
    colonne->addWidget(lbTableau);
    lstTableau = new QListWidget(this);
    lstTableau->setObjectName(QStringLiteral("lstTableau"));
    lstTableau->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstTableau->setMinimumSize(300, 220);
    colonne->addWidget(lstTableau);
    auto* mInfo = new QPlainTextEdit(QStringLiteral("Attention !\nLa restauration d'un tableau ne conserve pas "
                                                    "l'ancien."),
                                     this);
    mInfo->setObjectName(QStringLiteral("mInfo"));
    mInfo->setReadOnly(true);
    // Room for three text lines plus 8 pixels: a line spacing of 13 gives 3 * 13 + 8 = 47.
    mInfo->setFixedHeight(mInfo->fontMetrics().lineSpacing() * 3 + 8);
    colonne->addWidget(mInfo);
    auto* boutons = new QHBoxLayout;
    auto* btnRecup = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Restaurer"),
                                     this);
    btnRecup->setObjectName(QStringLiteral("btnRecup"));
    auto* btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                                       this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    boutons->addStretch();
    AjouterBoutonAide(this, boutons);
    boutons->addWidget(btnRecup);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);
    connect(btnRecup, &QPushButton::clicked, this, [this] { btnRecupClick(); });
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::close);
}

void TfmRecupTabEndommage::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A spontaneous show comes from the window system, for instance after minimising. Refilling
    // the list then would lose the user's selection.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmRecupTabEndommage::FormShow()
{
    IServicesFenetres& services = ServicesFenetres();
    services.DefinirContexteAide(kAideRecuperation);
    QPalette palette = lstTableau->palette();
    palette.setColor(QPalette::Base, VersQColor(Options.CouleursGrilles[3]));
    lstTableau->setPalette(palette);
    synthese_ = services.FenetreDossiersExiste(true);
    setWindowTitle(synthese_ ? QStringLiteral("Restauration d'une synthèse")
                             : QStringLiteral("Restauration d'un tableau"));
    lbTableau->setText(synthese_ ? QStringLiteral("Liste des synthèses") : QStringLiteral("Liste des tableaux"));
    lstTableau->clear();
    lstTableau->addItems(services.NomsTableauxDossiers());
    // Comes last because the size hint depends on the texts set just above.
    setFixedSize(sizeHint());
}

void TfmRecupTabEndommage::btnRecupClick()
try {
    // With nothing selected the list stays empty and is still passed on.
    QStringList noms;
    for (int ligne = 0; ligne < lstTableau->count(); ++ligne)
        if (lstTableau->item(ligne)->isSelected())
            noms.append(lstTableau->item(ligne)->text());
    setCursor(Qt::WaitCursor);
    RecupererTableaux(noms, synthese_);
    unsetCursor();
    close();
} catch (const ErreurFichierBase& erreur) {
    // A throw skips the unsetCursor of the normal path, so the handler restores the pointer itself
    // before it reports the error.
    unsetCursor();
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
    close();
}

} // namespace qv
