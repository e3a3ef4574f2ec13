/*
 * Shows the table window's icons beside their meanings, one row for each entry of LignesLegende().
 * The constructor builds the tabs and two sample labels, then FormCreate copies the samples'
 * position and size to place the rows. While placing them it updates largeur_ and hauteur_, from
 * which the constructor finally fixes the window size.
 */
#include "tables/fenetres/fmlegendetabsynth.h"

#include "tables/fenetres/fmtableau.h"
#include "tables/legendetableau.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace qv {

TfmlegendeTabSynth::TfmlegendeTabSynth(TfmTableau& AOwner)
    : QWidget(&AOwner, Qt::Tool)
{
    setObjectName(QStringLiteral("fmlegendeTabSynth"));
    setWindowTitle(QStringLiteral("Légendes"));
    // Closing destroys the window, so a pointer kept by a caller dangles unless it tracks the
    // deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsIcones = new QWidget;
    tsIcones->setObjectName(QStringLiteral("tsIcones"));
    tsCoefficients = new QWidget;
    tsCoefficients->setObjectName(QStringLiteral("tsCoefficients"));
    PageControl->addTab(tsIcones, QStringLiteral("Icônes"));
    PageControl->addTab(tsCoefficients, QStringLiteral("Coeffcients"));
    imgverCla = new QLabel(tsIcones);
    imgverCla->setObjectName(QStringLiteral("imgverCla"));
    imgverCla->setGeometry(8, 16, 16, 18);
    imgverCla->setPixmap(AOwner.imgverCla ? AOwner.imgverCla->pixmap() : QPixmap());
    lbInfo = new QLabel(QStringLiteral("info"), tsIcones);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(44, 19, 60, 13);
    // Must run before the geometry below is computed, since it settles largeur_ and hauteur_.
    FormCreate(AOwner);
    const int barre = PageControl->tabBar()->sizeHint().height();
    PageControl->setGeometry(0, 0, largeur_, hauteur_ + barre + 4);
    setFixedSize(PageControl->size());
}

void TfmlegendeTabSynth::FormCreate(const TfmTableau& Tableau)
{
    const QRect image = imgverCla->geometry();
    const QRect libelle = lbInfo->geometry();
    int i = 0;
    for (const LigneLegende& ligne : LignesLegende()) {
        // Rows count from 1, both for HautLigneLegende and in the object names, so the first icon
        // is imgLegende1.
        ++i;
        auto* picture = new QLabel(tsIcones);
        picture->setObjectName(QStringLiteral("imgLegende%1").arg(i));
        picture->setGeometry(image.left(), HautLigneLegende(i, image.top(), libelle.height()), image.width(),
                             image.height());
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(Tableau.Icone(ligne.Icone));
        Images.push_back(picture);
        auto* texte = new QLabel(ligne.Libelle, tsIcones);
        texte->setObjectName(QStringLiteral("lbLegende%1").arg(i));
        texte->adjustSize();
        texte->setGeometry(libelle.left(), HautLigneLegende(i, libelle.top(), libelle.height()), texte->width(),
                           std::max(libelle.height(), texte->height()));
        Libelles.push_back(texte);
        // The width only grows from its initial 400, so the longest label decides it. The height
        // is simply overwritten, so the last row decides it; with no rows the initial 300 stays.
        largeur_ = std::max(largeur_, texte->geometry().right() + 16);
        hauteur_ = texte->geometry().bottom() + 16;
    }
    // The samples only give the layout.
    imgverCla->hide();
    lbInfo->hide();
}

} // namespace qv
