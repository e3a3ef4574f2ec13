// The seating plan: its file of 16-byte records, the initial layout, and
// the gestures of the plan window (grabs, swaps, tables added and removed).
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/octets.h"

#include "base/listesbase.h"
#include "base/modele.h"
#include "base/planclasse.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRect>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Octets;

namespace {

class PlanClasseTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ViderPlan();
        TailleImagePlan = QSize();
        PlanClasse.Modifie = false;
        PlanClasse.PlanDeClasse = true;
        IdPlan = 3;
        LargeurTable = 101;
        ProfondeurTable = 51;
        QDir().mkpath(dossier.fichier(QStringLiteral("Plans")));
        CheminPlan(3, true, chemin);
    }

    // A desk record, then a table record per student id, at (10 k, 20 k).
    static QByteArray Fichier(int Tables, int Profondeur = 61, int Largeur = 111)
    {
        Octets o;
        o.i32(Profondeur).i32(Largeur).i32(400).i32(500);
        for (int k = 1; k <= Tables; ++k)
            o.i32(1000 + k).i32(0).i32(10 * k).i32(20 * k);
        return o;
    }

    void AjouterEleve(int Id, const QString& Nom, int Classe)
    {
        auto e = std::make_shared<TEleve>();
        e->Id = Id;
        e->Nom = Nom;
        e->Prenom = QStringLiteral("Léa");
        e->ClasseId = Classe;
        ListeEleves.push_back(e);
    }

    // Tables 1..N with the given students, 100 x 50, along a row at y = 100.
    void Tables(const QList<int>& Eleves)
    {
        ViderPlan();
        LargeurTable = 100;
        ProfondeurTable = 50;
        NombreTables = static_cast<int>(Eleves.size());
        for (int k = 1; k <= NombreTables; ++k)
            PlanClasse.Elements[static_cast<std::size_t>(k)] = {Eleves[k - 1], 0, 200 * k, 100};
    }
    static int EleveTable(int k) { return PlanClasse.Elements[static_cast<std::size_t>(k)][MotEleve]; }

    QString chemin;
};

TEST_F(PlanClasseTest, CheminDuPlanDUneClasseOuDUnRegroupement)
{
    QString c;
    CheminPlan(12, true, c);
    EXPECT_EQ(c, dossier.fichier(QStringLiteral("Plans/plan12.cla")));
    CheminPlan(7, false, c);
    EXPECT_EQ(c, dossier.fichier(QStringLiteral("Plans/plan7.lis")));
}

TEST_F(PlanClasseTest, LeFichierDonneLesTablesJusquADeuxCents)
{
    const struct {
        QByteArray Octets;
        int Tables;
    } cas[] = {
        {QByteArray(), 0},                        // empty: the size formula's -1
        {Fichier(0), 0},                          // the desk alone
        {Fichier(20), 20},                        // 21 records
        {Fichier(20) + QByteArray(9, '\x7f'), 20}, // a part record at the end
        {Fichier(205), kMaxTablesPlan},           // more than 201 records
    };
    for (const auto& c : cas) {
        NombreTables = 99;
        LirePlanOctets(c.Octets);
        EXPECT_EQ(NombreTables, c.Tables) << c.Octets.size();
    }
    dossier.ecrire(QStringLiteral("Plans/plan3.cla"), Fichier(20, 43, 87));
    // A stored plan on the image keeps its positions.
    TailleImagePlan = QSize(1014, 698);
    ASSERT_TRUE(LirePlan(chemin));
    EXPECT_EQ(NombreTables, 20);
    EXPECT_EQ(ProfondeurTable, 43);
    EXPECT_EQ(LargeurTable, 87);
    EXPECT_EQ(PlanClasse.Elements[0][MotX], 400);
    EXPECT_EQ(PlanClasse.Elements[0][MotY], 500);
    EXPECT_EQ(PlanClasse.Elements[20], (std::array<int32_t, 4>{1020, 0, 200, 400}));
}

// A plan saved on a wide screen: tables out to 3000 x 1500.
QByteArray PlanEtendu()
{
    Octets o;
    o.i32(61).i32(141).i32(1500).i32(1300);
    for (const auto& [x, y] : {std::pair{0, 0}, {2859, 100}, {1200, 1439}, {2859, 1439}})
        o.i32(0).i32(0).i32(x).i32(y);
    return o;
}

TEST_F(PlanClasseTest, UnPlanLuSurUnPetitEcranGardeSesPlaces)
{
    dossier.ecrire(QStringLiteral("Plans/plan3.cla"), PlanEtendu());
    TailleImagePlan = QSize(1366, 768);
    ASSERT_TRUE(LirePlan(chemin));
    ASSERT_EQ(NombreTables, 4);
    EXPECT_EQ(PlanClasse.Elements[4], (std::array<int32_t, 4>{0, 0, 2859, 1439}));
    EXPECT_EQ(OctetsPlan(), PlanEtendu());
    // The image grows to the plan, every table on it.
    const QSize image = TailleImagePourPlan(TailleImagePlan);
    EXPECT_EQ(image, QSize(3000, 1500));
    for (int k = 1; k <= NombreTables; ++k) {
        const auto& t = PlanClasse.Elements[static_cast<std::size_t>(k)];
        EXPECT_TRUE(QRect(QPoint(0, 0), image).contains(QRect(t[MotX], t[MotY], LargeurTable, ProfondeurTable)))
            << k;
    }
    // A plan within the screen keeps the screen's image; the desk counts.
    EXPECT_EQ(TailleImagePourPlan(QSize(3100, 1600)), QSize(3100, 1600));
    PlanClasse.Elements[0][MotY] = 1480;
    EXPECT_EQ(TailleImagePourPlan(TailleImagePlan), QSize(3000, 1550));
    PlanClasse.Elements[0][MotY] = 1300;
    // Saved and read again: the same places.
    ASSERT_TRUE(EnregistrerPlan(chemin));
    EXPECT_EQ(dossier.lire(QStringLiteral("Plans/plan3.cla")), PlanEtendu());
    ViderPlan();
    ASSERT_TRUE(LirePlan(chemin));
    EXPECT_EQ(OctetsPlan(), PlanEtendu());
}

TEST_F(PlanClasseTest, SeulCeQuAucunEcranNeMontreEstBorne)
{
    // Within the largest screen (7680 x 4320) nothing moves; beyond it, or
    // anywhere in the int range, each element is brought wholly within, at
    // the edge it went past. A plan image larger than that screen bounds
    // the plan instead.
    const struct {
        QSize Image;
        QPoint Bureau, BureauLu, Table, TableLue;
    } cas[] = {
        {{1366, 768}, {7560, 4250}, {7560, 4250}, {7539, 4259}, {7539, 4259}},
        {{1366, 768}, {7561, 4251}, {7560, 4250}, {7540, 4260}, {7539, 4259}},
        {{1366, 768}, {-5, 9000}, {0, 4250}, {INT32_MAX, INT32_MIN}, {7539, 0}},
        {{10230, 4250}, {10110, 4251}, {10110, 4250}, {10089, 4260}, {10089, 4259}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Table.x());
        TailleImagePlan = c.Image;
        Octets o;
        o.i32(61).i32(141).i32(c.Bureau.x()).i32(c.Bureau.y());
        o.i32(0).i32(0).i32(c.Table.x()).i32(c.Table.y());
        LirePlanOctets(o);
        const auto place = [](int k) {
            return QPoint(PlanClasse.Elements[static_cast<std::size_t>(k)][MotX],
                          PlanClasse.Elements[static_cast<std::size_t>(k)][MotY]);
        };
        EXPECT_EQ(place(0), c.BureauLu);
        EXPECT_EQ(place(1), c.TableLue);
    }

    // Sizes: words anywhere in the int range, from 10 to the bounds.
    Octets o;
    o.i32(INT32_MIN).i32(INT32_MAX).i32(300).i32(200);
    o.i32(1001).i32(0).i32(INT32_MAX).i32(300);
    TailleImagePlan = QSize(1014, 698);
    LirePlanOctets(o);
    EXPECT_EQ(LargeurTable, kLargeurPlanMax);
    EXPECT_EQ(ProfondeurTable, kTailleMinimaleTable);
    EXPECT_EQ(PlanClasse.Elements[0], (std::array<int32_t, 4>{kTailleMinimaleTable, kLargeurPlanMax, 300, 200}));
    EXPECT_EQ(PlanClasse.Elements[1], (std::array<int32_t, 4>{1001, 0, 0, 300}));
    // Saved back, the plan is the one shown.
    EXPECT_EQ(OctetsPlan().mid(0, 8), Octets().i32(kTailleMinimaleTable).i32(kLargeurPlanMax).donnees());
}

TEST_F(PlanClasseTest, LesTablesNeSElargissentPasAuDelaDuPlusGrandEcran)
{
    // Tables off the screen's image stay where they are; one pushed past
    // the largest screen comes back within it, as a read would bring it.
    Tables({11, 12});
    TailleImagePlan = QSize(1366, 768);
    PlanClasse.Elements[1][MotX] = 2860;
    PlanClasse.Elements[2][MotX] = 7580;
    PlanClasse.Elements[2][MotY] = 4270;
    ChangerLargeurTables(1);
    ChangerProfondeurTables(1);
    EXPECT_EQ(PlanClasse.Elements[1], (std::array<int32_t, 4>{11, 0, 2860, 100}));
    EXPECT_EQ(PlanClasse.Elements[2], (std::array<int32_t, 4>{12, 0, 7579, 4269}));
    LargeurTable = kLargeurPlanMax - 1;
    ProfondeurTable = kHauteurPlanMax;
    for (int i = 0; i < 2; ++i) {
        ChangerLargeurTables(1);
        ChangerProfondeurTables(1);
    }
    EXPECT_EQ(LargeurTable, kLargeurPlanMax);
    EXPECT_EQ(ProfondeurTable, kHauteurPlanMax);
    EXPECT_EQ(PlanClasse.Elements[2], (std::array<int32_t, 4>{12, 0, 0, 0}));
    EXPECT_TRUE(PlanClasse.Modifie);
    // At the bound, a push changes nothing, and nothing is to save.
    PlanClasse.Modifie = false;
    ChangerLargeurTables(1);
    ChangerProfondeurTables(1);
    EXPECT_FALSE(PlanClasse.Modifie);
}

TEST_F(PlanClasseTest, UneTableLacheeHorsDeLImageResteDessus)
{
    Tables({11, 12});
    TailleImagePlan = QSize(1014, 698);
    ASSERT_EQ(SaisirElementPlan(205, 110), PriseElement::Coin);
    LacherElementPlan(5000, -300);
    EXPECT_EQ(PlanClasse.Elements[1], (std::array<int32_t, 4>{11, 0, 1014 - 100, 0}));
    PlanClasse.Elements[0] = {0, 0, 600, 400};
    ASSERT_EQ(SaisirElementPlan(602, 409), PriseElement::Coin);
    LacherElementPlan(-40, 2000);
    EXPECT_EQ((std::array{PlanClasse.Elements[0][MotX], PlanClasse.Elements[0][MotY]}),
              (std::array{0, 698 - kProfondeurBureau}));
}

TEST_F(PlanClasseTest, UnePressionAuBordDesEntiersSeLitSansDebordement)
{
    // The press is read 7 pixels higher: below the int range here, where
    // the table's corner lies.
    Tables({11});
    PlanClasse.Elements[1][MotY] = INT32_MIN;
    EXPECT_EQ(SaisirElementPlan(203, INT32_MIN + 3), PriseElement::Coin);
    EXPECT_EQ(PlanClasse.TableDeplacee, 1);
}

TEST_F(PlanClasseTest, UnFichierVideEstUnPlanSansTable)
{
    dossier.ecrire(QStringLiteral("Plans/plan3.cla"), QByteArray());
    NombreTables = 5;
    ASSERT_TRUE(LirePlan(chemin));
    EXPECT_EQ(NombreTables, 0);
    EXPECT_EQ(LargeurTable, 101); // no desk record: the sizes stay
}

TEST_F(PlanClasseTest, UnPlanMarqueNEstNiLuNiEcrase)
{
    dossier.ecrire(QStringLiteral("Plans/plan3.cla"), Fichier(4));
    ASSERT_TRUE(PoserMarqueUtilisation(chemin));
    EXPECT_FALSE(LirePlan(chemin));
    EXPECT_EQ(NombreTables, 0);
    Tables({1, 2});
    PlanClasse.Modifie = true;
    EXPECT_FALSE(EnregistrerPlan(chemin));
    EXPECT_TRUE(PlanClasse.Modifie);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes().first().startsWith(
        QStringLiteral("Erreur à l'enregistrement du fichier du plan de classe (plan3.cla)  : ")));
    OterMarqueUtilisation(chemin);
    EXPECT_EQ(dossier.lire(QStringLiteral("Plans/plan3.cla")), Fichier(4));
}

TEST_F(PlanClasseTest, UnPlanPlusCourtRemplaceLeFichierEntier)
{
    QDir(dossier.fichier(QStringLiteral("Plans"))).removeRecursively();
    Tables({5, 6, 0, 7, 0});
    PlanClasse.Elements[0] = {0, 0, 340, 560};
    PlanClasse.Modifie = true;
    ASSERT_TRUE(EnregistrerPlan(chemin)); // the folder made on the way
    EXPECT_FALSE(PlanClasse.Modifie);
    EXPECT_EQ(dossier.lire(QStringLiteral("Plans/plan3.cla")).size(), 6 * 16);
    ASSERT_TRUE(EnleverTable());
    ASSERT_TRUE(EnleverTable());
    ASSERT_TRUE(EnregistrerPlan(chemin));
    Octets attendu;
    attendu.i32(50).i32(100).i32(340).i32(560);
    for (const auto& [eleve, x] : {std::pair{5, 200}, {6, 400}, {7, 800}})
        attendu.i32(eleve).i32(0).i32(x).i32(100);
    EXPECT_EQ(dossier.lire(QStringLiteral("Plans/plan3.cla")), attendu.donnees());
}

TEST_F(PlanClasseTest, VingtElevesSurHuitHuitEtQuatreTables)
{
    for (int i = 1; i <= 22; ++i)
        AjouterEleve(i, QStringLiteral("E%1").arg(i), i <= 20 ? 3 : 4);
    TablesParRangee = 3; // outside 5..8: 8
    ConstruirePlanInitial(1270, 700);
    EXPECT_EQ(TablesParRangee, 8);
    ASSERT_EQ(NombreTables, 20);
    EXPECT_EQ(PlanClasse.Elements[0][MotX], 575);
    EXPECT_EQ(PlanClasse.Elements[0][MotY], 620);
    EXPECT_EQ(ProfondeurTable, 61); // 700 div 12 = 58, to 60, + 1
    EXPECT_EQ(LargeurTable, 141);   // 1270 div 9 = 141, to 140, + 1
    QMap<int, int> parRangee;
    for (int k = 1; k <= 20; ++k) {
        EXPECT_EQ(EleveTable(k), k);
        parRangee[PlanClasse.Elements[static_cast<std::size_t>(k)][MotY]]++;
    }
    // Rows going up from the desk, the first wholly above it, each a
    // table's depth and 10 more above the last (in tens: 80).
    EXPECT_EQ(parRangee, (QMap<int, int>{{540, 8}, {460, 8}, {380, 4}}));
    // x = 158 x column, to the nearest ten (halves to the even ten).
    EXPECT_EQ(PlanClasse.Elements[2][MotX], 160);
    EXPECT_EQ(PlanClasse.Elements[8][MotX], 1110);
    EXPECT_EQ(PlanClasse.Elements[9][MotX], 0);
}

TEST_F(PlanClasseTest, LesRangeesInitialesNeSeCroisentPas)
{
    for (int i = 1; i <= 20; ++i)
        AjouterEleve(i, QStringLiteral("E%1").arg(i), 3);
    const struct {
        int Largeur, Hauteur, Profondeur, Pas;
    } cas[] = {
        {1270, 970, 81, 100}, // a 1280 x 1040 screen
        {1270, 700, 61, 80},
        {800, 400, 31, 50}, // shallow tables: never closer than 50
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Hauteur);
        ConstruirePlanInitial(c.Largeur, c.Hauteur);
        EXPECT_EQ(ProfondeurTable, c.Profondeur);
        const int bureau = PlanClasse.Elements[0][MotY];
        const int premiere = PlanClasse.Elements[1][MotY];
        EXPECT_LE(premiere + ProfondeurTable, bureau);
        EXPECT_EQ(premiere % 10, 0);
        EXPECT_EQ(PlanClasse.Elements[8][MotY], premiere);
        EXPECT_EQ(PlanClasse.Elements[9][MotY], premiere - c.Pas);
        EXPECT_EQ(PlanClasse.Elements[17][MotY], premiere - 2 * c.Pas);
        EXPECT_EQ(PlanClasse.Elements[20][MotY], premiere - 2 * c.Pas);
    }
}

TEST_F(PlanClasseTest, UnPlanInitialNeDepassePasDeuxCentsTables)
{
    for (int i = 1; i <= 230; ++i)
        AjouterEleve(i, QStringLiteral("E%1").arg(i), 3);
    ConstruirePlanInitial(1270, 700);
    EXPECT_EQ(NombreTables, kMaxTablesPlan);
}

TEST_F(PlanClasseTest, GlisserUnEleveLEchangeAvecCeluiDeLAutreTable)
{
    Tables({11, 12, 13});
    // Centres at (250, 125), (450, 125), (650, 125); the press is read 7 higher.
    EXPECT_EQ(SaisirElementPlan(250, 132), PriseElement::Eleve);
    LacherElementPlan(640, 120);
    EXPECT_EQ(EleveTable(1), 13);
    EXPECT_EQ(EleveTable(3), 11);
    EXPECT_TRUE(PlanClasse.Modifie);

    // Released outside every centre: nothing moves, the plan is changed.
    PlanClasse.Modifie = false;
    ASSERT_EQ(SaisirElementPlan(450, 132), PriseElement::Eleve);
    LacherElementPlan(450, 300);
    EXPECT_EQ(EleveTable(2), 12);
    EXPECT_TRUE(PlanClasse.Modifie);

    // A third of the size from the centre is already outside.
    EXPECT_EQ(TableAuCentre(250 + 33, 125), 1);
    EXPECT_EQ(TableAuCentre(250 + 34, 125), 0);
    EXPECT_EQ(TableAuCentre(250, 125 + 17), 0);
}

TEST_F(PlanClasseTest, UnCoinSaisiDeplaceLElementALaDizaine)
{
    Tables({11, 12});
    PlanClasse.Elements[0] = {0, 0, 600, 400};
    ASSERT_EQ(SaisirElementPlan(405, 110), PriseElement::Coin); // table 2's corner (400, 100)
    EXPECT_EQ(PlanClasse.TableDeplacee, 2);
    LacherElementPlan(734, 286);
    EXPECT_EQ(PlanClasse.Elements[2][MotX], 730);
    EXPECT_EQ(PlanClasse.Elements[2][MotY], 290);
    EXPECT_EQ(EleveTable(2), 12);
    ASSERT_EQ(SaisirElementPlan(598, 403), PriseElement::Coin); // the desk
    EXPECT_EQ(PlanClasse.TableDeplacee, 0);
    LacherElementPlan(25, 35); // halves to the even ten
    EXPECT_EQ(PlanClasse.Elements[0][MotX], 20);
    EXPECT_EQ(PlanClasse.Elements[0][MotY], 40);
    EXPECT_EQ(SaisirElementPlan(10, 10), PriseElement::Aucune);
}

TEST_F(PlanClasseTest, EnleverUneTableOteLaPlusHauteVide)
{
    Tables({0, 21, 0, 22, 23});
    ASSERT_TRUE(EnleverTable());
    ASSERT_EQ(NombreTables, 4);
    EXPECT_EQ(EleveTable(3), 22);
    EXPECT_EQ(PlanClasse.Elements[3][MotX], 800); // the following tables move down
    EXPECT_EQ(EleveTable(4), 23);
    ASSERT_TRUE(EnleverTable());
    EXPECT_EQ(EleveTable(1), 21);
    EXPECT_FALSE(EnleverTable()); // every table has a student
    EXPECT_EQ(NombreTables, 3);
}

TEST_F(PlanClasseTest, AjouterUneTableEstRefuseAuDelaDeDeuxCents)
{
    Tables({});
    ASSERT_TRUE(AjouterTable());
    EXPECT_EQ(PlanClasse.Elements[1], (std::array<int32_t, 4>{0, 0, 150, 150}));
    EXPECT_TRUE(PlanClasse.Modifie);
    NombreTables = kMaxTablesPlan;
    EXPECT_FALSE(AjouterTable());
    EXPECT_EQ(NombreTables, kMaxTablesPlan);
    EXPECT_EQ(messages->Textes(), QStringList{kPlanComplet});
}

// The shuffle and the size buttons change what the plan file keeps (the
// seating, the sizes of record 0): each marks the plan changed, so closing
// asks; one that changes nothing (a shuffle of one table, a size at its
// least) leaves it unmarked.
TEST_F(PlanClasseTest, MelangerEtLesTaillesSontDesChangementsAEnregistrer)
{
    struct Cas
    {
        const char* Nom;
        int Tables;
        int Taille;
        void (*Commande)();
        bool Modifie;
    };
    const Cas cas[] = {
        // Thirty students: a shuffle that leaves each in place is beyond chance.
        {"mélanger", 30, 50, [] { MelangerEleves(); }, true},
        {"élargir", 6, 50, [] { ChangerLargeurTables(1); }, true},
        {"rétrécir", 6, 50, [] { ChangerLargeurTables(-1); }, true},
        {"approfondir", 6, 50, [] { ChangerProfondeurTables(1); }, true},
        {"diminuer la profondeur", 6, 50, [] { ChangerProfondeurTables(-1); }, true},
        {"mélanger une seule table", 1, 50, [] { MelangerEleves(); }, false},
        {"rétrécir au plus petit", 6, kTailleMinimaleTable, [] { ChangerLargeurTables(-1); }, false},
        {"diminuer au plus petit", 6, kTailleMinimaleTable, [] { ChangerProfondeurTables(-1); }, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QList<int> eleves;
        for (int k = 1; k <= c.Tables; ++k)
            eleves.append(k);
        Tables(eleves);
        LargeurTable = ProfondeurTable = c.Taille;
        PlanClasse.Modifie = false;
        c.Commande();
        EXPECT_EQ(PlanClasse.Modifie, c.Modifie);
        QList<int> places;
        for (int k = 1; k <= c.Tables; ++k)
            places.append(EleveTable(k));
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, eleves);
    }
    // Shrunk three times from 11: 10 is the least.
    LargeurTable = ProfondeurTable = 11;
    for (int i = 0; i < 3; ++i) {
        ChangerLargeurTables(-1);
        ChangerProfondeurTables(-1);
    }
    EXPECT_EQ(LargeurTable, 10);
    EXPECT_EQ(ProfondeurTable, 10);
}

TEST_F(PlanClasseTest, UnElevePartiNAppartientPlusAuPlan)
{
    AjouterEleve(1, QStringLiteral("A"), 3);
    AjouterEleve(2, QStringLiteral("B"), 4);
    EXPECT_TRUE(EleveDuPlan(1));
    EXPECT_FALSE(EleveDuPlan(2));
    EXPECT_FALSE(EleveDuPlan(99));
    EXPECT_FALSE(EleveDuPlan(0));
    PlanClasse.PlanDeClasse = false;
    IdPlan = 8;
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(8, 2));
    EXPECT_TRUE(EleveDuPlan(2));
    EXPECT_FALSE(EleveDuPlan(1));
}

} // namespace
