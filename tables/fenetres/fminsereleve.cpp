/*
 * Lists the students who can be inserted and gives back the chosen line as text. The list is
 * rebuilt at each showing with OK disabled, and OK follows the selection from then on. The dialog
 * inserts nothing itself: the caller reads LigneChoisie after acceptance.
 */
#include "tables/fenetres/fminsereleve.h"

#include "base/fenetres/outilsfenetres.h"
#include "tables/insertioneleve.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qv {

TfmInsererEleve::TfmInsererEleve(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmInsererEleve"));
    setWindowTitle(QStringLiteral("Insérer un élève"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* colonne = new QVBoxLayout(this);
    auto* titre = new QLabel(QStringLiteral("Liste des élèves"), this);
    titre->setObjectName(QStringLiteral("lbTitreEleves"));
    colonne->addWidget(titre);
    lbEleves = new QListWidget(this);
    lbEleves->setObjectName(QStringLiteral("lbEleves"));
    lbEleves->setSelectionMode(QAbstractItemView::SingleSelection);
    // The lines are laid out in columns of blanks.
    QFont fixe(QStringLiteral("Courier New"));
    // If Courier New is absent, the hint asks for another fixed-width font, without which the
    // columns would not line up.
    fixe.setStyleHint(QFont::Monospace);
    lbEleves->setFont(fixe);
    lbEleves->setMinimumSize(560, 300);
    colonne->addWidget(lbEleves);
    auto* boutons = new QHBoxLayout;
    AjouterBoutonAide(this, boutons);
    boutons->addStretch();
    btnOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnAnnuler = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    boutons->addWidget(btnOk);
    boutons->addWidget(btnAnnuler);
    colonne->addLayout(boutons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // The selection signal also covers the keyboard, which a click signal would miss.
    connect(lbEleves, &QListWidget::itemSelectionChanged, this, [this] { lbElevesClick(); });
}

void TfmInsererEleve::showEvent(QShowEvent* Evenement)
{
    QDialog::showEvent(Evenement);
    // A restore by the window system must not refill the list and lose the selection.
    if (!Evenement->spontaneous())
        FormShow();
}

void TfmInsererEleve::FormShow()
{
    // The list starts with nothing selected, so OK waits for lbElevesClick to enable it.
    btnOk->setEnabled(false);
    lbEleves->clear();
    lbEleves->addItems(LignesElevesInsertion());
}

void TfmInsererEleve::lbElevesClick()
{
    btnOk->setEnabled(!lbEleves->selectedItems().isEmpty());
}

// Returns the line exactly as displayed, blanks of the column layout included, so a caller must
// interpret that same format.
QString TfmInsererEleve::LigneChoisie() const
{
    const QList<QListWidgetItem*> choix = lbEleves->selectedItems();
    return choix.isEmpty() ? QString() : choix.front()->text();
}

} // namespace qv
