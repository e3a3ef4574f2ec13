/*
 * Exercises the life of table files in a test base: registering, saving, marking in use, deleting
 * with side files, sorting, loading for print and opening the demonstration set. The fixture
 * prepares one teacher folder, number 2, and one synthesis folder, number 4, both with an empty
 * list on disk; tests then add tables through the same calls as the program, so that list entries,
 * numbers and file names agree. A mark on a file plays the part of another workstation. Much of
 * the state is global (open table, selection, lists, clock, message box), so the order in which a
 * test sets it matters.
 */
#include "commun/basetest.h"
#include "commun/disquedefaillant.h"
#include "commun/dossiertest.h"
#include "commun/fichierindelebile.h"
#include "commun/gardes.h"
#include "commun/listetableauxtest.h"

#include "base/fichieroptions.h"
#include "base/fichiersbase.h"
#include "base/globales.h"
#include "base/listesbase.h"
#include "base/listetableaux.h"
#include "base/reglesbase.h"
#include "base/servicesfenetres.h"
#include "base/synthclasses.h"
#include "platform/boitemessage.h"
#include "platform/erreursysteme.h"
#include "platform/fichiertexte.h"
#include "platform/horloge.h"
#include "platform/marqueutilisation.h"
#include "tables/grilletableau.h"
#include "tables/procedurestableaux.h"
#include "tables/tableauxpartages.h"
#include "tables/dimensionstableau.h"

#include <QDir>

#include <cerrno>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace qv;

namespace {

using qvtest::M;
using qvtest::L;
// A teacher's folder is named by surname, three spaces and first name. It has to match the teacher
// added in SetUp, or lookups by folder name give -1.
const QString kProf = QStringLiteral("DUPONT   Jean");

class ProceduresTableauxTest : public qvtest::BaseTest
{
protected:
    // The column maximum is set before the shared tables are created, so that the grids and the
    // coordinates written as M + 5 or M + 6 in the tests agree. The folders must exist before
    // their empty lists are written into them.
    void SetUp() override
    {
        BaseTest::SetUp();
        Options.NombreMaxColonnes = M;
        CreerTableauxPartages();
        ListeProfesseurs.push_back(std::make_shared<TProfesseur>(2, "DUPONT", "Jean", 0, 1, "", ""));
        ListeDossSynth.push_back(std::make_shared<TDossSynth>(4, "Conseils", ""));
        QDir().mkpath(CheminDossierTableaux(CheminBase, false, 2));
        QDir().mkpath(CheminDossierTableaux(CheminBase, true, 4));
        // Resetting the counter before the empty lists are written makes numbering start at 1 in
        // both folders; the tests rely on it when they spell out paths such as tableau.1 or
        // Synth.1.
        ProchainIdListeTableaux = 0;
        EnregistrerFichierListeTableaux({}, CheminBase, false, 2);
        EnregistrerFichierListeTableaux({}, CheminBase, true, 4);
    }
    void TearDown() override
    {
        LibererTableauxPartages();
        // These globals are shared pointers that would otherwise carry a selection from one test
        // into the next.
        TableauSelectionne.reset();
        ProfesseurCourant.reset();
        DossSynthCourant.reset();
        BaseTest::TearDown();
    }

    // The names of a folder's list as it is on disk.
    static QStringList Noms(bool Synthese, int32_t Dossier) { return qvtest::NomsListeTableaux(Synthese, Dossier); }

    // Syntheses 3A (number 1) and 4A of folder Conseils, 3A with its council,
    // teaching team and university parameters.
    struct Synthese3A
    {
        // The paths are built from CheminBase when the object is created, so it must be created
        // after the base path is set. The number 1 holds only if 3A is the first table registered
        // in the folder.
        QString Synth = CheminBase + "Synth/Doss4/Synth.1";
        QString Vurorer = CheminBase + "Synth/Doss4/vurorer.1";
        QString Pedago = CheminBase + "Synth/Doss4/pedago.1";
        // There is no slash after Doss4: this file lies beside the folder and not in it, so
        // clearing the folder alone would leave it behind.
        QString Parauniv = CheminBase + "Synth/Doss4parauniv.1";
    };
    Synthese3A CreerSyntheses3A4A()
    {
        // 3A is created first to receive number 1, the one in the paths of Synthese3A; 4A then
        // takes number 2 and serves as the neighbour that a deletion must leave alone.
        TGrilleTableau t;
        Creer(t, QStringLiteral("Conseils"), QStringLiteral("3A"), TypeTableau::SyntheseClasse);
        Creer(t, QStringLiteral("Conseils"), QStringLiteral("4A"), TypeTableau::SyntheseClasse);
        const Synthese3A s;
        for (const QString& f : { s.Vurorer, s.Pedago, s.Parauniv })
            EcrireLignesTexte(f, { "x" });
        return s;
    }

    // A new table registered and saved in its folder.
    void Creer(TGrilleTableau& t, const QString& Dossier, const QString& Nom, TypeTableau Type, int32_t IdClasse = 3)
    {
        // Tests pass the same grid several times to create several tables, so it is reset before
        // being filled again.
        t.Reinitialiser();
        t.SetTypeTableau(Type);
        t.SetNombrePeriodes(1);
        t.SetNombreLignesEleves(2);
        t.SetIdEleve(0, 12);
        t.SetIdEleve(1, 11);
        // Cells are addressed by column first, then by row.
        t.SetCellule(1, L, QStringLiteral("a"));
        t.SetCellule(1, L + 1, QStringLiteral("b"));
        t.SetCellule(2, 0, QStringLiteral("DS1"));
        t.SetCellule(2, L, QStringLiteral("12"));
        t.SetIdClasse(IdClasse);
        t.NomDossier = Dossier;
        t.NomTableau = Nom;
        // Registering comes before saving because it gives the table the number its file is named
        // after. A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(AjouterTableauDossier(t, Dossier, true));
        ASSERT_TRUE(t.Enregistrer());
    }

    // A fixed clock lets the modification date written by a save be compared exactly. It is a
    // member, so it is in place before SetUp runs.
    qvtest::HorlogeFixe horloge_{QDateTime(QDate(2026, 12, 15), QTime(9, 30))};
};

TEST_F(ProceduresTableauxTest, CheminsDeChaqueGenre)
{
    // Numbers 7 and 5 differ from each other and from the folder numbers 4 and 2, so a path built
    // with the wrong number cannot pass by chance.
    ProchainIdListeTableaux = 7;
    EnregistrerFichierListeTableaux(
        { std::make_shared<TListTableaux>(7, "3A", TypeTableau::SyntheseClasse, 1, true, 0.0) }, CheminBase, true, 4);
    ProchainIdListeTableaux = 5;
    EnregistrerFichierListeTableaux(
        { std::make_shared<TListTableaux>(5, "Maths", TypeTableau::Professeur, 1, true, 0.0) }, CheminBase, false, 2);
    struct Cas
    {
        const char* dossier;
        const char* tableau;
        uint8_t genre;
        bool synthese;
        const char* fin;
    };
    // Kind 3 is the folder's list and carries no table number. A name that is not found does not
    // fail: it puts -1 in the path, for the table alone (Absent) or for folder and table both
    // (Personne).
    const Cas cas[] = {
        { "Conseils", "3A", 0, true, "Synth/Doss4/Synth.7" },
        { "Conseils", "3A", 1, true, "Synth/Doss4/vurorer.7" },
        { "Conseils", "3A", 2, true, "Synth/Doss4/pedago.7" },
        { "Conseils", "3A", 3, true, "Synth/Doss4/table.tab" },
        { "Conseils", "3A", 4, true, "Synth/Doss4parauniv.7" },
        { "DUPONT   Jean", "Maths", 0, false, "Notes/Doss2/tableau.5" },
        { "DUPONT   Jean", "Maths", 3, false, "Notes/Doss2/table.tab" },
        { "DUPONT   Jean", "Absent", 0, false, "Notes/Doss2/tableau.-1" },
        { "Personne", "Maths", 0, false, "Notes/Doss-1/tableau.-1" },
    };
    for (const Cas& c : cas) {
        QString chemin;
        ConstruireCheminTableau(CheminBase, QString::fromUtf8(c.dossier), QString::fromUtf8(c.tableau), chemin,
                                c.genre, c.synthese);
        EXPECT_EQ(chemin, CheminBase + QString::fromUtf8(c.fin));
        // A path holding -1 must be recognised as unknown; this is how callers can tell that the
        // lookup found nothing.
        EXPECT_EQ(EstCheminTableauConnu(chemin), !QString::fromUtf8(c.fin).contains("-1")) << c.fin;
    }
    // A kind outside 0 to 4 leaves the output string as it was, so a caller must not take a filled
    // string as proof that a path was built.
    QString chemin = QStringLiteral("inchangé");
    ConstruireCheminTableau(CheminBase, "Conseils", "3A", chemin, 5, true);
    EXPECT_EQ(chemin, QStringLiteral("inchangé"));
}

TEST_F(ProceduresTableauxTest, EnregistrerOuvrirEtMarqueDUtilisation)
{
    // The test works on the shared open table because EnregistrerTableauCourant takes no table as
    // argument.
    TGrilleTableau& t = *TableauOuvert;
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    EXPECT_EQ(t.Chemin, CheminBase + "Notes/Doss2/tableau.1");
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, 2));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->Id, 1);
    // 3 is the class number that Creer gives by default; the list entry keeps it so that the
    // tables of a class can be found without opening their files.
    EXPECT_EQ(liste[0]->RattachementId, 3);

    // Saving the current table relies on these globals together: the current teacher for the
    // folder, the loaded list and the selected entry for the date. The selected entry is taken
    // from that same list.
    ProfesseurCourant = ListeProfesseurs[0];
    ListeTableaux = liste;
    TableauSelectionne = liste[0];
    TableauModifie = true;
    ASSERT_TRUE(EnregistrerTableauCourant(true));
    EXPECT_FALSE(TableauModifie);
    EXPECT_TRUE(EstMarqueUtilisation(t.Chemin));
    ListeBase<TListTableaux> relue;
    ASSERT_TRUE(LireFichierListeTableaux(relue, false, 2));
    EXPECT_DOUBLE_EQ(relue[0]->DateModif, DateHeureVersOle(QDateTime(QDate(2026, 12, 15), QTime(9, 30))));

    // Marked in use: another workstation's open refuses it without a word.
    TGrilleTableau autre;
    EXPECT_FALSE(autre.Ouvrir(kProf, QStringLiteral("Maths"), false, CheminBase, false));
    EXPECT_TRUE(messages->Messages().isEmpty());
    // The mark was the only obstacle: once it is lifted, the same call with the same arguments
    // succeeds.
    OterMarqueUtilisation(t.Chemin);
    ASSERT_TRUE(autre.Ouvrir(kProf, QStringLiteral("Maths"), false, CheminBase, false));
    EXPECT_EQ(autre.GetCellule(2, L), QStringLiteral("12"));

    // A failed save keeps the table changed, unmarked, its date unchanged.
    const double date = relue[0]->DateModif;
    // The clock moves on by a day, so that a date written in spite of the failure would differ
    // from the one kept above.
    DefinirHorloge([] { return QDateTime(QDate(2026, 12, 16), QTime(8, 0)); });
    // The name is not in the list and the path has the -1 of an unknown table, so the save has to
    // be refused and must not create a file called tableau.-1.
    t.NomTableau = QStringLiteral("Absent");
    t.Chemin = CheminBase + "Notes/Doss2/tableau.-1";
    TableauModifie = true;
    EXPECT_FALSE(EnregistrerTableauCourant(true));
    EXPECT_TRUE(TableauModifie);
    EXPECT_FALSE(QFileInfo::exists(t.Chemin));
    ASSERT_TRUE(LireFichierListeTableaux(relue, false, 2));
    EXPECT_DOUBLE_EQ(relue[0]->DateModif, date);
}

TEST_F(ProceduresTableauxTest, EnregistrerSansEcrireUneListeUtiliseeAilleursNiPerdreLaMarque)
{
    TGrilleTableau& t = *TableauOuvert;
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    ProfesseurCourant = ListeProfesseurs[0];
    ASSERT_TRUE(LireFichierListeTableaux(ListeTableaux, false, 2));
    TableauSelectionne = ListeTableaux[0];
    // This first save leaves the table's file marked in use, which is the state the rest of the
    // test starts from.
    ASSERT_TRUE(EnregistrerTableauCourant(false));
    ASSERT_TRUE(EstMarqueUtilisation(t.Chemin));

    // The folder's list is in use on another workstation: the table is
    // saved and marked, the list left as it is with the reason given.
    const QString liste = CheminBase + "Notes/Doss2/table.tab";
    // The bytes are kept rather than the entries, so that even a rewrite with equal content but
    // another date would be noticed.
    const QByteArray avant = dossier.lire("Notes/Doss2/table.tab");
    ASSERT_TRUE(PoserMarqueUtilisation(liste));
    DefinirHorloge([] { return QDateTime(QDate(2026, 12, 17), QTime(8, 0)); });
    messages->Vider();
    EXPECT_TRUE(EnregistrerTableauCourant(true));
    EXPECT_TRUE(EstMarqueUtilisation(t.Chemin));
    EXPECT_EQ(dossier.lire("Notes/Doss2/table.tab"), avant);
    EXPECT_EQ(messages->Textes(),
              QStringList{"Erreur pendant l'enregistrement de la liste des tableaux du dossier " + kProf
                          + " : Le fichier est en lecture seule."});
    // Lifted so that the failure below can come only from the write of the table and not from the
    // list being in use.
    OterMarqueUtilisation(liste);

    // A write that fails leaves the open table's file marked.
    const QByteArray fichier = dossier.lire("Notes/Doss2/tableau.1");
    TableauModifie = true;
    {
        // Writes fail as on a full disk while this object lives. The block ends it before the
        // checks, and the old content must still be there: a failed save may not leave a truncated
        // table.
        qvtest::EcritureDefaillante disque(0, ENOSPC);
        EXPECT_FALSE(EnregistrerTableauCourant(true));
    }
    EXPECT_TRUE(TableauModifie);
    EXPECT_TRUE(EstMarqueUtilisation(t.Chemin));
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.1"), fichier);
    OterMarqueUtilisation(t.Chemin);
}

TEST_F(ProceduresTableauxTest, SuppressionAvecSesFichiersAnnexes)
{
    // The names bind to the fields of Synthese3A in their order of declaration. All four are
    // strings, so reordering the struct would swap paths here without a compile error.
    const auto [synth, vurorer, pedago, parauniv] = CreerSyntheses3A4A();
    TGrilleTableau t;
    // Both the table and one of its side files are marked, yet the user must be asked a single
    // question.
    PoserMarqueUtilisation(synth);
    PoserMarqueUtilisation(vurorer);

    // Open elsewhere, and the user says no: nothing moves.
    messages->AjouterReponse(ReponseMessage::Non);
    ListeBase<TListTableaux> liste;
    EXPECT_FALSE(SupprimerFichiersTableau(liste, synth, vurorer, pedago, "3A", 4, true));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().at(0).texte,
              QStringLiteral("Le tableau 3A est ouvert sur un autre poste. Êtes-vous sûr de vouloir supprimer le tableau ?"));
    for (const QString& f : { synth, vurorer, pedago, parauniv })
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_EQ(GetIdTableauParNom("3A", 4, true), 1);

    // Yes: the table, its entry and every side file go.
    messages->AjouterReponse(ReponseMessage::Oui);
    // The list goes in empty and comes back with what remains in the folder, here 4A alone. The
    // parauniv file is not among the arguments: the function has to find it from the folder and
    // table numbers.
    EXPECT_TRUE(SupprimerFichiersTableau(liste, synth, vurorer, pedago, "3A", 4, true));
    for (const QString& f : { synth, vurorer, pedago, parauniv })
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0]->Nom, QStringLiteral("4A"));
    EXPECT_EQ(GetIdTableauParNom("3A", 4, true), -1);

    // A teacher table takes its calculation file along.
    Creer(t, kProf, QStringLiteral("Récap"), TypeTableau::Recapitulatif);
    // The calculation file shares the number of its table. Récap is the first table of the teacher
    // folder, hence calcul.1.
    const QString calcul = CheminBase + "Notes/Doss2/calcul.1";
    EcrireLignesTexte(calcul, { "x" });
    EXPECT_TRUE(SupprimerFichiersTableau(liste, t.Chemin, QString(), QString(), "Récap", 2, false));
    EXPECT_FALSE(QFileInfo::exists(calcul));

    // Unknown folder or table: refused, nothing deleted.
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    // The path is right in both calls, but the folder number or the name is not. An existing file
    // is thus not enough: the table must be found in the folder's list before anything is deleted.
    EXPECT_FALSE(SupprimerFichiersTableau(liste, t.Chemin, QString(), QString(), "Maths", -1, false));
    EXPECT_FALSE(SupprimerFichiersTableau(liste, t.Chemin, QString(), QString(), "Autre", 2, false));
    EXPECT_TRUE(QFileInfo::exists(t.Chemin));
}

// Answers yes, and meanwhile another workstation takes the folder's list away.
class ListeRetireePendantLaQuestion : public IBoiteMessage
{
public:
    explicit ListeRetireePendantLaQuestion(QString Liste) : liste_(std::move(Liste)) {}
    ReponseMessage Afficher(TypeMessage, const QString&, BoutonsMessage, QWidget*) override
    {
        // The removal happens while the question is on screen, so what was known of the disk
        // before the answer no longer holds after it.
        QFile::remove(liste_);
        return ReponseMessage::Oui;
    }

private:
    QString liste_;
};

TEST_F(ProceduresTableauxTest, SuppressionNeRecritPasUneListeEnMemoireQuandLeDisqueNEnAPlus)
{
    TGrilleTableau t;
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3A"), TypeTableau::SyntheseClasse);
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("4A"), TypeTableau::SyntheseClasse);
    const QString synth = CheminBase + "Synth/Doss4/Synth.1";
    const QString liste = CheminBase + "Synth/Doss4/table.tab";
    // Without this mark no question would be asked, and the box that removes the list would never
    // run.
    PoserMarqueUtilisation(synth);
    // The list in memory holds three entries, one of them, Ancienne, never written to disk. If it
    // were saved after the deletion, the vanished list would come back with stale entries.
    ListeBase<TListTableaux> memoire{
        std::make_shared<TListTableaux>(1, "3A", TypeTableau::SyntheseClasse, 3, true, 1.0),
        std::make_shared<TListTableaux>(2, "4A", TypeTableau::SyntheseClasse, 4, true, 1.0),
        std::make_shared<TListTableaux>(3, "Ancienne", TypeTableau::SyntheseClasse, 5, true, 1.0)};
    auto avant = InstallerBoiteMessage(std::make_unique<ListeRetireePendantLaQuestion>(liste));
    const bool supprime = SupprimerFichiersTableau(memoire, synth, QString(), QString(), "3A", 4, true);
    // The former box is put back before the checks, so that it is restored whatever they find.
    InstallerBoiteMessage(std::move(avant));
    EXPECT_TRUE(supprime);
    EXPECT_FALSE(QFileInfo::exists(synth));
    EXPECT_FALSE(QFileInfo::exists(liste));
    // The caller's list follows the disk, where no list is left, and not the two other entries it
    // came with.
    EXPECT_TRUE(memoire.empty());
}

TEST_F(ProceduresTableauxTest, SuppressionDesTableauxDUneClasseDansTousLesDossiers)
{
    TGrilleTableau t;
    // Numbers follow the order of creation: 3A is 1, 5A is 2 and 3B is 3. The tables of class 3
    // thus surround one of class 5, and the walk has to go on correctly after removing an entry.
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3A"), TypeTableau::SyntheseClasse);
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("5A"), TypeTableau::SyntheseClasse, 5);
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3B"), TypeTableau::SyntheseClasse);
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    const QString vurorer = CheminBase + "Synth/Doss4/vurorer.1";
    const QString pedago = CheminBase + "Synth/Doss4/pedago.1";
    for (const QString& f : { vurorer, pedago })
        EcrireLignesTexte(f, { "x" });

    // A grouping of the same number is another base: nothing goes.
    SupprimerSynthesesListe(false, 3);
    EXPECT_EQ(Noms(true, 4), QStringList({ "3A", "5A", "3B" }));

    // Both syntheses of class 3, side files included; the teacher folder is
    // not the syntheses' business.
    SupprimerSynthesesListe(true, 3);
    EXPECT_EQ(Noms(true, 4), QStringList({ "5A" }));
    for (const QString& f : { CheminBase + "Synth/Doss4/Synth.1", CheminBase + "Synth/Doss4/Synth.3", vurorer, pedago })
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(CheminBase + "Synth/Doss4/Synth.2"));
    EXPECT_EQ(Noms(false, 2), QStringList({ "Maths" }));

    // Open elsewhere and kept by the user: the walk steps over it.
    PoserMarqueUtilisation(CheminBase + "Synth/Doss4/Synth.2");
    messages->AjouterReponse(ReponseMessage::Non);
    SupprimerSynthesesListe(true, 5);
    EXPECT_EQ(Noms(true, 4), QStringList({ "5A" }));
    // One message in all: the deletions of class 3 above asked nothing, since none of their tables
    // was marked.
    EXPECT_EQ(messages->Messages().size(), 1);

    // Teacher tables have their own walk, which takes the same pair of arguments: true for a
    // class, then its number.
    SupprimerTableauxListe(true, 3);
    EXPECT_TRUE(Noms(false, 2).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(CheminBase + "Notes/Doss2/tableau.1"));
}

TEST_F(ProceduresTableauxTest, UnAncienTableDatQuiResteNArretePasLaSuppression)
{
    TGrilleTableau t;
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3A"), TypeTableau::SyntheseClasse);
    const QString vurorer = CheminBase + "Synth/Doss4/vurorer.1";
    const QString pedago = CheminBase + "Synth/Doss4/pedago.1";
    const QString parauniv = CheminBase + "Synth/Doss4parauniv.1";
    for (const QString& f : { vurorer, pedago, parauniv })
        EcrireLignesTexte(f, { "x" });
    ListeClasses.push_back(std::make_shared<TClasse>(3, "3A", "Troisième A", 0, 0, 0, 0, 0));
    // Class 3 has its synthesis in folder 4, table 1. Deleting that table must also break this
    // link, or the class would point to a number that a later table can take over.
    ListeSynth.push_back(std::make_shared<TSynth>(3, 4, 1));
    const QString dates = CheminBase + "Synth/Doss4/table.dat";
    EcrireLignesTexte(dates, { "1#01/01/2001 10:00" });
    const qvtest::FichierIndelebile indelebile(dates);
    EXIGER_INDELEBILE(indelebile);

    ListeBase<TListTableaux> liste;
    // The exception reports the table.dat that stays, but the rest of the work is done all the
    // same: table, entry, side files and the link of the class are gone. A caller that catches it
    // must not assume that nothing was deleted.
    EXPECT_THROW(SupprimerFichiersTableau(liste, t.Chemin, vurorer, pedago, "3A", 4, true), ErreurFichierBase);
    EXPECT_FALSE(QFileInfo::exists(t.Chemin));
    EXPECT_EQ(GetIdTableauParNom("3A", 4, true), -1);
    for (const QString& f : { vurorer, pedago, parauniv })
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    ASSERT_EQ(ListeSynth.size(), 1u);
    EXPECT_EQ(ListeSynth[0]->DossierId, IdSansSynthese);
    EXPECT_EQ(ListeSynth[0]->TableauId, IdSansSynthese);
}

// A deletion that cannot be done is no "no": nothing of the table goes, its
// folder's list is not written, and the caller is told why.
TEST_F(ProceduresTableauxTest, UneSuppressionImpossibleNeTouchePasALaListeEtDitPourquoi)
{
    const auto [synth, vurorer, pedago, parauniv] = CreerSyntheses3A4A();
    // Taken while the base is intact and compared after each refused deletion.
    const auto fichiers = qvtest::FichiersSousDossier(CheminBase);
    // A fresh list is used for each call, so that nothing read by one attempt can help the next.
    const auto supprimer = [&](QString& Echec) {
        ListeBase<TListTableaux> liste;
        return SupprimerFichiersTableau(liste, synth, vurorer, pedago, "3A", 4, true, false, &Echec);
    };

    // The folder's list cannot be read: the lookup of the table's number
    // fails before anything goes.
    {
        const QByteArray liste = dossier.lire("Synth/Doss4/table.tab");
        // Five bytes are too few for a whole list, so reading stops at an unexpected end of file.
        dossier.ecrire("Synth/Doss4/table.tab", liste.left(5));
        // The old text shows that the reason is replaced and not appended to.
        QString echec = QStringLiteral("ancien");
        EXPECT_FALSE(supprimer(echec));
        EXPECT_EQ(echec, QStringLiteral("la liste des tableaux du dossier n'a pas pu être lue : ")
                             + kFinFichierInattendue);
        // The list is restored before the comparison, which would otherwise see the cut made by
        // the test itself.
        dossier.ecrire("Synth/Doss4/table.tab", liste);
        EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), fichiers);
    }

    // The table's file will not go.
    const qvtest::FichierIndelebile indelebile(synth);
    EXIGER_INDELEBILE(indelebile);
    QString echec;
    EXPECT_FALSE(supprimer(echec));
    EXPECT_EQ(echec, kAccesRefuse);
    EXPECT_EQ(GetIdTableauParNom("3A", 4, true), 1);
    EXPECT_EQ(qvtest::FichiersSousDossier(CheminBase), fichiers);
    // The reason goes back through the argument alone; showing it is left to the caller.
    EXPECT_TRUE(messages->Messages().isEmpty());
}

// The walk over the tables of a class that left the base says which table
// would not go, writes no success for it, and deletes the others.
TEST_F(ProceduresTableauxTest, LaSuppressionDesTableauxDUneClasseNommeCeluiQuiResteEtContinue)
{
    // Both folders receive two tables of class 3, numbered 1 and 2. Number 1 is the one that will
    // not go, so the walk meets the failure first and has to continue to reach number 2.
    TGrilleTableau t;
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3A"), TypeTableau::SyntheseClasse);
    Creer(t, QStringLiteral("Conseils"), QStringLiteral("3B"), TypeTableau::SyntheseClasse);
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    Creer(t, kProf, QStringLiteral("Français"), TypeTableau::Professeur);
    const QString synth = CheminBase + "Synth/Doss4/Synth.1";
    const QString tableau = CheminBase + "Notes/Doss2/tableau.1";
    const QString vurorer = CheminBase + "Synth/Doss4/vurorer.1";
    EcrireLignesTexte(vurorer, { "x" });
    const qvtest::FichierIndelebile synthIndelebile(synth);
    const qvtest::FichierIndelebile tableauIndelebile(tableau);
    EXIGER_INDELEBILE(synthIndelebile);
    EXIGER_INDELEBILE(tableauIndelebile);

    SupprimerSynthesesListe(true, 3);
    SupprimerTableauxListe(true, 3);
    EXPECT_EQ(Noms(true, 4), QStringList({ "3A" }));
    EXPECT_EQ(Noms(false, 2), QStringList({ "Maths" }));
    EXPECT_TRUE(QFileInfo::exists(synth));
    // The side file stays with its table: had it been deleted before the table's own file was
    // tried, the surviving synthesis would have lost its council data.
    EXPECT_TRUE(QFileInfo::exists(vurorer));
    EXPECT_TRUE(QFileInfo::exists(tableau));
    EXPECT_FALSE(QFileInfo::exists(CheminBase + "Synth/Doss4/Synth.2"));
    EXPECT_FALSE(QFileInfo::exists(CheminBase + "Notes/Doss2/tableau.2"));
    EXPECT_EQ(messages->Textes(),
              QStringList({ "Le tableau 3A du dossier Conseils n'a pas pu être supprimé : Accès refusé.",
                            "Le tableau Maths du dossier " + kProf + " n'a pas pu être supprimé : Accès refusé." }));
    QStringList journal;
    LireLignesTexte(CheminBase + QStringLiteral("actionQV.qva"), journal);
    // Two lines for two failures; the successful deletions of 3B and Français add none.
    ASSERT_EQ(journal.size(), 2);
    for (const QString& ligne : journal) {
        EXPECT_TRUE(ligne.contains(QStringLiteral("\tEchec\tAccès refusé.\t"))) << ligne.toStdString();
        EXPECT_FALSE(ligne.contains(QStringLiteral("Réussie"))) << ligne.toStdString();
    }
}

TEST_F(ProceduresTableauxTest, UnNouveauTableauReprendLeNumeroLibere)
{
    TGrilleTableau t;
    Creer(t, kProf, QStringLiteral("A"), TypeTableau::Recapitulatif);
    Creer(t, kProf, QStringLiteral("B"), TypeTableau::Recapitulatif);
    // Calculation file of B, which has number 2. If it outlived B, table C would take the number
    // and find the figures of another table.
    EcrireLignesTexte(CheminBase + "Notes/Doss2/calcul.2", { "x" });
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(SupprimerFichiersTableau(liste, t.Chemin, QString(), QString(), "B", 2, false));
    Creer(t, kProf, QStringLiteral("C"), TypeTableau::Recapitulatif);
    EXPECT_EQ(t.Chemin, CheminBase + "Notes/Doss2/tableau.2");
    EXPECT_FALSE(QFileInfo::exists(CheminBase + "Notes/Doss2/calcul.2"));
    EXPECT_FALSE(AjouterTableauDossier(t, QStringLiteral("Personne"), true));
}

TEST_F(ProceduresTableauxTest, UnNouveauTableauRejointLaListeDeLaFenetreDuDossierSurDemande)
{
    struct Services : IServicesFenetres
    {
        // Points to a list of the test, because the service object itself is handed over on
        // installation and can no longer be reached from here.
        QStringList* noms;
        void AjouterNomTableauDossiers(const QString& Nom) override { noms->append(Nom); }
    };
    QStringList noms;
    auto services = std::make_unique<Services>();
    services->noms = &noms;
    auto precedents = InstallerServicesFenetres(std::move(services));

    TGrilleTableau t;
    t.SetTypeTableau(TypeTableau::Professeur);
    t.NomDossier = kProf;
    t.NomTableau = QStringLiteral("Sans fenêtre");
    // Without the last argument the table is registered but the window is not told, so this name
    // must be missing from the result.
    EXPECT_TRUE(AjouterTableauDossier(t, kProf, true));
    t.NomTableau = QStringLiteral("Un nom bien plus long que la liste");
    EXPECT_TRUE(AjouterTableauDossier(t, kProf, true, true));
    EXPECT_FALSE(AjouterTableauDossier(t, QStringLiteral("Personne"), true, true));
    // The former services return before the local list goes out of scope. The expected name is the
    // first 25 characters of the long one, and the refused call for Personne adds nothing.
    InstallerServicesFenetres(std::move(precedents));
    // The list box shows the name as the list keeps it.
    EXPECT_EQ(noms, QStringList({ "Un nom bien plus long que" }));
}

TEST_F(ProceduresTableauxTest, TriDeTousLesTableaux)
{
    TGrilleTableau t;
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    Creer(t, kProf, QStringLiteral("Récap"), TypeTableau::Recapitulatif);
    Creer(t, kProf, QStringLiteral("Occupé"), TypeTableau::Professeur);
    // The grid still holds the table created last, so the mark falls on Occupé.
    PoserMarqueUtilisation(t.Chemin);
    const QByteArray recap = dossier.lire("Notes/Doss2/tableau.2");
    // A listed table without a file is skipped.
    ListeBase<TListTableaux> liste;
    ASSERT_TRUE(LireFichierListeTableaux(liste, false, 2));
    liste.push_back(std::make_shared<TListTableaux>(9, "Perdu", TypeTableau::Professeur, 3, true, 0.0));
    EnregistrerFichierListeTableaux(liste, CheminBase, false, 2);

    // The names of unchecked tables gather in a shared service, so it is emptied before the run
    // and again at the end of the test.
    ServicesFenetres().ViderNonVerifies();
    TrierTousLesTableaux(ListeProfesseurs);
    TGrilleTableau relu;
    ASSERT_TRUE(relu.Ouvrir(kProf, QStringLiteral("Maths"), true, CheminBase, false));
    // Maths has been sorted and rewritten in the current file version. The recapitulative table
    // keeps its bytes, and only the table in use is reported: the lost one, number 9, is passed
    // over in silence.
    EXPECT_EQ(relu.GetCellule(M + 6, 1), QStringLiteral("1"));
    EXPECT_EQ(relu.GetCellule(M + 5, 7), QStringLiteral("0"));
    EXPECT_EQ(relu.GetVersion(), TGrilleTableau::VersionFichier);
    EXPECT_EQ(dossier.lire("Notes/Doss2/tableau.2"), recap);
    EXPECT_EQ(ServicesFenetres().NonVerifies(), QStringList{ "Tableau Occupé du dossier DUPONT   Jean" });
    ServicesFenetres().ViderNonVerifies();
}

TEST_F(ProceduresTableauxTest, ChargementPourImpression)
{
    TGrilleTableau t;
    Creer(t, kProf, QStringLiteral("Maths"), TypeTableau::Professeur);
    TGrilleTableau impression;
    ASSERT_TRUE(ChargerTableauImpression(impression, kProf, "Maths", -1, false, true));
    // Asked for period -1, the load settles on period 0.
    EXPECT_EQ(impression.GetPeriodeCourante(), 0);
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
    PoserMarqueUtilisation(t.Chemin);
    EXPECT_FALSE(ChargerTableauImpression(impression, kProf, "Maths", 0, false, true));
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().at(0).texte,
              QStringLiteral("Impossible d'imprimer ou de consulter l'aperçu du tableau Maths(dossier DUPONT   Jean)"
                             " car celui-ci est déjà ouvert sur un autre poste."));
}

TEST_F(ProceduresTableauxTest, ColonnesEtElevesDUnTableau)
{
    ListeEleves.clear();
    std::array<QString, 6> options{};
    // Pupils 11 and 12 are in class 3, pupil 13 in class 9.
    for (int id : { 11, 12, 13 })
        ListeEleves.push_back(std::make_shared<TEleve>(id, "N", "P", "", id == 13 ? 9 : 3, "", "F", 0, false,
                                                       options, false, "*****", "", 0, 0, -1, "", ""));
    TGrilleTableau t;
    t.SetNombreLignesEleves(1);
    t.SetIdEleve(0, 12);
    // Pupil 12 already has the first row, so filling from class 3 adds only 11 behind it: two
    // rows, with no duplicate and the existing order kept.
    RemplirElevesTableau(true, 3, true, t);
    EXPECT_EQ(t.GetNombreLignesEleves(), 2);
    EXPECT_EQ(t.GetIdEleve(1), 11);
    ListeElevesRgr.push_back(std::make_shared<TEleveRgr>(5, 13));
    // With false, 5 is the number of a grouping. Pupil 13 joins through ListeElevesRgr although of
    // another class, and comes after the two rows already there.
    RemplirElevesTableau(false, 5, true, t);
    EXPECT_EQ(t.GetIdEleve(2), 13);
    EXPECT_EQ(t.GetNombreLignesEleves(), 3);

    // Exam periods are emptied alone, normal periods all together.
    t.SetNombrePeriodes(3);
    // Of the three periods, 0 and 1 are normal and 2 is the exam. Clearing with period 2 must
    // leave 0 and 1 alone, while clearing with period 0 empties both normal ones.
    t.SetNombrePeriodesExamen(1);
    t.SetTypePeriode(2, 1);
    for (int p = 0; p < 3; ++p) {
        t.SetCellule(TGrilleTableau::ColonneGrille(p, 4), 3, "moy");
        t.SetCellule(TGrilleTableau::ColonneGrille(p, 4), L + 2, "15");
    }
    EffacerNotesColonne(t, 4, 2);
    EXPECT_TRUE(t.GetCellule(TGrilleTableau::ColonneGrille(2, 4), L + 2).isEmpty());
    EXPECT_FALSE(t.GetCellule(TGrilleTableau::ColonneGrille(0, 4), L + 2).isEmpty());
    EffacerNotesColonne(t, 4, 0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(t.GetCellule(TGrilleTableau::ColonneGrille(p, 4), 3).isEmpty());
        EXPECT_TRUE(t.GetCellule(TGrilleTableau::ColonneGrille(p, 4), L + 2).isEmpty());
    }
}

TEST_F(ProceduresTableauxTest, LeJeuDeDemonstrationOuvreChaqueTableau)
{
    const QString demo = QStringLiteral(QV_DOSSIER_SOURCES) + "/resources/demo/";
    ASSERT_TRUE(QFileInfo::exists(demo + "Quarvelo.db0")) << demo.toStdString();
    // A copy, so nothing the load might write reaches the sources.
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The part of the path after the source folder is kept, so subfolders are recreated;
        // QFile::copy does not create them itself.
        const QString cible = dossier.chemin() + "demo/" + f.mid(demo.size());
        QDir().mkpath(QFileInfo(cible).path());
        QFile::copy(f, cible);
    }
    // The path must point to the copy before the load. The lists are emptied first because SetUp
    // has put its own teacher and folder in them.
    CheminBase = dossier.chemin() + "demo/";
    ListeProfesseurs.clear();
    ListeDossSynth.clear();
    ChargerBase();
    int tableaux = 0;
    TGrilleTableau t;
    for (const auto& professeur : ListeProfesseurs) {
        ListeBase<TListTableaux> liste;
        ASSERT_TRUE(LireFichierListeTableaux(liste, false, professeur->Id));
        for (const auto& entree : liste) {
            ASSERT_TRUE(t.Ouvrir(professeur->Nom + "   " + professeur->Prenom, entree->Nom, true, CheminBase,
                                 false))
                << entree->Nom.toStdString();
            EXPECT_FALSE(t.GetAppreciation(1, 0).isEmpty());
            ++tableaux;
        }
    }
    // The exact count keeps the loops from passing on empty lists.
    EXPECT_EQ(tableaux, 49);
    for (const auto& synthese : ListeSynth) {
        const QString nom = GetNomTableau(synthese->TableauId, synthese->DossierId, true);
        ASSERT_TRUE(t.Ouvrir(GetNomDossierSynthese(synthese->DossierId), nom, true, CheminBase, true));
        // The expected width depends on the class: 10 columns for class 1 and 13 for the others.
        EXPECT_EQ(t.GetNombreColonnes(0, true), t.GetIdClasse() == 1 ? 10 : 13);
        EXPECT_EQ(t.GetNombreEleves(), t.GetNombreLignesEleves());
    }
    EXPECT_TRUE(messages->Messages().isEmpty()) << messages->Textes().join('\n').toStdString();
}

} // namespace
