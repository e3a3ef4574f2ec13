/*
 * Checks that filling a list box first drops the entries it held, then adds one entry per table in
 * the order given, not sorted by name.
 */
#include "tables/fenetres/procedurestableauxfenetres.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace qv;

TEST(RemplirListeTableaux, LesNomsDansLOrdreDeLaListe)
{
    QListWidget boite;
    boite.addItem("vieux");
    RemplirListeTableaux(&boite, { std::make_shared<TListTableaux>(1, "B", TypeTableau::Professeur, 0, true, 0.0),
                                   std::make_shared<TListTableaux>(2, "A", TypeTableau::Professeur, 0, true, 0.0) });
    ASSERT_EQ(boite.count(), 2);
    EXPECT_EQ(boite.item(0)->text(), QStringLiteral("B"));
}
