/*
 * Exercises the lookup, uniqueness, ordering and clean-up rules that work on the program's global
 * lists of classes, teachers, groups, students and repeat-year labels. Each test fills those lists
 * directly, calls the rule functions, then checks the returned value, the list itself and, where a
 * rule saves, the Quarvelo file in the test's own folder. The lists are shared state, so cases
 * that need an empty one clear it first.
 */
#include "base/reglesbase.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/nomsdossiers.h"
#include "commun/basetest.h"
#include "commun/octets.h"
#include "platform/boitemessage.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Octets;

namespace {

class ReglesBase : public qvtest::BaseTest
{
protected:
    void TearDown() override
    {
        // These two globals own what they point to and outlive a test; left set, a later check
        // that no folder is current would not get -1.
        ProfesseurCourant.reset();
        DossSynthCourant.reset();
        BaseTest::TearDown();
    }

    // Adds to the global list only: no duplicate check and no file written. Row comes before
    // column here, while CalculerPositionNouvelleClasse takes the column first.
    static void Classe(int32_t id, const QString& code, const QString& nom, int16_t ligne = 0, int16_t colonne = 0)
    {
        ListeClasses.push_back(std::make_shared<TClasse>(id, code, nom, 0, 0, ligne, colonne, 0));
    }

};

} // namespace

TEST_F(ReglesBase, ExisteClasseCompteOuNonLObjetEdite)
{
    Classe(12, "6A", "Sixième A");
    Classe(15, "5B", "Cinquième B");
    Classe(20, "ÉCO", "Economie");
    struct Cas
    {
        QString code, nom;
        bool strict;
        // The Id of the class being edited. Without strict, a match on that class is ignored, so
        // it can keep its own code or name.
        int32_t id;
        bool attendu;
    };
    // Code or name alone is enough for a match: the second row matches by name only, the third by
    // code only.
    const Cas cas[] = {
        {"6A", "autre", false, 12, false},        // only class 12 itself matches
        {"xx", "CINQUIÈME b", false, 12, true},   // class 15, other letter case
        {"6a", "autre", true, 12, true},          // strict: any match counts
        {"xx", "Sixième A", true, 99, true},
        {"éco", "x", true, 0, true},              // case only: É and é are one letter
        {"eco", "x", true, 0, false},             // accents count
        {"xx", "yy", true, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.code + "/" + c.nom).toStdString());
        EXPECT_EQ(ExisteClasse(c.code, c.nom, c.strict, c.id), c.attendu);
    }
    // The lookup by code folds accents where the uniqueness test does not.
    EXPECT_EQ(GetIdClasseParCode("eco"), 20);
    EXPECT_EQ(GetNomClasseParCode("eco"), "Economie");
    // An unknown code gives Id 0, and the text lookups give an empty string.
    EXPECT_EQ(GetIdClasseParCode("absent"), 0);
    EXPECT_EQ(GetNomClasseParCode("absent"), "");
    EXPECT_EQ(GetCodeClasse(15), "5B");
    EXPECT_EQ(GetCodeClasse(99), "");
    EXPECT_EQ(ChercherClasseParId(ListeClasses, 99), nullptr);
    ASSERT_TRUE(ChercherClasseParId(ListeClasses, 15));
    EXPECT_EQ(ChercherClasseParId(ListeClasses, 15)->Nom, "Cinquième B");
}

TEST_F(ReglesBase, PositionDUneNouvelleClasse)
{
    struct Cas
    {
        std::vector<std::pair<int16_t, int16_t>> places; // (row, column)
        // Column first, the reverse of the pairs above.
        int colonne, ligne;
    };
    // An empty list gives row 1, not 0. With row 3 the highest in use, the new class goes to row 4
    // of column 0. With row 12 in use it goes to row 0 of the column after the highest, 4 + 1 = 5.
    // With column 9 in use as well, the result stays at column 9, row 12.
    const Cas cas[] = {
        {{}, 0, 1},
        {{{3, 0}, {1, 2}}, 0, 4},
        {{{12, 0}, {0, 4}}, 5, 0},
        {{{12, 9}}, 9, 12},
    };
    for (const Cas& c : cas) {
        ListeClasses.clear();
        for (auto [ligne, colonne] : c.places)
            Classe(1, "C", "C", ligne, colonne);
        // No case expects -1, so an output left unset would fail.
        int colonne = -1, ligne = -1;
        CalculerPositionNouvelleClasse(colonne, ligne);
        EXPECT_EQ(colonne, c.colonne);
        EXPECT_EQ(ligne, c.ligne);
    }
}

TEST_F(ReglesBase, LaClasseDesElevesSupprimesEstCreeeUneSeuleFois)
{
    CreerClasseElevesSupprimes();
    ASSERT_EQ(ListeClasses.size(), 1u);
    // Refers into the list's own object, so it must not be used once the list is cleared below.
    const TClasse& suppr = *ListeClasses[0];
    EXPECT_EQ(suppr.Id, -10);
    EXPECT_EQ(suppr.Code, "SUPPR");
    EXPECT_EQ(suppr.Nom, "Elèves supprimés");
    EXPECT_EQ(suppr.Ligne, 1);
    EXPECT_EQ(suppr.Colonne, 0);
    // Creating the class also saves the list: a 14-byte header and one 53-byte record. The
    // record's numbers take 3 × 4 + 3 × 2 = 18 bytes, leaving 35 for the two texts.
    EXPECT_EQ(dossier.lire("Quarvelo.db0").size(), 14 + 53);

    // Under another code, the name alone is enough to add nothing.
    ListeClasses.clear();
    Classe(3, "DEL", "Elèves supprimés");
    CreerClasseElevesSupprimes();
    EXPECT_EQ(ListeClasses.size(), 1u);
}

TEST_F(ReglesBase, UneBaseEstRenseigneeAuDelaDeDeuxClasses)
{
    qvtest::DossierTest autre;
    Octets fichier;
    // The header starts with the record count, 3, then the next class Id, 31, which is read back
    // below.
    fichier.u16(3).u16(31).u16(2).zeros(8);
    for (int id = 1; id <= 3; ++id)
        fichier.i32(id).texte("C", 8).texte("C", 25).i32(0).i32(0).i16(0).i16(0).i16(0);
    autre.ecrire("Quarvelo.db0", fichier);
    EXPECT_TRUE(EstBaseRenseignee(autre.chemin()));
    // Examining another folder still loads its counter into the global, while CheminBase keeps
    // naming the test's folder.
    EXPECT_EQ(ProchainIdClasse, 31);
    EXPECT_EQ(CheminBase, dossier.chemin());
    EXPECT_FALSE(EstBaseRenseignee(dossier.chemin())); // no file there
}

TEST_F(ReglesBase, ProfesseursEtDossiers)
{
    ListeProfesseurs.push_back(std::make_shared<TProfesseur>(4, "Lefèvre", "Anne", 2, 7, "", ""));
    ListeProfesseurs.push_back(std::make_shared<TProfesseur>(6, "Martin", "Éric", 0, 3, "", ""));
    ListeDossSynth.push_back(std::make_shared<TDossSynth>(2, "Troisième", "clef"));

    // Case and accents are both ignored, but surname and first name must both match.
    EXPECT_EQ(GetIdProfesseurParNom("LEFEVRE", "anne"), 4);
    EXPECT_EQ(GetIdProfesseurParNom("Lefèvre", "Paul"), 0);
    EXPECT_EQ(GetCiviliteProfesseur(4), 2);
    EXPECT_EQ(GetCiviliteProfesseur(99), 0);
    EXPECT_EQ(GetPrenomProfesseur(6), "Éric");
    EXPECT_EQ(GetIdMatiereProfesseur(99), 0);
    EXPECT_LT(ComparerProfesseursParNom(*ListeProfesseurs[0], *ListeProfesseurs[1]), 0);
    // Surname and first name are joined by three blanks, as in a folder
    // caption: the one-word surname comes before the longer one.
    const TProfesseur zoe(8, "Dupont", "Zoé", 0, 0, "", "");
    const TProfesseur anne(9, "Dupont B", "Anne", 0, 0, "", "");
    // After "Dupont " a blank meets the "B" and sorts first. With a single blank as separator, "Z"
    // would meet "B" and the order would be reversed.
    EXPECT_LT(ComparerProfesseursParNom(zoe, anne), 0);
    EXPECT_GT(ComparerProfesseursParNom(anne, zoe), 0);

    struct Cas
    {
        QString nom;
        bool synthese;
        int32_t attendu;
    };
    // The caption is split at the three blanks and both parts are looked up. Failure gives -1
    // here, unlike the 0 of GetIdProfesseurParNom.
    const Cas cas[] = {
        {"Martin   Eric", false, 6},
        {"martin   ÉRIC", false, 6},
        {"Martin", false, -1}, // no separator: surname alone, empty first name
        {"Durand   Eric", false, -1},
        {"TROISIEME", true, 2},
        {"Brevet", true, -1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(GetNumeroDossier(c.nom, c.synthese), c.attendu) << c.nom.toStdString();

    // Only the run of three blanks separates, so single blanks inside either part survive.
    EXPECT_EQ(ExtraireNomDossier("De La Tour   Jean Paul"), "De La Tour");
    EXPECT_EQ(ExtrairePrenomDossier("De La Tour   Jean Paul"), "Jean Paul");
    EXPECT_EQ(ExtraireNomDossier("Seul"), "Seul");
    EXPECT_EQ(ExtrairePrenomDossier("Seul"), "");

    EXPECT_EQ(GetNumeroDossierCourant(false), -1);
    ProfesseurCourant = ListeProfesseurs[1];
    DossSynthCourant = ListeDossSynth[0];
    ListeProfesseurs.clear(); // a reload does not take the current folder away
    EXPECT_EQ(GetNumeroDossierCourant(false), 6);
    EXPECT_EQ(GetNomDossierCourant(false), "Martin   Éric");
    EXPECT_EQ(GetNomDossierCourant(true), "Troisième");
    EXPECT_EQ(GetMotDePasseDossierSynthese(2), "clef");
    EXPECT_EQ(GetMotDePasseDossierSynthese(9), "");
}

TEST_F(ReglesBase, RegroupementsEtLeursMembres)
{
    ListeRgpments.push_back(std::make_shared<TRgpment>(1, "Latin"));
    ListeRgpments.push_back(std::make_shared<TRgpment>(2, "Grec"));
    ListeRgpments.push_back(std::make_shared<TRgpment>(3, "Théâtre"));
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(1, 100));
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(3, 101));
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(3, 102));
    ListeEleves.push_back(std::make_shared<TEleve>(101, "A", "B", "", 12, "", "", 0, false,
                                                   std::array<QString, 6>{}, false, "*****", "", 0, 0, -1, "", ""));

    // Group 1 is Latin itself, so the match is ignored; from group 2 the same name is taken.
    EXPECT_FALSE(ExisteNomRegroupement("LATIN", false, 1));
    EXPECT_TRUE(ExisteNomRegroupement("LATIN", false, 2));
    EXPECT_TRUE(ExisteNomRegroupement("latin", true, 1));
    // Names are told apart as the lookup by name tells them apart.
    EXPECT_TRUE(ExisteNomRegroupement("Theatre", true, 0));
    EXPECT_FALSE(ExisteNomRegroupement("theatre", false, 3));
    EXPECT_EQ(GetIdParNom(ListeRgpments, "theatre"), 3);
    EXPECT_EQ(GetIdParNom(ListeRgpments, "absent"), 0);
    EXPECT_EQ(GetNomRegroupement(2), "Grec");
    auto copie = CopierRegroupement(ListeRgpments, 3);
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->Nom, "Théâtre");
    EXPECT_EQ(CopierRegroupement(ListeRgpments, 9), nullptr);
    EXPECT_GT(ComparerRegroupementsParNom(*ListeRgpments[0], *ListeRgpments[1]), 0);
    EXPECT_LT(ComparerRegroupementsParNomDesc(*ListeRgpments[0], *ListeRgpments[1]), 0);

    // Membership is read from the links alone: student 102 counts although absent from
    // ListeEleves.
    EXPECT_TRUE(EstEleveDansRegroupement(102, 3));
    EXPECT_FALSE(EstEleveDansRegroupement(102, 1));
    // Goes from group 3 through its link to student 101, whose record gives class 12.
    EXPECT_TRUE(EstClasseDansRegroupement(12, 3));
    EXPECT_FALSE(EstClasseDansRegroupement(12, 1)); // student 100 is not in the list
    EXPECT_EQ(CompterElevesRegroupement(3), 2);

    // Passing false only reports that an empty group exists, here Grec, and leaves the list alone;
    // true removes it.
    EXPECT_TRUE(PurgerRegroupementsVides(false));
    EXPECT_EQ(ListeRgpments.size(), 3u);
    EXPECT_TRUE(PurgerRegroupementsVides(true));
    ASSERT_EQ(ListeRgpments.size(), 2u);
    EXPECT_EQ(ListeRgpments[1]->Id, 3);
    EXPECT_FALSE(PurgerRegroupementsVides(false));

    // With nothing to remove, the file is still written.
    QFile::remove(dossier.fichier("Quarvelo.db6"));
    // With true the result does not tell whether a group was removed. The file was deleted just
    // before, so its presence proves this call wrote it.
    EXPECT_TRUE(PurgerRegroupementsVides(true));
    EXPECT_TRUE(QFile::exists(dossier.fichier("Quarvelo.db6")));
}

TEST_F(ReglesBase, ElevesSortisDeLeurClasse)
{
    Classe(12, "6A", "Sixième A");
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(100, 12));
    ListeElSupprCla.push_back(std::make_shared<TELSupprcla>(100, 14));

    // Student 100 has two entries, and the later one, class 14, wins.
    EXPECT_EQ(GetIdAncienneClasse(100), 14);
    EXPECT_EQ(GetCodeAncienneClasse(100), ""); // class 14 is gone
    EXPECT_TRUE(EstEleveSupprime(100, false));
    EXPECT_EQ(ListeElSupprCla.size(), 2u);
    EXPECT_FALSE(QFile::exists(dossier.fichier("Quarvelo.db8")));

    // Passing true drops the older duplicate and saves the list; with false neither happened.
    EXPECT_TRUE(EstEleveSupprime(100, true));
    ASSERT_EQ(ListeElSupprCla.size(), 1u);
    EXPECT_EQ(GetIdAncienneClasse(100), 14);
    // One record: a 12-byte header holding the count, then student and former class, 20 bytes in
    // all.
    EXPECT_EQ(dossier.lire("Quarvelo.db8"), QByteArray(Octets().u16(1).zeros(10).i32(100).i32(14)));

    EXPECT_FALSE(EstEleveSupprime(200, true)); // written all the same
    EXPECT_EQ(GetIdAncienneClasse(200), 0);
    // The entry is changed in place, so the lookup now reaches class 12, which still exists.
    ListeElSupprCla.front()->AncienneClasseId = 12;
    EXPECT_EQ(GetCodeAncienneClasse(100), "6A");
}

TEST_F(ReglesBase, LibellesDesRedoublements)
{
    ListeRedoublements.push_back(std::make_shared<TRedoublement>(1, "Redoublement"));
    ListeRedoublements.push_back(std::make_shared<TRedoublement>(2, "Maintien décidé"));
    EXPECT_EQ(GetLibelleRedoublement(2), "Maintien décidé");
    EXPECT_EQ(GetLibelleRedoublement(3), "");
    EXPECT_EQ(GetIdRedoublementParLibelle("MAINTIEN DECIDE"), 2);
    // Unknown labels give -1, where the class, teacher and group lookups by name or code give 0.
    EXPECT_EQ(GetIdRedoublementParLibelle("absent"), -1);
    EXPECT_LT(ComparerRedoublementsParLibelle(*ListeRedoublements[1], *ListeRedoublements[0]), 0);
}
