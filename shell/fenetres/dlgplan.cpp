#include "shell/fenetres/dlgplan.h"

#include "base/outils.h"
#include "base/planclasse.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/bip.h"
#include "platform/boitemessage.h"
#include "platform/fenetres/taillefenetre.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "printing/fenetres/dlgimprimertout.h"
#include "printing/fenetres/choiximprimante.h"
#include "printing/pageimpression.h"
#include "shell/demarrage.h"
#include "shell/dessinplan.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace qv {

QPointer<TDlgPlan> DlgPlan;

namespace {

constexpr int kAidePlan = 316;
const QString kPlanOuvertAilleurs = QStringLiteral("Le fichier du plan de classe est ouvert sur un autre poste. ");
const QString kDebloquerPlan = QStringLiteral(
    "Si vous ne travaillez pas en réseau (et seulement dans ce cas), vous pouvez débloquer le plan en cliquant sur "
    "le bouton OK. Si vous êtes en réseau, cliquez sur le bouton Annuler. ");
const QString kErreurLecturePlan = QStringLiteral("Erreur à la lecture du fichier du plan de classe (");
const QString kQuestionEnregistrerPlan = QStringLiteral("Voulez-vous enregistrer le plan de classe avant de fermer ? ");

// The plan image: draws the window's image and hands it the mouse.
class ZoneImagePlan : public QWidget
{
public:
    ZoneImagePlan(TDlgPlan* Fenetre, QWidget* Parent)
        : QWidget(Parent)
        , fenetre_(Fenetre)
    {
        setObjectName(QStringLiteral("Plan"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.drawImage(0, 0, fenetre_->ImagePlan);
    }
    void mousePressEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton)
            fenetre_->PlanMouseDown(Event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() == Qt::LeftButton)
            fenetre_->PlanMouseUp(Event->position().toPoint());
    }

private:
    TDlgPlan* fenetre_;
};

} // namespace

TDlgPlan::TDlgPlan(QWidget* AOwner)
    : QDialog(AOwner)
{
    FormCreate();
}

void TDlgPlan::FormCreate()
{
    setObjectName(QStringLiteral("DlgPlan"));
    setWindowTitle(QStringLiteral("Plan de la classe"));
    PlanClasse.Fenetre = this;

    // Two bars: the captions of every button do not fit on one line of the
    // smallest screen, and a folded bar hides the commands behind its
    // extension button.
    auto* barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("tbPlan"));
    auto* barreTables = new QToolBar(this);
    barreTables->setObjectName(QStringLiteral("tbPlanTables"));
    for (QToolBar* b : {barre, barreTables})
        b->setIconSize(QSize(16, 16));
    const auto bouton = [&](QToolBar* Barre, QToolButton*& Bouton, const char* Nom, const QString& Texte,
                            void (TDlgPlan::*Clic)(), const QString& Image = QString()) {
        Bouton = new QToolButton(this);
        if (!Image.isEmpty()) {
            Bouton->setIcon(QIcon(Image));
            Bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        Bouton->setObjectName(QString::fromLatin1(Nom));
        Bouton->setText(Texte);
        Bouton->setToolTip(QString(Texte).remove(QLatin1Char('&')));
        Bouton->setAutoRaise(true);
        Barre->addWidget(Bouton);
        connect(Bouton, &QToolButton::clicked, this, Clic);
    };
    bouton(barre, sbtnImprimer, "sbtnImprimer", QStringLiteral("Imprimer"), &TDlgPlan::sbtnImprimerClick,
           QStringLiteral(":/images/imprimante.svg"));
    bouton(barre, sbtnEnregistrer, "sbtnEnregistrer", QStringLiteral("Enregistrer"),
           &TDlgPlan::sbtnEnregistrerClick, QStringLiteral(":/images/disque.svg"));
    bouton(barre, sbtnMelanger, "sbtnMelanger", QStringLiteral("Mélanger les élèves"),
           &TDlgPlan::sbtnMelangerClick);
    auto* espace = new QWidget(barre);
    espace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barre->addWidget(espace);
    bouton(barre, SpeedButton1, "SpeedButton1", QStringLiteral("&Fermer"), &TDlgPlan::SpeedButton1Click);
    bouton(barre, btnAide, "btnAide", QStringLiteral("&Aide"), &TDlgPlan::btnAideClick);
    bouton(barreTables, sbtnAjouterUneTable, "sbtnAjouterUneTable", QStringLiteral("Ajouter une table"),
           &TDlgPlan::sbtnAjouterUneTableClick, QStringLiteral(":/images/plus.svg"));
    bouton(barreTables, sbtnSupprTable, "sbtnSupprTable", QStringLiteral("Enlever une table"),
           &TDlgPlan::sbtnSupprTableClick, QStringLiteral(":/images/moins.svg"));
    bouton(barreTables, sbtnPlusLarge, "sbtnPlusLarge", QStringLiteral("Elargir les tables"),
           &TDlgPlan::sbtnPlusLargeClick);
    bouton(barreTables, sbtnMoinsLarge, "sbtnMoinsLarge", QStringLiteral("Rétrécir les tables"),
           &TDlgPlan::sbtnMoinsLargeClick);
    bouton(barreTables, sbtnPlusHaut, "sbtnPlusHaut", QStringLiteral("Augmenter la profondeur des tables"),
           &TDlgPlan::sbtnPlusHautClick);
    bouton(barreTables, sbtnMoinsHaut, "sbtnMoinsHaut", QStringLiteral("Diminuer la profondeur des tables"),
           &TDlgPlan::sbtnMoinsHautClick);

    scPlan = new QScrollArea(this);
    scPlan->setObjectName(QStringLiteral("scPlan"));
    Plan = new ZoneImagePlan(this, nullptr);
    scPlan->setWidget(Plan);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(2, 2, 2, 2);
    disposition->addWidget(barre);
    disposition->addWidget(barreTables);
    disposition->addWidget(scPlan, 1);

    PrendreEcran();
    ImagePlan = QImage(tailleEcran_, QImage::Format_RGB32);
    ImagePlan.fill(Qt::white);
    Plan->setFixedSize(ImagePlan.size());
}

void TDlgPlan::PrendreEcran()
{
    // The window takes the room its screen leaves it (the desktop's bars
    // and its own frame aside), and the image what the window's controls
    // leave of that: a plan built on it shows whole, its desk included,
    // without scrolling.
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize zone = ecran ? ecran->availableGeometry().size() : QSize(1024, 768);
    // Until the window manager framed this window, the main window's frame
    // is the nearest guess of what it will draw.
    QMargins cadre = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QWidget* principale = parentWidget() ? parentWidget()->window() : nullptr;
    if (!CadreDessine(cadre) && principale && principale->windowHandle())
        cadre = principale->windowHandle()->frameMargins();
    if (!CadreDessine(cadre))
        cadre = QMargins();
    const bool agrandie = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const QSize client = agrandie ? size() : zone.shrunkBy(cadre).expandedTo(minimumSizeHint());
    // What the bars and borders take, as the layout placed them: a plan is
    // built once the window shows, its layout done.
    const QSize controles = size() - scPlan->maximumViewportSize();
    if (!agrandie)
        resize(client);
    tailleEcran_ = (client - controles).expandedTo(QSize(1, 1));
}

TDlgPlan::~TDlgPlan()
{
    if (PlanClasse.Fenetre == this)
        PlanClasse.Fenetre = nullptr;
}

void TDlgPlan::DefinirSource(const QString& FiltreRegroupement, const QString& CodeClasse)
{
    filtreRegroupement_ = FiltreRegroupement;
    codeClasse_ = CodeClasse;
}

void TDlgPlan::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TDlgPlan::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    if (planAffiche_)
        SuivreTaille();
}

void TDlgPlan::hideEvent(QHideEvent* Event)
{
    QDialog::hideEvent(Event);
    // Minimised, the plan stays; closed, the next opening makes its own.
    if (!Event->spontaneous())
        planAffiche_ = false;
}

void TDlgPlan::SuivreTaille()
{
    // The layout has placed the scroll box already: its room without
    // scroll bars is what the image may take.
    const QSize vue = scPlan->maximumViewportSize().expandedTo(QSize(1, 1));
    if (vue == tailleEcran_)
        return;
    tailleEcran_ = vue;
    TailleImagePlan = tailleEcran_;
    if (planInitial_ && !PlanClasse.Modifie)
        ConstruirePlanInitial();
    DessinerPlan();
}

void TDlgPlan::FormShow()
{
    ContexteAide = kAidePlan;
    fermetureAcceptee_ = false;
    planAffiche_ = planInitial_ = false;
    PlanClasse.Modifie = false;
    PlanClasse.PlanDeClasse = filtreRegroupement_.isEmpty();
    if (PlanClasse.PlanDeClasse) {
        IdPlan = GetIdClasseParCode(codeClasse_);
        TitrePlan = GetNomClasseParCode(GetCodeClasse(IdPlan));
    } else {
        IdPlan = GetIdParNom(ListeRgpments, filtreRegroupement_);
        TitrePlan = GetNomRegroupement(IdPlan);
    }
    // The screen may have changed since the last plan, or its frame be known.
    PrendreEcran();
    ViderPlan();
    // Each plan starts from the screen's image, whatever the last one grew.
    TailleImagePlan = tailleEcran_;
    // Nothing shown may be saved until the plan is the file's or a new one.
    sbtnEnregistrer->setEnabled(false);
    QString chemin;
    CheminPlan(chemin);
    if (PlanAbsent(chemin)) {
        ConstruirePlanInitial();
        planInitial_ = true;
    } else {
        if (EstMarqueUtilisation(chemin)) {
            AfficherMessage(TypeMessage::Erreur, kPlanOuvertAilleurs, BoutonsMessage::Ok, this);
            if (AfficherMessage(TypeMessage::Information, kDebloquerPlan, BoutonsMessage::OkAnnuler, this)
                != ReponseMessage::Ok) {
                Renoncer();
                return;
            }
            OterMarqueUtilisation(chemin);
        }
        QString erreur;
        if (!LirePlan(&erreur)) {
            // An empty plan in its stead would be saved over the one the
            // file holds: the window does not open.
            SignalerErreur(kErreurLecturePlan + chemin + QStringLiteral(")  : "), erreur);
            Renoncer();
            return;
        }
    }
    sbtnEnregistrer->setEnabled(true);
    setWindowTitle(QStringLiteral("Plan de la classe ") + TitrePlan);
    DessinerPlan();
    planAffiche_ = true;
    // The window may have been given its size while the plan was read.
    SuivreTaille();
}

void TDlgPlan::Renoncer()
{
    fermetureAcceptee_ = true;
    planAffiche_ = false;
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TDlgPlan::CheminPlan(QString& Chemin) const
{
    ::qv::CheminPlan(IdPlan, PlanClasse.PlanDeClasse, Chemin);
}

bool TDlgPlan::LirePlan(QString* Erreur)
{
    QString chemin;
    CheminPlan(chemin);
    return ::qv::LirePlan(chemin, Erreur);
}

bool TDlgPlan::EnregistrerPlan()
{
    QString chemin;
    CheminPlan(chemin);
    if (!::qv::EnregistrerPlan(chemin))
        return false;
    // The file now holds this layout: it stays as saved.
    planInitial_ = false;
    return true;
}

void TDlgPlan::ConstruirePlanInitial()
{
    ::qv::ConstruirePlanInitial(tailleEcran_.width(), tailleEcran_.height());
}

void TDlgPlan::AjusterImagePlan()
{
    const QSize taille = TailleImagePourPlan(tailleEcran_);
    if (taille != ImagePlan.size()) {
        ImagePlan = QImage(taille, QImage::Format_RGB32);
        Plan->setFixedSize(taille);
    }
    TailleImagePlan = taille;
}

void TDlgPlan::DessinerPlan()
{
    AjusterImagePlan();
    ::qv::DessinerPlan(ImagePlan);
    Plan->update();
}

QSize TDlgPlan::ZoneClient() const
{
    // The plan maps the main window's client area onto the page; the plan
    // image takes the room the screen leaves this window, so a main window
    // smaller than that would push the far tables off the sheet: the larger
    // of the two is mapped instead, grown to the plan's extent as the print
    // does.
    const QWidget* principale = parentWidget();
    const QSize client = principale ? principale->size() : size();
    return ZonePlanImprimee(client.expandedTo(ImagePlan.size()));
}

int TDlgPlan::ConvertirXPlan(int X) const
{
    return ::qv::ConvertirXPlan(X, ZoneClient().width(), Imprimante ? Imprimante->Geometrie().LargeurPixels : 0);
}

int TDlgPlan::ConvertirYPlan(int Y) const
{
    return ::qv::ConvertirYPlan(Y, ZoneClient().height(), Imprimante ? Imprimante->Geometrie().HauteurPixels : 0);
}

bool TDlgPlan::ImprimerPlan()
{
    // Without a job current, one on the printer the user chose; the PDF
    // file declined prints nothing.
    return ImprimerSurChoix(windowTitle(), this, [this](TTravailImpression&) {
        if (!DlgImprimerTout)
            DlgImprimerTout = new TDlgImprimerTout(this);
        DlgImprimerTout->Label1->setText(QStringLiteral("Impression du plan en cours..."));
        DlgImprimerTout->Label2->clear();
        DlgImprimerTout->show();
        const QSize client = ZoneClient();
        const bool imprime = ::qv::ImprimerPlan(client.width(), client.height());
        if (DlgImprimerTout)
            DlgImprimerTout->close();
        return imprime;
    });
}

void TDlgPlan::PlanMouseDown(const QPoint& Point)
{
    switch (SaisirElementPlan(Point.x(), Point.y())) {
    case PriseElement::Coin: Plan->setCursor(Qt::SizeAllCursor); break;
    case PriseElement::Eleve: Plan->setCursor(Qt::ClosedHandCursor); break;
    case PriseElement::Aucune: break;
    }
}

void TDlgPlan::PlanMouseUp(const QPoint& Point)
{
    LacherElementPlan(Point.x(), Point.y());
    DessinerPlan();
    Plan->unsetCursor();
}

void TDlgPlan::sbtnImprimerClick()
{
    ImprimerPlan();
}

void TDlgPlan::sbtnEnregistrerClick()
{
    EnregistrerPlan();
}

void TDlgPlan::sbtnMelangerClick()
{
    MelangerEleves();
    DessinerPlan();
}

void TDlgPlan::sbtnAjouterUneTableClick()
{
    AjouterTable();
    DessinerPlan();
}

void TDlgPlan::sbtnSupprTableClick()
{
    EnleverTable();
    DessinerPlan();
}

void TDlgPlan::sbtnPlusLargeClick()
{
    ChangerLargeurTables(1);
    DessinerPlan();
}

void TDlgPlan::sbtnMoinsLargeClick()
{
    ChangerLargeurTables(-1);
    DessinerPlan();
}

void TDlgPlan::sbtnPlusHautClick()
{
    ChangerProfondeurTables(1);
    DessinerPlan();
}

void TDlgPlan::sbtnMoinsHautClick()
{
    ChangerProfondeurTables(-1);
    DessinerPlan();
}

void TDlgPlan::SpeedButton1Click()
{
    close();
}

void TDlgPlan::btnAideClick()
{
    ServicesFenetres().AfficherAide();
}

bool TDlgPlan::FormCloseQuery()
{
    BipDefaut();
    if (!PlanClasse.Modifie)
        return true;
    switch (AfficherMessage(TypeMessage::Confirmation, kQuestionEnregistrerPlan, BoutonsMessage::OuiNonAnnuler, this)) {
    case ReponseMessage::Oui:
        // A plan that could not be saved stays on screen rather than be lost.
        return EnregistrerPlan();
    case ReponseMessage::Non: return true;
    default: return false;
    }
}

void TDlgPlan::closeEvent(QCloseEvent* Event)
{
    if (!fermetureAcceptee_ && !FormCloseQuery()) {
        Event->ignore();
        return;
    }
    fermetureAcceptee_ = true;
    QDialog::closeEvent(Event);
}

void TDlgPlan::reject()
{
    if (!fermetureAcceptee_ && !FormCloseQuery())
        return;
    fermetureAcceptee_ = true;
    QDialog::reject();
}

} // namespace qv
