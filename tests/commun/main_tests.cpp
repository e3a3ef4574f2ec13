// Test main of the code without a window: an offscreen QGuiApplication, so
// fonts, pictures and painters work and no widget can be made.
#include "commun/environnement.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto environnement = qvtest::PreparerEnvironnement();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
