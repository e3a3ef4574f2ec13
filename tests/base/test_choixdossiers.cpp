/*
 * Exercises the choice of a folder and of a table in it: name checks, password protection,
 * selection and the texts shown about them. Small row types and builder functions turn readable
 * values into the bytes of the list files, which the fixture or the test writes to its data
 * folder. The tests read the folder names first, then choose a folder, which fills ListeTableaux
 * and the protection flags, then choose a table in that list. Results come back largely through
 * globals. The flag given to most calls is true for synthesis folders and false for teachers'
 * folders.
 */
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/choixdossiers.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/nomsdossiers.h"
#include "platform/fluxenregistrement.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::Octets;

namespace {

// One table of a folder's list. rattachement is the id of a class when surClasse is true and of a
// grouping when it is false, so the same number can mean two different things.
struct Tableau
{
    int32_t id;
    const char* nom;
    uint8_t genre;
    int32_t rattachement;
    bool surClasse;
};

QByteArray Liste(std::initializer_list<Tableau> tableaux)
{
    Octets o;
    // The count follows the number of rows given, so a list built here agrees with its own header;
    // a test that needs a damaged file alters the bytes afterwards.
    o.u16(uint16_t(tableaux.size())).u16(20).u16(2).zeros(8);
    for (const auto& t : tableaux)
        o.i32(t.id).texte(Cp(t.nom), 25).u8(t.genre).i32(t.rattachement).booleen(t.surClasse).f64(46006.4375);
    return o;
}

// A synthesis folder. An empty motDePasse means a folder without protection.
struct Dossier
{
    int32_t id;
    const char* nom;
    const char* motDePasse;
};

QByteArray DossiersSynthese(std::initializer_list<Dossier> dossiers)
{
    Octets o;
    o.u16(uint16_t(dossiers.size())).u16(9).u16(0).zeros(8);
    for (const auto& d : dossiers)
        o.i32(d.id).texte(Cp(d.nom), 25).texte(d.motDePasse, 8);
    return o;
}

struct Professeur
{
    int32_t id;
    const char* nom;
    const char* prenom;
    const char* code;
};

QByteArray Professeurs(std::initializer_list<Professeur> professeurs)
{
    Octets o;
    o.u16(uint16_t(professeurs.size())).u16(9).u16(1).zeros(8);
    // The fields that these tests do not look at get fixed values, but they must still be written:
    // the next record is found only by their widths.
    for (const auto& p : professeurs)
        o.i32(p.id).texte(Cp(p.nom), 25).texte(Cp(p.prenom), 25).u8(1).i32(0).texte(p.code, 8).texte("", 50);
    return o;
}

// Sets up teacher folder 4 with two tables and synthesis folder 2 with one. Folders that a test
// names beyond these have no list file until it writes one.
class ChoixDossiersTest : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        dossier.ecrire("Notes/Doss4/table.tab", Liste({{3, "Maths 4A", 0, 2, true}, {5, "Éducation", 0, 7, false}}));
        dossier.ecrire("Synth/Doss2/table.tab", Liste({{6, "3e A", 1, 4, true}}));
    }
    void TearDown() override
    {
        // The current folder and table are globals that outlive the fixture, so without these
        // resets the next test would start with this one's selection.
        DossSynthCourant.reset();
        ProfesseurCourant.reset();
        TableauSelectionne.reset();
        BaseTest::TearDown();
    }

    // These globals are changed by the tests or by ChoisirDossier. As members, the guards last as
    // long as the fixture, which GoogleTest builds anew for each test.
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<bool> protege_{DossierProtege};
    qvtest::Garder<bool> verrouille_{DossierVerrouille};
};

} // namespace

TEST_F(ChoixDossiersTest, ValiderNomTableauRefuseDansLOrdreDesRegles)
{
    const QString espace = QStringLiteral("Le nom ne doit pas commencer ou finir par un espace. ");
    struct Cas
    {
        int genre;
        int32_t dossier;
        const char* nom;
        bool synthese;
        bool attendu;
        QString message; // empty: no box
    };
    // An empty name is refused without a message. Names clash whatever their case or accents, so
    // EDUCATION meets Éducation, but on the whole name: Maths 4A B is free beside Maths 4A. The
    // row of kind 4 clashes with the unstarred Maths 4A of the list, yet its message shows the
    // name with a star.
    const Cas cas[] = {
        {0, 4, "", false, false, {}},
        {0, 4, " Maths", false, false, espace},
        {1, 2, "3e B ", true, false, espace},
        // The blank comes before the kind: an unknown kind still says so.
        {7, 4, " x", false, false, espace},
        {0, 4, "maths 4a", false, false, QStringLiteral("Le tableau maths 4a existe déjà...")},
        {0, 4, "EDUCATION", false, false, QStringLiteral("Le tableau EDUCATION existe déjà...")},
        {1, 2, "3E a", true, false, QStringLiteral("La synthèse 3E a existe déjà...")},
        {4, 4, "Maths 4A", false, false, QStringLiteral("Le tableau récapitulatif Maths 4A* existe déjà...")},
        {0, 4, "Maths 5A", false, true, {}},
        {0, 4, "Maths 4A B", false, true, {}},
        // Each kind of folder holds its own names.
        {1, 2, "Maths 4A", true, true, {}},
        {0, 4, "3e A", false, true, {}},
        // A folder without a list holds no name yet.
        {0, 9, "Maths 4A", false, true, {}},
        {2, 4, "Nouveau", false, false, {}},
        {3, 2, "Nouveau", true, false, {}},
    };
    for (const Cas& c : cas) {
        messages->Vider();
        EXPECT_EQ(ValiderNomTableau(c.genre, c.dossier, QString::fromUtf8(c.nom), true, c.synthese), c.attendu)
            << c.nom;
        // Comparing the whole list of texts also proves that no second box follows the first.
        EXPECT_EQ(messages->Textes(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.nom;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(messages->Messages().constFirst().type, TypeMessage::Information);
        }
        // Without Afficher the same answer comes silently.
        messages->Vider();
        EXPECT_EQ(ValiderNomTableau(c.genre, c.dossier, QString::fromUtf8(c.nom), false, c.synthese), c.attendu);
        EXPECT_TRUE(messages->Messages().isEmpty()) << c.nom;
    }
}

TEST_F(ChoixDossiersTest, UnDossierAMotDePasseNEstOuvertQuALAdministrateur)
{
    struct Cas
    {
        bool synthese;
        const char* motDePasse;
        uint8_t niveau;
        bool protege;
        bool verrouille;
    };
    // Protection depends on the folder alone: a synthesis folder with a password. The lock also
    // depends on the access level, and level 2 is matched exactly, not as a minimum, since level 4
    // stays locked out. A teacher's code such as P002 protects nothing.
    const Cas cas[] = {
        {true, "secret", 0, true, true},  {true, "secret", 1, true, true}, {true, "secret", 2, true, false},
        {true, "secret", 4, true, true},  {true, "", 0, false, false},     {true, "", 1, false, false},
        {true, "", 2, false, false},      {false, "P002", 0, false, false}, {false, "P002", 1, false, false},
        {false, "", 2, false, false},
    };
    for (const Cas& c : cas) {
        const ProtectionDossier p = GetProtectionDossier(c.synthese, QString::fromLatin1(c.motDePasse), c.niveau);
        EXPECT_EQ(p.Protege, c.protege) << c.synthese << c.motDePasse << int(c.niveau);
        EXPECT_EQ(p.Verrouille, c.verrouille) << c.synthese << c.motDePasse << int(c.niveau);
    }
}

TEST_F(ChoixDossiersTest, ChoisirUnDossierDeSynthesesLitSaListeEtSonVerrou)
{
    dossier.ecrire("Quarvelo.db4", DossiersSynthese({{2, "Conseils", "secret"}, {3, "Brevet", ""}}));
    ASSERT_EQ(LireNomsDossiersSynthese(true), (QStringList{"Conseils", "Brevet"}));
    // Level 1 is not the administrator's, so the folder with a password has to come out locked.
    NiveauAcces = 1;
    const ProtectionDossier p = ChoisirDossier(true, QStringLiteral("Conseils"));
    EXPECT_TRUE(p.Verrouille);
    EXPECT_TRUE(DossierProtege);
    EXPECT_TRUE(DossierVerrouille);
    ASSERT_TRUE(DossSynthCourant);
    EXPECT_EQ(DossSynthCourant->Id, 2);
    EXPECT_EQ(GetMotDePasseDossierCourant(true), QStringLiteral("secret"));
    // The lock does not stop the list from being read: the table is there and can be selected,
    // even with its name typed in another case.
    ASSERT_EQ(ListeTableaux.size(), 1u);
    ChoisirTableau(true, QStringLiteral("3E A"));
    ASSERT_TRUE(TableauSelectionne);
    EXPECT_EQ(TableauSelectionne->Id, 6);

    // The exam folder has no list yet: the previous folder's tables must
    // not stand for its own.
    ChoisirDossier(true, QStringLiteral("Brevet"));
    EXPECT_FALSE(DossierProtege);
    EXPECT_FALSE(DossierVerrouille);
    EXPECT_TRUE(ListeTableaux.empty());
    // A name that is not in the list gives a blank table with id 0 and the kind that suits the
    // folder, not a null pointer.
    ChoisirTableau(true, QString());
    EXPECT_EQ(TableauSelectionne->Nom, QString());
    EXPECT_EQ(TableauSelectionne->Genre, TypeTableau::SyntheseClasse);
    EXPECT_EQ(TableauSelectionne->Id, 0);
    EXPECT_TRUE(messages->Messages().isEmpty());
}

TEST_F(ChoixDossiersTest, UneListeEndommageeLaisseLeDossierVideEtLeDit)
{
    dossier.ecrire("Quarvelo.db4", DossiersSynthese({{2, "Conseils", ""}, {3, "Abîmé", ""}}));
    // The cut at 30 bytes leaves the 14-byte header whole and ends 16 bytes into the only record:
    // its 4-byte id and 12 bytes of the name.
    dossier.ecrire("Synth/Doss3/table.tab", Liste({{1, "6e A", 1, 1, true}}).left(30));
    LireNomsDossiersSynthese(true);
    // An intact folder is chosen first so that the list holds a table; otherwise finding it empty
    // after the damaged one would prove nothing.
    ChoisirDossier(true, QStringLiteral("Conseils"));
    ASSERT_EQ(ListeTableaux.size(), 1u);
    ChoisirDossier(true, QString::fromUtf8("Abîmé"));
    EXPECT_TRUE(ListeTableaux.empty());
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Textes().constFirst().startsWith(
        QString::fromUtf8("Erreur pendant la lecture de la liste des tableaux du dossier Abîmé : ")));

    // A header announcing 65,535 tables over one record: the folder named too.
    messages->Vider();
    QByteArray annonce = Liste({{1, "6e A", 1, 1, true}});
    // With both bytes of the count at 0xFF the value is 65,535 in either byte order. The first
    // record stays whole, and the file ends where a second would begin.
    annonce[0] = char(0xFF);
    annonce[1] = char(0xFF);
    dossier.ecrire("Synth/Doss3/table.tab", annonce);
    ChoisirDossier(true, QString::fromUtf8("Abîmé"));
    EXPECT_TRUE(ListeTableaux.empty());
    EXPECT_EQ(messages->Textes(),
              QStringList{QString::fromUtf8("Erreur pendant la lecture de la liste des tableaux du dossier Abîmé : ")
                          + kFinFichierInattendue});
}

TEST_F(ChoixDossiersTest, LesNomsDesDossiersSuiventLesFichiers)
{
    dossier.ecrire("Quarvelo.db4", DossiersSynthese({{2, "Conseils", ""}, {3, "BRÉVET", ""}, {4, "Synthèses", ""}}));
    // With false the exam folder is left out, recognised here in spite of its capitals and accent;
    // with true it stays in the list.
    EXPECT_EQ(LireNomsDossiersSynthese(false), (QStringList{"Conseils", QString::fromUtf8("Synthèses")}));
    EXPECT_EQ(LireNomsDossiersSynthese(true).size(), 3);

    dossier.ecrire("Quarvelo.db2", Professeurs({{4, "ROUSSEL", "Nathalie", "P004"}, {7, "MARTIN", "", ""}}));
    const QStringList noms = LireNomsDossiersProfesseurs();
    // A caption is the name, three spaces and the first name, trimmed at the end when the first
    // name is missing. GetNomDossierCourant keeps those three spaces, which is why the sentence
    // below has four between MARTIN and the next word.
    EXPECT_EQ(noms, (QStringList{"ROUSSEL   Nathalie", "MARTIN"}));
    // A teacher without a first name is still found from his caption.
    EXPECT_EQ(GetNumeroDossier(noms.at(1), false), 7);
    ChoisirDossier(false, noms.at(1));
    ASSERT_TRUE(ProfesseurCourant);
    EXPECT_EQ(ProfesseurCourant->Id, 7);
    EXPECT_EQ(GetNomDossierCourant(false), QStringLiteral("MARTIN   "));
    EXPECT_EQ(TexteNumeroDossierCourant(false), QStringLiteral("Le dossier MARTIN    a le numéro 7"));
    EXPECT_TRUE(ListeTableaux.empty());

    // Teacher folders are never locked, whatever their code.
    NiveauAcces = 0;
    ChoisirDossier(false, noms.at(0));
    EXPECT_FALSE(DossierProtege);
    EXPECT_FALSE(DossierVerrouille);
    EXPECT_EQ(GetMotDePasseDossierCourant(false), QStringLiteral("P004"));
    ASSERT_EQ(ListeTableaux.size(), 2u);
    ChoisirTableau(false, QStringLiteral("Absent"));
    EXPECT_EQ(TableauSelectionne->Genre, TypeTableau::Professeur);
    EXPECT_TRUE(TableauSelectionne->Nom.isEmpty());
}

TEST_F(ChoixDossiersTest, LesTextesDesTouchesNommentClasseOuRegroupement)
{
    ListeClasses.push_back(std::make_shared<TClasse>(2, "4A", QString::fromUtf8("Quatrième A"), 0, 0, 0, 0, 0));
    ListeRgpments.push_back(std::make_shared<TRgpment>(7, "Latin"));
    // The text takes the short class name, 4A, not the long one. In the second case surClasse is
    // false, so 7 is looked up among the groupings.
    EXPECT_EQ(TexteNumeroTableau(TListTableaux(3, "Maths 4A", TypeTableau::Professeur, 2, true, 0)),
              QString::fromUtf8("Le tableau Maths 4A a le numéro 3. Il est basé sur la classe 4A (n° 2)."));
    EXPECT_EQ(TexteNumeroTableau(TListTableaux(5, "Latin 3e", TypeTableau::Professeur, 7, false, 0)),
              QString::fromUtf8("Le tableau Latin 3e a le numéro 5. Il est basé sur le regroupement Latin (n° 7)."));
    // An OLE date counts days, with the time as a fraction: 10:30 is 630 minutes out of 1440, or
    // 0.4375, which a double holds exactly, so the minute survives the conversion. The first
    // argument of TexteDateEnregistrement only changes the gender of the word, feminine for a
    // synthesis.
    const double date = DateHeureVersOle(QDateTime(QDate(2025, 12, 14), QTime(10, 30)));
    EXPECT_EQ(TexteDateEnregistrement(true, date), QStringLiteral("Enregistrée le 14/12/2025 10:30"));
    EXPECT_EQ(TexteDateEnregistrement(false, date), QStringLiteral("Enregistré le 14/12/2025 10:30"));
}
