/*
 * Builds the about box in code and reveals an internal number on demand. The constructor sets the
 * logo and texts above the OK button and takes the title from TitreLogiciel, so that global must
 * be filled before the box is created. The internal version label exists from the start but stays
 * hidden until keyPressEvent fills it from Options and shows it.
 */
#include "shell/fenetres/fmaboutkt.h"

#include "base/fichieroptions.h"
#include "shell/demarrage.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

TfmAboutKT::TfmAboutKT(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("fmAboutKT"));
    setWindowTitle(QStringLiteral("A propos de ") + TitreLogiciel);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("imLogo"));
    image->setPixmap(QIcon(QStringLiteral(":/images/plume.svg")).pixmap(64, 64));
    image->setAlignment(Qt::AlignTop);

    auto* titre = new QLabel(QStringLiteral("Quarvelo"), this);
    titre->setObjectName(QStringLiteral("lbTitre"));
    QFont police = titre->font();
    police.setPointSize(police.pointSize() * 2);
    police.setBold(true);
    titre->setFont(police);
    auto* module = new QLabel(QStringLiteral("module Vurorer de classe"), this);
    module->setObjectName(QStringLiteral("lbModule"));
    auto* version = new QLabel(QStringLiteral("Version 12"), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    lbVersionInterne = new QLabel(this);
    lbVersionInterne->setObjectName(QStringLiteral("lbVersionInterne"));
    // A hidden widget takes no room in the layout, so the box opens without a gap under the
    // version.
    lbVersionInterne->setVisible(false);

    auto* textes = new QVBoxLayout;
    textes->addWidget(titre);
    textes->addWidget(module);
    textes->addWidget(version);
    textes->addWidget(lbVersionInterne);
    textes->addStretch();
    auto* haut = new QHBoxLayout;
    haut->addWidget(image);
    haut->addSpacing(12);
    haut->addLayout(textes, 1);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(btnOK);

    auto* disposition = new QVBoxLayout(this);
    disposition->addLayout(haut);
    disposition->addLayout(bas);
    // The box keeps the size of its contents, and grows when F10 adds a line.
    disposition->setSizeConstraint(QLayout::SetFixedSize);
    // The box is fixed to the size of its contents, so this minimum keeps it from shrinking to its
    // short texts.
    module->setMinimumWidth(220);
}

void TfmAboutKT::keyPressEvent(QKeyEvent* Evenement)
{
    if (Evenement->key() == Qt::Key_F10) {
        lbVersionInterne->setText(QString::number(Options.NumeroVersion));
        lbVersionInterne->setVisible(true);
        return;
    }
    // Escape and Return must still reach QDialog, which closes the box for them.
    QDialog::keyPressEvent(Evenement);
}

} // namespace qv
