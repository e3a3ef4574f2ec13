/*
 * Fills a small modal dialog with one label and one edit field per normal period, and copies the
 * fields back into the council data when its button closes it. ModeRemarquesParents picks the data
 * row both when FormShow reads and when bFermerClick writes, so it must not change while the
 * dialog is open. Libelles and Remarques hold the widgets of the current showing, their index
 * being both the period and the data column.
 */
#include "council/fenetres/dlgparents.h"

#include "council/donneesvurorer.h"
#include "council/globalesvurorer.h"
#include "platform/fenetres/champlimite.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace qv {

namespace {
constexpr int kLongueurRemarque = 255;
constexpr int kMaxLignesRemarques = 10;
} // namespace

TDlgParents::TDlgParents(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DlgParents"));
    setModal(true);
    FormCreate();
}

void TDlgParents::FormCreate()
{
    setFixedSize(560, 420);
    bFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    bFermer->setObjectName(QStringLiteral("bFermer"));
    bFermer->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    bFermer->setGeometry(230, 370, 100, 30);
    // Enter in a remark closes nothing, as in the council.
    bFermer->setAutoDefault(false);
    connect(bFermer, &QPushButton::clicked, this, &TDlgParents::bFermerClick);
}

void TDlgParents::showEvent(QShowEvent* Evenement)
{
    // A restore from the minimised state is no new showing: the typed remarks stay.
    if (!Evenement->spontaneous())
        FormShow();
    QDialog::showEvent(Evenement);
}

void TDlgParents::FormShow()
{
    // The old rows go before the early returns below, so that without a table bFermerClick finds
    // an empty list and writes nothing.
    qDeleteAll(Libelles);
    qDeleteAll(Remarques);
    Libelles.clear();
    Remarques.clear();
    if (!TableauOuvert)
        return;
    const int periodes = std::min(TableauOuvert->GetNombrePeriodesNormales(), kMaxLignesRemarques);
    if (periodes <= 0)
        return;
    const int ligne = ModeRemarquesParents ? TDonneesVurorer::LigneRemarquesParents
                                           : TDonneesVurorer::LigneRemarquesEleves;
    for (int a = 0; a < periodes; ++a) {
        // The rows share 300 pixels from 50 down: three periods give 50, 150 and 250, and the
        // maximum of ten gives 50 to 320, above the button at 370.
        const int haut = a * (300 / periodes) + 50;
        auto* libelle = new QLabel(TableauOuvert->GetNomPeriode(a), this);
        libelle->move(50, haut);
        libelle->adjustSize();
        libelle->show();
        // A longer remark read from the council file is shown and kept whole.
        auto* remarque = new TChampLimite(kLongueurRemarque, this);
        remarque->setObjectName(QStringLiteral("edRemarque") + QString::number(a));
        remarque->setGeometry(150, haut, 350, remarque->sizeHint().height());
        AfficherDepuisDebut(remarque, Vurorer.DonneesVurorer[std::size_t(ligne)][std::size_t(a)]);
        // Connected after the fill, so loading the stored text cannot set the flag.
        connect(remarque, &TChampLimite::Edite, this, [] { VurorerModifie = true; });
        // Qt does not show by itself a child added to a dialog already being shown.
        remarque->show();
        Libelles.append(libelle);
        Remarques.append(remarque);
    }
}

void TDlgParents::bFermerClick()
{
    const int ligne = ModeRemarquesParents ? TDonneesVurorer::LigneRemarquesParents
                                           : TDonneesVurorer::LigneRemarquesEleves;
    for (int a = 0; a < Remarques.size(); ++a)
        Vurorer.DonneesVurorer[std::size_t(ligne)][std::size_t(a)] = Remarques[a]->text();
    accept();
}

} // namespace qv
