/*
 * Paints a frameless splash panel of fixed size by hand, and on construction copies its title into
 * the global TitreLogiciel, which the about box reads.
 */
#include "shell/fenetres/fmaccueil.h"

#include "shell/demarrage.h"

#include <QPainter>

namespace qv {

TfmAccueil::TfmAccueil(QWidget* AOwner)
    : QWidget(AOwner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(505, 294);
    setWindowTitle(kTitreAccueil);
    TitreLogiciel = windowTitle();
}

void TfmAccueil::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.fillRect(rect(), QColor(251, 243, 227));
    peintre.setPen(QColor(0x1d, 0x4e, 0x89));
    // A one-pixel outline extends one pixel past the rectangle's size; without the -1 its right
    // and bottom edges would fall outside the window.
    peintre.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont police = font();
    police.setPointSize(28);
    police.setBold(true);
    peintre.setFont(police);
    // With 60 off the bottom the name is centred at 117 of the 294 pixels; the text below, with 80
    // off the top, at 187.
    peintre.drawText(rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Quarvelo"));
    police.setPointSize(12);
    police.setBold(false);
    peintre.setFont(police);
    peintre.drawText(rect().adjusted(0, 80, 0, 0), Qt::AlignCenter, QStringLiteral("module Vurorer de classe"));
}

} // namespace qv
