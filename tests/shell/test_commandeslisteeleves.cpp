#include "shell/commandeslisteeleves.h"

#include "demobasetest.h"

#include "base/fichiereleves.h"
#include "base/globales.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/fichiertexte.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The impact dialog's answer, as the user gives it.
class ReponseRepercussions : public IServicesFenetres
{
public:
    bool DemanderRepercussions(bool& ElevesSeulement, bool& ReporterNotes) override
    {
        ++questions;
        ElevesSeulement = seulement;
        ReporterNotes = false;
        return accepter;
    }
    int questions = 0;
    bool accepter = true;
    bool seulement = true;
};

class CommandesListeElevesTest : public qvtest::DemoBaseTest
{
protected:
    void SetUp() override
    {
        DemoBaseTest::SetUp();
        auto services = std::make_unique<ReponseRepercussions>();
        reponse = services.get();
        precedents = InstallerServicesFenetres(std::move(services));
        ElevesSelectionnes.clear();
    }
    void TearDown() override
    {
        ElevesSelectionnes.clear();
        InstallerServicesFenetres(std::move(precedents));
        DemoBaseTest::TearDown();
    }
    QStringList Journal() const
    {
        QStringList lignes;
        LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), lignes);
        return lignes;
    }
    // Two students of one class, with tables based on it.
    std::pair<std::shared_ptr<TEleve>, std::shared_ptr<TEleve>> DeuxEleves() const
    {
        for (const auto& a : ListeEleves)
            for (const auto& b : ListeEleves)
                if (a != b && a->ClasseId == b->ClasseId && a->ClasseId > 0)
                    return {a, b};
        return {};
    }
    ReponseRepercussions* reponse = nullptr;
    std::unique_ptr<IServicesFenetres> precedents;
};

TEST_F(CommandesListeElevesTest, PlainAndCtrlClicksKeepTheSelection)
{
    auto [a, b] = DeuxEleves();
    bool effacer = false;
    EXPECT_FALSE(SelectionnerEleveListe(a->Id, false, false, true, effacer));
    EXPECT_TRUE(effacer);
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    // A Ctrl+click after a plain one starts afresh with that row only.
    EXPECT_TRUE(SelectionnerEleveListe(b->Id, true, false, true, effacer));
    EXPECT_FALSE(effacer);
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    EXPECT_EQ(ElevesSelectionnes[0]->Id, b->Id);
    EXPECT_TRUE(SelectionnerEleveListe(a->Id, true, false, false, effacer));
    EXPECT_EQ(ElevesSelectionnes.size(), 2u);
    // A second Ctrl+click on a marked row unmarks it.
    EXPECT_FALSE(SelectionnerEleveListe(b->Id, true, true, false, effacer));
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    EXPECT_EQ(ElevesSelectionnes[0]->Id, a->Id);
    EXPECT_TRUE(PeutSupprimerElevesSelectionnes(1, false, false));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(1, false, true));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(1, true, false));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(0, false, false));
}

TEST_F(CommandesListeElevesTest, ArchivingAndDeletingWriteOneJournalLinePerStudentAndACancelNone)
{
    auto [a, b] = DeuxEleves();
    ASSERT_TRUE(a);
    const QString nomA = QString(a->Nom) + QStringLiteral("  ") + QString(a->Prenom);
    bool effacer = false;

    SelectionnerEleveListe(a->Id, false, false, true, effacer);
    const int lignes = Journal().size();
    reponse->accepter = false;
    EXPECT_FALSE(SupprimerElevesSelectionnes());
    EXPECT_EQ(Journal().size(), lignes);
    EXPECT_TRUE(ChercherParId(ListeEleves, a->Id));

    SelectionnerEleveListe(a->Id, false, false, true, effacer);
    reponse->accepter = true;
    reponse->seulement = true;
    EXPECT_TRUE(SupprimerElevesSelectionnes());
    EXPECT_TRUE(ElevesSelectionnes.empty());
    EXPECT_TRUE(Journal().last().contains(QStringLiteral("Archivage d'un élève\tRéussie\t") + nomA
                                          + QStringLiteral(" (id = %1) Classe : SUPPR").arg(a->Id)))
        << Journal().last().toStdString();
    EXPECT_EQ(ChercherParId(ListeEleves, a->Id)->ClasseId, IdClasseElevesSupprimes);

    const QString classeB = GetCodeClasse(b->ClasseId);
    SelectionnerEleveListe(b->Id, false, false, true, effacer);
    reponse->seulement = false;
    EXPECT_TRUE(SupprimerElevesSelectionnes());
    EXPECT_TRUE(Journal().last().contains(QStringLiteral("Suppression d'un élève\tRéussie\t") + QString(b->Nom)
                                          + QStringLiteral("  ") + QString(b->Prenom)
                                          + QStringLiteral(" (id = %1) Classe : ").arg(b->Id) + classeB))
        << Journal().last().toStdString();
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    EXPECT_FALSE(ChercherParId(relus, b->Id));
}

TEST_F(CommandesListeElevesTest, BirthDatesNormalisedCodesClearedAndAnIdShown)
{
    auto [a, b] = DeuxEleves();
    a->DateNaissance = QStringLiteral("1 / 2 / 05");
    b->DateNaissance = QStringLiteral("31/02/2005");
    ASSERT_TRUE(VerifierDatesNaissance());
    ASSERT_TRUE(SupprimerCodesEleves());
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    EXPECT_EQ(QString(ChercherParId(relus, a->Id)->DateNaissance), QStringLiteral("01/02/2005"));
    // An impossible date is emptied (the reader dates an empty one itself).
    EXPECT_TRUE(b->DateNaissance.isEmpty());
    EXPECT_NE(QString(ChercherParId(relus, b->Id)->DateNaissance), QStringLiteral("31/02/2005"));
    for (const auto& e : relus)
        EXPECT_TRUE(e->CodeGep.isEmpty());
    EXPECT_EQ(MessageIdentifiantEleve(a->Nom, a->Prenom, a->DateNaissance),
              QStringLiteral("L'élève %1 %2 a pour identifiant le n° %3").arg(a->Nom, a->Prenom).arg(a->Id));
    EXPECT_EQ(MessageIdentifiantEleve({}, {}, {}), QStringLiteral("L'élève   a pour identifiant le n° 0"));
}

} // namespace
