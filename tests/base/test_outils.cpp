/*
 * Pins down the helpers that turn typed text into numbers, coefficients, dates, unaccented names
 * and school years, then the error reporter. The first tests are tables: a row pairs an input with
 * its expected result, and the input is added to the failure text so that a failing row can be
 * found. The later tests work through globals such as Options.DateRentree, AnneeDebut and
 * NiveauAcces, and through a replaceable clock. They therefore place guards on those globals and
 * fix the time before they call the helper whose result depends on them.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/journal.h"
#include "base/outils.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/horloge.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

// The value -1 stands for a refused text, although other negative numbers are valid results. The
// table has no row for the text "-1", whose result could not be told from a refusal.
struct CasReel
{
    const char* texte;
    double attendu;
};

TEST(ConvertirEnReel, VirguleOuPointEtNombreComplet)
{
    // A leading space is accepted, but a trailing space or a leading tab is not. A second
    // separator refuses the whole text instead of ending the number early, so "1,2,3" does not
    // read as 1.2. Values beyond the range of a double, such as "1e999", give -1 and not infinity.
    const CasReel cas[] = {
        {"12,5", 12.5},
        {"12.5", 12.5},
        {" 7", 7},
        {"7 ", -1},
        {"", -1},
        {"   ", -1},
        {"abc", -1},
        {"1,2,3", -1},
        {"1.2,3", -1},
        {"-3,25", -3.25},
        {"+4", 4},
        {"1e2", 100},
        {"2.5E-1", 0.25},
        {"1e", -1},
        {".5", 0.5},
        {"5.", 5},
        {".", -1},
        {"-", -1},
        {"inf", -1},
        {"nan", -1},
        {"0x10", -1},
        {"1e999", -1},
        {"\t7", -1},
    };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(ConvertirEnReel(QString::fromUtf8(c.texte)), c.attendu) << c.texte;
}

// The cut comes before the check of the number: in "1,0000000000abc" the ten zeros use up the
// limit, so "abc" is gone before it could cause a refusal.
TEST(ConvertirEnReel, DixDecimalesAuPlusApresLaVirgule)
{
    // Fourteen digits after the comma: the last four are dropped, so the
    // text reads as 0.1234567891 and not as 0.12345678912345.
    EXPECT_DOUBLE_EQ(ConvertirEnReel("0,12345678912345"), 0.1234567891);
    // What lies beyond the ten characters is dropped even when it is no digit.
    EXPECT_DOUBLE_EQ(ConvertirEnReel("1,0000000000abc"), 1.0);
}

TEST(ConvertirEnEntier, ZeroPourToutCeQuiNEstPasUnEntier32Bits)
{
    // Zero is both a valid value and the answer to a refused text, so callers cannot tell "0" from
    // "x". The smallest int is written -2147483647 - 1 because 2147483648 does not fit an int
    // before the minus is applied.
    const std::pair<const char*, int> cas[] = {
        {"", 0},
        {"x", 0},
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"12 ", 0},
        {"1.5", 0},
        {"-", 0},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(ConvertirEnEntier(texte), attendu) << texte;
}

TEST(PetitesAides, VirgulePuissanceSautsEtEspaces)
{
    // Only the first comma is replaced; a second one stays and is left for the number reader to
    // refuse.
    EXPECT_EQ(RemplacerVirguleParPoint("1,5,2"), QString("1.5,2"));
    EXPECT_EQ(RemplacerVirguleParPoint("15"), QString("15"));
    EXPECT_EQ(PuissanceEntiere(3, 0), 1);
    EXPECT_EQ(PuissanceEntiere(10, 2), 100);
    // A negative exponent gives 1, like exponent 0, and not the fraction 0.125 or a truncated 0.
    EXPECT_EQ(PuissanceEntiere(2, -3), 1);
    // CR, LF and the control character 1 go, while the tab stays. The QChar is a separate piece
    // because "\x01c" would take the c as a further hex digit.
    EXPECT_EQ(SupprimerSautsLigne(QString("a\r\nb") + QChar(1) + "c\td"), QString("abc\td"));
    QString texte = "  \tx y ";
    // The text is changed in place and only spaces count: the two leading ones go, the tab stops
    // the removal, and the space at the end stays.
    SupprimerEspacesDebut(texte);
    EXPECT_EQ(texte, QString("\tx y "));
}

TEST(SupprimerAccents, TableDePliage)
{
    // The result is in capitals, but only for letters the fold knows. ø is outside it while Ø is
    // inside, hence "SøREN" next to "ORSTED"; letters such as æ, ñ and ß keep their case too.
    const std::pair<const char*, const char*> cas[] = {
        {"Élève", "ELEVE"},
        {"Noël", "NOEL"},
        {"Søren", "SøREN"},
        {"ØRSTED", "ORSTED"},
        {"àáâãäå ÀÁÂÃÄÅ", "AAAAAA AAAAAA"},
        {"çÇ èéêë ìíîï òóôõö ùúûü ýÿÝ", "CC EEEE IIII OOOOO UUUU YYY"},
        {"æÆñÑðÐþÞßŒœŠšŽžŸ", "æÆñÑðÐþÞßŒœŠšŽžŸ"},
        {"l'été-2", "L'ETE-2"},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(SupprimerAccents(QString::fromUtf8(texte)), QString::fromUtf8(attendu)) << texte;

    // 300 is more than a one-byte length can hold, so a result cut at 255, or at 300 - 256 = 44,
    // would fail here.
    const QString long300 = QString(QStringLiteral("é")).repeated(300);
    EXPECT_EQ(SupprimerAccents(long300), QString("E").repeated(300));
}

TEST(ComparaisonSansAccents, EgaliteEtOrdre)
{
    struct Cas
    {
        const char* a;
        const char* b;
        bool egal;
    };
    // Folding alone leaves æ and Æ different, yet "Lætitia" equals "LÆTITIA": the comparison also
    // ignores the case of letters that the fold does not touch.
    const Cas egalites[] = {
        {"Hélène", "HELENE", true},
        {"hélène", "HÉLÈNE", true},
        {"Lætitia", "LÆTITIA", true},
        {"Muñoz", "MUÑOZ", true},
        {"Œuvre", "œuvre", true},
        {"Søren", "SØREN", false}, // Ø folds to O, ø stays a letter of its own
        {"Helen", "Helene", false},
        {"", "", true},
    };
    for (const auto& c : egalites)
        EXPECT_EQ(EstEgalSansAccents(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.egal) << c.a << " " << c.b;

    // Both directions are tested because only the sign of the result counts. É compares as E, so M
    // against R decides the first pair, and a name that is the start of another sorts before it.
    // In Unicode order Œ (U+0152) would come after Ñ (U+00D1), the reverse of what is expected
    // below.
    EXPECT_LT(ComparerSansAccents("Émile", "Eric"), 0);
    EXPECT_GT(ComparerSansAccents("Eric", "Émile"), 0);
    EXPECT_EQ(ComparerSansAccents("élodie", "ELODIE"), 0);
    EXPECT_LT(ComparerSansAccents("Dupon", "Dupont"), 0);
    EXPECT_GT(ComparerSansAccents("Dupont", "Dupon"), 0);
    // Windows-1252 codes decide: Œ (0x8C) before Ñ (0xD1), Z before æ.
    EXPECT_LT(ComparerSansAccents(QStringLiteral("Œ"), QStringLiteral("Ñ")), 0);
    EXPECT_LT(ComparerSansAccents("Z", QStringLiteral("æ")), 0);
}

TEST(AnalyserCoefficient, GrammaireDesFormes)
{
    // The kinds are 0 for a plain number, 1 for "/n", 2 for the M texts (value 20), 3 for "\a/b"
    // and 4 for a "+" that is not followed by a number. "+5" is thus kind 0. In "\40/2" the 40
    // goes to both valeur and coef, and the 2 to autre. Kind 4 has coef 1, or the number after
    // "*", where 100 passes and 150 does not.
    struct Cas
    {
        const char* texte;
        bool valide;
        int genre;
        double valeur, coef, autre;
    };
    // Before each call the outputs hold 99, so an output that a form does
    // not name must still read 99 afterwards.
    const Cas cas[] = {
        {"2", true, 0, 2, 99, 99},
        {"0", true, 0, 0, 99, 99},
        {"1.5", true, 0, 1.5, 99, 99},
        {"+5", true, 0, 5, 99, 99},
        {"-1", false, 0, 99, 99, 99},
        {"/40", true, 1, 40, 99, 99},
        {"/0", false, 0, 99, 99, 99},
        {"/", false, 0, 99, 99, 99},
        {"/x", false, 0, 99, 99, 99},
        {"Matière", true, 2, 20, 99, 99},
        {"M", true, 2, 20, 99, 99},
        {"\\40/2", true, 3, 40, 40, 2},
        {"\\40", false, 0, 99, 99, 99},
        {"\\0/2", false, 0, 99, 99, 99},
        {"\\40/0", false, 0, 99, 99, 99},
        {"+", true, 4, 0, 1, 99},
        {"+bonus", true, 4, 0, 1, 99},
        {"+*3", true, 4, 0, 3, 99},
        {"+*100", true, 4, 0, 100, 99},
        {"+*150", false, 0, 99, 99, 99},
        {"+*0", false, 0, 99, 99, 99},
        {"+*x", false, 0, 99, 99, 99},
        {"x", false, 0, 99, 99, 99},
        {"", false, 0, 99, 99, 99},
        {"2,5", false, 0, 99, 99, 99},
        {"/2,5", false, 0, 99, 99, 99},
    };
    for (const auto& c : cas) {
        double valeur = 99, coef = 99, autre = 99;
        uint8_t genre = 99;
        const bool valide = AnalyserCoefficient(QString::fromUtf8(c.texte), valeur, genre, coef, autre);
        EXPECT_EQ(valide, c.valide) << c.texte;
        // Nothing is checked about the outputs of a refused text, so the 0 and the 99s in those
        // rows are only fillers.
        if (!c.valide)
            continue;
        EXPECT_EQ(genre, c.genre) << c.texte;
        EXPECT_DOUBLE_EQ(valeur, c.valeur) << c.texte;
        EXPECT_DOUBLE_EQ(coef, c.coef) << c.texte;
        EXPECT_DOUBLE_EQ(autre, c.autre) << c.texte;
    }
}

TEST(AnalyserCoefficient, PonderationLitAuPlusCinqCaracteresApresLaBarre)
{
    double valeur = 0, coef = 0, autre = 0;
    uint8_t genre = 0;
    // Six digits follow the bar and five are read: 123456 becomes 12345, without a refusal.
    ASSERT_TRUE(AnalyserCoefficient("\\40/123456", valeur, genre, coef, autre));
    EXPECT_EQ(genre, 3);
    EXPECT_DOUBLE_EQ(autre, 12345);
}

TEST(NormaliserDate, ControlesEtSiecle)
{
    // Two-digit years up to 50 fall in the 2000s and 51 falls in 1951. A year has two or four
    // digits, a day at most two, so "1/1/203" and "031/01/2010" are refused. The leap rule is the
    // Gregorian one: 1900 has no 29 February, 2000 has one.
    const std::pair<const char*, const char*> cas[] = {
        {"1/2/03", "01/02/2003"},
        {"1/2/50", "01/02/2050"},
        {"1/2/51", "01/02/1951"},
        {"15/10/2010", "15/10/2010"},
        {"29/02/2012", "29/02/2012"},
        {"31/04/2010", ""},
        {"30/02/2012", ""},
        {"29/02/2011", ""},
        {"12/13/2010", ""},
        {"0/1/2010", ""},
        {"1/1/203", ""},
        {"01-01-2010", ""},
        {"1/1", ""},
        {"a/1/2010", ""},
        {"+1/1/2010", ""},
        {"031/01/2010", ""},
        {"1/1/2010/", ""},
        {"", ""},
        {"00/01/2010", ""},
        {"29/02/1900", ""},
        {"29/02/2000", "29/02/2000"},
        {"01/01/0000", ""},
        {"31/12/9999", "31/12/9999"},
        {"1a/01/2010", ""},
    };
    for (const auto& [texte, attendu] : cas) {
        EXPECT_EQ(NormaliserDate(texte), QString(attendu)) << texte;
        // The reader's shortcut agrees: a text is normal when normalising
        // gives it back unchanged.
        EXPECT_EQ(EstDateNormalisee(texte), *attendu && QString(attendu) == texte) << texte;
    }
}

// Runs GetAnneeScolaire against a chosen day. An invalid start date makes that call save the
// settings, so the settings path must point to the test folder before any call.
class AnneeScolaire : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminParametres = dossier.chemin();
    }
    void TearDown() override
    {
        // The clock is global, so the one set by Fixer would otherwise stay in force for the tests
        // that follow.
        DefinirHorloge({});
        BaseTest::TearDown();
    }
    static void Fixer(int annee, int mois, int jour)
    {
        // The date is captured by value because the clock is called after Fixer has returned.
        DefinirHorloge([=] { return QDateTime(QDate(annee, mois, jour), QTime(10, 30)); });
    }
    // Packs the two outputs into a pair so that one comparison covers both. decalage counts years
    // back from the current one.
    static std::pair<QString, QString> Annee(uint8_t decalage)
    {
        QString debut, fin;
        GetAnneeScolaire(decalage, debut, fin);
        return {debut, fin};
    }

    // These are built with the fixture, before SetUp changes CheminParametres, so they see the
    // values from before the test.
    qvtest::Garder<QString> rentree_{Options.DateRentree};
    qvtest::Garder<QString> cheminParametres_{CheminParametres};
};

using Paire = std::pair<QString, QString>;

TEST_F(AnneeScolaire, BasculeAuJourEtAuMoisDeLaRentree)
{
    Options.DateRentree = "01/08/2004";
    Fixer(2013, 7, 31);
    EXPECT_EQ(Annee(0), Paire("12", "13"));
    Fixer(2013, 8, 1);
    EXPECT_EQ(Annee(0), Paire("13", "14"));
    EXPECT_EQ(Annee(1), Paire("12", "13"));
    // January belongs to the year that began the previous autumn, here 1999, and the two-digit
    // form must wrap from "99" to "00".
    Fixer(2000, 1, 15);
    EXPECT_EQ(Annee(0), Paire("99", "00"));

    // Only the day and month of the setting count, its year does not.
    Options.DateRentree = "15/09/1998";
    Fixer(2013, 9, 14);
    EXPECT_EQ(Annee(0), Paire("12", "13"));
    Fixer(2013, 9, 15);
    EXPECT_EQ(Annee(0), Paire("13", "14"));
    EXPECT_EQ(Options.DateRentree, QString("15/09/1998"));
    // The setting's own date format accepts a short form as it is.
    Options.DateRentree = "1/9/04";
    Fixer(2013, 9, 1);
    EXPECT_EQ(Annee(0), Paire("13", "14"));
    EXPECT_EQ(Options.DateRentree, QString("1/9/04"));
    // A valid setting is only read: no settings file appears.
    EXPECT_FALSE(QFile::exists(dossier.fichier("quarvelg.env")));
}

TEST_F(AnneeScolaire, ReglageInvalideRemplaceParLePremierAout)
{
    Fixer(2013, 7, 31);
    // Three ways to be invalid: empty, a day that does not exist, and no date at all. Each is
    // replaced by 01/08/2004, so 31 July 2013 still falls in 2012/2013.
    for (const char* invalide : {"", "31/02/2010", "rentrée"}) {
        Options.DateRentree = QString::fromUtf8(invalide);
        EXPECT_EQ(Annee(0), Paire("12", "13")) << invalide;
        EXPECT_EQ(Options.DateRentree, QString("01/08/2004")) << invalide;
        // Removing succeeds only if the file exists, so this proves the repaired setting was saved
        // and also clears the way for the next round.
        EXPECT_TRUE(QFile::remove(dossier.fichier("quarvelg.env"))) << invalide;
    }
}

TEST(LibellesAnnee, LibelleEtPiedDePage)
{
    const qvtest::Garder<QString> debut(AnneeDebut), fin(AnneeFin);
    AnneeDebut = "12";
    AnneeFin = "13";
    EXPECT_EQ(GetLibelleAnneeScolaire(), QString("2012/2013"));
    EXPECT_TRUE(GetTextePiedPage().startsWith("2012/2013 - "));
}

using SignalerErreurTest = qvtest::BaseTest;

TEST_F(SignalerErreurTest, AfficheMessageEtDetailPuisEcritLeJournal)
{
    const qvtest::Garder<QString> debut(AnneeDebut), fin(AnneeFin);
    const qvtest::Garder<uint8_t> niveau(NiveauAcces);
    AnneeDebut = "12";
    AnneeFin = "13";
    NiveauAcces = 2;
    // The 42 seconds are there to show that the journal keeps only hours and minutes.
    const qvtest::HorlogeFixe horloge(QDateTime(QDate(2013, 3, 5), QTime(9, 7, 42)));

    SignalerErreur(QStringLiteral("Impossible d'écrire le fichier : "), QStringLiteral("Accès refusé."));
    // The last argument turns the message box off; the journal line is still written, and reads
    // "Msg Erreur" even for a warning.
    SignalerErreur(QStringLiteral("Sans boîte : "), QStringLiteral("détail"), TypeMessage::Avertissement, false);

    // Fatal on purpose: the lines below index the first message.
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages()[0].type, TypeMessage::Erreur);
    EXPECT_EQ(messages->Messages()[0].boutons, BoutonsMessage::Ok);
    EXPECT_EQ(messages->Messages()[0].texte, QStringLiteral("Impossible d'écrire le fichier : Accès refusé."));
    // Compared as Windows-1252 bytes, so the encoding, the empty columns between tabs and the CRLF
    // endings all count. Level 2 gives "Admin." in the last column.
    EXPECT_EQ(dossier.lire("actionQV.qva"),
              VersCp1252(QStringLiteral("05/03/2013 09:07\t2012 - 2013\tMsg Erreur - Impossible d'écrire le fichier : "
                                        "\tEchec\tAccès refusé.\t\t\tAdmin.\r\n"
                                        "05/03/2013 09:07\t2012 - 2013\tMsg Erreur - Sans boîte : \tEchec\tdétail"
                                        "\t\t\tAdmin.\r\n")));
}

} // namespace
