// What the students editor's list shows, how it filters and what its
// refusals say, without a window.
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/gardes.h"

#include "base/fichiereleves.h"
#include "base/fichieroptions.h"
#include "base/listesbase.h"
#include "shell/demarrage.h"
#include "shell/enregistrementeleve.h"
#include "shell/listeeleves.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture with two classes, number 3 and the one for deleted students, and no student: each test
// adds its own. The guards take Options and the sort column at construction, before SetUp resets
// the settings.
class ListeElevesTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // The rows' texts and colours follow the settings: every case starts
        // from the defaults, whatever an earlier test read from a data set.
        Options = TFichierOptions{};
        ListeClasses.push_back(std::make_shared<TClasse>(3, "3A", "Troisième A", 0, 0, 0, 0, 0));
        ListeClasses.push_back(std::make_shared<TClasse>(IdClasseElevesSupprimes, "SUPPR", "Supprimés", 0, 0, 0, 0, 0));
    }
    void TearDown() override
    {
        LibererListesBase();
        BaseTest::TearDown();
    }

    // Appends a student and returns the same shared object, so fields a test sets later are seen
    // through ListeEleves. The call order is the list order, which the filter test relies on when
    // it expects positions.
    std::shared_ptr<TEleve> Eleve(int32_t Id, const QString& Nom, int32_t Classe)
    {
        auto e = std::make_shared<TEleve>();
        e->Id = Id;
        e->Nom = Nom;
        e->Prenom = QStringLiteral("P");
        e->DateNaissance = QStringLiteral("01/01/2010");
        e->ClasseId = Classe;
        ListeEleves.push_back(e);
        return e;
    }

private:
    qvtest::Garder<TFichierOptions> options_{Options};
    qvtest::Garder<int> tri_{ColonneTriEleves};
};

} // namespace

TEST_F(ListeElevesTest, LesRegimesEntreLaListeEtLaSaisie)
{
    const std::pair<uint8_t, const char*> affiches[] = {
        {0, "Ext."}, {2, "DP"}, {6, "DPHorsEtab."}, {7, "Autre"}, {9, "Autre"}, {254, "Autre"}, {255, ""}};
    for (const auto& [code, texte] : affiches)
        EXPECT_EQ(LibelleRegimeListe(code), QString::fromUtf8(texte)) << int(code);
    // The way back ignores case and gives 255 for an empty or unknown text. It is not an exact
    // inverse: code 9 shows as "Autre", which reads back as 7.
    const std::pair<const char*, uint8_t> saisis[] = {
        {"Ext.", 0}, {"int.", 3}, {"DPHorsEtab.", 6}, {"Autre", 7}, {"AUTRE", 7}, {"", 255}, {"Pension", 255}};
    for (const auto& [texte, code] : saisis)
        EXPECT_EQ(CodeRegimeSaisi(QString::fromUtf8(texte)), code) << texte;
}

TEST_F(ListeElevesTest, LaLigneDUnEleve)
{
    auto e = Eleve(5, QStringLiteral("DURAND"), 3);
    e->Sexe = QStringLiteral("G");
    e->Regime = 255;
    e->Redoublant = true;
    e->IdEleve = -1;
    e->Options[0] = QStringLiteral("ABC");
    const QStringList textes = TextesLigneEleve(*e);
    // Eighteen columns, 0 to 17, while CodeEleve2Actif is off; turning it on below adds column 18,
    // and the titles and the column count must follow.
    ASSERT_EQ(textes.size(), 18);
    EXPECT_EQ(textes[3], "3A");
    EXPECT_EQ(textes[11], "M");
    // Building the row also rewrites the student: the "G" stored above has become "M" in the
    // record itself, not just in the text shown.
    EXPECT_EQ(QString(e->Sexe), "M");
    EXPECT_EQ(textes[12], "");
    EXPECT_EQ(textes[13], "Oui");
    EXPECT_EQ(textes[14], "Non");
    EXPECT_EQ(textes[16], "");
    Options.CodeEleve2Actif = true;
    e->CodeEleve2 = QStringLiteral("X2");
    EXPECT_EQ(TextesLigneEleve(*e).value(18), "X2");
    EXPECT_EQ(TitresColonnesEleves().size(), 19);
    EXPECT_EQ(NombreColonnesEleves(), 19);

    // Rows 2, 4... lighter only with the setting; a deleted student in red.
    EXPECT_EQ(CouleurFondLigneEleve(2), CouleurRVB(205, 205, 205));
    Options.GriserLignesEcran = true;
    EXPECT_EQ(CouleurFondLigneEleve(1), CouleurRVB(205, 205, 205));
    EXPECT_EQ(CouleurFondLigneEleve(2), CouleurRVB(225, 225, 225));
    Options.CouleurElevesSupprimes = CouleurRVB(255, 0, 0);
    e->ClasseId = IdClasseElevesSupprimes;
    EXPECT_EQ(CouleurTexteLigneEleve(*e), CouleurRVB(255, 0, 0));
}

TEST_F(ListeElevesTest, LeTriGardeSaColonneEtInverseSurLeMemeTitre)
{
    Eleve(1, QStringLiteral("B"), 3);
    Eleve(2, QStringLiteral("A"), IdClasseElevesSupprimes);
    Eleve(3, QStringLiteral("C"), 3);
    // Sorting moves the entries of ListeEleves itself, so the order is read from the global list.
    const auto ordre = [] {
        QList<int32_t> ids;
        for (const auto& e : ListeEleves)
            ids << e->Id;
        return ids;
    };
    TriEleves tri;
    ColonneTriEleves = -1;
    tri.TrierOuverture();
    EXPECT_EQ(ColonneTriEleves, 3);
    // The names are B, A, C for 1, 2, 3. Going from column 3 to column 0 sorts ascending, 2, 1, 3;
    // the same column again turns it round to 3, 1, 2. With true as second argument the direction
    // stays as it is.
    tri.Trier(0, false);
    EXPECT_EQ(ordre(), QList<int32_t>({2, 1, 3}));
    tri.Trier(0, false);
    EXPECT_TRUE(tri.Descendant);
    EXPECT_EQ(ordre(), QList<int32_t>({3, 1, 2}));
    tri.Trier(0, true);
    EXPECT_TRUE(tri.Descendant);
    // A later window opens on the column chosen last, ascending.
    TriEleves suivante;
    // The column is shared through ColonneTriEleves, while the direction belongs to each TriEleves
    // and starts ascending.
    suivante.TrierOuverture();
    EXPECT_EQ(ColonneTriEleves, 0);
    EXPECT_EQ(ordre(), QList<int32_t>({2, 1, 3}));
    EXPECT_FALSE(ColonneAvecIndicateurTri(16));
    EXPECT_TRUE(ColonneAvecIndicateurTri(15));
}

TEST_F(ListeElevesTest, LaRegleDesFiltres)
{
    // Each student stands out by its fields: the first has no class, regime or options, the second
    // alone has EnvoiDeuxResponsables, and the third alone is Redoublant and in the deleted class.
    auto sans = Eleve(1, QStringLiteral("SANS"), 0);
    sans->Regime = 255;
    auto autre = Eleve(2, QStringLiteral("AUTRE"), 3);
    autre->Regime = 7;
    autre->Options[1] = QStringLiteral("abc");
    autre->EnvoiDeuxResponsables = true;
    auto suppr = Eleve(3, QStringLiteral("SUPPR"), IdClasseElevesSupprimes);
    suppr->Regime = 2;
    suppr->Options[1] = QStringLiteral("ABC");
    suppr->Redoublant = true;

    FiltresEleves filtres;
    // Before any filter click, everyone.
    EXPECT_EQ(ElevesAffiches(filtres, false, 0), std::vector<int>({0, 1, 2}));
    struct Cas
    {
        int colonne;
        int ligne;
        const char* entree;
        std::vector<int> attendus;
    };
    const Cas cas[] = {
        {3, 1, "< Sans >", {0}},
        {3, 3, "SUPPR", {2}},
        {12, 1, "< Sans >", {0}},
        {12, 9, "Autre", {1}},
        {12, 4, "DP", {2}},
        {6, 1, "< Sans >", {0}},
        // Codes compare exactly: "abc" is not "ABC".
        {6, 2, "ABC", {2}},
        {13, 1, "Oui", {2}},
        {13, 2, "Non", {0, 1}},
        {14, 1, "Oui", {1}},
    };
    for (const Cas& c : cas) {
        // A fresh filter each time keeps one case's column from narrowing the next.
        FiltresEleves f;
        f.ColonneFiltree = c.colonne;
        const QString entree = QString::fromUtf8(c.entree);
        f.Valeurs[c.colonne] = ValeurFiltreChoisi(c.colonne, c.ligne, entree, false);
        f.Textes[c.colonne] = entree;
        EXPECT_EQ(ElevesAffiches(f, false, 0), c.attendus) << c.colonne << " " << c.entree;
    }
    // A yes/no column has no "< Sans >" entry; the class column does, and lists the codes in the
    // order of ListeClasses, deleted class included.
    EXPECT_EQ(EntreesFiltre(14, {}, false), QStringList({"< Tous >", "Oui", "Non"}));
    EXPECT_EQ(EntreesFiltre(3, {}, false), QStringList({"< Tous >", "< Sans >", "3A", "SUPPR"}));
}

TEST_F(ListeElevesTest, LaFermetureEtLaSaisie)
{
    // An empty string means the window may close; the first flag alone does not refuse, as the
    // last of these calls shows. The texts are compared whole, closing space included.
    EXPECT_EQ(RefusFermetureEleves(true, true, false, false), "Action impossible : vous devez valider votre saisie. ");
    EXPECT_EQ(RefusFermetureEleves(true, false, true, false),
              "Action impossible : vous devez sortir du mode 'Ajout' pour fermer la fenêtre. ");
    EXPECT_EQ(RefusFermetureEleves(false, false, false, true),
              "Action impossible : vous devez sortir du mode 'Suppression' pour fermer la fenêtre. ");
    EXPECT_EQ(RefusFermetureEleves(true, false, false, false), "");
    SaisieEleve s;
    EXPECT_TRUE(SaisieVide(s));
    s.Options[3] = QStringLiteral("X");
    EXPECT_FALSE(SaisieVide(s));
    s = SaisieEleve();
    s.CleResponsables = QStringLiteral("ABCDE");
    EXPECT_FALSE(SaisieVide(s));
    s.Nom = QStringLiteral("N");
    s.Prenom = QStringLiteral("P");
    s.DateNaissance = QStringLiteral("01/01/2010");
    // Blanks do not count as a class: with the other three fields filled, the entry is complete
    // only once "3A" is given.
    s.Classe = QStringLiteral("  ");
    EXPECT_FALSE(SaisieObligatoireComplete(s));
    s.Classe = QStringLiteral("3A");
    EXPECT_TRUE(SaisieObligatoireComplete(s));
    EXPECT_EQ(EtatDetail(0).Libelle, " Nouvel élève ");
    EXPECT_EQ(EtatDetail(1).Libelle, " Modification d'un élève ");
    EXPECT_EQ(EtatDetail(2).Libelle, " Détail d'un élève ");
    EXPECT_FALSE(EtatDetail(2).ChampsActifs);
}
