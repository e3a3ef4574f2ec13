// The page question of a chart print: the standard print dialog on pages 1
// to 1; cancelling it answers no.
#include "shell/fenetres/choixpagesqt.h"

#include <QApplication>
#include <QPrintDialog>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

TEST(ChoixPagesImpressionQt, LeDialogueDImpressionSurLaPage1)
{
    for (const bool accepter : {false, true}) {
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto* dialogue = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialogue);
            vu = true;
            EXPECT_EQ(dialogue->minPage(), 1);
            EXPECT_EQ(dialogue->maxPage(), 1);
            EXPECT_EQ(dialogue->fromPage(), 1);
            EXPECT_EQ(dialogue->toPage(), 1);
            const QByteArray image = qgetenv("QV_PNG_GRAPHES");
            if (!image.isEmpty())
                dialogue->grab().save(QString::fromLocal8Bit(image) + QStringLiteral("/dialoguepages.png"));
            accepter ? dialogue->accept() : dialogue->reject();
        });
        int de = 0, a = 0;
        ChoixPagesImpressionQt choix;
        EXPECT_EQ(choix.Demander(de, a), accepter);
        EXPECT_TRUE(vu);
        EXPECT_EQ(de, accepter ? 1 : 0);
    }
}
