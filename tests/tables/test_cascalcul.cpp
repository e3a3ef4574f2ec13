// The coefficient cases of a recap table: their enumeration, the default
// settings, the save, and the copy into the other recap tables over small
// table files laid out here line by line.
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "fichiertableautest.h"
#include "tableaucalcul.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "platform/marqueutilisation.h"
#include "tables/cascalcul.h"
#include "tables/fichiercalcul.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qvtest::L;

// Writes each case as N binary digits with leading zeros, joined by spaces, so that a whole
// enumeration compares as one string: for N = 3, the case 0b011 gives "011" and not "11".
QString Masques(const std::vector<uint32_t>& Cas, int N)
{
    QStringList textes;
    for (uint32_t c : Cas)
        textes << QString::number(c, 2).rightJustified(N, QLatin1Char('0'));
    return textes.join(QLatin1Char(' '));
}

TEST(CasCalculEnumeration, TroisEtQuatreColonnesEtCasLimites)
{
    EXPECT_EQ(Masques(EnumererCasCalcul(3), 3), "111 110 101 011");
    // Four columns give 2^4 - 4 - 1 = 11 cases. The empty mask and the four masks with a single
    // column are left out, and the others come in descending order, so the case with every column
    // is always number 1.
    EXPECT_EQ(Masques(EnumererCasCalcul(4), 4), "1111 1110 1101 1100 1011 1010 1001 0111 0110 0101 0011");
    EXPECT_EQ(EnumererCasCalcul(2), std::vector<uint32_t>{0b11});
    EXPECT_TRUE(EnumererCasCalcul(1).empty());
    EXPECT_TRUE(EnumererCasCalcul(0).empty());
    EXPECT_EQ(EnumererCasCalcul(kMaxColonnesCalcul).size(), (size_t(1) << kMaxColonnesCalcul) - kMaxColonnesCalcul - 1);
    // Beyond what the calculation file can hold back, and where the count
    // would overflow.
    EXPECT_TRUE(EnumererCasCalcul(kMaxColonnesCalcul + 1).empty());
    EXPECT_TRUE(EnumererCasCalcul(40).empty());
    // The first counted column gives the most significant digit.
    EXPECT_TRUE(ColonneDansCas(0b100, 3, 0));
    EXPECT_FALSE(ColonneDansCas(0b100, 3, 2));
}

// The calculation file as its format lays it out: a 16-byte header, then
// 20-byte records (case, link id, active byte, coefficient text(10)).
class Calcul
{
public:
    // Header of 4 + 4 + 1 + 1 + 6 = 16 bytes: the number of cases, the number of counted columns,
    // the active byte, then zeros.
    Calcul(int32_t Cas, int32_t Colonnes, bool Actif)
    {
        i32(Cas);
        i32(Colonnes);
        octets.append(char(Actif ? 1 : 0)).append(char(0));
        octets.append(6, '\0');
    }
    // Adds one record of 4 + 4 + 1 + 1 + 10 = 20 bytes and returns the object so that calls chain.
    // The text is a length byte followed by the characters, filled up with zeros; Coef must stay
    // within 10 characters or the record would grow past its 20 bytes.
    Calcul& r(int32_t Cas, int32_t Id, bool Actif, const char* Coef)
    {
        i32(Cas);
        i32(Id);
        octets.append(char(Actif ? 1 : 0));
        const QByteArray texte(Coef);
        octets.append(char(texte.size())).append(texte).append(10 - int(texte.size()), '\0');
        return *this;
    }
    QByteArray octets;

private:
    // The byte order is forced to little-endian, so the expected bytes do not depend on the
    // machine that runs the tests.
    void i32(int32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        octets.append(b, 4);
    }
};

// Fixture with two teachers, 2 and 3, and their recap tables A, B and C as real files; A is open
// in TableauOuvert when a test starts. The code under test works on global lists and counters, so
// SetUp fills them and TearDown empties them.
class CasCalculTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = qvtest::M;
        CreerTableauxPartages();
        NiveauAcces = 0;
        ListeProfesseurs = {std::make_shared<TProfesseur>(2, "DUPONT", "Jean", 0, 1, "code", ""),
                            std::make_shared<TProfesseur>(3, "MARTIN", "Anne", 0, 1, "", "")};
        // QFile does not create missing folders, so both teachers' folders are made before
        // EcrireRecap opens its files there.
        for (int prof : {2, 3})
            QDir().mkpath(CheminDossierTableaux(CheminBase, false, prof));
        EnregistrerFichierListeTableaux(
            {std::make_shared<TListTableaux>(1, "Maths", TypeTableau::Professeur, 3, true, 0.0),
             std::make_shared<TListTableaux>(5, "Bilan A", TypeTableau::Recapitulatif, 3, true, 0.0)},
            CheminBase, false, 2);
        EnregistrerFichierListeTableaux(
            {std::make_shared<TListTableaux>(6, "Bilan B", TypeTableau::Recapitulatif, 3, true, 0.0),
             std::make_shared<TListTableaux>(7, "Bilan C", TypeTableau::Recapitulatif, 3, true, 0.0)},
            CheminBase, false, 3);
        // A: sources 1, 2, 3 with an "M" sub-subject average between them;
        // B: sources 7, 8, 9; C: two sources only.
        EcrireRecap("DUPONT   Jean", "Bilan A", {{"2", 1}, {"m", 0}, {"1", 2}, {"3", 3}});
        // The position of the M column differs on purpose: in A it is column 1, so columns 0, 2
        // and 3 count; in B it comes last, so 0, 1 and 2 count. The copy therefore has to match
        // columns by rank and not by grid index.
        EcrireRecap("MARTIN   Anne", "Bilan B", {{"1", 7}, {"1", 8}, {"1", 9}, {"M", 0}});
        EcrireRecap("MARTIN   Anne", "Bilan C", {{"1", 7}, {"1", 8}});
        // Opened last, once the lists and files are on disk. A fatal failure in SetUp keeps the
        // test body from running on a table that is not open.
        ASSERT_TRUE(TableauOuvert->Ouvrir("DUPONT   Jean", "Bilan A", true, CheminBase, false));
    }
    // These globals outlive the fixture: without the clearing, the cases of one test would still
    // be there when the next one starts.
    void TearDown() override
    {
        LibererTableauxPartages();
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
        CalculMoyActif = false;
        NombreCasCalcul = NombreColonnesCalcul = 0;
        BaseTest::TearDown();
    }

    // Builds a one-period, one-student recap table in memory and writes its cells out as a table
    // file. Each pair is a column's coefficient and the id of its source table, 0 meaning no
    // source.
    static void EcrireRecap(const QString& Dossier, const QString& Nom,
                            std::initializer_list<std::pair<const char*, int>> Colonnes)
    {
        TGrilleTableau t;
        qvtest::PreparerTableau(t, TypeTableau::Recapitulatif, 1, 1);
        t.SetIdClasse(3);
        int c = 0;
        for (const auto& [coef, lien] : Colonnes) {
            qvtest::EcrireColonne(t, 0, c, coef, {"10"}, QStringLiteral("S%1").arg(c));
            if (lien > 0) {
                // Row 21 holds the source table's id, which IdLienColonneCalcul gives back; a
                // column without a source keeps rows 20 and 21 empty.
                t.SetCellule(TGrilleTableau::ColonneGrille(0, c), 20, "2");
                t.SetCellule(TGrilleTableau::ColonneGrille(0, c), 21, QString::number(lien));
            }
            ++c;
        }
        QString chemin;
        ConstruireCheminTableau(CheminBase, Dossier, Nom, chemin, FichierTableau, false);
        QFile f(chemin);
        // The assertion returns from this helper only, so SetUp goes on, but the recorded failure
        // still prevents the test body from running.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qvtest::OctetsLignes(qvtest::Disposer(qvtest::Instantane(t, 2 * (qvtest::M + 5), 62), 61, 1, 1,
                                                QString(), true)));
    }
    QByteArray Lire(const char* Fichier) const { return dossier.lire(QString::fromLatin1(Fichier)); }

    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
};

TEST_F(CasCalculTest, CasParDefautDesColonnesComptees)
{
    TGrilleTableau& T = *TableauOuvert;
    // Column 1 has the coefficient "m", so it is skipped, in lower case as well as upper.
    EXPECT_EQ(ColonnesCalcul(T, 0), (std::vector<int>{0, 2, 3}));
    // The argument is a rank among the counted columns, not a grid column: rank 1 is column 2,
    // tied to table 2, and rank 3 is past the last one and gives 0.
    EXPECT_EQ(IdLienColonneCalcul(T, 1), 2);
    EXPECT_EQ(IdLienColonneCalcul(T, 3), 0);

    InitialiserCasCalcul(T);
    EXPECT_EQ(NombreColonnesCalcul, 3);
    EXPECT_EQ(NombreCasCalcul, 4);
    ASSERT_EQ(ListeCalculMoy.size(), 12u);
    // Column by column, case by case: 111 110 101 011.
    QString actifs;
    for (const auto& r : ListeCalculMoy)
        actifs += QLatin1Char(r->Actif ? '1' : '0');
    // Each group is one column followed through the four cases: the middle digit of 111, 110, 101
    // and 011 gives 1101.
    EXPECT_EQ(actifs, "1110" "1101" "1011");
    EXPECT_EQ(ListeCalculMoy[0]->IdTableau, 1);
    EXPECT_EQ(ListeCalculMoy[0]->Coef, "2");
    // Case numbers start at 1, and the last of the 3 x 4 records is case 4 of the third counted
    // column, whose source is table 3.
    EXPECT_EQ(ListeCalculMoy[11]->NumeroCas, 4);
    EXPECT_EQ(ListeCalculMoy[11]->IdTableau, 3);
}

TEST_F(CasCalculTest, EnregistrerPuisCopierDansLesAutresRecapitulatifs)
{
    TGrilleTableau& T = *TableauOuvert;
    // The grid as the user left it: case 2 leaves column 3 out.
    std::vector<std::vector<CelluleCas>> grille = {
        {{true, "2"}, {true, "4"}, {true, "1"}, {false, ""}},
        {{true, "1"}, {true, "1"}, {false, ""}, {true, "5"}},
        {{true, "3"}, {false, ""}, {true, "1"}, {true, "2"}},
    };
    // The outer index of the grid is the counted column and the inner one the case, so the records
    // come out as the four cases of source 1, then those of 2, then those of 3.
    EnregistrerCasCalcul(T, true, 4, grille);
    Calcul a(4, 3, true);
    a.r(1, 1, true, "2").r(2, 1, true, "4").r(3, 1, true, "1").r(4, 1, false, "");
    a.r(1, 2, true, "1").r(2, 2, true, "1").r(3, 2, false, "").r(4, 2, true, "5");
    a.r(1, 3, true, "3").r(2, 3, false, "").r(3, 3, true, "1").r(4, 3, true, "2");
    EXPECT_EQ(Lire("Notes/Doss2/calcul.5"), a.octets);

    // Edits not saved take no part in the copy.
    ListeCalculMoy[0]->Coef = QStringLiteral("99");
    std::vector<std::pair<int, int>> progression;
    const BilanCopieCas bilan = CopierCasCalculRecapitulatifs(
        T, [&progression](int Maximum, int Position) { progression.emplace_back(Maximum, Position); });
    EXPECT_EQ(bilan.Copies, 1);
    EXPECT_TRUE(bilan.Echecs.isEmpty());

    // B gets the same pattern, keyed by its own sources in column order.
    Calcul b(4, 3, true);
    b.r(1, 7, true, "2").r(2, 7, true, "4").r(3, 7, true, "1").r(4, 7, false, "");
    b.r(1, 8, true, "1").r(2, 8, true, "1").r(3, 8, false, "").r(4, 8, true, "5");
    b.r(1, 9, true, "3").r(2, 9, false, "").r(3, 9, true, "1").r(4, 9, true, "2");
    EXPECT_EQ(Lire("Notes/Doss3/calcul.6"), b.octets);
    // C, with two counted columns, is left alone; A is not rewritten.
    EXPECT_FALSE(QFile::exists(dossier.fichier("Notes/Doss3/calcul.7")));
    EXPECT_EQ(Lire("Notes/Doss2/calcul.5"), a.octets);
    // The open table's saved settings are back in the list.
    ASSERT_EQ(ListeCalculMoy.size(), 12u);
    EXPECT_EQ(ListeCalculMoy[0]->Coef, "2");
    EXPECT_EQ(NombreColonnesCalcul, 3);
    // Each pair is the maximum, then the position: the last call has reached the end.
    EXPECT_EQ(progression.back(), std::make_pair(1, 1));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(CasCalculTest, UnEnregistrementRefuseGardeLesCasDuFichier)
{
    // The table's own calculation file is marked in use: the save throws,
    // and the averages go on with the cases the file holds.
    TGrilleTableau& T = *TableauOuvert;
    EnregistrerCasCalcul(T, true, 4, std::vector<std::vector<CelluleCas>>(3, std::vector<CelluleCas>(4, {true, "2"})));
    const QByteArray avant = Lire("Notes/Doss2/calcul.5");
    const int32_t cas = NombreCasCalcul;
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Notes/Doss2/calcul.5")));
    ASSERT_TRUE(EstMarqueUtilisation(dossier.fichier("Notes/Doss2/calcul.5")));
    // The refused save differs from the first in its active flag, case count and cells, so
    // whatever it left behind in the globals would show in the checks below.
    EXPECT_THROW(EnregistrerCasCalcul(T, false, 2,
                                      std::vector<std::vector<CelluleCas>>(3, std::vector<CelluleCas>(4, {false, ""}))),
                 ErreurFichierBase);
    EXPECT_EQ(Lire("Notes/Doss2/calcul.5"), avant);
    EXPECT_TRUE(CalculMoyActif);
    EXPECT_EQ(NombreCasCalcul, cas);
    EXPECT_EQ(NombreColonnesCalcul, 3);
    ASSERT_EQ(ListeCalculMoy.size(), 12u);
    for (const auto& r : ListeCalculMoy)
        EXPECT_TRUE(r->Actif && r->Coef == QStringLiteral("2"));
}

TEST_F(CasCalculTest, SansReglagesEnregistresRienNEstCopie)
{
    // This fills the list in memory and no save follows, while the copy starts from what was
    // saved.
    InitialiserCasCalcul(*TableauOuvert);
    EXPECT_EQ(CopierCasCalculRecapitulatifs(*TableauOuvert).Copies, 0);
    EXPECT_FALSE(QFile::exists(dossier.fichier("Notes/Doss3/calcul.6")));
}

TEST_F(CasCalculTest, UneCibleDontLeFichierEstEnUtilisationEstSignaleeEtGardee)
{
    InitialiserCasCalcul(*TableauOuvert);
    // Saved with the calculation switched off: the copy is attempted all the same, as the failure
    // reported below shows.
    EnregistrerCasCalcul(*TableauOuvert, false, 4,
                         std::vector<std::vector<CelluleCas>>(3, std::vector<CelluleCas>(4, {true, "1"})));
    // A header without records, unlike anything the copy would write, so an overwritten target
    // cannot pass for an untouched one.
    const QByteArray ancien = Calcul(0, 0, false).octets;
    dossier.ecrire(QStringLiteral("Notes/Doss3/calcul.6"), ancien);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Notes/Doss3/calcul.6")));
    const BilanCopieCas bilan = CopierCasCalculRecapitulatifs(*TableauOuvert);
    EXPECT_EQ(bilan.Copies, 0);
    // A target in use does not make the copy throw, as a direct save does: it is reported in a
    // line starting with its folder and table names. C, with two counted columns, is no failure.
    ASSERT_EQ(bilan.Echecs.size(), 1);
    EXPECT_TRUE(bilan.Echecs[0].startsWith("MARTIN   Anne / Bilan B : "));
    EXPECT_EQ(Lire("Notes/Doss3/calcul.6"), ancien);
}

} // namespace
