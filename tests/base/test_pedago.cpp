/*
 * Checks the reading and writing of the teaching-team files, named pedago followed by the number
 * of a synthesis table. SetUp writes the folder's table list, which saving needs to turn a table
 * name into that number; reading is given the number directly. The tests compare both record
 * layouts with hand-built bytes, then check what happens when the file is absent, marked in use or
 * cut short, or when the table cannot be found.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/octets.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/pedago.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::Octets;

namespace {

// Synthesis folder 3 lists "3A" as table 6 and "3B" as table 9.
class PedagoTest : public qvtest::BaseTest
{
protected:
    // The base set-up comes first because it prepares the test folder that this list is written
    // into.
    void SetUp() override
    {
        BaseTest::SetUp();
        Octets liste;
        liste.u16(2).u16(9).u16(2).zeros(8);
        liste.i32(6).texte("3A", 25).u8(1).i32(4).booleen(true).f64(1.0);
        liste.i32(9).texte("3B", 25).u8(1).i32(5).booleen(true).f64(1.0);
        dossier.ecrire("Synth/Doss3/table.tab", liste);
    }
};

TEST_F(PedagoTest, LitLesDeuxVersions)
{
    // The second header number is the layout version. Version 2 records hold subject, teacher,
    // sub-subject flag, the two import links and the period; version 1 stops after the flag.
    dossier.ecrire("Synth/Doss3/pedago.6", Octets()
                                               .u16(2).u16(2).zeros(8)
                                               .i32(4).i32(7).booleen(false).i32(2).i32(15).i32(1)
                                               .i32(5).i32(-1).booleen(true).i32(0).i32(0).i32(3));
    ListeBase<TPedago> liste;
    ASSERT_TRUE(LireFichierPedago(liste, 6, 3));
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0]->ProfesseurId, 7);
    EXPECT_EQ(liste[0]->IdDossierLien, 2);
    EXPECT_EQ(liste[0]->IdTableauLien, 15);
    EXPECT_EQ(liste[0]->Periode, 1);
    EXPECT_EQ(liste[1]->ProfesseurId, -1);
    EXPECT_TRUE(liste[1]->SousMatiere);
    EXPECT_EQ(liste[1]->Periode, 3);

    // An older team has no import links and no period.
    dossier.ecrire("Synth/Doss3/pedago.9", Octets().u16(1).u16(1).zeros(8).i32(8).i32(12).booleen(true));
    // The list still holds the two entries read above; the count of one shows that they are
    // replaced, not added to.
    ASSERT_TRUE(LireFichierPedago(liste, 9, 3));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->MatiereId, 8);
    EXPECT_EQ(liste[0]->ProfesseurId, 12);
    EXPECT_TRUE(liste[0]->SousMatiere);
    EXPECT_EQ(liste[0]->IdDossierLien, 0);
    EXPECT_EQ(liste[0]->IdTableauLien, 0);
    EXPECT_EQ(liste[0]->Periode, 0);
}

TEST_F(PedagoTest, AbsentOuMarqueRendFauxSansToucherLaListe)
{
    // One entry is put in beforehand. The marked file announces zero records, so had it been read
    // the list would be empty; its size of one proves that it was left alone.
    ListeBase<TPedago> liste{std::make_shared<TPedago>(1, 1, false, 0, 0, 0)};
    EXPECT_FALSE(LireFichierPedago(liste, 6, 3));
    dossier.ecrire("Synth/Doss3/pedago.6", Octets().u16(0).u16(2).zeros(8));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss3/pedago.6")));
    EXPECT_FALSE(LireFichierPedago(liste, 6, 3));
    EXPECT_EQ(liste.size(), 1u);

    // Two records are announced but the data stops within the first, before its links and period.
    // Damage of this kind throws, unlike an absent or marked file, which returns false.
    dossier.ecrire("Synth/Doss3/pedago.9", Octets().u16(2).u16(2).zeros(8).i32(4).i32(7).booleen(false));
    EXPECT_THROW(LireFichierPedago(liste, 9, 3), ErreurFichierBase);
}

TEST_F(PedagoTest, EcritSousLeNumeroDeLaSynthese)
{
    const ListeBase<TPedago> liste{std::make_shared<TPedago>(4, 7, false, 2, 15, 1),
                                   std::make_shared<TPedago>(5, -1, true, 0, 0, 3)};
    // The caller gives the folder and the table's name. The list of folder 3 gives 9 for "3B",
    // hence the file pedago.9.
    EnregistrerFichierPedago(liste, 3, "3B");
    EXPECT_EQ(dossier.lire("Synth/Doss3/pedago.9"),
              Octets()
                  .u16(2).u16(2).zeros(8)
                  .i32(4).i32(7).booleen(false).i32(2).i32(15).i32(1)
                  .i32(5).i32(-1).booleen(true).i32(0).i32(0).i32(3)
                  .donnees());
}

TEST_F(PedagoTest, SyntheseIntrouvableOuFichierMarqueRefusent)
{
    const ListeBase<TPedago> liste{std::make_shared<TPedago>(4, 7, false, 0, 0, 1)};
    // The name is exact: "3b" is not "3B".
    EXPECT_THROW(EnregistrerFichierPedago(liste, 3, "3b"), ErreurFichierBase);
    EXPECT_THROW(EnregistrerFichierPedago(liste, 8, "3B"), ErreurFichierBase); // folder 8 has no list
    // A failed search must stop the save before any file is named: no pedago.-1 may be left behind
    // in either folder.
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Synth/Doss3/pedago.-1")));
    EXPECT_FALSE(QFileInfo::exists(dossier.fichier("Synth/Doss8/pedago.-1")));

    const QByteArray ancien = Octets().u16(0).u16(2).zeros(8);
    dossier.ecrire("Synth/Doss3/pedago.6", ancien);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss3/pedago.6")));
    try {
        EnregistrerFichierPedago(liste, 3, "3A");
        // Reached only if saving did not throw; without this line the test would pass in silence.
        ADD_FAILURE() << "un fichier marqué a été écrit";
    } catch (const ErreurFichierBase& e) {
        EXPECT_EQ(e.Texte(), QStringLiteral("Le fichier est en lecture seule."));
    }
    // The refusal comes before any writing, so the former bytes are intact.
    EXPECT_EQ(dossier.lire("Synth/Doss3/pedago.6"), ancien);
}

} // namespace
