/*
 * Checks that the journal writer, and the pass that renames or converts the old journals, leave
 * exactly the right bytes on disk. Each test sets the globals these calls depend on (base path,
 * access level, school code, file mode), makes one or more calls, then reads the folder back. The
 * clock is fixed, so whole lines can be compared, date included. The later tests put something
 * other than an ordinary file in the journal's place: the writer then loses its line silently,
 * while the conversion reports failure and keeps its source.
 */
#include "commun/basetest.h"
#include "commun/dossiertest.h"
#include "commun/fichiersnonordinaires.h"
#include "commun/gardes.h"
#include "commun/octets.h"

#include "base/globales.h"
#include "base/journal.h"
#include "base/modefichier.h"
#include "base/nomecole.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qv;
using qvtest::Cp;

namespace {

// The members are constructed before SetUp runs, so code_ receives the school code as it stood
// before SetUp assigns "5530000". That code is the stem of the old journals' names in the tests
// below.
class Journal : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CodeEtablissement = "5530000";
    }
    // One test sets FileMode to 16 by hand. The read mode is put back here so that a test stopped
    // halfway does not pass its mode on to the next.
    void TearDown() override
    {
        FileMode = ModeFichierLecture;
        BaseTest::TearDown();
    }
    // The arguments "12" and "13" come out as the "2012 - 2013" column. "p8" to "p10" appear in
    // none of the expected action lines, which shows that this kind of journal ignores them.
    static void Ecrire(const QString& description, const QString& resultat, const QString& detail)
    {
        EcrireLigneJournal(0, JournalActions, "12", "13", description, resultat, detail, "p8", "p9", "p10");
    }

    // The 59 seconds matter: the expected stamp is 08:05, so the minute is cut, not rounded up to
    // 08:06.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2012, 11, 4), QTime(8, 5, 59))};
    qvtest::Garder<uint8_t> niveau_{NiveauAcces};
    qvtest::Garder<QString> code_{CodeEtablissement};
};

TEST_F(Journal, UneLigneOctetPourOctet)
{
    NiveauAcces = 1;
    Ecrire(QStringLiteral("Suppression de l'élève Œdipe"), QStringLiteral("Réussie"), QStringLiteral("détail"));
    // The file is in Windows-1252, where Œ is the single byte 8C. The literal is split after \x8C
    // because the "d" that follows is a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(dossier.lire("actionQV.qva"),
              QByteArray("04/11/2012 08:05\t2012 - 2013\tSuppression de l'\xE9l\xE8ve \x8C"
                         "dipe\tR\xE9ussie\td\xE9tail\t\t\tProf. Principal\r\n"));
}

TEST_F(Journal, RoleSelonLeNiveauDAcces)
{
    // Levels 3 and 4 have no role text, yet the tab before the role stays, so the line keeps its
    // eight columns.
    const std::pair<uint8_t, QByteArray> cas[] = {
        {0, "Prof."}, {1, "Prof. Principal"}, {2, "Admin."}, {3, ""}, {4, ""}};
    for (const auto& [niveau, role] : cas) {
        // The journal is only appended to, so without this removal the second case would read back
        // two lines.
        QFile::remove(dossier.fichier("actionQV.qva"));
        NiveauAcces = niveau;
        Ecrire("a", "Echec", "d");
        EXPECT_EQ(dossier.lire("actionQV.qva"), "04/11/2012 08:05\t2012 - 2013\ta\tEchec\td\t\t\t" + role + "\r\n")
            << int(niveau);
    }
}

TEST_F(Journal, TabulationEtSautDeLigneDansUnChampNeCoupentPasLaLigne)
{
    // Each separator character becomes one space: "\r\n" gives two, the tab gives one. The line
    // therefore still has exactly seven tabs and one line end.
    Ecrire("ligne 1\r\nligne 2", "Echec", "a\tb");
    EXPECT_EQ(dossier.lire("actionQV.qva"), "04/11/2012 08:05\t2012 - 2013\tligne 1  ligne 2\tEchec\ta b\t\t\t\r\n");
}

TEST_F(Journal, AjouteSansPerdreLesLignesDejaEcritesEtOteLaMarque)
{
    dossier.ecrire("actionQV.qva", "ancienne ligne\r\n");
    // The mark does not stop the journal, unlike a list of tables, whose writing is refused when
    // marked. The lines are added and the mark is gone afterwards.
    ASSERT_TRUE(PoserMarqueUtilisation(dossier.fichier("actionQV.qva")));
    Ecrire("a", "Echec", "d");
    Ecrire("b", "Echec", "d");
    EXPECT_EQ(dossier.lire("actionQV.qva"), "ancienne ligne\r\n"
                                             "04/11/2012 08:05\t2012 - 2013\ta\tEchec\td\t\t\t\r\n"
                                             "04/11/2012 08:05\t2012 - 2013\tb\tEchec\td\t\t\t\r\n");
    EXPECT_FALSE(EstMarqueUtilisation(dossier.fichier("actionQV.qva")));
}

TEST_F(Journal, JournalVenuDeWindowsTrouveSansTenirCompteDeLaCasse)
{
    dossier.ecrire("ACTIONQV.QVA", "x\r\n");
    Ecrire("a", "Echec", "d");
    EXPECT_EQ(dossier.lire("ACTIONQV.QVA"), "x\r\n04/11/2012 08:05\t2012 - 2013\ta\tEchec\td\t\t\t\r\n");
    // On a file system that tells case apart, a writer looking only for its own spelling would
    // have started a second journal here.
    EXPECT_FALSE(QFile::exists(dossier.fichier("actionQV.qva")));
}

TEST_F(Journal, DossierAbsentPerdLaLigneSansBruit)
{
    CheminBase = dossier.fichier("absent/");
    // Left at the exclusive mode by the lock file: the first write gives the read mode back.
    FileMode = 16;
    Ecrire("a", "Echec", "d");
    EXPECT_FALSE(QDir(dossier.fichier("absent")).exists());
    EXPECT_EQ(FileMode, ModeFichierLecture);
    // The journal of another kind goes to its own file.
    CheminBase = dossier.chemin();
    EcrireLigneJournal(0, JournalGenre3, "12", "13", "a", "Echec", "d");
    EXPECT_TRUE(QFile::exists(dossier.fichier("actionQV.QV8")));
    // Kind 9 has no journal, so the call writes nothing. The exact listing proves it: the only
    // file is the one made by the call before.
    EcrireLigneJournal(0, 9, "12", "13", "a", "Echec", "d");
    EXPECT_EQ(QDir(dossier.chemin()).entryList(QDir::Files), QStringList({"actionQV.QV8"}));
}

TEST_F(Journal, AnciensJournauxRenommesSansEcraserUnJournalPresent)
{
    dossier.ecrire("5530000.QV1", "un");
    // The lower-case extension is found too, and the new name gets the upper-case one.
    dossier.ecrire("5530000.qv2", "deux");
    // Both the old and the new name exist for this number. Neither file is touched, and the pass
    // still returns true.
    dossier.ecrire("5530000.QV8", "huit ancien");
    dossier.ecrire("actionQV.QV8", "huit present");
    ASSERT_TRUE(RenommerFichiersJournal());
    EXPECT_EQ(dossier.lire("actionQV.QV1"), "un");
    EXPECT_EQ(dossier.lire("actionQV.QV2"), "deux");
    EXPECT_EQ(dossier.lire("actionQV.QV8"), "huit present");
    EXPECT_EQ(dossier.lire("5530000.QV8"), "huit ancien");
    EXPECT_FALSE(QFile::exists(dossier.fichier("5530000.QV1")));
}

TEST_F(Journal, CodeQuiNEstPasUnNomDeFichierEstIgnore)
{
    qvtest::DossierTest dehors;
    dehors.ecrire("x.QV1", "hors du dossier");
    // QV6 is converted while QV1 is only renamed, so having both files outside covers the two ways
    // a bad code could reach them.
    dehors.ecrire("x.QV6", "Nom\t0\t01/01/2005  Internet\r\n");
    // The code becomes part of a file name. This one climbs out of the folder with "../", and the
    // one set further down is an absolute path. Both calls return true: having nothing to rename
    // is not a failure.
    const QString code = QDir(dossier.chemin()).relativeFilePath(dehors.fichier("x"));
    ASSERT_TRUE(code.startsWith("../"));
    CodeEtablissement = code;
    EXPECT_TRUE(RenommerFichiersJournal());
    CodeEtablissement = dehors.fichier("x");
    EXPECT_TRUE(RenommerFichiersJournal());
    EXPECT_TRUE(QFile::exists(dehors.fichier("x.QV1")));
    EXPECT_TRUE(QFile::exists(dehors.fichier("x.QV6")));
    EXPECT_TRUE(QDir(dossier.chemin()).entryList(QDir::Files).isEmpty());
}

TEST_F(Journal, JournalDesTransfertsConverti)
{
    dossier.ecrire("actionQV.QV6", "ligne existante\r\n");
    // The third and fourth columns each hold one transfer, and its column gives the number 1 or 2
    // after the name. The last figure is the support: Internet 1, Répertoire 2, Disquette 3.
    // Durand's entry keeps only its date and time, and Disquette wins over the Internet before it.
    // Martin has no date, the next line no name and Petit no date, so they give nothing. Leroy's
    // empty third column still leaves his fourth as number 2, even without a final line end.
    dossier.ecrire("5530000.QV6",
                    Cp("Dupont\tignoré\t12/03/2005 10:15  Internet\t13/03/2005 11:00  Répertoire\r\n"
                       "Martin\tx\tpas de support\tni ici\n"
                       "Durand\tx\t14/03/2005 09:30 et plus  Internet  Disquette\r\n"
                       "\tx\t15/03/2005 08:00  Internet\r\n"
                       "Petit\tx\t  Internet\r\n"
                       "Leroy\tx\t\t16/03/2005 17:45  Internet"));
    ASSERT_TRUE(RenommerFichiersJournal());
    EXPECT_EQ(dossier.lire("actionQV.QV6"), QByteArray("ligne existante\r\n"
                                                        "12/03/2005 10:15\tDupont\t1\t1\t1\t\r\n"
                                                        "13/03/2005 11:00\tDupont\t2\t1\t2\t\r\n"
                                                        "14/03/2005 09:30\tDurand\t1\t1\t3\t\r\n"
                                                        "16/03/2005 17:45\tLeroy\t2\t1\t1\t\r\n"));
    EXPECT_FALSE(QFile::exists(dossier.fichier("5530000.QV6")));
}

TEST_F(Journal, EchecDeConversionGardeLAncienJournal)
{
    const QByteArray ancien = "Dupont\tx\t12/03/2005 10:15  Internet\r\n";
    dossier.ecrire("5530000.QV6", ancien);
    // A folder in place of the new journal: the append cannot happen.
    ASSERT_TRUE(QDir(dossier.chemin()).mkdir("actionQV.QV6"));
    QString erreur;
    EXPECT_FALSE(RenommerFichiersJournal(&erreur));
    EXPECT_FALSE(erreur.isEmpty());
    // The old journal goes only after a successful append, so a failed conversion can be run again
    // without loss.
    EXPECT_EQ(dossier.lire("5530000.QV6"), ancien);
    EXPECT_EQ(FileMode, ModeFichierLecture);
}

TEST_F(Journal, CeQuiNEstPasUnFichierEstRefuseSansAttendre)
{
    // A FIFO would hold the first line for ever, a link to /dev/zero would
    // swallow every line: neither is written to, and each stays as it is.
    // The actions journal loses its line without a word; the transfers
    // journal's conversion fails and keeps the old journal.
    const QByteArray ancien = "Dupont\tx\t12/03/2005 10:15  Internet\r\n";
    for (const auto genre : qvtest::kGenresSpeciaux) {
        for (const bool transferts : {false, true}) {
            const QString chemin = dossier.fichier(transferts ? "actionQV.QV6" : "actionQV.qva");
            const qvtest::FichierSpecial special(chemin, genre, qvtest::CoteBloque::Ecrivain);
            ASSERT_TRUE(special.Cree());
            dossier.ecrire("5530000.QV6", ancien);
            QElapsedTimer montre;
            montre.start();
            QString erreur;
            if (transferts) {
                EXPECT_FALSE(RenommerFichiersJournal(&erreur)) << special.Nom();
                EXPECT_EQ(dossier.lire("5530000.QV6"), ancien) << special.Nom();
            } else {
                Ecrire("a", "Echec", "d");
            }
            // The time limit turns a blocked open or an endless write into a failed test.
            EXPECT_LT(montre.elapsed(), 500) << transferts << " " << special.Nom();
            EXPECT_FALSE(special.Debloquee()) << transferts << " " << special.Nom();
            // Ecrire returns nothing, so the text stays empty on that road. Only the conversion
            // can give a reason.
            EXPECT_EQ(erreur, transferts ? kPasFichierOrdinaire : QString()) << special.Nom();
            EXPECT_FALSE(QFileInfo(chemin).isFile()) << transferts << " " << special.Nom();
            EXPECT_EQ(FileMode, ModeFichierLecture);
        }
    }
}

// A journal behind a link to a file is written through it, as a save is;
// a link that leads nowhere is not followed to create the file it names:
// the actions journal loses its line, the transfers journal's conversion
// fails and keeps the old journal, and nothing is made outside.
TEST_F(Journal, UnLienSansCibleNeCreeRienAuDehors)
{
    qvtest::DossierTest dehors;
    const QByteArray ancien = "Dupont\tx\t12/03/2005 10:15  Internet\r\n";
    for (const bool transferts : {false, true}) {
        SCOPED_TRACE(transferts ? "transferts" : "actions");
        const QString chemin = dossier.fichier(transferts ? "actionQV.QV6" : "actionQV.qva");
        // The target is not created yet, so the link leads nowhere during the first half of the
        // pass.
        ASSERT_TRUE(QFile::link(dehors.fichier("journal"), chemin));
        dossier.ecrire("5530000.QV6", ancien);
        QString erreur;
        if (transferts) {
            EXPECT_FALSE(RenommerFichiersJournal(&erreur));
            EXPECT_EQ(dossier.lire("5530000.QV6"), ancien);
        } else {
            Ecrire("a", "Echec", "d");
        }
        EXPECT_EQ(erreur, transferts ? kPasFichierOrdinaire : QString());
        EXPECT_FALSE(QFileInfo::exists(dehors.fichier("journal")));
        EXPECT_TRUE(QFileInfo(chemin).isSymLink());

        // The target now exists and the same call goes through the same link, so the refusal above
        // came from the missing target, not from the link itself.
        dehors.ecrire("journal", "");
        if (transferts)
            EXPECT_TRUE(RenommerFichiersJournal(&erreur));
        else
            Ecrire("b", "Succes", "d");
        EXPECT_FALSE(dehors.lire("journal").isEmpty());
        QFile::remove(chemin);
        // Without this the second pass would start with a link that has a target.
        QFile::remove(dehors.fichier("journal"));
    }
}

} // namespace
