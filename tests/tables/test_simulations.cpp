/*
 * Checks how simulation models are read from simul.qv into the global qv::ListeSimulations, how a
 * model then fills a simulation period of a TGrilleTableau, and how a grid drops a column. Reading
 * tests write an XML file into the test folder, load it and inspect the list with its companion
 * globals. Filling tests put a model straight into the list, prepare a grid and compare its cells
 * after RemplirPeriodeSimulation. Removal tests need no model and look only at the grid. The
 * fixtures share one base, whose teardown resets the globals so that no models pass from one test
 * to the next.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/octets.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/simulations.h"
#include "tables/dimensionstableau.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using qv::TGrilleTableau;
using qv::TypeTableau;
using qvtest::Cp;

namespace {

using qvtest::M;

// Holds the state common to all groups: subjects 3, 5, 7 and 9, and a column limit equal to M, the
// width that the grid offsets and mark strings below also rely on.
class SimulationsTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first so that it cannot overwrite the options set below.
        BaseTest::SetUp();
        qv::Options.NombreMaxColonnes = M;
        qv::Options.LibellesMatieres = false;
        for (int id : { 3, 5, 7, 9 })
            qv::ListeMatieres.push_back(std::make_shared<qv::TMatiere>(id, QStringLiteral("MAT%1").arg(id),
                std::array<QString, 5> {}, QString(), 0, 0, 0, 0, QString()));
    }
    void TearDown() override
    {
        // These globals outlive the test object. A list left behind would be kept by a later
        // ChargerSimulations(false), and the flag and last number would leak into other checks.
        qv::ListeSimulations.reset();
        qv::SimulationsChargees = false;
        qv::DernierNumeroSimulation = 0;
        BaseTest::TearDown();
    }

    // Uses the same file name each time, so a loop over cases replaces the previous content. The
    // text passes through Cp; tests that need exact bytes call dossier.ecrire themselves.
    void EcrireModeles(const char* Xml) const { dossier.ecrire(QStringLiteral("simul.qv"), Cp(Xml)); }
};

// ---- Reading the models file -------------------------------------------------

TEST_F(SimulationsTest, LitUnFichierValideEtTrieParNom)
{
    // 300 digits, more than the 255 characters the reader keeps. This coefficient belongs to the
    // first model of the file, which sorting puts second in the list.
    const std::string coefLong(300, '1');
    const std::string xml = std::string(R"(<?xml version="1.0" encoding="windows-1252"?>
<!-- modèles du collège -->
<simulations>
  <dernum dernum="12"/>
  <autre num="99"/>
  <simul num="7" nom="Fin d'année" blnotes="1">
    <matcoef><val coef=")") + coefLong + R"(" num="9"/></matcoef>
  </simul>
  <simul num="4" nom="élan" blnotes="false">
    <notes>
      <int val="0" libelle="ignoré" blsel="0" num="0"/>
      <int val="8" libelle="Insuffisant" blsel="True" num="1"/>
      <int val="12.5" libelle="Moyen" blsel="FALSE" num="2"/>
    </notes>
    texte à sauter
    <matcoef>
      <val coef="2,5" num="3"/>
      <autre coef="9" num="9"/>
      <val coef="M" num="5"/>
    </matcoef>
  </simul>
</simulations>
)";
    EcrireModeles(xml.c_str());

    qv::ChargerSimulations(true);

    ASSERT_TRUE(qv::ListeSimulations);
    EXPECT_TRUE(qv::SimulationsChargees);
    // The number comes from the dernum element: it is 12 although the highest model number is 7
    // and the unknown element carries 99.
    EXPECT_EQ(qv::DernierNumeroSimulation, 12);
    const auto& liste = *qv::ListeSimulations;
    ASSERT_EQ(liste.size(), 2u);
    // Names compare without case or accents: "élan" before "Fin".
    const qv::TSimulation& elan = liste[0];
    EXPECT_EQ(elan.Nom, QStringLiteral("élan"));
    EXPECT_EQ(elan.Numero, 4);
    EXPECT_FALSE(elan.NotesInchangees);
    // Two entries out of three children: the autre element is skipped, while subject 5 is kept
    // although its coefficient "M" is no number.
    ASSERT_EQ(elan.Matieres.size(), 2u);
    EXPECT_EQ(elan.Matieres[0].MatiereId, 3);
    EXPECT_EQ(elan.Matieres[0].Coef, QStringLiteral("2,5"));
    EXPECT_EQ(elan.Matieres[1].MatiereId, 5);
    ASSERT_TRUE(elan.Intervalles[1]);
    EXPECT_EQ(elan.Intervalles[1]->Borne, 8);
    EXPECT_EQ(elan.Intervalles[1]->Libelle, QStringLiteral("Insuffisant"));
    // Booleans are read without regard to case, here "True" and "FALSE", and blnotes accepts "1"
    // as well as "false".
    EXPECT_TRUE(elan.Intervalles[1]->Selection);
    EXPECT_EQ(elan.Intervalles[1]->Numero, 1);
    // "12.5" gives 0 rather than 12: the text is not cut at the decimal point, and the interval
    // still takes its slot.
    ASSERT_TRUE(elan.Intervalles[2]);
    EXPECT_EQ(elan.Intervalles[2]->Borne, 0); // a bound is read as an integer
    EXPECT_FALSE(elan.Intervalles[2]->Selection);
    EXPECT_FALSE(elan.Intervalles[3]);

    const qv::TSimulation& fin = liste[1];
    EXPECT_EQ(fin.Nom, QStringLiteral("Fin d'année"));
    EXPECT_TRUE(fin.NotesInchangees);
    ASSERT_EQ(fin.Matieres.size(), 1u);
    EXPECT_EQ(fin.Matieres[0].Coef.size(), 255);
    // A model without a notes element is valid and has no interval in any slot.
    for (const auto& slot : fin.Intervalles)
        EXPECT_FALSE(slot);
}

// All twelve elements carry num="0", so the slot can only come from the element's position: the
// eleventh, L10, lands in slot 10.
TEST_F(SimulationsTest, UnIntervalleAuDelaDuOnziemeEstIgnore)
{
    std::string xml = R"(<simulations><simul num="1" nom="Onze" blnotes="0"><notes>)";
    for (int i = 0; i < 11; ++i)
        xml += "<int val=\"" + std::to_string(i) + "\" libelle=\"L" + std::to_string(i) + "\" blsel=\"0\" num=\"0\"/>";
    // Never read: its Boolean would end the reading.
    xml += R"(<int val="99" libelle="L11" blsel="peut-etre" num="0"/></notes></simul></simulations>)";
    EcrireModeles(xml.c_str());

    QString erreur;
    EXPECT_TRUE(qv::LireSimulations(dossier.fichier("simul.qv"), erreur)) << erreur.toStdString();
    ASSERT_EQ(qv::ListeSimulations->size(), 1u);
    const auto& intervalles = qv::ListeSimulations->front().Intervalles;
    ASSERT_TRUE(intervalles[10]);
    EXPECT_EQ(intervalles[10]->Libelle, QStringLiteral("L10"));
}

// Model A stands before the fault and C after it. A bad attribute stops the reading with A already
// stored and C not reached, which leaves 1. Malformed XML leaves 0 even though A precedes the
// fault, because the text must parse as a whole before any model is kept.
TEST_F(SimulationsTest, UneErreurArreteLaLectureEtGardeLesModelesLus)
{
    struct Cas
    {
        const char* nom;
        const char* deuxieme;
        size_t gardes;
    };
    const Cas cas[] = {
        { "blnotes absent", R"(<simul num="2" nom="B"/>)", 1 },
        { "blnotes illisible", R"(<simul num="2" nom="B" blnotes="oui"/>)", 1 },
        { "intervalle illisible",
            R"(<simul num="2" nom="B" blnotes="1"><notes><int val="8" libelle="x" num="1"/></notes></simul>)", 1 },
        { "xml mal formé", R"(<simul num="2" nom="B" blnotes="1">)", 0 },
    };
    for (const Cas& c : cas) {
        const std::string xml = std::string(R"(<simulations><simul num="1" nom="A" blnotes="0"/>)") + c.deuxieme
            + R"(<simul num="3" nom="C" blnotes="0"/></simulations>)";
        EcrireModeles(xml.c_str());
        QString erreur;
        EXPECT_FALSE(qv::LireSimulations(dossier.fichier("simul.qv"), erreur)) << c.nom;
        EXPECT_FALSE(erreur.isEmpty()) << c.nom;
        // A failed read must still leave a list; the assertion stops the test otherwise, since the
        // next line dereferences it.
        ASSERT_TRUE(qv::ListeSimulations) << c.nom;
        EXPECT_EQ(qv::ListeSimulations->size(), c.gardes) << c.nom;
    }
}

// The root is level 1 and the loops add profondeur - 1 nested elements: 31 for the deepest
// accepted file, 32 for the first refused one. A refused file loses even the valid model placed
// before the chain.
TEST_F(SimulationsTest, UnFichierTropProfondEstRefuseAvantDEtreConstruit)
{
    // A model, then a chain of elements down to the depth; 100,000 levels
    // took 45 s to build.
    const std::string modele = R"(<simul num="1" nom="A" blnotes="0"/>)";
    for (const int profondeur : {32, 33, 100000}) {
        std::string xml = "<simulations>" + modele;
        for (int k = 1; k < profondeur; ++k)
            xml += "<x>";
        for (int k = 1; k < profondeur; ++k)
            xml += "</x>";
        EcrireModeles((xml + "</simulations>").c_str());
        QString erreur;
        const bool admis = profondeur <= 32;
        EXPECT_EQ(qv::LireSimulations(dossier.fichier("simul.qv"), erreur), admis) << profondeur;
        ASSERT_TRUE(qv::ListeSimulations);
        EXPECT_EQ(qv::ListeSimulations->size(), admis ? 1u : 0u) << profondeur;
        if (!admis) {
            // The column is that of the closing bracket of the 32nd x, the element at level 33: 13
            // characters for the root tag, the model's length, then 3 for each x. It is the same
            // for 33 and 100,000 levels, so reading stops at that tag.
            EXPECT_EQ(erreur, QStringLiteral("Erreur XML ligne 1, colonne %1 : les éléments sont imbriqués sur plus "
                                             "de 32 niveaux")
                                  .arg(13 + modele.size() + 3 * 32))
                << profondeur;
        }
    }
}

TEST_F(SimulationsTest, FichierAbsentOuMarqueNeLitRienEtVideLaListe)
{
    // One model is loaded first, so that the later checks show a list being emptied and not one
    // that was never filled.
    EcrireModeles(R"(<simulations><simul num="1" nom="A" blnotes="0"/></simulations>)");
    qv::ChargerSimulations(true);
    ASSERT_EQ(qv::ListeSimulations->size(), 1u);

    ASSERT_TRUE(qv::PoserMarqueUtilisation(dossier.fichier("simul.qv")));
    ASSERT_TRUE(qv::EstMarqueUtilisation(dossier.fichier("simul.qv")));
    QString erreur;
    // False with an empty error text means that there was nothing to read. A faulty file also
    // returns false but fills the text.
    EXPECT_FALSE(qv::LireSimulations(dossier.fichier("simul.qv"), erreur));
    EXPECT_TRUE(qv::ListeSimulations->empty());
    EXPECT_TRUE(erreur.isEmpty());

    qv::ChargerSimulations(true);
    // The list exists and is empty, unlike the unset list that LibererSimulations leaves.
    ASSERT_TRUE(qv::ListeSimulations);
    EXPECT_TRUE(qv::ListeSimulations->empty());

    EXPECT_FALSE(qv::LireSimulations(dossier.fichier("absent.qv"), erreur));
    EXPECT_TRUE(qv::ListeSimulations->empty());
}

TEST_F(SimulationsTest, NomDeFichierSansCasseEtEncodageDuFichier)
{
    // Without a declaration the file is UTF-8; a Latin-1 declaration reads
    // with the data set's code page, whose 0x80 is the euro sign.
    dossier.ecrire(QStringLiteral("SIMUL.QV"),
        QByteArray(R"(<simulations><simul num="1" nom="Élève" blnotes="0"/></simulations>)"));
    qv::ChargerSimulations(true);
    ASSERT_EQ(qv::ListeSimulations->size(), 1u);
    EXPECT_EQ(qv::ListeSimulations->front().Nom, QStringLiteral("Élève"));

    // The accented letters are given as bytes so that this source's own encoding plays no part. A
    // hexadecimal escape runs until a character that is no hexadecimal digit, here "l", "v" and
    // the quote; a letter from a to f in that place would change the byte.
    dossier.ecrire(QStringLiteral("SIMUL.QV"),
        QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>"
                   "<simulations><simul num='1' nom='\xC9l\xE8ve \x80' blnotes='0'/></simulations>"));
    qv::ChargerSimulations(true);
    ASSERT_EQ(qv::ListeSimulations->size(), 1u);
    EXPECT_EQ(qv::ListeSimulations->front().Nom, QStringLiteral("Élève €"));
}

// The model's name is an entity pointing at a file whose content holds the word "secret". The
// return value is not checked, because refusing the document and giving an empty name both satisfy
// the test.
TEST_F(SimulationsTest, UneEntiteExterneNEstJamaisLue)
{
    dossier.ecrire(QStringLiteral("secret.txt"), QByteArray("contenu secret"));
    const QString xml = QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE simulations [<!ENTITY s SYSTEM "file://%1">]>
<simulations><simul num="1" nom="&s;" blnotes="0"/></simulations>)")
                            .arg(dossier.fichier("secret.txt"));
    dossier.ecrire(QStringLiteral("simul.qv"), xml.toUtf8());
    QString erreur;
    qv::LireSimulations(dossier.fichier("simul.qv"), erreur);
    for (const auto& modele : *qv::ListeSimulations)
        EXPECT_FALSE(modele.Nom.contains(QStringLiteral("secret")));
}

// ChargerSimulations(false) keeps the list but sets the flag to false, and LibererSimulations
// drops the list only while the flag is true. Hence the second load with true before the release
// that takes effect.
TEST_F(SimulationsTest, ChargerSansModelesEtLiberer)
{
    EcrireModeles(R"(<simulations><simul num="1" nom="A" blnotes="0"/></simulations>)");
    qv::ChargerSimulations(true);
    qv::ChargerSimulations(false); // a loaded list is kept
    ASSERT_TRUE(qv::ListeSimulations);
    EXPECT_EQ(qv::ListeSimulations->size(), 1u);
    EXPECT_FALSE(qv::SimulationsChargees);
    qv::LibererSimulations(); // not loaded by the last call: kept
    EXPECT_TRUE(qv::ListeSimulations);

    qv::ChargerSimulations(true);
    qv::LibererSimulations();
    EXPECT_FALSE(qv::ListeSimulations);
    EXPECT_FALSE(qv::SimulationsChargees);
}

// ---- Filling a simulation period ---------------------------------------------

// A class synthesis with periods 0 and 1 normal, 2 a simulation of model 4
// from period 0, and the year block 3. Period 0's subjects: 3, 5, 3.
constexpr int Simulation = 2;

// Provides a grid ready for RemplirPeriodeSimulation. The members are public because one test
// reaches them from lambdas through a RemplirTest reference: a test body belongs to a derived
// class, and C++ does not let it use protected members through a reference to the base.
class RemplirTest : public SimulationsTest
{
public:
    void SetUp() override
    {
        SimulationsTest::SetUp();
        Preparer();
    }

    // Rebuilds the whole grid, so tests with several cases call it before each one; otherwise a
    // case would start from the columns and marks that the previous one rewrote.
    void Preparer()
    {
        t.Reinitialiser();
        t.SetTypeTableau(TypeTableau::SyntheseClasse);
        t.SetNombrePeriodes(3);
        t.SetNombreSimulations(1);
        t.SetTypePeriode(Simulation, 2);
        // This cell ties the period to its model and source, written as model number, slash,
        // source index. Later tests replace it with "/0", which names no model, and "4/9", whose
        // source is not a normal period.
        t.SetCellule(TGrilleTableau::DebutBloc(Simulation) + M + 6, 10, QStringLiteral("4/0"));
        t.SetNombreLignesEleves(4);
        const char* matieres[] = { "3", "5", "3" };
        for (int c = 0; c < 3; ++c) {
            // Row 0 holds the subject number as text. Columns 0 and 2 share subject 3, so a
            // student can have two candidate marks for it.
            Ecrire(0, c, 0, matieres[c]);
            Ecrire(0, c, 2, "1");
        }
        const char* notes[4][3] = {
            { "  7.5", "12", "" },
            { "8", "Abs", "" },
            { "X", "", "19,99" }, // "X" is no mark: the next maths column gives it
            { "20", "", "" },
        };
        for (int e = 0; e < 4; ++e)
            for (int c = 0; c < 3; ++c)
                Ecrire(0, c, TGrilleTableau::LigneEleves + e, notes[e][c]);
        // The simulation holds a subject the model lacks, then subject 5.
        Ecrire(Simulation, 0, 0, "9");
        Ecrire(Simulation, 0, 2, "1");
        // This mark belongs to subject 9 and must disappear with that column, not slide into
        // another subject.
        Ecrire(Simulation, 0, TGrilleTableau::LigneEleves, "15");
        Ecrire(Simulation, 1, 0, "5");
        Ecrire(Simulation, 1, 2, "1");
        // Old text for the two students who have no mark for subject 5 in period 0, to show that
        // the filling leaves such cells alone.
        Ecrire(Simulation, 1, TGrilleTableau::LigneEleves + 2, "ancien");
        Ecrire(Simulation, 1, TGrilleTableau::LigneEleves + 3, "ancien");
    }

    void ListeAvecModele(bool Avec)
    {
        if (Avec)
            qv::ListeSimulations.emplace(1, Modele(4, true));
        else
            qv::ListeSimulations.reset();
    }

    void Ecrire(int Periode, int Colonne, int Row, const char* Texte)
    {
        t.SetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row, QString::fromUtf8(Texte));
    }
    QString Lire(int Periode, int Colonne, int Row) const
    {
        return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
    }
    // Rows 0..2 and the student cells of the first columns of a period.
    QStringList Colonnes(int Periode, int Nombre) const
    {
        QStringList cellules;
        for (int c = 0; c < Nombre; ++c)
            for (int row = 0; row < TGrilleTableau::LigneEleves + 4; ++row)
                cellules << Lire(Periode, c, row);
        return cellules;
    }

    // Bounds 8, 12, 16 and 20 in slots 1 to 4; slot 0 is never used.
    static qv::TSimulation Modele(int Numero, bool AvecIntervalles)
    {
        qv::TSimulation modele;
        modele.Numero = Numero;
        modele.Matieres = { { 3, QStringLiteral("2") }, { 5, QStringLiteral("3") } };
        if (AvecIntervalles) {
            // The bound 100 lies above every mark in the grid, so a filling that looked at slot 0
            // would show "jamais".
            modele.Intervalles[0] = qv::Tintervalle { 0, 100, QStringLiteral("jamais"), false };
            const char* libelles[] = { "D", "C", "B", "A" };
            // Labels start at index 0 and slots at 1, hence k - 1: slot 1 gets bound 8 and "D",
            // slot 4 gets bound 20 and "A".
            for (int k = 1; k <= 4; ++k)
                modele.Intervalles[static_cast<size_t>(k)]
                    = qv::Tintervalle { uint8_t(k), 4.0 * (k + 1), QString::fromUtf8(libelles[k - 1]), false };
        }
        return modele;
    }

    TGrilleTableau t;
};

TEST_F(RemplirTest, ColonnesDuModeleEtNotesConverties)
{
    qv::ListeSimulations.emplace();
    // Comes first in the list with subject 7 alone, so choosing a model by position instead of by
    // number would give the wrong columns.
    qv::TSimulation autre = Modele(5, true);
    autre.Matieres = { { 7, QStringLiteral("1") } };
    qv::ListeSimulations->push_back(autre); // another number: not applied
    qv::ListeSimulations->push_back(Modele(4, true));
    // Takes the three used columns and a free one, so that a write to the source period would show
    // even just past its end.
    const QStringList periode0 = Colonnes(0, 4);

    qv::RemplirPeriodeSimulation(t, Simulation);

    // Subject 9 is gone with its marks; subject 3, missing, was appended.
    EXPECT_EQ(t.GetNombreColonnes(Simulation, true), 2);
    // Subject 5 moved from column 1 to 0 when subject 9 was removed. Columns already present keep
    // their place ahead of the added ones, although the model lists 3 before 5.
    EXPECT_EQ(Lire(Simulation, 0, 0), QStringLiteral("5"));
    EXPECT_EQ(Lire(Simulation, 1, 0), QStringLiteral("3"));
    EXPECT_EQ(t.GetCoefficient(Simulation, 0), QStringLiteral("3"));
    EXPECT_EQ(t.GetCoefficient(Simulation, 1), QStringLiteral("2"));
    EXPECT_EQ(t.GetCoefficient(1, 0), QString()); // one period only
    // A mark takes the label of the first slot, from 1 up, whose bound is greater than it, so a
    // mark equal to a bound falls in the next slot: 7.5 gives D, 8 gives C, 12 gives B and 19,99
    // gives A. No bound exceeds 20, so that mark is copied.
    const char* attendu[4][2] = {
        { "B", "D" }, // 12 is the lower bound of slot 3; 7.5 below 8
        { "Abs", "C" }, // a text that is no number is copied
        { "ancien", "A" }, // no source mark for 5 keeps the cell; 19,99 with a comma
        { "ancien", "20" }, // 20 is above every bound
    };
    for (int e = 0; e < 4; ++e)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(Lire(Simulation, c, TGrilleTableau::LigneEleves + e), QString::fromUtf8(attendu[e][c]))
                << "élève " << e << " colonne " << c;
    EXPECT_EQ(Colonnes(0, 4), periode0);
}

TEST_F(RemplirTest, NotesCopieesSansConversion)
{
    // Either condition alone prevents conversion: the first case has intervals but asks for
    // unchanged marks, the second allows conversion but has no intervals. The leading blanks and
    // the decimal comma survive because the text itself is copied.
    struct Cas
    {
        const char* nom;
        bool intervalles;
        bool inchangees;
    };
    for (const Cas& c : { Cas { "notes inchangées", true, true }, Cas { "sans intervalles", false, false } }) {
        Preparer();
        qv::TSimulation modele = Modele(4, c.intervalles);
        modele.NotesInchangees = c.inchangees;
        qv::ListeSimulations.emplace(1, modele);
        qv::RemplirPeriodeSimulation(t, Simulation);
        EXPECT_EQ(Lire(Simulation, 1, TGrilleTableau::LigneEleves), QStringLiteral("  7.5")) << c.nom;
        EXPECT_EQ(Lire(Simulation, 1, TGrilleTableau::LigneEleves + 2), QStringLiteral("19,99")) << c.nom;
    }
}

TEST_F(RemplirTest, RienSansSimulationModeleOuListe)
{
    struct Cas
    {
        const char* nom;
        std::function<void(RemplirTest&)> preparer;
        int periode;
    };
    // Each case takes away one thing the filling needs and leaves the others: the list, a period
    // of the simulation type, or the model number in the period's cell.
    const Cas cas[] = {
        { "pas de liste", [](RemplirTest& f) { f.ListeAvecModele(false); }, Simulation },
        { "période normale", [](RemplirTest& f) { f.ListeAvecModele(true); }, 1 },
        { "sans modèle",
            [](RemplirTest& f) {
                f.ListeAvecModele(true);
                f.t.SetCellule(TGrilleTableau::DebutBloc(Simulation) + M + 6, 10, QStringLiteral("/0"));
            },
            Simulation },
    };
    for (const Cas& c : cas) {
        Preparer();
        // Must follow Preparer, which would otherwise write "4/0" over the cell changed by the
        // last case.
        c.preparer(*this);
        // Period 1 is part of the snapshot because the second case passes it as the period to
        // fill.
        const QStringList avant = Colonnes(Simulation, 3) + Colonnes(1, 3);
        qv::RemplirPeriodeSimulation(t, c.periode);
        EXPECT_EQ(Colonnes(Simulation, 3) + Colonnes(1, 3), avant) << c.nom;
    }
}

TEST_F(RemplirTest, LAnneeSourceEstCalculeeDAbord)
{
    // A source that is no normal period means the year.
    t.SetCellule(TGrilleTableau::DebutBloc(Simulation) + M + 6, 10, QStringLiteral("4/9"));
    // The year block comes after the last period, so its index equals the number of periods, here
    // 3.
    const int annee = t.GetNombrePeriodes();
    ASSERT_EQ(t.GetSourceSimulation(Simulation), annee);
    // Without intervals the marks are copied as they are, so the simulation's cell can be compared
    // directly with the year's.
    qv::TSimulation modele = Modele(4, false);
    qv::ListeSimulations.emplace(1, modele);
    // The year must still be empty at this point, or the final checks could not show that the
    // filling computed it before copying.
    ASSERT_TRUE(Lire(annee, 0, TGrilleTableau::LigneEleves).isEmpty());

    qv::RemplirPeriodeSimulation(t, Simulation);

    const QString noteAnnee = Lire(annee, 0, TGrilleTableau::LigneEleves);
    EXPECT_FALSE(noteAnnee.isEmpty());
    EXPECT_EQ(Lire(Simulation, 1, TGrilleTableau::LigneEleves), noteAnnee);
}

// ---- Removing a column ---------------------------------------------------------

class SuppressionTest : public SimulationsTest
{
protected:
    static QString Lire(const TGrilleTableau& t, int Periode, int Colonne, int Row)
    {
        return t.GetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row);
    }
    static void Ecrire(TGrilleTableau& t, int Periode, int Colonne, int Row, const QString& Texte)
    {
        t.SetCellule(TGrilleTableau::ColonneGrille(Periode, Colonne), Row, Texte);
    }
    // Every row of the grade columns of a period, students included.
    static QStringList Bloc(const TGrilleTableau& t, int Periode)
    {
        // Covers all M columns, not only the used ones, so that a write past the used range shows
        // in a comparison.
        QStringList cellules;
        for (int c = 0; c < M; ++c)
            for (int row = 0; row < TGrilleTableau::LigneEleves + 2; ++row)
                cellules << Lire(t, Periode, c, row);
        return cellules;
    }
    static QString Marques(const char* Debut)
    {
        // A mark string has one character per column, and a star at position c marks column c. The
        // padding is needed because the getters return the full width, and a shorter string would
        // not compare equal.
        return QString::fromUtf8(Debut).leftJustified(M, QLatin1Char(' '));
    }

    // A teacher table of one period: columns "DS1".."DS5" with a number, a
    // statistic and the marks of two students.
    static void PreparerProfesseur(TGrilleTableau& t, int Colonnes)
    {
        t.SetTypeTableau(TypeTableau::Professeur);
        t.SetNombrePeriodes(1);
        t.SetNombreLignesEleves(2);
        for (int c = 0; c < Colonnes; ++c) {
            // Every text carries the column's number, so a moved column can be recognised in any
            // row: index 3 holds DS4, moy4, 4, 14 and 24.
            const QString n = QString::number(c + 1);
            Ecrire(t, 0, c, 0, QStringLiteral("DS") + n);
            Ecrire(t, 0, c, 2, QStringLiteral("1"));
            Ecrire(t, 0, c, 3, QStringLiteral("moy") + n);
            Ecrire(t, 0, c, 20, n);
            Ecrire(t, 0, c, TGrilleTableau::LigneEleves, QStringLiteral("1") + n);
            Ecrire(t, 0, c, TGrilleTableau::LigneEleves + 1, QStringLiteral("2") + n);
        }
    }
};

TEST_F(SuppressionTest, LesColonnesSuivantesPrennentLaPlace)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 5);
    // The stars stand at columns 1 and 4. The first removal drops one and moves the other to 3,
    // and the second brings it to 2. The greyed star slides from 2 to 1 and goes with the second
    // removal.
    t.SetMarquesSousMatieres(0, Marques(" *  *"));
    t.SetMarquesGrisees(0, Marques("  *"));
    t.SetMarquesImpressionForcee(0, Marques("   *"));

    // Columns 2 to 3: the same index twice.
    t.SupprimerColonnePeriode(0, 1);
    // The old column 2 now stands at index 1, so DS2 and DS3 are removed. Moving on to index 2
    // would take DS4 instead.
    t.SupprimerColonnePeriode(0, 1);

    EXPECT_EQ(t.GetNombreColonnes(0, true), 3);
    const char* restantes[] = { "1", "4", "5" };
    for (int c = 0; c < 3; ++c) {
        const QString n = QString::fromUtf8(restantes[c]);
        EXPECT_EQ(Lire(t, 0, c, 0), QStringLiteral("DS") + n);
        EXPECT_EQ(Lire(t, 0, c, 3), QStringLiteral("moy") + n);
        EXPECT_EQ(Lire(t, 0, c, 20), n);
        EXPECT_EQ(Lire(t, 0, c, TGrilleTableau::LigneEleves + 1), QStringLiteral("2") + n);
    }
    // The places freed at the end must be blank in every row, with no copy of the shifted columns
    // left there.
    for (int c = 3; c < 5; ++c)
        for (int row = 0; row < TGrilleTableau::LigneEleves + 2; ++row)
            EXPECT_TRUE(Lire(t, 0, c, row).isEmpty()) << c << "/" << row;
    EXPECT_EQ(t.GetMarquesSousMatieres(0), Marques("  *"));
    EXPECT_EQ(t.GetMarquesGrisees(0), Marques(""));
    // A teacher table keeps its printing marks.
    EXPECT_EQ(t.GetMarquesImpressionForcee(0), Marques("   *"));
}

TEST_F(SuppressionTest, UneColonneAuDelaDesColonnesUtiliseesNeChangeRien)
{
    TGrilleTableau t;
    PreparerProfesseur(t, 3);
    t.SetMarquesSousMatieres(0, Marques("  *"));
    const QStringList avant = Bloc(t, 0);
    // With three used columns, 3 is the first free index, 7 lies further on and -1 is below the
    // range.
    for (int colonne : { 3, 7, -1 }) {
        t.SupprimerColonnePeriode(0, colonne);
        EXPECT_EQ(Bloc(t, 0), avant) << colonne;
        EXPECT_EQ(t.GetMarquesSousMatieres(0), Marques("  *")) << colonne;
    }
}

TEST_F(SuppressionTest, DansUneSyntheseLaColonneQuitteChaquePeriodeEtLAnnee)
{
    // Two normal periods, an exam and the year 3; subjects 3, 5, 7.
    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::SyntheseClasse);
    t.SetNombrePeriodes(3);
    t.SetNombrePeriodesExamen(1);
    // Type 1 makes period 2 the exam, which the removal leaves untouched.
    t.SetTypePeriode(2, 1);
    t.SetNombreLignesEleves(1);
    const int annee = 3;
    const char* matieres[] = { "3", "5", "7" };
    for (int p : { 0, 1, 2, annee })
        for (int c = 0; c < 3; ++c) {
            Ecrire(t, p, c, 0, QString::fromUtf8(matieres[c]));
            Ecrire(t, p, c, 2, QStringLiteral("1"));
            // The text names the period and the original column: "p1c2" found in column 1 proves
            // that the column moved within its own period.
            Ecrire(t, p, c, TGrilleTableau::LigneEleves, QStringLiteral("p%1c%2").arg(p).arg(c));
        }
    Ecrire(t, 0, 2, 20, QStringLiteral("12")); // an import link moves with its column
    Ecrire(t, 0, 2, 21, QStringLiteral("4"));
    // Set through period 0 but read back through period 1 after the removal, where " **" has
    // become " *".
    t.SetMarquesSousMatieres(0, Marques(" **"));
    // Greyed marks are each period's own, the year's included.
    t.SetMarquesGrisees(0, Marques("* *"));
    // Dropping position 1 turns period 0's "* *" into "**", period 1's "  *" into " *" and the
    // year's " **" into " *".
    t.SetMarquesGrisees(1, Marques("  *"));
    t.SetMarquesGrisees(annee, Marques(" **"));
    t.SetMarquesGrisees(2, Marques(" **"));
    // Equal to the number of used columns, so it follows them down from 3 to 2.
    t.SetLargeurFichier(3);
    const QStringList examen = Bloc(t, 2);

    // Only period 1 is named, but subject 5 leaves both normal periods and the year, so their
    // columns keep the same subjects.
    t.SupprimerColonnePeriode(1, 1);

    for (int p : { 0, 1, annee }) {
        EXPECT_EQ(Lire(t, p, 0, TGrilleTableau::LigneEleves), QStringLiteral("p%1c0").arg(p));
        EXPECT_EQ(Lire(t, p, 1, 0), QStringLiteral("7")) << p;
        EXPECT_EQ(Lire(t, p, 1, TGrilleTableau::LigneEleves), QStringLiteral("p%1c2").arg(p));
        for (int row = 0; row < TGrilleTableau::LigneEleves + 1; ++row)
            EXPECT_TRUE(Lire(t, p, 2, row).isEmpty()) << p << "/" << row;
    }
    EXPECT_EQ(Lire(t, 0, 1, 20), QStringLiteral("12"));
    EXPECT_EQ(Lire(t, 0, 1, 21), QStringLiteral("4"));
    EXPECT_EQ(Bloc(t, 2), examen);
    EXPECT_EQ(t.GetMarquesSousMatieres(1), Marques(" *"));
    // Each greyed mark stays on its subject; the exam period keeps its own.
    EXPECT_EQ(t.GetMarquesGrisees(0), Marques("**"));
    EXPECT_EQ(t.GetMarquesGrisees(1), Marques(" *"));
    EXPECT_EQ(t.GetMarquesGrisees(annee), Marques(" *"));
    EXPECT_EQ(t.GetMarquesGrisees(2), Marques(" **"));
    EXPECT_EQ(t.GetLargeurFichier(), 2);

    // A file width other than the used columns stays.
    t.SetLargeurFichier(5);
    t.SupprimerColonnePeriode(0, 0);
    EXPECT_EQ(t.GetLargeurFichier(), 5);
    // The call named period 0, yet period 1 has lost subject 3 too, which brings 7 to its first
    // column.
    EXPECT_EQ(Lire(t, 1, 0, 0), QStringLiteral("7"));
}

} // namespace
