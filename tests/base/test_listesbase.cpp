/*
 * Checks the rules of the in-memory lists: how the next free number is chosen, how constructors
 * cut texts to their stored width, and what each of the two ways of emptying the base leaves
 * behind. Objects are held by shared pointers, so emptying a list must not take them from another
 * holder. The ViderBase test fills global lists and therefore ends by releasing them.
 */
#include "base/listesbase.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Only the numbers differ between these classes, since the number search looks at nothing else
// here.
ListeBase<TClasse> Classes(std::initializer_list<int32_t> ids)
{
    ListeBase<TClasse> liste;
    for (int32_t id : ids)
        liste.push_back(std::make_shared<TClasse>(id, "C", "Classe", 0, 0, 0, 0, 0));
    return liste;
}

} // namespace

TEST(CalculerProchainId, NeRendJamaisUnNumeroDejaPris)
{
    // The counter is both input and output: it arrives already incremented, and must leave equal
    // to the number returned. With 1, 2, 5 and a counter of 5, the highest is 5, so both become 6.
    struct Cas
    {
        std::initializer_list<int32_t> ids;
        int32_t compteurApresIncrement;
        int32_t attendu;
    };
    const Cas cas[] = {
        {{}, 1, 1},         // empty list: the counter as it is
        {{1, 2, 5}, 4, 6},  // counter behind the list catches up
        {{1, 2, 5}, 5, 6},  // equal to the highest: never 5 again
        {{1, 2}, 10, 10},   // ahead of the list: kept
        {{-10}, 1, 2},      // only the pseudo-class counts as 1
    };
    for (const Cas& c : cas) {
        const auto liste = Classes(c.ids);
        int32_t compteur = c.compteurApresIncrement;
        EXPECT_EQ(CalculerProchainId(FichierClasses, liste, compteur), c.attendu);
        EXPECT_EQ(compteur, c.attendu);
    }
}

TEST(CalculerProchainId, IgnoreLesNumerosDesFichiersSansNumero)
{
    // If class 7 were counted the answer would be 8. With the highest held at 1, a counter of 1
    // only moves to 2.
    const auto liste = Classes({7});
    int32_t compteur = 1;
    // File number 7 (grouping members) carries no numbers: highest stays 1.
    EXPECT_EQ(CalculerProchainId(7, liste, compteur), 2);
}

TEST(Modele, LesConstructeursCoupentLesTextesASaLargeur)
{
    const TProfesseur professeur(1, QString(30, 'N'), "Anne", 1, 0, "CODEPROF99", QString(60, 'i'));
    EXPECT_EQ(professeur.Nom, QString(25, 'N'));
    EXPECT_EQ(professeur.CodeProf, "CODEPROF");
    EXPECT_EQ(professeur.Infos.size(), 50);

    // Each text is one or more characters too long for its field, except the name, first name and
    // birth date. The -1 is a number and passes through unchanged.
    const TEleve eleve(3, "Dupont", "Léa", "01/02/2010", 4, "123456", "FF", 2, false,
                       {"ANGLAIS", "", "", "", "", ""}, false, "ABCDEFG", "1234567890123", 0, 0, -1,
                       QString(40, 'L'), QString(31, 'c'));
    EXPECT_EQ(eleve.CodeGep, "12345");
    EXPECT_EQ(eleve.Sexe, "F");
    EXPECT_EQ(eleve.Options[0], "ANGLAI");
    EXPECT_EQ(eleve.CleResponsables, "ABCDE");
    EXPECT_EQ(eleve.INE, "12345678901");
    EXPECT_EQ(eleve.LieuNaissance.size(), 35);
    EXPECT_EQ(eleve.CodeEleve2.size(), 30);
    EXPECT_EQ(eleve.IdEleve, -1);
}

TEST(ViderBase, GardeCompteursLibellesEtListesDesDossiers)
{
    InitialiserListesBase();
    ListeClasses = Classes({1});
    ListeRedoublements.push_back(std::make_shared<TRedoublement>(1, "Redouble"));
    ListeTableaux.push_back(std::make_shared<TListTableaux>(1, "T", TypeTableau::Professeur, 1, true, 0.0));
    ListePedago.push_back(std::make_shared<TPedago>(1, 2, false, 0, 0, 1));
    ProchainIdClasse = 7;
    ProchainIdListeTableaux = 3;
    // This second owner keeps the class alive once the list has dropped it.
    auto classeGardee = ListeClasses.front();

    ViderBase();

    EXPECT_TRUE(ListeClasses.empty());
    EXPECT_EQ(ListeRedoublements.size(), 1u);
    EXPECT_EQ(ListeTableaux.size(), 1u);
    EXPECT_EQ(ListePedago.size(), 1u);
    EXPECT_EQ(ProchainIdClasse, 7);
    EXPECT_EQ(ProchainIdListeTableaux, 3);
    // A holder outside the list still has a usable object.
    EXPECT_EQ(classeGardee->Nom, "Classe");
    // Unlike ViderBase, this also empties the label lists.
    LibererListesBase();
    EXPECT_TRUE(ListeRedoublements.empty());
}

TEST(LibererListe, LacheLaListeSansDetruireSesObjets)
{
    auto liste = Classes({3, 4});
    const std::shared_ptr<TClasse> gardee = liste.front();
    LibererListe(&liste);
    EXPECT_TRUE(liste.empty());
    // Zero capacity means the storage was given back too; emptying a vector alone would normally
    // keep it.
    EXPECT_EQ(liste.capacity(), 0u);
    EXPECT_EQ(gardee->Id, 3); // still held by its other user
    // A null list is accepted. The type is spelled out because nullptr gives the template nothing
    // to deduce it from.
    LibererListe<TClasse>(nullptr);
}
