/*
 * Tests ChercherAbsencesEleve, which looks for one pupil in a file of fixed-size absence records
 * and returns seven counters, with kAbsenceInconnue wherever nothing is known. The helpers build
 * records of kinds 1, 2, 3 and 5 byte by byte, and each test writes them to the data folder before
 * searching. Depending on the kind and on Options.UtiliserCodeGep, a pupil is found by number or
 * by surname, first name and birth date. The tests also separate a search that finds nobody, which
 * stays silent, from a file that cannot be read, which gives a message.
 */
#include "commun/absencestest.h"
#include "commun/affichage.h"
#include "commun/basetest.h"
#include "commun/commeunautre.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/absences.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;
using qvtest::DossierTest;
using qvtest::Octets;

namespace {

using Compteurs = std::array<int16_t, 7>;
// In the expected arrays, marks a counter that the search leaves unknown.
constexpr int16_t I = kAbsenceInconnue;

// Names filled with blanks to 25 characters, as the outside program writes them.
QByteArray Champ(const char* utf8)
{
    // The blanks are added after the conversion, so 25 counts bytes of the record, not letters of
    // the UTF-8 source. A longer name is not cut here.
    return Cp(utf8).leftJustified(25, ' ');
}

// 0 surname, 26 first name, 52 date text(10), 63 number text(5), 69 six
// bytes, 75 three counters: 81 bytes.
QByteArray Type1(const char* nom, const char* prenom, const char* date, const char* numero,
                 std::array<int16_t, 3> c)
{
    Octets o;
    // Each text takes one byte more than its length, which gives the offsets above: 26 + 26 + 11 +
    // 6 = 69, then six filler bytes and three counters of two bytes make 81.
    o.texte(Champ(nom), 25).texte(Champ(prenom), 25).texte(Cp(date), 10).texte(Cp(numero), 5).brut("XXXXXX");
    for (int16_t v : c)
        o.i16(v);
    return o;
}

// The same up to 74, then seven counters: 89 bytes.
QByteArray Type3(const char* nom, const char* prenom, const char* date, const char* numero, Compteurs c)
{
    return qvtest::AbsencesType3(QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(date),
                                 QString::fromUtf8(numero), c);
}

// 0 surname, 26 first name, 52 date text(8), 61 seven counters: 75 bytes.
QByteArray Type2(const char* nom, const char* prenom, const char* date, Compteurs c)
{
    Octets o;
    // Same rule with a shorter date and no number: 26 + 26 + 9 = 61, and seven counters of two
    // bytes make 75.
    o.texte(Champ(nom), 25).texte(Champ(prenom), 25).texte(Cp(date), 8);
    for (int16_t v : c)
        o.i16(v);
    return o;
}

class Absences : public qvtest::BaseTest
{
private:
    // Restores the option after each test, so a test may set it without affecting the next one.
    qvtest::Garder<bool> option_{Options.UtiliserCodeGep};
};

// Seven different values, each 10 plus its position, so a counter that lands in the wrong place
// shows up.
const Compteurs kSept = {10, 11, 12, 13, 14, 15, 16};

} // namespace

TEST_F(Absences, Type3ParNumeroSelonLOptionSinonParIdentite)
{
    // Written first, so the search has to go past a record that does not match.
    const QByteArray autre = Type3("MARTIN", "Paul", "01/01/2010", "00456", {1, 1, 1, 1, 1, 1, 1});
    const QByteArray eleve = Type3("DURAND", "Zoé", "12/03/2011", "123", kSept);
    ASSERT_EQ(eleve.size(), 89);
    dossier.ecrire("abs3.dat", autre + eleve);

    // By number: the identity given does not even match.
    Options.UtiliserCodeGep = true;
    // The number is asked as "00123" and stored as "123": leading zeros do not count, and Numero
    // comes back as stored.
    TAbsencesEleve r = ChercherAbsencesEleve(3, "abs3.dat", "X", "Y", "01/01/2000", "00123");
    EXPECT_EQ(r.Compteurs, kSept);
    EXPECT_EQ(r.Numero, QStringLiteral("123"));
    EXPECT_EQ(r.DateNaissance, QStringLiteral("12/03/2011"));

    Options.UtiliserCodeGep = false;
    // With the option off, the same call ignores the matching number, and the identity X, Y fits
    // nobody.
    r = ChercherAbsencesEleve(3, "abs3.dat", "X", "Y", "01/01/2000", "00123");
    EXPECT_EQ(r.Compteurs, Compteurs({I, I, I, I, I, I, I}));
    EXPECT_TRUE(r.Nom.isEmpty());

    // By identity, ignoring case and accents on the surname.
    r = ChercherAbsencesEleve(3, "abs3.dat", "Durand", "Zoe", "12/03/2011", "00123");
    EXPECT_EQ(r.Compteurs, kSept);
    // The surname comes back with the blanks that fill its field.
    EXPECT_EQ(r.Nom, QString::fromLatin1(Champ("DURAND")));
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(Absences, UnCodeVideNEstJamaisTrouveParNumero)
{
    Options.UtiliserCodeGep = true;
    dossier.ecrire("abs1.dat", Type1("DURAND", "Zoé", "12/03/2011", "", {3, 4, 5}));
    dossier.ecrire("abs3.dat", Type3("DURAND", "Zoé", "12/03/2011", "", kSept));
    dossier.ecrire("abs5.dat", Type3("DURAND", "Zoé", "12/03/2011", "", kSept));
    for (auto [type, fichier] : {std::pair{1, "abs1.dat"}, {3, "abs3.dat"}, {5, "abs5.dat"}}) {
        // The asked code and the stored one are both empty, which must not count as equal. The
        // surname differs, so the identity cannot find the record either.
        const TAbsencesEleve r = ChercherAbsencesEleve(type, fichier, "AUTRE", "Zoé", "12/03/2011", "");
        EXPECT_EQ(r.Compteurs, Compteurs({I, I, I, I, I, I, I})) << type;
    }
}

TEST_F(Absences, Type1CompteursUnTroisQuatre)
{
    const QByteArray enregistrement = Type1("DURAND", "Zoé", "12/03/2011", "77", {3, 4, 5});
    ASSERT_EQ(enregistrement.size(), 81);
    dossier.ecrire("ABS1.DAT", enregistrement);
    // The number pass of kind 1 needs no option; the file name ignores case.
    Options.UtiliserCodeGep = false;
    const TAbsencesEleve r = ChercherAbsencesEleve(1, "abs1.dat", "X", "Y", "", "77");
    // The three stored counters go to positions 1, 3 and 4; the others stay unknown.
    EXPECT_EQ(r.Compteurs, Compteurs({I, 3, I, 4, 5, I, I}));
    EXPECT_EQ(r.Prenom, QString::fromUtf8("Zoé").leftJustified(25, ' '));
}

TEST_F(Absences, Type2DatesADeuxChiffresEtSecondPassageSurLePrenom)
{
    // The two records write the same day in opposite orders, year first and then day first; both
    // must read as 12/03/1995.
    const QByteArray a = Type2("DURAND", "Zoé", "95/03/12", {0, 0, 0, 3, 0, 5, 6});
    const QByteArray b = Type2("DUPONT", "Jean", "12/03/95", {0, 0, 0, 7, 0, 8, 9});
    ASSERT_EQ(a.size(), 75);
    dossier.ecrire("abs2.dat", a + b);

    TAbsencesEleve r = ChercherAbsencesEleve(2, "abs2.dat", "DURAND", "ZOE", "12/03/1995", "");
    // Kind 2 stores seven counters but three are used: those at 3, 5 and 6, here 3, 5 and 6 as
    // well, move to positions 1, 3 and 4.
    EXPECT_EQ(r.Compteurs, Compteurs({I, 3, I, 5, 6, I, I}));
    EXPECT_EQ(r.DateNaissance, QStringLiteral("12/03/1995"));
    EXPECT_TRUE(r.Numero.isEmpty());

    // The record holds just "Jean": a first name that begins the one asked for is accepted when
    // surname and date agree.
    r = ChercherAbsencesEleve(2, "abs2.dat", "DUPONT", "Jean Pierre", "12/03/1995", "");
    EXPECT_EQ(r.Compteurs, Compteurs({I, 7, I, 8, 9, I, I}));
    // Here the first name comes back without its blanks, unlike in the kind 1 test.
    EXPECT_EQ(r.Prenom, QStringLiteral("Jean"));

    // The first name alone differs: nobody.
    r = ChercherAbsencesEleve(2, "abs2.dat", "DUPONT", "Paul", "12/03/1995", "");
    EXPECT_EQ(r.Compteurs, Compteurs({I, I, I, I, I, I, I}));
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(Absences, Type5SansDateNiPassageParIdentite)
{
    Options.UtiliserCodeGep = true;
    // Kind 5 is read from the same 89-byte layout as kind 3.
    dossier.ecrire("abs5.dat", Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept));
    TAbsencesEleve r = ChercherAbsencesEleve(5, "abs5.dat", "X", "Y", "", "123");
    // Of the seven stored counters, those at positions 0, 1 and 4 are kept, and the birth date is
    // left empty although the record has one.
    EXPECT_EQ(r.Compteurs, Compteurs({10, 11, I, I, 14, I, I}));
    EXPECT_TRUE(r.DateNaissance.isEmpty());
    EXPECT_EQ(r.Numero, QStringLiteral("00123"));

    // The whole identity matches but the number does not: for this kind that finds nobody.
    r = ChercherAbsencesEleve(5, "abs5.dat", "DURAND", "Zoé", "12/03/2011", "999");
    EXPECT_EQ(r.Compteurs, Compteurs({I, I, I, I, I, I, I}));
}

TEST_F(Absences, TypeInconnuOuFichierAbsent)
{
    dossier.ecrire("abs3.dat", Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept));
    // The record would match by number and by identity, so the unknown counters come from the kind
    // alone.
    for (int type : {0, 4, 6})
        EXPECT_EQ(ChercherAbsencesEleve(type, "abs3.dat", "DURAND", "Zoé", "12/03/2011", "00123").Compteurs,
                  Compteurs({I, I, I, I, I, I, I}))
            << type;
    EXPECT_EQ(ChercherAbsencesEleve(3, "absent.dat", "DURAND", "Zoé", "12/03/2011", "").Compteurs,
              Compteurs({I, I, I, I, I, I, I}));
    EXPECT_TRUE(messages->Textes().isEmpty());
}

TEST_F(Absences, DernierEnregistrementTronque)
{
    Options.UtiliserCodeGep = true;
    const QByteArray premier = Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept);
    // The second record keeps 50 of its 89 bytes, so the file ends inside its first name field.
    dossier.ecrire("abs3.dat", premier + Type3("MARTIN", "Paul", "01/01/2010", "00456", kSept).left(50));

    // Found before the damaged end: no message.
    EXPECT_EQ(ChercherAbsencesEleve(3, "abs3.dat", "", "", "", "123").Compteurs, kSept);
    EXPECT_TRUE(messages->Textes().isEmpty());

    // Number 456 is not in the first record, so the search goes on into the cut one and the read
    // fails.
    const TAbsencesEleve r = ChercherAbsencesEleve(3, "abs3.dat", "MARTIN", "Paul", "01/01/2010", "456");
    EXPECT_EQ(r.Compteurs, Compteurs({I, I, I, I, I, I, I}));
    ASSERT_EQ(messages->Messages().size(), 1);
    // The system's or reader's reason follows the colon, so the test compares just the beginning.
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith("Impossible de charger le fichier " + CheminBase + "abs3.dat  : "));
}

TEST_F(Absences, DateType2IllisibleSignalee)
{
    // 31 February does not exist, and 95 is no day if the year comes first. Such a date is
    // reported as a file that cannot be loaded, not passed over as another pupil.
    dossier.ecrire("abs2.dat", Type2("DURAND", "Zoé", "31/02/95", kSept));
    EXPECT_EQ(ChercherAbsencesEleve(2, "abs2.dat", "DURAND", "Zoé", "12/03/1995", "").Compteurs,
              Compteurs({I, I, I, I, I, I, I}));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith("Impossible de charger le fichier " + CheminBase + "abs2.dat  : "));
}

// Another user's private file: said with its path and the system's reason,
// and the counters stay unknown.
TEST_F(Absences, UnFichierPriveDUnAutreEstDitAvecSonChemin)
{
    QString raison;
    // Where such a file cannot be set up, raison says why and the test is skipped rather than
    // failed.
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), CheminBase + "abs2.dat",
                                          Type2("DURAND", "Zoé", "12/03/95", kSept), raison))
        GTEST_SKIP() << raison.toStdString();
    // Declared once the file is in place; the search below then runs as the other user until the
    // test ends.
    const qvtest::CommeUnAutre autre;
    EXPECT_EQ(ChercherAbsencesEleve(2, "abs2.dat", "DURAND", "Zoé", "12/03/1995", "").Compteurs,
              Compteurs({I, I, I, I, I, I, I}));
    EXPECT_EQ(messages->Textes(),
              QStringList{"Impossible de charger le fichier " + CheminBase + "abs2.dat  : " + kAccesRefuse});
}

TEST_F(Absences, LeFichierResteDansLeDossierDesDonnees)
{
    Options.UtiliserCodeGep = true;
    DossierTest dehors;
    dehors.ecrire("evade.dat", Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept));
    // The link itself is in the data folder, but what it leads to is not.
    QFile::link(dehors.fichier("evade.dat"), dossier.fichier("lien.dat"));
    dossier.ecrire("sous/abs.dat", Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept));

    // The final slash is cut off first, because QFileInfo::fileName() is empty for a path that
    // ends with one.
    const QString remontee = QStringLiteral("../") + QFileInfo(dehors.chemin().chopped(1)).fileName()
                             + QStringLiteral("/evade.dat");
    // Pupil 123 is in the files these names point to, so unknown counters mean that the name was
    // refused, not that the record was missing.
    for (const QString& nom : {remontee, dehors.fichier("evade.dat"), QStringLiteral("lien.dat"),
                               QStringLiteral("sous/abs.dat")})
        EXPECT_EQ(ChercherAbsencesEleve(3, nom, "", "", "", "123").Compteurs, Compteurs({I, I, I, I, I, I, I}))
            << nom.toStdString();

    // A name that leads elsewhere is a missing file, even when dropping its
    // separators would name a file of the data folder.
    dossier.ecrire("sousabs.dat", Type3("DURAND", "Zoé", "12/03/2011", "00123", kSept));
    // Each of these names becomes "sousabs.dat" once its separator or leading dots are dropped, so
    // a search that cleaned names up would find the pupil.
    for (const char* nom : {"sous/abs.dat", "sous\\abs.dat", "..sousabs.dat", "sous:abs.dat", "/sousabs.dat"})
        EXPECT_EQ(ChercherAbsencesEleve(3, nom, "", "", "", "123").Compteurs, Compteurs({I, I, I, I, I, I, I}))
            << nom;
    // The exact name does find the record, which shows that the file itself can be read.
    EXPECT_EQ(ChercherAbsencesEleve(3, "sousabs.dat", "", "", "", "123").Compteurs, kSept);
    EXPECT_TRUE(messages->Textes().isEmpty());
}
