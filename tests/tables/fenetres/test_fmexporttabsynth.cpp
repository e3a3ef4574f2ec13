// The export dialog on a table of the demonstration set open in the table
// window: its period list, the text file with the chosen separator, the
// question before an existing file is replaced, and the workbook offered
// to the desktop.
#include "commun/autreutilisateur.h"
#include "commun/basetest.h"
#include "commun/gardes.h"
#include "commun/jeudemo.h"
#include "commun/ouverturesenregistrees.h"
#include "tableauouverttest.h"

#include "base/fichieroptions.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/servicesfenetres.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "tables/fenetres/fmexporttabsynth.h"
#include "tables/fenetres/fmtableau.h"
#include "tables/fenetres/grillestring.h"
#include "tables/grilletableau.h"
#include "tables/tableauxpartages.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qv;

namespace {

// The save dialog's answer is set by the test.
class ExportScripte : public TfmExportTabSynth
{
public:
    QString fichier;
    bool classeur = false;

protected:
    // Records what the dialog proposes, then gives the prepared answer. Classeur is an output as
    // well: it selects the workbook instead of the text file, so a test sets both fichier and
    // classeur before it clicks export.
    QString ChoisirFichier(const QString& DossierInitial, const QString& Nom, bool& Classeur) override
    {
        dossierInitial = DossierInitial;
        nom = Nom;
        Classeur = classeur;
        return fichier;
    }

public:
    QString dossierInitial;
    QString nom;
};

// Each test gets its own copy of the data, an open table window and a visible export dialog. The
// order in SetUp matters: the base is loaded before the shared tables are created, and the dialog
// comes last because it reads the table that is open.
class FenetreExport : public qvtest::BaseTest
{
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        CheminBase = qvtest::CopierJeuDemo(dossier, QString());
        ChargerBase();
        InitialiserParametresDefaut(0);
        InitialiserParametresDefaut(1);
        CreerTableauxPartages();
        NiveauAcces = 2;
        // A fatal assertion inside a helper only returns from that helper; this wrapper stops
        // SetUp too, so that no window is built on a table that failed to load.
        ASSERT_NO_FATAL_FAILURE(qvtest::ChargerPremierTableau(false));
        tableau = new TfmTableau;
        tableau->resize(900, 560);
        bool ok = false;
        tableau->AfficherTableau(ok);
        ASSERT_TRUE(ok);
        dialogue = new ExportScripte;
        // The tests go on reading the dialog after it closes and delete it themselves in TearDown,
        // so closing must not destroy it.
        dialogue->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogue->show();
        // Drops what was recorded during the opening, so that the message counts in the tests
        // start from zero.
        messages->Vider();
    }
    void TearDown() override
    {
        // The QPointer is null if a test has already deleted the dialog, and deleting null does
        // nothing. The windows go before the shared tables they display.
        delete dialogue.data();
        delete tableau.data();
        TableauSelectionne.reset();
        ProfesseurCourant.reset();
        LibererTableauxPartages();
        BaseTest::TearDown();
    }

    QStringList Lignes(const QString& Fichier) const
    {
        QStringList lignes;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. On
        // failure the caller gets whatever was read and its own size check stops it.
        EXPECT_TRUE(LireLignesTexte(Fichier, lignes));
        return lignes;
    }

    QPointer<TfmTableau> tableau;
    QPointer<ExportScripte> dialogue;
    // Built with the fixture, before SetUp runs, so these two members are given the values that
    // were there before the test changed them.
    qvtest::Garder<uint8_t> niveau_ { NiveauAcces };
    qvtest::Garder<TFichierOptions> options_ { Options };
};

TEST_F(FenetreExport, PeriodesProposees)
{
    TGrilleTableau& t = *TableauOuvert;
    // One entry per period plus "Année" at the end: with 3 periods the list has 4 entries and the
    // year is at index 3.
    ASSERT_EQ(dialogue->cbPer->count(), t.GetNombrePeriodes() + 1);
    EXPECT_EQ(dialogue->cbPer->itemText(0), t.GetNomPeriode(0));
    EXPECT_EQ(dialogue->cbPer->itemText(t.GetNombrePeriodes()), QStringLiteral("Année"));
    EXPECT_EQ(dialogue->cbPer->currentIndex(), t.GetPeriodeCourante());
    EXPECT_TRUE(dialogue->rbttesPer->isChecked());
    EXPECT_TRUE(dialogue->rbComplete->isChecked());
    EXPECT_FALSE(dialogue->cbPer->isEnabled());
    dialogue->rbUnePer->click();
    EXPECT_TRUE(dialogue->cbPer->isEnabled());
    dialogue->rbttesPer->click();
    EXPECT_FALSE(dialogue->cbPer->isEnabled());
    EXPECT_EQ(DossierExport, CheminBase + QStringLiteral("txt"));
    EXPECT_TRUE(QDir(DossierExport).exists());

    if (qEnvironmentVariableIsSet("QV_CAPTURE"))
        dialogue->grab().save(qEnvironmentVariable("QV_CAPTURE"));

    // Set to 0 first, so that the 313 read below can only come from the click on the help button.
    ServicesFenetres().DefinirContexteAide(0);
    dialogue->findChild<QToolButton*>(QStringLiteral("wbxAide"))->click();
    EXPECT_EQ(ServicesFenetres().ContexteAideCourant(), 313);
    EXPECT_EQ(fmExportTabSynth, dialogue.data());
    dialogue->wbxFermer->click();
    // Closing hides the dialog and empties the global pointer, although the object itself lives on
    // until TearDown.
    EXPECT_FALSE(dialogue->isVisible());
    EXPECT_TRUE(fmExportTabSynth.isNull());
}

// The folder the exports land in, made under umask 077 in a data folder
// its group shares, is the group's, as its folder gives: the other user's
// export lands there too.
TEST_F(FenetreExport, LeDossierDesExportsEstAuGroupeQuelQueSoitLUmask)
{
    if (!qvtest::PeutPrendreUtilisateurs())
        GTEST_SKIP() << "needs root, to play the second user of the group";
    // The dialog from SetUp has already made the export folder. It is deleted and the folder
    // removed, so that the second dialog has to create it again under the umask being tested.
    delete dialogue.data();
    const QString exports = CheminBase + QStringLiteral("txt");
    ASSERT_TRUE(QDir(exports).removeRecursively());
    if (!qvtest::PreparerDossierPartage(dossier.chemin(), CheminBase))
        GTEST_SKIP() << qvtest::kRaisonDossierPartage;
    {
        // The umask belongs to the whole process. The guard restores it at the end of this block,
        // even on an early exit, before the checks below and the later tests.
        const mode_t avant = ::umask(077);
        const auto remis = qScopeGuard([avant] { ::umask(avant); });
        dialogue = new ExportScripte;
        dialogue->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogue->show();
    }
    ASSERT_EQ(DossierExport, exports);
    // Under umask 077 a plain mkdir with 0777 would give 0700. The expected mode keeps read, write
    // and search for the group, plus the setgid bit, which makes new files inherit the folder's
    // group.
    EXPECT_EQ(qvtest::ModeDe(exports), 02770u);
    EXPECT_EQ(qvtest::GroupeDe(exports), qvtest::kGroupePartage);
    // The second user writes under a 077 umask too; the permission to create the file comes from
    // the folder's group alone.
    EXPECT_TRUE(qvtest::EnTantQue(qvtest::kSecondUtilisateur, 077,
                                  [&] { return RemplacerFichier(exports + QStringLiteral("/notes.txt"), "notes"); }));
}

TEST_F(FenetreExport, TexteUnePeriodePointVirgule)
{
    TGrilleTableau& t = *TableauOuvert;
    dialogue->rbUnePer->click();
    dialogue->cbPer->setCurrentIndex(0);
    // The name carries no extension; the export adds ".txt", as the path read back below shows.
    dialogue->fichier = dossier.chemin() + QStringLiteral("export");
    messages->AjouterReponse(ReponseMessage::Non); // ";" rather than a tab
    dialogue->wbxExporter->click();
    EXPECT_EQ(dialogue->nom, t.NomTableau);
    EXPECT_EQ(dialogue->dossierInitial, DossierExport);
    // The separator question is the only one, since no file of that name exists yet to be
    // replaced.
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_TRUE(
        messages->Textes().first().startsWith(QStringLiteral("Souhaitez-vous utiliser un caractère")));

    const QStringList lignes = Lignes(dossier.chemin() + QStringLiteral("export.txt"));
    // Three heading lines, one line per student row and five closing lines: 25 rows would give 33
    // lines.
    ASSERT_EQ(lignes.size(), 3 + t.GetNombreLignesEleves() + 5);
    // Every field of the heading ends with a separator, the last included, so separators and
    // fields are equal in number: n = 4 gives 2 + 4 + 3 = 9.
    const int n = t.GetNombreColonnes(0, true);
    EXPECT_TRUE(
        lignes[0].startsWith(QStringLiteral("Noms;Prenoms;") + t.GetTitreColonne(0, 0, false) + u';'));
    EXPECT_TRUE(lignes[0].endsWith(QStringLiteral(";Appreciations;Rangs;Moyennes;")));
    // One period: the names, its columns, the three closing columns.
    EXPECT_EQ(lignes[0].count(u';'), 2 + n + 3);
    // Index 3 is the first line after the headings, so it must match row 0 of the names grid.
    EXPECT_TRUE(
        lignes[3].startsWith(tableau->grNoms->Cells(0, 0) + u';' + tableau->grNoms->Cells(1, 0) + u';'));
    EXPECT_TRUE(lignes.last().startsWith(QStringLiteral("Total;;")));
}

TEST_F(FenetreExport, FichierExistantRemplaceSurOui)
{
    const QString fichier = dossier.chemin() + QStringLiteral("bilan.txt");
    ASSERT_TRUE(RemplacerFichier(fichier, QByteArray("ancien\r\n")));
    dialogue->fichier = fichier;
    // Answers the replacement question, which comes before the separator one. After a No the
    // export stops: no second question is asked and the old content stays.
    messages->AjouterReponse(ReponseMessage::Non);
    dialogue->wbxExporter->click();
    EXPECT_EQ(messages->Textes(),
        QStringList({ QStringLiteral("Le fichier ") + fichier
            + QStringLiteral(" existe déjà. Voulez-vous le remplacer ?") }));
    EXPECT_EQ(Lignes(fichier), QStringList({ QStringLiteral("ancien") }));

    messages->Vider();
    // Answers are used in the order they are added: first the replacement, then the separator.
    messages->AjouterReponse(ReponseMessage::Oui);
    messages->AjouterReponse(ReponseMessage::Oui); // the tab
    dialogue->wbxExporter->click();
    const QStringList lignes = Lignes(fichier);
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Noms\tPrenoms\t")));
}

TEST_F(FenetreExport, ClasseurOffertAuBureau)
{
    const qvtest::OuverturesEnregistrees ouvertures;
    dialogue->rbPartielle->click();
    // The answer ends in ".txt" while the workbook is chosen; the export swaps the extension and
    // writes bilan.xlsx.
    dialogue->fichier = dossier.chemin() + QStringLiteral("bilan.txt");
    dialogue->classeur = true;
    // A workbook has no separator to choose, so this single answer goes to the offer to open the
    // file.
    messages->AjouterReponse(ReponseMessage::Oui);
    dialogue->wbxExporter->click();
    const QString fichier = dossier.chemin() + QStringLiteral("bilan.xlsx");
    EXPECT_TRUE(QFile::exists(fichier));
    EXPECT_EQ(messages->Textes(),
        QStringList({ QStringLiteral("Exportation réussie ! Désirez-vous ouvrir le fichier ?") }));
    EXPECT_EQ(ouvertures.Textes(), QStringList({ QFileInfo(fichier).absoluteFilePath() }));

    // No program for it: said plainly.
    messages->Vider();
    // From here each attempt to open a file reports failure. The workbook of the first run is
    // still there, hence the replacement question before the offer to open.
    ouvertures->DefinirReussite(false);
    messages->AjouterReponse(ReponseMessage::Oui); // replace
    messages->AjouterReponse(ReponseMessage::Oui); // open
    dialogue->wbxExporter->click();
    EXPECT_EQ(messages->Textes().last(),
        QStringLiteral("Aucun programme n'a pu ouvrir le fichier ") + fichier + QStringLiteral("."));
}

TEST_F(FenetreExport, EchecSignale)
{
    // The parent folders do not exist, so the file cannot be created. The separator is asked
    // before the file is attempted, which makes two messages: the question, then the error.
    dialogue->fichier = dossier.chemin() + QStringLiteral("absent/sous/bilan.txt");
    messages->AjouterReponse(ReponseMessage::Oui);
    dialogue->wbxExporter->click();
    ASSERT_EQ(messages->Messages().size(), 2);
    EXPECT_TRUE(messages->Textes().last().startsWith(
        QStringLiteral("Impossible de créer le fichier ") + dialogue->fichier + QStringLiteral(" . ")));
    EXPECT_EQ(messages->Messages().last().type, TypeMessage::Erreur);
}

} // namespace
