/*
 * Runs the table grid through its text file in both directions and compares cells, bytes, load
 * states and messages with what the format demands. The file is one value per line: three header
 * lines for block width, students and periods, then row groups whose size follows from that
 * header. The first tests save a filled grid, read the lines back and load them into a second
 * grid, while others lay out cells by hand to get damaged, extreme or older files that a save
 * would not give. Loads go through one helper that resets the grid first, and they share the test
 * folder, the recorded messages and global state that the fixture sets again for each test. The
 * last group writes cells under earlier version numbers and checks what the loader converts.
 */
#include "commun/basetest.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"
#include "fichiertableautest.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

using namespace qv;
using qvtest::DossierTest;

namespace {

using qvtest::M;
using qvtest::L;

// A grid row starts with two columns of its own, then gives each period M + 5 columns, so Col(1,
// 9) is M + 16. Passing the number of periods as Periode reaches the year block, which follows the
// last period.
int Col(int Periode, int Colonne)
{
    return Periode * (M + 5) + Colonne + 2;
}
// In the grid the comment sits just after the M mark columns, at the same place as Col(Periode,
// M). In the file its place depends on the block width and on the star in the header, which is why
// several tests compare the two positions.
int Commentaire(int Periode)
{
    return Periode * (M + 5) + M + 2;
}

using qvtest::Cellules;
using qvtest::Disposer;
using qvtest::Instantane;
using qvtest::OctetsLignes;

// Not a state the loader gives: shows that it set one.
const EtatChargement kEtatNonEcrit = static_cast<EtatChargement>(-1);

// Fixture for both groups of tests. It sets the globals that saving and loading depend on, and
// offers one way to fill a grid and one way to load a file, so that a test states only what
// differs.
class FichierTableauTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, as the lines after it use its folder and write over global
        // state.
        BaseTest::SetUp();
        Options.NombreMaxColonnes = M;
        Options.PeriodeBulletinParDefaut = 0;
        CheminTemp = dossier.chemin() + "temp";
        TableauModifie = false;
    }
    void TearDown() override
    {
        // CheminTemp is global and would outlive the test, so it is emptied before the base
        // fixture is taken down.
        CheminTemp.clear();
        BaseTest::TearDown();
    }

    // A teacher table of Periodes periods, Eleves rows and Colonnes
    // columns of marks per period, each mark its column and row.
    void Remplir(TGrilleTableau& t, int Periodes, int Eleves, int Colonnes)
    {
        // Callers that want another type must set it after this call, since it makes the grid a
        // teacher table again.
        t.SetTypeTableau(TypeTableau::Professeur);
        t.SetNombrePeriodes(Periodes);
        t.SetNombreLignesEleves(Eleves);
        for (int p = 0; p < Periodes; ++p) {
            t.SetNomPeriode(QStringLiteral("T%1").arg(p + 1), p);
            for (int c = 0; c < Colonnes; ++c) {
                // Row 0 holds the column's title and row 2 its coefficient, while the marks start
                // at row L. The mark in column 9 of student 2 is thus "9.2" in each period, which
                // lets a test see a value that slipped by a column or a row.
                t.SetCellule(Col(p, c), 0, QStringLiteral("D%1").arg(c));
                t.SetCellule(Col(p, c), 2, QStringLiteral("1"));
                for (int e = 0; e < Eleves; ++e)
                    t.SetCellule(Col(p, c), L + e, QStringLiteral("%1.%2").arg(c).arg(e));
            }
        }
        for (int e = 0; e < Eleves; ++e) {
            // Ids start at 100, so an id cannot be mistaken for a row index.
            t.SetIdEleve(e, 100 + e);
            // The tags delimit the fields of the student's details. Here they enclose nothing,
            // unlike in the older tables, where a birthplace stands between v2 and ln.
            t.SetCellule(1, L + e, QStringLiteral("/n1//a1//v1//n2//a2//v2//ln//l1//l2//Op/"));
        }
        t.NomDossier = QStringLiteral("DUPONT   Jean");
        t.NomTableau = QStringLiteral("Maths");
        t.Chemin = dossier.fichier("tableau.1");
    }

    // Loads Chemin as the callers that already hold the path do.
    bool Charger(TGrilleTableau& t, const QString& chemin, bool Controle, EtatChargement& Etat, bool& Libre)
    {
        // The reset comes before the path and the names, so one grid can serve several loads in a
        // test without cells left from the previous one.
        t.Reinitialiser();
        t.Chemin = chemin;
        t.NomDossier = QStringLiteral("D");
        t.NomTableau = QStringLiteral("T");
        t.ChargerFichier(Libre, Etat, Controle, CheminTemp + QLatin1Char(' '), false);
        // Both results are needed: a file in use or missing leaves the state at Charge and is told
        // only by Libre, while a damaged one is free but has another state.
        return Libre && Etat == EtatChargement::Charge;
    }
    bool Charger(TGrilleTableau& t, const QString& chemin)
    {
        EtatChargement etat = EtatChargement::Charge;
        bool libre = false;
        // For tests that only ask whether the table opened: no quick check of the line count, and
        // the two detailed results are dropped.
        return Charger(t, chemin, false, etat, libre);
    }

    QStringList LignesFichier(const QString& nom)
    {
        return DecouperLignes(dossier.lire(nom));
    }

    // A save stamps the table with the current time. This fixed instant is what makes the stamp
    // "15/12/2026 09:05:07" and allows a comparison of whole files byte for byte.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7))};
};

TEST_F(FichierTableauTest, TableauSansCommentaireEcritOctetPourOctet)
{
    TGrilleTableau t;
    Remplir(t, 2, 3, 10);
    TableauModifie = true;
    ASSERT_TRUE(t.Enregistrer());
    EXPECT_FALSE(TableauModifie);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();

    const QByteArray fichier = dossier.lire("tableau.1");
    const QStringList lignes = DecouperLignes(fichier);
    // A row group has two leading values, a block of width + 4 for each period and for the year,
    // and one more value per period. There are 22 row groups besides the students'. Here that is
    // (3 * 14 + 2 + 2) * (3 + 22) = 1150 lines, plus the three of the header.
    ASSERT_EQ(lignes.size(), 1153);
    EXPECT_EQ(lignes.mid(0, 3), (QStringList{ "10", "3", "2" }));
    EXPECT_EQ(lignes.at(3), QStringLiteral("121109"));
    EXPECT_EQ(lignes.at(4), QStringLiteral("15/12/2026 09:05:07"));
    // Every line ends in CR LF, nothing after the last.
    EXPECT_EQ(fichier.count("\r\n"), 1153);
    EXPECT_TRUE(fichier.endsWith("\r\n"));
    // The whole file is the format's layout of the document's cells.
    EXPECT_EQ(fichier, OctetsLignes(Disposer(Instantane(t, 420, 62), 10, 3, 2)));

    // The packed switches and thresholds of a fresh teacher table.
    const Cellules cellules = Instantane(t, 420, 62);
    EXPECT_EQ(cellules.at({ M + 6, 15 }), QStringLiteral("11000"));
    // One character per period, blank when the period's marks count: two periods give two blanks.
    EXPECT_EQ(cellules.at({ M + 6, 3 }), QStringLiteral("  "));

    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("tableau.1")));
    EXPECT_EQ(Instantane(relu, 420, 62).at({ Col(1, 9), L + 2 }), QStringLiteral("9.2"));
    EXPECT_EQ(relu.GetNombreEleves(), 3);
    // Index 2 is one past the two periods and names the year, which Remplir never sets.
    EXPECT_EQ(relu.GetNomPeriode(2), QStringLiteral("Année"));
}

TEST_F(FichierTableauTest, UnCommentaireDonneDesBlocsDe61PuisDe101AvecEtoile)
{
    TGrilleTableau t;
    Remplir(t, 2, 3, 10);
    // A comment is three parts joined by "/ -- /". The separators belong to the stored text, so
    // the text must come back unchanged.
    t.SetAppreciation(1, 2, QStringLiteral("Bien/ -- /Régulier/ -- /Continuer"));
    ASSERT_TRUE(t.Enregistrer());
    QStringList lignes = LignesFichier("tableau.1");
    EXPECT_EQ(lignes.mid(0, 3), (QStringList{ "61", "3", "2" }));
    // With one comment the ten columns are written as blocks of 61, the comment taking position
    // 60. A row group is then 3 * 65 + 4 = 199 lines, and the file 199 * 25 + 3 = 4978.
    ASSERT_EQ(lignes.size(), ((2 + 1) * (61 + 4) + 2 + 2) * (3 + 22) + 3);
    // Student row 2 is the sixth row group; its period 1 block's last value
    // is the comment.
    const int groupe = (3 * 65 + 2 + 2) * 5 + 3;
    EXPECT_EQ(lignes.at(groupe + 2 + 65 + 60), QStringLiteral("Bien/ -- /Régulier/ -- /Continuer"));

    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("tableau.1")));
    EXPECT_EQ(relu.GetAppreciation(1, 2), QStringLiteral("Bien/ -- /Régulier/ -- /Continuer"));
    EXPECT_EQ(relu.GetCellule(Col(1, 9), L + 2), QStringLiteral("9.2"));

    // The count read back (61) takes the re-save to the long blocks.
    relu.Chemin = dossier.fichier("tableau.2");
    ASSERT_TRUE(relu.Enregistrer());
    lignes = LignesFichier("tableau.2");
    // The star before the period count says that position 60 is an ordinary mark column. Without
    // it a reader would take that value for the comment.
    EXPECT_EQ(lignes.mid(0, 3), (QStringList{ "101", "3", "*2" }));
    TGrilleTableau encore;
    ASSERT_TRUE(Charger(encore, dossier.fichier("tableau.2")));
    EXPECT_EQ(encore.GetAppreciation(1, 2), QStringLiteral("Bien/ -- /Régulier/ -- /Continuer"));
    EXPECT_EQ(encore.GetCellule(Col(0, 0), L), QStringLiteral("0.0"));
}

TEST_F(FichierTableauTest, AvecCommentairesLaPeriodeLaPlusLargeGardeSesColonnes)
{
    TGrilleTableau t;
    Remplir(t, 2, 2, 5);
    // Period 1 uses column 74; the stored count is the current period's.
    t.SetCellule(Col(1, 74), 0, QStringLiteral("Oral"));
    t.SetCellule(Col(1, 74), L + 1, QStringLiteral("14"));
    // The stored width of 5 would fit the short blocks, but they would lose column 74 of the other
    // period. The save must therefore look at the columns in use in all periods before it picks a
    // width.
    t.SetLargeurFichier(5);
    t.SetAppreciation(0, 0, QStringLiteral("A/ -- /B/ -- /C"));
    ASSERT_TRUE(t.Enregistrer());
    EXPECT_EQ(LignesFichier("tableau.1").mid(0, 3), (QStringList{ "101", "2", "*2" }));

    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("tableau.1")));
    EXPECT_EQ(relu.GetCellule(Col(1, 74), L + 1), QStringLiteral("14"));
    EXPECT_EQ(relu.GetAppreciation(0, 0), QStringLiteral("A/ -- /B/ -- /C"));
}

TEST_F(FichierTableauTest, SansCommentaireSoixanteQuinzeColonnesPortentEtoile)
{
    TGrilleTableau t;
    Remplir(t, 1, 1, 75);
    ASSERT_TRUE(t.Enregistrer());
    const QStringList lignes = LignesFichier("tableau.1");
    // Without a comment the width stays the real column count. It still needs the star, since 75
    // columns run past position 60.
    EXPECT_EQ(lignes.mid(0, 3), (QStringList{ "75", "1", "*1" }));

    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("tableau.1")));
    // Value 61 of the block is grade column 60, not the comment.
    EXPECT_EQ(relu.GetCellule(Col(0, 60), L), QStringLiteral("60.0"));
    EXPECT_TRUE(relu.GetCellule(Commentaire(0), L).isEmpty());
}

TEST_F(FichierTableauTest, SansEtoileLaValeur61EstLeCommentaire)
{
    Cellules c;
    c[{ 0, 0 }] = QStringLiteral("121109");
    c[{ 0, L }] = QStringLiteral("7");
    c[{ 1, L }] = QStringLiteral("x");
    c[{ Col(0, 59), L }] = QStringLiteral("12");
    // Position 60 of the period block, written here as column 60.
    c[{ Col(0, 60), L }] = QStringLiteral("Très bien/ -- // -- /");
    // Laid out by hand with width 61 and no star, so that the loader alone decides what position
    // 60 means.
    dossier.ecrire("tableau.1", OctetsLignes(Disposer(c, 61, 1, 1)));
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("tableau.1")));
    EXPECT_EQ(t.GetCellule(Col(0, 59), L), QStringLiteral("12"));
    // The value is moved, not copied: mark column 60 must stay empty, or the comment would also
    // show up as a mark.
    EXPECT_TRUE(t.GetCellule(Col(0, 60), L).isEmpty());
    EXPECT_EQ(t.GetCellule(Commentaire(0), L), QStringLiteral("Très bien/ -- // -- /"));
}

TEST_F(FichierTableauTest, ControleDuNombreDeLignes)
{
    const QStringList bon = Disposer({ { { 0, L }, "7" } }, 2, 1, 1);
    // (2 * 6 + 3) * 23 + 3 = 348 lines, the sound count that the cases below lengthen or shorten.
    ASSERT_EQ(bon.size(), ((1 + 1) * (2 + 4) + 1 + 2) * 23 + 3);
    struct Cas
    {
        const char* nom;
        QStringList lignes;
        bool controle;
        bool charge;
        EtatChargement etat;
        const char* message; // a part of the one box shown, or none
    };
    const QStringList entetes{ "2", "1", "x" };
    using enum EtatChargement;
    // Without the check, surplus lines are cut and the table loads, while missing lines mean
    // damage. With the check, both are refused as a wrong count. The line named in the message is
    // one more than the count found: 348 + 5 gives 354, and 348 - 2 gives 347.
    const Cas cas[] = {
        { "cinq lignes de trop", bon + QStringList{ "a", "b", "c", "d", "e" }, false, true, Charge, nullptr },
        { "cinq de trop, contrôle", bon + QStringList{ "a", "b", "c", "d", "e" }, true, false, NombreLignesFaux,
          "Anomalie dans le tableau T du dossier D(ligne 354)." },
        { "deux lignes de moins", bon.mid(0, bon.size() - 2), false, false, Endommage, "est endommagé." },
        { "deux de moins, contrôle", bon.mid(0, bon.size() - 2), true, false, NombreLignesFaux, "(ligne 347)." },
        { "en-tête non numérique", entetes + bon.mid(3), false, false, EntetesNonNumeriques,
          "Anomalie dans l'en-tête du fichier dans le tableau T du dossier D." },
        { "en-tête coupé", QStringList{ "2", "1" }, false, false, EntetesNonNumeriques, "Anomalie dans l'en-tête" },
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages->Vider();
        dossier.ecrire("tableau.1", OctetsLignes(c.lignes));
        TGrilleTableau t;
        // Starts from a value that is no real state, so a load that forgot to write its result
        // could not pass for a success.
        EtatChargement etat = kEtatNonEcrit;
        bool libre = false;
        EXPECT_EQ(Charger(t, dossier.fichier("tableau.1"), c.controle, etat, libre), c.charge);
        // Free even when the load is refused: the flag says that the file could be taken, not that
        // its content is sound.
        EXPECT_TRUE(libre);
        EXPECT_EQ(etat, c.etat);
        if (c.message) {
            ASSERT_EQ(messages->Messages().size(), 1);
            EXPECT_TRUE(messages->Messages().at(0).texte.contains(QString::fromUtf8(c.message)))
                << messages->Messages().at(0).texte.toStdString();
        } else {
            EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
        }
    }
    // The surplus was cut from the file itself.
    dossier.ecrire("tableau.1", OctetsLignes(bon + QStringList{ "a", "b" }));
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("tableau.1")));
    // Reads the file again, because the cut must reach the disk and not just the values in memory.
    EXPECT_EQ(DecouperLignes(dossier.lire("tableau.1")), bon);
    EXPECT_EQ(t.GetCellule(0, L), QStringLiteral("7"));
}

TEST_F(FichierTableauTest, DesLignesDeTropQuUnDisquePleinEmpecheDeCouperSeLisentEtLErreurEstDite)
{
    // The table is whole before its surplus: it opens, the long file stays,
    // and the disk's refusal is told, not a damaged table.
    const QStringList bon = Disposer({ { { 0, L }, "7" } }, 2, 1, 1);
    const QByteArray long_ = OctetsLignes(bon + QStringList{ "a", "b" });
    dossier.ecrire("tableau.1", long_);
    TGrilleTableau t;
    EtatChargement etat = kEtatNonEcrit;
    bool libre = false;
    {
        // The failure is confined to this block. ENOSPC is the error that the message must turn
        // into "Espace disque insuffisant.", and the load still returns true.
        qvtest::EcritureDefaillante disquePlein(0, ENOSPC);
        EXPECT_TRUE(Charger(t, dossier.fichier("tableau.1"), false, etat, libre));
    }
    EXPECT_EQ(etat, EtatChargement::Charge);
    EXPECT_EQ(t.GetCellule(0, L), QStringLiteral("7"));
    EXPECT_EQ(dossier.lire("tableau.1"), long_);
    EXPECT_EQ(messages->Textes(),
              QStringList{ "Erreur pendant l'enregistrement du tableau T dans le dossier D : "
                           "Espace disque insuffisant." });
}

// Another workstation that marks the table in use while this one shows a
// message of its load.
class MarqueAilleursPendantLeMessage : public IBoiteMessage
{
public:
    // Takes the path of the table, since the mark must land on the very file being loaded.
    explicit MarqueAilleursPendantLeMessage(QString Chemin) : chemin_(std::move(Chemin)) {}
    ReponseMessage Afficher(TypeMessage, const QString&, BoutonsMessage, QWidget*) override
    {
        // Runs inside the load, at the moment it shows its message, which places the mark between
        // the start and the end of the load without a second thread.
        PoserMarqueUtilisation(chemin_);
        return ReponseMessage::Ok;
    }

private:
    QString chemin_;
};

TEST_F(FichierTableauTest, UneMarquePoseeAilleursPendantLeChargementReste)
{
    // The mark comes while the disk's refusal to cut the surplus is told;
    // the load, which changed no attribute, gives none back.
    const QByteArray long_ = OctetsLignes(Disposer({ { { 0, L }, "7" } }, 2, 1, 1) + QStringList{ "a" });
    dossier.ecrire("tableau.1", long_);
    TGrilleTableau t;
    // Installing a box hands back the previous one. It is kept here and put back after the load,
    // so that the fixture's own box is in place again when the test ends.
    auto avant = InstallerBoiteMessage(std::make_unique<MarqueAilleursPendantLeMessage>(dossier.fichier("tableau.1")));
    {
        qvtest::EcritureDefaillante disquePlein(0, ENOSPC);
        EXPECT_TRUE(Charger(t, dossier.fichier("tableau.1")));
    }
    InstallerBoiteMessage(std::move(avant));
    // A load that restored the attributes it saw at its start would wipe out the other
    // workstation's mark.
    EXPECT_TRUE(EstMarqueUtilisation(dossier.fichier("tableau.1")));
    EXPECT_EQ(dossier.lire("tableau.1"), long_);
}

// Headers no line count can make sound, some with the very count they
// promise: a damaged table, nothing read past the header, the file left as
// it was, with the quick check or without.
TEST_F(FichierTableauTest, UnEnteteHorsDesLimitesEstUnTableauEndommage)
{
    struct Cas
    {
        const char* nom;
        QStringList lignes;
    };
    // The counts agree with the headers on purpose. -5, -21, 0 gives (1 * -1 + 2) * 1 + 3 = 4
    // lines, and -4, 0, 0 gives 2 * 22 + 3 = 47. With -22 students there are no row groups, so the
    // three header lines are the whole file. 2147483626 students plus 22 rows is one more than a
    // 32-bit int holds. A count check alone would thus accept some of these, so the limits must be
    // tested on the header values themselves.
    const Cas cas[] = {
        { "largeur et élèves négatifs", { "-5", "-21", "0", "x" } },
        { "largeur négative", QStringList{ "-4", "0", "0" } + QStringList(44, QString()) },
        { "deux milliards de périodes, -22 élèves", { "0", "-22", "2000000000" } },
        { "plus d'élèves que de numéros de ligne", { "0", "2147483626", "0" } },
        { "une colonne de trop", Disposer({}, M + TGrilleTableau::NombreMaxPeriodes + 1, 0, 0) },
        { "une période de trop", Disposer({}, 0, 0, TGrilleTableau::NombreMaxPeriodes + 1) },
    };
    const QString endommage = QString::fromUtf8(
        "Le fichier correspondant au tableau T du dossier D est endommagé.\rVous devez utiliser la commande "
        "\"Restaurer un tableau/synthèse\" ou recréer un tableau (ou une synthèse).");
    for (const Cas& c : cas) {
        for (const bool controle : { false, true }) {
            SCOPED_TRACE(std::string(c.nom) + (controle ? ", contrôle" : ""));
            messages->Vider();
            const QByteArray octets = OctetsLignes(c.lignes);
            dossier.ecrire("tableau.1", octets);
            TGrilleTableau t;
            EtatChargement etat = kEtatNonEcrit;
            bool libre = false;
            EXPECT_FALSE(Charger(t, dossier.fichier("tableau.1"), controle, etat, libre));
            EXPECT_TRUE(libre);
            // Endommage with the quick check too, not NombreLignesFaux: the header's limits come
            // before the line count.
            EXPECT_EQ(etat, EtatChargement::Endommage);
            EXPECT_EQ(messages->Textes(), QStringList{ endommage });
            EXPECT_EQ(dossier.lire("tableau.1"), octets);
        }
    }
}

// The widest block and the most periods the format holds still read, up to
// the year block's last value.
TEST_F(FichierTableauTest, UnTableauAuxLimitesDuFormatSeLit)
{
    constexpr int c = TGrilleTableau::NombreMaxPeriodes;
    constexpr int b = M + c;
    // Column 59 is the last before the position that may hold the comment, so it stays a mark
    // whatever the header says. The year's cell lies c - 1 columns beyond the block width b, which
    // reaches the extra values that only the last block has.
    const Cellules cellules{ { { Col(c - 1, 59), L }, "fin de période" }, { { Col(c, b + c - 1), L }, "fin d'année" } };
    dossier.ecrire("tableau.1", OctetsLignes(Disposer(cellules, b, 1, c)));
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("tableau.1")));
    EXPECT_EQ(t.GetCellule(Col(c - 1, 59), L), QStringLiteral("fin de période"));
    EXPECT_EQ(t.GetCellule(Col(c, b + c - 1), L), QString::fromUtf8("fin d'année"));
    EXPECT_EQ(t.GetNombrePeriodes(), c);
}

TEST_F(FichierTableauTest, FichierVideMarqueOuAbsent)
{
    dossier.ecrire("vide", QByteArray());
    TGrilleTableau t;
    EtatChargement etat = EtatChargement::Charge;
    bool libre = false;
    EXPECT_FALSE(Charger(t, dossier.fichier("vide"), false, etat, libre));
    EXPECT_TRUE(libre);
    EXPECT_EQ(etat, EtatChargement::Endommage);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().at(0).texte,
              QStringLiteral("Le fichier correspondant au tableau T du dossier D a une taille nulle."));
    messages->Vider();
    // With the quick check the empty file gets the same state but no message, so the caller has
    // only the state to go by.
    EXPECT_FALSE(Charger(t, dossier.fichier("vide"), true, etat, libre));
    EXPECT_EQ(etat, EtatChargement::Endommage);
    EXPECT_TRUE(messages->Messages().isEmpty());

    // In use on another workstation, or missing: refused without a word.
    dossier.ecrire("tableau.1", OctetsLignes(Disposer({ { { 0, L }, "7" } }, 2, 1, 1)));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("tableau.1")));
    for (const char* nom : { "tableau.1", "absent" }) {
        etat = kEtatNonEcrit;
        EXPECT_FALSE(Charger(t, dossier.fichier(nom), false, etat, libre));
        EXPECT_FALSE(libre);
        // The state is overwritten with Charge even though nothing was read, so a caller must look
        // at the free flag before it trusts the state.
        EXPECT_EQ(etat, EtatChargement::Charge);
        EXPECT_TRUE(t.GetCellule(0, L).isEmpty());
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(FichierTableauTest, CeQuiNEstPasUnFichierEstRefuseSansAttendre)
{
    const QString chemin = dossier.fichier("tableau.1");
    for (const auto genre : qvtest::kGenresSpeciaux) {
        const qvtest::FichierSpecial special(chemin, genre);
        ASSERT_TRUE(special.Cree());
        messages->Vider();
        TGrilleTableau t;
        EXPECT_FALSE(Charger(t, chemin)) << special.Nom();
        ASSERT_FALSE(messages->Textes().isEmpty()) << special.Nom();
        // Neither states a size: refused as an empty table file, before any opening.
        EXPECT_EQ(messages->Textes()[0],
                  QStringLiteral("Le fichier correspondant au tableau T du dossier D a une taille nulle."));
        EXPECT_FALSE(special.Debloquee());
    }
}

TEST_F(FichierTableauTest, LesChampsPackesFontLAllerRetour)
{
    // A class synthesis: the report card's layout.
    TGrilleTableau s;
    Remplir(s, 3, 2, 4);
    // Changed after Remplir, which sets the teacher type. The type decides how the packed cells
    // are laid out, so it must be right before the save.
    s.SetTypeTableau(TypeTableau::SyntheseClasse);
    for (int i = 0; i < 57; ++i)
        s.TextesBulletin[static_cast<std::size_t>(i)] = QStringLiteral("texte %1").arg(i);
    // One switch in three is on, so a shift of one place in the packed text would show.
    for (int k = 0; k < 122; ++k)
        s.OptionsImpression[static_cast<std::size_t>(k)] = k % 3 == 0;
    for (int i = 0; i < 23; ++i)
        s.LargeursColonnes[static_cast<std::size_t>(i)] = 10 + i;
    // Entry 0 of both arrays is left alone, as thresholds are numbered from 1 to 6. The two series
    // differ by one, so a swap between them would be seen.
    for (int i = 1; i <= 6; ++i) {
        s.Seuils[static_cast<std::size_t>(i)] = static_cast<uint8_t>(20 - i);
        s.SeuilsCouleurs[static_cast<std::size_t>(i)] = static_cast<uint8_t>(19 - i);
    }
    s.AfficherRangs = false;
    s.GriserLignes = false;
    s.AnneeDetaillee = true;
    s.ExamensDansAnnee = true;
    s.MasquerElevesSupprimes = true;
    s.CouleurExamens = Couleur(0x123456);
    s.AbsencesPeriodes = { QStringLiteral("abs0"), QStringLiteral("abs1"), QStringLiteral("abs2") };
    s.SetHauteurGraphPosition(25);
    s.SetHauteurGraphNiveaux2(11);
    s.Chemin = dossier.fichier("Synth.1");
    ASSERT_TRUE(s.Enregistrer());
    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("Synth.1")));
    EXPECT_EQ(relu.TextesBulletin, s.TextesBulletin);
    EXPECT_EQ(relu.OptionsImpression, s.OptionsImpression);
    EXPECT_EQ(relu.LargeursColonnes, s.LargeursColonnes);
    EXPECT_EQ(relu.Seuils, s.Seuils);
    EXPECT_EQ(relu.SeuilsCouleurs, s.SeuilsCouleurs);
    EXPECT_FALSE(relu.AfficherRangs);
    EXPECT_FALSE(relu.GriserLignes);
    EXPECT_TRUE(relu.AnneeDetaillee);
    EXPECT_TRUE(relu.ExamensDansAnnee);
    EXPECT_TRUE(relu.MasquerElevesSupprimes);
    EXPECT_EQ(relu.CouleurExamens, 0x123456);
    EXPECT_EQ(relu.AbsencesPeriodes[2], QStringLiteral("abs2"));
    EXPECT_EQ(relu.GetHauteurGraphPosition(), 25);
    EXPECT_EQ(relu.GetHauteurGraphNiveaux2(), 11);
    EXPECT_EQ(relu.GetTypeTableau(), TypeTableau::SyntheseClasse);

    // A teacher table: neutralised periods, counters, the comment check.
    TGrilleTableau p;
    Remplir(p, 3, 1, 2);
    p.NeutraliserNotes[1] = true;
    p.CompteursColonnes = { 4, 7, 9 };
    p.ControleAppreciations = true;
    ASSERT_TRUE(p.Enregistrer());
    TGrilleTableau pr;
    ASSERT_TRUE(Charger(pr, dossier.fichier("tableau.1")));
    // Three periods with the second neutralised give " x ", one character for each period in
    // order.
    EXPECT_EQ(pr.GetCellule(M + 6, 3), QStringLiteral(" x "));
    EXPECT_FALSE(pr.NeutraliserNotes[0]);
    EXPECT_TRUE(pr.NeutraliserNotes[1]);
    EXPECT_EQ(pr.CompteursColonnes[2], 9);
    EXPECT_TRUE(pr.ControleAppreciations);

    // An exam synthesis: its four switches, the "4e" one in third place.
    TGrilleTableau e;
    Remplir(e, 2, 1, 2);
    e.SetTypeTableau(TypeTableau::SyntheseExamen);
    e.OptionsExamen = { true, false, true, true };
    e.Examen4e = true;
    e.Chemin = dossier.fichier("Synth.2");
    ASSERT_TRUE(e.Enregistrer());
    // Third place holds 2 for the "4e" switch, which replaces the 1 that the third option would
    // have written.
    EXPECT_EQ(e.GetCellule(M + 5, 20), QStringLiteral("1021"));
    TGrilleTableau er;
    ASSERT_TRUE(Charger(er, dossier.fichier("Synth.2")));
    EXPECT_TRUE(er.Examen4e);
    // The third option was saved as true and comes back false, since its place was taken by the
    // "4e" mark. This loss is part of the format.
    EXPECT_EQ(er.OptionsExamen, (std::array<bool, 4>{ true, false, false, true }));
    EXPECT_EQ(er.GetNomPeriode(2), QStringLiteral("Contrôle continu"));
}

TEST_F(FichierTableauTest, UnSautDeLigneDansUneCelluleDevientUnBlanc)
{
    TGrilleTableau t;
    Remplir(t, 1, 2, 2);
    // A value fills exactly one line, so a break inside a cell would push all the following values
    // down by one.
    t.SetCellule(Col(0, 1), 0, QStringLiteral("Devoir\r\nsurveillé"));
    t.SetAppreciation(0, 1, QStringLiteral("Bien\n/ -- // -- /"));
    ASSERT_TRUE(t.Enregistrer());
    // The saved grid itself is changed, so the open document and its file agree. CR LF gives one
    // blank, not two.
    EXPECT_EQ(t.GetCellule(Col(0, 1), 0), QStringLiteral("Devoir surveillé"));
    TGrilleTableau relu;
    ASSERT_TRUE(Charger(relu, dossier.fichier("tableau.1")));
    EXPECT_EQ(relu.GetCellule(Col(0, 1), 0), QStringLiteral("Devoir surveillé"));
    EXPECT_EQ(relu.GetAppreciation(0, 1), QStringLiteral("Bien / -- // -- /"));
}

TEST_F(FichierTableauTest, UnEnregistrementImpossibleEstUnEchec)
{
    TGrilleTableau t;
    Remplir(t, 1, 1, 1);
    TableauModifie = true;
    for (const QString& chemin : { dossier.fichier("absent/tableau.1"), dossier.fichier("Notes/Doss2/tableau.-1"),
                                   dossier.fichier("Notes/Doss-1/tableau.3") }) {
        SCOPED_TRACE(chemin.toStdString());
        messages->Vider();
        t.Chemin = chemin;
        // The failure must be returned and told once, and the modified flag must stay set, or the
        // user could close the table and lose the changes.
        EXPECT_FALSE(t.Enregistrer());
        ASSERT_EQ(messages->Messages().size(), 1);
        EXPECT_TRUE(messages->Messages().at(0).texte.startsWith(
            QStringLiteral("Erreur pendant l'enregistrement du tableau Maths dans le dossier DUPONT   Jean : ")));
        EXPECT_TRUE(TableauModifie);
        EXPECT_FALSE(QFileInfo::exists(chemin));
    }
    // A good file stays whole when its replacement fails.
    t.Chemin = dossier.fichier("tableau.1");
    ASSERT_TRUE(t.Enregistrer());
    const QByteArray avant = dossier.lire("tableau.1");
    QDir(dossier.chemin()).mkdir("tableau.1.tmp");
    // Without write permission on the folder no new file can be created beside the table, while
    // the table itself stays readable for the comparison.
    QFile::setPermissions(dossier.chemin(), QFile::ReadOwner | QFile::ExeOwner);
    t.SetCellule(Col(0, 0), L, QStringLiteral("20"));
    const bool ecrit = t.Enregistrer();
    // Permission is given back before any check, so that the folder can be used and removed
    // whatever the result.
    QFile::setPermissions(dossier.chemin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Permissions do not bind every account, root among them, so the save may succeed. Only a
    // failed one has to leave the old bytes.
    if (!ecrit) {
        EXPECT_EQ(dossier.lire("tableau.1"), avant);
    }
}

// ---- Older versions -------------------------------------------------------------

class AncienneVersionTest : public FichierTableauTest
{
protected:
    void SetUp() override
    {
        FichierTableauTest::SetUp();
        // Old tables name their class or group by text. These two entries let the upgrade turn
        // "3A" into id 4 and "Latin" into id 6.
        ListeClasses.push_back(std::make_shared<TClasse>(4, "3A", "Troisième A", 0, 0, 0, 0, 0));
        ListeRgpments.push_back(std::make_shared<TRgpment>(6, "Latin"));
    }

    // The cells that the older tables here have in common, to which each test adds its own. Type 0
    // is a teacher table, 1 a synthesis and 3 an exam synthesis. Student ids start at 10, and the
    // details carry the birthplace Dijon.
    Cellules Base(int Version, int Type, int Periodes, int Eleves)
    {
        Cellules c;
        c[{ 0, 0 }] = QString::number(Version);
        c[{ 1, 2 }] = QString::number(Type);
        c[{ 0, 5 }] = QStringLiteral("   0.5");
        c[{ 1, 5 }] = QStringLiteral("1");
        for (int e = 0; e < Eleves; ++e) {
            c[{ 0, L + e }] = QString::number(10 + e);
            c[{ 1, L + e }] = QStringLiteral("/n1//a1//v1//n2//a2//v2/Dijon/ln//l1//l2//Op/");
        }
        (void)Periodes;
        return c;
    }

    // The arguments are block width, students and periods, in header order. The name is always the
    // same, so a second call replaces the previous file.
    void Ecrire(const Cellules& c, int b, int a, int p)
    {
        dossier.ecrire("ancien", OctetsLignes(Disposer(c, b, a, p)));
    }
};

TEST_F(AncienneVersionTest, Version1000DUneSynthese)
{
    Cellules c = Base(1000, 1, 2, 2);
    // Text replaces the number that Base put in the version cell, and the table must still be
    // converted as version 1000.
    c[{ 0, 0 }] = QStringLiteral("Quarvelo 5.20");
    c[{ M + 4, 1 }] = QStringLiteral("3A");
    c[{ Col(0, 0), 0 }] = QStringLiteral("FRANC*");
    c[{ Col(0, 1), 0 }] = QStringLiteral("MATHS");
    c[{ Col(0, 0), 2 }] = QStringLiteral("2");
    c[{ Col(1, 1), 2 }] = QStringLiteral("3");
    // Position 60 of a block of 61 is the comment.
    c[{ Col(0, 60), L }] = QStringLiteral("Bon/Travaille/Continuer");
    c[{ Col(1, 60), L + 1 }] = QStringLiteral("Juste un mot");
    c[{ M + 6, 5 }] = QStringLiteral("vieux");
    Ecrire(c, 61, 2, 2);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    // The old comment separates its parts with a bare slash. Each slash becomes "/ -- /", and a
    // text without any is completed with two empty parts.
    EXPECT_EQ(t.GetCellule(Commentaire(0), L), QStringLiteral("Bon/ -- /Travaille/ -- /Continuer"));
    EXPECT_EQ(t.GetCellule(Commentaire(1), L + 1), QStringLiteral("Juste un mot/ -- // -- /"));
    // Period 1 takes period 0's coefficients; the year gets them too.
    EXPECT_EQ(t.GetCellule(Col(1, 0), 2), QStringLiteral("2"));
    EXPECT_EQ(t.GetCellule(Col(1, 1), 2), QStringLiteral("3"));
    // Period 0 had no coefficient for this column, so it gets the 3 found in period 1. In column
    // 0, where period 0 has a 2, that value wins.
    EXPECT_EQ(t.GetCellule(Col(0, 1), 2), QStringLiteral("3"));
    EXPECT_EQ(t.GetCellule(Col(2, 1), 2), QStringLiteral("3"));
    // The starred title became a forced-print mark, the class code an id.
    EXPECT_EQ(t.GetCellule(Col(0, 0), 0), QStringLiteral("FRANC"));
    EXPECT_TRUE(t.ImpressionForcee(0, 1));
    EXPECT_FALSE(t.ImpressionForcee(1, 0));
    EXPECT_EQ(t.GetIdClasse(), 4);
    EXPECT_EQ(t.GetIdRegroupement(), 0);
    EXPECT_TRUE(t.GetCellule(M + 6, 5).isEmpty());
    EXPECT_EQ(t.TextesBulletin[25], QStringLiteral("Appréciations générales"));
    // The exam cells' second parts come with the upgrade too.
    EXPECT_EQ(t.TextesBulletin[35], QStringLiteral("Admis(e)"));
    EXPECT_EQ(t.TextesBulletin[36], QStringLiteral("Oral"));
    EXPECT_EQ(t.GetHauteurGraphPosition2(), 12);
}

TEST_F(AncienneVersionTest, Version1000DUnTableauDeProfesseur)
{
    Cellules c = Base(1000, 0, 2, 1);
    c[{ M + 5, 1 }] = QStringLiteral("Latin");
    c[{ Col(0, 0), 0 }] = QStringLiteral("DS1");
    c[{ Col(1, 0), 0 }] = QStringLiteral("DS2*");
    Ecrire(c, 1, 1, 2);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_FALSE(t.ColonneGrisee(0, 0));
    // In a teacher table a star in the title means a greyed column, not a forced print. The
    // arguments are column, then period: "DS2*" is column 0 of period 1.
    EXPECT_TRUE(t.ColonneGrisee(0, 1));
    EXPECT_EQ(t.GetIdRegroupement(), 6);
    EXPECT_EQ(t.GetIdClasse(), 0);
}

TEST_F(AncienneVersionTest, CoefficientsDeSyntheseSelonLaVersion)
{
    // 1210 is smaller than 120800 as a plain number, yet it must keep each period's own
    // coefficients. Only 120800 copies the 2 of period 0 over the 5 of period 1.
    for (int version : { 120800, 1210, 120900 }) {
        SCOPED_TRACE(version);
        Cellules c = Base(version, 1, 2, 1);
        c[{ Col(0, 0), 0 }] = QStringLiteral("FRANC");
        c[{ Col(0, 0), 2 }] = QStringLiteral("2");
        c[{ Col(1, 0), 2 }] = QStringLiteral("5");
        Ecrire(c, 1, 1, 2);
        TGrilleTableau t;
        ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
        EXPECT_EQ(t.GetCellule(Col(1, 0), 2), version == 120800 ? QStringLiteral("2") : QStringLiteral("5"));
    }
}

TEST_F(AncienneVersionTest, Version121000DeplaceLesNomsEtConvertitLesOptions)
{
    Cellules c = Base(121000, 1, 3, 1);
    c[{ 1, 6 }] = QStringLiteral("1");
    c[{ 0, 7 }] = QStringLiteral("Trimestre 1");
    c[{ 1, 7 }] = QStringLiteral("Trimestre 2");
    c[{ 0, 12 }] = QStringLiteral("Brevet blanc");
    // Options 19 on and 22 off; widths that the upgrade drops.
    QString options(122, QLatin1Char(' '));
    options[19] = QLatin1Char('x');
    // The switches are packed as 122 characters, x for on and blank for off, so a single x at
    // index 19 turns on that switch alone.
    c[{ M + 4, 0 }] = options;
    c[{ M + 5, 21 }] = QStringLiteral("9/i/9/i/");
    Ecrire(c, 1, 1, 3);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_EQ(t.GetNomPeriode(0), QStringLiteral("Trimestre 1"));
    EXPECT_EQ(t.GetNomPeriode(1), QStringLiteral("Trimestre 2"));
    // The third name comes from row 12 and not from row 7, where the first two stood side by side.
    EXPECT_EQ(t.GetNomPeriode(2), QStringLiteral("Brevet blanc"));
    // 19 on and 22 off become 19 off, 22 off, 30 on and the three charts;
    // 52 and 53 off become 52 on with chart 109 only.
    EXPECT_FALSE(t.OptionsImpression[19]);
    EXPECT_FALSE(t.OptionsImpression[22]);
    EXPECT_TRUE(t.OptionsImpression[30]);
    EXPECT_TRUE(t.OptionsImpression[103]);
    EXPECT_TRUE(t.OptionsImpression[52]);
    EXPECT_TRUE(t.OptionsImpression[109]);
    EXPECT_FALSE(t.OptionsImpression[110]);
    EXPECT_TRUE(t.OptionsImpression[69]);
    // The dropped widths are rebuilt from the converted switches.
    EXPECT_EQ((std::vector<int32_t>(t.LargeursColonnes.begin(), t.LargeursColonnes.end())),
              (std::vector<int32_t>{ 40, 40, 1, 1, 0, 0, 2, 2, 3, 0, 40, 30, 1, 1, 3, 0, 0, 0, 0, 0, 0, 30, 1 }));
    EXPECT_EQ(t.GetNombreGraphiques(), 3);
}

TEST_F(AncienneVersionTest, UneCelluleDeMiseEnPageSansSecondePartiePrendLeTexteParDefaut)
{
    Cellules c = Base(121109, 1, 1, 1);
    // Rows 3 to 14 hold the layout texts from index 0 on, so "texte 3" lands in TextesBulletin[0].
    // The second half of each cell is left out, and entries 25 and 34 must then come from the
    // defaults.
    for (int j = 3; j <= 14; ++j)
        c[{ M + 4, j }] = QStringLiteral("texte %1").arg(j);
    Ecrire(c, 1, 1, 1);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_EQ(t.TextesBulletin[0], QStringLiteral("texte 3"));
    EXPECT_EQ(t.TextesBulletin[25], QStringLiteral("Appréciations générales"));
    EXPECT_EQ(t.TextesBulletin[34], QStringLiteral("Signature des parents"));
    // The exam cells' second parts have no default.
    EXPECT_TRUE(t.TextesBulletin[35].isEmpty());
    EXPECT_TRUE(t.TextesBulletin[36].isEmpty());
}

TEST_F(AncienneVersionTest, SeuilsEtHauteursDeGraphiques)
{
    Cellules c = Base(121109, 0, 1, 1);
    // Each cell joins a threshold and its colour threshold with "$%$". Rows 16 to 21 feed entries
    // 1 to 6, so this one gives Seuils[1] = 15 and SeuilsCouleurs[1] = 16.
    c[{ M + 6, 16 }] = QStringLiteral("15$%$16");
    c[{ M + 6, 17 }] = QStringLiteral("12$%$14");
    c[{ M + 6, 18 }] = QStringLiteral("10$%$12");
    for (int r = 19; r <= 21; ++r)
        c[{ M + 6, r }] = QStringLiteral("0$%$0");
    c[{ M + 4, 2 }] = QStringLiteral("50/5");
    Ecrire(c, 1, 1, 1);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    // The zero pairs of rows 19 and 20 are replaced by the defaults 8 and 5, with 10 and 8 for the
    // colours, while the last pair stays at zero.
    EXPECT_EQ(t.Seuils, (std::array<uint8_t, 7>{ 0, 15, 12, 10, 8, 5, 0 }));
    EXPECT_EQ(t.SeuilsCouleurs, (std::array<uint8_t, 7>{ 0, 16, 14, 12, 10, 8, 0 }));
    // "50/5" is out of bounds on both sides: 50 comes down to 30 and 5 goes up to 12.
    EXPECT_EQ(t.GetHauteurGraphPosition(), 30);
    EXPECT_EQ(t.GetHauteurGraphPosition2(), 12);
    EXPECT_EQ(t.OptionArrondi, 1);
    // Empty threshold cells and switches take the defaults.
    Cellules vide = Base(121109, 0, 1, 1);
    Ecrire(vide, 1, 1, 1);
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_EQ(t.Seuils, (std::array<uint8_t, 7>{ 0, 15, 12, 10, 8, 5, 0 }));
    EXPECT_FALSE(t.AfficherRangs);
    EXPECT_TRUE(t.GriserLignes);
}

TEST_F(AncienneVersionTest, HauteursDeGraphiquesNegativesPuisBornees)
{
    // A report-card table gives a negative height its value first; every
    // table then keeps the heights within their bounds.
    struct Cas
    {
        int type;
        const char *position, *evolution, *niveaux;
    };
    // For type 1 the negative heights -3, -1 and -2 become 20, 20 and 12. For type 0 they are only
    // raised to the lower bounds 12, 12 and 10. The second parts are bounded alike in both: 25
    // stays, 0 rises to 16 and 50 drops to 20.
    const Cas cas[] = { { 1, "20/25", "20/16", "12/20" }, { 0, "12/25", "12/16", "10/20" } };
    for (const Cas& k : cas) {
        Cellules c = Base(121109, k.type, 1, 1);
        c[{ M + 4, 2 }] = QStringLiteral("-3/25");
        c[{ M + 5, 2 }] = QStringLiteral("-1/0");
        c[{ M + 5, 3 }] = QStringLiteral("-2/50");
        Ecrire(c, 1, 1, 1);
        TGrilleTableau t;
        ASSERT_TRUE(Charger(t, dossier.fichier("ancien"))) << k.type;
        EXPECT_EQ(t.GetCellule(M + 4, 2), QLatin1String(k.position)) << k.type;
        EXPECT_EQ(t.GetCellule(M + 5, 2), QLatin1String(k.evolution)) << k.type;
        EXPECT_EQ(t.GetCellule(M + 5, 3), QLatin1String(k.niveaux)) << k.type;
    }
}

TEST_F(AncienneVersionTest, SyntheseDExamenAnterieureDonneLesLieuxDeNaissance)
{
    std::array<QString, 6> options{};
    const auto eleve = [&](int32_t id, const char* lieu) {
        return std::make_shared<TEleve>(id, "NOM", "Prénom", "01/01/2011", 4, "", "F", 0, false, options, false,
                                        "*****", "", 0, 0, -1, QString::fromUtf8(lieu), "");
    };
    // One student without a birthplace and one with: the table says Dijon for both, but only the
    // empty one may be filled.
    ListeEleves = { eleve(10, ""), eleve(11, "Lyon") };
    // The students file must exist before the load, because the upgrade updates it as well as the
    // list in memory.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    Cellules c = Base(121100, 3, 1, 2);
    Ecrire(c, 1, 2, 1);
    TGrilleTableau t;
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_EQ(ListeEleves[0]->LieuNaissance, QStringLiteral("Dijon"));
    EXPECT_EQ(ListeEleves[1]->LieuNaissance, QStringLiteral("Lyon"));
    ListeBase<TEleve> relus;
    // Read into a separate list, which proves that the birthplace was written to disk.
    ASSERT_TRUE(LireFichierEleves(relus));
    EXPECT_EQ(relus[0]->LieuNaissance, QStringLiteral("Dijon"));

    // A students file in use elsewhere changes nothing, in memory either.
    ListeEleves[0]->LieuNaissance.clear();
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db1")));
    messages->Vider();
    // The table still opens: failing to update the students is told in one message but does not
    // refuse the load.
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_TRUE(ListeEleves[0]->LieuNaissance.isEmpty());
    EXPECT_EQ(messages->Messages().size(), 1);
    // A current exam synthesis leaves the base alone.
    OterMarqueUtilisation(dossier.fichier("Quarvelo.db1"));
    // The mark is taken off before this load. With the students file still in use, an unchanged
    // birthplace would prove nothing about the version. The rows still say Dijon, so only the
    // number 121200 keeps the base untouched.
    Ecrire(Base(121200, 3, 1, 2), 1, 2, 1);
    ASSERT_TRUE(Charger(t, dossier.fichier("ancien")));
    EXPECT_TRUE(ListeEleves[0]->LieuNaissance.isEmpty());
}

} // namespace
