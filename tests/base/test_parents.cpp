/*
 * Checks how the guardians' records are read from and written to Quarvelo.db5, and how their
 * five-letter keys are drawn and looked up. The helpers build the expected file byte by byte: a
 * 12-byte header, then records in the old or the current layout. The tests put those bytes in the
 * test folder, load them into the global ListeParents, save the list and compare the bytes again.
 * The key tests fill ListeParents and ListeEleves directly and replace the random generator with
 * scripted draws, which TearDown removes again.
 */
#include "base/fichierparents.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "commun/basetest.h"
#include "commun/octets.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <deque>

using namespace qv;
using qvtest::Cp;
using qvtest::Octets;

namespace {

class Parents : public qvtest::BaseTest
{
protected:
    void TearDown() override
    {
        // The generators installed by the tests capture local variables by reference, so none may
        // stay installed once its test has ended. An empty function brings back the system's
        // generator.
        DefinirGenerateurCles({});
        BaseTest::TearDown();
    }
};

QByteArray Entete(uint16_t nombre, uint16_t version)
{
    // Twelve bytes in all, 2 + 2 + 8. The offsets in the rewriting test add this 12 to positions
    // inside the record.
    return Octets().u16(nombre).u16(version).zeros(8);
}

// Exactly 27 characters, the full width of a version 0 town, so a loss of even the last character
// would show.
const QByteArray kVille27 = "Saint-Germain-en-Laye-Ouest";

// One record in each layout: addresses text(25) or text(35), towns text(27)
// or text(35), the address lines stored line by line.
QByteArray ResponsablesV(uint16_t version, const QByteArray& cle = "KLMNO")
{
    // A text field takes one byte more than its width. Version 0 thus gives 8 + 104 + 104 + 22 +
    // 56 + 42 = 336 bytes; version 1 widens the four address lines and the two towns to 36 bytes
    // each and gives 392.
    const int adresse = version == 0 ? 25 : 35;
    const int ville = version == 0 ? 27 : 35;
    Octets o;
    o.texte(cle, 5).u8(0).u8(1).texte("Durand", 25).texte("Petit", 25).texte(Cp("René"), 25).texte("Anne", 25);
    o.texte("1 rue A (resp 1)", adresse).texte("9 rue B (resp 2)", adresse).texte("Bat. C (resp 1)", adresse)
        .texte("Bat. D (resp 2)", adresse);
    o.texte("76000", 10).texte("27000", 10).texte(kVille27, ville).texte(Cp("Évreux"), ville);
    o.texte("0235000000", 20).texte("0232000000", 20);
    return o;
}

std::shared_ptr<TParent> Responsables(const QString& cle)
{
    return std::make_shared<TParent>(cle, 0, 0, "N1", "N2", "P1", "P2", "", "", "", "", "", "", "", "", "", "");
}

std::shared_ptr<TEleve> Eleve(int32_t id, const QString& cle)
{
    return std::make_shared<TEleve>(id, "Nom", "Prenom", "01/01/2000", 1, "", "M", 0, false, std::array<QString, 6>{},
                                    false, cle, "", 0, 0, -1, "", "");
}

} // namespace

TEST_F(Parents, LesDeuxVersionsSeLisentEtLAdresseVaAuBonResponsable)
{
    // Header version and record size. Version 4 is read with the version 1 layout, so only version
    // 0 is a case apart.
    const std::pair<uint16_t, int> cas[] = {{0, 336}, {1, 392}, {4, 392}};
    for (const auto& [version, taille] : cas) {
        SCOPED_TRACE(version);
        const QByteArray enregistrement = ResponsablesV(version == 0 ? 0 : 1);
        ASSERT_EQ(enregistrement.size(), taille);
        dossier.ecrire("Quarvelo.db5", Entete(1, version) + enregistrement);
        ASSERT_TRUE(LireFichierResponsables(ListeParents));
        // The same list serves for all three rounds, so a count of one also shows that each
        // reading replaces the former content.
        ASSERT_EQ(ListeParents.size(), 1u);
        const TParent& p = *ListeParents[0];
        EXPECT_EQ(p.Cle, "KLMNO");
        EXPECT_EQ(p.Civilite1, 0);
        EXPECT_EQ(p.Civilite2, 1);
        EXPECT_EQ(p.Nom1, "Durand");
        EXPECT_EQ(p.Nom2, "Petit");
        EXPECT_EQ(p.Prenom1, "René");
        EXPECT_EQ(p.Prenom2, "Anne");
        EXPECT_EQ(p.Adresse1Resp1, "1 rue A (resp 1)");
        EXPECT_EQ(p.Adresse1Resp2, "9 rue B (resp 2)");
        EXPECT_EQ(p.Adresse2Resp1, "Bat. C (resp 1)");
        EXPECT_EQ(p.Adresse2Resp2, "Bat. D (resp 2)");
        EXPECT_EQ(p.CodePostal1, "76000");
        EXPECT_EQ(p.CodePostal2, "27000");
        EXPECT_EQ(p.Ville1, QString::fromLatin1(kVille27));
        EXPECT_EQ(p.Ville2, "Évreux");
        EXPECT_EQ(p.Telephone1, "0235000000");
        EXPECT_EQ(p.Telephone2, "0232000000");
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(Parents, ReecritureEnVersion1AuxMemesOctets)
{
    // A version-0 record, its 27-character town kept whole in 35 characters.
    dossier.ecrire("Quarvelo.db5", Entete(1, 0) + ResponsablesV(0));
    ASSERT_TRUE(LireFichierResponsables(ListeParents));
    ASSERT_TRUE(EnregistrerFichierResponsables(ListeParents));
    // Saving uses the version 1 layout whatever version was read, and the header says so.
    const QByteArray v1 = Entete(1, 1) + ResponsablesV(1);
    EXPECT_EQ(dossier.lire("Quarvelo.db5"), v1);

    // In version 1, line 1 of guardian 2 stands at 148 and line 2 of
    // guardian 1 at 184; read and written back, every byte stays.
    const QByteArray lu = dossier.lire("Quarvelo.db5");
    EXPECT_EQ(lu.mid(12 + 148, 36), Octets().texte("9 rue B (resp 2)", 35).donnees());
    EXPECT_EQ(lu.mid(12 + 184, 36), Octets().texte("Bat. C (resp 1)", 35).donnees());
    EXPECT_EQ(lu.mid(12 + 278, 36), Octets().texte(kVille27, 35).donnees());
    ASSERT_TRUE(LireFichierResponsables(ListeParents));
    ASSERT_TRUE(EnregistrerFichierResponsables(ListeParents));
    EXPECT_EQ(dossier.lire("Quarvelo.db5"), v1);
}

TEST_F(Parents, EnregistrementTronqueEtFichierMarque)
{
    // The second record lacks its last byte, 391 of 392. Reading reports the error and returns
    // false, yet the complete first record stays in the list.
    dossier.ecrire("Quarvelo.db5", Entete(2, 1) + ResponsablesV(1) + ResponsablesV(1).left(391));
    EXPECT_FALSE(LireFichierResponsables(ListeParents));
    EXPECT_EQ(ListeParents.size(), 1u);
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur dans la lecture du fichier des responsables (Quarvelo.db5)  : ")
                           + kFinFichierInattendue}));
    messages->Vider();

    const QByteArray contenu = Entete(1, 1) + ResponsablesV(1);
    dossier.ecrire("Quarvelo.db5", contenu);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db5")));
    // Two entries against the one record in the file: a count still at two shows that the marked
    // file was not loaded. Reading gives up without a message, whereas saving below reports that
    // the file is read-only.
    ListeParents = {Responsables("AAAAA"), Responsables("BBBBB")};
    EXPECT_FALSE(LireFichierResponsables(ListeParents));
    EXPECT_EQ(ListeParents.size(), 2u);
    EXPECT_TRUE(messages->Messages().isEmpty());

    EXPECT_FALSE(EnregistrerFichierResponsables(ListeParents));
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur à l'enregistrement du fichier des responsables (Quarvelo.db5)  : ")
                           + kFichierLectureSeule}));
    EXPECT_EQ(dossier.lire("Quarvelo.db5"), contenu);
}

TEST_F(Parents, TirageDesClesAvecUnGenerateurGraine)
{
    // Each letter is one draw among 26.
    std::deque<int> tirages = {0, 25, 1, 2, 3};
    DefinirGenerateurCles([&](int borne) {
        EXPECT_EQ(borne, 26);
        const int t = tirages.front();
        tirages.pop_front();
        return t;
    });
    // Draws count from A: 0 gives A, 25 gives Z, then 1, 2 and 3 give B, C and D.
    EXPECT_EQ(TirerCleResponsables(), "AZBCD");

    // The fixed seed makes the 1,000 letters the same at each run, so the check that all 26 appear
    // cannot fail by chance.
    QRandomGenerator graine(20131);
    DefinirGenerateurCles([&](int borne) { return static_cast<int>(graine.bounded(borne)); });
    QSet<QChar> lettres;
    for (int i = 0; i < 200; ++i) {
        const QString cle = TirerCleResponsables();
        ASSERT_EQ(cle.size(), 5);
        for (QChar c : cle) {
            ASSERT_TRUE(c >= u'A' && c <= u'Z') << cle.toStdString();
            lettres.insert(c);
        }
    }
    EXPECT_EQ(lettres.size(), 26);

    // The system's generator when none is put in place.
    DefinirGenerateurCles({});
    EXPECT_TRUE(QRegularExpression("^[A-Z]{5}$").match(TirerCleResponsables()).hasMatch());
}

TEST_F(Parents, UneCleDejaPriseEstTireeDeNouveau)
{
    ListeParents = {Responsables("AAAAA")};
    // Ten draws make two keys: five zeros give AAAAA, which is taken, then 0, 0, 0, 0, 1 give
    // AAAAB. The queue must end empty, as exactly one retry is expected.
    std::deque<int> tirages = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    DefinirGenerateurCles([&](int) {
        const int t = tirages.front();
        tirages.pop_front();
        return t;
    });
    EXPECT_EQ(GenererCleResponsables(), "AAAAB");
    EXPECT_TRUE(tirages.empty());
}

TEST_F(Parents, RecherchesParCle)
{
    ListeParents = {Responsables("*****"), Responsables("ABCDE"), Responsables("XYZXY"), Responsables("XYZXY")};
    ListeEleves = {Eleve(3, "ABCDE"), Eleve(4, "*****")};

    // Five asterisks stand for having no guardians, so the search returns null even though the
    // list holds a record with that key. Among duplicates the first record wins, and case counts.
    EXPECT_EQ(ChercherResponsablesParCle(ListeParents, "*****"), nullptr);
    EXPECT_EQ(ChercherResponsablesParCle(ListeParents, "ABCDE"), ListeParents[1]);
    EXPECT_EQ(ChercherResponsablesParCle(ListeParents, "XYZXY"), ListeParents[2]);
    EXPECT_EQ(ChercherResponsablesParCle(ListeParents, "abcde"), nullptr);

    EXPECT_EQ(GetCleResponsablesEleve(3), "ABCDE");
    // An unknown student gets the same key as one without guardians.
    EXPECT_EQ(GetCleResponsablesEleve(99), "*****");

    EXPECT_TRUE(EstCleResponsablesLibre("QQQQQ"));
    EXPECT_TRUE(EstCleResponsablesLibre("abcde"));
    EXPECT_FALSE(EstCleResponsablesLibre("ABCDE"));
    // Free means that no record has the key; unique means that at most one has it. ABCDE is
    // therefore unique but not free, and QQQQQ is both.
    EXPECT_TRUE(EstCleResponsablesUnique("QQQQQ"));
    EXPECT_TRUE(EstCleResponsablesUnique("ABCDE"));
    EXPECT_FALSE(EstCleResponsablesUnique("XYZXY"));
}
