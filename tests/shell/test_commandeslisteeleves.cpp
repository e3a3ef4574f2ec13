#include "shell/commandeslisteeleves.h"

#include "demobasetest.h"

#include "base/fichiereleves.h"
#include "base/fichierparents.h"
#include "base/fichiersbase.h"
#include "base/listetableaux.h"
#include "base/globales.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "platform/fichiertexte.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "shell/commandesresponsables.h"

#include <QDir>
#include <QFile>

#include <map>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The impact dialog's answer, as the user gives it.
class ReponseRepercussions : public IServicesFenetres
{
public:
    // The two output values are filled in even when the answer is a cancel, so a test sets
    // accepter and seulement before calling the command. Marks are not carried over in any of the
    // answers.
    bool DemanderRepercussions(bool& ElevesSeulement, bool& ReporterNotes) override
    {
        ++questions;
        ElevesSeulement = seulement;
        ReporterNotes = false;
        return accepter;
    }
    int questions = 0;
    bool accepter = true;
    // True asks for the student alone to be removed, which archives him; false also takes him out
    // of the tables and deletes him for good.
    bool seulement = true;
};

class CommandesListeElevesTest : public qvtest::DemoBaseTest
{
protected:
    void SetUp() override
    {
        DemoBaseTest::SetUp();
        auto services = std::make_unique<ReponseRepercussions>();
        // The raw pointer is taken before the move, which leaves services empty. It stays usable
        // as long as the installed service lives.
        reponse = services.get();
        precedents = InstallerServicesFenetres(std::move(services));
        // The selection is a global, so what an earlier test left in it would change the counts
        // here.
        ElevesSelectionnes.clear();
    }
    // The earlier service goes back before the base tear-down. From then on reponse must not be
    // used, since the object it points to was owned by the installed service.
    void TearDown() override
    {
        ElevesSelectionnes.clear();
        InstallerServicesFenetres(std::move(precedents));
        DemoBaseTest::TearDown();
    }
    // Read from disk at each call, so the count before a command and the count after it can be
    // compared.
    QStringList Journal() const
    {
        QStringList lignes;
        LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), lignes);
        return lignes;
    }
    // Two students of one class, with tables based on it.
    std::pair<std::shared_ptr<TEleve>, std::shared_ptr<TEleve>> DeuxEleves() const
    {
        // The pointers returned are those of ListeEleves itself: changing a field through a or b
        // changes the list the commands work on. With no suitable pair both are null, so a demo
        // base without two students in one class would stop the tests that use them.
        for (const auto& a : ListeEleves)
            for (const auto& b : ListeEleves)
                if (a != b && a->ClasseId == b->ClasseId && a->ClasseId > 0)
                    return {a, b};
        return {};
    }
    // File names mapped to their bytes, so that comparing two maps reveals a changed, added or
    // missing file.
    std::map<QString, QByteArray> Fichiers() const { return qvtest::FichiersSousDossier(CheminBase); }
    // The two ways a base file is refused: marked in use by another
    // workstation (the write bits, which root would ignore), or a write that
    // fails (a folder in the file's place).
    enum class Refus { Marque, Ecriture };
    // An ASSERT that fails in this helper returns from the helper, not from the calling test,
    // which then carries on.
    void Refuser(const QString& Nom, Refus Genre) const
    {
        const QString chemin = ResoudreChemin(CheminBase + Nom);
        if (Genre == Refus::Marque) {
            ASSERT_TRUE(PoserMarqueUtilisation(chemin));
        } else {
            // The folder takes the file's exact name, so opening it for writing fails even for
            // root. The file's content is lost, and Lever or a later save has to write it again.
            ASSERT_TRUE(QFile::remove(chemin));
            ASSERT_TRUE(QDir().mkdir(chemin));
        }
    }
    // The file given back; a written one gets the lists' bytes again.
    void Lever(const QString& Nom, Refus Genre) const
    {
        // Removing a mark leaves the content as it was, so nothing is rewritten. After a write
        // refusal the file is gone and is rebuilt from memory. Any name other than Quarvelo.db1 is
        // rebuilt as the guardians' file, so Lever suits those two files and not the groupings'
        // one.
        const QString chemin = ResoudreChemin(CheminBase + Nom);
        if (Genre == Refus::Marque) {
            ASSERT_TRUE(OterMarqueUtilisation(chemin));
        } else {
            ASSERT_TRUE(QDir().rmdir(chemin));
            ASSERT_TRUE(Nom == QStringLiteral("Quarvelo.db1") ? EnregistrerFichierEleves(ListeEleves)
                                                              : EnregistrerFichierResponsables(ListeParents));
        }
    }
    // What two commands refused say: the in-use message for a marked file,
    // the writer's report otherwise.
    void VerifierMessagesRefus(Refus Genre) const
    {
        // Expects exactly two commands since the messages were last emptied. The wording is
        // compared for a marked file; for a failed write only the number is, as the text depends
        // on the error.
        if (Genre == Refus::Marque)
            EXPECT_EQ(messages->Textes(),
                      QStringList(2, QStringLiteral("La mise à jour de l'élève a échoué. Le fichier des élèves est "
                                                    "probablement utilisé. Recommencez ultérieurement.")));
        else
            EXPECT_EQ(messages->Textes().size(), 2);
    }
    ReponseRepercussions* reponse = nullptr;
    std::unique_ptr<IServicesFenetres> precedents;
};

// Follows the selection through four clicks: {a}, then {b}, then {b, a}, then {a}. The return
// value says whether the row ends up marked by Ctrl, and effacer whether the marks on display must
// be cleared.
TEST_F(CommandesListeElevesTest, PlainAndCtrlClicksKeepTheSelection)
{
    auto [a, b] = DeuxEleves();
    bool effacer = false;
    // A plain click returns false, as it marks no row, yet the student does enter the selection,
    // ready for a command.
    EXPECT_FALSE(SelectionnerEleveListe(a->Id, false, false, true, effacer));
    EXPECT_TRUE(effacer);
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    // A Ctrl+click after a plain one starts afresh with that row only.
    EXPECT_TRUE(SelectionnerEleveListe(b->Id, true, false, true, effacer));
    EXPECT_FALSE(effacer);
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    EXPECT_EQ(ElevesSelectionnes[0]->Id, b->Id);
    // The fourth argument is now false, so the student is added to the selection instead of
    // replacing it.
    EXPECT_TRUE(SelectionnerEleveListe(a->Id, true, false, false, effacer));
    EXPECT_EQ(ElevesSelectionnes.size(), 2u);
    // A second Ctrl+click on a marked row unmarks it.
    EXPECT_FALSE(SelectionnerEleveListe(b->Id, true, true, false, effacer));
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    EXPECT_EQ(ElevesSelectionnes[0]->Id, a->Id);
    // Deletion needs a count above zero and both flags false; each of the three refusals below
    // changes one of these alone.
    EXPECT_TRUE(PeutSupprimerElevesSelectionnes(1, false, false));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(1, false, true));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(1, true, false));
    EXPECT_FALSE(PeutSupprimerElevesSelectionnes(0, false, false));
}

TEST_F(CommandesListeElevesTest, ArchivingAndDeletingWriteOneJournalLinePerStudentAndACancelNone)
{
    auto [a, b] = DeuxEleves();
    ASSERT_TRUE(a);
    // The journal puts two spaces between the family name and the first name, so the expected text
    // does too.
    const QString nomA = QString(a->Nom) + QStringLiteral("  ") + QString(a->Prenom);
    bool effacer = false;

    SelectionnerEleveListe(a->Id, false, false, true, effacer);
    const int lignes = Journal().size();
    // A cancel must come before any effect: no journal line, and the student still in the list.
    reponse->accepter = false;
    EXPECT_FALSE(SupprimerElevesSelectionnes());
    EXPECT_EQ(Journal().size(), lignes);
    EXPECT_TRUE(ChercherParId(ListeEleves, a->Id));

    // The selection is made again, so this step does not depend on what the cancelled one left
    // behind.
    SelectionnerEleveListe(a->Id, false, false, true, effacer);
    reponse->accepter = true;
    reponse->seulement = true;
    EXPECT_TRUE(SupprimerElevesSelectionnes());
    EXPECT_TRUE(ElevesSelectionnes.empty());
    // The class in the line is the one he is moved to, SUPPR, and not the one he came from.
    EXPECT_TRUE(Journal().last().contains(QStringLiteral("Archivage d'un élève\tRéussie\t") + nomA
                                          + QStringLiteral(" (id = %1) Classe : SUPPR").arg(a->Id)))
        << Journal().last().toStdString();
    ASSERT_TRUE(ChercherParId(ListeEleves, a->Id));
    // Archiving keeps the student and moves him to the class of removed students; full deletion,
    // tested next, takes him out of the file.
    EXPECT_EQ(ChercherParId(ListeEleves, a->Id)->ClasseId, IdClasseElevesSupprimes);

    // The code is fetched first, because the journal line must name the class the student had
    // before his deletion.
    const QString classeB = GetCodeClasse(b->ClasseId);
    SelectionnerEleveListe(b->Id, false, false, true, effacer);
    reponse->seulement = false;
    EXPECT_TRUE(SupprimerElevesSelectionnes());
    EXPECT_TRUE(Journal().last().contains(QStringLiteral("Suppression d'un élève\tRéussie\t") + QString(b->Nom)
                                          + QStringLiteral("  ") + QString(b->Prenom)
                                          + QStringLiteral(" (id = %1) Classe : ").arg(b->Id) + classeB))
        << Journal().last().toStdString();
    // A fresh list read from disk proves that the deletion was saved, not just made in memory.
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    EXPECT_FALSE(ChercherParId(relus, b->Id));
}

TEST_F(CommandesListeElevesTest, BirthDatesNormalisedCodesClearedAndAnIdShown)
{
    auto [a, b] = DeuxEleves();
    // Two cases for the date check: "1 / 2 / 05" is a real date badly written and becomes
    // 01/02/2005, while 31 February does not exist and cannot be put right.
    a->DateNaissance = QStringLiteral("1 / 2 / 05");
    b->DateNaissance = QStringLiteral("31/02/2005");
    ASSERT_TRUE(VerifierDatesNaissance());
    ASSERT_TRUE(SupprimerCodesEleves());
    ListeBase<TEleve> relus;
    ASSERT_TRUE(LireFichierEleves(relus));
    ASSERT_TRUE(ChercherParId(relus, a->Id));
    EXPECT_EQ(QString(ChercherParId(relus, a->Id)->DateNaissance), QStringLiteral("01/02/2005"));
    // An impossible date is emptied (the reader dates an empty one itself).
    EXPECT_TRUE(b->DateNaissance.isEmpty());
    ASSERT_TRUE(ChercherParId(relus, b->Id));
    // A non-empty date may come back here, since the reader fills one in, so the test asks only
    // that the impossible one is gone.
    EXPECT_NE(QString(ChercherParId(relus, b->Id)->DateNaissance), QStringLiteral("31/02/2005"));
    for (const auto& e : relus)
        EXPECT_TRUE(e->CodeGep.isEmpty());
    EXPECT_EQ(MessageIdentifiantEleve(a->Nom, a->Prenom, a->Id),
              QStringLiteral("L'élève %1 %2 a pour identifiant le n° %3").arg(a->Nom, a->Prenom).arg(a->Id));
    // Empty names leave their separating spaces in place, hence three spaces in a row, and an id
    // of 0 is shown like any other.
    EXPECT_EQ(MessageIdentifiantEleve({}, {}, 0), QStringLiteral("L'élève   a pour identifiant le n° 0"));
}

TEST_F(CommandesListeElevesTest, ADeletionWhoseStudentsFileIsRefusedTouchesNoTableAndLogsNothing)
{
    for (const Refus genre : {Refus::Marque, Refus::Ecriture}) {
        SCOPED_TRACE(genre == Refus::Marque ? "marque" : "ecriture");
        // Puts a regular, current students' file in place at the start of each pass, so both kinds
        // of refusal begin from the same state.
        ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
        auto [a, b] = DeuxEleves();
        // Without a table based on his class, the later comparison of files would pass even if the
        // deletion did touch tables.
        ASSERT_TRUE(ExisteTableauRattache(true, a->ClasseId));
        const auto avant = Fichiers();
        const int lignes = Journal().size();
        Refuser(QStringLiteral("Quarvelo.db1"), genre);
        messages->Vider();
        bool effacer = false;
        SelectionnerEleveListe(a->Id, false, false, true, effacer);
        // Full deletion is the demanding case, because it also has to change the tables, syntheses
        // and groupings. The students' file must therefore be refused before any of those is
        // written.
        reponse->seulement = false;
        EXPECT_FALSE(SupprimerElevesSelectionnes());
        EXPECT_FALSE(messages->Textes().isEmpty());
        // The journal keeps the error shown, and no success.
        for (const QString& ligne : Journal().mid(lignes))
            EXPECT_FALSE(ligne.contains(QStringLiteral("Réussie"))) << ligne.toStdString();
        EXPECT_TRUE(ChercherParId(ListeEleves, a->Id));
        // The tables, syntheses and groupings still have him.
        auto apres = Fichiers();
        auto attendu = avant;
        // The blocked file is left out on both sides: in the write case a folder has taken its
        // place, so it differs from the snapshot whatever the command does.
        attendu.erase(QStringLiteral("Quarvelo.db1"));
        apres.erase(QStringLiteral("Quarvelo.db1"));
        EXPECT_EQ(apres, attendu);
        const QString chemin = ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db1"));
        if (genre == Refus::Marque)
            ASSERT_TRUE(OterMarqueUtilisation(chemin));
        else
            ASSERT_TRUE(QDir().rmdir(chemin));
    }
}

TEST_F(CommandesListeElevesTest, APlainClickThenTheMenusDeletionSelectsTheStudentOnce)
{
    auto [a, b] = DeuxEleves();
    bool effacer = false;
    SelectionnerEleveListe(a->Id, false, false, true, effacer);
    // The context menu's entry adds the row's student as a Ctrl press would.
    SelectionnerEleveListe(a->Id, true, false, false, effacer);
    // Adding a student already selected must not duplicate him; a second entry would archive him
    // twice and write two journal lines instead of one.
    ASSERT_EQ(ElevesSelectionnes.size(), 1u);
    const int lignes = Journal().size();
    reponse->seulement = true;
    EXPECT_TRUE(SupprimerElevesSelectionnes());
    EXPECT_EQ(Journal().size(), lignes + 1);
}

TEST_F(CommandesListeElevesTest, CtrlRAndCtrlDRefusedChangeNoStudentInMemory)
{
    auto [a, b] = DeuxEleves();
    a->CodeGep = QStringLiteral("123");
    a->DateNaissance = QStringLiteral("1 / 2 / 05");
    // Memory and disk agree before the refusals, so a value that differs afterwards can come only
    // from a refused command.
    ASSERT_TRUE(EnregistrerFichierEleves(ListeEleves));
    for (const Refus genre : {Refus::Marque, Refus::Ecriture}) {
        SCOPED_TRACE(genre == Refus::Marque ? "marque" : "ecriture");
        Refuser(QStringLiteral("Quarvelo.db1"), genre);
        messages->Vider();
        // Two refused commands give the two messages VerifierMessagesRefus counts. Both must leave
        // the code 123 and the untidy date as they are in memory, not emptied or normalised ahead
        // of a save that fails.
        EXPECT_FALSE(SupprimerCodesEleves());
        EXPECT_FALSE(VerifierDatesNaissance());
        EXPECT_EQ(QString(a->CodeGep), QStringLiteral("123"));
        EXPECT_EQ(QString(a->DateNaissance), QStringLiteral("1 / 2 / 05"));
        VerifierMessagesRefus(genre);
        // Frees the file before the next pass blocks it in the other way.
        Lever(QStringLiteral("Quarvelo.db1"), genre);
    }
}

TEST_F(CommandesListeElevesTest, ACoupleCivilityOrAPurgeThatCannotBeWrittenChangesNothing)
{
    // Two guardians at one address; an empty grouping.
    ListeParents.push_back(std::make_shared<TParent>(QStringLiteral("COUPL"), 0, 0, "A", "B", "P", "Q", "1 rue",
                                                     "", "1 rue", "", "75001", "75001", "Paris", "Paris", "", ""));
    // 999 serves as a recognisable id to look up after the purge, and the grouping has no member,
    // so the purge is bound to pick it.
    ListeRgpments.push_back(std::make_shared<TRgpment>(999, QStringLiteral("Vide")));
    ASSERT_TRUE(EnregistrerFichierResponsables(ListeParents));
    ASSERT_TRUE(EnregistrerFichierRegroupements(ListeRgpments));
    // Both files are saved before being marked, as marking needs them to exist and saving needs
    // them free.
    Refuser(QStringLiteral("Quarvelo.db5"), Refus::Marque);
    Refuser(QStringLiteral("Quarvelo.db6"), Refus::Marque);
    // A refusal keeps the guardian's civility at 0 and grouping 999 in the list. Once the marks
    // are lifted the same calls succeed, giving civility 3 and removing the grouping, so it was
    // the marks that blocked them.
    EXPECT_FALSE(CocherCiviliteCouple());
    EXPECT_EQ(ListeParents.back()->Civilite1, 0);
    EXPECT_FALSE(PurgerRegroupementsVides(true));
    EXPECT_TRUE(ChercherParId(ListeRgpments, 999));
    ASSERT_TRUE(OterMarqueUtilisation(ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db5"))));
    ASSERT_TRUE(OterMarqueUtilisation(ResoudreChemin(CheminBase + QStringLiteral("Quarvelo.db6"))));
    EXPECT_TRUE(CocherCiviliteCouple());
    EXPECT_EQ(ListeParents.back()->Civilite1, 3);
    EXPECT_TRUE(PurgerRegroupementsVides(true));
    EXPECT_FALSE(ChercherParId(ListeRgpments, 999));
}

TEST_F(CommandesListeElevesTest, CtrlCAndTheCoupleCivilityRefusedChangeNoGuardianInMemory)
{
    // Two guardians at one address, neither "Sans civilité".
    ListeParents.push_back(std::make_shared<TParent>(QStringLiteral("COUPL"), 0, 1, "A", "B", "P", "Q", "1 rue",
                                                     "", "1 rue", "", "75001", "75001", "Paris", "Paris", "", ""));
    ASSERT_TRUE(EnregistrerFichierResponsables(ListeParents));
    // Copies the numbers themselves. A copy of the list would share its TParent objects with the
    // original and compare equal even after a change.
    const auto civilites = [] {
        QList<QPair<int, int>> c;
        for (const auto& p : ListeParents)
            c.append({p->Civilite1, p->Civilite2});
        return c;
    };
    const auto avant = civilites();
    for (const Refus genre : {Refus::Marque, Refus::Ecriture}) {
        SCOPED_TRACE(genre == Refus::Marque ? "marque" : "ecriture");
        Refuser(QStringLiteral("Quarvelo.db5"), genre);
        messages->Vider();
        // AffecterSansCivilite would set 4 and CocherCiviliteCouple 3, so a change kept by either
        // one would show in the comparison with the saved pairs.
        EXPECT_FALSE(AffecterSansCivilite());
        EXPECT_FALSE(CocherCiviliteCouple());
        EXPECT_EQ(civilites(), avant);
        VerifierMessagesRefus(genre);
        Lever(QStringLiteral("Quarvelo.db5"), genre);
    }
    // After the last Lever the file can be written again: the command succeeds and the second
    // civility goes from 1 to 4.
    EXPECT_TRUE(AffecterSansCivilite());
    EXPECT_EQ(ListeParents.back()->Civilite2, 4);
}

} // namespace
