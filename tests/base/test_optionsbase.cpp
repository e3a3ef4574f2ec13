/*
 * Checks how the options of a data folder are read from and saved to qvoption.env, and how
 * module.env overrides some of the folders in module mode. Both are text files of one value per
 * line, in cp1252 and partly scrambled, and they are loaded into the global Options. The tests
 * write files of various lengths, read them and compare the fields, or fill the fields, save,
 * clear Options and read again. A last group marks one of the files as in use and checks that a
 * failed save is reported and leaves the old contents in place.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/enfanttue.h"
#include "commun/gardes.h"

#include "base/brouillage.h"
#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/optionsbase.h"
#include "platform/boitemessage.h"
#include "platform/cp1252.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// Sets the globals that provide fallback values: the program folder, the two school years and the
// module mode. They are reset by hand in TearDown, without guards, so a new global changed by
// these tests needs its own line there.
class OptionsBase : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings made here lie
        // inside its own.
        BaseTest::SetUp();
        Options = TFichierOptions{};
        CheminProgramme = QStringLiteral("/opt/qv/");
        AnneeDebut = QStringLiteral("25");
        AnneeFin = QStringLiteral("26");
        ModeModule = true;
    }
    void TearDown() override
    {
        Options = TFichierOptions{};
        CheminProgramme.clear();
        ModeModule = true;
        BaseTest::TearDown();
    }
    // The data folder as callers pass it: no final separator.
    QString donnees() const { return dossier.chemin().chopped(1); }
    // Writes the lines as they are given, each ended by a carriage return and a line feed. Values
    // that the file keeps scrambled must already be scrambled by the caller.
    void ecrire(const QString& nom, const QStringList& lignes) const
    {
        QByteArray octets;
        for (const QString& l : lignes)
            octets += VersCp1252(l) + "\r\n";
        dossier.ecrire(nom, octets);
    }
    // Returns the lines still scrambled. The final line end is checked and then removed, because
    // splitting would otherwise give one empty line too many and upset the line counts.
    QStringList lues(const QString& nom) const
    {
        QString contenu = DepuisCp1252(dossier.lire(nom));
        EXPECT_TRUE(contenu.endsWith(QStringLiteral("\r\n")));
        contenu.chop(2);
        return contenu.split(QStringLiteral("\r\n"));
    }
    // The first fourteen lines of an options file, in the file's own forms.
    static QStringList Quatorze()
    {
        // Numbers and flags are plain, paths and years are scrambled, and the tenth line is left
        // empty to exercise its fallback. The photo folder has no final backslash, so that a test
        // can see one being added.
        return {QStringLiteral("2"),
                QStringLiteral("5"),
                BrouillerTexte(QStringLiteral("D:\\Photos élèves")),
                BrouillerTexte(QStringLiteral("r")),
                BrouillerTexte(QStringLiteral("E:\\edt.chw")),
                BrouillerTexte(QStringLiteral("E:\\eleves.txt")),
                BrouillerTexte(QStringLiteral("E:\\f_ele.dbf")),
                BrouillerTexte(QStringLiteral("E:\\abs.env")),
                BrouillerTexte(QStringLiteral("E:\\f_eabs.dbf")),
                QString(),
                QStringLiteral("0"),
                QStringLiteral("1"),
                BrouillerTexte(QStringLiteral("24")),
                BrouillerTexte(QStringLiteral("25"))};
    }

    // The form in which the program folder must appear in the options: "/opt/qv/" with its
    // separators turned into backslashes.
    const QString programme = QStringLiteral("\\opt\\qv\\");
};

// A missing file gives the result false and a set of defaults, but shows no message, since this is
// not treated as an error.
TEST_F(OptionsBase, MissingFileGivesTheOptionsDefaults)
{
    EXPECT_FALSE(LireOptionsBase(donnees()));
    EXPECT_EQ(Options.DossierPhotos, programme + QStringLiteral("photos\\"));
    EXPECT_EQ(Options.FichierEmploiDuTemps, QStringLiteral("C:\\Program Files\\Chronalde\\initial.chw"));
    EXPECT_EQ(Options.FichierBaseGep, QStringLiteral("A:\\f_ele.dbf"));
    EXPECT_EQ(Options.DossierDonneesModule, programme);
    EXPECT_TRUE(Options.MessageMiseAJourBase);
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// An empty file is read successfully, and its fallbacks differ from those of a missing file: the
// photo folder is "Photos\" and not "photos\", and the timetable path stops at a folder instead of
// naming a file.
TEST_F(OptionsBase, EmptyFileGivesItsOwnValues)
{
    dossier.ecrire(QStringLiteral("qvoption.env"), QByteArray());
    // These values are set so that the read has something to replace: the source 4 must become 0,
    // and UtiliserCodeGep must go from false to true.
    Options.MessageMiseAJourBase = false;
    Options.RefuserMiseAJourBase = true;
    Options.UtiliserCodeGep = false;
    Options.SourceBaseEleves = 4;
    ASSERT_TRUE(LireOptionsBase(donnees()));
    const TFichierOptions& o = Options;
    EXPECT_EQ(o.PeriodeBulletinParDefaut, 0);
    EXPECT_EQ(o.OptionReserve1, 0);
    EXPECT_EQ(o.DossierPhotos, programme + QStringLiteral("Photos\\"));
    EXPECT_TRUE(o.CheminImportReserve.isEmpty());
    EXPECT_EQ(o.FichierEmploiDuTemps, QStringLiteral("C:\\Program Files\\chronalde"));
    EXPECT_TRUE(o.FichierTexteEleves.isEmpty());
    EXPECT_EQ(o.FichierBaseGep, QStringLiteral("A:\\"));
    EXPECT_EQ(o.FichierLogicielAbsences, QStringLiteral("C:\\Program Files\\Pellagor"));
    EXPECT_EQ(o.FichierAbsencesGep, QStringLiteral("A:\\"));
    // An empty line gives the text "-1" here, while the numeric fields above fall back to 0.
    EXPECT_EQ(o.OptionReserve2, QStringLiteral("-1"));
    // The years come from the globals AnneeDebut and AnneeFin that the fixture sets to 25 and 26,
    // so those must be known before the options are read.
    EXPECT_EQ(o.AnneeDebutBase, QStringLiteral("25"));
    EXPECT_EQ(o.AnneeFinBase, QStringLiteral("26"));
    EXPECT_FALSE(o.MessageMiseAJourBase);
    EXPECT_TRUE(o.RefuserMiseAJourBase);
    EXPECT_EQ(o.SourceBaseEleves, 0);
    EXPECT_TRUE(o.UtiliserCodeGep);
    EXPECT_EQ(o.DossierReserve4, programme);
}

// Files may stop after any of several groups of lines. Fields whose line is present take its
// value, and the rest must get their defaults without making the read fail.
TEST_F(OptionsBase, ShortFilesGiveTheMissingGroupsDefaults)
{
    QStringList complet = Quatorze();
    // With the first fourteen lines, these four and the six folders make a complete file of 24
    // lines.
    complet << QStringLiteral("3") << QStringLiteral("9") << QStringLiteral("1") << QStringLiteral("0");
    for (int i = 0; i < 6; ++i)
        complet << BrouillerTexte(QStringLiteral("F:\\d%1\\").arg(i));

    struct Cas
    {
        int lignes;
        int source;
        bool codeGep;
        QString donneesModule, reserve3;
    };
    const Cas cas[] = {
        {14, 0, true, programme, programme},
        {17, 3, true, programme, programme},
        {18, 3, false, programme, programme},
        {22, 3, false, QStringLiteral("F:\\d0\\"), programme},
        {24, 3, false, QStringLiteral("F:\\d0\\"), QStringLiteral("F:\\d4\\")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lignes);
        ecrire(QStringLiteral("qvoption.env"), complet.mid(0, c.lignes));
        // Cleared for each length, so that a value read in the previous case cannot pass for a
        // default or for a value of this one.
        Options = TFichierOptions{};
        ASSERT_TRUE(LireOptionsBase(donnees()));
        const TFichierOptions& o = Options;
        EXPECT_EQ(o.PeriodeBulletinParDefaut, 2);
        EXPECT_EQ(o.OptionReserve1, 5);
        EXPECT_EQ(o.DossierPhotos, QStringLiteral("D:\\Photos élèves\\")); // the final '\' added
        EXPECT_EQ(o.FichierAbsencesGep, QStringLiteral("E:\\f_eabs.dbf"));
        EXPECT_EQ(o.OptionReserve2, QStringLiteral("-1"));               // an empty line
        EXPECT_FALSE(o.MessageMiseAJourBase);
        EXPECT_TRUE(o.RefuserMiseAJourBase);
        EXPECT_EQ(o.AnneeFinBase, QStringLiteral("25"));
        EXPECT_EQ(o.SourceBaseEleves, c.source);
        EXPECT_EQ(o.UtiliserCodeGep, c.codeGep);
        EXPECT_EQ(o.DossierDonneesModule, c.donneesModule);
        EXPECT_EQ(o.DossierReserve2, c.lignes >= 22 ? QStringLiteral("F:\\d3\\") : programme);
        EXPECT_EQ(o.DossierReserve3, c.reserve3);
    }
}

// Gives the fields recognisable values, saves them, clears the options and reads them back. A
// field written and read at different positions would come back with another field's text.
TEST_F(OptionsBase, WritingThenReadingGivesBackEveryField)
{
    TFichierOptions& o = Options;
    o.PeriodeBulletinParDefaut = 3;
    o.OptionReserve1 = -8;
    // Already ends with a backslash, because reading adds one when it is missing and the
    // comparison would then fail. The reserve folders "r1" to "r4" come back without any addition.
    o.DossierPhotos = QStringLiteral("P:\\Élèves\\");
    o.CheminImportReserve = QStringLiteral("i");
    o.FichierEmploiDuTemps = QStringLiteral("t");
    o.FichierTexteEleves = QStringLiteral("e");
    o.FichierBaseGep = QStringLiteral("g");
    o.FichierLogicielAbsences = QStringLiteral("l");
    o.FichierAbsencesGep = QStringLiteral("a");
    o.OptionReserve2 = QStringLiteral("7");
    o.MessageMiseAJourBase = false;
    o.RefuserMiseAJourBase = true;
    o.AnneeDebutBase = QStringLiteral("24");
    o.AnneeFinBase = QStringLiteral("25");
    o.SourceBaseEleves = 6;
    o.OptionReserve4 = 11;
    o.OptionReserve3 = true;
    o.UtiliserCodeGep = false;
    o.DossierDonneesModule = QStringLiteral("M:\\donnees\\");
    o.DossierSauvegardeModule = QStringLiteral("M:\\sauve\\");
    o.DossierReserve1 = QStringLiteral("r1");
    o.DossierReserve2 = QStringLiteral("r2");
    o.DossierReserve3 = QStringLiteral("r3");
    o.DossierReserve4 = QStringLiteral("r4");
    // A copy is needed, as o refers to the global that is cleared before the read.
    const TFichierOptions attendu = o;
    ASSERT_TRUE(EnregistrerOptionsBase());
    // Saving in module mode produces both files: all 24 option lines, and the three module lines
    // for the photo, data and backup folders.
    EXPECT_EQ(lues(QStringLiteral("qvoption.env")).size(), 24);
    EXPECT_EQ(lues(QStringLiteral("module.env")).size(), 3);
    EXPECT_EQ(lues(QStringLiteral("qvoption.env"))[9], QStringLiteral("7")); // the one plain text

    Options = TFichierOptions{};
    ASSERT_TRUE(LireOptionsBase(donnees()));
    // Pointers to members let one loop compare the text fields. The index printed on failure is
    // the position in this table.
    const QString TFichierOptions::*textes[] = {
        &TFichierOptions::DossierPhotos,          &TFichierOptions::CheminImportReserve,
        &TFichierOptions::FichierEmploiDuTemps,   &TFichierOptions::FichierTexteEleves,
        &TFichierOptions::FichierBaseGep,         &TFichierOptions::FichierLogicielAbsences,
        &TFichierOptions::FichierAbsencesGep,     &TFichierOptions::OptionReserve2,
        &TFichierOptions::AnneeDebutBase,         &TFichierOptions::AnneeFinBase,
        &TFichierOptions::DossierDonneesModule,   &TFichierOptions::DossierSauvegardeModule,
        &TFichierOptions::DossierReserve1,        &TFichierOptions::DossierReserve2,
        &TFichierOptions::DossierReserve3,        &TFichierOptions::DossierReserve4};
    for (size_t i = 0; i < std::size(textes); ++i)
        EXPECT_EQ(Options.*textes[i], attendu.*textes[i]) << i;
    EXPECT_EQ(Options.PeriodeBulletinParDefaut, 3);
    EXPECT_EQ(Options.OptionReserve1, -8);
    EXPECT_FALSE(Options.MessageMiseAJourBase);
    EXPECT_TRUE(Options.RefuserMiseAJourBase);
    EXPECT_EQ(Options.SourceBaseEleves, 6);
    EXPECT_EQ(Options.OptionReserve4, 11);
    EXPECT_TRUE(Options.OptionReserve3);
    EXPECT_FALSE(Options.UtiliserCodeGep);
}

// Follows the same options file through three situations: no module file, a module file of one
// line and then of three, and finally module mode switched off.
TEST_F(OptionsBase, ModuleFileOverridesThePhotoAndModuleFolders)
{
    QStringList options = Quatorze();
    options << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("1");
    for (int i = 0; i < 6; ++i)
        options << BrouillerTexte(QStringLiteral("F:\\d%1\\").arg(i));
    // The options file is written once and stays the same until the final save, so the differences
    // seen before that come from module.env and the mode.
    ecrire(QStringLiteral("qvoption.env"), options);

    // Without a module file the options file stands.
    ASSERT_TRUE(LireOptionsBase(donnees()));
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("D:\\Photos élèves\\"));
    EXPECT_EQ(Options.DossierDonneesModule, QStringLiteral("F:\\d0\\"));

    // One line: the photo folder, and both module folders back to the program's.
    ecrire(QStringLiteral("module.env"), {BrouillerTexte(QStringLiteral("M:\\photos"))});
    ASSERT_TRUE(LireOptionsBase(donnees()));
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("M:\\photos\\"));
    EXPECT_EQ(Options.DossierDonneesModule, programme);
    EXPECT_EQ(Options.DossierSauvegardeModule, programme);
    // The reserve folders are not part of the module file and keep the values of the options file.
    EXPECT_EQ(Options.DossierReserve1, QStringLiteral("F:\\d2\\"));

    // With all three lines present, the data and backup folders come from the module file instead
    // of falling back to the program folder.
    ecrire(QStringLiteral("module.env"), {BrouillerTexte(QStringLiteral("M:\\photos\\")),
                                          BrouillerTexte(QStringLiteral("M:\\a\\")),
                                          BrouillerTexte(QStringLiteral("M:\\b\\"))});
    ASSERT_TRUE(LireOptionsBase(donnees()));
    EXPECT_EQ(Options.DossierPhotos, QStringLiteral("M:\\photos\\"));
    EXPECT_EQ(Options.DossierDonneesModule, QStringLiteral("M:\\a\\"));
    EXPECT_EQ(Options.DossierSauvegardeModule, QStringLiteral("M:\\b\\"));

    // Outside module mode the module file is neither read nor written.
    ModeModule = false;
    ASSERT_TRUE(LireOptionsBase(donnees()));
    EXPECT_EQ(Options.DossierDonneesModule, QStringLiteral("F:\\d0\\"));
    Options.DossierPhotos = QStringLiteral("Z:\\");
    ASSERT_TRUE(EnregistrerOptionsBase());
    // Scrambling a scrambled line gives back the plain text, so the same function serves to read
    // it. The old photo folder is still there, which shows that "Z:\" was not written to the
    // module file.
    EXPECT_EQ(BrouillerTexte(lues(QStringLiteral("module.env"))[0]), QStringLiteral("M:\\photos\\"));
}

// A use mark makes a save fail. The message must name the file with its full path, and the old
// contents must remain.
TEST_F(OptionsBase, FailedWritesAreReportedWithTheirFileNames)
{
    ecrire(QStringLiteral("qvoption.env"), {QStringLiteral("1")});
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("qvoption.env"))));
    EXPECT_FALSE(EnregistrerOptionsBase());
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
        QStringLiteral("Erreur dans l'enregistrement du fichier qvoption.env :  (") + dossier.chemin()
        + QStringLiteral("qvoption.env) ")));
    EXPECT_EQ(dossier.lire(QStringLiteral("qvoption.env")), QByteArray("1\r\n"));
    // The failure of the options file also keeps the module file from being created.
    EXPECT_FALSE(QFile::exists(dossier.fichier(QStringLiteral("module.env"))));

    // Cleared so that the count of one below refers to the second failure alone.
    messages->Vider();
    ecrire(QStringLiteral("module.env"), {QStringLiteral("x")});
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("module.env"))));
    // The folder is passed without its final separator, yet the path in the message must contain
    // it.
    EXPECT_FALSE(EnregistrerParametresModule(donnees()));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
        QStringLiteral("Erreur dans l'enregistrement du fichier module.env :  (") + dossier.chemin()
        + QStringLiteral("module.env) ")));
    EXPECT_EQ(dossier.lire(QStringLiteral("module.env")), QByteArray("x\r\n"));
}

// The reverse of the previous failure: the options file could be written by itself, but the save
// must leave it alone when the module file cannot follow.
TEST_F(OptionsBase, TheOptionsAndModuleFilesAreSavedBothOrNeither)
{
    // The module file open elsewhere: the options file keeps its old text.
    ModeModule = true;
    ecrire(QStringLiteral("qvoption.env"), {QStringLiteral("1")});
    ecrire(QStringLiteral("module.env"), {QStringLiteral("x")});
    // Just the module file is marked, so an implementation that saved one file after the other
    // would already have replaced the options file when the error appeared.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier(QStringLiteral("module.env"))));
    EXPECT_FALSE(EnregistrerOptionsBase());
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(messages->Messages()[0].texte.startsWith(
        QStringLiteral("Erreur dans l'enregistrement du fichier module.env :  (")));
    EXPECT_EQ(dossier.lire(QStringLiteral("qvoption.env")), QByteArray("1\r\n"));
    EXPECT_EQ(dossier.lire(QStringLiteral("module.env")), QByteArray("x\r\n"));
    // The names start with a dot, which makes the files hidden on Unix, so without QDir::Hidden a
    // leftover temporary file would go unnoticed.
    const QStringList restes =
        QDir(dossier.chemin()).entryList({QStringLiteral(".~qvtmp-*")}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(qvtest::SansTemoins(restes).isEmpty());
}

} // namespace
