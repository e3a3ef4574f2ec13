/*
 * These tests write student files byte by byte, then check that they load into the global student
 * list and save back in the current layout. They also cover the side file of second codes, which
 * the main reader and writer touch only when its setting is on. Damaged or marked files must be
 * refused, with the exact message where one is due. The later tests work in memory on searches,
 * copies, regime labels and the sort comparators, and the last one loads students, subjects and
 * parents together. The student, class, subject and parent lists are program-wide state, so the
 * contents of a list matter at each call that reads it.
 */
#include "base/comparateurseleves.h"
#include "base/fichiereleves.h"

#include "base/fichiermatieres.h"
#include "base/fichieroptions.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/octets.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::Octets;

namespace {

class Eleves : public qvtest::BaseTest
{
protected:
    // The setting is global and several tests below switch it, so the fixture holds it rather than
    // each test.
    qvtest::Garder<bool> codeEleve2_{Options.CodeEleve2Actif};
    // An empty or impossible birth date is replaced by the current day, so the clock must stand
    // still for the tests to expect 02/09/2013.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2013, 9, 2), QTime(8, 0))};
};

// The header takes 14 bytes: three 16-bit numbers, then 8 zero bytes. Offsets into a whole file
// therefore add 14 to the offset inside the first record. The second number is what the reader
// puts in ProchainIdEleve.
Octets Entete(uint16_t nombre, uint16_t compteur, uint16_t version)
{
    Octets o;
    o.u16(nombre).u16(compteur).u16(version).zeros(8);
    return o;
}

// Student 7 "Dupré Zoé" at the offsets of each layout; options are text(5)
// in version 0, text(6) afterwards, and only version 2 carries the outside
// number and the birth place.
QByteArray EleveV(uint16_t version, const QByteArray& naissance = "05/03/2001",
                  const QByteArray& option1 = "ANG1")
{
    // The narrower options make a version 0 record 6 bytes shorter than a version 1 record, which
    // moves every field after them.
    const int largeur = version == 0 ? 5 : 6;
    Octets o;
    // A text field takes one byte more than its width. This part is thus the same 81 bytes in all
    // versions: 4 + 26 + 26 + 11 + 4 + 6 + 2 + 1 + 1.
    o.i32(7).texte(Cp("Dupré"), 25).texte(Cp("Zoé"), 25).texte(naissance, 10).i32(12).texte("G1234", 5).texte("F", 1)
        .u8(2).booleen(true);
    // Six options take 6 x 6 = 36 bytes in version 0 and 6 x 7 = 42 afterwards. The filled slots
    // are the first two and the last, so a reader using the wrong width would not find LATIN in
    // its place.
    o.texte(option1, largeur).texte("ESP2", largeur).texte("", largeur).texte("", largeur).texte("", largeur)
        .texte("LATIN", largeur);
    // Another 27 bytes (1 + 6 + 12 + 4 + 4) bring the record to 144 bytes in version 0 and 150 in
    // version 1. The negative last number checks that the sign survives reading.
    o.booleen(true).texte("ABCDE", 5).texte("1234567890A", 11).i32(3).i32(-77);
    // The test is "at least 2", so version 9 gets the same bytes as version 2. These two fields
    // add 4 + 36 bytes, hence 190.
    if (version >= 2)
        o.i32(4401).texte("Rouen", 35);
    return o;
}

// Makes a plain student with no options, codes or birth place, so that a test sets only what it is
// about. Each call returns a new object, which can be changed without touching the others.
std::shared_ptr<TEleve> Eleve(int32_t id, const QString& nom, const QString& prenom,
                              const QString& naissance = QStringLiteral("01/01/2000"), int32_t classe = 0)
{
    return std::make_shared<TEleve>(id, nom, prenom, naissance, classe, QString(), QStringLiteral("M"), 0, false,
                                    std::array<QString, 6>{}, false, kSansResponsables, QString(), 0, 0, -1,
                                    QString(), QString());
}

} // namespace

// Loads the same student from each layout, then saves one read from version 0 and compares the
// whole file byte for byte.
TEST_F(Eleves, ChaqueVersionSeLitEtSeReecritEnVersion2)
{
    struct Cas
    {
        uint16_t version;
        int32_t idEleve;
        QString lieu;
    };
    // Versions 0 and 1 do not store the last two fields, so the reader must supply -1 and an empty
    // place. Version 9 stands for a number above the known ones and is read with the version 2
    // layout.
    const Cas cas[] = {{0, -1, ""}, {1, -1, ""}, {2, 4401, "Rouen"}, {9, 4401, "Rouen"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        const QByteArray enregistrement = EleveV(c.version);
        // Checks the test's own record first: with a wrong size here, the failures that follow
        // would say nothing about the reader.
        EXPECT_EQ(enregistrement.size(), c.version == 0 ? 144 : c.version == 1 ? 150 : 190);
        dossier.ecrire("Quarvelo.db1", Octets(Entete(1, 30, c.version)).brut(enregistrement));
        // Reset on each pass, so that the 30 expected below must come from this file's header and
        // not from the pass before.
        ProchainIdEleve = 0;
        ASSERT_TRUE(LireFichierEleves(ListeEleves));
        // The list still holds the student of the previous pass when the next file is read; one
        // entry shows that reading replaces the contents instead of adding to them.
        ASSERT_EQ(ListeEleves.size(), 1u);
        const TEleve& e = *ListeEleves[0];
        EXPECT_EQ(ProchainIdEleve, 30);
        EXPECT_EQ(e.Id, 7);
        EXPECT_EQ(e.Nom, "Dupré");
        EXPECT_EQ(e.Prenom, "Zoé");
        EXPECT_EQ(e.DateNaissance, "05/03/2001");
        EXPECT_EQ(e.ClasseId, 12);
        EXPECT_EQ(e.CodeGep, "G1234");
        EXPECT_EQ(e.Sexe, "F");
        EXPECT_EQ(e.Regime, 2);
        EXPECT_TRUE(e.Redoublant);
        // The values come out the same whether they were stored in 5 or 6 characters, and the
        // empty slots keep their positions.
        EXPECT_EQ(e.Options, (std::array<ChampTexte<6>, 6>{"ANG1", "ESP2", "", "", "", "LATIN"}));
        EXPECT_TRUE(e.EnvoiDeuxResponsables);
        EXPECT_EQ(e.CleResponsables, "ABCDE");
        EXPECT_EQ(e.INE, "1234567890A");
        EXPECT_EQ(e.RedoublementId, 3);
        EXPECT_EQ(e.Reserve, -77);
        EXPECT_EQ(e.IdEleve, c.idEleve);
        EXPECT_EQ(e.LieuNaissance, c.lieu);
        EXPECT_EQ(e.CodeEleve2, "");
    }
    EXPECT_TRUE(messages->Messages().isEmpty());

    // The version-0 student goes back as a version-2 record of 190 bytes.
    dossier.ecrire("Quarvelo.db1", Octets(Entete(1, 30, 0)).brut(EleveV(0)));
    ASSERT_TRUE(LireFichierEleves(ListeEleves));
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    // The expected file starts as a full version 2 record, then has the two fields that version 0
    // could not supply put back to their defaults.
    QByteArray attendu = Octets(Entete(1, 30, 2)).brut(EleveV(2));
    // The outside number starts at byte 150 of the record, right after the part shared with
    // version 1, so at byte 164 of the file.
    attendu.replace(14 + 150, 4, Octets().i32(-1).donnees());
    // The birth place follows at byte 154 of the record. It covers 36 bytes for a width of 35;
    // replacing exactly as many keeps the file length unchanged.
    attendu.replace(14 + 154, 36, Octets().texte("", 35).donnees());
    EXPECT_EQ(dossier.lire("Quarvelo.db1"), attendu);
}

TEST_F(Eleves, DateImpossibleOuVideRemplaceeParAujourdhuiEtOptionsRognees)
{
    // The 31st of February and an empty text both become the fixed current day. A short but valid
    // date is kept and written out in full: 5/3/07 becomes 05/03/2007.
    const std::pair<QByteArray, QString> cas[] = {
        {"31/02/2005", "02/09/2013"}, {"", "02/09/2013"}, {"5/3/07", "05/03/2007"}};
    for (const auto& [naissance, attendue] : cas) {
        SCOPED_TRACE(naissance.constData());
        // The first option has blanks and a tab around it, which the reader must strip to leave
        // AN.
        dossier.ecrire("Quarvelo.db1", Octets(Entete(1, 7, 2)).brut(EleveV(2, naissance, " AN\t ")));
        ASSERT_TRUE(LireFichierEleves(ListeEleves));
        EXPECT_EQ(ListeEleves[0]->DateNaissance, attendue);
        EXPECT_EQ(ListeEleves[0]->Options[0], "AN");
    }
}

TEST_F(Eleves, EnregistrementTronqueEstUneErreurDeLecture)
{
    // Two records announced, one and a half present.
    dossier.ecrire("Quarvelo.db1", Octets(Entete(2, 7, 2)).brut(EleveV(2)).brut(EleveV(2).left(100)));
    // The second record stops after 100 of its 190 bytes. Reading fails, yet the complete student
    // before it stays in the list, so a false result does not mean an empty list.
    EXPECT_FALSE(LireFichierEleves(ListeEleves));
    EXPECT_EQ(ListeEleves.size(), 1u);
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur dans la lecture du fichier des élèves (Quarvelo.db1)  : ")
                           + kFinFichierInattendue}));
}

// A file carrying the use mark is refused both ways: reading fails without a message, while saving
// fails with one and leaves the bytes as they were.
TEST_F(Eleves, FichierMarqueNiLuNiRemplace)
{
    const QByteArray contenu = Octets(Entete(1, 7, 2)).brut(EleveV(2));
    dossier.ecrire("Quarvelo.db1", contenu);
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db1")));
    // A student is already in memory, so the save attempted further down has something to write.
    ListeEleves.push_back(Eleve(1, "Avant", "Lecture"));
    EXPECT_FALSE(LireFichierEleves(ListeEleves));
    EXPECT_EQ(ListeEleves.size(), 1u);
    EXPECT_TRUE(messages->Messages().isEmpty());

    // With the setting on, a successful save would also write the second codes. This makes the
    // absence of the side file at the end meaningful.
    Options.CodeEleve2Actif = true;
    EXPECT_FALSE(EnregistrerFichierEleves(ListeEleves));
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur à l'enregistrement du fichier des élèves (Quarvelo.db1)  : ")
                           + kFichierLectureSeule}));
    EXPECT_EQ(dossier.lire("Quarvelo.db1"), contenu);
    // Nor the side file after the failed write.
    EXPECT_FALSE(QFile::exists(dossier.fichier("Quarvelo.db1u")));
}

// Follows the side file through its life: ignored when the setting is off, read on its own,
// written and read back with the students, then with repeated numbers, and finally absent.
TEST_F(Eleves, FichierDesSecondsCodes)
{
    dossier.ecrire("Quarvelo.db1", Octets(Entete(1, 7, 2)).brut(EleveV(2)));
    // One line ends with a bare line feed and the others with carriage return and line feed; both
    // endings must be accepted. The last code has 40 characters, 10 more than are kept.
    const QByteArray lignes = "7\tCODE-SEPT\r\n"
                              "ligne sans tabulation\r\n"
                              "x\tNUL\n"
                              "9\t" + QByteArray(40, 'L') + "\r\n";
    dossier.ecrire("Quarvelo.db1u", lignes);
    const auto remplir = [] {
        // Student 0 is there to receive the code of the line numbered "x", and student 3 has no
        // line at all, so its code must stay empty.
        for (int32_t id : {7, 0, 9, 3})
            ListeEleves.push_back(Eleve(id, "N", "P"));
    };

    // Setting off: neither read nor written, even though the file holds a
    // code for the student read.
    Options.CodeEleve2Actif = false;
    ASSERT_TRUE(LireFichierEleves(ListeEleves));
    ASSERT_EQ(ListeEleves.size(), 1u);
    EXPECT_EQ(ListeEleves[0]->Id, 7);
    EXPECT_TRUE(ListeEleves[0]->CodeEleve2.isEmpty());
    // Saving with the setting off must leave the side file byte for byte as it was, including its
    // malformed lines.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    EXPECT_EQ(dossier.lire("Quarvelo.db1u"), lignes);

    // Read directly: a line with no tab is skipped, a number that is none
    // goes to the students numbered 0, a long code keeps 30 characters.
    ListeEleves.clear();
    remplir();
    // This reader takes the folder rather than a file name, and it fills in students already in
    // the list; it creates none.
    ASSERT_TRUE(LireFichierAutresInfosEleves(ListeEleves, dossier.chemin()));
    EXPECT_EQ(ListeEleves[0]->CodeEleve2, "CODE-SEPT");
    EXPECT_EQ(ListeEleves[1]->CodeEleve2, "NUL");
    EXPECT_EQ(ListeEleves[2]->CodeEleve2, QString(30, 'L'));
    EXPECT_EQ(ListeEleves[3]->CodeEleve2, "");

    // Setting on: written beside the students, one line each in list order.
    Options.CodeEleve2Actif = true;
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    // A student without a code still gets a line, with nothing after the tab. The long code was
    // cut when read, so 30 characters are written.
    EXPECT_EQ(dossier.lire("Quarvelo.db1u"), "7\tCODE-SEPT\r\n0\tNUL\r\n9\t" + QByteArray(30, 'L') + "\r\n3\t\r\n");
    // Going through the main reader this time, the four students replace the four in memory and
    // their codes come from the side file.
    ASSERT_TRUE(LireFichierEleves(ListeEleves));
    ASSERT_EQ(ListeEleves.size(), 4u);
    EXPECT_EQ(ListeEleves[2]->CodeEleve2, QString(30, 'L'));

    // Every student carrying the number takes the code; a later line wins.
    dossier.ecrire("Quarvelo.db1u", "4\tPREMIER\r\n4\tSECOND\r\n");
    ListeEleves.clear();
    for (int i = 0; i < 2; ++i)
        ListeEleves.push_back(Eleve(4, "N", "P"));
    ASSERT_TRUE(LireFichierAutresInfosEleves(ListeEleves, dossier.chemin()));
    EXPECT_EQ(ListeEleves[0]->CodeEleve2, "SECOND");
    EXPECT_EQ(ListeEleves[1]->CodeEleve2, "SECOND");

    // A missing side file reads as nothing to add.
    QFile::remove(dossier.fichier("Quarvelo.db1u"));
    EXPECT_TRUE(LireFichierAutresInfosEleves(ListeEleves, dossier.chemin()));
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// Calls the side file's writer directly, since a refusal there has its own message, spacing
// included, with the folder's path in it.
TEST_F(Eleves, FichierDesSecondsCodesMarqueRefuseAvecSonMessage)
{
    dossier.ecrire("Quarvelo.db1u", "1\tA\r\n");
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("Quarvelo.db1u")));
    ListeEleves.push_back(Eleve(1, "N", "P"));
    EXPECT_FALSE(EnregistrerFichierAutresInfosEleves(ListeEleves, dossier.chemin()));
    EXPECT_EQ(messages->Textes(),
              QStringList({QStringLiteral("Erreur à l'enregistrement du fichier  des autres informations élèves  (")
                           + dossier.chemin() + QStringLiteral("Quarvelo.db1u) ") + kFichierLectureSeule}));
    EXPECT_EQ(dossier.lire("Quarvelo.db1u"), "1\tA\r\n");
}

// Contrasts two searches by identity: the duplicate check tells accents apart, while the search
// for a number ignores them.
TEST_F(Eleves, DoublonsEtIdentite)
{
    // Both students are placed by hand, and the checks below read this global list without taking
    // it as a parameter.
    ListeEleves = {Eleve(7, "Dupré", "Hélène", "05/03/2001"), Eleve(8, "Martin", "Léa", "01/01/2002")};
    // Case counts for nothing, accents do.
    EXPECT_TRUE(ExisteEleve("DUPRÉ", "hélène", "05/03/2001", true, 7));
    // The same name without its accents is not a duplicate here, although GetIdEleveParIdentite
    // below accepts it.
    EXPECT_FALSE(ExisteEleve("DUPRE", "HELENE", "05/03/2001", true, 0));
    EXPECT_FALSE(ExisteEleve("Dupré", "Hélène", "06/03/2001", true, 0));
    // The student being edited does not count against itself...
    EXPECT_FALSE(ExisteEleve("Dupré", "Hélène", "05/03/2001", false, 7));
    // ...but another with the same identity does.
    ListeEleves.push_back(Eleve(9, "dupré", "HÉLÈNE", "05/03/2001"));
    // Student 7 is left out by its number, but student 9 has the same name in another case and the
    // same birth date, so the answer turns true.
    EXPECT_TRUE(ExisteEleve("Dupré", "Hélène", "05/03/2001", false, 7));

    // Students 7 and 9 both match once case and accents are ignored; the first in the list is
    // returned.
    EXPECT_EQ(GetIdEleveParIdentite("DUPRE", "HELENE", "05/03/2001"), 7);
    // The name would match without its accent, but the day differs (02/01 against 01/01), so the
    // result is 0, meaning nobody.
    EXPECT_EQ(GetIdEleveParIdentite("Martin", "Lea", "02/01/2002"), 0);
}

TEST_F(Eleves, RechercheCopieEtComptage)
{
    // The fields set after this are those the helper leaves at neutral values; a copy that forgot
    // one of them would show it.
    auto eleve = Eleve(7, "Dupré", "Zoé", "05/03/2001", 12);
    eleve->LieuNaissance = "Rouen";
    eleve->IdEleve = 4401;
    eleve->CodeEleve2 = "C2";
    eleve->Reserve = -77;
    ListeEleves = {Eleve(3, "A", "B", "01/01/2000", 12), eleve, Eleve(4, "C", "D", "01/01/2000", 5)};

    // The search hands back the very object in the list, so a change made through it changes the
    // list. CopierEleve, by contrast, must return a separate object.
    EXPECT_EQ(ChercherEleveParId(ListeEleves, 7), eleve);
    EXPECT_EQ(ChercherEleveParId(ListeEleves, 70), nullptr);
    EXPECT_EQ(CopierEleve(ListeEleves, 70), nullptr);

    const auto copie = CopierEleve(ListeEleves, 7);
    ASSERT_NE(copie, nullptr);
    EXPECT_NE(copie.get(), eleve.get());
    EXPECT_EQ(copie->LieuNaissance, "Rouen");
    EXPECT_EQ(copie->IdEleve, 4401);
    EXPECT_EQ(copie->CodeEleve2, "C2");
    EXPECT_EQ(copie->Reserve, -77);
    EXPECT_EQ(copie->DateNaissance, "05/03/2001");

    // Counting works on the global list: students 3 and 7 are in class 12, student 4 in class 5.
    // An unknown class counts 0 rather than failing.
    EXPECT_EQ(CompterElevesClasse(12), 2);
    EXPECT_EQ(CompterElevesClasse(99), 0);
}

TEST(Regimes, LibellesEtCodes)
{
    const QString libelles[] = {"Ext.", "ExtSurv.", "DP", "Int.", "IntExt.", "IntHeb.", "DPHorsEtab."};
    // Codes 0 to 6 are the positions in the table above, and each must survive the trip to its
    // label and back.
    for (uint8_t code = 0; code < 7; ++code) {
        EXPECT_EQ(GetLibelleRegime(code), libelles[code]);
        EXPECT_EQ(GetCodeRegime(libelles[code]), code);
    }
    EXPECT_EQ(GetLibelleRegime(9), "Autre");
    EXPECT_EQ(GetLibelleRegime(255), "Autre");
    EXPECT_EQ(GetCodeRegime("dp"), 2);
    // "Autre" is the label shown for unknown codes, so it cannot lead back to the one it came
    // from; like any unknown label tried here, it gives 255.
    EXPECT_EQ(GetCodeRegime("Autre"), 255);
    EXPECT_EQ(GetCodeRegime("Pension"), 255);
}

// Each case changes two copies of one student so that the first must sort strictly before the
// second, then checks both comparators in both directions.
TEST_F(Eleves, OrdresDeTriAvecLeursEgalitesEtLeursInverses)
{
    // Class 1 is 6A and class 2 is 5B, so the order by number and the order by name are opposite.
    // The class cases rely on this to show that the name decides.
    ListeClasses = {std::make_shared<TClasse>(1, "6A", "Sixième A", 0, 0, 0, 0, 0),
                    std::make_shared<TClasse>(2, "5B", "Cinquième B", 0, 0, 0, 0, 0)};
    using Modif = std::function<void(TEleve&)>;
    // One comparison to check. The two changes are applied to identical students, so only what
    // they touch can decide the order.
    struct Cas
    {
        const char* nom;
        ComparateurEleves asc;
        ComparateurEleves desc;
        // The first student sorts strictly before the second.
        Modif premier;
        Modif second;
    };
    const auto nom = [](QString n) { return [n](TEleve& e) { e.Nom = n; }; };
    // Chains two changes on the same student, for cases that need a common value in one field and
    // a difference in another.
    const auto et = [](Modif a, Modif b) { return [a, b](TEleve& e) { a(e); b(e); }; };
    // Many pairs are chosen so that a simpler comparison would fail. Émile comes before Eric only
    // if É counts as E, 31/12/1999 before 01/01/2000 only if dates are not compared as text, and
    // outside number 10 before 9 only if it is compared as text. Regimes follow their labels,
    // Autre, DP, Ext., which is the reverse of their codes 9, 2, 0. The "puis" cases leave the
    // main field equal and test the tie-break, which is the name for some orders and the first
    // name for others.
    const Cas cas[] = {
        {"nom", ComparerElevesParNom, ComparerElevesParNomDesc, nom("Émile"), nom("Eric")},
        {"nom puis prénom", ComparerElevesParNom, ComparerElevesParNomDesc, [](TEleve& e) { e.Prenom = "Al"; },
         [](TEleve& e) { e.Prenom = "Bo"; }},
        {"classe", ComparerElevesParClasse, ComparerElevesParClasseDesc, [](TEleve& e) { e.ClasseId = 2; },
         [](TEleve& e) { e.ClasseId = 1; }},
        {"classe inconnue d'abord", ComparerElevesParClasse, ComparerElevesParClasseDesc,
         [](TEleve& e) { e.ClasseId = 99; }, [](TEleve& e) { e.ClasseId = 2; }},
        {"classe puis nom", ComparerElevesParClasse, ComparerElevesParClasseDesc, nom("A"), nom("B")},
        {"prénom", ComparerElevesParPrenom, ComparerElevesParPrenomDesc, [](TEleve& e) { e.Prenom = "élodie"; },
         [](TEleve& e) { e.Prenom = "Fanny"; }},
        {"prénom puis nom", ComparerElevesParPrenom, ComparerElevesParPrenomDesc, nom("A"), nom("B")},
        {"date", ComparerElevesParDateNaissance, ComparerElevesParDateNaissanceDesc,
         [](TEleve& e) { e.DateNaissance = "31/12/1999"; }, [](TEleve& e) { e.DateNaissance = "01/01/2000"; }},
        {"même jour: nom", ComparerElevesParDateNaissance, ComparerElevesParDateNaissanceDesc, nom("A"), nom("B")},
        {"même jour et nom: prénom", ComparerElevesParDateNaissance, ComparerElevesParDateNaissanceDesc,
         [](TEleve& e) { e.Prenom = "A"; }, [](TEleve& e) { e.Prenom = "B"; }},
        {"date avant texte qui n'en est pas", ComparerElevesParDateNaissance, ComparerElevesParDateNaissanceDesc,
         [](TEleve& e) { e.DateNaissance = "01/01/2009"; }, [](TEleve& e) { e.DateNaissance = "inconnue"; }},
        {"code élève", ComparerElevesParCodeGep, ComparerElevesParCodeGepDesc, [](TEleve& e) { e.CodeGep = "A9"; },
         [](TEleve& e) { e.CodeGep = "B1"; }},
        {"code élève puis nom", ComparerElevesParCodeGep, ComparerElevesParCodeGepDesc, nom("A"), nom("B")},
        {"redoublant", ComparerElevesParRedoublant, ComparerElevesParRedoublantDesc,
         [](TEleve& e) { e.Redoublant = false; }, [](TEleve& e) { e.Redoublant = true; }},
        {"redoublant puis prénom", ComparerElevesParRedoublant, ComparerElevesParRedoublantDesc,
         [](TEleve& e) { e.Prenom = "A"; }, [](TEleve& e) { e.Prenom = "B"; }},
        {"deux responsables", ComparerElevesParEnvoiDeuxResponsables, ComparerElevesParEnvoiDeuxResponsablesDesc,
         [](TEleve& e) { e.EnvoiDeuxResponsables = false; }, [](TEleve& e) { e.EnvoiDeuxResponsables = true; }},
        {"deux responsables puis prénom", ComparerElevesParEnvoiDeuxResponsables,
         ComparerElevesParEnvoiDeuxResponsablesDesc, [](TEleve& e) { e.Prenom = "A"; },
         [](TEleve& e) { e.Prenom = "B"; }},
        {"régime Autre avant DP", ComparerElevesParRegime, ComparerElevesParRegimeDesc,
         [](TEleve& e) { e.Regime = 9; }, [](TEleve& e) { e.Regime = 2; }},
        {"régime DP avant Ext.", ComparerElevesParRegime, ComparerElevesParRegimeDesc,
         [](TEleve& e) { e.Regime = 2; }, [](TEleve& e) { e.Regime = 0; }},
        {"régime puis prénom", ComparerElevesParRegime, ComparerElevesParRegimeDesc,
         [](TEleve& e) { e.Prenom = "A"; }, [](TEleve& e) { e.Prenom = "B"; }},
        {"sexe", ComparerElevesParSexe, ComparerElevesParSexeDesc, [](TEleve& e) { e.Sexe = "F"; },
         [](TEleve& e) { e.Sexe = "M"; }},
        {"sexe puis prénom", ComparerElevesParSexe, ComparerElevesParSexeDesc, [](TEleve& e) { e.Prenom = "A"; },
         [](TEleve& e) { e.Prenom = "B"; }},
        {"INE", ComparerElevesParINE, ComparerElevesParINEDesc, [](TEleve& e) { e.INE = "0"; },
         [](TEleve& e) { e.INE = "1"; }},
        {"INE puis nom", ComparerElevesParINE, ComparerElevesParINEDesc, nom("A"), nom("B")},
        {"ID 10 avant 9", ComparerElevesParIdEleve, ComparerElevesParIdEleveDesc, [](TEleve& e) { e.IdEleve = 10; },
         [](TEleve& e) { e.IdEleve = 9; }},
        {"sans ID avant 10", ComparerElevesParIdEleve, ComparerElevesParIdEleveDesc,
         [](TEleve& e) { e.IdEleve = -1; }, [](TEleve& e) { e.IdEleve = 10; }},
        {"ID puis nom", ComparerElevesParIdEleve, ComparerElevesParIdEleveDesc, nom("A"), nom("B")},
        {"lieu", ComparerElevesParLieuNaissance, ComparerElevesParLieuNaissanceDesc,
         [](TEleve& e) { e.LieuNaissance = "Évreux"; }, [](TEleve& e) { e.LieuNaissance = "Fécamp"; }},
        {"lieu puis nom", ComparerElevesParLieuNaissance, ComparerElevesParLieuNaissanceDesc, nom("A"), nom("B")},
        {"code élève 2", ComparerElevesParCodeEleve2, ComparerElevesParCodeEleve2Desc,
         [](TEleve& e) { e.CodeEleve2 = ""; }, [](TEleve& e) { e.CodeEleve2 = "a"; }},
        {"code élève 2 puis nom", ComparerElevesParCodeEleve2, ComparerElevesParCodeEleve2Desc, nom("A"), nom("B")},
    };
    // Row k must hold the comparators of Options[k], since the loop below uses the same index for
    // both.
    const ComparateurEleves options[][2] = {{ComparerElevesParOption1, ComparerElevesParOption1Desc},
                                            {ComparerElevesParOption2, ComparerElevesParOption2Desc},
                                            {ComparerElevesParOption3, ComparerElevesParOption3Desc},
                                            {ComparerElevesParOption4, ComparerElevesParOption4Desc},
                                            {ComparerElevesParOption5, ComparerElevesParOption5Desc},
                                            {ComparerElevesParOption6, ComparerElevesParOption6Desc}};
    std::vector<Cas> tous(std::begin(cas), std::end(cas));
    for (int k = 0; k < 6; ++k) {
        tous.push_back({"option", options[k][0], options[k][1], [k](TEleve& e) { e.Options[k] = "ALL1"; },
                        [k](TEleve& e) { e.Options[k] = "ESP2"; }});
        // Both students get the same option X, so the names alone must separate them.
        tous.push_back({"option puis nom", options[k][0], options[k][1],
                        et(nom("A"), [k](TEleve& e) { e.Options[k] = "X"; }),
                        et(nom("B"), [k](TEleve& e) { e.Options[k] = "X"; })});
    }
    for (const Cas& c : tous) {
        SCOPED_TRACE(c.nom);
        // The student is copied out of the temporary pointer, and b is a copy of a, so changing
        // one leaves the other alone.
        TEleve a = *Eleve(1, "Nom", "Prenom", "01/01/2000", 1);
        TEleve b = a;
        c.premier(a);
        c.second(b);
        EXPECT_LT(c.asc(a, b), 0);
        EXPECT_GT(c.asc(b, a), 0);
        // The descending comparator must reverse the tie-breaks too, not just the main field: the
        // "puis" cases go through these same checks.
        EXPECT_GT(c.desc(a, b), 0);
        EXPECT_LT(c.desc(b, a), 0);
        // A student compared with itself must give 0, as sorting needs a consistent order.
        EXPECT_EQ(c.asc(a, a), 0);
        EXPECT_EQ(c.desc(b, b), 0);
    }
}

TEST_F(Eleves, TrierUneListeParDateDescendante)
{
    ListeEleves = {Eleve(1, "B", "X", "02/02/2002"), Eleve(2, "A", "X", "02/02/2002"),
                   Eleve(3, "C", "X", "01/01/2003")};
    TrierEleves(ListeEleves, ComparerElevesParDateNaissanceDesc);
    // The 2003 birth date comes first. The two students born on 02/02/2002 are then separated by
    // name, also descending, so B (1) comes before A (2).
    EXPECT_EQ(ListeEleves[0]->Id, 3);
    EXPECT_EQ(ListeEleves[1]->Id, 1);
    EXPECT_EQ(ListeEleves[2]->Id, 2);
}

TEST_F(Eleves, ChargerLaBaseLitLesElevesAvecLeursSecondsCodesLesMatieresEtLesResponsables)
{
    Options.CodeEleve2Actif = true;
    dossier.ecrire("Quarvelo.db1", Octets(Entete(1, 7, 2)).brut(EleveV(2)));
    // The name is in capitals here, unlike in the other tests, and loading must still find the
    // file beside Quarvelo.db1.
    dossier.ecrire("QUARVELO.DB1U", "7\tDEUX\r\n");
    Octets matieres;
    // The subjects file has a longer header than the students file, 142 bytes, and its first
    // number announces the single record that follows.
    matieres.u16(1).u16(5).zeros(128).u16(2).zeros(8);
    matieres.i32(5).texte("ANG", 6).zeros(35).texte("Anglais", 60).u8(1).u8(2).i16(0).i16(0);
    dossier.ecrire("Quarvelo.db3", matieres);
    Octets responsables;
    // The key takes 6 of the record's 392 bytes, counting the extra byte of a text field, and
    // zeros fill the rest. It is the same key as in the student's record.
    responsables.u16(1).u16(1).zeros(8).texte("ABCDE", 5).zeros(392 - 6);
    dossier.ecrire("Quarvelo.db5", responsables);

    // One call must fill all three lists, second codes included, without showing a message.
    ChargerBase();
    ASSERT_EQ(ListeEleves.size(), 1u);
    EXPECT_EQ(ListeEleves[0]->CodeEleve2, "DEUX");
    ASSERT_EQ(ListeMatieres.size(), 1u);
    EXPECT_EQ(ListeMatieres[0]->Code, "ANG");
    ASSERT_EQ(ListeParents.size(), 1u);
    EXPECT_EQ(ListeParents[0]->Cle, "ABCDE");
    EXPECT_TRUE(messages->Messages().isEmpty());
}
