/*
 * Checks how the subject list goes to and from Quarvelo.db3 and its university companion
 * Quarvelo.db3u, and how subjects are then found, coloured, completed and compared. The file tests
 * build byte images with Entete and MatiereV, put them in the test folder, read them into the
 * global ListeMatieres and compare the result, and what is saved again, with expected values. The
 * other tests fill that list directly through Matiere. ModeUniversite, Options.Palette1, the
 * colour table and the id counter are globals that the functions under test depend on, so the
 * fixture sets or guards them around the tests.
 */
#include "base/fichiermatieres.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/octets.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::Octets;

namespace {

// Member guards are constructed before SetUp runs, so they take hold of the mode, the palette
// choice and the colour table before a test changes them. ProchainIdMatiere has no guard here and
// is put back to 0 in SetUp instead.
class Matieres : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        ModeUniversite = false;
        Options.Palette1 = true;
        ProchainIdMatiere = 0;
    }

    qvtest::Garder<bool> universite_{ModeUniversite};
    qvtest::Garder<bool> palette1_{Options.Palette1};
    qvtest::Garder<std::array<TColor, 32>> couleurs_{CouleursMatieres};
};

// Count, counter, colours k * 0x010203 for entry k, version, four words.
Octets Entete(uint16_t nombre, uint16_t compteur, uint16_t version)
{
    // The size is fixed: 2 + 2 + 32 * 4 + 2 + 8 = 142 bytes, which the version test asserts before
    // it trusts the image.
    Octets o;
    o.u16(nombre).u16(compteur);
    // Multiplying by 0x010203 puts k, 2k and 3k in three separate bytes. The largest, 3 * 31 = 93,
    // fits in a byte, so no carry blurs them: entry 31 is 0x1F3E5D. A shifted entry or swapped
    // bytes would therefore show.
    for (uint32_t k = 0; k < 32; ++k)
        o.u32(k * 0x010203);
    o.u16(version).zeros(8);
    return o;
}

// Subject 5 "ANG" at the offsets of each layout: code and national codes
// text(5) in version 0, text(6) afterwards; the name text(19), text(25),
// text(60).
QByteArray MatiereV(uint16_t version, const QByteArray& code = "ANG", const QByteArray& libelle = "Anglais")
{
    // Going by the sizes the version test asserts, a text field takes one byte more than its
    // width. Version 0 gives 4 + 6 * 6 + 20 + 6 = 66 bytes, version 1 gives 4 + 6 * 7 + 26 + 6 =
    // 78, and version 2 gives 4 + 6 * 7 + 61 + 6 = 113.
    const int largeur = version == 0 ? 5 : 6;
    const int largeurLibelle = version == 0 ? 19 : version == 1 ? 25 : 60;
    Octets o;
    o.i32(5).texte(code, largeur);
    // The leading space and the trailing tab are deliberate: reading must give back "AGL1" and
    // "AGL2" without them. Both texts are five characters long, so they still fit the narrower
    // fields of version 0.
    o.texte(" AGL1", largeur).texte("", largeur).texte("AGL2\t", largeur).texte("", largeur).texte("", largeur);
    o.texte(libelle, largeurLibelle).u8(3).u8(20).i16(4).i16(2);
    return o;
}

// Builds a subject in memory with palette indices 3 and 20, column 0 and a long name equal to the
// name. Tests that need a different long name or colour index change the field afterwards.
std::shared_ptr<TMatiere> Matiere(int32_t id, const QString& code, const QString& libelle, int16_t ligne = 0,
                                  std::array<QString, 5> codesGep = {})
{
    return std::make_shared<TMatiere>(id, code, codesGep, libelle, 3, 20, ligne, 0, libelle);
}

} // namespace

// Reads one record per version, then saves it and compares the whole file byte for byte. The
// version 3 image uses the version 2 layout and must be read the same way, and its header must
// come back marked as version 2.
TEST_F(Matieres, ChaqueVersionSeLitEtSeReecritEnVersion2)
{
    // Twenty-five characters fill the version 1 name field completely, as "ABCDE" and "ABCDEF"
    // fill the code fields, so a width that is one too small would cut the text.
    const QByteArray long25(25, 'L');
    struct Cas
    {
        uint16_t version;
        QByteArray code;
        QByteArray libelle;
        int taille;
    };
    const Cas cas[] = {{0, "ABCDE", "Anglais", 66}, {1, "ABCDEF", long25, 78}, {2, "ABCDEF", "Anglais", 113},
                       {3, "ABCDEF", "Anglais", 113}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        const QByteArray enregistrement = MatiereV(c.version, c.code, c.libelle);
        ASSERT_EQ(enregistrement.size(), c.taille);
        const QByteArray entete = Entete(1, 9, c.version);
        ASSERT_EQ(entete.size(), 142);
        dossier.ecrire("Quarvelo.db3", entete + enregistrement);
        // The table is emptied before each read. Otherwise the colours left by the previous
        // version would satisfy the checks even if this read ignored them.
        CouleursMatieres = {};
        ASSERT_TRUE(LireFichierMatieres(ListeMatieres, dossier.chemin()));
        // Fatal on purpose, because the next line takes the first element of the list.
        ASSERT_EQ(ListeMatieres.size(), 1u);
        const TMatiere& m = *ListeMatieres[0];
        EXPECT_EQ(ProchainIdMatiere, 9);
        EXPECT_EQ(CouleursMatieres[0], 0);
        EXPECT_EQ(CouleursMatieres[31], TColor(31 * 0x010203));
        EXPECT_EQ(m.Id, 5);
        EXPECT_EQ(m.Code, QString::fromLatin1(c.code));
        EXPECT_EQ(m.CodesGep, (std::array<QString, 5>{"AGL1", "", "AGL2", "", ""}));
        EXPECT_EQ(m.Libelle, QString::fromLatin1(c.libelle));
        EXPECT_EQ(m.LibelleLong, m.Libelle);
        EXPECT_EQ(m.CouleurPalette1, 3);
        EXPECT_EQ(m.CouleurPalette2, 20);
        EXPECT_EQ(m.Ligne, 4);
        EXPECT_EQ(m.Colonne, 2);

        ASSERT_TRUE(EnregistrerFichierMatieres(ListeMatieres));
        // The expected image keeps the counter 9 and the same colours, but widens the fields to
        // version 2 and holds the national codes already trimmed. The saving call is given no
        // folder and must still write to the test folder.
        Octets attendu(Entete(1, 9, 2));
        attendu.i32(5).texte(c.code, 6).texte("AGL1", 6).texte("", 6).texte("AGL2", 6).texte("", 6).texte("", 6);
        attendu.texte(c.libelle, 60).u8(3).u8(20).i16(4).i16(2);
        EXPECT_EQ(dossier.lire("Quarvelo.db3"), attendu.donnees());
    }
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// Covers two kinds of failure: a file that ends too early, which is reported, and a file that
// carries a use mark, which is refused silently on reading but reported on saving.
TEST_F(Matieres, EnregistrementTronqueEtFichierMarque)
{
    // The header announces two subjects, but the second record stops after 50 of its 113 bytes.
    // The read fails, yet the complete first subject stays in the list.
    dossier.ecrire("Quarvelo.db3", Entete(2, 9, 2) + MatiereV(2) + MatiereV(2).left(50));
    EXPECT_FALSE(LireFichierMatieres(ListeMatieres, dossier.chemin()));
    EXPECT_EQ(ListeMatieres.size(), 1u);
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur dans la lecture du fichier des matières (Quarvelo.db3)  : ")
                           + kFinFichierInattendue}));
    messages->Vider();

    const QByteArray contenu = Entete(1, 9, 2) + MatiereV(2);
    dossier.ecrire("Quarvelo.db3", contenu);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db3")));
    EXPECT_FALSE(LireFichierMatieres(ListeMatieres, dossier.chemin()));
    EXPECT_TRUE(messages->Messages().isEmpty());

    // In university mode a successful save also writes Quarvelo.db3u. Here the marked main file
    // must keep its old bytes, and the failure must also prevent the companion file from
    // appearing.
    ModeUniversite = true;
    EXPECT_FALSE(EnregistrerFichierMatieres(ListeMatieres));
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur à l'enregistrement du fichier des matières (Quarvelo.db3)  : ")
                           + kFichierLectureSeule}));
    EXPECT_EQ(dossier.lire("Quarvelo.db3"), contenu);
    EXPECT_FALSE(QFile::exists(dossier.fichier("Quarvelo.db3u")));
}

// The main record has room for six characters of code and none for the long name. Outside
// university mode both losses are accepted; in that mode the companion file brings the full values
// back.
TEST_F(Matieres, CodeDeDixCaracteresGardeEntierSeulementEnModeUniversite)
{
    ListeMatieres = {Matiere(5, "ABCDEFGHIJ", "Anglais")};
    ListeMatieres[0]->LibelleLong = "Langue anglaise";

    ASSERT_TRUE(EnregistrerFichierMatieres(ListeMatieres));
    EXPECT_FALSE(QFile::exists(dossier.fichier("Quarvelo.db3u")));
    // After this read the code is "ABCDEF" and the long name is simply the name, since the main
    // record does not hold the original one.
    ASSERT_TRUE(LireFichierMatieres(ListeMatieres, dossier.chemin()));
    EXPECT_EQ(ListeMatieres[0]->Code, "ABCDEF");
    EXPECT_EQ(ListeMatieres[0]->LibelleLong, "Anglais");

    ModeUniversite = true;
    // The previous read shortened both values, so they must be set again before the second save.
    // The companion file then holds three lines for the subject: its id, its full code and its
    // long name.
    ListeMatieres[0]->Code = "ABCDEFGHIJ";
    ListeMatieres[0]->LibelleLong = "Langue anglaise";
    ASSERT_TRUE(EnregistrerFichierMatieres(ListeMatieres));
    EXPECT_EQ(dossier.lire("Quarvelo.db3u"), "5\r\nABCDEFGHIJ\r\nLangue anglaise\r\n");
    ASSERT_TRUE(LireFichierMatieres(ListeMatieres, dossier.chemin()));
    EXPECT_EQ(ListeMatieres[0]->Code, "ABCDEFGHIJ");
    EXPECT_EQ(ListeMatieres[0]->LibelleLong, "Langue anglaise");
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// The companion file is applied entry by entry to subjects already in the list, so what was read
// before an error remains in effect.
TEST_F(Matieres, FichierUniversiteIncompletOuInconnu)
{
    ListeMatieres = {Matiere(5, "ANG", "Anglais"), Matiere(6, "ESP", "Espagnol")};
    // Number 9 names no subject; the last subject lacks its long name.
    dossier.ecrire("Quarvelo.db3u", "9\r\nXX\r\nInconnue\r\n5\r\n" + QByteArray(12, 'C') + "\r\nLong\r\n6\r\nESP2\r\n");
    // Entry 9 is skipped without ending the read, and entry 5 is applied with its twelve-character
    // code cut to ten. Entry 6 lacks its third line, so subject 6 keeps "ESP" even though the line
    // "ESP2" was present.
    EXPECT_FALSE(LireFichierMatieresUniv(ListeMatieres, dossier.chemin()));
    EXPECT_EQ(ListeMatieres[0]->Code, QString(10, 'C'));
    EXPECT_EQ(ListeMatieres[0]->LibelleLong, "Long");
    EXPECT_EQ(ListeMatieres[1]->Code, "ESP");
    EXPECT_EQ(ListeMatieres[1]->LibelleLong, "Espagnol");
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur dans la lecture du fichier des codes matières des universités "
                                          "(Quarvelo.db3u)  : ")
                           + kFinFichierInattendue}));

    // A missing companion file counts as success, unlike one that ends in the middle of an entry.
    QFile::remove(dossier.fichier("Quarvelo.db3u"));
    EXPECT_TRUE(LireFichierMatieresUniv(ListeMatieres, dossier.chemin()));

    dossier.ecrire("Quarvelo.db3u", "");
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db3u")));
    // The message from the truncated file is still recorded, and must be cleared for the exact
    // comparison below to see the saving error alone.
    messages->Vider();
    EXPECT_FALSE(EnregistrerFichierMatieresUniv(ListeMatieres, dossier.chemin()));
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur à l'enregistrement du fichier  des codes matières des universités  (")
                           + dossier.chemin() + QStringLiteral("Quarvelo.db3u) ") + kFichierLectureSeule}));
}

// The default colours replace the table as a whole or not at all, so a table with a single chosen
// colour keeps its zero entries.
TEST_F(Matieres, CouleursParDefautSeulementQuandToutesSontNulles)
{
    // Both fixed subjects are already present, so there is none left for CreerMatieresFixes to add
    // and the test can look at the colours alone.
    ListeMatieres = {Matiere(1, "Ecrit", "Ecrit"), Matiere(2, "Oral", "Oral")};
    CouleursMatieres = {};
    CreerMatieresFixes();
    EXPECT_EQ(CouleursMatieres, CouleursMatieresParDefaut);
    EXPECT_EQ(CouleursMatieres[0], TColor(0xFED6F4));
    EXPECT_EQ(CouleursMatieres[13], TColor(0x0000FF));
    EXPECT_EQ(CouleursMatieres[31], TColor(0x0000FF));

    CouleursMatieres = {};
    // One non-zero entry is enough to keep the defaults out: entry 17 keeps its value and entry 0
    // stays 0.
    CouleursMatieres[17] = 0x123456;
    CreerMatieresFixes();
    EXPECT_EQ(CouleursMatieres[17], 0x123456);
    EXPECT_EQ(CouleursMatieres[0], 0);
}

// Runs CreerMatieresFixes on prepared lists and checks which subjects are appended, where they are
// placed, which ids they get and whether the main file is written.
TEST_F(Matieres, MatieresFixes)
{
    struct Cas
    {
        const char* nom;
        bool universite;
        std::function<void()> preparer;
        // Code, row, column of each subject added, in order.
        std::vector<std::tuple<QString, int, int>> ajoutees;
        // Whether Quarvelo.db3 must exist afterwards. A write can be expected even when no subject
        // is added.
        bool ecrit;
    };
    const auto remplir = [](int n) {
        for (int i = 1; i <= n; ++i)
            ListeMatieres.push_back(Matiere(i, "M" + QString::number(i), "Matière " + QString::number(i)));
    };
    // The new subjects share the row after the highest one in use, with columns counted from 0:
    // row 33 leads to row 34, and row 2 to row 3. With row 40 in use there is no place left, shown
    // as row 0 and column -1. The list stops at 350, so 349 subjects leave room for "Ecrit" but
    // not for "Oral". A name that is already taken also prevents an addition, as "oral" under the
    // code "ORL" shows, yet the file is still written.
    const Cas cas[] = {
        {"base vide", false, [] {}, {{"Ecrit", 1, 0}, {"Oral", 1, 1}}, true},
        {"Oral avant Ecrit", false,
         [] { ListeMatieres = {Matiere(1, "ORAL", "Oral"), Matiere(2, "écrit", "Ecrit", 6)}; }, {}, false},
        {"un nom Oral sous un autre code", false,
         [] { ListeMatieres = {Matiere(1, "Ecrit", "Ecrit", 3), Matiere(2, "ORL", "oral")}; }, {}, true},
        {"liste pleine", false, [&] { remplir(350); }, {}, true},
        {"349 matières", false, [&] { remplir(349); }, {{"Ecrit", 1, 0}}, true},
        {"ligne 40", false, [] { ListeMatieres = {Matiere(1, "ANG", "Anglais", 40)}; },
         {{"Ecrit", 0, -1}, {"Oral", 0, -1}}, true},
        {"ligne 33", false, [] { ListeMatieres = {Matiere(1, "ANG", "Anglais", 33), Matiere(2, "Oral", "Oral")}; },
         {{"Ecrit", 34, 0}}, true},
        {"université", true, [] { ListeMatieres = {Matiere(1, "VALIDE", "Validation", 2)}; },
         {{"Ecrit", 3, 0}, {"Oral", 3, 1}, {"Grade", 3, 2}, {"ECTS", 3, 3}}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeMatieres.clear();
        // Removed before each case, so that finding the file afterwards proves that this case
        // wrote it.
        QFile::remove(dossier.fichier("Quarvelo.db3"));
        ModeUniversite = c.universite;
        c.preparer();
        ProchainIdMatiere = 2;
        const std::size_t avant = ListeMatieres.size();
        CreerMatieresFixes();
        ASSERT_EQ(ListeMatieres.size(), avant + c.ajoutees.size());
        // New ids follow the larger of the counter and the list size. The empty list starts at
        // max(2, 0) + 1 = 3, while 349 subjects give max(2, 349) + 1 = 350. Later additions take
        // consecutive numbers.
        int32_t numero = std::max<int32_t>(2, static_cast<int32_t>(avant));
        for (std::size_t k = 0; k < c.ajoutees.size(); ++k) {
            const TMatiere& m = *ListeMatieres[avant + k];
            const auto& [code, ligne, colonne] = c.ajoutees[k];
            EXPECT_EQ(m.Code, code);
            EXPECT_EQ(m.Ligne, ligne);
            EXPECT_EQ(m.Colonne, colonne);
            EXPECT_EQ(m.Id, ++numero);
            EXPECT_EQ(m.LibelleLong, m.Libelle);
            EXPECT_EQ(m.CodesGep, (std::array<QString, 5>{}));
            EXPECT_EQ(m.CouleurPalette1, 0);
            EXPECT_EQ(m.CouleurPalette2, 16);
        }
        EXPECT_EQ(QFile::exists(dossier.fichier("Quarvelo.db3")), c.ecrit);
    }
    // The names of the university subjects.
    EXPECT_EQ(ListeMatieres[3]->Libelle, "Grade");
    // The list is still that of the last case: "VALIDE" at index 0, then "Ecrit", "Oral", "Grade"
    // and "ECTS". Reordering the cases would break these two checks.
    EXPECT_EQ(ListeMatieres[4]->Libelle, "Nombre d'ECTS");
}

TEST_F(Matieres, RecherchesEtPseudoMatieres)
{
    // Subject 5 deliberately bears the same code as a pseudo-subject. The exact text must give -1
    // rather than 5, while a change of case falls through to the ordinary search and finds 5.
    ListeMatieres = {Matiere(5, "Mat. Pple", "Mathématiques"), Matiere(6, "FRA", "Français")};
    ListeMatieres[1]->LibelleLong = "Langue française";

    EXPECT_EQ(GetIdMatiereParCode("Mat. Pple"), -1);
    EXPECT_EQ(GetIdMatiereParCode("Moy.Int"), -2);
    // Only the exact texts name the pseudo-subjects.
    EXPECT_EQ(GetIdMatiereParCode("mat. pple"), 5);
    EXPECT_EQ(GetIdMatiereParCode("fra"), 6);
    EXPECT_EQ(GetIdMatiereParCode("ESP"), 0);
    // The search by name ignores both case and accents, so "FRANCAIS" finds "Français". The result
    // 0 means that nothing was found, which keeps it apart from the negative pseudo-subjects.
    EXPECT_EQ(GetIdMatiereParLibelle("FRANCAIS"), 6);
    EXPECT_EQ(GetIdMatiereParLibelle("Moy.Int"), -2);
    EXPECT_EQ(GetIdMatiereParLibelle("Physique"), 0);

    // A pseudo-subject gives the same text for code, name and long name, a real subject gives
    // three separate texts, and an unknown id gives empty ones.
    const std::tuple<int32_t, QString, QString, QString> textes[] = {
        {-1, "Mat. Pple", "Mat. Pple", "Mat. Pple"},
        {-2, "Moy.Int", "Moy.Int", "Moy.Int"},
        {6, "FRA", "Français", "Langue française"},
        {99, "", "", ""},
    };
    for (const auto& [id, code, libelle, libelleLong] : textes) {
        EXPECT_EQ(GetCodeMatiere(id), code) << id;
        EXPECT_EQ(GetLibelleMatiere(id), libelle) << id;
        EXPECT_EQ(GetLibelleLongMatiere(id), libelleLong) << id;
    }
}

TEST_F(Matieres, CouleurSelonLaPalette)
{
    InitialiserCouleursMatieres();
    ListeMatieres = {Matiere(5, "ANG", "Anglais"), Matiere(6, "ESP", "Espagnol")};
    // Index 40 lies outside the 32 colours. Subject 6 is queried after the second palette has been
    // selected, so this is the index in use, and the caller's default colour must be returned.
    ListeMatieres[1]->CouleurPalette2 = 40;
    const TColor defaut = Couleur(0x00ABCDEF);

    EXPECT_EQ(GetIndexCouleurMatiere(5), 3);
    EXPECT_EQ(GetCouleurMatiere(5, defaut), CouleursMatieresParDefaut[3]);
    Options.Palette1 = false;
    EXPECT_EQ(GetIndexCouleurMatiere(5), 20);
    EXPECT_EQ(GetCouleurMatiere(5, defaut), CouleursMatieresParDefaut[20]);
    // Pseudo-subjects and unknown ids have no index. The result -1 must lead to the caller's
    // default colour and not be used as a position in the table.
    for (int32_t id : {-1, -2, 99}) {
        EXPECT_EQ(GetIndexCouleurMatiere(id), -1) << id;
        EXPECT_EQ(GetCouleurMatiere(id, defaut), defaut) << id;
    }
    // An index beyond the table, from a file written elsewhere.
    EXPECT_EQ(GetCouleurMatiere(6, defaut), defaut);
}

// The arguments are the code, the name and the long name to test, whether the subject is new, and
// the id of the subject being edited. An "x" matches nothing in the list, which isolates the text
// under test.
TEST_F(Matieres, UniciteDuCodeDuNomEtDuNomLong)
{
    ListeMatieres = {Matiere(5, "ANG", "Anglais"), Matiere(6, "EPS", "Éducation physique")};
    ListeMatieres[0]->LibelleLong = "Langue anglaise";
    EXPECT_TRUE(ExisteMatiere("ang", "x", "x", true, 0));
    EXPECT_TRUE(ExisteMatiere("x", "ANGLAIS", "x", true, 0));
    EXPECT_TRUE(ExisteMatiere("x", "éducation physique", "x", true, 0));
    // Accents count.
    EXPECT_FALSE(ExisteMatiere("x", "Education physique", "x", true, 0));
    // The subject being edited does not count against itself.
    EXPECT_FALSE(ExisteMatiere("ANG", "Anglais", "x", false, 5));
    // Subject 6 is the one being edited here, so the code "ANG" of subject 5 is a real duplicate.
    EXPECT_TRUE(ExisteMatiere("ANG", "Espagnol", "x", false, 6));
    // The long name only in university mode.
    EXPECT_FALSE(ExisteMatiere("x", "x", "langue anglaise", true, 0));
    ModeUniversite = true;
    EXPECT_TRUE(ExisteMatiere("x", "x", "langue anglaise", true, 0));

    // By character value "é" comes after "F". The negative result shows that the order places it
    // with "e", as a reader of the list expects.
    EXPECT_LT(ComparerMatieresParCode(*Matiere(1, "éco", "a"), *Matiere(2, "FRA", "b")), 0);
}

TEST_F(Matieres, CodesNationauxDistinctsEtTries)
{
    const ListeBase<TMatiere> matieres = {
        Matiere(1, "A", "a", 0, {"LV2", "ANG1", "", "", ""}),
        Matiere(2, "B", "b", 0, {"", "ANG1", "ang1", "ESP2", ""}),
    };
    // The list starts with an old code to show that building it replaces the content instead of
    // adding to it.
    ListeBase<TCodeGepMat> codes = {std::make_shared<TCodeGepMat>("ANCIEN")};
    // "ANG1" occurs in both subjects and once more as "ang1". It is kept once, in the spelling met
    // first, empty codes are dropped, and the rest is sorted.
    ConstituerListeCodesGep(codes, matieres);
    QStringList textes;
    for (const auto& code : codes)
        textes.append(code->Code);
    EXPECT_EQ(textes, QStringList({"ANG1", "ESP2", "LV2"}));

    EXPECT_TRUE(ExisteCodeGep("esp2", codes));
    AjouterCodeGep("", codes);
    AjouterCodeGep("Esp2", codes);
    // Still three: neither the empty code nor "Esp2", which differs from "ESP2" in case alone, was
    // added.
    EXPECT_EQ(codes.size(), 3u);
}
