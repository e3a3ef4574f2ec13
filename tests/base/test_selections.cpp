/*
 * Loads selection files written on the spot and checks what ChargerSelections leaves in the global
 * arrays NomsSelections and ListesSelections. The fixture offers syntheses 5, 6 and 7 as the known
 * ones; Ecrire lays down a file, the load resolves its ids against that list, and AttendreDefauts
 * verifies the slots no block reached. Slots run from 1 to 36, and a load has to reset what an
 * earlier one left in them.
 */
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/brouillage.h"
#include "base/globales.h"
#include "base/selections.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class Selections : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        for (int id : {5, 6, 7})
            syntheses.push_back(std::make_shared<TListTableaux>(id, QStringLiteral("Synthèse %1").arg(id),
                                                                TypeTableau::SyntheseClasse, id, true, 0.0));
    }
    // Line 1 scrambled, then the given lines, CR LF each.
    void Ecrire(int numero, const QString& premiere, const QStringList& suite)
    {
        QByteArray octets = VersCp1252(BrouillerTexte(premiere)) + "\r\n";
        for (const QString& ligne : suite)
            octets += VersCp1252(ligne) + "\r\n";
        // The single arg fills both markers: number 4 gives Synth/Doss4/select.4.
        dossier.ecrire(QStringLiteral("Synth/Doss%1/select.%1").arg(numero), octets);
    }

    static QList<int32_t> Ids(const ListeBase<TListTableaux>& liste)
    {
        QList<int32_t> ids;
        for (const auto& t : liste)
            ids.append(t->Id);
        return ids;
    }

    // Checks default name and empty list from slot depuis to the last. Pass the first slot the
    // file leaves alone: 3 after two blocks.
    static void AttendreDefauts(int depuis)
    {
        for (int k = depuis; k <= kNombreSelections; ++k) {
            EXPECT_EQ(NomsSelections[k], QStringLiteral("Select%1").arg(k));
            EXPECT_TRUE(ListesSelections[k].empty()) << k;
        }
    }

    ListeBase<TListTableaux> syntheses;
};

} // namespace

TEST_F(Selections, SansFichierOuAvecSaSeulePremiereLigne)
{
    QStringList grille(kNombreSelections);
    // Rows start at 0 but slots at 1: row 0 receives Select1, row 35 Select36.
    const auto remplir = [&grille](int colonne, int ligne, const QString& nom) {
        EXPECT_EQ(colonne, 0);
        grille[ligne] = nom;
    };
    EXPECT_EQ(ChargerSelections(4, syntheses, remplir), 0);
    AttendreDefauts(1);
    EXPECT_EQ(grille.first(), QStringLiteral("Select1"));
    EXPECT_EQ(grille.last(), QStringLiteral("Select36"));

    Ecrire(4, QStringLiteral("12"), {});
    // The number returned is the one on the scrambled first line, even with no block behind it.
    EXPECT_EQ(ChargerSelections(4, syntheses), 12);
    AttendreDefauts(1);
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(Selections, BlocsDesSelections)
{
    // Block 1 fills slot 2 the first time; the second file gives it count 0.
    Ecrire(3, QStringLiteral("2"),
           {"x", "Vurorer de classe", "3", "5", "999", "7", "x", "Deux", "1", "6"});
    EXPECT_EQ(ChargerSelections(3, syntheses), 2);
    EXPECT_EQ(NomsSelections[1], QStringLiteral("Vurorer "));
    // Id 999 uses up one of the three announced lines but matches no synthesis; it is skipped and
    // 7 is still read.
    EXPECT_EQ(Ids(ListesSelections[1]), (QList<int32_t>{5, 7}));
    EXPECT_EQ(Ids(ListesSelections[2]), QList<int32_t>{6});
    AttendreDefauts(3);

    // Returns 0, from the first line, though three blocks are read. A count of 0 takes no id line,
    // so "Trois" is still found in its place.
    Ecrire(3, QStringLiteral("0"), {"x", "Un", "2", "0", "999", "x", "Deux", "0", "x", "Trois", "-1"});
    EXPECT_EQ(ChargerSelections(3, syntheses), 0);
    EXPECT_EQ(NomsSelections[2], QStringLiteral("Deux"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(ListesSelections[k].empty()) << k;
    AttendreDefauts(4);
}

TEST_F(Selections, TrenteSeptiemeBlocIgnore)
{
    // Only block 37 lists 5, so a 5 in slot 36 would show that the extra block had overwritten the
    // last slot.
    QStringList lignes;
    for (int k = 1; k <= 37; ++k)
        lignes << "x" << QStringLiteral("Sel%1").arg(k) << "1" << (k == 37 ? "5" : "6");
    Ecrire(2, QStringLiteral("36"), lignes);
    EXPECT_EQ(ChargerSelections(2, syntheses), 36);
    EXPECT_EQ(NomsSelections[36], QStringLiteral("Sel36"));
    EXPECT_EQ(Ids(ListesSelections[36]), QList<int32_t>{6});
}

TEST_F(Selections, FichierAbimeNiNomDangereuxNiCompteSansFin)
{
    // A name that would lead elsewhere in a file name, and a count far
    // beyond the lines the file holds.
    Ecrire(5, QStringLiteral("1"), {"x", "../a/b\\c:d", "2000000000", "5"});
    EXPECT_EQ(ChargerSelections(5, syntheses), 1);
    EXPECT_EQ(NomsSelections[1], QStringLiteral("abcd"));
    EXPECT_EQ(Ids(ListesSelections[1]), QList<int32_t>{5});
    AttendreDefauts(2);
}

TEST_F(Selections, ErreurDeLecture)
{
    // A folder under the file's name exists but cannot be read as a file, which provokes the
    // error; a missing file loads silently.
    QDir().mkpath(dossier.fichier("Synth/Doss7/select.7"));
    EXPECT_EQ(ChargerSelections(7, syntheses), 0);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(QStringLiteral("Selection. 7)")));
    EXPECT_EQ(messages->Messages()[0].type, TypeMessage::Erreur);
    AttendreDefauts(1);
}
