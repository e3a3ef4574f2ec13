// Window tests' main: one offscreen QApplication for the whole run.
#include "commun/environnement.h"

#include "shell/fenetres/choixpagesqt.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const auto environnement = qvtest::PreparerEnvironnement();
    QApplication application(argc, argv);
    // As the program does; a test that prints charts answers the dialog
    // through its own implementation.
    qv::InstallerChoixPagesImpressionQt();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
