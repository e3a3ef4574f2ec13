/*
 * Checks the window services reached through ServicesFenetres(), first as they behave with no
 * windows installed, then with a counting implementation swapped in by InstallerServicesFenetres.
 */
#include "base/servicesfenetres.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(ServicesFenetres, SansFenetresLesBullesSontDetruitesEtLaListeRetenue)
{
    ListeBulles bulles;
    // QPointer turns null when its object dies, so isNull below proves a deletion, not just an
    // emptied list.
    QPointer<QObject> bulle = new QObject;
    bulles.append(bulle);
    bulles.append(QPointer<QObject>()); // a balloon already gone
    ServicesFenetres().EffacerBulles(bulles);
    EXPECT_TRUE(bulles.isEmpty());
    EXPECT_TRUE(bulle.isNull());

    ServicesFenetres().AjouterNonVerifie("Dossier : Martin   Anne - Tableau : 6A");
    EXPECT_EQ(ServicesFenetres().NonVerifies().size(), 1);
    ServicesFenetres().ViderNonVerifies();
    EXPECT_TRUE(ServicesFenetres().NonVerifies().isEmpty());
}

TEST(ServicesFenetres, UneImplementationInstalleeRecoitLesAppels)
{
    struct Compteur : IServicesFenetres
    {
        int* appels;
        explicit Compteur(int* a) : appels(a) {}
        void ActualiserMenusAccueil() override { ++*appels; }
    };
    int appels = 0;
    auto precedents = InstallerServicesFenetres(std::make_unique<Compteur>(&appels));
    ServicesFenetres().ActualiserMenusAccueil();
    EXPECT_EQ(appels, 1);
    // Put back before the test ends: Compteur points to a local variable that later calls must not
    // reach.
    InstallerServicesFenetres(std::move(precedents));
    ServicesFenetres().ActualiserMenusAccueil();
    EXPECT_EQ(appels, 1);
}
