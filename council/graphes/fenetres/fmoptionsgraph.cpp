/*
 * Edits the chart options in a dialog that touches Options only when OK is pressed. Each new
 * showing loads the controls from Options through FormShow; until then they hold placeholder
 * defaults. OK copies the controls back and has the settings written, and the dialog closes only
 * if that succeeds. Cancel leaves without copying anything, and the colours are handed over to the
 * preferences window.
 */
#include "council/graphes/fenetres/fmoptionsgraph.h"

#include "base/fichieroptions.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "base/servicesfenetres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

#include <algorithm>

namespace qv {

// Builds all controls at fixed places, which suits the fixed window size. Each has a Qt parent
// that deletes it. The checked states and the radius of 10 set here last only until FormShow
// replaces them.
TfmoptionsGraph::TfmoptionsGraph(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmoptionsGraph"));
    setWindowTitle(QStringLiteral("Options des graphiques"));
    setFixedSize(371, 404);

    auto* generales = new QGroupBox(QStringLiteral(" Options générales "), this);
    generales->setGeometry(8, 8, 355, 90);
    cbLegende = new QCheckBox(QStringLiteral("Afficher la légende"), generales);
    cbLegende->setObjectName(QStringLiteral("cbLegende"));
    cbLegende->setGeometry(12, 20, 330, 20);
    cbPerprec = new QCheckBox(QStringLiteral("Afficher les périodes précédentes"), generales);
    cbPerprec->setObjectName(QStringLiteral("cbPerprec"));
    cbPerprec->setGeometry(12, 42, 330, 20);
    cbSmGraph = new QCheckBox(QStringLiteral("Afficher les sous-matières"), generales);
    cbSmGraph->setObjectName(QStringLiteral("cbSmGraph"));
    cbSmGraph->setGeometry(12, 64, 330, 20);

    auto* specifiques = new QGroupBox(QStringLiteral(" Options Spécifiques "), this);
    specifiques->setGeometry(8, 104, 355, 170);
    lbDisque = new QLabel(QStringLiteral("Rayon du disque du diagramme en étoile : "), specifiques);
    // The drawn width, or what the text needs; the radius box follows it.
    lbDisque->setGeometry(12, 22, std::max(250, lbDisque->sizeHint().width()), 20);
    edDisque = new QLineEdit(QStringLiteral("10"), specifiques);
    edDisque->setObjectName(QStringLiteral("edDisque"));
    edDisque->setReadOnly(true);
    // Placed from the label's real width. If 250 is enough, the label ends at 12 + 250 - 1 = 261,
    // the field starts at 264 and ends at 299, and the spin box touches it at 300.
    edDisque->setGeometry(lbDisque->geometry().right() + 3, 21, 36, 22);
    udDisque = new QSpinBox(specifiques);
    udDisque->setObjectName(QStringLiteral("udDisque"));
    udDisque->setRange(1, 20);
    udDisque->setValue(10);
    udDisque->setGeometry(edDisque->geometry().right() + 1, 21, 24, 22);
    // The field is read-only, so the user changes the radius only with the spin box, and the text
    // follows it. OK reads the text.
    connect(udDisque, &QSpinBox::valueChanged, this,
            [this](int Valeur) { edDisque->setText(QString::number(Valeur)); });
    lbEvolu = new QLabel(QStringLiteral("Type de graphique pour l'évolution de l'année : "), specifiques);
    lbEvolu->setGeometry(12, 52, 330, 20);
    // Each pair of radio buttons has its own exclusive group, so checking one clears its partner
    // and leaves the other pair alone. FormShow counts on this and only ever checks the button
    // wanted.
    auto* evolution = new QButtonGroup(this);
    rbHist = new QRadioButton(QStringLiteral("Histogramme"), specifiques);
    rbHist->setObjectName(QStringLiteral("rbHist"));
    rbHist->setGeometry(24, 74, 140, 20);
    rbHist->setChecked(true);
    rbBarre = new QRadioButton(QStringLiteral("Barres"), specifiques);
    rbBarre->setObjectName(QStringLiteral("rbBarre"));
    rbBarre->setGeometry(180, 74, 140, 20);
    evolution->addButton(rbHist);
    evolution->addButton(rbBarre);
    cbHachureREpMoy = new QCheckBox(QStringLiteral("Afficher les hachures pour les graphiques :"), specifiques);
    cbHachureREpMoy->setObjectName(QStringLiteral("cbHachureREpMoy"));
    cbHachureREpMoy->setGeometry(12, 102, 330, 20);
    auto* hachures1 = new QLabel(QStringLiteral("- Répartition détaillée des moyennes"), specifiques);
    hachures1->setGeometry(40, 124, 300, 18);
    auto* hachures2 = new QLabel(QStringLiteral("- Evolution sur l'année"), specifiques);
    hachures2->setGeometry(40, 144, 300, 18);

    auto* orientation = new QGroupBox(QStringLiteral(" Orientation "), this);
    orientation->setGeometry(8, 280, 355, 64);
    auto* sens = new QButtonGroup(this);
    rbPortraitG = new QRadioButton(QStringLiteral("Portrait"), orientation);
    rbPortraitG->setObjectName(QStringLiteral("rbPortraitG"));
    rbPortraitG->setGeometry(24, 26, 140, 20);
    rbPaysageG = new QRadioButton(QStringLiteral("Paysage"), orientation);
    rbPaysageG->setObjectName(QStringLiteral("rbPaysageG"));
    rbPaysageG->setGeometry(180, 26, 140, 20);
    rbPaysageG->setChecked(true);
    sens->addButton(rbPortraitG);
    sens->addButton(rbPaysageG);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(20, 360, 100, 30);
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setGeometry(135, 360, 100, 30);
    btnCouleurs = new QPushButton(QStringLiteral("Couleurs..."), this);
    btnCouleurs->setObjectName(QStringLiteral("btnCouleurs"));
    btnCouleurs->setGeometry(250, 360, 100, 30);
    connect(btnOK, &QPushButton::clicked, this, &TfmoptionsGraph::btnOkClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TfmoptionsGraph::btnannulerClick);
    connect(btnCouleurs, &QPushButton::clicked, this, &TfmoptionsGraph::btnCouleursClick);
}

void TfmoptionsGraph::showEvent(QShowEvent* Evenement)
{
    // A restore from the minimised state is no new showing: the options chosen stay.
    if (!Evenement->spontaneous())
        FormShow();
    // The controls are loaded before the base class handles the showing, so the dialog appears
    // with the current options.
    QDialog::showEvent(Evenement);
}

void TfmoptionsGraph::FormShow()
{
    cbLegende->setChecked(Options.AfficherLegende);
    (Options.PortraitGraph ? rbPortraitG : rbPaysageG)->setChecked(true);
    (Options.GraphBarres ? rbBarre : rbHist)->setChecked(true);
    cbPerprec->setChecked(Options.AfficherPeriodes);
    // The spin box comes before the field, because its signal rewrites the text. With a stored
    // radius of 25 it is set to 20 and the text becomes 20; the next line puts 25 back. Swapped,
    // the two lines would lose the stored value, even if the user changed nothing.
    udDisque->setValue(std::clamp(Options.RayonDisque(), 1, 20));
    edDisque->setText(QString::number(Options.RayonDisque()));
    cbHachureREpMoy->setChecked(Options.HachuresGraph());
    cbSmGraph->setChecked(Options.SousMatieresGraph());
}

void TfmoptionsGraph::btnOkClick()
{
    // Settings the file refuses (the writer has said why) are not kept: the
    // dialog stays on the choices.
    const TFichierOptions avant = Options;
    // All choices go into Options before the writer is called, as it is handed no values from
    // here. The copy taken just above allows them to be withdrawn.
    Options.AfficherLegende = cbLegende->isChecked();
    Options.PortraitGraph = rbPortraitG->isChecked();
    Options.GraphBarres = rbBarre->isChecked();
    Options.AfficherPeriodes = cbPerprec->isChecked();
    // Taken from the field, not the spin box, so a stored radius outside 1 to 20 survives an OK as
    // long as the spin box was not moved.
    Options.RayonDisque() = ConvertirEnEntier(edDisque->text());
    Options.HachuresGraph() = cbHachureREpMoy->isChecked();
    Options.SousMatieresGraph() = cbSmGraph->isChecked();
    if (!EnregistrerParametresGeneraux()) {
        // The whole structure is put back, not just the fields changed here, so the charts never
        // use options that were not saved. The controls are left as they are, and the user can try
        // again or cancel.
        Options = avant;
        return;
    }
    accept();
}

void TfmoptionsGraph::btnannulerClick()
{
    // Options was not touched, so there is nothing to undo; the choices left in the controls are
    // replaced at the next showing.
    reject();
}

void TfmoptionsGraph::btnCouleursClick()
{
    // Choices still pending in this dialog are not copied to Options first; they stay in the
    // controls until OK.
    ServicesFenetres().MontrerPreferencesGraphiques();
}

} // namespace qv
