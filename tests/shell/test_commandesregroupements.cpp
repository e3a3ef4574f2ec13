/*
 * Exercises the commands that name, fill, empty, delete and select student groupings, run against
 * the demo data set. The tests call a command, look at the in-memory lists ListeRgpments and
 * ListeElevesRgr, and in several cases read the files back into local lists to see that memory and
 * disk agree. Usage marks and failing writes stand for other users and bad disks; inside a test a
 * mark is lifted before the next step that has to write. Confirmation questions come through a
 * callback passed to the command, while boxes shown by the application are recorded in messages,
 * which also holds queued answers.
 */
#include "shell/commandesregroupements.h"

#include "demobasetest.h"

#include "base/fichiereleves.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listetableaux.h"
#include "base/nomsdossiers.h"
#include "base/reglesbase.h"
#include "commun/autrecopie.h"
#include "commun/disquedefaillant.h"
#include "commun/fichierindelebile.h"
#include "platform/erreursysteme.h"
#include "platform/marqueutilisation.h"
#include "platform/nomsfichiers.h"
#include "platform/nomstemporaires.h"
#include "tables/cheminstableaux.h"
#include "tables/procedurestableaux.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

using namespace qv;

namespace {

// The helpers look up suitable records in the demo set instead of fixing ids, and read the lists
// afresh on each call, so the same helper gives the state before and after a command.
class CommandesRegroupementsTest : public qvtest::DemoBaseTest
{
protected:
    // Joins Nom straight onto CheminBase with no separator added. Placing and lifting a mark both
    // go through here, so the two name the same file.
    QString Chemin(const QString& Nom) const { return ResoudreChemin(CheminBase + Nom); }
    // A grouping some table is based on.
    int32_t RegroupementAvecTableaux() const
    {
        // Both conditions matter: the deletion tests need a table to lose, and the removal tests
        // need members to take out.
        for (const auto& r : ListeRgpments)
            if (ExisteTableauRattache(false, r->Id) && CompterElevesRegroupement(r->Id) > 0)
                return r->Id;
        // 0 stands for "none found", so callers assert the id is not 0 before they go on.
        return 0;
    }
    static TIdentiteEleve Identite(int32_t IdEleve)
    {
        // The result of the lookup is dereferenced directly, so IdEleve has to be the id of a
        // student in ListeEleves.
        const auto e = ChercherParId(ListeEleves, IdEleve);
        return {e->Nom, e->Prenom, e->DateNaissance, e->Id};
    }
    // Every member of grouping Id, as the removal mode marks them.
    LignesMarquees TousLesMembres(int32_t Id) const
    {
        // Follows the order of Membres. Handing the whole membership to TerminerModeRetrait is
        // what turns a removal into an emptying, with its question and the loss of the tables.
        LignesMarquees tous;
        for (const int32_t membre : Membres(Id))
            tous.push_back(Identite(membre));
        return tous;
    }
    // Builds the row a click would act on. Marque is taken as given and not compared with the real
    // membership, which lets a test present the same student under different marks. IdEleve must
    // be in ListeEleves.
    static LigneRegroupement Ligne(int32_t IdEleve, MarqueLigneRegroupement Marque, int Rang = 1)
    {
        const auto e = ChercherParId(ListeEleves, IdEleve);
        return {Rang, e->Id, e->Nom, e->Prenom, e->DateNaissance, GetCodeClasse(e->ClasseId), Marque};
    }
    // The files of the tables and syntheses based on grouping Id, as their
    // folders' lists name them.
    static QStringList FichiersTableaux(int32_t Id)
    {
        // The result reflects the folder lists, not the disk: a table whose file is gone but whose
        // entry remains is still returned. Tests pair it with QFileInfo::exists to tell these two
        // states apart. Syntheses come before the teachers' tables, so first() is a synthesis if
        // the grouping has one.
        QStringList fichiers;
        const auto parcourir = [&](bool Synthese, int32_t IdDossier, const QString& Dossier) {
            ListeBase<TListTableaux> liste;
            LireFichierListeTableaux(liste, Synthese, IdDossier);
            for (const auto& entree : liste)
                if (!entree->SurClasse && entree->RattachementId == Id) {
                    // RattachementId alone does not identify the grouping: an entry with SurClasse
                    // set may carry the same number and is left out.
                    QString chemin;
                    // The path is resolved before it is stored, so the same string serves for
                    // marks, existence checks and comparisons between two calls.
                    ConstruireCheminTableau(CheminBase, Dossier, entree->Nom, chemin, FichierTableau, Synthese);
                    fichiers.append(ResoudreChemin(chemin));
                }
        };
        for (const auto& synth : ListeDossSynth)
            parcourir(true, synth->Id, synth->Nom);
        for (const auto& prof : ListeProfesseurs)
            parcourir(false, prof->Id, GetNomDossierProfesseur(*prof));
        return fichiers;
    }
    // The grouping is in memory and in the groupings file, with its members
    // in the members file.
    void VerifierConserve(int32_t Id, const QList<int32_t>& MembresAvant) const
    {
        // Memory is checked before the files, so a failure shows which of the two lost the
        // grouping.
        EXPECT_FALSE(GetNomRegroupement(Id).isEmpty());
        EXPECT_EQ(Membres(Id), MembresAvant);
        ListeBase<TRgpment> regroupements;
        ListeBase<TEleveRgr> membres;
        // A failed ASSERT leaves this helper but not the test that called it; the caller carries
        // on with its next step.
        ASSERT_TRUE(LireFichierRegroupements(regroupements));
        ASSERT_TRUE(LireFichierElevesRegroupements(membres));
        EXPECT_TRUE(ChercherParId(regroupements, Id));
        // Compares how many members the file holds for the grouping, not which ones; the identity
        // and order of the members are checked in memory above.
        EXPECT_EQ(std::count_if(membres.begin(), membres.end(), [Id](const auto& m) { return m->RgpmentId == Id; }),
                  MembresAvant.size());
    }
    // The deletion's error box for grouping Nom: what it says of the tables
    // left, from the grouping's name to the first table, and why they stayed.
    static void VerifierTableauxRestes(const QString& Texte, const QString& Nom, const QString& Suite,
                                       const QString& Raison)
    {
        // Only the two ends of the text are pinned, because the table and folder names between
        // them come from the demo data. Suite must run up to and include "Tableau ". Raison brings
        // its own full stop: "Accès refusé." gives an ending of " (Accès refusé.). Supprimez-les
        // depuis leur dossier."
        EXPECT_TRUE(Texte.startsWith(QStringLiteral("Le regroupement ") + Nom + Suite)) << Texte.toStdString();
        EXPECT_TRUE(Texte.endsWith(QStringLiteral(" (") + Raison + QStringLiteral("). Supprimez-les depuis leur dossier.")))
            << Texte.toStdString();
    }
    QList<int32_t> Membres(int32_t Id) const
    {
        // Reads memory only, in the order of ListeElevesRgr. Comparing two results therefore also
        // fails if the remaining members have changed places.
        QList<int32_t> ids;
        for (const auto& m : ListeElevesRgr)
            if (m->RgpmentId == Id)
                ids.append(m->EleveId);
        return ids;
    }
};

TEST_F(CommandesRegroupementsTest, ANameTheLookupCannotTellApartIsRefusedAndItsOwnNameInOtherCaseIsAccepted)
{
    int32_t id = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Théâtre"), 0, false, id), ResultatNomRegroupement::Enregistre);
    ASSERT_EQ(GetIdParNom(ListeRgpments, QStringLiteral("Théâtre")), id);
    // Taken once "Théâtre" exists. Three of the cases below are refused and the fourth renames, so
    // the count must be the same after the loop.
    const int nombre = static_cast<int>(ListeRgpments.size());
    // Renomme is 0 for a new grouping and the id of the grouping being renamed otherwise.
    // "THEATRE" with 0 clashes with "Théâtre", since the lookup ignores case and accents;
    // "THÉÂTRE" with the grouping's own id does not, because the entry it matches is itself.
    const struct
    {
        QString Nom;
        int32_t Renomme;
        ResultatNomRegroupement Attendu;
    } cas[] = {
        {QStringLiteral("THEATRE"), 0, ResultatNomRegroupement::Existant},
        {QStringLiteral("theatre"), 0, ResultatNomRegroupement::Existant},
        {QString(), 0, ResultatNomRegroupement::Vide},
        {QStringLiteral("THÉÂTRE"), id, ResultatNomRegroupement::Enregistre},
    };
    for (const auto& c : cas) {
        // A separate output variable, so that id keeps the number of the grouping created above
        // for the checks after the loop.
        int32_t obtenu = 0;
        EXPECT_EQ(EnregistrerNomRegroupement(c.Nom, c.Renomme, false, obtenu), c.Attendu) << c.Nom.toStdString();
    }
    EXPECT_EQ(static_cast<int>(ListeRgpments.size()), nombre);
    EXPECT_EQ(GetNomRegroupement(id), QStringLiteral("THÉÂTRE"));
    // The message quotes the name as typed, "theatre", and not the stored "THÉÂTRE" it collided
    // with.
    EXPECT_EQ(MessageNomRegroupement(ResultatNomRegroupement::Existant, QStringLiteral("theatre"), true),
              QStringLiteral("Action impossible : le regroupement theatre existe déjà."));

    // Reading into a fresh list shows that the grouping reached the file and is still found there
    // whatever the case and accents.
    ListeBase<TRgpment> relus;
    ASSERT_TRUE(LireFichierRegroupements(relus));
    EXPECT_EQ(GetIdParNom(relus, QStringLiteral("theatre")), id);
}

TEST_F(CommandesRegroupementsTest, ANewGroupingGetsItsNameCutAndAMarkedFileRefusesIt)
{
    int32_t id = 0;
    // The mark makes the groupings file look in use by someone else. The refusal must come before
    // the name enters memory, or the list would hold a grouping the file lacks.
    ASSERT_TRUE(PoserMarqueUtilisation(Chemin(kFichierRegroupements)));
    EXPECT_EQ(EnregistrerNomRegroupement(QStringLiteral("Chorale"), 0, false, id),
              ResultatNomRegroupement::FichierUtilise);
    EXPECT_EQ(GetIdParNom(ListeRgpments, QStringLiteral("Chorale")), 0);
    EXPECT_EQ(MessageNomRegroupement(ResultatNomRegroupement::FichierUtilise, {}, true),
              QStringLiteral("L'ajout du regroupement a échoué. Le fichier des regroupements est probablement "
                             "utilisé. Recommencez ultérieurement."));
    // Without lifting the mark, the next call would be refused as well and the cut could not be
    // seen.
    ASSERT_TRUE(OterMarqueUtilisation(Chemin(kFichierRegroupements)));
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Chorale du mercredi soir"), 0, false, id),
              ResultatNomRegroupement::Enregistre);
    // The 24 characters typed are cut to 20: "Chorale" and a space make 8, "du" and a space 11,
    // "mercredi" 19, and the space after it 20. That last space is kept, not trimmed.
    EXPECT_EQ(GetNomRegroupement(id), QStringLiteral("Chorale du mercredi "));
    // The new grouping has to be inserted in name order. Each entry is compared with the one
    // before it, hence the start at 1; equal names are allowed.
    for (size_t i = 1; i < ListeRgpments.size(); ++i)
        EXPECT_LE(ComparerRegroupementsParNom(*ListeRgpments[i - 1], *ListeRgpments[i]), 0);
}

TEST_F(CommandesRegroupementsTest, ADeletionWithEitherFileMarkedDeletesNoTableAndNothingElse)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0) << "the demo set has a grouping with tables";
    // One marked file is enough to refuse. The mark is lifted at the end of each pass so that the
    // second pass tests the other file alone.
    for (const QString& nom : {kFichierRegroupements, kFichierElevesRegroupements}) {
        ASSERT_TRUE(PoserMarqueUtilisation(Chemin(nom)));
        // The callback counts the call and then answers yes. A yes would let the deletion proceed,
        // so a count of 0 with everything still there shows the refusal came before the question.
        int questions = 0;
        EXPECT_EQ(SupprimerRegroupementEtTableaux(id, [&](const QString&) { return ++questions, true; }),
                  ResultatSuppressionRegroupement::FichiersUtilises);
        EXPECT_EQ(questions, 0);
        EXPECT_TRUE(ExisteTableauRattache(false, id)) << nom.toStdString();
        EXPECT_FALSE(GetNomRegroupement(id).isEmpty());
        EXPECT_GT(CompterElevesRegroupement(id), 0);
        ASSERT_TRUE(OterMarqueUtilisation(Chemin(nom)));
    }
}

TEST_F(CommandesRegroupementsTest, ADeletionAsksBeforeTheTablesGoAndANoKeepsEverything)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    const QString nom = GetNomRegroupement(id);
    // The callback keeps the text it was given and answers no, so one call gives both the exact
    // wording and the effect of a refusal.
    QString question;
    EXPECT_EQ(SupprimerRegroupementEtTableaux(id, [&](const QString& q) { return question = q, false; }),
              ResultatSuppressionRegroupement::Conserve);
    EXPECT_EQ(question, QStringLiteral("ATTENTION ! Le regroupement ") + nom
                            + QStringLiteral(" est utilisé. Si vous le supprimez, les tableaux basés sur ce "
                                             "regroupement seront DEFINITIVEMENT supprimés. Etes-vous sûr de "
                                             "vouloir continuer ?"));
    EXPECT_TRUE(ExisteTableauRattache(false, id));

    // The same id can be used again because the no above left the grouping and its tables whole.
    EXPECT_EQ(SupprimerRegroupementEtTableaux(id, [](const QString&) { return true; }),
              ResultatSuppressionRegroupement::Supprime);
    EXPECT_FALSE(ExisteTableauRattache(false, id));
    ListeBase<TRgpment> regroupements;
    ListeBase<TEleveRgr> membres;
    ASSERT_TRUE(LireFichierRegroupements(regroupements));
    ASSERT_TRUE(LireFichierElevesRegroupements(membres));
    EXPECT_FALSE(ChercherParId(regroupements, id));
    // No member line may outlive its grouping in the members file, where it would point to an id
    // that no longer exists.
    EXPECT_TRUE(std::none_of(membres.begin(), membres.end(), [id](const auto& m) { return m->RgpmentId == id; }));
}

// Every question comes before anything goes, and the grouping's files before
// its tables: a table kept open elsewhere, or files that cannot be written,
// keep the grouping with every table based on it; a table that will not go
// after the files were written is named.
TEST_F(CommandesRegroupementsTest, ADeletionKeepsTheGroupingWithItsTablesUnlessBothCanGo)
{
    // Three attempts follow on the same grouping. The first two must leave it intact, which the
    // third relies on, so each is checked in full before the next begins.
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    const QString nom = GetNomRegroupement(id);
    // Members and table paths are captured before the first attempt; the later states are compared
    // with them.
    const QList<int32_t> membres = Membres(id);
    const QStringList fichiers = FichiersTableaux(id);
    ASSERT_FALSE(fichiers.isEmpty());
    // Answers yes to the deletion question, so whatever stops the first two attempts is something
    // other than that question.
    const auto oui = [](const QString&) { return true; };
    // Checks the files on disk and the folder lists separately, since either could be lost without
    // the other.
    const auto tableauxLa = [&] {
        for (const QString& f : fichiers)
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(FichiersTableaux(id), fichiers);
    };

    // Another workstation holds the first table open; the user keeps it.
    ASSERT_TRUE(PoserMarqueUtilisation(fichiers.first()));
    // This answer is for the box about the open table, not for the deletion question, which oui
    // answers. Keeping that one table keeps the whole grouping.
    messages->AjouterReponse(ReponseMessage::Non);
    EXPECT_EQ(SupprimerRegroupementEtTableaux(id, oui), ResultatSuppressionRegroupement::Conserve);
    ASSERT_EQ(messages->Textes().size(), 1);
    EXPECT_TRUE(messages->Textes()[0].endsWith(
        QStringLiteral(" est ouvert sur un autre poste. Êtes-vous sûr de vouloir supprimer le tableau ?")));
    VerifierConserve(id, membres);
    tableauxLa();
    // Lifted so that the next attempt meets the write failure and not the open table again.
    ASSERT_TRUE(OterMarqueUtilisation(fichiers.first()));

    // The groupings file cannot be written: no table has gone.
    messages->Vider();
    {
        // The failure is confined to this block, so that the checks below it and the last attempt
        // run with a working disk.
        qvtest::EcritureDefaillante disque(0, ENOSPC);
        EXPECT_EQ(SupprimerRegroupementEtTableaux(id, oui), ResultatSuppressionRegroupement::EchecEcriture);
    }
    VerifierConserve(id, membres);
    tableauxLa();

    // The first table's folder list refuses its write: that table's files
    // are gone, and it is named as the entry its list still holds.
    messages->Vider();
    // Worked out while the folder's files are still there. The closing slash keeps the prefix from
    // matching a neighbour: "Maths/" does not match a file in "Maths2".
    const QString dossierRefuse = QFileInfo(fichiers.first()).canonicalPath() + QLatin1Char('/');
    {
        // Only writes below that folder fail. The groupings and members files are still written,
        // so the deletion gets past them and reaches the tables.
        qvtest::EcritureRefusee refus([&](const QString& Fichier, unsigned long) {
            return Fichier.startsWith(dossierRefuse);
        }, ENOSPC);
        // The result is still Supprime: the grouping is gone, and what remains of the tables is
        // told in a box, not in the return value.
        EXPECT_EQ(SupprimerRegroupementEtTableaux(id, oui), ResultatSuppressionRegroupement::Supprime);
    }
    EXPECT_TRUE(GetNomRegroupement(id).isEmpty());
    ASSERT_FALSE(messages->Textes().isEmpty());
    VerifierTableauxRestes(messages->Textes().last(), nom,
                           QStringLiteral(" a été supprimé. Ces tableaux basés sur lui ont été supprimés, mais la "
                                          "liste de leur dossier les nomme encore : Tableau "),
                           kEspaceInsuffisant);
    // The reverse of a file that will not go: the entry is still in the list while the files
    // themselves no longer exist.
    EXPECT_FALSE(FichiersTableaux(id).isEmpty());
    for (const QString& f : fichiers)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

// A table another copy of this workstation has open is not asked about,
// since no answer may delete it: the grouping goes with its other tables,
// and that one stays, named with why.
TEST_F(CommandesRegroupementsTest, ADeletionLeavesATableOpenInAnotherCopyWithoutAskingAboutIt)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    const QString nom = GetNomRegroupement(id);
    const QStringList fichiers = FichiersTableaux(id);
    ASSERT_FALSE(fichiers.isEmpty());
    // The name is in force just while the other copy opens the table, which is how POSTE-B ends up
    // in the reason expected at the end of the test.
    DefinirNomPosteTravail(QStringLiteral("POSTE-B"));
    qvtest::AutreCopieTableau autre(fichiers.first());
    DefinirNomPosteTravail(QString());
    ASSERT_TRUE(autre.Ouverte());
    // A yes is waiting in case a question is asked. Its text would then be recorded too, and the
    // check below for a single message would fail.
    messages->AjouterReponse(ReponseMessage::Oui);
    EXPECT_EQ(SupprimerRegroupementEtTableaux(id, [](const QString&) { return true; }),
              ResultatSuppressionRegroupement::Supprime);
    EXPECT_TRUE(GetNomRegroupement(id).isEmpty());
    // The entry and the file of the open table must both remain; an entry without its file, or the
    // reverse, would leave the other copy's table half deleted.
    EXPECT_EQ(FichiersTableaux(id), QStringList{fichiers.first()});
    EXPECT_TRUE(QFileInfo::exists(fichiers.first()));
    // The other copy's mark must also survive the attempt, since that copy still has the table
    // open.
    EXPECT_TRUE(EstMarqueUtilisation(fichiers.first()));
    // The rest of the grouping's tables go as usual. With a single table mid(1) is empty and the
    // loop checks nothing.
    for (const QString& f : fichiers.mid(1))
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    ASSERT_EQ(messages->Textes().size(), 1) << messages->Textes().join('|').toStdString();
    VerifierTableauxRestes(messages->Textes().first(), nom,
                           QStringLiteral(" a été supprimé, mais ces tableaux basés sur lui n'ont pas pu être "
                                          "supprimés : Tableau "),
                           QStringLiteral("il est ouvert dans une autre copie de Quarvelo, sur le poste POSTE-B."));
}

// A table file that will not go stays with its entry, and is named with why.
TEST_F(CommandesRegroupementsTest, ADeletionNamesATableThatWillNotGoAndWhy)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    const QString nom = GetNomRegroupement(id);
    const QStringList fichiers = FichiersTableaux(id);
    ASSERT_FALSE(fichiers.isEmpty());
    // Held until the test ends, so the file resists deletion while the command runs and while the
    // checks look at it.
    const qvtest::FichierIndelebile indelebile(fichiers.first());
    EXIGER_INDELEBILE(indelebile);
    EXPECT_EQ(SupprimerRegroupementEtTableaux(id, [](const QString&) { return true; }),
              ResultatSuppressionRegroupement::Supprime);
    EXPECT_TRUE(GetNomRegroupement(id).isEmpty());
    // The entry stays along with its file, so the user can still find the table in its folder and
    // delete it there, as the message asks.
    EXPECT_EQ(FichiersTableaux(id), QStringList{fichiers.first()});
    EXPECT_TRUE(QFileInfo::exists(fichiers.first()));
    ASSERT_EQ(messages->Textes().size(), 1);
    VerifierTableauxRestes(messages->Textes().first(), nom,
                           QStringLiteral(" a été supprimé, mais ces tableaux basés sur lui n'ont pas pu être "
                                          "supprimés : Tableau "),
                           kAccesRefuse);
}

TEST_F(CommandesRegroupementsTest, TheTablesLeftBehindAreSaidByWhatIsLeftOfThem)
{
    const QStringList a{QStringLiteral("Tableau A du dossier D (Accès refusé.)")};
    const QStringList b{QStringLiteral("Tableau B du dossier E (Espace disque insuffisant.)")};
    // Restes takes first the tables whose files remain, then those of which only the list entry
    // remains. When both are present the second sentence no longer repeats that the grouping was
    // deleted, and the closing advice appears once, at the end.
    const struct
    {
        TableauxRestes Restes;
        QString Texte;
    } cas[] = {
        {{a, {}},
         QStringLiteral("Le regroupement G a été supprimé, mais ces tableaux basés sur lui n'ont pas pu être "
                        "supprimés : Tableau A du dossier D (Accès refusé.). Supprimez-les depuis leur dossier.")},
        {{{}, b},
         QStringLiteral("Le regroupement G a été supprimé. Ces tableaux basés sur lui ont été supprimés, mais la liste "
                        "de leur dossier les nomme encore : Tableau B du dossier E (Espace disque insuffisant.). "
                        "Supprimez-les depuis leur dossier.")},
        {{a, b},
         QStringLiteral("Le regroupement G a été supprimé, mais ces tableaux basés sur lui n'ont pas pu être "
                        "supprimés : Tableau A du dossier D (Accès refusé.). Ces tableaux basés sur lui ont été "
                        "supprimés, mais la liste de leur dossier les nomme encore : Tableau B du dossier E (Espace "
                        "disque insuffisant.). Supprimez-les depuis leur dossier.")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(MessageTableauxRestes(QStringLiteral("G"), c.Restes), c.Texte) << c.Texte.toStdString();
}

TEST_F(CommandesRegroupementsTest, TheAddingModeAddsTakesBackOnlyItsOwnAndRefusesDeletedOrMarked)
{
    // A newly created grouping has no members, so whatever Membres returns below comes from the
    // clicks alone.
    int32_t id = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Atelier"), 0, false, id), ResultatNomRegroupement::Enregistre);
    const auto eleve = ListeEleves.front();
    // In the adding mode a click takes effect at once: the member is written to the file without
    // waiting for the mode to end, which the reread below confirms.
    auto issue = ClicModeAjout(id, Ligne(eleve->Id, MarqueLigneRegroupement::Aucune));
    EXPECT_EQ(issue.Marque, MarqueLigneRegroupement::Ajoute);
    EXPECT_TRUE(issue.MembresModifies);
    ListeBase<TEleveRgr> relus;
    ASSERT_TRUE(LireFichierElevesRegroupements(relus));
    EXPECT_TRUE(std::any_of(relus.begin(), relus.end(),
                            [&](const auto& m) { return m->RgpmentId == id && m->EleveId == eleve->Id; }));
    // An existing member under its check mark stays.
    issue = ClicModeAjout(id, Ligne(eleve->Id, MarqueLigneRegroupement::Membre));
    EXPECT_EQ(issue.Marque, MarqueLigneRegroupement::Membre);
    EXPECT_EQ(Membres(id), QList<int32_t>{eleve->Id});

    // Taking a student back also writes the members file, so the mark must block it and leave the
    // member in place.
    ASSERT_TRUE(PoserMarqueUtilisation(Chemin(kFichierElevesRegroupements)));
    issue = ClicModeAjout(id, Ligne(eleve->Id, MarqueLigneRegroupement::Ajoute));
    EXPECT_EQ(issue.Erreur, QStringLiteral("L'élève ") + QString(eleve->Nom) + QStringLiteral(" ")
                                + QString(eleve->Prenom)
                                + QStringLiteral("n'a pas pu être retiré du regroupement. Un utilisateur travaille "
                                                 "probablement sur la base Elèves et Regroupements. Il doit fermer "
                                                 "la fenêtre Bases Eleves et Regroupements pour que vous puissiez "
                                                 "travailler."));
    EXPECT_EQ(Membres(id), QList<int32_t>{eleve->Id});
    ASSERT_TRUE(OterMarqueUtilisation(Chemin(kFichierElevesRegroupements)));
    // The membership is the same as when the row was marked Membre and nothing happened. The mark
    // on the row decides: Ajoute is undone, Membre is left alone.
    issue = ClicModeAjout(id, Ligne(eleve->Id, MarqueLigneRegroupement::Ajoute));
    EXPECT_EQ(issue.Marque, MarqueLigneRegroupement::Aucune);
    EXPECT_TRUE(Membres(id).isEmpty());

    // The student is still in ListeEleves; the class code "suppr" on the row is what makes the
    // click refuse. The refusal comes as Avertissement, whereas a file in use gives Erreur.
    LigneRegroupement supprime = Ligne(eleve->Id, MarqueLigneRegroupement::Aucune);
    supprime.CodeClasse = QStringLiteral("suppr");
    issue = ClicModeAjout(id, supprime);
    EXPECT_EQ(issue.Avertissement, QStringLiteral("Action impossible : l'élève ") + QString(eleve->Nom)
                                       + QStringLiteral(" ") + QString(eleve->Prenom)
                                       + QStringLiteral(" a été supprimé de la base."));
    EXPECT_TRUE(Membres(id).isEmpty());
}

TEST_F(CommandesRegroupementsTest, TheTwoHundredAndFirstStudentIsRefused)
{
    int32_t id = 0;
    ASSERT_EQ(EnregistrerNomRegroupement(QStringLiteral("Plein"), 0, false, id), ResultatNomRegroupement::Enregistre);
    // Fills the grouping to the limit directly in memory, with distinct student numbers from
    // 100000 to 100199 for a limit of 200. The next click would make 201. The message below spells
    // out 200, so changing the constant means changing that text.
    for (int i = 0; i < kMaxElevesRegroupement; ++i)
        ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(id, 100000 + i));
    const auto issue = ClicModeAjout(id, Ligne(ListeEleves.front()->Id, MarqueLigneRegroupement::Aucune));
    EXPECT_EQ(issue.Avertissement, QStringLiteral("Action impossible : vous avez atteint le nombre maximum d'élèves "
                                                  "dans un regroupement : 200"));
    // The refused row keeps the mark it came with, so it does not look added.
    EXPECT_EQ(issue.Marque, MarqueLigneRegroupement::Aucune);
}

TEST_F(CommandesRegroupementsTest, TheRemovalModeMarksAndUnmarksAndAMarkedFileRefusesTheMark)
{
    const auto eleve = ListeEleves.front();
    // The second argument decides what a row returns to when its removal mark is taken off: Membre
    // when true, Aucune when false. A click changes just the mark; the members go when
    // TerminerModeRetrait runs.
    EXPECT_EQ(ClicModeRetrait(Ligne(eleve->Id, MarqueLigneRegroupement::Membre), true).Marque,
              MarqueLigneRegroupement::ARetirer);
    EXPECT_EQ(ClicModeRetrait(Ligne(eleve->Id, MarqueLigneRegroupement::ARetirer), true).Marque,
              MarqueLigneRegroupement::Membre);
    EXPECT_EQ(ClicModeRetrait(Ligne(eleve->Id, MarqueLigneRegroupement::ARetirer), false).Marque,
              MarqueLigneRegroupement::Aucune);
    // The file is checked as soon as a row is clicked, so the user learns of the conflict before
    // choosing a whole set of students.
    ASSERT_TRUE(PoserMarqueUtilisation(Chemin(kFichierElevesRegroupements)));
    const auto issue = ClicModeRetrait(Ligne(eleve->Id, MarqueLigneRegroupement::Aucune), false);
    EXPECT_EQ(issue.Marque, MarqueLigneRegroupement::Aucune);
    EXPECT_EQ(issue.Erreur, QStringLiteral("La suppression de l'élève dans le regroupement a échoué. Un utilisateur "
                                           "travaille probablement sur la base Elèves et Regroupements. Il doit "
                                           "fermer la fenêtre Bases Elèves et Regroupements pour que vous puissiez "
                                           "travailler."));
}

TEST_F(CommandesRegroupementsTest, EmptyingAGroupingAsksTheDeletionQuestionFirstAndChecksBothFiles)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    // Captured before any call, because the identities could not be built from the grouping once
    // it is empty.
    const LignesMarquees tous = TousLesMembres(id);
    const QList<int32_t> avant = Membres(id);

    // Either file marked: refused before anything goes.
    for (const QString& nom : {kFichierRegroupements, kFichierElevesRegroupements}) {
        ASSERT_TRUE(PoserMarqueUtilisation(Chemin(nom)));
        // Clears the message of the previous pass, so that value(0) below is the one from this
        // pass. With no message, value(0) gives an empty string and the comparison fails without
        // an out-of-range access.
        messages->Vider();
        int questions = 0;
        EXPECT_EQ(TerminerModeRetrait(id, tous, [&](const QString&) { return ++questions, true; }),
                  FinModeRetrait::Refuse);
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(messages->Textes().value(0), MessageRegroupementsUtilises());
        EXPECT_EQ(Membres(id), avant);
        EXPECT_TRUE(ExisteTableauRattache(false, id));
        ASSERT_TRUE(OterMarqueUtilisation(Chemin(nom)));
    }
    // No to the question: no member goes, no table goes.
    QString question;
    // Same question as a full deletion, because the tables based on the grouping are lost in both
    // cases.
    EXPECT_EQ(TerminerModeRetrait(id, tous, [&](const QString& q) { return question = q, false; }),
              FinModeRetrait::Annule);
    EXPECT_EQ(question, QuestionRegroupementUtilise(GetNomRegroupement(id)));
    EXPECT_EQ(Membres(id), avant);
    EXPECT_TRUE(ExisteTableauRattache(false, id));
    // Yes: the members go and so do the tables.
    EXPECT_EQ(TerminerModeRetrait(id, tous, [](const QString&) { return true; }), FinModeRetrait::Retires);
    EXPECT_TRUE(Membres(id).isEmpty());
    EXPECT_FALSE(ExisteTableauRattache(false, id));
    // Unlike a deletion, emptying keeps the grouping itself: its name remains, ready for new
    // members.
    EXPECT_FALSE(GetNomRegroupement(id).isEmpty());
}

// The grouping emptied by the removal mode loses its tables; one that will
// not go is said, and its entry stays.
TEST_F(CommandesRegroupementsTest, EmptyingAGroupingSaysWhichTableWillNotGo)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    const LignesMarquees tous = TousLesMembres(id);
    const QStringList fichiers = FichiersTableaux(id);
    ASSERT_FALSE(fichiers.isEmpty());
    const qvtest::FichierIndelebile indelebile(fichiers.first());
    EXIGER_INDELEBILE(indelebile);
    EXPECT_EQ(TerminerModeRetrait(id, tous, [](const QString&) { return true; }), FinModeRetrait::Retires);
    // The members go even though a table resists, and the result is Retires all the same; the
    // table left is reported in the box.
    EXPECT_TRUE(Membres(id).isEmpty());
    EXPECT_EQ(FichiersTableaux(id), QStringList{fichiers.first()});
    ASSERT_EQ(messages->Textes().size(), 1);
    // The wording differs from the deletion's box: the grouping still exists here, so the text
    // speaks of the table alone. Its name and folder come from the demo data and are not checked.
    EXPECT_TRUE(messages->Textes().first().startsWith(QStringLiteral("Le tableau ")))
        << messages->Textes().first().toStdString();
    EXPECT_TRUE(messages->Textes().first().endsWith(QStringLiteral(" n'a pas pu être supprimé : ") + kAccesRefuse))
        << messages->Textes().first().toStdString();
}

TEST_F(CommandesRegroupementsTest, RemovingSomeMembersAsksNothingAndKeepsTheTables)
{
    const int32_t id = RegroupementAvecTableaux();
    ASSERT_NE(id, 0);
    QList<int32_t> avant = Membres(id);
    // With a single member, removing the first would empty the grouping and bring the question up,
    // so at least two are needed.
    ASSERT_GE(avant.size(), 2);
    int questions = 0;
    EXPECT_EQ(TerminerModeRetrait(id, {Identite(avant.first())}, [&](const QString&) { return ++questions, true; }),
              FinModeRetrait::Retires);
    EXPECT_EQ(questions, 0);
    // Taking the same student out of the earlier list gives the expected remainder, order
    // included: from members 4, 7, 9, removing 4 must leave 7, 9.
    avant.removeFirst();
    EXPECT_EQ(Membres(id), avant);
    EXPECT_TRUE(ExisteTableauRattache(false, id));
}

} // namespace

namespace {

TEST_F(CommandesRegroupementsTest, TheDeletionSelectionKeepsCopiesAndCtrlTogglesOneGroupingAtATime)
{
    // The test indexes the first two groupings directly and needs both to exist.
    ASSERT_GE(ListeRgpments.size(), 2u);
    const int32_t a = ListeRgpments[0]->Id;
    const int32_t b = ListeRgpments[1]->Id;
    SelectionRegroupements selection;
    bool effacer = false;
    // A plain press selects the grouping but returns false; effacer set to true tells the caller
    // to clear the marks on the rows.
    EXPECT_FALSE(SelectionnerRegroupementListe(selection, a, false, false, true, effacer));
    EXPECT_TRUE(effacer);
    ASSERT_EQ(selection.size(), 1u);
    // A copy: the name stays when the grouping itself is renamed.
    const QString nom = QString(ListeRgpments[0]->Nom);
    // Changes the record in memory only. If the selection shared that record, its name would
    // change too.
    ListeRgpments[0]->Nom = QStringLiteral("Autre");
    EXPECT_EQ(QString(selection[0]->Nom), nom);
    // Ctrl on an unmarked row: the plain press's grouping is dropped.
    EXPECT_TRUE(SelectionnerRegroupementListe(selection, b, true, false, true, effacer));
    EXPECT_FALSE(effacer);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0]->Id, b);
    // The call differs from the previous one in its last flag: true replaced the selection, false
    // adds to it, giving b and then a.
    EXPECT_TRUE(SelectionnerRegroupementListe(selection, a, true, false, false, effacer));
    EXPECT_EQ(selection.size(), 2u);
    // Ctrl on a row already marked takes that grouping out and returns false, leaving a alone. The
    // rows need no clearing, as the others keep their marks.
    EXPECT_FALSE(SelectionnerRegroupementListe(selection, b, true, true, false, effacer));
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0]->Id, a);
    // An unknown grouping is never selected.
    EXPECT_FALSE(SelectionnerRegroupementListe(selection, 99999, true, false, false, effacer));
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_EQ(MessageIdentifiantRegroupement(QStringLiteral("Chorale"), 7),
              QStringLiteral("Le regroupement Chorale a pour identifiant le n° 7"));
}

} // namespace
