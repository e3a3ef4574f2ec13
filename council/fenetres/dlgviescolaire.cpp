/*
 * Shows the absences chart of the open table above a single remark field, and carries the remark
 * to and from row LigneVieScolaire of the council data. AfficherOnglet loads and
 * EnregistrerRemarque stores, both using the council window's tab as the column, so the store has
 * to come before the tab moves. ChangerPeriode chains the two around that move, while the print
 * and close buttons store first and then go on.
 */
#include "council/fenetres/dlgviescolaire.h"

#include "council/donneesvurorer.h"
#include "council/fenetres/dlgvurorer.h"
#include "council/fenetres/impressionvue.h"
#include "council/fenetres/zonegraphe.h"
#include "council/globalesvurorer.h"
#include "council/graphes/graphesconseil.h"
#include "platform/fenetres/champlimite.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kLongueurRemarqueVieScolaire = 255;

QPushButton* BoutonVieScolaire(QWidget* Parent, const char* Nom, const QString& Texte, const QIcon& Icone)
{
    auto* b = new QPushButton(Icone, Texte, Parent);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setAutoDefault(false);
    return b;
}

// Without the council window the first column, 0, serves.
int OngletVieScolaire()
{
    return DlgVurorer ? DlgVurorer->Colonne() : 0;
}

} // namespace

TDlgVieScolaire::TDlgVieScolaire(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgVieScolaire"));
    setModal(true);
    setWindowTitle(QStringLiteral("Vie Scolaire - Absences"));
    setMinimumSize(797, 573);
    FormCreate();
}

void TDlgVieScolaire::FormCreate()
{
    auto* colonne = new QVBoxLayout(this);
    Image1 = new TZoneGraphe(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The open table is looked up at every drawing, so the kept dialog follows a change of table.
    Image1->Dessiner = [](const QSize& Taille, TCanevas& Canevas) {
        if (TableauOuvert)
            DessinerBilanAbsences(Taille, Canevas, *TableauOuvert, false);
    };
    Image1->QuandRedimensionne = [this] { FormResize(); };
    colonne->addWidget(Image1, 1);
    lbremRVS = new QLabel(QStringLiteral("Remarque générale du reponsable de la Vie Scolaire :"), this);
    lbremRVS->setObjectName(QStringLiteral("lbremRVS"));
    colonne->addWidget(lbremRVS);
    // The typed pointer is kept for the connection to Edite below, as edApprAbs is only a
    // QLineEdit pointer.
    auto* remarque = new TChampLimite(kLongueurRemarqueVieScolaire, this);
    edApprAbs = remarque;
    edApprAbs->setObjectName(QStringLiteral("edApprAbs"));
    colonne->addWidget(edApprAbs);
    auto* boutons = new QHBoxLayout;
    bPeriodePrecedente = BoutonVieScolaire(this, "bPeriodePrecedente", QStringLiteral("    Période &préc."),
                                           style()->standardIcon(QStyle::SP_ArrowLeft));
    bPeriodeSuivante = BoutonVieScolaire(this, "bPeriodeSuivante", QStringLiteral("Période &suiv."),
                                         style()->standardIcon(QStyle::SP_ArrowRight));
    bImprimer = BoutonVieScolaire(this, "bImprimer", QStringLiteral("&Imprimer"),
                                  QIcon(QStringLiteral(":/images/imprimante.svg")));
    bFermer = BoutonVieScolaire(this, "bFermer", QStringLiteral("Fermer"),
                                style()->standardIcon(QStyle::SP_DialogCloseButton));
    boutons->addStretch();
    for (QPushButton* b : {bPeriodePrecedente, bPeriodeSuivante, bImprimer, bFermer})
        boutons->addWidget(b);
    colonne->addLayout(boutons);
    connect(remarque, &TChampLimite::Edite, this, &TDlgVieScolaire::edApprAbsChange);
    connect(bPeriodePrecedente, &QPushButton::clicked, this, [this] { ChangerPeriode(false); });
    connect(bPeriodeSuivante, &QPushButton::clicked, this, [this] { ChangerPeriode(true); });
    connect(bImprimer, &QPushButton::clicked, this, &TDlgVieScolaire::bImprimerClick);
    connect(bFermer, &QPushButton::clicked, this, &TDlgVieScolaire::bFermerClick);
}

void TDlgVieScolaire::showEvent(QShowEvent* Evenement)
{
    // A restore from the minimised state must not reload the stored remark over the one being
    // typed.
    if (!Evenement->spontaneous())
        FormShow();
    QDialog::showEvent(Evenement);
}

void TDlgVieScolaire::AfficherOnglet()
{
    const int onglet = OngletVieScolaire();
    const int normales = TableauOuvert ? TableauOuvert->GetNombrePeriodesNormales() : 0;
    {
        // Loading a remark is no edit: with the field's signals blocked, edApprAbsChange does not
        // set VurorerModifie. The inner braces end the blocking right after the load.
        const QSignalBlocker bloqueur(edApprAbs);
        // A tab beyond the data's columns shows an empty field, and EnregistrerRemarque stores
        // nothing for it.
        AfficherDepuisDebut(edApprAbs, onglet < TDonneesVurorer::NombreColonnes
                                           ? Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][std::size_t(onglet)]
                                           : QString());
    }
    bPeriodePrecedente->setEnabled(onglet > 0);
    // The tab after the last normal period can be reached too: with two periods the button is on
    // at tabs 0 and 1 and off at 2.
    bPeriodeSuivante->setEnabled(onglet < normales && normales > 1);
    Image1->Redessiner();
}

void TDlgVieScolaire::FormResize()
{
    Image1->Redessiner();
}

void TDlgVieScolaire::FormShow()
{
    Image1->Effacer();
    AfficherOnglet();
}

void TDlgVieScolaire::EnregistrerRemarque()
{
    const int onglet = OngletVieScolaire();
    if (onglet >= 0 && onglet < TDonneesVurorer::NombreColonnes)
        Vurorer.DonneesVurorer[TDonneesVurorer::LigneVieScolaire][std::size_t(onglet)] = edApprAbs->text();
}

void TDlgVieScolaire::ChangerPeriode(bool Suivante)
{
    // Stored before the tab moves: from tab 2 going back, the text belongs in column 2, and
    // AfficherOnglet then loads column 1.
    EnregistrerRemarque();
    if (!DlgVurorer || !TableauOuvert)
        return;
    DlgVurorer->ChangerOnglet(OngletVieScolaire() + (Suivante ? 1 : -1));
    AfficherOnglet();
}

void TDlgVieScolaire::edApprAbsChange()
{
    VurorerModifie = true;
}

void TDlgVieScolaire::bImprimerClick()
{
    if (!TableauOuvert)
        return;
    // The drawing gets the table but not the field's text, so the remark goes to the council data
    // first.
    EnregistrerRemarque();
    TGrilleTableau& T = *TableauOuvert;
    ImprimerPageGraphe(this, QStringLiteral("QV Bilan Absences - ") + T.NomTableau, T.NomTableau,
                       [&T](TCanevas& Canevas) { DessinerBilanAbsences(QSize(), Canevas, T, true); });
}

void TDlgVieScolaire::bFermerClick()
{
    EnregistrerRemarque();
    accept();
}

} // namespace qv
