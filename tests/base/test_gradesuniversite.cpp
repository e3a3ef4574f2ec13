/*
 * Checks how the grade settings in univ.db0 are read into global arrays and written back. The file
 * holds three counted sections: letters with percentages, failing grades with thresholds, and
 * validation labels. A test puts raw bytes in its own folder, calls the reader, and compares the
 * arrays with the values in the file or with the defaults. The arrays are global, so the fixture
 * resets them after each test.
 */
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/globales.h"
#include "base/gradesuniversite.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

class GradesUniversite : public qvtest::BaseTest
{
protected:
    // The arrays outlive the fixture: without this reset, a Z or Val left by one test would be the
    // starting state of the next.
    void TearDown() override
    {
        InitialiserGradesUniversite();
        BaseTest::TearDown();
    }

    void Ecrire(const QByteArray& Contenu) const { dossier.ecrire(QStringLiteral("univ.db0"), Contenu); }

    // Each flag picks one section, so a test can check that the sections its file lacks kept their
    // defaults and pass over the one it changed.
    static void AttendreDefauts(bool Ects, bool Echec, bool Validation)
    {
        if (Ects) {
            EXPECT_EQ(GradesECTS, (std::array<QString, 5>{"A", "B", "C", "D", "E"}));
            EXPECT_EQ(PourcentagesECTS, (std::array<int32_t, 5>{10, 25, 30, 25, 10}));
        }
        if (Echec) {
            EXPECT_EQ(GradesEchec, (std::array<QString, 2>{"Fx", "F"}));
            EXPECT_EQ(SeuilsUniversite, (std::array<int32_t, 2>{10, 6}));
        }
        if (Validation) {
            EXPECT_EQ(LibellesValidation, (std::array<QString, 3>{"V", "NV", ""}));
        }
    }

};

// Each section opens with its count: 5 and 2 are followed by pairs of lines, 3 by single lines.
// The third label is empty, so the bytes must end with an empty line.
const QByteArray kDefauts = "5\r\nA\r\n10\r\nB\r\n25\r\nC\r\n30\r\nD\r\n25\r\nE\r\n10\r\n"
                            "2\r\nFx\r\n10\r\nF\r\n6\r\n3\r\nV\r\nNV\r\n\r\n";

} // namespace

TEST_F(GradesUniversite, SansFichierLaPremiereLectureLeCreeAvecLesDefauts)
{
    // Spoiled values prove that a missing file resets the arrays, and that the file created holds
    // the defaults rather than what memory held.
    GradesECTS[0] = QStringLiteral("Z");
    SeuilsUniversite[0] = 12;
    EXPECT_TRUE(LireFichierGradesUniversite());
    AttendreDefauts(true, true, true);
    EXPECT_EQ(dossier.lire(QStringLiteral("univ.db0")), kDefauts);
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(GradesUniversite, LitLesTroisSectionsEtRelitCeQuIlEcrit)
{
    // One label ends with a bare line feed. The reader accepts it, and the writer puts a carriage
    // return back on every line. The é is the single byte E9 both ways.
    Ecrire("5\r\nA+\r\n5\r\nB\r\n20\r\nC\r\n40\r\nD\r\n20\r\nE\r\n15\r\n"
           "2\r\nFX\r\n9\r\nF\r\n5\r\n3\r\nVal\r\nNon val\nAjourn\xe9\r\n");
    ASSERT_TRUE(LireFichierGradesUniversite());
    EXPECT_EQ(GradesECTS[0], QStringLiteral("A+"));
    EXPECT_EQ(PourcentagesECTS, (std::array<int32_t, 5>{5, 20, 40, 20, 15}));
    EXPECT_EQ(GradesEchec, (std::array<QString, 2>{"FX", "F"}));
    EXPECT_EQ(SeuilsUniversite, (std::array<int32_t, 2>{9, 5}));
    EXPECT_EQ(LibellesValidation, (std::array<QString, 3>{"Val", "Non val", QStringLiteral("Ajourné")}));

    ASSERT_TRUE(EnregistrerFichierGradesUniversite());
    EXPECT_EQ(dossier.lire(QStringLiteral("univ.db0")),
              QByteArray("5\r\nA+\r\n5\r\nB\r\n20\r\nC\r\n40\r\nD\r\n20\r\nE\r\n15\r\n"
                         "2\r\nFX\r\n9\r\nF\r\n5\r\n3\r\nVal\r\nNon val\r\nAjourn\xe9\r\n"));
}

TEST_F(GradesUniversite, UnFichierCourtGardeLesDefautsDeCeQuIlNaPas)
{
    // One section only, its letters cut to 10 characters.
    Ecrire("5\r\nExcellent++\r\n12\r\nB\r\n25\r\nC\r\n30\r\nD\r\n25\r\nE\r\n8\r\n");
    ASSERT_TRUE(LireFichierGradesUniversite());
    EXPECT_EQ(GradesECTS[0], QStringLiteral("Excellent+"));
    EXPECT_EQ(PourcentagesECTS[0], 12);
    EXPECT_EQ(PourcentagesECTS[4], 8);
    AttendreDefauts(false, true, true);

    // A section cut inside an entry: the entries not reached keep theirs,
    // and so does the value the file no longer holds.
    Ecrire("5\r\nA\r\n10\r\nB\r\n25\r\n2\r\n");
    ASSERT_TRUE(LireFichierGradesUniversite());
    EXPECT_EQ(GradesECTS[2], QStringLiteral("2"));
    EXPECT_EQ(PourcentagesECTS[2], 30);
    EXPECT_EQ(GradesECTS[3], QStringLiteral("D"));
    AttendreDefauts(false, true, true);
}

TEST_F(GradesUniversite, LesEntreesEnTropSontLuesEtIgnoreesSansDecalerLaSuite)
{
    Ecrire("3\r\nFx\r\n11\r\nF\r\n7\r\nG\r\n3\r\n"
           "0\r\n"
           "4\r\nOK\r\nKO\r\nAJ\r\nXX\r\n");
    // The first section holds three entries for five places.
    ASSERT_TRUE(LireFichierGradesUniversite());
    // Three pairs fill places 0 to 2, and the last two keep D with 25 and E with 10. The zero
    // section takes no lines, and the fourth label, XX, is dropped.
    EXPECT_EQ(GradesECTS, (std::array<QString, 5>{"Fx", "F", "G", "D", "E"}));
    EXPECT_EQ(PourcentagesECTS, (std::array<int32_t, 5>{11, 7, 3, 25, 10}));
    AttendreDefauts(false, true, false);
    EXPECT_EQ(LibellesValidation, (std::array<QString, 3>{"OK", "KO", "AJ"}));

    // Here the failing section has one pair too many. C and 1 must still be consumed, or C would
    // be read as the count of the labels.
    Ecrire("0\r\n3\r\nA\r\n9\r\nB\r\n5\r\nC\r\n1\r\n1\r\nOui\r\n");
    ASSERT_TRUE(LireFichierGradesUniversite());
    EXPECT_EQ(GradesEchec, (std::array<QString, 2>{"A", "B"}));
    EXPECT_EQ(SeuilsUniversite, (std::array<int32_t, 2>{9, 5}));
    // The previous read left OK, KO, AJ. Finding NV and an empty label shows that each read starts
    // from the defaults, not from the last values.
    EXPECT_EQ(LibellesValidation, (std::array<QString, 3>{"Oui", "NV", ""}));
}

TEST_F(GradesUniversite, UnFichierMarqueNEstPasRemplaceEtLEchecEstSignale)
{
    Ecrire(kDefauts);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("univ.db0"))));
    // Makes memory differ from the file, so unchanged bytes prove that nothing was written.
    GradesECTS[0] = QStringLiteral("Z");
    EXPECT_FALSE(EnregistrerFichierGradesUniversite());
    EXPECT_EQ(dossier.lire(QStringLiteral("univ.db0")), kDefauts);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
        QStringLiteral("Erreur à l'enregistrement du fichier des grades université (") + dossier.chemin() + "univ.db0)"));
    EXPECT_EQ(messages->Messages()[0].type, TypeMessage::Erreur);
}
