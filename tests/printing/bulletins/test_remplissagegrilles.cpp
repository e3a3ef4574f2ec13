// The fillers of the hidden print grids: list titles and numbering, blank
// header lines and shading, the ordinal sorts, the grade table's columns
// and widths, the council summary's extra rows, and the list of printed
// students.
#include "printing/bulletins/fixturebulletin.h"

#include "base/constantes.h"
#include "base/fichiereleves.h"
#include "council/globalesvurorer.h"
#include "printing/bulletins/lancementimpression.h"
#include "printing/bulletins/remplissagegrilles.h"
#include "printing/grilleimpression.h"

using namespace qv;
using qvtest::Garder;

namespace {

// The list options are globals, so every test starts from a bare state: no column chosen, no blank
// column or header line, no numbering, no shading. A test then turns on just what it checks. The
// tests read their results back from two shared grids, grEntete for the titles and
// grElevesImpression for the body.
class RemplissageGrillesTest : public qvtest::BulletinTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the values below are the last ones written before the
        // test body. The shade (0xC0C0C0) and the body's ground (0xFFFFFF) must differ, or the
        // shading checks could not tell a shaded row from a plain one.
        BulletinTest::SetUp();
        Options.ColonnesListe.fill(false);
        Options.NombreColonnesVides = 0;
        Options.NombreLignesVidesEntete = 0;
        Options.NumeroterColonnes = false;
        Options.GriserLignes = false;
        Options.CouleursGrilles[5] = Couleur(0xC0C0C0);
        grElevesImpression.Couleur = Couleur(0xFFFFFF);
    }
    // Reads the whole row up to ColCount, so comparing it with a list checks the number of columns
    // as well as their texts: {""} means exactly one column, and it is empty.
    static QStringList Ligne(const TGrilleImpression& G, int L)
    {
        QStringList l;
        for (int c = 0; c < G.ColCount(); ++c)
            l << G.Cells(c, L);
        return l;
    }
    // LireFormatCellule hands its results back through its reference arguments. Only the ground
    // colour f matters here; the other three variables are there to receive the rest.
    static TColor Fond(int C, int L)
    {
        char a;
        TColor f, t;
        uint8_t k;
        grElevesImpression.LireFormatCellule(C, L, a, f, t, k);
        return f;
    }
    // Only adds to the choice and never clears it. A test that calls it more than once must empty
    // ColonnesListe first, as the loop over the title cases does.
    static void ChoisirColonnes(std::initializer_list<int> Colonnes)
    {
        for (int c : Colonnes)
            Options.ColonnesListe[static_cast<std::size_t>(c)] = true;
    }
    // As members, these take their globals when the fixture object is built, which GoogleTest does
    // before SetUp, and are destroyed after TearDown. A list's elements are shared pointers, so a
    // change made inside a student is not covered by holding the list.
    Garder<QString> titre_{TitreImpression};
    Garder<ListeBase<TEleve>> eleves_{ListeEleves};
    Garder<ListeBase<TEleveRgr>> membres_{ListeElevesRgr};
};

TEST_F(RemplissageGrillesTest, TitresDesListesEtNumerotation)
{
    struct Cas {
        std::initializer_list<int> colonnes;
        int vides;
        bool numeros;
        QStringList titres;
    };
    // With numbering on, a chosen column shows its catalogue index and a blank one its place in
    // the grid: columns 0, 1 and 3 give "0", "1", "3", then the two blanks sit at places 3 and 4,
    // hence "3" twice.
    const std::vector<Cas> cas = {
        {{0, 1, 3}, 2, true, {"0", "1", "3", "3", "4"}},
        {{0, 1, 3}, 1, false, {"Nom", "Prénom", "Classe", ""}},
        {{15, 31}, 0, false, {"N° INE", "Téléphone"}},
        // Nothing chosen: one empty column.
        {{}, 0, false, {""}},
    };
    for (const Cas& c : cas) {
        Options.ColonnesListe.fill(false);
        ChoisirColonnes(c.colonnes);
        Options.NombreColonnesVides = c.vides;
        Options.NumeroterColonnes = c.numeros;
        EcrireTitresColonnes(grEntete, 6);
        EXPECT_EQ(Ligne(grEntete, 0), c.titres);
        EXPECT_EQ(grEntete.RowCount(), 1);
    }
    // The last case left no column chosen, so these six titles come from kind 11 itself and not
    // from the list options. The call for kind 3 that follows must also shrink the header from six
    // columns back to one.
    EcrireTitresColonnes(grEntete, 11);
    EXPECT_EQ(Ligne(grEntete, 0), (QStringList{"Matières", "Professeurs", "Moy. Classe", "Notes min.", "Notes max.",
                                               "Appréciations"}));
    EcrireTitresColonnes(grEntete, 3);
    EXPECT_EQ(Ligne(grEntete, 0), QStringList{""});
}

TEST_F(RemplissageGrillesTest, ListeDeClasseLignesVidesOmbrageEtLargeurs)
{
    ChoisirColonnes({0, 1, 3, 13});
    Options.NombreColonnesVides = 1;
    RemplirListeEleves(0, true, classe_->Id);
    EXPECT_EQ(TitreImpression, classe_->Nom);
    // The expected row count is worked out from the student list itself, so the test does not
    // depend on the size of the class.
    int n = 0;
    for (const auto& e : ListeEleves)
        n += e->ClasseId == classe_->Id;
    // No blank header line: the first student on row 0, sorted by name.
    EXPECT_EQ(grElevesImpression.RowCount(), n);
    const QStringList premiere = Ligne(grElevesImpression, 0);
    // The fourth cell is compared with itself here, so this line pins only the class code and the
    // empty blank column. The next line checks that the fourth cell is "oui" or "non".
    EXPECT_EQ(premiere.mid(2, 3), (QStringList{GetCodeClasse(classe_->Id), premiere[3], ""}));
    EXPECT_TRUE(premiere[3] == "oui" || premiere[3] == "non");
    for (int l = 1; l < n; ++l)
        EXPECT_LE(QString::compare(grElevesImpression.Cells(0, l - 1), grElevesImpression.Cells(0, l),
                                   Qt::CaseInsensitive), 0) << l;
    // The body keeps the full catalogue width, the used columns theirs.
    EXPECT_EQ(grElevesImpression.ColCount(), 33);
    EXPECT_EQ(grEntete.ColCount(), 5);
    // Four chosen columns and one blank make five: name, first name, class, the yes/no column 13,
    // then the blank at 80. Both grids must carry the same widths for titles and cells to line up.
    const std::vector<int> largeurs = {130, 122, 75, 65, 80};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grEntete.ColWidths(c), largeurs[static_cast<std::size_t>(c)]);
        EXPECT_EQ(grElevesImpression.ColWidths(c), largeurs[static_cast<std::size_t>(c)]);
    }

    // Two blank header lines, every other row shaded: the first student on
    // row 2, shaded (an odd row count after it was added).
    Options.NombreLignesVidesEntete = 2;
    Options.GriserLignes = true;
    RemplirListeEleves(0, true, classe_->Id);
    EXPECT_EQ(grElevesImpression.RowCount(), n + 2);
    EXPECT_TRUE(grElevesImpression.Cells(0, 0).isEmpty());
    EXPECT_TRUE(grElevesImpression.Cells(0, 1).isEmpty());
    EXPECT_FALSE(grElevesImpression.Cells(0, 2).isEmpty());
    EXPECT_EQ(Fond(0, 2), Options.CouleursGrilles[5]);
    // Adding this student brings the row count to 4, which is even, so the row keeps the plain
    // ground.
    EXPECT_EQ(Fond(0, 3), grElevesImpression.Couleur);
}

TEST_F(RemplissageGrillesTest, TriOrdinalMajusculesDeAaZSeulement)
{
    // Sets the size and writes every cell, so each call undoes the previous sort and the next one
    // starts again from the file order.
    auto remplir = [](const std::vector<std::array<QString, 3>>& Lignes) {
        grElevesImpression.SetColCount(3);
        grElevesImpression.SetRowCount(static_cast<int>(Lignes.size()));
        for (int l = 0; l < static_cast<int>(Lignes.size()); ++l)
            for (int c = 0; c < 3; ++c)
                grElevesImpression.SetCells(c, l, Lignes[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)]);
    };
    auto noms = [] {
        QStringList l;
        for (int r = 0; r < grElevesImpression.RowCount(); ++r)
            l << grElevesImpression.Cells(0, r) + QLatin1Char(' ') + grElevesImpression.Cells(1, r);
        return l;
    };
    const std::vector<std::array<QString, 3>> lignes = {
        {"durand", "Zoé", "3B"}, {"Élise", "Ana", "3A"}, {"Dupont", "bob", "3A"}, {"DURAND", "alice", "3A"},
        {"", "", ""}};
    remplir(lignes);
    // Case is ignored, so "DURAND" and "durand" tie and the first name decides: "alice" comes
    // before "Zoé". "Dupont" precedes both, since P comes before R.
    TrierListeParNom(0, 1);
    // "É" keeps its byte, above every capital letter; the blank row first.
    EXPECT_EQ(noms(), (QStringList{" ", "Dupont bob", "DURAND alice", "durand Zoé", "Élise Ana"}));
    remplir(lignes);
    // The class is the first key: the blank row, then the three students of 3A by name, then
    // "durand Zoé" of 3B, who moves from fourth place to last.
    TrierListeParClasse(0, 1, 2);
    EXPECT_EQ(noms(), (QStringList{" ", "Dupont bob", "DURAND alice", "Élise Ana", "durand Zoé"}));
    // Without the class column "par classe" keeps the file order.
    remplir(lignes);
    // Either sort would bring the blank row to the top, so finding "durand" still in row 0 is
    // enough to show that nothing moved. The name sort below runs on the same untouched grid,
    // which is why it is not refilled.
    TrierListeParClasse(0, 1, -1);
    EXPECT_EQ(grElevesImpression.Cells(0, 0), "durand");
    TrierListeParNom(-1, 1);
    EXPECT_EQ(grElevesImpression.Cells(0, 0), "durand");
}

TEST_F(RemplissageGrillesTest, ListeDeRegroupementTrieeParClasse)
{
    // A grouping of three students of two classes, in file order.
    std::vector<std::shared_ptr<TEleve>> choisis;
    // The first student is taken as found, the second must be of another class, and the third may
    // be of any class, so the three always span at least two classes. Ids of 0 or less are left
    // out.
    for (const auto& e : ListeEleves)
        if (e->ClasseId > 0 && choisis.size() < 3)
            if (choisis.empty() || e->ClasseId != choisis.front()->ClasseId || choisis.size() == 2)
                choisis.push_back(e);
    ASSERT_EQ(choisis.size(), 3u);
    ListeElevesRgr.clear();
    // Members are added in reverse of the base's order, so that the order found in the grid has to
    // come from a sort.
    for (auto it = choisis.rbegin(); it != choisis.rend(); ++it)
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(77, (*it)->Id));
    // A member who left the base is skipped.
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(77, 999999));
    ChoisirColonnes({0, 1, 3});
    Options.TriAlphaClasse = false;
    RemplirListeEleves(0, false, 77);
    ASSERT_EQ(grElevesImpression.RowCount(), 3);
    for (int l = 1; l < 3; ++l) {
        // Grid column 2 is the class, the third of the chosen columns 0, 1 and 3. Class then
        // upper-case name is the key, compared by character code; first names are not checked.
        const QString a = grElevesImpression.Cells(2, l - 1) + ' ' + grElevesImpression.Cells(0, l - 1).toUpper();
        const QString b = grElevesImpression.Cells(2, l) + ' ' + grElevesImpression.Cells(0, l).toUpper();
        EXPECT_LE(a.compare(b), 0);
    }
}

TEST_F(RemplissageGrillesTest, GrilleDuTableauColonnesEtLargeurs)
{
    Garder<bool> portrait(OrientationPortrait);
    TGrilleTableau& t = *TableauImpression;
    const int p = t.GetPeriodeCourante();
    int droite = 0;
    OrientationPortrait = false;
    RemplirGrilleTableau(5, droite);
    const int eleves = t.GetNombreLignesEleves();
    ASSERT_EQ(static_cast<int>(ElevesImpression.size()), eleves);
    EXPECT_EQ(grElevesImpression.RowCount(), eleves + 3);
    EXPECT_EQ(grEntete.Cells(0, 0), "Noms");
    EXPECT_EQ(grEntete.Cells(2, 0), "Date");
    const int n = grEntete.ColCount();
    EXPECT_EQ(grEntete.Cells(n - 1, 0), "Appréciations");
    EXPECT_EQ(grEntete.Cells(n - 2, 0), "Moy.");
    // For example, in period 2 of 3 normal periods with ranks shown, droite is 1 + 2 + 1 = 4.
    // Period 0, or one at or past the number of normal periods, adds nothing for the periods.
    EXPECT_EQ(droite, 1 + (p > 0 && p < t.GetNombrePeriodesNormales() ? p : 0) + (t.AfficherRangs ? 1 : 0));
    EXPECT_EQ(grElevesImpression.Cells(0, eleves), "Notes minimales");
    EXPECT_EQ(grElevesImpression.Cells(0, eleves + 2), "Moyennes");
    // A synthesis column's title: title, teacher line and coefficient.
    EXPECT_EQ(grEntete.Cells(3, 0).count(QStringLiteral("/i/")), 2);
    // Widths: names measured (at least 250 and 200), 170 for dates, 100
    // for the others, the comments the rest of 2770.
    EXPECT_GE(grEntete.ColWidths(0), 250);
    EXPECT_GE(grEntete.ColWidths(1), 200);
    EXPECT_EQ(grEntete.ColWidths(2), 170);
    int somme = 0;
    for (int c = 0; c < n - 1; ++c)
        somme += grEntete.ColWidths(c);
    for (int c = 3; c < n - 1; ++c)
        EXPECT_EQ(grEntete.ColWidths(c), 100);
    const int reste = 2770 - somme;
    // If the other columns take 2000, the comments get 770. If they take 2600, the 170 left is
    // under 250, so the width is 2770 less the two name columns and the date only: 2150 with 250,
    // 200 and 170.
    EXPECT_EQ(grEntete.ColWidths(n - 1),
              reste >= 250 ? reste
                           : 2770 - grEntete.ColWidths(0) - grEntete.ColWidths(1) - grEntete.ColWidths(2));
    EXPECT_EQ(grElevesImpression.ColWidths(n - 1), grEntete.ColWidths(n - 1));
    // Portrait, kind 1: no comments, the average column 100 wide.
    OrientationPortrait = true;
    RemplirGrilleTableau(1, droite);
    EXPECT_EQ(grEntete.Cells(grEntete.ColCount() - 1, 0), "Moy.");
    EXPECT_EQ(grEntete.ColWidths(grEntete.ColCount() - 1), 100);
}

TEST_F(RemplissageGrillesTest, DeuxProfesseursMarquesDUneEtoile)
{
    TGrilleTableau& t = *TableauImpression;
    const int p = t.GetPeriodeCourante();
    // Column 0 taught by two teachers of the base.
    ASSERT_GE(ListeProfesseurs.size(), 2u);
    const auto& a = ListeProfesseurs[0];
    const auto& b = ListeProfesseurs[1];
    t.SetCellule(TGrilleTableau::ColonneGrille(p, 0), 1,
                 QString::number(a->Id) + "/np/" + QString::number(b->Id) + "/np/");
    ASSERT_EQ(t.GetProfesseurColonne(p, 0, 0, true), 2);
    // Only the first teacher is named, after the star, with an initial when a first name is known.
    // The "/i/" added in the final check shows that nothing follows that name on its line, the
    // second teacher included.
    QString attendu = "/i/(*) " + GetNomProfesseur(a->Id);
    if (!GetPrenomProfesseur(a->Id).isEmpty())
        attendu += " " + GetPrenomProfesseur(a->Id).left(1) + ".";
    int droite = 0;
    Options.SousMatieresBilan = true;
    RemplirGrilleTableau(1, droite);
    EXPECT_TRUE(grEntete.Cells(3, 0).contains(attendu + "/i/")) << grEntete.Cells(3, 0).toStdString();
}

TEST_F(RemplissageGrillesTest, ElevesImprimesFictifsEtSupprimes)
{
    TGrilleTableau& t = *TableauImpression;
    ASSERT_GE(t.GetNombreLignesEleves(), 3);
    // Row 0's student leaves the base, row 1's goes to the deleted class.
    const int32_t parti = t.GetIdEleve(0);
    auto supprime = ChercherEleveParId(ListeEleves, t.GetIdEleve(1));
    ASSERT_TRUE(supprime);
    std::erase_if(ListeEleves, [parti](const auto& e) { return e->Id == parti; });
    const int32_t classe = supprime->ClasseId;
    supprime->ClasseId = -10;
    Options.ImprimerElevesSupprimes = false;
    RemplirElevesImpression(t, false);
    EXPECT_EQ(static_cast<int>(ElevesImpression.size()), t.GetNombreLignesEleves() - 1);
    EXPECT_EQ(QString(ElevesImpression[0]->Nom), "*****");
    EXPECT_EQ(ElevesImpression[0]->Id, 0);
    RemplirElevesImpression(t, true);
    EXPECT_EQ(static_cast<int>(ElevesImpression.size()), t.GetNombreLignesEleves());
    // The grade table marks the deleted student.
    int droite = 0;
    RemplirGrilleTableau(5, droite);
    EXPECT_TRUE(grElevesImpression.Cells(0, 1).startsWith(QStringLiteral("* ")));
    // The class is put back by hand because the student object is shared with the list. An ASSERT
    // placed between the change and this line could return early and leave the student in the
    // deleted class.
    supprime->ClasseId = classe;
}

TEST_F(RemplissageGrillesTest, BilanDuConseilEtSesLignesFinales)
{
    Garder<bool> vs(Options.ResponsableVieScolaireAppr), de(Options.ElevesDeleguesAppr),
        dp(Options.ParentsDeleguesAppr);
    TGrilleTableau& t = *TableauImpression;
    const int p = t.GetPeriodeCourante();
    auto& dv = Vurorer.DonneesVurorer;
    Garder<std::array<std::array<QString, TDonneesVurorer::NombreColonnes>, TDonneesVurorer::NombreLignes>> donnees(dv);
    dv[TDonneesVurorer::LigneEleve1][p] = "Léa";
    dv[TDonneesVurorer::LigneEleve2][p] = "Tom";
    dv[TDonneesVurorer::LigneParent1][p] = "M. Roy";
    dv[TDonneesVurorer::LigneRemarquesEleves][p] = "Classe agréable";
    dv[TDonneesVurorer::LigneMatieres][p] = "Bon groupe";
    Options.ResponsableVieScolaireAppr = false;
    Options.ElevesDeleguesAppr = true;
    Options.ParentsDeleguesAppr = true;
    int finales = -1;
    RemplirGrilleBilanVurorer(t, true, finales);
    // Two of the three closing rows are switched on, student delegates and parent delegates, and
    // they are the last two of the grid. Starting finales at -1 shows that the call sets it.
    EXPECT_EQ(finales, 2);
    EXPECT_EQ(grEntete.ColCount(), 6);
    EXPECT_EQ(grElevesImpression.ColWidths(5), 1630);
    const int n = grElevesImpression.RowCount();
    // The two delegates' names are joined by a comma; the parents' row, with only its first name
    // filled in by the test, must show no separator.
    EXPECT_EQ(Ligne(grElevesImpression, n - 2), (QStringList{"Elèves Délégués", "Léa, Tom", "", "", "", "Classe agréable"}));
    EXPECT_EQ(Ligne(grElevesImpression, n - 1).mid(0, 2), (QStringList{"Parents Délégués", "M. Roy"}));
    EXPECT_EQ(grElevesImpression.Cells(0, 0), t.GetTitreColonne(p, 0, false));
    EXPECT_EQ(grElevesImpression.Cells(5, 0), "Bon groupe");
    // GriserLignes is still false from SetUp, so the shading of this grid does not depend on that
    // option.
    EXPECT_EQ(Fond(0, 1), Options.CouleursGrilles[5]);
}

} // namespace
