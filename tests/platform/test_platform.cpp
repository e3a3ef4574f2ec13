#include "commun/dossiertest.h"
#include "commun/octets.h"
#include "commun/textescp1252.h"

#include "platform/boitemessage.h"
#include "platform/champtexte.h"
#include "platform/cp1252.h"
#include "platform/decimal.h"
#include "platform/fichiertexte.h"
#include "platform/fluxenregistrement.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::DossierTest;
using qvtest::Octets;

TEST(Cp1252, PlageDes80Aux9FEtRetour)
{
    const char16_t attendus[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int octet = 0x80; octet <= 0x9F; ++octet) {
        const QByteArray source(1, char(octet));
        const QString texte = DepuisCp1252(source);
        ASSERT_EQ(texte.size(), 1);
        EXPECT_EQ(texte[0].unicode(), attendus[octet - 0x80]) << octet;
        EXPECT_EQ(VersCp1252(texte), source) << octet;
    }
    for (int octet = 0; octet < 256; ++octet) {
        const QByteArray source(1, char(octet));
        EXPECT_EQ(VersCp1252(DepuisCp1252(source)), source) << octet;
    }
}

TEST(Cp1252, CaractereSansOctetDevientPointInterrogation)
{
    EXPECT_EQ(VersCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(VersCp1252(QStringLiteral("Élève")), QByteArray("\xC9l\xE8ve"));
}

TEST(Cp1252, NormaliserUnTexteSaisi)
{
    for (const auto& cas : qvtest::CasHorsCp1252()) {
        bool altere = !cas.Altere;
        EXPECT_EQ(NormaliserCp1252(cas.Saisi, &altere), cas.Garde) << cas.Saisi.toStdString();
        EXPECT_EQ(altere, cas.Altere) << cas.Saisi.toStdString();
    }
    // Every character of the code page is kept as it is, alone or beside
    // one the code page lacks.
    for (int octet = 0; octet < 256; ++octet) {
        const QString texte = QStringLiteral("a") + CaractereCp1252(static_cast<unsigned char>(octet));
        EXPECT_EQ(NormaliserCp1252(texte), texte) << octet;
        EXPECT_EQ(NormaliserCp1252(texte + QStringLiteral("\u2265")), texte) << octet;
        bool altere = true;
        NormaliserCp1252(texte, &altere);
        EXPECT_FALSE(altere) << octet;
    }
}

TEST(Cp1252, UneLettreQueLaPageDeCodeNaPasDevientLaPlusProche)
{
    struct Cas
    {
        char32_t Lettre;
        const char16_t* Proche;
    };
    const Cas cas[] = {
        // No decomposition: a stroke, a bar, a dotless letter.
        {U'\u0141', u"L"}, {U'\u0142', u"l"}, {U'\u0110', u"D"}, {U'\u0111', u"d"}, {U'\u0126', u"H"},
        {U'\u0127', u"h"}, {U'\u0131', u"i"}, {U'\u0167', u"t"},
        // Its base letter: Hungarian, Romanian, Turkish, Polish, Czech, Latvian.
        {U'\u0151', u"o"}, {U'\u0150', u"O"}, {U'\u0171', u"u"}, {U'\u0219', u"s"}, {U'\u021B', u"t"},
        {U'\u015F', u"s"}, {U'\u011F', u"g"}, {U'\u0130', u"I"}, {U'\u0105', u"a"}, {U'\u0119', u"e"},
        {U'\u0107', u"c"}, {U'\u0144', u"n"}, {U'\u017C', u"z"}, {U'\u010D', u"c"}, {U'\u0159', u"r"},
        {U'\u016F', u"u"}, {U'\u0101', u"a"}, {U'\u0123', u"g"},
        // Two accents: the one the code page gives the letter stays.
        {U'\u1EC7', u"\u00EA"}, {U'\u01FB', u"\u00E5"},
        // The same letter drawn otherwise: a ligature, full width, a mathematical letter.
        {U'\uFB01', u"fi"}, {U'\uFF21', u"A"}, {U'\uFF15', u"5"}, {U'\U0001D400', u"A"},
        // The capital sharp s, and the apostrophe a letter is drawn with.
        {U'\u1E9E', u"\u00DF"}, {U'\u0149', u"'n"}, {U'\u02BC', u"'"},
        // None near: another script, a sign, a letter in a circle or raised.
        {U'\u6C49', u""}, {U'\u03B1', u""}, {U'\u03AC', u""}, {U'\u0416', u""}, {U'\u2265', u""},
        {U'\U0001F600', u""}, {U'\u24B6', u""}, {U'\u2074', u""}, {U'\u0301', u""},
    };
    for (const Cas& c : cas) {
        const QString lettre = QString::fromUcs4(&c.Lettre, 1);
        const QString proche = QString::fromUtf16(c.Proche);
        EXPECT_EQ(LettreProcheCp1252(c.Lettre), proche) << lettre.toStdString();
        bool altere = false;
        EXPECT_EQ(NormaliserCp1252(QStringLiteral("<") + lettre + QStringLiteral(">"), &altere),
                  QStringLiteral("<") + proche + QStringLiteral(">"))
            << lettre.toStdString();
        EXPECT_TRUE(altere) << lettre.toStdString();
    }
}

TEST(FichierTexte, LitCrLfEtLfEcritCrLf)
{
    EXPECT_EQ(DecouperLignes("a\r\nb\nc"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(DecouperLignes("a\r\n\r\n"), QStringList({"a", ""}));
    EXPECT_EQ(DecouperLignes(""), QStringList());
    EXPECT_EQ(JoindreLignes({QStringLiteral("é"), QString()}), QByteArray("\xE9\r\n\r\n"));
}

TEST(FichierTexte, EchecDEcritureLaisseLAncienFichierEntier)
{
    DossierTest d;
    d.ecrire("f.txt", "ancien");
    // A file under a missing folder cannot be written; the name itself
    // stands where the temporary file would go.
    QString erreur;
    EXPECT_FALSE(RemplacerFichier(d.fichier("absent/f.txt"), "x", &erreur));
    EXPECT_FALSE(erreur.isEmpty());
    // A folder that refuses new files: the old file stays whole. Root
    // ignores permissions, so make the target a folder name clash instead.
    QDir().mkpath(d.fichier("dossier"));
    EXPECT_FALSE(RemplacerFichier(d.fichier("dossier"), "nouveau", &erreur));
    EXPECT_TRUE(QFileInfo(d.fichier("dossier")).isDir());
    EXPECT_TRUE(RemplacerFichier(d.fichier("f.txt"), "nouveau", &erreur));
    EXPECT_EQ(d.lire("f.txt"), QByteArray("nouveau"));
}

TEST(FluxEnregistrement, TexteBorneEtEnregistrementTronque)
{
    // Length byte 9 over a field of 4: only the 4 bytes are taken.
    const QByteArray donnees = Octets().texte("ABCD", 4, 9).i32(-2).u16(0x1234).f64(41275.5).u8(7);
    LecteurEnregistrements l(donnees);
    EXPECT_EQ(l.LireTexte(4), QStringLiteral("ABCD"));
    EXPECT_EQ(l.LireEntier32(), -2);
    EXPECT_EQ(l.LireMot(), 0x1234);
    EXPECT_DOUBLE_EQ(l.LireReel(), 41275.5);
    EXPECT_TRUE(l.Ok());
    EXPECT_EQ(l.LireEntier32(), 0); // only one byte left
    EXPECT_FALSE(l.Ok());

    EcrivainEnregistrements e;
    e.EcrireTexte(QStringLiteral("Noël et plus"), 4);
    e.EcrireEntier32(-2);
    EXPECT_EQ(e.Donnees(), Octets().texte("No\xEBl", 4).i32(-2).donnees());
}

TEST(ChampTexte, CoupeEtGardeCeQueWindows1252Tient)
{
    // Cut at the field's width; no Windows-1252 byte gives "?" at once, as
    // the file would hold it; the 0x80-0x9F characters keep their bytes.
    const struct
    {
        QString texte;
        QString lu;
        QByteArray octets;
    } cas[] = {
        {QStringLiteral("Œuvre à 5 €"), QStringLiteral("Œuvre"), QByteArray("\x8Cuvre")},
        {QStringLiteral("a\u4E2Db"), QStringLiteral("a?b"), QByteArray("a?b")},
        {QStringLiteral("Noël"), QStringLiteral("Noël"), QByteArray("No\xEBl")},
        {QString(), QString(), QByteArray()},
    };
    for (const auto& c : cas) {
        const ChampTexte<5> champ = c.texte;
        EXPECT_EQ(champ.Texte(), c.lu) << qPrintable(c.texte);
        EXPECT_EQ(champ.Octets(), c.octets) << qPrintable(c.texte);
        EXPECT_TRUE(champ == c.lu) << qPrintable(c.texte);
        EXPECT_EQ(champ.isEmpty(), c.lu.isEmpty());
    }
    EXPECT_FALSE(ChampTexte<5>(QStringLiteral("abc")) == QStringLiteral("abcd"));
    EXPECT_FALSE(ChampTexte<5>(QStringLiteral("abc")) == ChampTexte<5>(QStringLiteral("abd")));
}

TEST(ChampTexte, LuEtEcritDansLEnregistrement)
{
    // Four fields: in the middle of the record (read by whole eights, the
    // bytes after the text belonging to the next field), one whose length
    // byte says more than its width, one wider in the file than in memory,
    // and one ending the buffer, too short for whole eights.
    const QByteArray donnees = Octets()
                                   .texte("\x80 net", 10)
                                   .i32(77)
                                   .texte("ABCDEFGH", 4, 200)
                                   .texte("0123456789", 12)
                                   .texte("fin", 3)
                                   .donnees();
    LecteurEnregistrements l(donnees);
    ChampTexte<10> premier;
    ChampTexte<4> borne;
    ChampTexte<6> etroit;
    ChampTexte<3> dernier;
    l.LireTexte(premier, 10);
    EXPECT_EQ(l.LireEntier32(), 77);
    l.LireTexte(borne, 4);
    l.LireTexte(etroit, 12);
    l.LireTexte(dernier, 3);
    EXPECT_TRUE(l.Ok());
    EXPECT_TRUE(l.Fin());
    EXPECT_EQ(premier.Texte(), QStringLiteral("€ net"));
    EXPECT_EQ(borne.Texte(), QStringLiteral("ABCD"));
    EXPECT_EQ(etroit.Texte(), QStringLiteral("012345"));
    EXPECT_EQ(dernier.Texte(), QStringLiteral("fin"));

    EcrivainEnregistrements e;
    e.EcrireTexte(premier, 10);
    e.EcrireEntier32(77);
    e.EcrireTexte(borne, 4);
    e.EcrireTexte(etroit, 4);
    EXPECT_EQ(e.Donnees(), Octets().texte("\x80 net", 10).i32(77).texte("ABCD", 4).texte("0123", 4).donnees());

    // A field cut short is empty and fails the reader.
    LecteurEnregistrements court(Octets().texte("abc", 5).donnees().left(4));
    ChampTexte<5> coupe = QStringLiteral("vieux");
    court.LireTexte(coupe, 5);
    EXPECT_FALSE(court.Ok());
    EXPECT_TRUE(coupe.isEmpty());
}

TEST(FluxEnregistrement, DatesOle)
{
    EXPECT_DOUBLE_EQ(DateVersOle(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(DateVersOle(QDate(2013, 1, 1)), 41275.0);
    EXPECT_EQ(OleVersDateHeure(41275.5), QDateTime(QDate(2013, 1, 1), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(DateHeureVersOle(QDateTime(QDate(2013, 1, 1), QTime(18, 0))), 41275.75);
}

TEST(MarqueUtilisation, RefuseMemeEnRoot)
{
    DossierTest d;
    d.ecrire("t", "x");
    const QString f = d.fichier("t");
    EXPECT_FALSE(EstMarqueUtilisation(f));
    ASSERT_TRUE(PoserMarqueUtilisation(f));
    // Root could still open it for writing: the mark is read from the bits.
    EXPECT_TRUE(EstMarqueUtilisation(f));
    EXPECT_TRUE(EstLectureSeuleOuAbsent(f));
    ASSERT_TRUE(OterMarqueUtilisation(f));
    EXPECT_FALSE(EstMarqueUtilisation(f));
    EXPECT_FALSE(EstMarqueUtilisation(d.fichier("absent")));
    EXPECT_TRUE(EstLectureSeuleOuAbsent(d.fichier("absent")));
}

TEST(NomsFichiers, ResolutionSansCasse)
{
    DossierTest d;
    d.ecrire("Notes/Doss1/Tableau.1", "x");
    EXPECT_EQ(ResoudreChemin(d.chemin() + "NOTES/doss1/TABLEAU.1"), d.chemin() + "Notes/Doss1/Tableau.1");
    EXPECT_EQ(ResoudreChemin(d.chemin() + "notes/DOSS1/nouveau.2"), d.chemin() + "Notes/Doss1/nouveau.2");
    EXPECT_EQ(ResoudreChemin(d.chemin() + "notes/"), d.chemin() + "Notes/");
    EXPECT_TRUE(ExisteFichier(d.chemin() + "notes/doss1/tableau.1"));
    EXPECT_TRUE(ExisteDossier(d.chemin() + "NOTES"));
    EXPECT_EQ(CheminDepuisWindows("C:\\QV\\Notes\\"), QString("C:/QV/Notes/"));
}

// What exists as spelled is kept, the first missing name is looked for
// without case, and what follows a name found nowhere keeps its spelling.
TEST(NomsFichiers, ResolutionDuDebutExistantEtDeLaSuite)
{
    DossierTest d;
    d.ecrire("Notes/Doss1/Tableau.1", "x");
    d.ecrire("Synth/table.tab", "x");
    const struct
    {
        const char* demande;
        const char* attendu;
    } cas[] = {
        {"Notes/Doss1/Tableau.1", "Notes/Doss1/Tableau.1"},        // exact
        {"Notes/Doss1/tableau.1", "Notes/Doss1/Tableau.1"},        // only the last name differs
        {"Notes/Doss1/Absent.1", "Notes/Doss1/Absent.1"},          // missing in a folder that exists
        {"NOTES/doss1/", "Notes/Doss1/"},                          // a folder, its final '/' kept
        {"Notes/Doss1/TABLEAU.1/", "Notes/Doss1/Tableau.1/"},      // a file asked as a folder
        {"notes/DOSS9/tableau.1", "Notes/DOSS9/tableau.1"},        // a missing folder keeps what follows
        {"Notes/Doss1/Tableau.1/X/y", "Notes/Doss1/Tableau.1/X/y"}, // nothing is found under a file
        {"Notes//DOSS1/./TABLEAU.1", "Notes/Doss1/./Tableau.1"},   // empty names dropped, '.' kept
        {"Notes/Doss1/../../SYNTH/Table.TAB", "Notes/Doss1/../../Synth/table.tab"},
        {"Absent/../SYNTH", "Absent/../SYNTH"}, // nothing is found past a missing name
    };
    for (const auto& c : cas)
        EXPECT_EQ(ResoudreChemin(d.chemin() + c.demande).toStdString(), (d.chemin() + c.attendu).toStdString());

    const QString courant = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(d.chemin()));
    EXPECT_EQ(ResoudreChemin("notes/doss1/tableau.1"), QString("Notes/Doss1/Tableau.1"));
    EXPECT_EQ(ResoudreChemin("Synth/Absent/TABLE.TAB"), QString("Synth/Absent/TABLE.TAB"));
    QDir::setCurrent(courant);
}

TEST(Decimal, ArrondiDemiLoinDeZero)
{
    struct Cas { double v; int d; int l; const char* attendu; };
    const Cas cas[] = {
        {12.25, 1, 0, "12.3"}, {12.24, 1, 0, "12.2"}, {2.675, 2, 0, "2.68"}, {-0.25, 1, 0, "-0.3"},
        {9.5, 0, 0, "10"},     {0.0, 2, 6, "  0.00"}, {99.995, 2, 0, "100.00"}, {-0.001, 1, 0, "0.0"},
        {1e-7, 3, 0, "0.000"}, {1234567.0, 0, 0, "1234567"}, {12.5, 2, 6, " 12.50"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FormaterDecimal(c.v, c.d, c.l), QString::fromLatin1(c.attendu)) << c.v;
    EXPECT_EQ(FormaterDecimalVirgule(12.5, 1), QString("12,5"));
}

TEST(BoiteMessage, EnregistreurRepondEtGardeLesTextes)
{
    auto enregistreur = std::make_unique<EnregistreurMessages>();
    EnregistreurMessages* e = enregistreur.get();
    auto ancienne = InstallerBoiteMessage(std::move(enregistreur));
    e->AjouterReponse(ReponseMessage::Non);
    EXPECT_EQ(AfficherMessage(TypeMessage::Confirmation, "Q ?", BoutonsMessage::OuiNon), ReponseMessage::Non);
    EXPECT_EQ(AfficherMessage(TypeMessage::Confirmation, "R ?", BoutonsMessage::OuiNon), ReponseMessage::Oui);
    EXPECT_EQ(e->Textes(), QStringList({"Q ?", "R ?"}));
    EXPECT_EQ(TitreMessage(TypeMessage::Avertissement), QString("Avertissement"));
    InstallerBoiteMessage(std::move(ancienne));
}
