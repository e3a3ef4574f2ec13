/*
 * Exercises the links between classes and syntheses, held in ListeSynth and saved in Quarvelo.dba,
 * against files built field by field. Reading that file is the usual path; when it is absent,
 * LireFichierSynthesesClasses falls back on a rebuild that goes through the folders of
 * ListeDossSynth, reads their table.tab lists and links classes to the tables attached to them.
 * The cleaning test goes the other way and undoes links whose table or folder is gone. The global
 * lists must be filled first, since the rebuild and the cleaning work from them; -2 in both fields
 * stands for no link.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/globales.h"
#include "base/listesbase.h"
#include "base/synthclasses.h"
#include "platform/boitemessage.h"
#include "base/fichiersbase.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::Octets;

namespace {

struct Lien
{
    int32_t classe, dossier, tableau;
};

// Builds the bytes of a Quarvelo.dba: a two-byte count, ten zero bytes, then three 32-bit numbers
// per link, so one link makes 24 bytes.
QByteArray FichierSyntheses(std::initializer_list<Lien> liens)
{
    Octets o;
    o.u16(uint16_t(liens.size())).zeros(10);
    for (const auto& l : liens)
        o.i32(l.classe).i32(l.dossier).i32(l.tableau);
    return o;
}

struct Attache
{
    int32_t id, rattachement;
    bool surClasse;
};

// Builds the bytes of a table.tab: a 14-byte header that opens with the count, then one record per
// table. A record ends with an eight-byte double, so cutting three bytes off the end lands inside
// the last record.
QByteArray ListeTableaux(std::initializer_list<Attache> tableaux)
{
    Octets o;
    o.u16(uint16_t(tableaux.size())).u16(20).u16(2).zeros(8);
    for (const auto& t : tableaux)
        o.i32(t.id).texte("Synthèse " + QByteArray::number(t.id), 25).u8(1).i32(t.rattachement)
            .booleen(t.surClasse).f64(40000.0);
    return o;
}

// Copies the records out of their shared pointers, so that EXPECT_EQ compares the numbers and not
// the addresses.
std::vector<Lien> Liens(const ListeBase<TSynth>& liste)
{
    std::vector<Lien> liens;
    for (const auto& s : liste)
        liens.push_back({s->ClasseId, s->DossierId, s->TableauId});
    return liens;
}

bool operator==(const Lien& a, const Lien& b)
{
    return a.classe == b.classe && a.dossier == b.dossier && a.tableau == b.tableau;
}

// GoogleTest finds this function through the namespace of Lien and shows readable triplets when a
// comparison fails.
void PrintTo(const Lien& l, std::ostream* os)
{
    *os << "(" << l.classe << ", " << l.dossier << ", " << l.tableau << ")";
}

class SynthClassesTest : public qvtest::BaseTest
{
protected:
    void Classes(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids)
            ListeClasses.push_back(std::make_shared<TClasse>(id, QString::number(id), "", 0, 0, 0, 0, 0));
    }
    // Registers a synthesis folder and writes its list; the order of the calls is the order in
    // ListeDossSynth.
    void Dossier(int32_t id, const QString& nom, const QByteArray& liste)
    {
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(id, nom, ""));
        dossier.ecrire(QStringLiteral("Synth/Doss%1/table.tab").arg(id), liste);
    }
};

TEST_F(SynthClassesTest, FichierAbsentReconstruitDepuisLesDossiers)
{
    Classes({1, 2, 3, IdClasseElevesSupprimes});
    // Table 2 is attached to class 1 as well: if this folder were not passed over, class 1 could
    // be linked to {3, 2} instead of {4, 7}.
    Dossier(3, "Brevet", ListeTableaux({{2, 1, true}}));
    // Only the exact spelling is the exam folder: "brevet" links as any other.
    Dossier(5, "brevet", ListeTableaux({{9, 2, true}}));
    Dossier(4, "Trimestre 1", ListeTableaux({{7, 1, true}}));

    // False says that no file was read, even though the list has been rebuilt and saved. Class 3,
    // to which no table is attached, still gets a record; IdClasseElevesSupprimes gets none.
    EXPECT_FALSE(LireFichierSynthesesClasses(ListeSynth));
    EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{1, 4, 7}, {2, 5, 9}, {3, -2, -2}}));
    EXPECT_EQ(dossier.lire("Quarvelo.dba"), FichierSyntheses({{1, 4, 7}, {2, 5, 9}, {3, -2, -2}}));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(SynthClassesTest, ReconstructionSelonLeDossierDesSyntheses)
{
    Classes({1, 2});
    ListeDossSynth = {std::make_shared<TDossSynth>(4, "Trimestre 1", ""),
                      std::make_shared<TDossSynth>(5, "Trimestre 2", "")};
    const QByteArray liste = ListeTableaux({{7, 1, true}});
    const std::vector<Lien> sansLien{{1, -2, -2}, {2, -2, -2}};
    const struct
    {
        const char* fichier; // written under the base; empty: nothing
        std::vector<Lien> attendus;
    } cas[] = {
        {"", sansLien},                                           // no synthesis folder at all
        {"SYNTH/doss4/TABLE.TAB", {{1, 4, 7}, {2, -2, -2}}},      // names from Windows, any case
        {"Synth", sansLien},                                      // a file in its place
        {"Synth/Doss5", sansLien},                                // a file for a folder
    };
    for (const auto& c : cas) {
        DossierTest base;
        CheminBase = base.chemin();
        if (*c.fichier)
            base.ecrire(c.fichier, liste);
        // Passing true starts the links afresh: ListeSynth still holds {1, 4, 7} from the second
        // case when the third expects no link.
        ReconstruireSynthesesClasses(ListeSynth, true);
        EXPECT_EQ(Liens(ListeSynth), c.attendus) << c.fichier;
        // An initializer_list cannot be made from a vector, hence the two links spelled out.
        EXPECT_EQ(base.lire("Quarvelo.dba"), FichierSyntheses({c.attendus[0], c.attendus[1]})) << c.fichier;
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(SynthClassesTest, LaClasseDesSupprimesEstOubliee)
{
    dossier.ecrire("Quarvelo.dba", FichierSyntheses({{3, 1, 2}, {-10, 1, 5}, {4, -2, -2}}));
    // A leftover record, which a successful read must replace and not add to.
    ListeSynth = {std::make_shared<TSynth>(99, 9, 9)};
    EXPECT_TRUE(LireFichierSynthesesClasses(ListeSynth));
    EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{3, 1, 2}, {4, -2, -2}}));
    ASSERT_TRUE(EnregistrerFichierSynthesesClasses(ListeSynth));
    EXPECT_EQ(dossier.lire("Quarvelo.dba"), FichierSyntheses({{3, 1, 2}, {4, -2, -2}}));
}

TEST_F(SynthClassesTest, RecherchesDuLien)
{
    const ListeBase<TSynth> liste{std::make_shared<TSynth>(2, 5, -2), std::make_shared<TSynth>(3, -2, -2),
                                  std::make_shared<TSynth>(4, 6, 8)};
    // Class 2 has a folder (5) but no table (-2): true accepts the folder alone, false asks for a
    // table too.
    EXPECT_FALSE(ExisteSyntheseClasse(false, liste, 2));
    EXPECT_TRUE(ExisteSyntheseClasse(true, liste, 2));
    EXPECT_TRUE(ExisteSyntheseClasse(false, liste, 4));
    EXPECT_FALSE(ExisteSyntheseClasse(true, liste, 7));
    // Two different answers: 0 when the class has no record, -2 when its record holds no link.
    EXPECT_EQ(GetIdDossierSyntheseClasse(liste, 7), 0);
    EXPECT_EQ(GetIdDossierSyntheseClasse(liste, 3), -2);
    EXPECT_EQ(GetIdDossierSyntheseClasse(liste, 4), 6);
    EXPECT_EQ(GetIdTableauSyntheseClasse(liste, 7), 0);
    EXPECT_EQ(GetIdTableauSyntheseClasse(liste, 2), -2);
    EXPECT_EQ(GetIdTableauSyntheseClasse(liste, 4), 8);
}

TEST_F(SynthClassesTest, ReconstructionGardeLesLiensEtSauteUnDossierOccupe)
{
    Classes({1, 2, 3});
    // Folder 1 is busy; it would have linked class 3.
    Dossier(1, "Occupé", ListeTableaux({{4, 3, true}}));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss1/table.tab")));
    // A grouping numbered 2 links class 2: neither kind nor flag is looked at.
    Dossier(2, "Trimestre 2", ListeTableaux({{5, 1, true}, {6, 2, false}, {8, 3, true}, {9, 3, true}}));
    // With false below, this link is kept although folder 7 is not registered, so table 5 cannot
    // take class 1 over.
    ListeSynth = {std::make_shared<TSynth>(1, 7, 3)};

    ReconstruireSynthesesClasses(ListeSynth, false);
    // Tables 8 and 9 are both attached to class 3: the first one listed wins.
    EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{1, 7, 3}, {2, 2, 6}, {3, 2, 8}}));
    EXPECT_EQ(dossier.lire("Quarvelo.dba"), FichierSyntheses({{1, 7, 3}, {2, 2, 6}, {3, 2, 8}}));
}

TEST_F(SynthClassesTest, NettoyageNeDelieQuSurUneListeLue)
{
    Dossier(1, "Trimestre 1", ListeTableaux({{2, 10, true}}));
    Dossier(2, "Occupé", ListeTableaux({{3, 12, true}}));
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Synth/Doss2/table.tab")));
    // Registered without the Dossier helper, so that no table.tab is written.
    ListeDossSynth.push_back(std::make_shared<TDossSynth>(3, "Sans liste", ""));
    ListeSynth = {
        std::make_shared<TSynth>(10, 1, 2),  // kept: listed
        std::make_shared<TSynth>(11, 1, 5),  // reset: table 5 is gone from a list that was read
        std::make_shared<TSynth>(12, 2, 3),  // kept: the list is in use elsewhere
        std::make_shared<TSynth>(13, 3, 1),  // kept: the list is missing
        std::make_shared<TSynth>(14, 9, 1),  // reset: no folder 9
        std::make_shared<TSynth>(15, -2, -2) // stays unlinked
    };
    NettoyerSynthesesClasses();
    // A reset link keeps its record, with -2 in both fields, so all six classes are still in the
    // saved file.
    const std::vector<Lien> attendus{{10, 1, 2}, {11, -2, -2}, {12, 2, 3}, {13, 3, 1}, {14, -2, -2}, {15, -2, -2}};
    EXPECT_EQ(Liens(ListeSynth), attendus);
    EXPECT_EQ(dossier.lire("Quarvelo.dba"),
              FichierSyntheses({{10, 1, 2}, {11, -2, -2}, {12, 2, 3}, {13, 3, 1}, {14, -2, -2}, {15, -2, -2}}));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(SynthClassesTest, MarqueEtFichierAbimeAvecLeursMessages)
{
    const QByteArray fichier = FichierSyntheses({{3, 1, 2}});
    dossier.ecrire("Quarvelo.dba", fichier);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.dba")));
    ListeSynth = {std::make_shared<TSynth>(5, 1, 1)};

    // In use elsewhere: no message, nothing read.
    EXPECT_FALSE(LireFichierSynthesesClasses(ListeSynth));
    // The list is left alone here, whereas an absent or damaged file changes it; the return value
    // is false in all three cases.
    EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{5, 1, 1}}));
    EXPECT_TRUE(messages->Messages().isEmpty());

    // Writing it is refused as a failed write, and the file stays.
    EXPECT_FALSE(EnregistrerFichierSynthesesClasses(ListeSynth));
    EXPECT_EQ(messages->Textes(),
              QStringList{"Erreur à l'enregistrement du fichier des synthèses - classes (Quarvelo.dba)  : "
                          "Le fichier est en lecture seule."});
    EXPECT_EQ(dossier.lire("Quarvelo.dba"), fichier);
    messages->Vider();

    // A file shorter than its count: the read error, and the records before it.
    ASSERT_TRUE(OterMarqueUtilisation(dossier.fichier("Quarvelo.dba")));
    // Two links make 36 bytes; without the last four, the second record lacks its tableau. Only
    // {3, 1, 2} survives, and the earlier {5, 1, 1} is gone.
    QByteArray court = FichierSyntheses({{3, 1, 2}, {4, 1, 3}});
    court.chop(4);
    dossier.ecrire("Quarvelo.dba", court);
    EXPECT_FALSE(LireFichierSynthesesClasses(ListeSynth));
    EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{3, 1, 2}}));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].startsWith(
        "Erreur dans la lecture du fichier des synthèses - classes (Quarvelo.dba)  : "));
    EXPECT_EQ(messages->Messages()[0].type, TypeMessage::Erreur);
}

TEST_F(SynthClassesTest, ListeAbimeePendantLaReconstructionEstSignaleeAvecSonDossier)
{
    // Cut in a record, or announcing 65,535 tables over one: the folder is
    // named, links nothing, and the syntheses-per-class file is still made.
    Classes({1});
    QByteArray coupee = ListeTableaux({{7, 1, true}});
    coupee.chop(3);
    QByteArray annonce = ListeTableaux({{7, 1, true}});
    // The count takes the first two bytes; both at 0xFF give 65,535 in either byte order.
    annonce[0] = char(0xFF);
    annonce[1] = char(0xFF);
    Dossier(4, "Trimestre 1", coupee);
    for (const QByteArray& abimee : {coupee, annonce}) {
        messages->Vider();
        // Without this removal, the second pass would read the file made by the first and not
        // rebuild anything.
        QFile::remove(dossier.fichier("Quarvelo.dba"));
        dossier.ecrire("Synth/Doss4/table.tab", abimee);
        EXPECT_FALSE(LireFichierSynthesesClasses(ListeSynth));
        EXPECT_EQ(messages->Textes(),
                  QStringList{"Erreur pendant la lecture de la liste des tableaux du dossier Trimestre 1 : "
                              + kFinFichierInattendue});
        // In annonce the record of table 7 is whole, yet class 1 stays unlinked: a list that fails
        // midway gives no link, while a cut Quarvelo.dba keeps its complete records.
        EXPECT_EQ(Liens(ListeSynth), (std::vector<Lien>{{1, IdSansSynthese, IdSansSynthese}}));
        EXPECT_TRUE(QFileInfo::exists(dossier.fichier("Quarvelo.dba")));
    }
}

} // namespace
