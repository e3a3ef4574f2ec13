/*
 * Covers the text scrambler and the general settings file quarvelg.env, whose 163 lines hold one
 * value each, with an optional line for the recovery password. Tests fill the global Options, save
 * it, reset it and read it back, or write the lines by hand and check what the reader makes of
 * them. Remplir and Comparer walk the same member tables, so each listed field is set and
 * compared. The order of those tables also fixes the values that later tests expect. File lines
 * are counted from 1, which is why the indexes are written as n - 1.
 */
#include "commun/commeunautre.h"
#include "commun/dossiertest.h"
#include "commun/gardes.h"

#include "base/brouillage.h"
#include "base/constantes.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/parametresgeneraux.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/marqueutilisation.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

using O = TFichierOptions;

// ---- The scrambler ---------------------------------------------------------

QString TousLesOctets()
{
    // Builds the 256 byte values, then gives back the first 255, so 0xFF is absent from the text.
    QByteArray octets;
    for (int i = 0; i < 256; ++i)
        octets.append(char(i));
    return DepuisCp1252(octets.left(255)); // 255: every character is substituted
}

TEST(BrouillerTexte, IsItsOwnInverseAndKeepsControls)
{
    const QString texte = TousLesOctets();
    const QString brouille = BrouillerTexte(texte);
    EXPECT_EQ(brouille.size(), texte.size());
    // Applying the same function twice restores the text, which is why reading and writing can
    // share one function.
    EXPECT_EQ(BrouillerTexte(brouille), texte);
    const QByteArray octets = VersCp1252(brouille);
    int inchanges = 0;
    for (int i = 0; i < 255; ++i) {
        // The 33 control codes must pass unchanged. That leaves 256 - 33 = 223 codes to permute,
        // an odd number; the code that maps to itself may be 0xFF, which the text lacks, so the
        // count below may be 0 or 1.
        const bool controle = i < 0x20 || i == 0x7F;
        if (controle)
            EXPECT_EQ(static_cast<unsigned char>(octets[i]), i);
        else if (static_cast<unsigned char>(octets[i]) == i)
            ++inchanges;
    }
    // A permutation of an odd number of values that is its own inverse keeps at least one.
    EXPECT_LE(inchanges, 1);
}

TEST(BrouillerTexte, OnlyTheFirstLengthModulo256Characters)
{
    // 256 modulo 256 is 0, so not a single character is changed. With 300 characters the remainder
    // is 44: the first 44 change and the other 256 stay readable.
    const QString x256(256, QLatin1Char('x'));
    EXPECT_EQ(BrouillerTexte(x256), x256);
    const QString x300(300, QLatin1Char('x'));
    const QString r = BrouillerTexte(x300);
    EXPECT_NE(r.left(44), x300.left(44));
    EXPECT_EQ(r.mid(44), x300.mid(44));
    EXPECT_TRUE(BrouillerTexte(QString()).isEmpty());
    EXPECT_NE(BrouillerTexte(QStringLiteral("secret")), QStringLiteral("secret"));
}

// ---- The general settings file ---------------------------------------------

class ParametresGeneraux : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Options and both paths are globals shared by the tests, so they are set here and cleared
        // again in TearDown. With the paths on the test folder, reads and writes of quarvelg.env
        // stay inside it.
        Options = TFichierOptions{};
        CheminParametres = dossier.chemin();
        CheminProgramme = dossier.chemin();
    }
    void TearDown() override
    {
        Options = TFichierOptions{};
        CheminParametres.clear();
        CheminProgramme.clear();
    }
    EnregistreurMessages& messages() { return *enregistreur; }
    QString fichier() const { return dossier.fichier(QStringLiteral("quarvelg.env")); }
    // Decodes the saved file into lines. The last CRLF is removed before the split, which would
    // otherwise add an empty line and turn 163 into 164.
    QStringList lignesEcrites() const
    {
        QString contenu = DepuisCp1252(dossier.lire(QStringLiteral("quarvelg.env")));
        EXPECT_TRUE(contenu.endsWith(QStringLiteral("\r\n")));
        contenu.chop(2);
        return contenu.split(QStringLiteral("\r\n"));
    }
    // Encodes the lines as Windows-1252. The ending can be chosen because the reader has to accept
    // a plain LF as well.
    void ecrireLignes(const QStringList& lignes, const char* fin = "\r\n") const
    {
        QByteArray octets;
        for (const QString& l : lignes)
            octets += VersCp1252(l) + fin;
        dossier.ecrire(QStringLiteral("quarvelg.env"), octets);
    }
    // 163 valid lines of zeros, which a test then changes line by line (1-based).
    static QStringList Zeros() { return QStringList(163, QStringLiteral("0")); }

    qvtest::DossierTest dossier;
    qvtest::BoitesEnregistrees enregistreur;
};

// Pointers to members let one loop set or compare many fields. They point to const values, so
// Remplir has to cast the const away to write. A new field must be added to its table, or neither
// the filling nor the comparison will touch it.
const bool O::*const kBooleens[] = {
    &O::NumeroterColonnes, &O::Reserve1, &O::ImpressionGris, &O::GriserLignes, &O::BarreStandard,
    &O::BarreDossiers, &O::BarreOutils, &O::BarreGraphiques, &O::PortraitBilan, &O::PortraitTableaux,
    &O::PortraitListes, &O::AfficherLegende, &O::AfficherPeriodes, &O::GraphBarres, &O::PortraitGraph,
    &O::HachuresGraphiques, &O::LibellesMatieres, &O::BarreBases, &O::GriserLignesEcran, &O::InfoEnCours,
    &O::InformationsObligatoires, &O::Palette1, &O::Reserve2, &O::ProtegerDossiers, &O::SousMatieresBilan,
    &O::SousMatieresGraphiques, &O::SousMatieresTableaux, &O::Reserve3, &O::Reserve4, &O::RangsDevoirs,
    &O::ImprimerElevesSupprimes, &O::TriAlphaClasse, &O::RechercheSousVersion, &O::DemanderSauvegardeFermeture,
    &O::DateVurorerAppr, &O::ElevesDeleguesAppr, &O::ParentsDeleguesAppr, &O::ResponsableVieScolaireAppr,
    &O::ConcatenerApprSousMatieres, &O::Reserve5, &O::Reserve6, &O::Reserve7, &O::Reserve8,
    &O::DrapeauConversion, &O::Reserve9, &O::Reserve10, &O::Reserve11, &O::Reserve12,
    &O::RedoublementParametrable, &O::PPOuvrirSynthesesOccupees, &O::PPConsulterTableauxProteges,
    &O::ProfConsulterTableauxProteges, &O::ProfImprimerSyntheses, &O::ProfConsulterSynthesesProtegees,
    &O::CodeEleve2Actif, &O::RemplacerCivilite, &O::ControleAppreciations,
};
// The position in the table decides the value: MargeDroite, at index 1, gets -1000 - 37 = -1037,
// which a later test expects. Reordering breaks that test.
const int32_t O::*const kEntiers[] = {
    &O::MargeGauche, &O::MargeDroite, &O::MargeHaut, &O::MargeBas, &O::TailleMaxAppr, &O::CouleurOmbrage,
    &O::CouleurTexteImpression, &O::CouleurEleveVurorer, &O::CouleurClasseVurorer, &O::TailleDisque,
    &O::NombreLignesPageBilan, &O::NombreLignesPageTableau, &O::CouleurElevesSupprimes, &O::NombreLignesPageAppr,
    &O::PositionAdresseY, &O::NombreCopiesReleves, &O::NombreCopiesBulletins,
};
// ValeurConversion is at index 3 and so gets 203, a number that the test of shortened files relies
// on.
const uint8_t O::*const kOctets[] = {&O::NiveauGris, &O::FenetreDemarrage, &O::ModeMiseAJourAppr,
                                     &O::ValeurConversion};
// The index becomes part of the text: TexteReserve4 is at index 7 and ChampCodeEleve2 at index 16,
// and both numbers are expected further down.
const QString O::*const kTextes[] = {
    &O::MotDePasseNiveau2, &O::MotDePasseNiveau0, &O::MotDePasseNiveau1, &O::CodeEcole, &O::TexteReserve1,
    &O::TexteReserve2, &O::TexteReserve3, &O::TexteReserve4, &O::DateRentree, &O::TitreApprProfesseurs,
    &O::TexteReserve5, &O::TexteReserve6, &O::TexteReserve7, &O::TexteReserve8, &O::TexteReserve9,
    &O::TexteReserve10, &O::ChampCodeEleve2, &O::CiviliteParDefaut,
};

// Values unlike every default, different from field to field.
void Remplir(O& o)
{
    int n = 0;
    // Indexes 1, 4, 7 and so on become false, the others true, so both values occur.
    for (auto b : kBooleens)
        const_cast<bool&>(o.*b) = (n++ % 3) != 1;
    n = 0;
    for (auto e : kEntiers)
        const_cast<int32_t&>(o.*e) = -1000 - 37 * n++;
    // Must come after the loop, which has already given this field a plain negative number. Read
    // as a signed 32-bit value, 0xFF00000F is -16777216 + 15 = -16777201.
    o.CouleurOmbrage = Couleur(0xFF00000F); // a system colour, written negative
    n = 0;
    for (auto e : kOctets)
        const_cast<uint8_t&>(o.*e) = uint8_t(200 + n++);
    n = 0;
    // The dash, œ and € exist in Windows-1252 but not in Latin-1, so a wrong encoding on either
    // side shows up.
    for (auto t : kTextes)
        const_cast<QString&>(o.*t) = QStringLiteral("Été n°%1 – œuvre €").arg(n++);
    // 255 is the longest text that the scrambler changes from end to end.
    o.MotDePasseNiveau2 = QString(255, QChar(u'é'));
    // Texts of 256 and 300 characters are longer than a one-byte length can tell. They must come
    // back whole, including the leading blanks of the second.
    o.TexteReserve9 = QString(256, QChar(u'z'));
    o.TexteReserve10 = QStringLiteral("  ") + QString(298, QChar(u'\u2019'));
    for (size_t k = 0; k < o.ColonnesListe.size(); ++k)
        o.ColonnesListe[k] = (k % 5) == 2;
    for (size_t i = 0; i < o.CouleursGrilles.size(); ++i)
        o.CouleursGrilles[i] = int32_t(0x010203 * (i + 1));
    for (size_t i = 0; i < o.CouleursGraphiques.size(); ++i)
        o.CouleursGraphiques[i] = int32_t(0x030201 * (i + 1));
    // These three lie just below the limits 15, 10 and 40 that appear in the tests of invalid
    // lines, so they must come back unchanged.
    o.NombreColonnesVides = 14;
    o.NombreLignesVidesEntete = 9;
    o.NombreLignesParPage = 39;
    o.PoliceImpression.setFamily(QStringLiteral("Courier New"));
    o.PoliceImpression.setPointSize(11);
    o.PoliceImpression.setBold(false);
    o.PoliceImpression.setItalic(true);
}

// The index in a failure message is the position in the member table. Of the font, only family,
// size, bold and italic are compared, as the file keeps no other style. The version and the
// recovery password are left out and have tests of their own.
void Comparer(const O& lu, const O& attendu)
{
    for (size_t i = 0; i < std::size(kBooleens); ++i)
        EXPECT_EQ(lu.*kBooleens[i], attendu.*kBooleens[i]) << "booleen " << i;
    for (size_t i = 0; i < std::size(kEntiers); ++i)
        EXPECT_EQ(lu.*kEntiers[i], attendu.*kEntiers[i]) << "entier " << i;
    for (size_t i = 0; i < std::size(kOctets); ++i)
        EXPECT_EQ(lu.*kOctets[i], attendu.*kOctets[i]) << "octet " << i;
    for (size_t i = 0; i < std::size(kTextes); ++i)
        EXPECT_EQ(lu.*kTextes[i], attendu.*kTextes[i]) << "texte " << i;
    EXPECT_EQ(lu.ColonnesListe, attendu.ColonnesListe);
    EXPECT_EQ(lu.CouleursGrilles, attendu.CouleursGrilles);
    EXPECT_EQ(lu.CouleursGraphiques, attendu.CouleursGraphiques);
    EXPECT_EQ(lu.NombreColonnesVides, attendu.NombreColonnesVides);
    EXPECT_EQ(lu.NombreLignesVidesEntete, attendu.NombreLignesVidesEntete);
    EXPECT_EQ(lu.NombreLignesParPage, attendu.NombreLignesParPage);
    EXPECT_EQ(lu.PoliceImpression.family(), attendu.PoliceImpression.family());
    EXPECT_EQ(lu.PoliceImpression.pointSize(), attendu.PoliceImpression.pointSize());
    EXPECT_EQ(lu.PoliceImpression.bold(), attendu.PoliceImpression.bold());
    EXPECT_EQ(lu.PoliceImpression.italic(), attendu.PoliceImpression.italic());
}

TEST_F(ParametresGeneraux, WritingThenReadingGivesBackEveryField)
{
    Remplir(Options);
    const O attendu = Options;
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    // Without this reset, fields that the reader skipped would still hold the right values and the
    // comparison would prove nothing.
    Options = TFichierOptions{};
    ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
    Comparer(Options, attendu);
    // Not in the member tables, because it does not come back as an ordinary stored value: it
    // reads as true here.
    EXPECT_TRUE(Options.SaisieSynthesesNiveau1);
    EXPECT_EQ(Options.NumeroVersion, 121109);
    EXPECT_TRUE(messages().Messages().isEmpty());
}

TEST_F(ParametresGeneraux, WriterGivesThe163ExchangedLinesThenTheRecoveryPassword)
{
    Remplir(Options);
    Options.NumeroVersion = 42;
    // Saving replaces this family by Tahoma, both in the file and in Options itself.
    Options.PoliceImpression.setFamily(QStringLiteral("MS Sans Serif"));
    Options.PoliceImpression.setBold(true);
    Options.PoliceImpression.setUnderline(true);
    Options.CouleurDisque() = Couleur(0xFF000018);
    Options.MotDePasseSecours = QStringLiteral("secours");
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    const QStringList lignes = lignesEcrites();
    ASSERT_EQ(lignes.size(), 164);
    EXPECT_NE(lignes[164 - 1], Options.MotDePasseSecours);
    EXPECT_EQ(BrouillerTexte(lignes[164 - 1]), Options.MotDePasseSecours);
    EXPECT_EQ(lignes[8 - 1], QStringLiteral("Tahoma"));
    EXPECT_EQ(Options.PoliceImpression.family(), QStringLiteral("Tahoma"));
    // The style number is a sum, 1 for bold plus 2 for italic.
    EXPECT_EQ(lignes[10 - 1], QStringLiteral("3")); // bold and italic, underline dropped
    EXPECT_EQ(lignes[11 - 1], QStringLiteral("-16777201"));
    EXPECT_EQ(lignes[97 - 1], QStringLiteral("-16777192"));
    EXPECT_EQ(BrouillerTexte(lignes[83 - 1]), QStringLiteral("121109")); // the running version, not the field
    // One digit stands for each of the 32 columns. Remplir set those whose index leaves 2 when
    // divided by 5, so the ones stand at 2, 7, 12, 17, 22 and 27.
    EXPECT_EQ(lignes[85 - 1], QStringLiteral("00100001000010000100001000010000"));
    // Scrambling keeps the length, so a password of 255 characters still fills exactly one line of
    // 255.
    EXPECT_EQ(lignes[78 - 1].size(), 255);
    EXPECT_NE(lignes[78 - 1], Options.MotDePasseNiveau2);
    EXPECT_EQ(BrouillerTexte(lignes[78 - 1]), Options.MotDePasseNiveau2);
}

TEST_F(ParametresGeneraux, RecoveryPasswordComesFromTheWorkstationsOwnFileOnly)
{
    Options.MotDePasseSecours = QStringLiteral("secours");
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    Options = TFichierOptions{};
    ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
    EXPECT_EQ(Options.MotDePasseSecours, QStringLiteral("secours"));
    // None set: the file keeps its exchanged 163 lines.
    Options.MotDePasseSecours.clear();
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    // An empty recovery password writes no line at all, not an empty 164th one.
    EXPECT_EQ(lignesEcrites().size(), 163);
    Options.MotDePasseSecours = QStringLiteral("secours");
    ASSERT_TRUE(EnregistrerParametresGeneraux());

    // A data set's copy, with or without the line, and a set without any
    // copy, leave it as this workstation keeps it.
    qvtest::DossierTest jeu;
    QStringList recue = Zeros();
    // The list elements are built from left to right: the first copy of recue has 163 lines, then
    // << adds the scrambled password and the second copy has 164. Swapping the two would lose the
    // case without the line.
    for (const QStringList& lignes : {recue, recue << BrouillerTexte(QStringLiteral("autre"))}) {
        QByteArray octets;
        for (const QString& l : lignes)
            octets += VersCp1252(l) + "\r\n";
        jeu.ecrire(QStringLiteral("quarvelg.env"), octets);
        // The folder read here is not the one in CheminParametres, so neither a missing line nor
        // another password may change the one held in memory.
        ASSERT_TRUE(LireParametresGeneraux(jeu.chemin()));
        EXPECT_EQ(Options.MotDePasseSecours, QStringLiteral("secours"));
    }
    InitialiserParametresDefaut(1);
    EXPECT_EQ(Options.MotDePasseSecours, QStringLiteral("secours"));

    // The workstation's file of the older form, without the line: none.
    ecrireLignes(Zeros());
    // Here the folder is the workstation's own, so the missing line does count and clears the
    // password.
    ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
    EXPECT_TRUE(Options.MotDePasseSecours.isEmpty());
}

TEST_F(ParametresGeneraux, MissingFileGivesTheGeneralDefaults)
{
    Options.NombreLignesParPage = 3;
    // A missing file gives false but shows no message. The 3 set above must give way to the
    // default of 30 lines.
    EXPECT_FALSE(LireParametresGeneraux(dossier.chemin()));
    EXPECT_EQ(Options.NombreLignesParPage, 30);
    EXPECT_EQ(Options.NumeroVersion, 121109);
    EXPECT_TRUE(messages().Messages().isEmpty());
}

TEST_F(ParametresGeneraux, InvalidLinesTakeTheirOwnValues)
{
    QStringList l = Zeros();
    l[1 - 1] = QString();
    l[8 - 1] = QStringLiteral("MS Sans Serif");
    // A byte keeps the remainder: 266 - 256 = 10 points.
    l[9 - 1] = QStringLiteral("266"); // modulo 256
    l[12 - 1] = QStringLiteral("gris");
    l[17 - 1] = QString();
    l[38 - 1] = QStringLiteral("12x");
    l[81 - 1] = QStringLiteral("0");
    // The reader unscrambles this line, so the test has to scramble it. The four digits are
    // completed with zeros to 121100.
    l[83 - 1] = BrouillerTexte(QStringLiteral("1211"));
    l[85 - 1] = QStringLiteral("1101");
    l[86 - 1] = QStringLiteral("99");
    l[87 - 1] = QStringLiteral("11");
    l[88 - 1] = QStringLiteral("abc");
    l[89 - 1] = QStringLiteral("true");
    l[91 - 1] = QStringLiteral("dix");
    l[97 - 1] = QString();
    l[152 - 1] = QStringLiteral("257");
    l[156 - 1] = QStringLiteral(" 12"); // leading blanks are allowed
    l[157 - 1] = QStringLiteral("12 ");
    ecrireLignes(l);
    ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
    const O& o = Options;
    EXPECT_EQ(o.NiveauGris, 1);
    EXPECT_EQ(o.PoliceImpression.family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(o.PoliceImpression.pointSize(), 10);
    EXPECT_EQ(o.CouleurTexteImpression, 0x484848);
    EXPECT_EQ(o.CouleursGrilles[0], Couleur(0x000000));
    EXPECT_EQ(o.CouleursGraphiques[0], Couleur(0xFFC58A));
    EXPECT_TRUE(o.SaisieSynthesesNiveau1);
    EXPECT_EQ(o.NumeroVersion, 121100);
    const std::array<bool, 4> debut = {true, true, false, true};
    // The line has only four digits. The 28 columns without a digit must be false.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(o.ColonnesListe[k], k < 4 && debut[k]) << k;
    // The 99 and the 11 are brought down to the limits 15 and 10, while the unreadable "abc" gives
    // the default 30.
    EXPECT_EQ(o.NombreColonnesVides, 15);
    EXPECT_EQ(o.NombreLignesVidesEntete, 10);
    EXPECT_EQ(o.NombreLignesParPage, 30);
    EXPECT_FALSE(o.NumeroterColonnes);
    EXPECT_EQ(o.TailleDisque, 0);
    EXPECT_EQ(o.CouleurDisque(), -16777192);
    EXPECT_EQ(o.ModeMiseAJourAppr, 1);
    EXPECT_EQ(o.PositionAdresseY, 12);
    EXPECT_EQ(o.NombreCopiesBulletins, 1);
}

TEST_F(ParametresGeneraux, LinesPerPageClampAndStyleDigits)
{
    struct Cas
    {
        const char* ligne10;
        bool grasAvant, gras, italique;
    };
    // 0 and an invalid line clear the style; an unknown number leaves it.
    const Cas cas[] = {{"0", true, false, false},  {"1", false, true, false}, {"2", true, false, true},
                       {"3", false, true, true},   {"x", true, false, false}, {"7", true, true, false},
                       {"-1", false, false, false}};
    for (const Cas& c : cas) {
        QStringList l = Zeros();
        l[9 - 1] = QStringLiteral("8");
        l[10 - 1] = QLatin1String(c.ligne10);
        l[88 - 1] = QStringLiteral("99");
        ecrireLignes(l);
        // The style from before the read matters because the number 7 leaves it alone: bold is on
        // before and stays on. The same start shows that "0" and "x" really clear it.
        Options.PoliceImpression.setBold(c.grasAvant);
        Options.PoliceImpression.setItalic(false);
        ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
        EXPECT_EQ(Options.PoliceImpression.bold(), c.gras) << c.ligne10;
        EXPECT_EQ(Options.PoliceImpression.italic(), c.italique) << c.ligne10;
        // 99 lines per page are brought down to 40, whatever the style line holds.
        EXPECT_EQ(Options.NombreLignesParPage, 40);
    }
}

TEST_F(ParametresGeneraux, ShortFilesGiveGroupDefaultsFromWhereTheyEnd)
{
    // A full file of values unlike the defaults, then cut at a group start.
    Remplir(Options);
    // Replaces the filler text by a recognisable code, to tell a code read from the file from the
    // "avant" set before each read.
    Options.CodeEcole = QStringLiteral("0751234A");
    ASSERT_TRUE(EnregistrerParametresGeneraux());
    const QStringList complet = lignesEcrites();
    // The default font depends on the machine: Tahoma if installed, otherwise Times New Roman.
    const bool tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);

    struct Cas
    {
        // Number of lines kept from the start of the full file; the function then checks fields on
        // both sides of the cut.
        int lignes;
        std::function<void(const O&)> verifier;
    };
    const Cas cas[] = {
        {1,
         [](const O& o) {
             // 200 is the value Remplir gave, so the only line present was read. The fields below
             // show defaults, for instance PortraitListes, which was saved as false and must now
             // be true.
             EXPECT_EQ(o.NiveauGris, 200);
             EXPECT_EQ(o.MargeHaut, 0);
             EXPECT_TRUE(o.ImpressionGris);
             EXPECT_EQ(o.PoliceImpression.pointSize(), 8);
             EXPECT_EQ(o.CouleurOmbrage, 0xDDFFDD);
             EXPECT_TRUE(o.PortraitListes);
             EXPECT_EQ(o.CouleursGrilles[15], Couleur(0xDDFFDD));
             EXPECT_TRUE(o.BarreGraphiques);
             EXPECT_EQ(o.CiviliteParDefaut, QStringLiteral("M. et Mme"));
             EXPECT_TRUE(o.ControleAppreciations);
         }},
        {6,
         [tahoma](const O& o) {
             EXPECT_EQ(o.MargeDroite, -1037);
             // Saved as false because its table index is 1, so true can only be the default.
             EXPECT_TRUE(o.Reserve1);
             EXPECT_EQ(o.PoliceImpression.family(),
                       tahoma ? QStringLiteral("Tahoma") : QStringLiteral("Times New Roman"));
             EXPECT_FALSE(o.PoliceImpression.italic());
         }},
        {37,
         [](const O& o) {
             EXPECT_EQ(o.CouleursGrilles[15], int32_t(0x010203 * 16));
             EXPECT_EQ(o.CouleursGraphiques[0], Couleur(0xFFC58A));
             EXPECT_TRUE(o.MotDePasseNiveau2.isEmpty() && o.MotDePasseNiveau0.isEmpty());
         }},
        {82,
         [](const O& o) {
             EXPECT_EQ(o.MotDePasseNiveau2, QString(255, QChar(u'é')));
             EXPECT_TRUE(o.SaisieSynthesesNiveau1);
             // The version and the school code keep what they held before the read.
             EXPECT_EQ(o.NumeroVersion, 7);
             EXPECT_EQ(o.CodeEcole, QStringLiteral("avant"));
             EXPECT_EQ(o.NombreLignesParPage, 30);
             EXPECT_EQ(o.TailleDisque, 10);
             EXPECT_EQ(o.DateRentree, QStringLiteral("01/08/2004"));
             EXPECT_EQ(o.TexteReserve4, QStringLiteral("110"));
             EXPECT_EQ(o.TexteReserve7, QStringLiteral("25"));
             EXPECT_EQ(o.PositionAdresseY, 260);
             EXPECT_EQ(o.ModeMiseAJourAppr, 1);
             EXPECT_FALSE(o.SousMatieresBilan);
             EXPECT_TRUE(o.SousMatieresTableaux);
         }},
        {119,
         [](const O& o) {
             EXPECT_EQ(o.CodeEcole, QStringLiteral("0751234A"));
             EXPECT_EQ(o.NumeroVersion, 121109);
             // The text with number 7 comes from the file and the start date after it is a
             // default, so the cut falls between these two fields.
             EXPECT_EQ(o.TexteReserve4, QStringLiteral("Été n°7 – œuvre €"));
             EXPECT_EQ(o.DateRentree, QStringLiteral("01/08/2004"));
             EXPECT_EQ(o.NombreLignesPageAppr, 30);
         }},
        {155,
         [](const O& o) {
             EXPECT_EQ(o.ValeurConversion, 203);
             EXPECT_EQ(o.PositionAdresseY, 260);
             EXPECT_EQ(o.NombreCopiesBulletins, 1);
             EXPECT_EQ(o.NombreCopiesReleves, 1);
             EXPECT_FALSE(o.CodeEleve2Actif);
             EXPECT_TRUE(o.ChampCodeEleve2.isEmpty());
         }},
        {160,
         [](const O& o) {
             EXPECT_EQ(o.ChampCodeEleve2, QStringLiteral("Été n°16 – œuvre €"));
             EXPECT_FALSE(o.RemplacerCivilite);
             EXPECT_EQ(o.CiviliteParDefaut, QStringLiteral("M. et Mme"));
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes);
        // Ends the lines with LF alone, so the test also shows that the reader does not need CRLF.
        ecrireLignes(complet.mid(0, c.lignes), "\n");
        Options = TFichierOptions{};
        // Marks that differ from the defaults and from the file, so that the 82-line case can show
        // a read that leaves them alone.
        Options.NumeroVersion = 7;
        Options.CodeEcole = QStringLiteral("avant");
        ASSERT_TRUE(LireParametresGeneraux(dossier.chemin()));
        c.verifier(Options);
    }
}

TEST_F(ParametresGeneraux, FailedWriteIsReportedOnceAndKeepsTheOldFile)
{
    dossier.ecrire(QStringLiteral("quarvelg.env"), "ancien\r\n");
    // The mark on the file makes the save fail while the folder itself remains writable.
    ASSERT_TRUE(PoserMarqueUtilisation(fichier()));
    Options.MotDePasseNiveau2 = QStringLiteral("Secret1");
    EXPECT_FALSE(EnregistrerParametresGeneraux());
    ASSERT_EQ(messages().Messages().size(), 1);
    const MessageEnregistre m = messages().Messages().first();
    EXPECT_EQ(m.type, TypeMessage::Erreur);
    EXPECT_TRUE(m.texte.startsWith(QStringLiteral("Erreur dans l'enregistrement du fichier Quarvelg.env :  (")
                                   + CheminParametres + QStringLiteral("quarvelg.env) ")));
    // The message names the file and its path but must not show a password.
    EXPECT_FALSE(m.texte.contains(QStringLiteral("Secret1")));
    // The old content must survive a failed save, and the values in memory must stay as well, so
    // that nothing typed is lost.
    EXPECT_EQ(dossier.lire(QStringLiteral("quarvelg.env")), QByteArray("ancien\r\n"));
    EXPECT_EQ(Options.MotDePasseNiveau2, QStringLiteral("Secret1"));

    messages().Vider();
    // A second way to fail, with a folder that does not exist. The recorder was emptied first, so
    // a size of 1 again means one message for this save.
    CheminParametres = dossier.chemin() + QStringLiteral("absent/");
    EXPECT_FALSE(EnregistrerParametresGeneraux());
    EXPECT_EQ(messages().Messages().size(), 1);
}

} // namespace

// A settings file whose read failed (another user's private file) is never
// replaced while it stands there; once it is gone, an absent file is no
// unreadable one: the next save writes it, and the save after that too.
TEST_F(ParametresGeneraux, UnFichierIllisibleSupprimeSEnregistreDeNouveau)
{
    QString raison;
    // Where such a file cannot be set up, the test is skipped with the reason instead of failing.
    if (!qvtest::PreparerFichierIllisible(dossier.chemin(), fichier(), "ancien\r\n", raison))
        GTEST_SKIP() << raison.toStdString();
    {
        // Lives until the end of the block. The checks and the removal after it run outside that
        // scope.
        const qvtest::CommeUnAutre autre;
        EXPECT_FALSE(LireParametresGeneraux(dossier.chemin()));
        // The failed read just before is what forbids this save, so the order of the two calls
        // matters.
        EXPECT_FALSE(EnregistrerParametresGeneraux());
    }
    EXPECT_EQ(qvtest::LireFichierIllisible(fichier()), "ancien\r\n");
    ASSERT_TRUE(QFile::remove(fichier()));
    // Drops what the first block recorded, so the final check covers only the saves made after the
    // removal.
    messages().Vider();
    {
        const qvtest::CommeUnAutre autre;
        Options.MargeHaut = 17;
        EXPECT_TRUE(EnregistrerParametresGeneraux());
        // A second value shows that the second save really wrote: the read at the end must give 18
        // and not 17.
        Options.MargeHaut = 18;
        EXPECT_TRUE(EnregistrerParametresGeneraux());
    }
    EXPECT_TRUE(messages().Messages().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(fichier()));
    Options = TFichierOptions{};
    EXPECT_TRUE(LireParametresGeneraux(dossier.chemin()));
    EXPECT_EQ(Options.MargeHaut, 18);
}
