// Window tests' main: one offscreen QApplication for the whole run.
#include "commun/environnement.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto environnement = qvtest::PreparerEnvironnement();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
