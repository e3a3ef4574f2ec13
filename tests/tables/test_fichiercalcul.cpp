/*
 * Checks how the settings for calculated averages and for university grades are read from and
 * written to disk, and how a grade is then chosen. The fixture fills global lists and writes small
 * table lists, through which a table known by its folder and table names resolves to a file name
 * built from ids. The tests compose binary files field by field, call the reader, then look at
 * both the list passed in and the globals it sets. The writer takes its header from those same
 * globals, so they must be set, by a reading or by hand, before it is called.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"
#include "tableaucalcul.h"

#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/gradesuniversite.h"
#include "base/listesbase.h"
#include "platform/boitemessage.h"
#include "platform/marqueutilisation.h"
#include "tables/fichiercalcul.h"
#include "tables/gradesuniversite.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::EcrireColonne;
using qvtest::Octets;

namespace {

class FichierCalcul : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ListeProfesseurs = {std::make_shared<TProfesseur>(12, QStringLiteral("Dupont"), QStringLiteral("Jean"), 0, 0,
                                                          QString(), QString())};
        ListeDossSynth = {std::make_shared<TDossSynth>(2, QStringLiteral("Troisièmes"), QString())};
        // These ids form the file names used below: teacher 12 and table 7 give
        // Notes/Doss12/calcul.7, while synthesis folder 2 and table 4 give Synth/Doss2parauniv.4,
        // with no slash after the folder number.
        EcrireListe(QStringLiteral("Notes/Doss12"), 7, "Bilan");
        EcrireListe(QStringLiteral("Synth/Doss2"), 4, "3e A");
        // A recap table: source columns linked to tables 10, 11 and 12, an
        // average column between them.
        qvtest::PreparerTableau(t, TypeTableau::Recapitulatif, 1, 1);
        t.NomDossier = QStringLiteral("Dupont   Jean");
        t.NomTableau = QStringLiteral("Bilan");
        // Pairs of mark column and linked table id, the id going into row 21. Column 1 is the
        // average and has no link, so the calculation has three columns although the table has
        // four.
        const std::pair<int, int> liens[] = {{0, 10}, {2, 11}, {3, 12}};
        EcrireColonne(t, 0, 1, "M", {nullptr});
        for (const auto& [colonne, id] : liens) {
            EcrireColonne(t, 0, colonne, "1", {nullptr});
            t.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 20, QStringLiteral("12"));
            t.SetCellule(TGrilleTableau::ColonneGrille(0, colonne), 21, QString::number(id));
        }
    }
    void TearDown() override
    {
        // These lists and flags are global and outlive the fixture. Left as they are, they would
        // carry one test's cases into the next.
        ListeCalculMoy.clear();
        ListeCasCalcul.clear();
        CalculMoyActif = false;
        NombreCasCalcul = NombreColonnesCalcul = 0;
        BaseTest::TearDown();
    }

    void EcrireListe(const QString& Dossier, int Id, const char* Nom) const
    {
        QDir().mkpath(dossier.chemin() + Dossier);
        Octets o;
        // The id is written twice, as 16 bits in the header and as 32 bits in the record, so it
        // has to fit in 16 bits.
        o.u16(1).u16(uint16_t(Id)).u16(2).zeros(8);
        o.i32(Id).texte(Cp(Nom), 25).u8(0).i32(1).booleen(true).f64(41000.5);
        dossier.ecrire(Dossier + QStringLiteral("/table.tab"), o);
    }

    static Octets Entete(int32_t Cas, int32_t Colonnes, uint16_t Actif)
    {
        Octets o;
        // The counts take 32 bits each and the active flag 16, followed by three zero words: 16
        // bytes before the first record.
        o.i32(Cas).i32(Colonnes).u16(Actif).u16(0).u16(0).u16(0);
        return o;
    }
    static void Enregistrement(Octets& o, int32_t Cas, int32_t Id, bool Actif, const char* Coef)
    {
        o.i32(Cas).i32(Id).booleen(Actif).texte(Cp(Coef), 10);
    }

    const QString fichierCalcul = QStringLiteral("Notes/Doss12/calcul.7");
    TGrilleTableau t;
};

} // namespace

TEST_F(FichierCalcul, SansFichierOuFichierVide)
{
    // The list and the flag start out filled, to prove that a missing file clears them and does
    // not leave the previous table's settings in force.
    ListeCalculMoy = {std::make_shared<TCalculMoy>(1, 10, true, "2")};
    CalculMoyActif = true;
    EXPECT_FALSE(t.LireCalculMoyennes(ListeCalculMoy));
    EXPECT_TRUE(ListeCalculMoy.empty());
    EXPECT_TRUE(ListeCasCalcul.empty());
    EXPECT_FALSE(CalculMoyActif);

    // An empty file counts as a successful reading with no cases, unlike a missing one, which
    // returns false. Neither shows a message here.
    dossier.ecrire(fichierCalcul, QByteArray());
    EXPECT_TRUE(t.LireCalculMoyennes(ListeCalculMoy));
    EXPECT_TRUE(ListeCalculMoy.empty());
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(FichierCalcul, DeuxCasTroisColonnesAllerRetour)
{
    Octets o = Entete(2, 3, 1);
    Enregistrement(o, 1, 10, true, "2");
    Enregistrement(o, 1, 11, true, "\\40/2");
    Enregistrement(o, 1, 12, false, "");
    Enregistrement(o, 2, 10, true, "1");
    Enregistrement(o, 2, 12, true, "3");
    Enregistrement(o, 2, 99, true, "5"); // no column links to 99
    dossier.ecrire(fichierCalcul, o);

    ASSERT_TRUE(t.LireCalculMoyennes(ListeCalculMoy));
    EXPECT_TRUE(CalculMoyActif);
    EXPECT_EQ(NombreCasCalcul, 2);
    EXPECT_EQ(NombreColonnesCalcul, 3);
    ASSERT_EQ(ListeCalculMoy.size(), 6u);
    EXPECT_EQ(ListeCalculMoy[1]->Coef, QStringLiteral("\\40/2"));
    EXPECT_FALSE(ListeCalculMoy[2]->Actif);
    ASSERT_EQ(ListeCasCalcul.size(), 2u);
    // One character per linked column, in the order 10, 11, 12. Case 1 has table 12 inactive,
    // hence 110; case 2 has no record for table 11, hence 101. The record for 99 adds no character
    // but stays in the list, which is why six are counted.
    EXPECT_EQ(ListeCasCalcul[0]->Texte, QStringLiteral("110"));
    EXPECT_EQ(ListeCasCalcul[1]->Texte, QStringLiteral("101"));
    EXPECT_EQ(t.GetRangColonneCalcul(12), 3);
    // The result 0 means that no column links to this table.
    EXPECT_EQ(t.GetRangColonneCalcul(99), 0);

    // The file is emptied first, so the matching bytes can only come from the writer. The record
    // for table 99 must survive the round trip as well.
    dossier.ecrire(fichierCalcul, QByteArray());
    t.EcrireCalculMoyennes(ListeCalculMoy);
    EXPECT_EQ(dossier.lire(fichierCalcul), o.donnees());
}

TEST_F(FichierCalcul, CoefficientCoupeADixCaracteres)
{
    // The writer takes these three values for its header; they are not derived from the list it is
    // given.
    NombreCasCalcul = 1;
    NombreColonnesCalcul = 1;
    CalculMoyActif = false;
    t.EcrireCalculMoyennes({std::make_shared<TCalculMoy>(1, 10, true, "123456789012")});
    Octets o = Entete(1, 1, 0);
    Enregistrement(o, 1, 10, true, "1234567890");
    EXPECT_EQ(dossier.lire(fichierCalcul), o.donnees());
}

TEST_F(FichierCalcul, FichierAbimeSignaleEtLuCommeAbsent)
{
    // The header announces two cases, so a record for case 3 is out of range.
    Octets horsLimites = Entete(2, 1, 1);
    Enregistrement(horsLimites, 1, 10, true, "2");
    Enregistrement(horsLimites, 3, 11, true, "2");
    // Two cases of three columns call for six records and only five follow; 1 + k / 3 numbers
    // their cases 1, 1, 1, 2, 2.
    Octets coupe = Entete(2, 3, 1);
    for (int k = 0; k < 5; ++k)
        Enregistrement(coupe, 1 + k / 3, 10, true, "2");
    const struct
    {
        const char* nom;
        QByteArray octets;
    } cas[] = {{"cas hors limites", horsLimites}, {"enregistrements manquants", coupe},
               {"entête coupée", QByteArray("\x02\x00\x00\x00\x03", 5)}};
    for (const auto& c : cas) {
        messages->Vider();
        // The 9 must survive: the counts read from the header reach the globals only once the
        // whole file has proved valid, even when the header itself is sound.
        NombreCasCalcul = 9;
        dossier.ecrire(fichierCalcul, c.octets);
        EXPECT_FALSE(t.LireCalculMoyennes(ListeCalculMoy)) << c.nom;
        EXPECT_TRUE(ListeCalculMoy.empty()) << c.nom;
        EXPECT_TRUE(ListeCasCalcul.empty()) << c.nom;
        EXPECT_FALSE(CalculMoyActif) << c.nom;
        EXPECT_EQ(NombreCasCalcul, 9) << c.nom;
        ASSERT_EQ(messages->Messages().size(), 1) << c.nom;
        EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
            QStringLiteral("Erreur dans la lecture du fichier de calcul des moyennes (calcul.)")))
            << c.nom;
    }
}

TEST_F(FichierCalcul, EcritureRefuseeSurUnFichierEnUtilisation)
{
    const QByteArray ancien = Entete(0, 0, 0);
    dossier.ecrire(fichierCalcul, ancien);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(fichierCalcul)));
    // Here a refused write throws, whereas EcrireParametresUniversite shows a message and returns.
    // In both cases the old bytes must remain.
    EXPECT_THROW(t.EcrireCalculMoyennes({}), ErreurFichierBase);
    EXPECT_EQ(dossier.lire(fichierCalcul), ancien);
}

TEST_F(FichierCalcul, ParametresUniversite)
{
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.NomDossier = QStringLiteral("Troisièmes");
    t.NomTableau = QStringLiteral("3e A");
    const QString fichier = QStringLiteral("Synth/Doss2parauniv.4");

    // Without a file: the default scales and empty labels.
    t.LibelleValide = QStringLiteral("ancien");
    t.LireParametresUniversite();
    EXPECT_EQ(t.SeuilsGrades1, (std::array<double, 4>{60, 42, 0, -1}));
    EXPECT_EQ(t.SeuilsGrades2, (std::array<double, 4>{60, 54, 48, 0}));
    EXPECT_EQ(t.LibelleValide, QString());

    // The two validation labels come first, then four pairs of threshold and label for each scale.
    // The text has one byte per character, a decimal comma in 2,5 and an empty line for the label
    // of -1.
    const QByteArray contenu = "Valid\xe9\r\nNon valid\xe9\r\n60\r\nTr\xe8s bien\r\n42\r\nBien\r\n2,5\r\nPassable\r\n-1\r\n"
                               "\r\n60\r\nA\r\n54\r\nB\r\n48\r\nC\r\n0\r\nD\r\n";
    dossier.ecrire(fichier, contenu);
    t.LireParametresUniversite();
    EXPECT_EQ(t.LibelleValide, QStringLiteral("Validé"));
    EXPECT_EQ(t.SeuilsGrades1, (std::array<double, 4>{60, 42, 2.5, -1}));
    EXPECT_EQ(t.LibellesGrades1[0], QStringLiteral("Très bien"));
    EXPECT_EQ(t.LibellesGrades2[3], QStringLiteral("D"));
    EXPECT_TRUE(messages->Messages().isEmpty());

    // Emptying the file proves that the writer rebuilds it from the table's fields, down to the
    // decimal comma and the empty label.
    dossier.ecrire(fichier, QByteArray());
    t.EcrireParametresUniversite();
    EXPECT_EQ(dossier.lire(fichier), contenu);

    // A threshold that is no number stops the reading with its message.
    dossier.ecrire(fichier, "V\r\nNV\r\n61\r\nX\r\nbeaucoup\r\nY\r\n");
    t.LireParametresUniversite();
    // Reading restores the defaults first, then replaces them one by one: 61 was read before the
    // error and stays, while the third threshold is back to 0 and not the 2.5 of the previous
    // reading.
    EXPECT_EQ(t.SeuilsGrades1, (std::array<double, 4>{61, 42, 0, -1}));
    EXPECT_EQ(t.LibellesGrades1[0], QStringLiteral("X"));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
        QStringLiteral("Erreur dans la lecture du fichier des paramètres université (parauniv.)  : ")));
}

TEST_F(FichierCalcul, ParametresUniversiteRefusesSurUnFichierEnUtilisation)
{
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.NomDossier = QStringLiteral("Troisièmes");
    t.NomTableau = QStringLiteral("3e A");
    const QString fichier = QStringLiteral("Synth/Doss2parauniv.4");
    dossier.ecrire(fichier, "ancien\r\n");
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(fichier)));
    t.EcrireParametresUniversite();
    EXPECT_EQ(dossier.lire(fichier), QByteArray("ancien\r\n"));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages()[0].texte,
              QStringLiteral("Erreur à l'enregistrement du fichier  des paramètres universités  (parauniv.) "
                             "Le fichier est en lecture seule."));
}

TEST_F(FichierCalcul, GradeUniversitaireDUnEleve)
{
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    // The column written below carries subject id 9, which ties it to this ECTS subject; its cells
    // hold the credits.
    ListeMatieres = {std::make_shared<TMatiere>(9, QStringLiteral("ECTS"), std::array<QString, 5>{},
                                                QStringLiteral("ECTS"), 0, 0, 0, 0, QString())};
    t.NomDossier = QStringLiteral("Troisièmes");
    t.NomTableau = QStringLiteral("3e A");
    t.LireParametresUniversite();
    // The labels are set after the reading, which would otherwise reset them to empty.
    t.LibellesGrades1 = {"A1", "B1", "C1", "D1"};
    t.LibellesGrades2 = {"A2", "B2", "C2", "D2"};
    t.LibelleValide = QStringLiteral("V");
    t.LibelleNonValide = QStringLiteral("NV");
    // The year of this one-period synthesis is period 1; credits are
    // written between blanks.
    EcrireColonne(t, 0, 4, "", {nullptr}, QStringLiteral("9"));
    const int credits = TGrilleTableau::ColonneGrille(1, 4);
    t.SetCellule(credits, TGrilleTableau::LigneEleves, QStringLiteral(" 30 "));
    // The second scale applies, with thresholds 60, 54, 48 and 0: 30 credits reach only the last,
    // hence D2, and 50 reach 48 but not 54, hence C2.
    EXPECT_EQ(GetGradeUniversite(t, 1, 0, 0), QStringLiteral("D2"));
    t.SetCellule(credits, TGrilleTableau::LigneEleves, QStringLiteral(" 50 "));
    EXPECT_EQ(GetGradeUniversite(t, 1, 0, 0), QStringLiteral("C2"));
    // This option switches to the first scale, 60, 42, 0 and -1, where 30 credits fall between 0
    // and 42, hence C1.
    t.OptionsImpression[117] = true;
    t.SetCellule(credits, TGrilleTableau::LigneEleves, QStringLiteral(" 30 "));
    EXPECT_EQ(GetGradeUniversite(t, 1, 0, 0), QStringLiteral("C1"));

    // In period 0 the mark passed as the last argument decides, not the credits. The limit is
    // inclusive: 10 is enough and 9.99 is not.
    EXPECT_EQ(GetGradeUniversite(t, 0, 0, 9.99), QStringLiteral("NV"));
    EXPECT_EQ(GetGradeUniversite(t, 0, 0, 10), QStringLiteral("V"));
    ListeMatieres.clear();
}
