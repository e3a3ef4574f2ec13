/*
 * Builds a modal question with two exclusive choices and an optional check box, under a reminder
 * of what each choice means. The constructor lays out the widgets once; showEvent puts the default
 * answer back at each real showing, and the answer then stays in the public buttons and the dialog
 * result. Both ways out end in done(), with kResultatOK from the OK button and kResultatAnnuler
 * from reject(). ChangementClasseNotes has to be set before the window is shown, since showEvent
 * reads it to decide whether the check box appears.
 */
#include "shell/fenetres/fmenrliselev.h"

#include "base/globales.h"
#include "base/listesbase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

// One entry of the reminder: an icon, the kind's caption and what it does.
QWidget* EntreeRappel(QWidget* Parent, QStyle::StandardPixmap Icone, const QString& Titre, const QStringList& Lignes)
{
    // The widgets made here hang from entree, itself a child of Parent, so the caller has nothing
    // to free.
    auto* entree = new QWidget(Parent);
    auto* disposition = new QHBoxLayout(entree);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* icone = new QLabel(entree);
    icone->setPixmap(entree->style()->standardIcon(Icone).pixmap(32, 32));
    icone->setAlignment(Qt::AlignTop);
    disposition->addWidget(icone);
    auto* textes = new QVBoxLayout;
    auto* titre = new QLabel(Titre, entree);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    textes->addWidget(titre);
    auto* explication = new QLabel(Lignes.join(QLatin1Char('\n')), entree);
    explication->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textes->addWidget(explication);
    disposition->addLayout(textes, 1);
    return entree;
}

} // namespace

TfmEnrLisElev::TfmEnrLisElev(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmEnrLisElev"));
    setWindowTitle(QStringLiteral("Répercussions des modifications"));
    setModal(true);

    auto* disposition = new QVBoxLayout(this);
    auto* rappel = new QGroupBox(QStringLiteral("Rappel des types de suppression"), this);
    auto* dispositionRappel = new QVBoxLayout(rappel);
    dispositionRappel->addWidget(EntreeRappel(
        rappel, QStyle::SP_MessageBoxInformation, QStringLiteral("L'élève seulement"),
        {QStringLiteral("supprime l'élève de la base et le remplace par des "),
         QStringLiteral("étoiles (*****) dans les tableaux et les synthèses. Son "),
         QStringLiteral("nom n'apparaît plus nul part.")}));
    // The empty last string makes the joined text end in a line break: three lines of text, then a
    // blank one.
    dispositionRappel->addWidget(EntreeRappel(
        rappel, QStyle::SP_MessageBoxWarning, QStringLiteral("L'élève et ses notes"),
        {QStringLiteral("supprime complètement et définitivement l'élève de la "),
         QStringLiteral("base, des tableaux et des synthèses. Il n'y a plus "),
         QStringLiteral("aucune trace de l'élève."), QString()}));
    disposition->addWidget(rappel);

    disposition->addWidget(new QLabel(QStringLiteral("Choisissez le type de suppression à appliquer :"), this));
    rbElevesSeuls = new QRadioButton(QStringLiteral("L'élève seulement"), this);
    rbElevesSeuls->setObjectName(QStringLiteral("rbElevesSeuls"));
    rbElevesNotes = new QRadioButton(QStringLiteral("L'élève et ses notes"), this);
    rbElevesNotes->setObjectName(QStringLiteral("rbElevesNotes"));
    disposition->addWidget(rbElevesSeuls);
    disposition->addWidget(rbElevesNotes);
    cbreportNote = new QCheckBox(
        QStringLiteral("Reporter la moyenne des notes dans les nouveaux tableaux de notes des professeurs."), this);
    cbreportNote->setObjectName(QStringLiteral("cbreportNote"));
    disposition->addWidget(cbreportNote);

    Button1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(kResultatOK); });
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Button1);
    disposition->addLayout(boutons);
    // Until OK, the answer is a cancel.
    setResult(kResultatAnnuler);
}

// QDialog sends Escape and the window's close button here. The base version would finish with
// QDialog::Rejected, which is 0, not the 2 this window gives for a cancel.
void TfmEnrLisElev::reject()
{
    done(kResultatAnnuler);
}

void TfmEnrLisElev::showEvent(QShowEvent* Event)
{
    // A restore from the minimised state is no new question: the choice made stays.
    if (!Event->spontaneous()) {
        // Unchecked before it may be hidden, so that a box the user cannot see reads as no.
        cbreportNote->setChecked(false);
        cbreportNote->setVisible(ChangementClasseNotes);
        // The two radio buttons share the dialog as parent, which makes them exclusive: checking
        // this one clears the other.
        rbElevesSeuls->setChecked(true);
        // exec() sets the result to 0 before it shows the window, so the cancel set in the
        // constructor has to be put back here.
        setResult(kResultatAnnuler);
    }
    QDialog::showEvent(Event);
}

} // namespace qv
