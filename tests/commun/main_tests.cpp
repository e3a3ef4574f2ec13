// Test main of the code without a window: an offscreen QGuiApplication, so
// fonts, pictures and painters work and no widget can be made. A test that
// leaves a wait pending fails (commun/attentes.h).
#include "commun/attentes.h"
#include "commun/environnement.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto environnement = qvtest::PreparerEnvironnement();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvtest::InstallerControleAttentes();
    return RUN_ALL_TESTS();
}
