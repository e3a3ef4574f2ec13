// The comment bank file "Appr.txt": how each line finds its list, what the
// writer puts back, the bank of a folder on disk, and the save-all cut of
// a period's comments.
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/octets.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/modele.h"
#include "council/banqueappreciations.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>

using namespace qv;
using qvtest::Cp;

namespace {

using Listes = std::array<QStringList, 4>;

// The lists are returned by value, since the bank they come from ends with the call.
Listes Lire(const QByteArray& Octets)
{
    TBanqueAppreciations banque;
    banque.Lire(Octets);
    return banque.Listes;
}

} // namespace

// A line's list is given by the digit just before its final "~", and a line without that suffix
// goes to list 1. An empty line has no digit of its own and follows the list of the line before
// it, which is why several cases end with one.
TEST(BanqueAppreciations, ChaqueLigneTrouveSaListe)
{
    struct Cas
    {
        const char* nom;
        QByteArray octets;
        Listes listes;
    };
    // The expected lists are in sorted order, not file order: "Des efforts" comes before "Ensemble
    // correct" although the file has them the other way round. In "abc~1~" just the last two
    // characters are the suffix, so the text keeps its own "~".
    const Cas cas[] = {
        {"suffixe de liste", Cp("Bon travail2~\r\nSérieux1~\r\n"), {{{"Sérieux"}, {"Bon travail"}, {}, {}}}},
        {"sans suffixe, liste 1", "Ensemble correct\r\nDes efforts\r\n", {{{"Des efforts", "Ensemble correct"}, {}, {}, {}}}},
        {"LF seul", "A3~\nB4~\n", {{{}, {}, {"A"}, {"B"}}}},
        {"liste 9 ignorée, ses lignes vides aussi", "Hors liste9~\r\n\r\n\r\nSuite\r\n", {{{"Suite"}, {}, {}, {}}}},
        {"ligne vide : commentaire vide de la liste courante", "x3~\r\n\r\n", {{{}, {}, {"", "x"}, {}}}},
        {"ligne vide en tête : aucune liste", "\r\nPremier\r\n", {{{"Premier"}, {}, {}, {}}}},
        {"non chiffre avant ~ : liste 0", Cp("Drôlex~\r\n\r\n"), {{{}, {}, {}, {}}}},
        {"~ seul", "~\r\n", {{{}, {}, {}, {}}}},
        {"tilde gardé", "abc~1~\r\n", {{{"abc~"}, {}, {}, {}}}},
        {"trié sans casse ni accent", Cp("élan1~\r\nEcole1~\r\nbravo1~\r\n"), {{{"bravo", "Ecole", "élan"}, {}, {}, {}}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Lire(c.octets), c.listes);
    }
}

// The list number given to Ajouter counts from 1, while Listes is indexed from 0.
TEST(BanqueAppreciations, LEcritureSuffixeChaqueListeEtSeRelitALIdentique)
{
    TBanqueAppreciations banque;
    banque.Ajouter(2, QStringLiteral("Progrès nets"));
    banque.Ajouter(1, QStringLiteral("abc~"));
    banque.Ajouter(1, QString());
    banque.Ajouter(4, QStringLiteral("Classe agréable"));
    // The empty comment sorts first and is written as the bare suffix "1~". "abc~" becomes
    // "abc~1~", which the reader cuts back to "abc~".
    const QByteArray attendu = Cp("1~\r\nabc~1~\r\nProgrès nets2~\r\nClasse agréable4~\r\n");
    EXPECT_EQ(banque.Contenu(), attendu);
    EXPECT_EQ(Lire(attendu), banque.Listes);
    EXPECT_TRUE(banque.ContientAppreciation(QStringLiteral("abc~"), 1));
    // The lookup respects case, unlike the sort. A list number beyond 4 is answered with false and
    // does not index the array.
    EXPECT_FALSE(banque.ContientAppreciation(QStringLiteral("ABC~"), 1));
    EXPECT_FALSE(banque.ContientAppreciation(QStringLiteral("abc~"), 5));
    EXPECT_FALSE(banque.AjouterSiAbsente(2, QStringLiteral("Progrès nets")));
}

// The bank finds its folder by name through ListeDossSynth: "Conseils" has the id 3, hence
// Synth/Doss3 under CheminBase. Both are globals, so they are set before each test, and the list
// is emptied again afterwards.
class BanqueDossier : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = dossier.chemin();
        ListeDossSynth.clear();
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(3, QStringLiteral("Conseils"), QString()));
        QDir().mkpath(dossier.fichier(QStringLiteral("Synth/Doss3")));
    }
    void TearDown() override
    {
        ListeDossSynth.clear();
        BaseTest::TearDown();
    }
};

TEST_F(BanqueDossier, LaBanqueDUnDossierSeLitSEcritEtGardeSonFichierQuandElleEchoue)
{
    TBanqueAppreciations banque;
    // The folder exists but holds no Appr.txt yet, which loads as an empty bank and not as an
    // error.
    banque.Charger(true, QStringLiteral("Conseils"));
    EXPECT_EQ(banque.Listes, Listes{});
    banque.Ajouter(1, QStringLiteral("Très bon trimestre"));
    banque.Enregistrer(true, QStringLiteral("Conseils"));
    EXPECT_EQ(dossier.lire(QStringLiteral("Synth/Doss3/Appr.txt")), Cp("Très bon trimestre1~\r\n"));

    // A bank marked in use elsewhere is not written over.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("Synth/Doss3/Appr.txt"))));
    banque.Ajouter(2, QStringLiteral("x"));
    EXPECT_THROW(banque.Enregistrer(true, QStringLiteral("Conseils")), ErreurFichierBase);
    OterMarqueUtilisation(dossier.fichier(QStringLiteral("Synth/Doss3/Appr.txt")));
    // The refused save must leave the earlier bytes: neither a truncated file nor a line "x2~".
    EXPECT_EQ(dossier.lire(QStringLiteral("Synth/Doss3/Appr.txt")), Cp("Très bon trimestre1~\r\n"));
    // An unknown folder name is an error, unlike a known folder without a bank.
    EXPECT_THROW(banque.Charger(true, QStringLiteral("Inconnu")), ErreurFichierBase);
}

// The first three parts of a comment, cut at "/ -- /", go to lists 1 to 3. "Quatre" is a fourth
// part and reaches no list.
TEST(BanqueAppreciations, EnregistrerToutLaPeriodeDecoupeChaqueAppreciation)
{
    Options.NombreMaxColonnes = 100;
    TGrilleTableau t;
    t.SetNombrePeriodes(1);
    t.SetNombreLignesEleves(4);
    t.SetAppreciation(0, 0, QStringLiteral("Obs A/ -- /Comp A/ -- /"));
    t.SetAppreciation(0, 1, QStringLiteral("/ -- /Comp B/ -- /Vie B/ -- /Quatre"));
    t.SetAppreciation(0, 2, QStringLiteral("/ -- // -- /"));
    t.SetAppreciation(0, 3, QStringLiteral("Obs A"));
    TBanqueAppreciations banque;
    banque.AjouterAppreciationsPeriode(t, 0);
    // "Obs A" occurs for two students and is stored once. The empty first parts of the second and
    // third students give a single empty entry in list 1, while the third student's empty middle
    // part adds nothing to list 2.
    EXPECT_EQ(banque.Listes, (Listes{{{"", "Obs A"}, {"Comp A", "Comp B"}, {"Vie B"}, {}}}));
    EXPECT_EQ(PartiesAppreciation(QStringLiteral("a/ -- /b")), (QStringList{"a", "b"}));
    // An empty part after the last separator is dropped.
    EXPECT_EQ(PartiesAppreciation(QStringLiteral("a/ -- /")), (QStringList{"a"}));
}
