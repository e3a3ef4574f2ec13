// A recap table built from teacher tables of the demonstration set: one
// column per source, each student once, the sources' averages and
// statistics, registered under the name and a star, saved, and read back.
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/jeudemo.h"
#include "commun/octets.h"

#include "base/choixdossiers.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/outils.h"
#include "platform/marqueutilisation.h"
#include "tables/constructionrecap.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

using namespace qv;

namespace {

using qvtest::M;

// Gives each test its own copy of the demonstration set, with the base loaded, the shared tables
// created, teacher 1 current and folder Doss1 listing three tables: "6A" and "6A bis" of class 1,
// "4A" of class 3.
class RecapTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // CheminBase is redirected to the copy before the base is loaded, and the tests build
        // their paths from it, so that what they overwrite is the copy.
        CheminBase = qvtest::CopierJeuDemo(dossier, QString());
        ChargerBase();
        InitialiserParametresDefaut(0);
        CreerTableauxPartages();
        ProfesseurCourant = ChercherParId(ListeProfesseurs, 1);
        // A fatal failure during set-up keeps the test body from running, so the tests can use the
        // teacher without checking again.
        ASSERT_TRUE(ProfesseurCourant);
        // A second table of the class of "6A": the same file under
        // another number and name.
        const QString notes = CheminBase + QStringLiteral("Notes/Doss1/");
        ASSERT_TRUE(QFile::copy(notes + QStringLiteral("tableau.1"), notes + QStringLiteral("tableau.3")));
        qvtest::Octets o;
        // Three 16-bit values and eight zero bytes make a 14-byte header. The test of the failed
        // save skips exactly these bytes when it compares lists, so the two must change together.
        o.u16(3).u16(3).u16(2).zeros(8);
        // Writes one entry with its fields in file order. The number passed as Id is also the
        // extension of the table's file: entry 3 goes with tableau.3, copied above.
        const auto entree = [&](int32_t Id, const char* Nom, uint8_t Genre, int32_t Classe) {
            o.i32(Id).texte(qvtest::Cp(Nom), 25).u8(Genre).i32(Classe).booleen(true).f64(46000.5);
        };
        entree(1, "6A", 0, 1);
        entree(2, "4A", 0, 3);
        entree(3, "6A bis", 0, 1);
        dossier.ecrire(QStringLiteral("Notes/Doss1/table.tab"), o);
    }
    void TearDown() override
    {
        // The teacher and the shared tables are globals, released here before the base class
        // finishes its own clean-up.
        ProfesseurCourant.reset();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    // Returns nothing because ASSERT_TRUE needs a void function. Its failure leaves only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    static void OuvrirSource(TGrilleTableau& Tableau, const QString& Nom)
    {
        ASSERT_TRUE(Tableau.Ouvrir(GetNomDossierCourant(false), Nom, true, CheminBase, false));
    }
};

TEST_F(RecapTest, DeuxSourcesDUneClasseSansDoublon)
{
    TGrilleTableau source;
    ASSERT_NO_FATAL_FAILURE(OuvrirSource(source, QStringLiteral("6A")));
    const int colonnes = ConstruireTableauRecap(*TableauOuvert, *TableauAuxiliaire, QStringLiteral("Bilan"),
        { QStringLiteral("6A"), QStringLiteral("6A bis") });
    EXPECT_EQ(colonnes, 2);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join(u'|').toStdString();

    // Both sources belong to class 1, so the expected number is that of the class counted once.
    // Without merging, the recap would hold each student twice.
    int eleves = 0;
    for (const auto& e : ListeEleves)
        eleves += e->ClasseId == 1 ? 1 : 0;
    ASSERT_GT(eleves, 0);
    EXPECT_EQ(TableauOuvert->GetNombreEleves(), eleves);

    // Registered under the name and a star, and written.
    ASSERT_TRUE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
    // Read back into a separate grid, so that the checks below bear on the saved file and not on
    // what TableauOuvert holds in memory.
    TGrilleTableau recap;
    ASSERT_TRUE(
        recap.Ouvrir(GetNomDossierCourant(false), QStringLiteral("Bilan*"), true, CheminBase, false));
    EXPECT_EQ(recap.GetTypeTableau(), TypeTableau::Recapitulatif);
    EXPECT_EQ(recap.GetNombreLignesEleves(), eleves);
    EXPECT_EQ(recap.GetLargeurFichier(), 2);
    EXPECT_EQ(recap.GetNombreDecimales(), 1);
    EXPECT_EQ(recap.GetNombrePeriodes(), source.GetNombrePeriodes());
    // A set drops repeated numbers: if a student appeared on two rows, it would be smaller than
    // the number of rows.
    std::set<int> ids;
    for (int e = 0; e < recap.GetNombreLignesEleves(); ++e)
        ids.insert(recap.GetIdEleve(e));
    EXPECT_EQ(static_cast<int>(ids.size()), eleves);

    // The bound is included: the block after the last period is filled like the others and is
    // checked too.
    for (int p = 0; p <= recap.GetNombrePeriodes(); ++p) {
        EXPECT_EQ(recap.GetCellule(TGrilleTableau::ColonneGrille(p, 0), 0), QStringLiteral("6A")) << p;
        EXPECT_EQ(recap.GetCellule(TGrilleTableau::ColonneGrille(p, 1), 0), QStringLiteral("6A bis")) << p;
        EXPECT_EQ(recap.GetCellule(TGrilleTableau::ColonneGrille(p, 0), 1), QStringLiteral("1"));
        EXPECT_EQ(recap.GetCoefficient(p, 1), QStringLiteral("1"));
        // The source's overall statistics.
        EXPECT_EQ(recap.GetMoyenneColonne(p, 1), source.GetMoyenneColonne(p, M + 1)) << p;
    }
    // The import link names the source's folder and table.
    EXPECT_EQ(recap.GetIdDossierLien(0, 0), 1);
    // Column 1 comes from "6A bis", which is entry 3 of the list.
    EXPECT_EQ(recap.GetIdTableauLien(1, 0), 3);
    EXPECT_EQ(recap.GetNomPeriode(0), source.GetNomPeriode(0));

    // Each student's cell is his average in the source, found by his row key.
    int comparees = 0;
    for (int e = 0; e < recap.GetNombreLignesEleves(); ++e) {
        // The row is looked up by student number because the same student need not be on the same
        // row in both tables.
        const int s = source.ChercherLigneEleve(recap.GetIdEleve(e));
        ASSERT_GE(s, 0);
        for (int p = 0; p <= recap.GetNombrePeriodes(); ++p) {
            EXPECT_EQ(recap.GetNote(p, 0, e), source.GetMoyenneEleve(p, s)) << e << " " << p;
            // Counts the averages that are not empty. Otherwise the comparison could succeed on
            // empty cells alone.
            comparees += source.GetMoyenneEleve(p, s).isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(comparees, 0);

    // Opened, the recap computes its own averages from its columns: two
    // equal sources give the source's average back.
    recap.CalculerTout();
    int calculees = 0;
    for (int e = 0; e < recap.GetNombreLignesEleves(); ++e) {
        const int s = source.ChercherLigneEleve(recap.GetIdEleve(e));
        const double attendu = ConvertirEnReel(source.GetMoyenneEleve(0, s));
        // ConvertirEnReel gives -1 when there is no usable average, and such students are left
        // out. The count checked after the loop makes sure that some remain.
        if (attendu == -1)
            continue;
        // Two equal marks with coefficient 1 average to the same value, but the recap keeps one
        // decimal. Rounding moves a value by up to 0.05, for example 12.34 to 12.3, and the margin
        // adds a little for floating point.
        EXPECT_NEAR(ConvertirEnReel(recap.GetMoyenneEleve(0, e)), attendu, 0.051) << e;
        ++calculees;
    }
    EXPECT_GT(calculees, 0);

    // The sources are left free for every workstation.
    EXPECT_FALSE(EstMarqueUtilisation(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
    // A second recap of that name is refused.
    EXPECT_FALSE(ValiderNomTableau(4, 1, QStringLiteral("Bilan"), true, false));
    // The name is submitted without its star, yet it clashes with the registered "Bilan*", and the
    // message shows the starred form.
    EXPECT_EQ(messages->Textes().last(), QStringLiteral("Le tableau récapitulatif Bilan* existe déjà..."));
}

TEST_F(RecapTest, LesSourcesNeSontPasReecrites)
{
    // A source with settings of its own: the deleted students hidden and
    // the comment check on. Its file is left byte for byte.
    const QString chemin = CheminBase + QStringLiteral("Notes/Doss1/tableau.1");
    {
        TGrilleTableau source;
        ASSERT_NO_FATAL_FAILURE(OuvrirSource(source, QStringLiteral("6A")));
        source.MasquerElevesSupprimes = true;
        source.ControleAppreciations = true;
        ASSERT_TRUE(source.Enregistrer());
        // The mark is removed by hand: a source still marked as in use would be skipped by the
        // build, which would then give one column instead of two.
        OterMarqueUtilisation(source.Chemin);
    }
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // Taken after the settings were saved, so it is the file exactly as the build will find it.
    const QByteArray avant = fichier.readAll();
    fichier.close();

    ASSERT_EQ(ConstruireTableauRecap(*TableauOuvert, *TableauAuxiliaire, QStringLiteral("Bilan"),
                  { QStringLiteral("6A"), QStringLiteral("4A") }),
        2);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), avant);
    fichier.close();
    TGrilleTableau relue;
    // Opened again to check that both settings can still be read from the file, beyond its bytes
    // being equal.
    ASSERT_NO_FATAL_FAILURE(OuvrirSource(relue, QStringLiteral("6A")));
    EXPECT_TRUE(relue.MasquerElevesSupprimes);
    EXPECT_TRUE(relue.ControleAppreciations);
    EXPECT_FALSE(EstMarqueUtilisation(chemin));
}

TEST_F(RecapTest, SourceOccupeeOuEndommageeSautee)
{
    const QString notes = CheminBase + QStringLiteral("Notes/Doss1/");
    // Two of the three sources are made unusable in different ways: "4A" carries a mark of use,
    // and the file of "6A bis" is replaced by a few bytes. Only "6A" is left, hence one column.
    ASSERT_TRUE(PoserMarqueUtilisation(notes + QStringLiteral("tableau.2")));
    dossier.ecrire(QStringLiteral("Notes/Doss1/tableau.3"), QByteArray("61\r\n26\r\n"));
    const int colonnes = ConstruireTableauRecap(*TableauOuvert, *TableauAuxiliaire, QStringLiteral("Bilan"),
        { QStringLiteral("4A"), QStringLiteral("6A bis"), QStringLiteral("6A") });
    EXPECT_EQ(colonnes, 1);
    const QStringList textes = messages->Textes();
    // The messages follow the order in which the sources were requested, the busy one before the
    // damaged one.
    EXPECT_EQ(textes.first(), QStringLiteral("Le Tableau 4A est ouvert sur un autre poste."));
    EXPECT_EQ(textes.last(), QStringLiteral("Le Tableau 6A bis est endommagé."));
    TGrilleTableau recap;
    ASSERT_TRUE(
        recap.Ouvrir(GetNomDossierCourant(false), QStringLiteral("Bilan*"), true, CheminBase, false));
    // The remaining source takes column 0 although it was third in the request: skipped sources
    // leave no gap.
    EXPECT_EQ(recap.GetCellule(TGrilleTableau::ColonneGrille(0, 0), 0), QStringLiteral("6A"));
    // The table in use keeps its mark; the damaged file is not written over.
    EXPECT_TRUE(EstMarqueUtilisation(notes + QStringLiteral("tableau.2")));
    QFile endommage(notes + QStringLiteral("tableau.3"));
    ASSERT_TRUE(endommage.open(QIODevice::ReadOnly));
    EXPECT_EQ(endommage.readAll(), QByteArray("61\r\n26\r\n"));
}

TEST_F(RecapTest, SansSourceRienNEstEnregistre)
{
    ASSERT_TRUE(PoserMarqueUtilisation(CheminBase + QStringLiteral("Notes/Doss1/tableau.1")));
    // With its only source in use, the build returns 0 and does not register the name. This is
    // distinct from the -1 of a recap that could not be written.
    EXPECT_EQ(ConstruireTableauRecap(
                  *TableauOuvert, *TableauAuxiliaire, QStringLiteral("Bilan"), { QStringLiteral("6A") }),
        0);
    EXPECT_FALSE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
}

TEST_F(RecapTest, UnRecapQuiNePeutEtreEcritQuitteLaListe)
{
    const QString liste = CheminBase + QStringLiteral("Notes/Doss1/table.tab");
    QFile fichier(liste);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The list before the build, as the reference for its state after the failed save.
    const QByteArray avant = fichier.readAll();
    fichier.close();
    {
        // The lists go through, the recap's own file (many times longer) does not.
        qvtest::EcritureRefusee disque([](const QString&, unsigned long Taille) { return Taille > 4096; }, ENOSPC);
        // The threshold lets the short list file be written while the recap's file is refused for
        // lack of space. The build must then return -1 and take the new name off the list again.
        // The refusal ends with this block, before the list is read back.
        EXPECT_EQ(ConstruireTableauRecap(*TableauOuvert, *TableauAuxiliaire, QStringLiteral("Bilan"),
                                         { QStringLiteral("6A") }),
                  -1);
    }
    EXPECT_FALSE(ExisteNomTableau(QStringLiteral("Bilan*"), 1, false));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The first 14 bytes are the header written in SetUp and are left out of the comparison; from
    // there on, the content has to match to the last byte.
    EXPECT_EQ(fichier.readAll().mid(14), avant.mid(14)) << "the entries of the list as they were";
    fichier.close();
    ASSERT_FALSE(messages->Textes().isEmpty());
    EXPECT_TRUE(messages->Textes().last().startsWith(
        QStringLiteral("Erreur pendant l'enregistrement du tableau Bilan* dans le dossier ")))
        << messages->Textes().join(u'|').toStdString();
}

// Needs no fixture, as both functions work on their arguments alone here: a list built in memory,
// then plain values.
TEST(RecapSources, SansRecapNiDossierRefuse)
{
    const ListeBase<TListTableaux> liste {
        std::make_shared<TListTableaux>(1, QStringLiteral("6A"), TypeTableau::Professeur, 1, true, 0.0),
        std::make_shared<TListTableaux>(
            2, QStringLiteral("Bilan*"), TypeTableau::Recapitulatif, 0, true, 0.0),
        std::make_shared<TListTableaux>(3, QStringLiteral("3A"), TypeTableau::SyntheseClasse, 2, true, 0.0),
    };
    // The recap "Bilan*" is dropped, so a recap is not offered as a source for another one. The
    // other names keep the order of the list.
    EXPECT_EQ(TableauxSourcesRecap(liste), QStringList({ QStringLiteral("6A"), QStringLiteral("3A") }));
    // The optional predicate tells which tables to refuse, not which to keep: it is true for "3A",
    // which disappears.
    EXPECT_EQ(TableauxSourcesRecap(
                  liste, [](const TListTableaux& t) { return t.Genre == TypeTableau::SyntheseClasse; }),
        QStringList({ QStringLiteral("6A") }));

    EXPECT_TRUE(ValidationRecapPossible(true, true, 1));
    // The count is 2 in the two cases with a false flag, so the refusal can only come from the
    // flag. With both flags true, one source is enough and zero is not.
    EXPECT_FALSE(ValidationRecapPossible(false, true, 2));
    EXPECT_FALSE(ValidationRecapPossible(true, false, 2));
    EXPECT_FALSE(ValidationRecapPossible(true, true, 0));
}

} // namespace
