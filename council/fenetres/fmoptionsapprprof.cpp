/*
 * Serves two tasks with one modal dialog, chosen by Mode: 1 edits the print options of the
 * teachers' comments, and other values launch an update of those comments from the teachers'
 * tables. Both pages are built at once; FormShow picks one and loads it from the global Options.
 * OK copies the choices back into Options and saves them, restoring the earlier copy when the save
 * is refused. The update itself changes the council data in memory and raises VurorerModifie.
 */
#include "council/fenetres/fmoptionsapprprof.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/outils.h"
#include "base/parametresgeneraux.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/globalesvurorer.h"
#include "council/miseajourappreciations.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/filtrecp1252.h"
#include "platform/fenetres/sablier.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

// Passed to LimiterACp1252 as the limit for the title field.
constexpr int kLongueurTitreApprProf = 50;

} // namespace

// Mode is settled here, before the window is shown; FormShow and btnOkClick both compare it with 1
// and must keep agreeing.
TfmoptionsApprProf::TfmoptionsApprProf(QWidget* AOwner, int AMode)
    : QDialog(AOwner), Mode(AMode)
{
    setObjectName(QStringLiteral("fmoptionsApprProf"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    FormCreate();
}

// Builds both pages whatever the mode, so every field exists even when its page is not shown. The
// values are filled in later by FormShow.
void TfmoptionsApprProf::FormCreate()
{
    auto* colonne = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    colonne->addWidget(Pages);

    tsOptions = new QWidget(Pages);
    tsOptions->setObjectName(QStringLiteral("tsOptions"));
    auto* options = new QGridLayout(tsOptions);
    options->addWidget(
        new QLabel(QStringLiteral("Titre du document (suivi du nom de la synthèse et de la période)"), tsOptions), 0,
        0, 1, 2);
    edTitreApprProf = new QLineEdit(tsOptions);
    edTitreApprProf->setObjectName(QStringLiteral("edTitreApprProf"));
    LimiterACp1252(edTitreApprProf, kLongueurTitreApprProf);
    options->addWidget(edTitreApprProf, 1, 0, 1, 2);
    options->addWidget(new QLabel(QStringLiteral("Nombre de lignes par page"), tsOptions), 2, 0);
    udNbLigPage = new QSpinBox(tsOptions);
    udNbLigPage->setObjectName(QStringLiteral("udNbLigPage"));
    // The spin box clamps to this range: a stored 80 would be shown as 60, and OK would then save
    // 60.
    udNbLigPage->setRange(5, 60);
    options->addWidget(udNbLigPage, 2, 1);
    cbDateCC = new QCheckBox(QStringLiteral("Date du conseil de classe"), tsOptions);
    cbDateCC->setObjectName(QStringLiteral("cbDateCC"));
    options->addWidget(cbDateCC, 3, 0, 1, 2);
    auto* supplementaires = new QGroupBox(QStringLiteral(" Appréciations supplémentaires "), tsOptions);
    auto* sup = new QVBoxLayout(supplementaires);
    sup->addWidget(new QLabel(QStringLiteral("Ajouter une appréciation supplémentaire pour :"), supplementaires));
    cbDeleguesResp = new QCheckBox(QStringLiteral("Parents délégués"), supplementaires);
    cbDeleguesResp->setObjectName(QStringLiteral("cbDeleguesResp"));
    cbDeleguesEl = new QCheckBox(QStringLiteral("Elèves délégués"), supplementaires);
    cbDeleguesEl->setObjectName(QStringLiteral("cbDeleguesEl"));
    cbRespVs = new QCheckBox(QStringLiteral("Responsable de la Vie Scolaire"), supplementaires);
    cbRespVs->setObjectName(QStringLiteral("cbRespVs"));
    for (QCheckBox* b : {cbDeleguesResp, cbDeleguesEl, cbRespVs})
        sup->addWidget(b);
    sup->addWidget(new QLabel(QStringLiteral("Ces appréciations sont saisies dans le module conseil de classe."),
                              supplementaires));
    options->addWidget(supplementaires, 4, 0, 1, 2);
    Pages->addWidget(tsOptions);

    tsMajAppr = new QWidget(Pages);
    tsMajAppr->setObjectName(QStringLiteral("tsMajAppr"));
    auto* maj = new QVBoxLayout(tsMajAppr);
    lbMaj = new QLabel(tsMajAppr);
    lbMaj->setObjectName(QStringLiteral("lbMaj"));
    maj->addWidget(lbMaj);
    maj->addWidget(new QLabel(QStringLiteral("Vous pouvez récupérer les appréciations globales saisies par les \n"
                                             "professeurs dans leurs tableaux de notes."),
                              tsMajAppr));
    rbTtes = new QRadioButton(QStringLiteral("Complète : toutes les matières (remplace toutes les appréciations"),
                              tsMajAppr);
    rbTtes->setObjectName(QStringLiteral("rbTtes"));
    // Second half of the caption of rbTtes, which a radio button cannot wrap. btnOkClick joins the
    // two with a space for its question, so they must read as one sentence; lbSuiteApprSaisie does
    // the same for rbApprSaisie.
    lbSuiteTtes = new QLabel(QStringLiteral("globales des professeurs.)"), tsMajAppr);
    rbMatVides = new QRadioButton(
        QStringLiteral("Partielle   : les matières non renseignées dans le conseil de classe"), tsMajAppr);
    rbMatVides->setObjectName(QStringLiteral("rbMatVides"));
    rbApprSaisie = new QRadioButton(
        QStringLiteral("Partielle   : les matières renseignées par le professeur dans leurs"), tsMajAppr);
    rbApprSaisie->setObjectName(QStringLiteral("rbApprSaisie"));
    lbSuiteApprSaisie = new QLabel(QStringLiteral("tableau de notes"), tsMajAppr);
    for (QLabel* l : {lbSuiteTtes, lbSuiteApprSaisie})
        l->setIndent(24);
    maj->addWidget(rbTtes);
    maj->addWidget(lbSuiteTtes);
    maj->addWidget(rbMatVides);
    maj->addWidget(rbApprSaisie);
    maj->addWidget(lbSuiteApprSaisie);
    cb1SeuleAppr = new QCheckBox(QStringLiteral(" Pour les groupes de sous-matières sans nom de professeur,   "
                                                "concaténer les appréciations des sous-matières dans la matière  "
                                                "principale."),
                                 tsMajAppr);
    cb1SeuleAppr->setObjectName(QStringLiteral("cb1SeuleAppr"));
    maj->addWidget(cb1SeuleAppr);
    pbMaj = new QProgressBar(tsMajAppr);
    pbMaj->setObjectName(QStringLiteral("pbMaj"));
    // Stays hidden until MettreAJour starts, and is hidden again when it ends or fails.
    pbMaj->hide();
    maj->addWidget(pbMaj);
    maj->addStretch();
    Pages->addWidget(tsMajAppr);

    auto* boutons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    btnAnnuler->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    boutons->addStretch();
    boutons->addWidget(btnOK);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);

    connect(btnOK, &QPushButton::clicked, this, &TfmoptionsApprProf::btnOkClick);
    connect(btnAnnuler, &QPushButton::clicked, this, &TfmoptionsApprProf::btnannulerClick);
    for (QRadioButton* b : {rbTtes, rbMatVides, rbApprSaisie})
        connect(b, &QRadioButton::clicked, this, &TfmoptionsApprProf::rbTtesClick);
}

void TfmoptionsApprProf::showEvent(QShowEvent* Evenement)
{
    // Loads the choices when the program shows the dialog. A show event from the window system,
    // such as restoring the window, would otherwise overwrite what the user has changed since.
    if (!Evenement->spontaneous())
        FormShow();
    QDialog::showEvent(Evenement);
}

void TfmoptionsApprProf::FormShow()
{
    // The period name stays empty when no table is open.
    const QString periode = TableauOuvert ? TableauOuvert->GetNomPeriode(TableauOuvert->GetPeriodeCourante())
                                          : QString();
    lbMaj->setText(QStringLiteral("Type de mise à jour pour la période : ") + periode);
    if (Mode == 1) {
        Pages->setCurrentWidget(tsOptions);
        setWindowTitle(QStringLiteral("Options appr. globales de la classe"));
        edTitreApprProf->setText(Options.TitreApprProfesseurs);
        udNbLigPage->setValue(Options.NombreLignesPageAppr);
        cbDateCC->setChecked(Options.DateVurorerAppr);
        cbDeleguesResp->setChecked(Options.ParentsDeleguesAppr);
        cbDeleguesEl->setChecked(Options.ElevesDeleguesAppr);
        cbRespVs->setChecked(Options.ResponsableVieScolaireAppr);
    } else {
        Pages->setCurrentWidget(tsMajAppr);
        setWindowTitle(QStringLiteral("Mise à jour appr. professeurs"));
        rbMatVides->setChecked(Options.ModeMiseAJourAppr == MiseAJourMatieresVides);
        rbApprSaisie->setChecked(Options.ModeMiseAJourAppr == MiseAJourApprSaisies);
        // Takes every mode that is neither of the partial ones, so an unknown stored value selects
        // the complete update and one button is checked in each case.
        rbTtes->setChecked(Options.ModeMiseAJourAppr != MiseAJourMatieresVides
                           && Options.ModeMiseAJourAppr != MiseAJourApprSaisies);
        cb1SeuleAppr->setChecked(Options.ConcatenerApprSousMatieres);
    }
}

// The choice is read from the buttons themselves on OK, so a click has nothing to do.
void TfmoptionsApprProf::rbTtesClick() {}

void TfmoptionsApprProf::closeEvent(QCloseEvent* Evenement)
{
    FormClose();
    QDialog::closeEvent(Evenement);
}

void TfmoptionsApprProf::FormClose()
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void TfmoptionsApprProf::btnannulerClick()
{
    close();
}

// Keeps a full copy of Options, then follows the mode. The options page saves first and closes
// only on success. The update page asks for confirmation, updates, then saves, and closes even if
// the save was refused.
void TfmoptionsApprProf::btnOkClick()
{
    // Settings the file refuses (the writer has said why) are not kept.
    const TFichierOptions avant = Options;
    if (Mode == 1) {
        Options.DateVurorerAppr = cbDateCC->isChecked();
        Options.ParentsDeleguesAppr = cbDeleguesResp->isChecked();
        Options.ElevesDeleguesAppr = cbDeleguesEl->isChecked();
        Options.ResponsableVieScolaireAppr = cbRespVs->isChecked();
        Options.TitreApprProfesseurs = edTitreApprProf->text();
        Options.NombreLignesPageAppr = udNbLigPage->value();
        // The dialog then stays on the choices, the council as it was.
        if (!EnregistrerParametresGeneraux()) {
            // Puts back every setting, not just the six written above, so memory matches what was
            // in force before OK.
            Options = avant;
            return;
        }
        // Raised only once the settings are saved, since a refusal has already returned.
        VurorerModifie = true;
        accept();
        return;
    }
    QString choix;
    if (rbMatVides->isChecked()) {
        Options.ModeMiseAJourAppr = MiseAJourMatieresVides;
        choix = rbMatVides->text();
    } else if (rbApprSaisie->isChecked()) {
        Options.ModeMiseAJourAppr = MiseAJourApprSaisies;
        // The caption joined here is quoted in the question, so the user confirms the very wording
        // chosen.
        choix = rbApprSaisie->text() + QLatin1Char(' ') + lbSuiteApprSaisie->text();
    } else {
        Options.ModeMiseAJourAppr = MiseAJourComplete;
        choix = rbTtes->text() + QLatin1Char(' ') + lbSuiteTtes->text();
    }
    Options.ConcatenerApprSousMatieres = cb1SeuleAppr->isChecked();
    const QString question = QStringLiteral("Attention ! Vous allez effectuer la mise à jour \"") + choix
                             + QStringLiteral("\". Etes-vous sûr de vouloir continuer ?");
    // A refusal cancels the update but not the choice: the mode and the sub-subject setting are
    // still saved, and the dialog stays open for another choice.
    if (AfficherMessage(TypeMessage::Confirmation, question, BoutonsMessage::OuiNon, this) != ReponseMessage::Oui) {
        if (!EnregistrerParametresGeneraux())
            Options = avant;
        return;
    }
    // The update is done in memory whatever becomes of the remembered mode.
    MettreAJour();
    // Reached after a failed update too, because MettreAJour catches file errors itself; the
    // council data may have been partly changed by then.
    VurorerModifie = true;
    // Must come after the update, which reads its mode from Options: restoring the copy earlier
    // would run it with the former mode.
    if (!EnregistrerParametresGeneraux())
        Options = avant;
    accept();
}

// Runs the update for the current period and reports the outcome. The try wraps the whole body, so
// a file error ends in a message and the caller carries on.
void TfmoptionsApprProf::MettreAJour()
try {
    if (!TableauOuvert)
        return;
    TGrilleTableau& T = *TableauOuvert;
    // With 3 normal periods and a current period of 4, the column used when there is no council
    // window is min(4, 3) = 3.
    const int periode = T.GetPeriodeCourante();
    // On the year tab the council's own year column, not the synthesis's
    // year block index, which exam periods push further.
    const int colonne = DlgVurorer ? DlgVurorer->Colonne() : std::min(periode, T.GetNombrePeriodesNormales());
    pbMaj->show();
    QStringList inchangees;
    {
        // The inner braces destroy the wait object before the closing message appears, so it does
        // not last while the user reads.
        TSablier sablier;
        // The returned list is kept outside the braces because the closing message is built from
        // it.
        inchangees = MettreAJourAppreciationsProfesseurs(
            Vurorer, T, periode, colonne, Options.ModeMiseAJourAppr, Options.ConcatenerApprSousMatieres,
            [this](int Position, int Maximum) {
                // The range is set on each call, since the maximum arrives with the position, and
                // before the value, which must lie within it.
                pbMaj->setRange(0, Maximum);
                pbMaj->setValue(Position);
                // The update runs in the interface thread, so the bar would not repaint without
                // this. User input is held back, otherwise a second click on OK could start
                // another update inside the first.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
    }
    AfficherMessage(TypeMessage::Information, MessageFinMiseAJourAppreciations(inchangees), BoutonsMessage::Ok,
                    this);
    pbMaj->hide();
} catch (const ErreurFichierBase& erreur) {
    // The bar was shown before the update could fail, so it has to be hidden on this path as well.
    pbMaj->hide();
    SignalerErreur(kCommandeNonAboutie, erreur.Texte());
}

} // namespace qv
