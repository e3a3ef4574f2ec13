/*
 * Draws a chart of the council's opinions in a modal dialog and lets the user step through the
 * periods or print it. The dialog keeps no period of its own: the current one is the tab of
 * DlgVurorer, and the table and chart type come from the globals TableauOuvert and TypeBilanAvis,
 * read at each drawing. A step therefore changes the council window's tab first, then refreshes
 * the buttons and the chart from there.
 */
#include "council/fenetres/dlgvuroreravis.h"

#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/impressionvue.h"
#include "council/fenetres/zonegraphe.h"
#include "council/globalesvurorer.h"
#include "council/graphes/graphesconseil.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

// Turns null by itself when the dialog is destroyed, which its WA_DeleteOnClose attribute brings
// about on closing.
QPointer<TDLgVurorerAvis> DLgVurorerAvis;

namespace {

// A push button inside a QDialog is auto-default, so Enter could press it; setAutoDefault(false)
// prevents that.
QPushButton* BoutonAvis(QWidget* Parent, const char* Nom, const QString& Texte, const QIcon& Icone)
{
    auto* b = new QPushButton(Icone, Texte, Parent);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TDLgVurorerAvis::TDLgVurorerAvis(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DLgVurorerAvis"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bilan des avis de synthèse"));
    setMinimumSize(808, 580);
    resize(857, 681);
    FormCreate();
}

void TDLgVurorerAvis::FormCreate()
{
    auto* colonne = new QVBoxLayout(this);
    imgGraph = new TZoneGraphe(this);
    imgGraph->setObjectName(QStringLiteral("imgGraph"));
    // Captures nothing: table and type are looked up at each paint, so Redessiner is enough after
    // a change.
    imgGraph->Dessiner = [](const QSize& Taille, TCanevas& Canevas) {
        if (TableauOuvert)
            DessinerBilanAvis(Taille, Canevas, *TableauOuvert, false, TypeBilanAvis);
    };
    imgGraph->QuandRedimensionne = [this] { FormResize(); };
    colonne->addWidget(imgGraph, 1);
    auto* boutons = new QHBoxLayout;
    bPeriodePrecedente = BoutonAvis(this, "bPeriodePrecedente", QStringLiteral("    Période &préc."),
                                    style()->standardIcon(QStyle::SP_ArrowLeft));
    bPeriodeSuivante = BoutonAvis(this, "bPeriodeSuivante", QStringLiteral("Période &suiv."),
                                  style()->standardIcon(QStyle::SP_ArrowRight));
    bImprimer = BoutonAvis(this, "bImprimer", QStringLiteral("&Imprimer"), QIcon(QStringLiteral(":/images/imprimante.svg")));
    bFermer = BoutonAvis(this, "bFermer", QStringLiteral("Fermer"), style()->standardIcon(QStyle::SP_DialogCloseButton));
    boutons->addStretch();
    for (QPushButton* b : {bPeriodePrecedente, bPeriodeSuivante, bImprimer, bFermer})
        boutons->addWidget(b);
    colonne->addLayout(boutons);
    connect(bPeriodePrecedente, &QPushButton::clicked, this, &TDLgVurorerAvis::bPeriodePrecedenteClick);
    connect(bPeriodeSuivante, &QPushButton::clicked, this, &TDLgVurorerAvis::bPeriodeSuivanteClick);
    connect(bImprimer, &QPushButton::clicked, this, &TDLgVurorerAvis::bImprimerClick);
    connect(bFermer, &QPushButton::clicked, this, &TDLgVurorerAvis::bFermerClick);
}

void TDLgVurorerAvis::showEvent(QShowEvent* Evenement)
{
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not run the set-up again.
    if (!Evenement->spontaneous())
        FormShow();
    QDialog::showEvent(Evenement);
}

void TDLgVurorerAvis::EtatBoutons()
{
    // With 3 normal periods, tab 0 allows only next, tab 1 both, tab 2 only previous. Without a
    // table the count is 0 and next is disabled, as 0 < -1 is false.
    const int onglet = DlgVurorer ? DlgVurorer->Colonne() : 0;
    const int normales = TableauOuvert ? TableauOuvert->GetNombrePeriodesNormales() : 0;
    bPeriodePrecedente->setEnabled(onglet > 0);
    bPeriodeSuivante->setEnabled(onglet < normales - 1);
}

void TDLgVurorerAvis::FormResize()
{
    imgGraph->Redessiner();
}

void TDLgVurorerAvis::FormShow()
{
    switch (TypeBilanAvis) {
    case 1:
        setWindowTitle(QStringLiteral("Bilan des avis d'examen"));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Bilan des avis d'orientation"));
        break;
    default:
        setWindowTitle(QStringLiteral("Bilan des avis de synthèse"));
        break;
    }
    EtatBoutons();
    imgGraph->Redessiner();
}

void TDLgVurorerAvis::ChangerPeriode(int Pas)
{
    if (!DlgVurorer || !TableauOuvert)
        return;
    // Kept to 0 to 255: tab 2 with -1 gives 1, but tab 0 would give 255, which the disabled
    // previous button prevents.
    const int a = (DlgVurorer->Colonne() + Pas) & 0xFF;
    // Must precede EtatBoutons, which reads the new tab back from the council window.
    DlgVurorer->ChangerOnglet(a);
    EtatBoutons();
    imgGraph->Redessiner();
}

void TDLgVurorerAvis::bPeriodePrecedenteClick()
{
    ChangerPeriode(-1);
}

void TDLgVurorerAvis::bPeriodeSuivanteClick()
{
    ChangerPeriode(1);
}

void TDLgVurorerAvis::bImprimerClick()
{
    if (!TableauOuvert)
        return;
    // The drawing callback holds T by reference, so the table must outlive the printing.
    TGrilleTableau& T = *TableauOuvert;
    ImprimerPageGraphe(this, QStringLiteral("QV Bilan Avis - ") + T.NomTableau, T.NomTableau,
                       [&T](TCanevas& Canevas) { DessinerBilanAvis(QSize(), Canevas, T, true, TypeBilanAvis); });
}

void TDLgVurorerAvis::bFermerClick()
{
    close();
}

} // namespace qv
