#include "commun/affichage.h"

#include "base/servicesfenetres.h"
#include "shell/fenetres/fmpatientez.h"
#include "shell/fenetres/servicesfenetresqt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The shell's services with their wait window, for one test; the silent
// ones come back at its end.
class ServicesQt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        precedents_ = InstallerServicesFenetres(nullptr);
        InstallerServicesFenetresQt(&principale_);
        ASSERT_TRUE(fmPatientez);
    }
    void TearDown() override
    {
        InstallerServicesFenetres(std::move(precedents_));
        delete fmPatientez.data();
    }

    QWidget principale_;
    std::unique_ptr<IServicesFenetres> precedents_;
};

// What a long task does up to its end: its headline, items and the
// tables it could not check.
void Chercher(const QStringList& NonVerifies)
{
    IServicesFenetres& services = ServicesFenetres();
    services.DefinirTachePatientez(QStringLiteral("Ajout d'élèves : mise à jour des tableaux et des synthèses..."));
    services.DefinirCompteurPatientez(QString(), true);
    services.DefinirJaugePatientez(4, 0);
    services.ViderNonVerifies();
    services.MontrerPatientez();
    for (int i = 1; i <= 4; ++i) {
        services.DefinirDossierPatientez(QStringLiteral("Dossier : 3B"));
        services.DefinirTableauPatientez(QStringLiteral("Tableau : T%1").arg(i));
        if (i <= NonVerifies.size())
            services.AjouterNonVerifie(NonVerifies[i - 1]);
        services.DefinirJaugePatientez(4, i);
    }
}

} // namespace

TEST_F(ServicesQt, UneRechercheSansTableauNonVerifieFinitCacheeEnPetiteHauteur)
{
    Chercher({});
    EXPECT_TRUE(fmPatientez->isVisible());
    EXPECT_FALSE(fmPatientez->isModal());
    EXPECT_EQ(fmPatientez->Label1->text(),
              QStringLiteral("Ajout d'élèves : mise à jour des tableaux et des synthèses..."));
    EXPECT_EQ(fmPatientez->Label3->text(), QStringLiteral("Tableau : T4"));
    EXPECT_EQ(fmPatientez->ProgressBar1->value(), fmPatientez->ProgressBar1->maximum());
    ServicesFenetres().CacherPatientez();
    EXPECT_FALSE(fmPatientez->isVisible());
    EXPECT_EQ(fmPatientez->height(), 165);
    EXPECT_EQ(fmPatientez->width(), 493);
    EXPECT_FALSE(fmPatientez->ListeAffichee);
    EXPECT_FALSE(fmPatientez->lbNonVerifies->isVisible());
}

TEST_F(ServicesQt, LePremierNonVerifieAgranditLaFenetreUneFoisEtLaListeSeLitEnModal)
{
    const QStringList nonVerifies = {QStringLiteral("Tableau T1 du dossier 3B"),
                                     QStringLiteral("Tableau T2 du dossier 3B")};
    Chercher(nonVerifies);
    EXPECT_TRUE(fmPatientez->ListeAffichee);
    EXPECT_EQ(fmPatientez->height(), 468);
    ASSERT_EQ(fmPatientez->lbNonVerifies->count(), 2);
    EXPECT_EQ(fmPatientez->lbNonVerifies->item(1)->text(), nonVerifies[1]);
    EXPECT_EQ(ServicesFenetres().NonVerifies(), nonVerifies);
    ServicesFenetres().CacherPatientez();

    // No task has yet allowed the window to close: "&OK" still ends the list.
    ASSERT_FALSE(fmPatientez->FermetureAutorisee);
    bool modale = false, jaugeCachee = false, listeVisible = false;
    QTimer::singleShot(0, [&] {
        modale = QApplication::activeModalWidget() == fmPatientez;
        jaugeCachee = fmPatientez->ProgressBar1->isHidden();
        listeVisible = fmPatientez->lbNonVerifies->isVisible() && fmPatientez->mbOK->isVisible();
        fmPatientez->mbOK->click();
    });
    ServicesFenetres().MontrerPatientezModal();
    EXPECT_TRUE(modale);
    EXPECT_TRUE(jaugeCachee);
    EXPECT_TRUE(listeVisible);
    EXPECT_FALSE(fmPatientez->isVisible());

    // The next task starts small, with an empty list and the gauge back.
    Chercher({});
    EXPECT_EQ(fmPatientez->height(), 165);
    EXPECT_EQ(fmPatientez->lbNonVerifies->count(), 0);
    EXPECT_TRUE(fmPatientez->ProgressBar1->isVisible());
}

TEST_F(ServicesQt, LaCaseDeFermetureEtEchapObeissentALAutorisation)
{
    Chercher({});
    fmPatientez->close();
    QTest::keyClick(fmPatientez, Qt::Key_Escape);
    EXPECT_TRUE(fmPatientez->isVisible());

    ServicesFenetres().AutoriserFermeturePatientez(true);
    fmPatientez->close();
    EXPECT_FALSE(fmPatientez->isVisible());
    // Closed, it is only hidden and shows again for the next task.
    Chercher({});
    EXPECT_TRUE(fmPatientez->isVisible());
}

TEST_F(ServicesQt, LesMenusSontActualisesParLeCrochetDeLaFenetrePrincipale)
{
    QList<int> contextes;
    ServicesFenetres().ActualiserMenusAccueil(); // no hook yet: nothing happens
    DefinirActualisationMenus([&](int contexte) { contextes.append(contexte); });
    ServicesFenetres().ActualiserMenusAccueil();
    ServicesFenetres().ActualiserMenusDossiers();
    ServicesFenetres().ActualiserMenusTableau();
    DefinirActualisationMenus(nullptr);
    ServicesFenetres().ActualiserMenusAccueil();
    EXPECT_EQ(contextes, QList<int>({0, 1, 2}));
}
