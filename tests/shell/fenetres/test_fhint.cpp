#include "commun/affichage.h"
#include "commun/minuteriemanuelle.h"

#include "base/fenetres/outilsfenetres.h"
#include "base/servicesfenetres.h"
#include "shell/fenetres/fhint.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A window holding a panel at (30, 40) that holds a button at (200, 100), 40 x 20.
struct Fenetre
{
    Fenetre()
    {
        fenetre.setGeometry(300, 200, 600, 400);
        panneau->setGeometry(30, 40, 400, 300);
        bouton->setGeometry(200, 100, 40, 20);
        fenetre.show();
    }
    QWidget fenetre;
    QWidget* panneau = new QWidget(&fenetre);
    QPushButton* bouton = new QPushButton(QStringLiteral("?"), panneau);
};

TFHint* Bulle(const ListeBulles& Liste, int Index)
{
    return qobject_cast<TFHint*>(Liste.value(Index).data());
}

} // namespace

TEST(TFHint, LaBulleSePlaceDansLaFenetreAuProprietaireSansPrendreLeFocus)
{
    Fenetre f;
    f.bouton->setFocus();
    ListeBulles liste;
    TFHint::AfficherBulle(f.bouton, 2, {QStringLiteral("0123456789")}, &f.fenetre, liste, true, 0, 0, -1);
    ASSERT_EQ(liste.size(), 1);
    TFHint* bulle = Bulle(liste, 0);
    ASSERT_NE(bulle, nullptr);
    EXPECT_EQ(bulle->parentWidget(), &f.fenetre);
    EXPECT_TRUE(bulle->isVisible());
    // The panel's place counts, the window's place on the screen does not:
    // right of the button at (230 + 40 + 2, 140 - 12).
    EXPECT_EQ(bulle->geometry(), QRect(272, 128, 110, 65));
    EXPECT_EQ(bulle->Label1->text(), QStringLiteral("\n0123456789"));
    EXPECT_EQ(bulle->Label1->geometry(), QRect(50, 0, 60, 45));
    // Above its siblings, and the focus stays where it was.
    EXPECT_EQ(f.fenetre.children().last(), bulle);
    EXPECT_EQ(bulle->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.fenetre.focusWidget(), f.bouton);
    // The shape is the rounded rectangle with its tail: the tip belongs to
    // it, the corner above the tail does not.
    EXPECT_TRUE(bulle->mask().contains(QPoint(25, 16)));
    EXPECT_FALSE(bulle->mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(bulle->mask().contains(QPoint(51, 1)));
    EXPECT_TRUE(bulle->mask().contains(QPoint(80, 22)));

    TFHint::EffacerBulles(liste);
    EXPECT_TRUE(liste.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.fenetre.findChildren<TFHint*>().isEmpty());
    TFHint::EffacerBulles(liste); // an empty list: nothing to do
}

TEST(TFHint, LeFiltreMontreUneBulleQuiPartAuBoutDeTroisSecondes)
{
    qvtest::MinuterieManuelle minuterie;
    auto precedents = InstallerServicesFenetres(nullptr);
    InstallerServicesFenetresQt(nullptr);
    {
        Fenetre f;
        QLineEdit edition(&f.fenetre);
        edition.setText(QStringLiteral("3B*"));
        FiltrerCaracteresInterdits(&edition, 20, 30, true, &f.fenetre);
        EXPECT_EQ(edition.text(), QStringLiteral("3B"));
        const QList<TFHint*> bulles = f.fenetre.findChildren<TFHint*>();
        ASSERT_EQ(bulles.size(), 1);
        EXPECT_EQ(bulles[0]->pos(), QPoint(20, 30));
        EXPECT_TRUE(bulles[0]->isVisible());

        minuterie.Avancer(kDureeBulleFiltre - 1);
        EXPECT_EQ(f.fenetre.findChildren<TFHint*>().size(), 1);
        minuterie.Avancer(1);
        EXPECT_TRUE(f.fenetre.findChildren<TFHint*>().isEmpty());
    }
    InstallerServicesFenetres(std::move(precedents));
}
