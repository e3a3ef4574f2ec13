// The program's last net under the event handlers: a command that lets a
// file error through is reported with its French text and the program goes
// on, its windows still answering.
#include "commun/attentes.h"
#include "commun/basetest.h"

#include "base/fichiersbase.h"
#include "shell/fenetres/applicationqv.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

using FiletApplication = qvtest::BaseTest;

TEST_F(FiletApplication, UneErreurQuiQuitteUnGestionnaireEstMontreeEtLeProgrammeContinue)
{
    auto* application = qobject_cast<TApplicationQv*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QPushButton bouton(QStringLiteral("Supprimer"));
    int clics = 0;
    QObject::connect(&bouton, &QPushButton::clicked, [&clics] {
        if (++clics == 1)
            throw ErreurFichierBase(QStringLiteral("Le fichier est en lecture seule."));
    });
    bouton.show();
    QTest::mouseClick(&bouton, Qt::LeftButton);
    EXPECT_EQ(messages->Textes(), QStringList{"Le fichier est en lecture seule."});

    // The same window still answers, and so does the event loop.
    QTest::mouseClick(&bouton, Qt::LeftButton);
    bool tourDeBoucle = false;
    qvtest::PlusTard([&tourDeBoucle] { tourDeBoucle = true; });
    QCoreApplication::processEvents();
    EXPECT_EQ(clics, 2);
    EXPECT_TRUE(tourDeBoucle);
    EXPECT_EQ(messages->Textes().size(), 1);

    // Caught here on purpose: the tests' guard fails any other test that
    // reaches the net.
    EXPECT_EQ(application->ErreursRattrapees(), 1);
    application->OublierErreursRattrapees();
}
